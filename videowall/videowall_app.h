#pragma once
// The video-wall program `Veltaro Video Wall`: its process-wide state (settings store, device and
// installation state, device links, the network module's search, GUI resources, window classes,
// main window) and its start-up (WinMain), auto-connect, accelerators, timers, the detection of
// the installation and its model, the language switch and shut-down.
//
// One object per run; tests make their own with temporary folders.  User-interface thread only,
// except what SwitcherLinks documents.
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_state.h"
#include "videowall/videowall_store.h"
#include "videowall/wall_config_exchange.h"

#include "switcher/files/user_data.h"
#include "switcher/link/switcher_links.h"
#include "switcher/network/network_module.h"
#include "switcher/shell/main_window.h"
#include "switcher/shell/shell_page.h"
#include "switcher/shell/shell_program.h"
#include "switcher/toolkit/gui_resources.h"
#include "switcher/toolkit/sent_list_choice.h"
#include "switcher/toolkit/window_classes.h"

#include <functional>
#include <memory>
#include <utility>

class VideoWallPortPanel;
class VideoWallToolPages;
class WallLayouts;
class QKeyEvent;
class QWheelEvent;

/// What the shell calls on video-wall pages beyond ShellPage; each page fills its part when it is
/// created.  An empty function: the page does not exist yet.
struct VideoWallPageHooks {
    /// Settings page: enables or disables the input rows' format lists.
    std::function<void(bool enabled)> EnableInputFormatCombos;
    /// Port-button panel: advances to the next layout mode and applies it.
    std::function<void()> ApplyLayoutMode;
    /// Picture Settings page: its refreshes after it was shown with the device answering.
    std::function<void()> RefreshPictureSelection;
    /// Switch page: the text appended to its status box (AppendToStatusBox), which is emptied
    /// first when clear is set; and the text the box shows.
    std::function<void(const QString &text, bool clear)> AppendStatusText;
    std::function<QString()> StatusBoxText;
    /// Switch page: the link that carries commands opened or closed.
    std::function<void(LinkKind kind, bool connected)> SetConnectedState;
    /// Switch page: the text of label k + 1 (the names table's port entry k); none without it.
    std::function<std::optional<QString>(int k)> PortLabel;
    /// Video Wall page: the output is a panel of a spliced screen, the input is shown on one.
    std::function<bool(int output)> IsOutputInWall;
    std::function<bool(int input)> IsInputUsedInWall;
    /// Video Wall page: some screen of the wall is spliced.
    std::function<bool()> HasSplicedScreen;
    /// Video Wall page: the screens of an output take its reported type or format.
    std::function<void(int output, int type)> SetPanelOutputType;
    std::function<void(int output, int format)> SetPanelOutputFormat;
    /// Video Wall page: a route was sent from input to output (route button or port panel); the
    /// output's screens show it.
    std::function<void(int output, int input)> ShowWallInput;
    /// String-debug window: the links' traffic.
    std::function<void(TrafficSide side, const QString &hexText)> AppendDebugLog;
    /// Switch page: the main window's stored rectangle for the page's layout.
    std::function<void()> SizeSwitchPageToWorkArea;
    /// Switch page: its serial-port list filled again, the port used last chosen.
    std::function<void()> FillComPortList;
    /// UART page: a firmware block went unanswered; the transfer is over.
    std::function<void()> ClearFirmwareBusy;
};

class VideoWallApp {
  public:
    static constexpr int IDM_NETWORK_ADVANCED = 40001;
    static constexpr int IDM_SIGNAL_ROW_COMBOS = 40003;
    static constexpr int IDM_ADVANCED_MODE = 40004;
    static constexpr int IDM_CHAIN_MODE = 40005;
    static constexpr int IDT_MODEL_DETECT = 500;
    static constexpr int kModelDetectMs = 500;
    static constexpr int IDT_KEEP_ALIVE = 600000;
    static constexpr int kKeepAliveMs = 600000;
    static constexpr int CMD_CONNECT = 2001;
    static constexpr int CMD_READ_INPUT_SOURCE = 3007;
    static constexpr int CMD_READ_INPUTS = 6017;
    static constexpr int CMD_READ_OUTPUTS = 6018;
    static constexpr int CMD_SETTINGS_ARROWS = 6027;
    static constexpr int kForwardedKeyParameter = 255;

    explicit VideoWallApp(const SettingsFolders &folders);
    ~VideoWallApp();
    VideoWallApp(const VideoWallApp &) = delete;
    VideoWallApp &operator=(const VideoWallApp &) = delete;

    /// Start-up up to the message loop: settings and texts, GUI resources and window classes, the
    /// main window with its pages; the auto-connect follows once the window has been drawn.  False
    /// when the program must end at once (its main window class could not be registered).
    bool WinMain();

    /// Auto-connect, always: the Switch page's connect command on a serial link; a device search
    /// on a network link.
    void AutoConnect();

    /// The model-detect timer: the installation the chain walk found (DetectInstallation) applied
    /// to the program, and every unit asked for its routes; after a read-all that has ended, the
    /// installation alone.
    void DetectModel();

    /// Replaces the maker of a window (before WinMain); the shell creates every page with it.
    void setPageFactory(int descriptor, WindowFactory factory) {
        program.setPageFactory(descriptor, std::move(factory));
    }
    QWidget *window(int descriptor) const { return program.window(descriptor); }
    ShellPage *page(int descriptor) const { return program.page(descriptor); }
    /// The link that carries commands is open.
    bool commandLinkOpen() const { return links.isCommandLinkOpen(); }

    /// The Switch page's status box: appended to, emptied first when clear is set.
    void AppendStatusText(const QString &text, bool clear);
    /// The caption's title for the current model.
    QString captionTitle() const;

    /// The program's request ids (VideoWallCommands::Request) on the link that carries commands;
    /// a status query (REQ_READ_ALL with k > 0) makes its report the first since a read-all.
    bool SendRequest(int id, int argument);
    /// A built command on the link that carries commands.
    bool SendCommand(const DeviceCommand &command) { return links.SendCommand(command); }
    /// What needs the units of the chain was not done (by default: a route to an output no known
    /// unit holds was not sent): a box says why, and the chain is read again on the open link
    /// (TellDeviceUnread).
    void TellChainUnknown(const char *why = "Hint_ChainUnknown");
    /// A route to output (counted over the chain) was not sent, as no unit holds it: while the
    /// units are not known, or still being read, TellChainUnknown; once they are, the box says the
    /// device has no such output.
    void TellRouteRefused(int output);
    /// Asks for a port's status (its board, format and signal); inputs are read by the input rule,
    /// as their replies come back.  False when it could not be queued.
    bool ReadPortStatus(int port, bool isInput);
    /// Asks for an output's signal alone: its status read with the field flag (0xA0), which the
    /// units answer with the signal form, never with the board type again.  A fiber output's row
    /// shows its signal this way.  While the same read still waits to be sent it is not queued
    /// again.  False when it could not be queued.
    bool ReadOutputSignal(int port);
    /// Input now feeds output (counted over the chain) in every view but the Switch page's route
    /// buttons: the output's record (which a saved layout keeps), the port panel and the Video
    /// Wall page's screens.  For a route taken as made once queued, and for one the device reports.
    void ShowRoutedInput(int output, int input);
    /// Reads a side's ports back: its port table emptied, then each port's status asked in port
    /// order until one cannot be queued; `asking` is told each port first (the Settings page
    /// blanks its row).
    void ReadAllPorts(bool isInput, const std::function<void(int port)> &asking = {});
    /// The text of a language key, or its English default where the language has none.
    QString languageText(const QString &key, const QString &english) const;

    VideoWallStore store;
    VideoWallState state;
    /// The network module's settings (its local port, its default login); not stored by this
    /// program.
    UserData moduleSettings;
    SwitcherLinks links;
    VideoWallDispatcher dispatcher;
    /// The units' wall configuration: written after each change of the wall, read after a connect.
    WallConfigExchange wallConfig;
    /// The wall's layouts, in the device or in the layout file; made with the Video Wall page's wall.
    std::unique_ptr<WallLayouts> wallLayouts;
    std::unique_ptr<NetworkModule> network;
    GuiResources gui;
    WindowClassTable classes;
    ShellProgram program;
    VideoWallPageHooks pageHooks;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<VideoWallToolPages> toolPages;
    /// The port-button panel and its port information window on the Switch page.
    std::unique_ptr<VideoWallPortPanel> portPanel;

    /// The input "All Outputs to" sent last: the Switch page's list shows it, also once the page
    /// is laid out anew for the chain that answered.
    SentListChoice allOutputsInput;

    /// A device search started at start-up is to connect to the device it finds.
    bool gb_AutoConnectPending = false;
    /// Ends the message loop at shut-down (tests count instead).
    std::function<void()> quit;

  private:
    SwitcherLinkSeams linkSeams();
    WallConfigExchange::Seams wallConfigSeams();
    void wireDispatcher();
    void onReadAllStarted();
    /// The serial link opened on port ("COM5"), whatever opened it: the program is on that port as
    /// if the user had pressed the status button.  The port and the speed it opened at are kept,
    /// and the Switch page's list shows the port.
    void serialPortOpened(const QString &port, const SerialLinkSettings &opened);
    /// The Settings page's read of every input (CMD_READ_INPUTS) or output; the page's own command
    /// while it is built.
    void readPortsBack(int id);
    void onCommandGivenUp(const QByteArray &frame);
    /// A device link wrote a frame (the text of its traffic log).
    void onFrameSent(const QString &hexText);
    /// The running read-all's first chain query still waits in the link's queue.
    bool walkWaitsToGo();
    QWidget *makeSwitchPage(QWidget *parent);
    void makeNetworkModule();
    void wireStore();
    void addCommands();
    void addTimers();
    void addHooks();
    void onChainModeCommand();
    void onTabPageShown(int page);
    bool forwardKey(QKeyEvent *event);
    bool forwardWheel(QWheelEvent *event);
    void reapplyLayoutMode();
    void onLanguageLoaded();
    void onKeepAliveTimer();
    QString text(const char *key) const;

    /// Since the last page build, a reply found the Settings page waiting and did what its making
    /// does to the program (ShowWaitingSettingsRows).
    bool m_waitingRowsShown = false;
    /// A route click's box said the chain is being read again (TellChainUnknown): the read-all it
    /// asked for is to start.
    bool m_rereadAnnounced = false;
    /// The running read-all is one such: a device silent to it gets no box of its own.
    bool m_silenceAnnounced = false;
    /// The running read-all's first chain query has not gone out yet: no unit can have been silent
    /// to it.
    bool m_walkUnsent = false;
};

/// The whole process as main() runs it on its command line: the application object, the program
/// on the per-user folders, start-up, then the message loop; the exit code.
int RunVideoWall(int &argc, char **argv);
