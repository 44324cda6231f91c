#pragma once
// Where a table view that scrolls by whole rows stands, as a person sees it and as its scroll bar
// tells it, some of its rows perhaps hidden.
#include <QList>

#include <string>

class QTableView;

/// The view's rows (the model's, from 0) shown whole.
QList<int> RowsShownWhole(const QTableView &view);

/// Checks that the view and its vertical scroll bar tell one position: the row at the top of the
/// view is a shown row, whole, with as many shown rows above it as the bar's value.  Returns that
/// row; -1, with a failure, when the view shows no row.
int ExpectViewAgreesWithItsBar(const QTableView &view, const std::string &where);
