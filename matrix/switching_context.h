#pragma once
// What the routing views of the matrix program share: the Switch page, the crosspoint view, the
// port-button panel and the port information window.  It holds the port records and the paging and
// layout state the views read and change, reaches the program's device state, command set, links
// and settings, and carries the seams to parts that other pages own (busy gate, EDID window, device
// list, video wall, Advanced Switching).  An empty seam means that part does not exist; the call is
// skipped (or, where noted, a plain default applies).
//
// The views register themselves here while they exist, so that a report of the device reaches
// whichever of them is shown.  User-interface thread only.
#include "matrix/port_panel_context.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringView>

#include <functional>

class CommandSet;
class CrosspointView;
class PortTables;
class QTreeWidget;
class QWidget;
class SettingsStore;
class SwitchPage;
class SwitcherLinks;
struct MatrixState;

/// Parts of other pages and of the shell that the routing views call.
struct SwitchingSeams {
    /// UM_BUSY_GATE: false drops the click.  Empty: every click goes ahead.
    std::function<bool()> BusyGate;
    /// MatrixApp::RoutesMayGo: false refuses a route the user started (and has told why), or keeps
    /// it (the function given) until the device's size is read.
    std::function<bool(std::function<void()> again)> RoutesMayGo;
    /// MatrixApp::TellSizeUnknown: says why nothing was done until the size is read, and reads it.
    std::function<void(const QString &why)> SizeUnknown;
    /// The Save/Load dialog for route presets, in save or recall mode.
    std::function<void(bool save)> ShowRoutePresetDialog;
    /// The EDID window: moved back to its stored rectangle when it exists, else created.
    std::function<void()> OpenEdidWindow;
    // The found-device list on the Switch page (device discovery).
    /// Makes the list (the discovery's view of its Switch-page list).  Empty: a plain report view.
    std::function<QTreeWidget *(QWidget *parent)> MakeDeviceList;
    std::function<void(QTreeWidget *list)> SetupListView;
    std::function<void()> ClearDeviceList; ///< empties the list and starts the network search
    std::function<void()> ResetDeviceList;
    std::function<void(int row, bool doubleClick)> SelectDevice;
    /// The Firmware upgrade page refills its serial-port list.
    std::function<void()> RefreshFirmwareComPorts;
    /// WM_COMMAND to the Signal Settings page (7024: read all outputs).
    std::function<void(int id, int parameter)> SignalPageCommand;
    /// Starts the main window's matrix-chip test timer (IDT_CHIP_TEST).
    std::function<void()> StartChipTestTimer;
    // Video wall.  Until the video-wall page exists no output belongs to a spliced screen.
    std::function<bool()> HasSplicedScreen;
    /// An output shown by a spliced screen, an input shown on one, an output that is a panel of a
    /// spliced screen.  Empty: not in a wall.
    std::function<bool(int output)> IsOutputInWall;
    std::function<bool(int input)> IsInputUsedInWall;
    std::function<bool(int output)> IsPanelSpliced;
    /// The wall panels keep their output's type and format.  Empty: nothing is stored.
    std::function<void(int output, int type)> SetPanelOutputType;
    std::function<void(int output, int format)> SetPanelOutputFormat;
    /// Routes an input to the spliced screen of an output, or the single route.  Empty: SendRoute.
    std::function<void(int output, int input)> RouteInputToWallScreen;
    std::function<void(int output, int input)> SetPanelInputSource;
    std::function<void()> CreateWallCanvas;
    /// The Advanced Switching lists show the record's new name.
    std::function<void(int recordIndex)> SetPortListName;
    /// The main window's rectangle: the Switch page hands over the size it needs (the shell moves
    /// the window there when it goes back to its stored rectangle).
    std::function<void(const QRect &rect)> SetMainWindowRect;
    /// The height of the tab strip above the pages.
    std::function<int()> PageTop;
    /// Builds the port information window with its port buttons, which wait until a layout of port
    /// buttons first shows them.  Empty: they are built with the Switch page.
    std::function<void()> BuildPortPanel;
    /// The owner of message boxes (the main window).
    std::function<QWidget *()> MainWindow;
};

/// The look of the views: the GUI font with its metrics and the pictures by resource id.
struct SwitchingLook : PortPanelLook {
    QString versionText = QStringLiteral("0.0");
};

class SwitchingContext : public PortPanelContext {
  public:
    SwitchingContext(MatrixState &state,
                     PortTables &tables,
                     CommandSet &commands,
                     SwitcherLinks &links,
                     SettingsStore &store);
    ~SwitchingContext() override;

    MatrixState &state;
    PortTables &tables;
    CommandSet &commands;
    SwitcherLinks &links;
    SettingsStore &store;
    SwitchingSeams seams;
    SwitchingLook look;

    int gi_OutputPage = 0;
    int gi_InputPage = 0;
    /// gb_AudioFollowsVideo: "Audio Follows Video" is checked.
    bool gb_AudioFollowsVideo = true;
    /// gb_ExtraControls: the typed-address row, "Test Matrix" and "App Auto Connect" are shown.
    bool gb_ExtraControls = false;
    /// gb_ManualAddress: the network link connects to the address typed on the Switch page.
    bool gb_ManualAddress = false;
    /// The connected state of the two links, as the links last reported it.
    bool serialConnected = false;
    bool networkConnected = false;
    /// The entry chosen in the Switch page's serial-port list ("COM3").
    QString selectedComPort;

    // The views, while they exist.
    QPointer<SwitchPage> switchPage;
    QPointer<CrosspointView> crosspoint;

    /// The text of a language key in the current language.
    QString text(QStringView key) const;
    /// The name a port record starts with: the names table's once config.ini was read or written, else the
    /// default label.
    QString initialPortName(bool isInput, int n) const;
    /// After a change of language: every port whose name is its default in a language the program
    /// offers takes its default in the language in force.
    void WordDefaultPortNames();

    // PortPanelContext
    QString panelText(const QString &key, const QString &english) const override;
    const PortPanelLook &panelLook() const override { return look; }
    bool busyGate() const override;
    /// Whether a route the user started may go to the device (SwitchingSeams::RoutesMayGo); again
    /// makes it once the size is read, when it waits for that.
    bool routesMayGo(std::function<void()> again) const;
    /// Whether the device has every port of a route: else a box names the one it lacks, and false.
    bool routePortsExist(const QList<int> &outputs, const QList<int> &inputs) const;
    /// Whether the device's model is known (the size was read since the program started): else a
    /// box says why nothing was done (the words of the language key why, when the size is not
    /// known), the size is read, and false.
    bool modelKnown(QStringView why) const;

    /// A box over the main window, captioned with the program's name.
    void warn(const QString &message) const;

    // ---- routes the user starts on the routing views ----
    /// A grid cell: the output takes the input (on a spliced screen, through the video wall).
    void RouteCell(int output, int input);
    /// "All Outputs to": every output takes the input.  False when nothing was sent now (it may go
    /// once the size is read: the Switch page's list then shows it, ShowInputToAll).
    bool RouteAllOutputsTo(int input);
    /// "Test Matrix": each input to every output in turn, while the Signal Settings page reads the
    /// outputs.
    void TestMatrix();
    /// The keyboard focus back to the Switch page (after a click on one of its views).
    void focusSwitchPage() override;
    /// The multi-route command (0x94).
    void sendPanelRoute(const QByteArray &route) override;
    /// The Advanced Switching lists follow.
    void portRenamed(int index) override;
    /// At the top of the Switch page, at least as wide as the crosspoint view would be, and at most
    /// as high as it, or 400.
    QRect portInfoGeometry(const PortInfoExtent &extent) override;

    // ---- what the device's reports and the pages call (reply hooks, port-table hooks) ----
    /// RefreshPortState of the crosspoint view (the records are updated without a view too).
    bool RefreshPortState(int output, int input);
    /// RefreshPortSelection: the selection restarts from the chosen port, so the port panel's
    /// marks follow the routes.  Once per route report, after all its routes.
    void RefreshPortSelection();
    /// ClearCrosspointRoutes: the routes shown go, from the crosspoint, the port panel and the port
    /// information window alike; the signals stay as the headers show them.
    bool ClearCrosspointRoutes();
    /// The signal a port shows, on its crosspoint header and its port button alike: its port
    /// table's signalValid while the device is identified, else none.
    bool ShownSignal(int port, bool isInput) const;
    /// Every port record takes the signal its port shows (ShownSignal); buttons that change repaint.
    void CopyShownSignals();
    /// UpdatePortSignalFlag and UpdatePortFormat: copies of the port state tables' values.
    void UpdatePortSignalFlag(int port, bool isInput);
    void UpdatePortFormat(int port, bool isInput);
    /// ApplyLayoutMode: the next layout mode (the "Switch UI" command).
    void ApplyLayoutMode();

    /// The serial link opened on port ("COM5"), whatever opened it: the program is on that port as
    /// if the user had pressed the status button.  It is kept as the port used last, and the Switch
    /// page's and the firmware page's lists show it, through every page build after.
    void SerialPortOpened(const QString &port);
};
