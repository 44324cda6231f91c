#pragma once
// The port information window (window class "GUI-CTRL-UI"): the routing view of the layout modes 1
// to 4.  It holds the port-button panel on its left and, to the right, the port shown last: its
// editable name and a status text listing its routes, with "Switch" (send the route of the panel's
// selection), "Cancel" (drop the selection), "Modify" (store the edited name) and "Restore" (undo
// the edit).  It sits on the Switch page (in the matrix program where the crosspoint view is in
// mode 0), and scrolls vertically by lines of the font when the panel is taller than the window.
// Its context says where it stands and where routes and new names go.
//
// User-interface thread only.
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class PortButtonPanel;
class PortPanelContext;

class PortInfoWindow : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        SwitchButton = 3500,
        CancelButton = 3501,
        ModifyButton = 3502,
        RestoreButton = 3503,
        PortNameLabel = 3504,
        PortStatusLabel = 3505,
        Panel = 3506,
        StatusBox = 3507,
        NameBox = 3508,
    };

    /// The status box is never lower than this, but in a window lower than it reaches.
    static constexpr int kMinStatusHeight = 136;

    PortInfoWindow(PortPanelContext &context, QWidget *parent);
    ~PortInfoWindow() override;

    /// LayoutPortInfoWindow (PlacePortPanel): the panel and the controls right of it, then the
    /// window's own rectangle from the context.
    void LayoutPortInfoWindow();
    /// RefreshPortInfo: show = true: the record at index (when there is one) becomes the current
    /// port and the boxes show the current port; false without one (the boxes are emptied).
    /// show = false: "Modify".
    bool RefreshPortInfo(int index, bool show);
    /// ClearPortInfo: no current port, both boxes emptied.
    void ClearPortInfo();
    void RefreshTexts() override;

    /// A command of one of the buttons (WM_COMMAND), after the busy gate.
    void OnCommand(int id);

    int currentPort() const { return m_current; }
    QWidget *control(int id) const;
    PortButtonPanel *panel() const;
    QScrollBar *scrollBar() const { return m_scrollBar; }
    QWidget *content() const { return m_content; }

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void CreatePortInfoControls();
    void FormatPortInfo(int index);
    void modify();
    void restore();
    void onScroll(int position);
    void resetScroll();
    ControlRect *rectOf(int id);
    int infoButtonWidth() const;
    QLineEdit *nameBox() const;
    QPlainTextEdit *statusBox() const;

    PortPanelContext &m_context;
    QWidget *m_content;
    QScrollBar *m_scrollBar;
    std::array<ControlGroup, 4> m_groups;
    int m_current = -1;
    int m_scrollPosition = 0;
    int m_wheelRemainder = 0;
};
