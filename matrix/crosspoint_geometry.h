#pragma once
// The fixed geometry and paging of the crosspoint view: one row per output and one column per input,
// at most 16 of each on a page, cells of 54 × 22 pixels with 2-pixel gaps, a header cell and a name
// edit before each row and above each column.  Pure functions of the counts and page indexes.
#include <QRect>

namespace Crosspoint {

inline constexpr int kPageSize = 16; ///< rows (outputs) and columns (inputs) per page
inline constexpr int kCellWidth = 54;
inline constexpr int kCellHeight = 22;
inline constexpr int kGap = 2;
inline constexpr int kNameWidth = 89;  ///< the output-name column: cell width × 1.5 + 8
inline constexpr int kMinimumRows = 8; ///< the view is never lower than 8 rows

// Control ids of the view's windows.
inline constexpr int kFirstCellId = 10001;   ///< + 16 × row + column
inline constexpr int kFirstHeaderId = 10257; ///< + i: 16 row headers, then 16 column headers
inline constexpr int kFirstNameEditId = 10289;
inline constexpr int kHeaderCount = 2 * kPageSize;

/// Rectangles in the view's client area; row and column are positions on the page (0 to 15).
QRect CellRect(int row, int column);
QRect RowHeaderRect(int row);
QRect ColumnHeaderRect(int column);
QRect RowNameEditRect(int row);
QRect ColumnNameEditRect(int column);

/// GetCrosspointViewSize: width for min(inputs, 16) columns, height for min(max(outputs, 8), 16)
/// rows.
QSize ViewSize(int outputs, int inputs);

/// Pages of a side: (count + 15) / 16.
int PageCount(int count);
/// A page index moved past either end wraps to the other end.
int WrapPage(int page, int count);
/// The port shown at a position of the page, or -1 when that position shows no port.
int PortAt(int position, int page, int count);
/// ToAbsolutePortIndex: the port number of a position on the page.
inline int ToAbsolutePortIndex(int position, int page) {
    return position + kPageSize * page;
}
/// The position of a port on the page shown, or -1 when it is on another page or does not exist.
int PositionOf(int port, int page, int count);

} // namespace Crosspoint
