#pragma once
// What the reply dispatcher calls outside the port tables: the main window, the pages and the link.  Each
// page fills its group when it is created and empties it when it is destroyed; an empty function means
// the page does not exist and the call is skipped.  Every call is made on the user-interface thread.
// Port numbers handed to a page are always below the count of their side (gi_InputNum, gi_OutputNum);
// only RefreshPortState receives the device's input byte as it came (see there).
#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

struct ModuleSettingsReport;

/// Main window, tab control, configuration and language (start-up and page registry).
struct MainWindowHooks {
    /// The text of a language key (prefix before "::" already removed), or its English default.
    std::function<QString(const QString &key, const QString &english)> LanguageText;
    /// Information box with the information icon, owned by the main window.
    std::function<void(const QString &text, const QString &caption)> InformationBox;
    /// matrix_info.ctrl_mode: 0 the serial link carries commands, 1 the network link.
    std::function<int()> CtrlMode;
    /// Sets the Picture page's tab caption back to String_PictureQuality.
    std::function<void()> ResetPictureTabCaption;
    // The rebuild after a new matrix size or model, in this order.  The port tables are already
    // allocated for the new size when RebuildPages runs.
    /// The names table for the new size, keeping the names held in memory.
    std::function<void(int outputs, int inputs)> BuildNamesTable;
    /// Re-reads config.ini and the language file, keeping LastNetConnectIP1 to LastNetConnectIP4 as they
    /// are in memory (the dispatcher keeps the port counts itself).
    std::function<void(int outputs, int inputs)> LoadLanguageAndConfig;
    std::function<void()> RebuildPages; ///< destroys and re-creates every page; returns when done
    std::function<void()> FillMainTabItems;
    std::function<void()> MoveToStoredRect; ///< main window back to its stored rectangle, no repaint
    std::function<void()> RepaintAll;
    /// Restarts the 4000 ms matrix-chip test timer (IDT_CHIP_TEST).
    std::function<void()> RestartChipTestTimer;
};

/// Switch page, crosspoint view and the port-button panel.
struct SwitchPageHooks {
    /// Appends to the status box, clearing it first when asked.
    std::function<void(const QString &text, bool clearFirst)> AppendStatusText;
    /// What the status box holds.
    std::function<QString()> StatusText;
    /// A route the device reported.  output is below gi_OutputNum; input is the device's byte, and an
    /// input at or above gi_InputNum means the output shows no input.
    std::function<void(int output, int input)> RefreshPortState;
    /// Once after the routes of one report were refreshed: the marks around the chosen port follow.
    std::function<void()> RefreshPortSelection;
    std::function<void()> RefreshPresetNames;
    std::function<void(int connected)> SetSerialConnectedState;
    std::function<void(int connected)> SetNetworkConnectedState;
    std::function<void()> SizeSwitchPageToWorkArea;
};

/// Signal Settings page, its row painters and the power-on read log.
struct SignalPageHooks {
    std::function<void()> ShowSignalPageControls;
    /// WM_COMMAND ids from the read-all sequence (5530, 5531); the page may ignore them.
    std::function<void(int id)> Command;
    std::function<void(int input)> ShowInputInterfaceRow;
    std::function<void(int output)> ShowOutputInterfaceRow;
    std::function<void(int input)> ShowInputSignalText;
    std::function<void(int output)> ShowOutputSignalText;
    std::function<void(int input)> ShowInputFormatRow;
    std::function<void(int output, bool refill)> ShowOutputFormatRow;
    std::function<void(int output)> ShowOutputHdcpRow;
    std::function<void(int input, bool blank)> ShowInputEdidMode;
    std::function<void(int input)> ShowInputSelectCheck;
    std::function<void(int output, bool on)> MarkOutputRow;
    /// The power-on read log is switched on.
    std::function<bool()> PowerOnLogOn;
    /// Marks a port as answered in the power-on read table: inputs at their number, outputs at
    /// gi_InputNum + number.  Called only while PowerOnLogOn() is true.
    std::function<void(int position)> MarkPowerOnPortRead;
    std::function<void(int powerOn)> HandlePowerOnAutoRead;
};

struct PicturePageHooks {
    std::function<void(bool hide)> ShowPictureControls;
    std::function<void(int input, int type)> ShowPictureBoardControls;
    /// position: input number, or gi_InputNum + output number for an output board.
    std::function<void(int position, int index, int value)> SetInputPictureValue;
    std::function<void(int position, int index, int value)> SetOutputPictureValue;
    std::function<void()> ResetOutputPictureSliders;
};

struct OsdPageHooks {
    /// Answers 0x80 to 0x89 and 0xBB with their data bytes.
    std::function<bool(int command, const QByteArray &data)> HandleOsdReply;
    /// After the last output's status following a read-all: true when the OSD reads were queued.
    std::function<bool()> OpenOsdForPort;
};

/// Video Wall page and its scenarios.
struct WallPageHooks {
    std::function<void(const QByteArray &data)> ParseWallGroupReply;
    /// A chained unit's wall configuration reply: its body, whether the reply named its unit
    /// itself (the long form), and that unit's index in the chain.
    std::function<void(const QByteArray &body, bool longForm, int unit)> ParseWallConfigReply;
    std::function<void(int count)> FillScenarioCombos;
    std::function<void()> RebuildWallMenus;
    /// WM_COMMAND ids from the read-all sequence (5001: read the wall groups).
    std::function<void(int id)> Command;
};

/// EDID window; its reports reach the main window while the window is closed.
struct EdidPageHooks {
    std::function<void(bool show)> ShowEdidModeControls;
    /// port, the block offset or 240 for a failure, the block's bytes, show a box.
    std::function<void(int port, int result, const QByteArray &data, bool showBox)> ReportEdidReadResult;
    std::function<void(int port, int result, const QByteArray &data, bool showBox)> ReportEdidWriteResult;
    std::function<void(int port, int value)> SyncEdidPortSelection;
    std::function<void()> ClearBusyFlags; ///< read-running and write-running
};

struct FirmwarePageHooks {
    std::function<void(const QString &version)> SetVersionText; ///< control 7012
    std::function<void()> StepFirmwareProgress;
};

struct CecPageHooks {
    /// Shows the CEC auto-power state the dispatcher stored in MatrixState::cecAutoPower.
    std::function<void()> ShowAutoPowerOnState;
};

struct AdvancedSwitchingHooks {
    /// Answer 0x44 with its data bytes (at least the two 21-byte lines).
    std::function<void(const QByteArray &data)> ShowLcmText;
};

/// Network module settings and the link that carries commands.
struct LinkHooks {
    /// Frees the send queue of the link that carries commands.
    std::function<void()> ClearCommandQueue;
    /// The link that carries commands has nothing to send and no command in flight.  Empty: taken as
    /// idle.
    std::function<bool()> CommandLinkIdle;
    /// Answer 0x9A: the receiver fills the FoundDeviceRecord in use (found, recordValid, profileCount 1,
    /// module record and first profile cleared, then the report's values; selectedRow 1), adds the row
    /// to its device list and, off the Switch page, completes the Network Settings record and shows it.
    std::function<void(const ModuleSettingsReport &report)> ModuleSettingsReceived;
    /// Matrix: the size request of a read-all was answered in time (true; the window has adapted to
    /// the size), or the read-all ended without the size (false).  Empty: nobody waits for it.
    std::function<void(bool read)> SizeReadEnded;
};

/// Calls a hook when it is set.
template <typename Signature, typename... Args>
void CallHook(const std::function<Signature> &hook, Args &&...args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

struct ReplyHooks {
    MainWindowHooks mainWindow;
    SwitchPageHooks switchPage;
    SignalPageHooks signalPage;
    PicturePageHooks picturePage;
    OsdPageHooks osdPage;
    WallPageHooks wallPage;
    EdidPageHooks edidPage;
    FirmwarePageHooks firmwarePage;
    CecPageHooks cecPage;
    AdvancedSwitchingHooks advancedSwitching;
    LinkHooks link;
};
