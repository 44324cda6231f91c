#pragma once
// The port lists of the settings pages: filling one, and the port a paged row stands for.
// User-interface thread only.
#include <QStringList>

class QComboBox;
class SharedListModels;

/// The contents of one drop-down list of a row.
struct RowList {
    QStringList entries;
    int selection = -1; ///< -1: nothing selected
    bool enabled = true;
    bool wide = false; ///< the drop-down is wider than the list

    friend bool operator==(const RowList &, const RowList &) = default;
};

/// Empties the list, enables or disables it, adds the items and selects one (-1 or an index outside
/// the list: none).  The drop-down is listWidth wide, 20 more when wide; each item is itemHeight
/// high (0 leaves the style's).  A list that already holds exactly these items is not refilled.
/// With shared the list is the one model of shared that holds these items, which every combo box
/// offering them shows; such a list keeps the style's item height.  A combo box fills from shared
/// always or never.
void FillPortCombo(QComboBox *combo,
                   const QStringList &items,
                   int selection,
                   bool enabled,
                   bool wide,
                   int listWidth,
                   int itemHeight = 0,
                   SharedListModels *shared = nullptr);

/// The same with a row's list contents.
inline void FillPortCombo(QComboBox *combo,
                          const RowList &list,
                          int listWidth,
                          int itemHeight = 0,
                          SharedListModels *shared = nullptr) {
    FillPortCombo(
        combo, list.entries, list.selection, list.enabled, list.wide, listWidth, itemHeight, shared);
}

/// The port of a row on a page of rowsPerPage rows.
inline int PageRowToPort(int row, int rowsPerPage, int page) {
    return row + rowsPerPage * page;
}
