#pragma once
// The crosspoint view (window class "witch") on the Switch page: one row per output and one column
// per input, 16 of each per page.  A lit cell shows the input an output takes; a click on a cell asks
// the device for that route, and the cell lights only when the device reports it.  A header cell
// with a signal light and a name edit stand before each row and above each column; typing in an
// edit renames the port.
//
// Creating the view makes the port records (PortRecords) for the current counts.  User-interface
// thread only.
#include "matrix/crosspoint_geometry.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>

class QLineEdit;
class SwitchingContext;

/// CrosspointCell: one window of the view.
struct CrosspointCell {
    /// Null for a row or column beyond the port counts: only cells that can be shown are built.
    QPointer<QWidget> window;
    int controlId = 0;
    int output = -1;    ///< grid cell: the output of its row; row header: that output
    int input = -1;     ///< grid cell: the input of its column; column header: that input
    int headerKind = 0; ///< 2 row header (output), 1 column header (input)
    QRect rect;
    bool isGridCell = false;
    bool lit = false; ///< grid cell: routed; header: the port has a signal
    bool clickable = false;
    bool visible = false;
};

class CrosspointView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kControlId = 2051;
    static constexpr int kGridCount = Crosspoint::kPageSize * Crosspoint::kPageSize;

    CrosspointView(SwitchingContext &context, QWidget *parent);
    ~CrosspointView() override;

    /// ShowCrosspointPage: wraps both page indexes and redraws the pages shown.
    void ShowCrosspointPage();
    void RefreshCrosspointHeaders();
    void RefreshCrosspointCells();
    /// ResetPortLabels: ports named with a default label take the language in force's
    /// (SwitchingContext::WordDefaultPortNames); then the headers are refreshed.
    void ResetPortLabels();
    /// RefreshPortState: records a route the device reported; true when the output's row is on the
    /// page shown (its row is then relit).
    bool RefreshPortState(int output, int input);
    /// ClearCrosspointRoutes: every lit cell unlit, the port records keeping the signals the headers
    /// show; true when a cell was unlit.
    bool ClearCrosspointRoutes();
    /// InvalidatePortCell: repaints a port's header cell when it is on the page shown.
    void InvalidatePortCell(int port, bool isInput);
    bool IsPortCellVisible(int port, bool isInput) const;

    /// The cell with a control id: grid cell, header or name edit; null for another id.  A header's
    /// light is brought up to date first.
    const CrosspointCell *FindCrosspointCell(int controlId);
    const CrosspointCell &gridCell(int row, int column) const;
    const CrosspointCell &header(int i) const { return m_headers[std::size_t(i)]; }
    /// Null, like the header's window, for a row or column beyond the port counts.
    QLineEdit *nameEdit(int i) const;

    /// PressCrosspointCell: the route request of a clicked grid cell (false for anything else).
    bool PressCrosspointCell(const CrosspointCell &cell);
    /// A click on the cell window with that control id, as the mouse gives it: busy gate, then the
    /// route request.
    void ClickCell(int controlId);

    /// Paints a cell window.
    void paintCell(int controlId, QPainter &painter);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void CreateCrosspointCells();
    void BuildShownCells();
    void RenamePortFromHeader(int i);
    void refreshHeader(int i);
    void repaint(CrosspointCell &cell);
    CrosspointCell *cellById(int controlId);

    SwitchingContext &m_context;
    std::array<CrosspointCell, kGridCount> m_cells{};
    std::array<CrosspointCell, Crosspoint::kHeaderCount> m_headers{};
    std::array<CrosspointCell, Crosspoint::kHeaderCount> m_edits{};
};

/// The window of one header or grid cell: a button the view paints and whose clicks it handles.
class CrosspointCellButton : public QAbstractButton {
    Q_OBJECT
  public:
    CrosspointCellButton(CrosspointView &view, int controlId);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    CrosspointView &m_view;
    int m_controlId;
};
