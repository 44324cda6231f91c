#pragma once
// The matrix program `Veltaro Matrix`: its process-wide state (settings store, device state and
// port tables, command set, reply dispatcher, device links, GUI resources, window classes, main
// window) and its start-up (WinMain), auto-connect, accelerators, timers and shut-down.
//
// One object per run; tests make their own with temporary folders.  User-interface thread only,
// except what SwitcherLinks documents.
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/files/settings_store.h"
#include "switcher/link/switcher_links.h"
#include "switcher/shell/main_window.h"
#include "switcher/shell/shell_page.h"
#include "switcher/shell/shell_program.h"
#include "switcher/toolkit/gui_resources.h"
#include "switcher/toolkit/window_classes.h"
#include "switcher/wall/save_load_dialog.h"

#include <span>

#include <functional>
#include <memory>

class QKeyEvent;
class QWheelEvent;
class SignalPages;
class MatrixVideoWall;
class SwitchingContext;
class ToolPages;

/// What the shell calls on matrix pages beyond ShellPage; each page fills its part when it is
/// created and empties it when it goes.  An empty function: the page does not exist yet.
struct MatrixPageHooks {
    /// Signal Settings page: enables or disables the input rows' format lists.
    std::function<void(bool enabled)> EnableInputFormatCombos;
    /// Switch page: advanced mode went off, its extra controls go too.
    std::function<void()> ClearSwitchExtraControls;
    /// Port-button panel: advances to the next layout mode and applies it.
    std::function<void()> ApplyLayoutMode;
    /// Picture Settings page: its two refreshes after it was shown with a device identified.
    std::function<void()> RefreshPictureSelection;
    /// Power-on auto-read result recorder (at the end of the program: 1).
    std::function<void(int)> RecordPowerOnAutoRead;
    /// The links' traffic, given-up commands and closes, for the string-debug console and the
    /// EDID and firmware pages.
    std::function<void(TrafficSide side, const QString &hexText)> AppendDebugLog;
    std::function<void(LinkKind kind, const QByteArray &frame)> CommandGivenUp;
    std::function<void(LinkKind kind, bool connected)> LinkConnectedState;
};

/// The device search of the network module (auto-connect on a network link).
struct DiscoverySeams {
    std::function<void()> ClearDeviceList;
    /// Broadcasts the search request; the first device found with the last connected address is
    /// connected while gb_AutoConnectPending is set.
    std::function<void()> StartDeviceSearch;
    /// Before the network link opens: the endpoint of the device selected in the found-device
    /// list, or false after telling the user why there is none.
    std::function<bool()> SelectDeviceEndpoint;
};

class MatrixApp {
  public:
    static constexpr int IDM_NETWORK_ADVANCED = 40001;
    static constexpr int IDM_SIGNAL_ROW_COMBOS = 40003;
    static constexpr int IDM_ADVANCED_MODE = 40004;
    static constexpr int IDM_CHAIN_MODE = 40005;
    static constexpr int IDT_CHIP_TEST = 4000;
    static constexpr int IDT_KEEP_ALIVE = 600000;
    static constexpr int kKeepAliveMs = 600000;
    static constexpr int kChipTestMs = 4000;
    static constexpr int CMD_CONNECT = 2001;
    static constexpr int CMD_SWITCH_ARROWS = 2014;
    static constexpr int CMD_SIGNAL_ARROWS = 7033;
    static constexpr int CMD_READ_ALL_INPUTS = 7023;
    static constexpr int CMD_READ_ALL_OUTPUTS = 7024;
    static constexpr int CMD_READ_INPUT_SOURCE = 3007;
    static constexpr int kForwardedKeyParameter = 255;

    explicit MatrixApp(const SettingsFolders &folders);
    ~MatrixApp();
    MatrixApp(const MatrixApp &) = delete;
    MatrixApp &operator=(const MatrixApp &) = delete;

    /// Start-up up to the message loop: settings and texts, GUI resources and window classes, the
    /// main window with its pages shown at its stored rectangle; auto-connect follows once the window
    /// has been drawn (platform/first_drawn.h).  False when the
    /// program must end at once (its main window class could not be registered).
    bool WinMain();

    /// Auto-connect: only when g_AppAutoConnectFlag is 1; a device search on a network link, the
    /// Switch page's connect command on a serial link.
    void AutoConnect();

    /// Replaces the maker of a page (before WinMain); the shell creates every page with it.
    void setPageFactory(int descriptor, WindowFactory factory) {
        program.setPageFactory(descriptor, std::move(factory));
    }
    /// The same, for a page that keeps a part of itself while it waits (ShellProgram::pageStates).
    void setPageFactory(int descriptor, WindowFactory factory, ShellPage *pageState) {
        program.setPageFactory(descriptor, std::move(factory), pageState);
    }

    /// The window of a descriptor (MatrixWindow), or null.
    QWidget *window(int descriptor) const { return program.window(descriptor); }
    /// The page interface of a descriptor's window, or null.
    ShellPage *page(int descriptor) const { return program.page(descriptor); }
    /// The link that carries commands is open.
    bool commandLinkOpen() const { return links.isCommandLinkOpen(); }

    /// A route the user started, as it is made once the device's size is known: it asks
    /// RoutesMayGo again and builds its frames for that size (telling the user when the device lacks
    /// a port it names).
    using SizedRoute = std::function<void()>;

    /// Whether a route may go to the device now.  A route frame carries its output as a bit on a
    /// matrix of up to 8 outputs and as a number on a larger one, so one built before the device's
    /// size is known may switch another output than the one chosen.  Until the size is read nothing
    /// is sent: false.  On a closed link the link opens as for any command (the read-all first) and
    /// `again` waits for the size: it is made once the size is read, or dropped with a box when the
    /// read-all ends without it.  On the open link the user is told why, and the size is read again
    /// (TellSizeUnknown).  Every route, route to all, multi-route, layout and switching loop the user
    /// starts asks here first.
    bool RoutesMayGo(SizedRoute again);
    /// Whether a command the user gave that is no route (a preset) may go to the device now: on the
    /// open link, true.  On a closed link the link opens as for any command (the read-all first) and
    /// `again` waits as a route does, so that it goes out after the read-all's first reads and its
    /// answer is never taken for theirs: it is made once the size is read, or dropped with the box
    /// of the language key refused when the read-all ends without the size; false.  False too when
    /// the link could not be opened (the user has been told why).
    bool CommandMayGo(SizedRoute again, QStringView refused);
    /// `route` as it waits for the size on behalf of a page: made only while the page the user
    /// started it on still stands, as a size that differs from the one shown lays the pages out
    /// anew; else the user is told to choose again.
    SizedRoute OnPage(int descriptor, SizedRoute route);
    /// The size is not known: a box says why nothing was done (why) and what now, and on the open
    /// link the size is read again unless a read-all runs or is about to.
    void TellSizeUnknown(const QString &why);

    /// The Save/Load dialog for a page (Switch: route presets, Video Wall: scenarios, OSD: modes).
    int ShowSaveLoadDialog(bool save, SaveLoadKind kind, int osdParameter = 0);
    SaveLoadActions saveLoadActions;
    SaveLoadMemory saveLoadMemory;

    SettingsStore store;
    MatrixState state;
    PortTables tables;
    CommandSet commands;
    ReplyDispatcher dispatcher;
    SwitcherLinks links;
    GuiResources gui;
    WindowClassTable classes;
    ShellProgram program;
    MatrixPageHooks pageHooks;
    DiscoverySeams discovery;
    /// The routing views' shared state: the Switch page, crosspoint view, port panel and port
    /// information window.
    std::unique_ptr<SwitchingContext> switching;
    /// The string-debug console, the EDID window and the Firmware upgrade page.
    std::unique_ptr<ToolPages> tools;
    /// The Signal Settings page's maker and the power-on read.
    std::unique_ptr<SignalPages> signalPages;
    /// The video wall's panels, the wall queries and routing to spliced screens.
    std::unique_ptr<MatrixVideoWall> videoWall;
    std::unique_ptr<MainWindow> mainWindow;

    /// The Advanced Switching page's send loop runs: tab changes are refused.
    bool gb_LoopRunning = false;
    /// A device search started at start-up connects to the device it finds.
    bool gb_AutoConnectPending = false;
    /// The Signal Settings page's input rows offer their format lists.
    bool gbInputFormatEdit = false;
    /// Ends the message loop at shut-down (tests count instead).
    std::function<void()> quit;

  private:
    SwitcherLinkSeams linkSeams();
    void wireDispatcher();
    void wireStore();
    void addShellParts();
    void addCommands();
    void addTimers();
    void addHooks();
    void applyLinkSettings();
    QString languageText(const QString &key, const QString &english) const;
    QString captionTitle() const;
    bool refuseTabChange();
    void onTabPageShown(int page);
    bool forwardKey(QKeyEvent *event);
    bool forwardWheel(QWheelEvent *event);
    void reapplyLayoutMode();
    void onLanguageLoaded();
    void onChipTestTimer(MainWindow &window);
    void onKeepAliveTimer();
    QString routeSizeWords() const;
    /// A closed link opens for a command the user gave, and the command waits for the size; false
    /// when no link was tried (SwitcherLinks::Opening::NotTried).
    bool openForWaiting(SizedRoute again, QStringView refused);
    void sizeReadEnded(bool read);
    /// A box with the text of a language key, captioned with the program's name.
    void warn(QStringView key);

    /// The route or command that opened the link, waiting for the size (RoutesMayGo, CommandMayGo),
    /// and the language key of the box that says so when the size is not read.
    SizedRoute m_waiting;
    QString m_waitingRefused;
};

/// The link texts of the current language (each text under its language key, else its default).
LinkTexts MatrixLinkTexts(const LanguageTable &language);
