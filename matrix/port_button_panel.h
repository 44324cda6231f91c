#pragma once
// The port-button panel (window class "GUI_SUB_WIN"): one button per port, the inputs in a block on
// top, the outputs in a block below.  The user clicks a port, then ports of the other side, and the
// port information window's "Switch" sends the route; the buttons show the selection, the links of
// the chosen port and the port under the mouse in colours.  It lives in the port information window
// and is shown in the layout modes 1 to 4.  What it shows and sends comes from its PortPanelContext.
//
// User-interface thread only.
#include "matrix/port_button_layout.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

class PortButton;
class PortPanelContext;
struct PortRecord;

class PortButtonPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kControlId = 3506;

    PortButtonPanel(PortPanelContext &context, QWidget *parent);
    ~PortButtonPanel() override;

    /// LayoutPortButtons: every record's button rectangle and the two blocks, for the small (mode 1)
    /// or the large layout.
    bool LayoutPortButtons(bool large);
    /// MovePortButtons: every button to its record's rectangle.
    void MovePortButtons();
    const PortButtonBlocks &blocks() const { return m_blocks; }

    /// Repaints the button of a record.
    void RepaintPortButton(int index);
    /// The button of a record, or null.
    PortButton *button(int index) const;
    int buttonCount() const { return int(m_buttons.size()); }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void CreatePortButtons();

    PortPanelContext &m_context;
    QList<QPointer<PortButton>> m_buttons;
    PortButtonBlocks m_blocks;
};

/// The button of one port record: painted from the record's state and the layout mode.
class PortButton : public QAbstractButton {
    Q_OBJECT
  public:
    PortButton(PortPanelContext &context, int index, QWidget *parent);

    int recordIndex() const { return m_index; }
    /// The text the button shows at its size: a line too wide for it shows its start, shortened
    /// at its end with "…".
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

  private:
    void paintOutline(QPainter &painter, const PortRecord &r, int mode);

    PortPanelContext &m_context;
    int m_index;
};
