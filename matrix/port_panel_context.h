#pragma once
// What the port-button panel and the port information window need of the program that shows them:
// the port records and the selection, the look and the texts, the busy gate, and where a route, a
// renamed port and the window's size go.  Each program derives its own context; the matrix
// program's is its SwitchingContext, the video-wall program's its port panel.
//
// How one program's panel differs from another's (buttons per row, default captions, icons, the
// separator between the blocks, the width of the window's buttons) is its PortPanelStyle.
//
// User-interface thread only.
#include "matrix/port_button_layout.h"
#include "matrix/port_record.h"
#include "matrix/port_selection.h"

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class PortButtonPanel;
class PortInfoWindow;

/// The GUI font of the views with its metrics, and the pictures by resource id.
struct PortPanelLook {
    QFont font;
    int cxChar = 7;
    int cyChar = 14;
    std::function<QIcon(int resourceId)> icon;
};

/// The rules one program's panel follows.  The defaults are the matrix program's.
struct PortPanelStyle {
    /// The buttons of the icon grid (compact false) or of the caption grid for these port counts.
    std::function<ButtonGeometry(bool compact, int outputs, int inputs)> grid = FixedPortGrid;
    /// A port's default caption ("Output 3").
    std::function<QString(const PortLabelWords &words, bool isInput, int n)> caption = DefaultPortLabel;
    /// The icon resource of a port in the icon mode.
    std::function<int(const PortRecord &r)> iconId = PortKindIconId;
    /// A grey line between the input block and the output block.
    bool separator = false;
    /// Width of "Switch", "Cancel", "Modify" and "Restore"; wider when a caption needs it.
    int infoButtonWidth = 123;
    /// The longest route the program's route command carries (the bytes after its own prefix).
    int maxRouteBytes = 253;
};

/// Where the port information window's controls ended up, for the window's own size.
struct PortInfoExtent {
    int cancelLeft = 0;    ///< left edge of "Cancel"
    int buttonWidth = 0;   ///< width of the four buttons
    int controlsRight = 0; ///< right edge of the rightmost control (name entry, status box, buttons)
    int contentHeight = 0; ///< the panel and the controls, with a margin below
};

class PortPanelContext {
  public:
    PortPanelContext() = default;
    virtual ~PortPanelContext();
    PortPanelContext(const PortPanelContext &) = delete;
    PortPanelContext &operator=(const PortPanelContext &) = delete;

    PortRecords records;
    PortSelection selection{records};
    /// gi_LayoutMode: 0 no panel, 1 icon buttons, 2 to 4 caption buttons.
    int gi_LayoutMode = 0;
    PortPanelStyle style;

    // The views, while they exist.
    QPointer<PortButtonPanel> panel;
    QPointer<PortInfoWindow> portInfo;

    /// The text of a language key, or english where the language has none.
    virtual QString panelText(const QString &key, const QString &english) const = 0;
    virtual const PortPanelLook &panelLook() const = 0;
    /// UM_BUSY_GATE: false drops the click.
    virtual bool busyGate() const = 0;
    /// The keyboard focus back to the page that carries the panel.
    virtual void focusSwitchPage() = 0;
    /// Sends the route bytes of the panel's selection with the program's route command.
    virtual void sendPanelRoute(const QByteArray &route) = 0;
    /// "Modify" gave the record at index a new name.
    virtual void portRenamed(int index);
    /// The port information window's rectangle in its parent, for the extent of its contents.
    virtual QRect portInfoGeometry(const PortInfoExtent &extent) = 0;
    /// The owner of the panel's message boxes.
    virtual QWidget *messageOwner() const;

    /// "Output" and "Input" in the current language.
    PortLabelWords words() const;
    /// The default caption of a record, by the style.
    QString caption(const PortRecord &r) const;
    /// PortNamesAreDefault: every port carries its default caption.
    bool PortNamesAreDefault() const;
    /// Repaints the button of a record.
    void RepaintPortButton(int index);
    /// The port information window shows the record at index; a window not made yet shows it once
    /// it is made.
    void ShowPortInfo(int index);
    /// The record the port information window shows when it is made (-1: none).
    int portInfoOnceMade = -1;

    /// SendPanelRoute ("Switch"): the selection's route goes out and the selection ends; a route
    /// the command cannot carry is refused with a message and the selection stays.
    void SendPanelRoute();
    /// The panel's buttons for a mode (1 icons, 2 to 4 captions; 0 leaves them), then the port
    /// information window placed around them (PlacePortPanel).  gi_LayoutMode becomes mode.
    void ShowLayoutMode(int mode);
};
