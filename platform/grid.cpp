#include "platform/grid.h"

#include "platform/twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <utility>

namespace Forms {

namespace {

// Cell pictures follow the cell's alignment (a picture alone in a cell can be centred).
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationAlignment = option->displayAlignment;
    }
};

// A cell as the grid makes it: shown, selectable, its text on the left.
QTableWidgetItem *newCell() {
    auto *cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

} // namespace

Grid::Grid(QWidget *parent) : QTableWidget(parent) {
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        cursorMoved(row, col);
    });
    connect(this, &QTableWidget::cellClicked, this, [this] { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this] { emit DblClick(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_pendingTopRow = -1; });
}

int Grid::Rows() const {
    return rowCount() + m_fixedRows;
}

void Grid::setRows(int rows) {
    setRowCount(qMax(0, rows - m_fixedRows));
}

void Grid::setFixedRows(int rows) {
    const int total = Rows();
    m_fixedRows = qBound(0, rows, 1);
    horizontalHeader()->setVisible(m_fixedRows == 1);
    setRows(total);
}

void Grid::setRow(int row) {
    if (row < 0 || row >= Rows())
        return;
    if (row < m_fixedRows) {
        m_row = row;
        emit EnterCell();
    } else {
        setCurrentCell(row - m_fixedRows, m_col);
    }
}

void Grid::setCol(int col) {
    if (col < 0 || col >= Cols())
        return;
    if (m_row < m_fixedRows) {
        m_col = col;
        emit EnterCell();
    } else {
        setCurrentCell(m_row - m_fixedRows, col);
    }
}

void Grid::cursorMoved(int tableRow, int tableCol) {
    if (tableRow < 0)
        return;
    m_row = tableRow + m_fixedRows;
    m_col = qMax(0, tableCol);
    emit EnterCell();
}

// The scroll bar counts the rows shown: at its value n the top of the view holds the shown row
// that has n shown rows above it.  Hidden rows take no place in the view and no step of the bar.
int Grid::shownRowsAbove(int tableRow) const {
    int shown = 0;
    for (int r = 0; r < qMin(tableRow, rowCount()); ++r) {
        if (!isRowHidden(r))
            ++shown;
    }
    return shown;
}

int Grid::shownRowAt(int position) const {
    for (int r = 0; r < rowCount(); ++r) {
        if (isRowHidden(r))
            continue;
        if (position == 0)
            return r;
        --position;
    }
    return -1;
}

int Grid::TopRow() const {
    if (m_pendingTopRow >= 0)
        return m_pendingTopRow;
    return qMax(shownRowAt(verticalScrollBar()->value()), 0) + m_fixedRows;
}

void Grid::setTopRow(int row) {
    if (row >= Rows())
        return;
    row = qMax(row, m_fixedRows);
    if (!isVisible())
        m_pendingTopRow = row;
    scrollToTopRow(row);
}

// A hidden row brings the first shown row after it to the top.
void Grid::scrollToTopRow(int row) {
    verticalScrollBar()->setValue(shownRowsAbove(row - m_fixedRows));
}

void Grid::showEvent(QShowEvent *event) {
    QTableWidget::showEvent(event);
    if (m_pendingTopRow >= 0) {
        const int row = std::exchange(m_pendingTopRow, -1);
        if (row < Rows())
            scrollToTopRow(row);
    }
}

void Grid::scrollContentsBy(int dx, int dy) {
    QTableWidget::scrollContentsBy(dx, dy);
    keepTopRowWhole();
}

void Grid::updateGeometries() {
    QTableWidget::updateGeometries();
    keepTopRowWhole();
}

// Scrolled by whole rows to its end, a Qt table puts its last row at the bottom edge: in a view that
// is not a whole number of rows high the row at the top then shows only in part, under the header.
// The grid keeps that row whole, as at any other position; the room left over stays empty below the
// last row.
void Grid::keepTopRowWhole() {
    const QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() <= 0 || bar->value() != bar->maximum())
        return;
    QHeaderView *rows = verticalHeader();
    const int offset = rows->offset();
    rows->setOffsetToSectionPosition(bar->value());
    if (rows->offset() != offset)
        viewport()->update();
}

QTableWidgetItem *Grid::cell(int row, int col) {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return nullptr;
    QTableWidgetItem *existing = row < m_fixedRows ? horizontalHeaderItem(col) : item(row - m_fixedRows, col);
    if (existing)
        return existing;
    QTableWidgetItem *created = newCell();
    if (row < m_fixedRows)
        setHorizontalHeaderItem(col, created);
    else
        setItem(row - m_fixedRows, col, created);
    return created;
}

const QTableWidgetItem *Grid::cell(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return nullptr;
    return row < m_fixedRows ? horizontalHeaderItem(col) : item(row - m_fixedRows, col);
}

QString Grid::TextMatrix(int row, int col) const {
    const QTableWidgetItem *item = cell(row, col);
    return item ? item->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString &text) {
    if (QTableWidgetItem *item = cell(row, col))
        item->setText(text);
}

int Grid::RowHeight(int row) const {
    if (row < 0 || row >= Rows())
        return 0;
    if (row < m_fixedRows)
        return toTwips(horizontalHeader()->height());
    return isRowHidden(row - m_fixedRows) ? 0 : toTwips(rowHeight(row - m_fixedRows));
}

void Grid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= Rows())
        return;
    if (row < m_fixedRows) {
        horizontalHeader()->setFixedHeight(toPixels(qMax(0, twips)));
        return;
    }
    const int tableRow = row - m_fixedRows;
    setRowHidden(tableRow, twips <= 0);
    if (twips > 0)
        QTableWidget::setRowHeight(tableRow, toPixels(twips));
}

int Grid::ColWidth(int col) const {
    return col >= 0 && col < Cols() ? toTwips(columnWidth(col)) : 0;
}

void Grid::setColWidth(int col, int twips) {
    if (col >= 0 && col < Cols())
        setColumnWidth(col, toPixels(qMax(0, twips)));
}

QPixmap Grid::CellPicture(int row, int col) const {
    const QTableWidgetItem *item = cell(row, col);
    return item ? item->data(Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

void Grid::setCellPicture(int row, int col, const QPixmap &picture) {
    if (QTableWidgetItem *item = cell(row, col))
        item->setData(Qt::DecorationRole, picture);
}

void Grid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    if (QTableWidgetItem *item = cell(row, col))
        item->setTextAlignment(alignment);
}

void Grid::setCols(int cols) {
    setColumnCount(qMax(0, cols));
    for (int col = 0; col < Cols(); ++col) {
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, newCell());
    }
}

void Grid::Clear() {
    clearContents();
    for (int col = 0; col < Cols(); ++col) {
        if (QTableWidgetItem *header = horizontalHeaderItem(col))
            header->setText(QString());
    }
}

void Grid::selectCells(int row, int col, int rowSel, int colSel) {
    clearSelection();
    const int top = qMax(qMin(row, rowSel), m_fixedRows) - m_fixedRows;
    const int bottom = qMax(row, rowSel) - m_fixedRows;
    if (bottom < top || bottom >= rowCount())
        return;
    const int left = qMax(0, qMin(col, colSel));
    const int right = qMin(Cols() - 1, qMax(col, colSel));
    setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

} // namespace Forms
