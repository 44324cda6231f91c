#include "matrix/crosspoint_geometry.h"

#include <algorithm>

namespace Crosspoint {

namespace {

// The first cell sits right of the row header and the name column, below the column header and
// the name edits.
constexpr int kGridLeft = kGap + kCellWidth + kNameWidth;
constexpr int kGridTop = kGap + 2 * kCellHeight;

} // namespace

QRect CellRect(int row, int column) {
    return QRect((kCellWidth + kGap) * column + kGridLeft,
                 (kCellHeight + kGap) * row + kGridTop,
                 kCellWidth,
                 kCellHeight);
}

QRect RowHeaderRect(int row) {
    const QRect cell = CellRect(row, 0);
    return QRect(cell.x() - kGap - kCellWidth, cell.y(), kCellWidth, kCellHeight);
}

QRect ColumnHeaderRect(int column) {
    const QRect cell = CellRect(0, column);
    return QRect(cell.x(), cell.y() - kCellHeight - kGap, kCellWidth, kCellHeight);
}

QRect RowNameEditRect(int row) {
    return QRect(0, RowHeaderRect(row).y() + 1, kNameWidth, kCellHeight);
}

QRect ColumnNameEditRect(int column) {
    return QRect(ColumnHeaderRect(column).x(), 0, kCellWidth, kCellHeight);
}

QSize ViewSize(int outputs, int inputs) {
    const int columns = std::min(inputs, kPageSize);
    const int rows = std::min(std::max(outputs, kMinimumRows), kPageSize);
    // The row name edits sit a pixel below their cells: one pixel more holds the last one whole.
    return QSize(columns * (kCellWidth + kGap) + kCellWidth + kNameWidth,
                 rows * (kCellHeight + kGap) + 44 + 1);
}

int PageCount(int count) {
    return (std::max(count, 0) + kPageSize - 1) / kPageSize;
}

int WrapPage(int page, int count) {
    const int pages = PageCount(count);
    if (page < 0)
        return std::max(pages - 1, 0);
    return page >= pages ? 0 : page;
}

int PortAt(int position, int page, int count) {
    if (position < 0 || position >= kPageSize)
        return -1;
    const int port = ToAbsolutePortIndex(position, page);
    return port < count ? port : -1;
}

int PositionOf(int port, int page, int count) {
    if (port < 0 || port >= count)
        return -1;
    const int position = port - kPageSize * page;
    return position >= 0 && position < kPageSize ? position : -1;
}

} // namespace Crosspoint
