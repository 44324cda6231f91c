#pragma once
// Grid: the grid control of the forms, a QTableWidget that speaks in the forms' terms.
//
// Rows are numbered from 0 and include the fixed rows: with one fixed row (the header, drawn as
// the table's column header) row 0 is the header and the listed rows are 1 .. Rows()-1.  Only 0
// or 1 fixed rows and no fixed columns are offered; that is all the forms use.
//
// - Row()/Col(): the cursor.  Moving it, by the user or by setRow/setCol, emits EnterCell.
// - TopRow(): the first listed row in view.  setTopRow below the fixed rows takes the first
//   listed row, a hidden row the first shown row after it; a row that does not exist leaves the
//   position as it is.  Set on a grid that is not shown yet, it is applied when the grid is shown.
//   The grid scrolls by whole rows, a step of its scroll bar for each shown row (hidden rows take
//   none), and its top row in view shows whole also at the end of the list.
// - RowHeight/ColWidth in twips; a row height of 0 hides the row.
// - Click when a listed cell is clicked, DblClick on a double click.
// The cells are read-only for the user.
#include <QPixmap>
#include <QTableWidget>

namespace Forms {

class Grid : public QTableWidget {
    Q_OBJECT
  public:
    explicit Grid(QWidget *parent = nullptr);

    /// All rows, the fixed row included.
    int Rows() const;
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    /// The header row of a new column is blank, as a fixed row without text is (not numbered).
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    /// 0 or 1.
    void setFixedRows(int rows);

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);

    int TopRow() const;
    void setTopRow(int row);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    QPixmap CellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QPixmap &picture);
    void setCellAlignment(int row, int col, Qt::Alignment alignment);

    /// Empties every cell (texts and pictures); rows and columns stay.
    void Clear();
    /// Drawing off while filling, on again afterwards.
    void setRedraw(bool on) { setUpdatesEnabled(on); }
    /// Highlights the cells from (row, col) to (rowSel, colSel), listed rows only.
    void selectCells(int row, int col, int rowSel, int colSel);

  signals:
    void Click();
    void DblClick();
    void EnterCell();

  protected:
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

  private:
    bool isListedRow(int row) const { return row >= m_fixedRows && row < Rows(); }
    QTableWidgetItem *cell(int row, int col);
    const QTableWidgetItem *cell(int row, int col) const;
    void cursorMoved(int tableRow, int tableCol);
    int shownRowsAbove(int tableRow) const;
    /// The table row of the shown row with `position` shown rows above it; -1 past the last.
    int shownRowAt(int position) const;
    void scrollToTopRow(int row);
    void keepTopRowWhole();

    int m_fixedRows = 1;
    int m_row = 0;
    int m_col = 0;
    int m_pendingTopRow = -1;
};

} // namespace Forms
