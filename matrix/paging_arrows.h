#pragma once
// The arrows on the buttons that turn a page's port blocks (the Switch page's crosspoint pages,
// the Signal Settings page's rows): the style's arrow pictures, so that a button whose text is
// blank still says which way it turns.
//
// User-interface thread only.
#include <QStyle>

#include <initializer_list>
#include <utility>

class QWidget;

/// A paging button and the arrow it shows.
using PagingArrow = std::pair<QWidget *, QStyle::StandardPixmap>;

/// Gives each shown button of `arrows` that has no picture yet its arrow.  The style reads its
/// pictures slowly, so a button takes its arrow when it is first shown, and each arrow is read once
/// a call.  A missing or hidden button is passed over.
void ShowPagingArrows(std::initializer_list<PagingArrow> arrows);
