/*
 * Puts the video-wall program together: it connects the links, the reply dispatcher, the stored
 * settings and the pages through function hooks, then starts the window and the first connection.
 * A received frame goes from the links to the dispatcher, which works on the shared state and
 * reaches the pages through hooks. A read-all clears the chain table and arms the model-detect
 * timer; when that fires, DetectModel() compares the units that answered with the installation
 * shown and rebuilds the pages if needed. Page hooks may be empty and pages not built yet, which
 * callers have to allow for.
 */
#include "videowall/videowall_app.h"

#include "videowall/port_row_replies.h"
#include "videowall/settings_page.h"
#include "videowall/videowall_link_variant.h"
#include "videowall/videowall_network.h"
#include "videowall/videowall_osd_page.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_picture_page.h"
#include "videowall/videowall_port_panel.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/videowall_tool_pages.h"
#include "videowall/videowall_wall_install.h"
#include "videowall/wall_layouts.h"

#include "matrix/matrix_pages.h"
#include "matrix/placeholder_page.h"

#include "switcher/device/unread_device_box.h"
#include "switcher/files/language_files.h"
#include "switcher/link/com_port_list.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/link_message_box.h"
#include "switcher/link/link_texts.h"
#include "switcher/shell/shell_startup.h"
#include "switcher/toolkit/caption_frame.h"

#include "platform/dialogs.h"
#include "platform/first_drawn.h"
#include "platform/program_start.h"
#include "platform/serial_port_list.h"
#include "platform/version_info.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <utility>

namespace {

constexpr int kKeepAliveTimeoutMs = 2000;

/// Windows not built yet are placeholders; the string-debug, EDID and chain-mode
/// windows are top-level windows owned by the main window.
WindowFactory PlaceholderFactory(int descriptor) {
    // Worked out once, when the factory is made; each window the factory makes later gets the same
    // flags.
    const bool topLevel = IsTopLevelWindow(descriptor);
    return [topLevel](QWidget *parent) -> QWidget * {
        return new PlaceholderPage(parent, topLevel ? Qt::WindowFlags(Qt::Window) : Qt::WindowFlags());
    };
}

} // namespace

// linkSeams() and wallConfigSeams() run inside the initializer list, before the body has set up
// program, network or toolPages. They may therefore only capture this; their lambdas look the
// members up when called.
VideoWallApp::VideoWallApp(const SettingsFolders &folders)
    : store(folders), links(linkSeams(), VideoWallLinkVariant()),
      dispatcher(state, [this](const DeviceCommand &command) { return links.SendCommand(command); }),
      wallConfig(state, wallConfigSeams()) {
    VersionInfo::setCurrent(VersionInfo::kVideoWall);
    quit = [] { QCoreApplication::quit(); };
    // Only the Switch window gets its real page here; every other descriptor starts with a
    // placeholder. The assignment has to stay ahead of the Install calls, since it would overwrite
    // whatever they had put into program.
    program = VideoWallShellProgram(state, [this](int descriptor) -> WindowFactory {
        if (descriptor == VideoWallWindow::Switch)
            return [this](QWidget *parent) { return makeSwitchPage(parent); };
        return PlaceholderFactory(descriptor);
    });
    InstallSettingsPage(*this);
    InstallPicturePage(*this);
    InstallPortPanel(*this);
    InstallWallPage(*this);
    InstallVideoWallOsdPage(*this);
    wireDispatcher();
    // These keys only name command ids; what an id does is set in addCommands(), so a new key
    // needs an entry in both.
    program.accelerators = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), IDM_NETWORK_ADVANCED},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), IDM_SIGNAL_ROW_COMBOS},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2), IDM_ADVANCED_MODE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4), IDM_CHAIN_MODE},
    };
    addCommands();
    addTimers();
    addHooks();
    makeNetworkModule();
    InstallVideoWallNetwork(*this);
    toolPages = std::make_unique<VideoWallToolPages>(*this);
    wireStore();
}

VideoWallApp::~VideoWallApp() {
    // The pages unplug their hooks before the state they reach goes.
    mainWindow.reset();
}

SwitcherLinkSeams VideoWallApp::linkSeams() {
    SwitcherLinkSeams seams;
    seams.messageBox = ShowLinkMessageBox;
    // The pages hear of the change before the dispatcher does. toolPages is tested because it is
    // made near the end of the constructor, after the links.
    seams.connectedState = [this](LinkKind kind, bool connected) {
        if (pageHooks.SetConnectedState)
            pageHooks.SetConnectedState(kind, connected);
        if (toolPages)
            toolPages->LinkConnectedState(kind, connected);
        // Only the closing of the link in use ends the dispatcher's work: in mode 0 a closing
        // network link is shown on the pages but goes no further. The test relies on the numeric
        // values of LinkKind matching the control modes.
        if (!connected && int(kind) == links.ctrlMode())
            dispatcher.LinkClosed();
    };
    seams.prepareNetworkEndpoint = [this] { return PrepareVideoWallEndpoint(*this); };
    seams.frameReceived = [this](LinkKind, const QByteArray &frame) {
        // Replies reach every page: pages waiting to be built are built before the first one.  The
        // Settings page waits on; what its making does to the program is done in its place.
        if (mainWindow) {
            mainWindow->BuildWaitingPages();
            // The flag makes this happen once for each set of pages, not for each frame; the
            // pagesBuilt hook clears it when the pages are made anew.
            if (!m_waitingRowsShown && mainWindow->isPageWaiting(VideoWallWindow::Settings)) {
                m_waitingRowsShown = true;
                ShowWaitingSettingsRows(*this);
            }
        }
        dispatcher.HandleFrame(frame);
    };
    seams.trafficLogged = [this](TrafficSide side, const QString &text) {
        // Sent text is looked at first, because it may be the walk's query that starts the units'
        // time to answer.
        if (side == TrafficSide::Sent)
            onFrameSent(text);
        CallHook(pageHooks.AppendDebugLog, side, text);
    };
    // A command given up is handled by this class, since the pages waiting for it have to be
    // released; unanswered and refused ones go straight to the dispatcher.
    seams.commandGivenUp = [this](LinkKind, const QByteArray &frame) { onCommandGivenUp(frame); };
    seams.commandUnanswered = [this](LinkKind, const QByteArray &frame) { dispatcher.ReadUnanswered(frame); };
    seams.commandRefused = [this](LinkKind, const QByteArray &frame) { dispatcher.ReadRefused(frame); };
    seams.sendQueueDrained = [this] { dispatcher.SendQueueDrained(); };
    seams.readAllStarted = [this] { onReadAllStarted(); };
    seams.serialOpened = [this](const QString &port, const SerialLinkSettings &opened) {
        serialPortOpened(port, opened);
    };
    return seams;
}

WallConfigExchange::Seams VideoWallApp::wallConfigSeams() {
    WallConfigExchange::Seams seams;
    seams.send = [this](const DeviceCommand &command) { return links.SendCommand(command); };
    seams.isPageCurrent = [this] {
        // A page still waiting to be built is not the one shown.
        const QWidget *wall = program.builtWindow(VideoWallWindow::Wall);
        return mainWindow && wall && mainWindow->IsCurrentTabPage(wall);
    };
    seams.information = [this](const QString &message, const QString &caption, QWidget *owner) {
        Forms::MsgBox(message,
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Information,
                      caption,
                      1,
                      owner ? owner : mainWindow.get());
    };
    seams.text = [this](const QString &key, const QString &english) { return languageText(key, english); };
    return seams;
}

// Fills the two hook sets through which the dispatcher acts on the program. The lambdas look up
// the window or page at each call and do not keep it, because DetectModel() can rebuild the pages
// between two replies.
void VideoWallApp::wireDispatcher() {
    ReplyHooks &h = dispatcher.hooks;
    h.mainWindow.LanguageText = [this](const QString &key, const QString &english) {
        return languageText(key, english);
    };
    h.mainWindow.InformationBox = [this](const QString &message, const QString &caption) {
        Forms::MsgBox(
            message, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, caption, 1, mainWindow.get());
    };
    h.switchPage.AppendStatusText = [this](const QString &line, bool clear) {
        AppendStatusText(line, clear);
    };
    // Only the queue of the link in use is emptied: mode 0 is serial, mode 1 the network, and with
    // another mode neither is touched.
    h.link.ClearCommandQueue = [this] {
        if (store.settings.ctrl_mode == 0)
            links.ClearSerialTxQueue();
        else if (store.settings.ctrl_mode == 1)
            links.ClearNetworkTxQueue();
    };
    h.link.CommandLinkIdle = [this] { return links.commandLinkIdle(); };
    // Reading the wall goes to wallConfig directly and so works without a Wall page; the other
    // commands need the page and are dropped when there is none.
    h.wallPage.Command = [this](int id) {
        if (id == VideoWallDispatcher::CMD_READ_WALL)
            wallConfig.RequestWallConfig();
        else if (ShellPage *wall = page(VideoWallWindow::Wall))
            wall->Command(id, -1);
    };
    h.wallPage.ParseWallConfigReply = [this](const QByteArray &body, bool longForm, int unit) {
        wallConfig.ParseWallConfigReply(body, longForm, unit);
    };
    VideoWallReplyHooks &p = dispatcher.pages;
    p.RestartModelDetect = [this] {
        if (mainWindow)
            mainWindow->SetTimer(IDT_MODEL_DETECT);
    };
    p.ShowPictureKind = [this](bool) {
        if (mainWindow)
            mainWindow->FillMainTabItems();
    };
    // Goes through readPortsBack() so that the ports are read even while the Settings page is not
    // built.
    p.SettingsCommand = [this](int id) { readPortsBack(id); };
    PlugWaitingSettingsRows(*this);
}

// A built Settings page runs the command itself; otherwise the ports are read from here. In that
// case any id other than CMD_READ_INPUTS reads the outputs.
void VideoWallApp::readPortsBack(int id) {
    if (ShellPage *settings = AsShellPage(program.builtWindow(VideoWallWindow::Settings)))
        settings->Command(id, -1);
    else
        ReadAllPorts(id == CMD_READ_INPUTS);
}

// Returns false both for a command that could not be built and for one the link did not take;
// ReadAllPorts() stops on either.
bool VideoWallApp::ReadPortStatus(int port, bool isInput) {
    const DeviceCommand command = VideoWallCommands::PortStatus(state.chain, port, true, isInput, false);
    return command.isValid() && links.SendCommand(command);
}

// The record is updated before the panel and the page hook, so whatever they look up there is
// already the new input. An output without a record skips that step, but the panel and the hook
// are still told.
void VideoWallApp::ShowRoutedInput(int output, int input) {
    if (VideoWallProgram::OutputPortRecord *r = state.ports.output(output))
        r->wallInput = input;
    if (portPanel)
        portPanel->SetRoutedInput(output, input);
    CallHook(pageHooks.ShowWallInput, output, input);
}

bool VideoWallApp::ReadOutputSignal(int port) {
    DeviceCommand command = VideoWallCommands::PortStatus(state.chain, port, true, false, true);
    // Every type report of a fiber board asks for the signal again: a run of reports is read once.
    command.whileWaiting = WhileWaiting::Merge;
    return command.isValid() && links.SendCommand(command);
}

// Clears the table first, so no old value remains for a port that does not answer. asking is
// called before each query is sent; if port 3 is the first to fail, it has been called for 0 to 3
// while only 0 to 2 were sent, and the remaining ports are left out.
void VideoWallApp::ReadAllPorts(bool isInput, const std::function<void(int port)> &asking) {
    if (isInput)
        state.ports.ResetInputPortTable();
    else
        state.ports.ResetOutputPortTable();
    const int count = isInput ? state.ports.inputCount() : state.ports.outputCount();
    for (int port = 0; port < count; ++port) {
        if (asking)
            asking(port);
        if (!ReadPortStatus(port, isInput))
            return;
    }
}

// Every read-all starts from an empty chain: the walk registers the units that answer now.
void VideoWallApp::onReadAllStarted() {
    // The announcement counts for one read-all: TellChainUnknown() sets m_rereadAnnounced, the
    // next read-all moves it into m_silenceAnnounced and clears it. DetectModel() then leaves out
    // its own box for that read, and a later read-all shows it again.
    m_silenceAnnounced = std::exchange(m_rereadAnnounced, false);
    m_walkUnsent = true;
    state.chain.ClearChainTable();
    state.gb_DeviceAnswered = false;
    state.giDeviceLayoutCount = 0;
    // Armed here as well as in onFrameSent(), so DetectModel() runs even if the query never leaves
    // the queue.
    if (mainWindow)
        mainWindow->SetTimer(IDT_MODEL_DETECT);
    AppendStatusText(QStringLiteral("%1...").arg(text("Hint_ReadInfo")), true);
    // The dispatcher is told last, once the chain table and the answered flag have been reset.
    dispatcher.ReadAllStarted();
}

// The units' time to answer runs from the moment the walk's first query goes out, which may be
// well after the read-all was asked for: a read a click starts waits behind the commands queued
// before it (the last read's query waits up to its time-out).
void VideoWallApp::onFrameSent(const QString &hexText) {
    // The query is recognised by comparing the logged text with the hex text of the read-all
    // frame. After the first match m_walkUnsent is false, so sending the same frame again does not
    // arm the timer a second time.
    if (!m_walkUnsent || hexText != BytesToHexText(VideoWallCommands::ReadAll().frame))
        return;
    m_walkUnsent = false;
    if (mainWindow)
        mainWindow->SetTimer(IDT_MODEL_DETECT);
}

// True only while the walk's query has not gone out and commands are still queued on the link in
// use. With an empty queue there is nothing left to wait for, so DetectModel() may report silence
// instead of arming its timer again and again.
bool VideoWallApp::walkWaitsToGo() {
    if (!m_walkUnsent)
        return false;
    const LinkContext &link = links.ctrlMode() == 0 ? links.serialLink() : links.networkLink();
    return link.queuedCommands() > 0;
}

// Only the port and the baud rate are taken over from the opened link. They are stored before the
// hook runs, so a list refilled by it can already show the new last port.
void VideoWallApp::serialPortOpened(const QString &port, const SerialLinkSettings &opened) {
    store.settings.g_wcsCOMPort_Last = port;
    store.settings.g_iIndex_BaudRate = opened.g_iIndex_BaudRate;
    CallHook(pageHooks.FillComPortList);
}

// Releases whoever waits for the command: an EDID read or write is reported to its page with the
// port and no data, and a lost firmware block ends the busy state of the upload. Other commands
// have no one to tell here.
void VideoWallApp::onCommandGivenUp(const QByteArray &frame) {
    const GivenUpCommand given = ClassifyGivenUpCommand(frame);
    const EdidPageHooks &edid = dispatcher.hooks.edidPage;
    switch (given.kind) {
    case GivenUpCommand::Kind::EdidRead:
        CallHook(edid.ReportEdidReadResult, given.port, 240, QByteArray(), true);
        break;
    case GivenUpCommand::Kind::EdidWrite:
        CallHook(edid.ReportEdidWriteResult, given.port, 240, QByteArray(), true);
        break;
    case GivenUpCommand::Kind::FirmwareBlock:
        CallHook(pageHooks.ClearFirmwareBusy);
        break;
    case GivenUpCommand::Kind::Other:
        break;
    }
}

QWidget *VideoWallApp::makeSwitchPage(QWidget *parent) {
    return new VideoWallSwitchPage(*this, parent);
}

// A positive argument names one unit as unit + 1, so that 0 remains free for the request without a
// unit. Asking a unit clears the answered flag, which holds back the keep-alive query until the
// flag is set again.
bool VideoWallApp::SendRequest(int id, int argument) {
    if (id == VideoWallCommands::REQ_READ_ALL && argument > 0) {
        state.gb_DeviceAnswered = false;
        state.giDeviceLayoutCount = 0;
    }
    return links.SendRequest(id, argument);
}

// The box says the chain is being read again and points to the status box: where the units stay
// silent, that read ends there, with no box of its own over this one.
void VideoWallApp::TellChainUnknown(const char *why) {
    TellDeviceUnread(
        links,
        dispatcher.readAllRunning(),
        {text(why), text("Hint_ChainReading"), text("Hint_ChainConnect"), text("String_AppName")},
        mainWindow.get(),
        [this] { m_rereadAnnounced = true; });
}

// The units a read found hold no such output: reading them again would not change that.
void VideoWallApp::TellRouteRefused(int output) {
    // An output can be called missing only after a finished, successful detection. While nothing
    // is detected, or a read-all runs or is about to start, the chain counts as unknown and the
    // other box is shown.
    if (!state.chain.detected || dispatcher.readAllRunning() || links.readAllStarting()) {
        TellChainUnknown();
        return;
    }
    // Outputs count from 0 inside the program and from 1 in the text: output 8 is shown as 9.
    Forms::MsgBox(text("Hint_RouteNoSuchOutput").arg(output + 1),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Exclamation,
                  text("String_AppName"),
                  1,
                  mainWindow.get());
}

// The key is looked for first, so a text missing from the language file falls back to the caller's
// English.
QString VideoWallApp::languageText(const QString &key, const QString &english) const {
    return store.language.contains(key) ? store.language.text(key) : english;
}

void VideoWallApp::makeNetworkModule() {
    NetworkModule::Seams seams;
    seams.isSwitchPageCurrent = [this] {
        return mainWindow && mainWindow->IsCurrentTabPage(window(VideoWallWindow::Switch));
    };
    seams.languageText = [this](const QString &key, const QString &english) {
        return VideoWallFrameworkText(*this, key, english);
    };
    seams.messageBox = ShowLinkMessageBox;
    // The module's traffic goes to the debug log alone and not through onFrameSent(), so a search
    // request is never taken for the walk's query.
    seams.trafficLogged = [this](TrafficSide side, const QString &text) {
        CallHook(pageHooks.AppendDebugLog, side, text);
    };
    network = std::make_unique<NetworkModule>(moduleSettings, seams);
}

void VideoWallApp::wireStore() {
    store.hooks.showMessage = ShowStoreMessage;
    // Gives nullopt while no page has plugged the hook, so that the store can tell "no label to be
    // had" from an empty one.
    store.hooks.portLabel = [this](int k) -> std::optional<QString> {
        return pageHooks.PortLabel ? pageHooks.PortLabel(k) : std::nullopt;
    };
}

QString VideoWallApp::text(const char *key) const {
    return store.language.text(QString::fromLatin1(key));
}

// ---- start-up (WinMain) ------------------------------------------------------------------------

bool VideoWallApp::WinMain() {
    // Needs the application object, which RunVideoWall() creates before it calls this.
    Forms::AfterApplicationObject(GuiFontFaces());
    SerialPortList::StartReading(); // the Switch page lists the ports while it is built
    // Leftover temporaries go before the configuration and language files are completed and
    // loaded.
    store.folders().removeStaleTemporaries({kConfigFileName, LanguageFiles::fileName(QStringLiteral("*"))});
    // An English file an earlier version wrote gains the texts added since.
    LanguageFiles::completeEnglish(store.folders(), store.language.definition());
    // The lines below copy from store.settings and store.language, so the load has to come before
    // them: the link would otherwise start with default settings and texts.
    store.LoadLanguageAndConfig(state.gi_OutputNum);
    state.chain.count = store.settings.gi_SavedDevNUM; // the last known units, not yet resolved
    links.setCtrlMode(store.settings.ctrl_mode);
    links.setSerialSettings({ComPortPath(store.settings.g_wcsCOMPort_Last),
                             store.settings.g_iIndex_BaudRate,
                             store.settings.g_iIndex_DataBit,
                             store.settings.g_iIndex_Parity,
                             store.settings.g_iIndex_StopBit});
    links.setTexts(LanguageLinkTexts(store.language, program.appNameKey));
    // The tables are sized before the window is started, so that pages made during the start find
    // a record for each port.
    state.ports.AllocPortTables(state.gi_InputNum, state.gi_OutputNum);
    mainWindow = StartMainWindow(program,
                                 gui,
                                 classes,
                                 store.language,
                                 unsigned(VersionInfo::kVideoWall.major),
                                 unsigned(VersionInfo::kVideoWall.build));
    // Without a window RunVideoWall() returns at once and the event loop is never entered.
    if (!mainWindow)
        return false;
    // The Switch page sized the window while it was being made, before its tab row had a height;
    // the window shows only once it has its final size, so that its first drawing is its final look.
    if (pageHooks.SizeSwitchPageToWorkArea) {
        pageHooks.SizeSwitchPageToWorkArea();
        mainWindow->MoveToStoredRect();
    }
    mainWindow->show();
    // More than 8 ports on either side turns the flag on: 16 outputs with 8 inputs do, 8 with 8
    // leave it as it was.
    if (state.gi_OutputNum > 8 || state.gi_InputNum > 8)
        state.gb_RouteByNumber = true;
    // The window first: the link opens, or the search starts, once it has been drawn.
    Forms::AfterFirstDrawn(mainWindow.get(), [this] { AutoConnect(); });
    return true;
}

// In mode 0 the Switch page's own connect command opens the link, so its usual checks and displays
// apply. In the other mode the device has to be found by a search first.
void VideoWallApp::AutoConnect() {
    if (store.settings.ctrl_mode == 0) {
        if (ShellPage *switchPage = page(VideoWallWindow::Switch))
            switchPage->Command(CMD_CONNECT, -1);
        return;
    }
    // Both pending flags are raised and the old list emptied before the request is sent, so that
    // the first reply already meets them.
    gb_AutoConnectPending = true;
    network->setAutoConnectPending(true);
    network->ResetDeviceList();
    network->SendSearchRequest();
}

void VideoWallApp::AppendStatusText(const QString &text, bool clear) {
    CallHook(pageHooks.AppendStatusText, text, clear);
}

QString VideoWallApp::captionTitle() const {
    std::optional<CaptionModel> model;
    const std::span<const KnownModel> models = KnownModelTable();
    // The index is checked at both ends before it is used on the table; outside it, for example at
    // -1, model stays empty and the caption is formatted without one.
    if (state.gi_ModelIndex >= 0 && state.gi_ModelIndex < int(models.size()))
        model = CaptionModel{
            KnownModelName(state.gi_ModelIndex), models[std::size_t(state.gi_ModelIndex)].supported, true};
    const QString brand = DescrambleString(kStoredBrandPrefix, kScrambleKey).value_or(QString());
    return FormatCaptionTitle(text("String_AppName"),
                              state.gi_ModelIndex,
                              model,
                              brand,
                              state.gi_InputNum,
                              state.gi_OutputNum,
                              store.language.text(kDeviceNotSupportedKey));
}

// ---- accelerators, timers, hooks ---------------------------------------------------------------

void VideoWallApp::addCommands() {
    // The first two commands act only while their own page is the current tab, so the key does
    // nothing elsewhere. The other two work from any tab.
    program.commands = {
        {IDM_NETWORK_ADVANCED,
         [this](MainWindow &w) {
             ShellPage *networkPage = page(VideoWallWindow::Network);
             if (networkPage && w.IsCurrentTabPage(window(VideoWallWindow::Network)))
                 networkPage->Command(IDM_NETWORK_ADVANCED, 0);
         }},
        {IDM_SIGNAL_ROW_COMBOS,
         [this](MainWindow &w) {
             if (!w.IsCurrentTabPage(window(VideoWallWindow::Settings)))
                 return;
             // The mode is kept in the state even when no page has plugged the hook.
             state.gbInputFormatEdit = !state.gbInputFormatEdit;
             if (pageHooks.EnableInputFormatCombos)
                 pageHooks.EnableInputFormatCombos(state.gbInputFormatEdit);
         }},
        {IDM_ADVANCED_MODE, [](MainWindow &w) { w.ToggleAdvancedMode(); }},
        {IDM_CHAIN_MODE, [this](MainWindow &) { onChainModeCommand(); }},
    };
}

void VideoWallApp::onChainModeCommand() {
    // The serial link is closed before the window is looked for, and stays closed even if no
    // window can be made.
    links.CloseSerialLink();
    QWidget *chain = window(VideoWallWindow::ChainMode);
    if (chain == nullptr && mainWindow)
        chain = classes.CreatePageWindow(
            program.descriptors, VideoWallWindow::ChainMode, mainWindow.get(), store.language);
    if (chain == nullptr)
        return;
    // Applied at each opening, so an existing window that the user has moved returns to its place
    // and size.
    const PageRect &r = program.descriptors[VideoWallWindow::ChainMode].rect;
    chain->setGeometry(r.left, r.top, r.width, r.height);
    chain->show();
    chain->update();
}

void VideoWallApp::addTimers() {
    program.timers = {
        {IDT_MODEL_DETECT,
         kModelDetectMs,
         false,
         [this](MainWindow &w) {
             // The timer is stopped before DetectModel() runs, because DetectModel() may arm it
             // again while the query waits in the queue. Stopped afterwards, that second look
             // would never come.
             w.KillTimer(IDT_MODEL_DETECT);
             DetectModel();
         }},
        {IDT_KEEP_ALIVE, kKeepAliveMs, true, [this](MainWindow &) { onKeepAliveTimer(); }},
    };
}

void VideoWallApp::addHooks() {
    dispatcher.pages.ShowRoutedInput = [this](int output, int input) { ShowRoutedInput(output, input); };
    ShellHooks &h = program.hooks;
    h.captionTitle = [this] { return captionTitle(); };
    PlugLanguageHooks(h, store);
    h.languageLoaded = [this] { onLanguageLoaded(); };
    h.pagesBuilt = [this] {
        // New pages mean a Settings page that may be waiting again, so its rows have to be shown
        // once more at the next reply.
        m_waitingRowsShown = false;
        reapplyLayoutMode();
    };
    h.tabPageShown = [this](int page) { onTabPageShown(page); };
    h.forwardKey = [this](QKeyEvent *event) { return forwardKey(event); };
    h.forwardWheel = [this](QWheelEvent *event) { return forwardWheel(event); };
    h.saveConfig = [this] {
        store.settings.g_iIndex_BaudRate = links.serialSettings().g_iIndex_BaudRate; // the link's forced rate
        store.SaveConfig();
    };
    h.quit = [this] {
        if (quit)
            quit();
    };
}

void VideoWallApp::onKeepAliveTimer() {
    // Silent units are not asked: after onReadAllStarted() has cleared the flag, the query pauses
    // until something has answered.
    if (state.gb_DeviceAnswered)
        links.SendCommand(VideoWallCommands::StatusQuery(0, kKeepAliveTimeoutMs));
}

// ---- the model-detect timer ------------------------------------------------------------------

// A read-all that ended before its walk did (an error answer, the link closed) keeps its closing
// line last in the status box: the units the walk found are shown, but no line is written and no
// read of that read-all is asked for.
void VideoWallApp::DetectModel() {
    // Read before anything below can change it: NoUnitAnswered() and the page rebuild both come
    // later, and the answer is needed again after them.
    const bool readAllOver = dispatcher.readAllOver();
    const InstallationState previous{
        state.gi_ModelIndex, state.gi_OutputNum, state.gi_InputNum, store.settings.gi_SavedDevNUM};
    const DetectionOutcome outcome =
        DetectInstallation(state.chain.counts(), previous, state.gb_DeviceAnswered, commandLinkOpen());
    switch (outcome.kind) {
    case DetectionOutcome::Kind::DeviceSilent:
        if (readAllOver)
            return; // the status box says how it ended
        if (walkWaitsToGo()) {
            // No unit has been asked yet: looked at again until the query has gone out.
            if (mainWindow)
                mainWindow->SetTimer(IDT_MODEL_DETECT);
            return;
        }
        // The dispatcher is told even when the box is left out because the reread was already
        // announced.
        dispatcher.NoUnitAnswered();
        if (!m_silenceAnnounced)
            Forms::MsgBox(text("Hint_DeviceResponseTimeout"),
                          Forms::MsgButtons::Ok,
                          Forms::MsgIcon::Information,
                          text("String_AppName"),
                          1,
                          mainWindow.get());
        return;
    // Nothing is changed: the model, the sizes and the pages stay as they were.
    case DetectionOutcome::Kind::NoResult:
        return;
    case DetectionOutcome::Kind::Detected:
        break;
    }
    const InstallationState &next = outcome.next;
    // Taken over even without a rebuild, since the caption painted at the end shows it.
    state.gi_ModelIndex = next.modelIndex;
    if (outcome.rebuild) {
        // The text is fetched now because RebuildPages() replaces the status box that holds it.
        const QString report = pageHooks.StatusBoxText ? pageHooks.StatusBoxText() : QString();
        // Names given since the last save are on the Switch page only; the table keeps them.
        store.CollectPortNames();
        // The order matters: the new counts are stored, then the names and port tables are sized
        // by them, and only then are the pages made, which would otherwise be built for the old
        // size.
        store.settings.gi_SavedDevNUM = next.savedUnits;
        state.gi_OutputNum = next.outputs;
        state.gi_InputNum = next.inputs;
        store.RebuildNamesTable(state.gi_OutputNum);
        state.ports.AllocPortTables(state.gi_InputNum, state.gi_OutputNum);
        if (mainWindow)
            mainWindow->RebuildPages();
        // The new pages have not heard of any earlier connection, so the state of the link in use
        // is told to them again.
        if (pageHooks.SetConnectedState)
            pageHooks.SetConnectedState(store.settings.ctrl_mode == 0 ? LinkKind::Serial : LinkKind::Network,
                                        commandLinkOpen());
        if (mainWindow)
            mainWindow->FillMainTabItems();
        // The rebuilt Switch page shows what the box said, or the adjust line opens the report.
        AppendStatusText(readAllOver ? report
                                     : QStringLiteral("%1 %2").arg(text("Hint_AdjustUI_for_Matrix"),
                                                                   text("String_Success")),
                         true);
    } else if (ShellPage *settings = AsShellPage(program.builtWindow(VideoWallWindow::Settings))) {
        // A page still waiting takes the mode when it is made.
        settings->ApplyAdvancedMode(mainWindow && mainWindow->advancedMode());
    }
    if (mainWindow)
        mainWindow->MoveToStoredRect();
    if (!readAllOver) {
        AppendStatusText(MatrixSizeLine(text("Hint_ReadInfo"),
                                        text("Hint_MatrixSize"),
                                        state.gi_InputNum,
                                        state.gi_OutputNum,
                                        text("String_Success")),
                         false);
        // Units count from 0 here, so units 0 and 1 are asked with the arguments 1 and 2. The
        // dispatcher is told only after the last of these requests has been handed to the link.
        for (int unit : outcome.queriedUnits)
            SendRequest(VideoWallCommands::REQ_READ_ALL, unit + 1);
        dispatcher.StatusQueriesSent();
    }
    if (mainWindow) {
        mainWindow->PaintCaption();
        mainWindow->update();
    }
}

// ---- what the shell's hooks do in this program -------------------------------------------------

void VideoWallApp::onTabPageShown(int tab) {
    // Reads the input source only when the Picture tab comes up, a device has answered and one of
    // the links is open; the selection is refreshed after the read has been asked for.
    if (tab != VideoWallTab::Picture || !state.gb_DeviceAnswered)
        return;
    if (!links.isSerialOpen() && !links.isNetworkOpen())
        return;
    if (ShellPage *picture = page(VideoWallWindow::Picture))
        picture->Command(CMD_READ_INPUT_SOURCE, -1);
    if (pageHooks.RefreshPictureSelection)
        pageHooks.RefreshPictureSelection();
}

// True means that the key is used up. The Wall tab takes every key, even if its page is missing;
// on the Settings tab an arrow key is passed on as a command, yet the result is false, so the main
// window handles it too.
bool VideoWallApp::forwardKey(QKeyEvent *event) {
    switch (mainWindow->currentPage()) {
    case VideoWallTab::Wall:
        if (QWidget *wall = window(VideoWallWindow::Wall))
            QCoreApplication::sendEvent(wall, event);
        return true;
    case VideoWallTab::Settings:
        if (const std::optional<int> command = ArrowCommand(CMD_SETTINGS_ARROWS, event->key())) {
            if (ShellPage *settings = page(VideoWallWindow::Settings))
                settings->Command(*command, kForwardedKeyParameter);
        }
        return false;
    default:
        return false;
    }
}

bool VideoWallApp::forwardWheel(QWheelEvent *event) {
    const int tab = mainWindow->currentPage();
    if (tab != VideoWallTab::Wall && tab != VideoWallTab::Switch && tab != VideoWallTab::Settings)
        return false;
    // The tab number picks the entry in tabPages and that entry names the window, so the tab
    // constants have to match the order of the list.
    if (QWidget *shown = window(program.tabPages.at(std::size_t(tab)).descriptor))
        QCoreApplication::sendEvent(shown, event);
    // Only the Video Wall page keeps the wheel to itself; elsewhere the main window sees it too.
    return tab == VideoWallTab::Wall;
}

void VideoWallApp::reapplyLayoutMode() {
    ReapplyLayoutMode(store.settings.XInt_route_switch_mode, pageHooks.ApplyLayoutMode);
}

void VideoWallApp::onLanguageLoaded() {
    // The link's messages change language even with no connection. The ports are read back only
    // when the link is open and a device has answered, inputs before outputs.
    links.setTexts(LanguageLinkTexts(store.language, program.appNameKey));
    if (!commandLinkOpen() || !state.gb_DeviceAnswered)
        return;
    readPortsBack(CMD_READ_INPUTS);
    readPortsBack(CMD_READ_OUTPUTS);
}

int RunVideoWall(int &argc, char **argv) {
    // This call has to precede the QApplication. videoWall is declared after application and so is
    // destroyed before it, as Qt requires of widgets.
    Forms::BeforeApplicationObject();
    QApplication application(argc, argv);
    VideoWallApp videoWall(SettingsFolders::forProgram(kVideoWallUserFolder));
    if (!videoWall.WinMain())
        return 0;
    return application.exec();
}
