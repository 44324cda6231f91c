/*
 * Assembles the running program: the constructor plugs links, reply dispatcher, shell and settings
 * store together with callbacks, and WinMain loads the settings, makes the window and starts the
 * auto-connect. Frames from a link go through linkSeams to the dispatcher, whose hooks resize or
 * rebuild the window and report the end of a size read. User commands that need an open link or a
 * known size pass RoutesMayGo or CommandMayGo, which may park one of them in m_waiting until
 * sizeReadEnded makes or refuses it. Nearly every callback captures this, so the object must stay
 * in place for as long as links and window live.
 */
#include "matrix/matrix_app.h"

#include "matrix/advanced_switching_page.h"
#include "matrix/cec_page.h"
#include "matrix/matrix_pages.h"
#include "matrix/model_table.h"
#include "matrix/osd_page.h"
#include "matrix/picture_page.h"
#include "matrix/placeholder_page.h"
#include "matrix/signal_pages.h"
#include "matrix/switching_pages.h"
#include "matrix/tool_pages.h"
#include "matrix/video_wall_seams.h"

#include "switcher/device/port_commands.h"
#include "switcher/device/unread_device_box.h"
#include "switcher/files/language_files.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/link_command_queue.h"
#include "switcher/link/link_message_box.h"
#include "switcher/shell/shell_page.h"
#include "switcher/shell/shell_startup.h"
#include "switcher/toolkit/caption_frame.h"

#include "platform/dialogs.h"
#include "platform/first_drawn.h"
#include "platform/program_start.h"
#include "platform/serial_port_list.h"
#include "platform/version_info.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QWheelEvent>

Q_LOGGING_CATEGORY(lcMatrixApp, "veltaro.matrix.app")

namespace {

/// Pages not built yet are placeholders; the string-debug and EDID windows are
/// top-level windows owned by the main window.
WindowFactory PlaceholderFactory(int descriptor) {
    const bool topLevel = descriptor == MatrixWindow::Debug || descriptor == MatrixWindow::Edid;
    return [topLevel](QWidget *parent) -> QWidget * {
        return new PlaceholderPage(parent, topLevel ? Qt::WindowFlags(Qt::Window) : Qt::WindowFlags());
    };
}

} // namespace

LinkTexts MatrixLinkTexts(const LanguageTable &language) {
    return LanguageLinkTexts(language, QStringLiteral("String_AppNameMatrix"));
}

// Members are made in the order the header declares them, so linkSeams() runs before program,
// pageHooks, discovery and mainWindow exist. That works because its callbacks only capture this
// and touch those members when a link calls them later; code run directly in linkSeams() must not
// use them.
MatrixApp::MatrixApp(const SettingsFolders &folders)
    : store(folders), commands(state, tables), dispatcher(state, tables, commands), links(linkSeams()) {
    // The command set is made before the links, so it can be given its queue only here, once both
    // exist.
    commands.setQueue(LinkCommandQueue(links));
    quit = [] { QCoreApplication::quit(); };
    // This assignment replaces the whole program object, so it has to come before addShellParts
    // and the Install calls: an accelerator, hook or page factory set earlier would be lost.
    program = MatrixShellProgram(state, PlaceholderFactory);
    addShellParts();
    switching = InstallSwitchingPages(*this);
    InstallAdvancedSwitchingPage(*this);
    InstallCecPage(*this);
    signalPages = InstallSignalPage(*this);
    InstallPicturePage(*this);
    InstallOsdPage(*this);
    tools = InstallToolPages(*this);
    videoWall = InstallVideoWall(*this);
    wireDispatcher();
    wireStore();
}

// reset() empties the pointer before it deletes the window, so a callback that runs during the
// teardown finds mainWindow null and its check holds. It also happens while every member still
// exists, including quit and m_waiting, which are declared after the window and would otherwise be
// destroyed before it.
MatrixApp::~MatrixApp() {
    // The pages unplug their hooks before the state they reach goes.
    mainWindow.reset();
}

SwitcherLinkSeams MatrixApp::linkSeams() {
    SwitcherLinkSeams seams;
    // Without a main window there are no pages to build, and the reply goes straight to the
    // dispatcher.
    seams.frameReceived = [this](LinkKind, const QByteArray &frame) {
        // Replies reach every page: pages waiting to be built are built before the first one.  The
        // matrix-size answer, which opens every read-all, adapts the window to the device first (a
        // new size or model rebuilds the pages, and waiting ones take the size from the state when
        // made): they are built before the reply after it.
        if (mainWindow && FrameCommand(frame) != Commands::kCmdChainSetting) {
            mainWindow->BuildWaitingPages();
            signalPages->rows().follow();
        }
        dispatcher.DispatchReply(frame);
    };
    seams.messageBox = ShowLinkMessageBox;
    seams.connectedState = [this](LinkKind kind, bool connected) {
        const SwitchPageHooks &hooks = dispatcher.hooks.switchPage;
        CallHook(kind == LinkKind::Serial ? hooks.SetSerialConnectedState : hooks.SetNetworkConnectedState,
                 connected ? 1 : 0);
        // Link kinds and control modes share their numbers (0 serial, 1 network). Only the loss of
        // the link that carries commands reaches LinkClosed: with mode 0, a closing network link
        // updates the Switch page and the page hook but leaves the dispatcher alone.
        if (!connected && int(kind) == links.ctrlMode())
            dispatcher.LinkClosed();
        CallHook(pageHooks.LinkConnectedState, kind, connected);
    };
    seams.serialOpened = [this](const QString &port, const SerialLinkSettings &) {
        // The switching context is made in the constructor after the links, so it is checked
        // before use.
        if (switching)
            switching->SerialPortOpened(port);
    };
    seams.trafficLogged = [this](TrafficSide side, const QString &text) {
        CallHook(pageHooks.AppendDebugLog, side, text);
    };
    seams.commandGivenUp = [this](LinkKind kind, const QByteArray &frame) {
        CallHook(pageHooks.CommandGivenUp, kind, frame);
    };
    seams.commandUnanswered = [this](LinkKind, const QByteArray &frame) { dispatcher.ReadUnanswered(frame); };
    seams.commandRefused = [this](LinkKind, const QByteArray &frame) { dispatcher.ReadRefused(frame); };
    seams.sendQueueDrained = [this] { dispatcher.SendQueueDrained(); };
    seams.readAllStarted = [this] { dispatcher.ReadAllStarted(); };
    seams.prepareNetworkEndpoint = [this] {
        // With no network module plugged in there is no device list to ask, and the opening goes
        // ahead; otherwise the module's answer is passed on as it is.
        return !discovery.SelectDeviceEndpoint || discovery.SelectDeviceEndpoint();
    };
    return seams;
}

// ---- start-up (WinMain) ------------------------------------------------------------------------

bool MatrixApp::WinMain() {
    Forms::AfterApplicationObject(GuiFontFaces());
    SerialPortList::StartReading(); // the Switch page lists the ports while it is built
    store.folders().removeStaleTemporaries({LanguageFiles::fileName(QStringLiteral("*"))});
    // An English file an earlier version wrote gains the texts added since.
    LanguageFiles::completeEnglish(store.folders(), store.language.definition());
    // Has to come before applyLinkSettings and StartMainWindow: the first takes the control mode
    // and the link texts from what is loaded here, the second the language. The port counts passed
    // are the tables' own first sizes, as no device has been read yet.
    store.LoadLanguageAndConfig(tables.gi_OutputNum, tables.gi_InputNum);
    applyLinkSettings();
    mainWindow = StartMainWindow(program,
                                 gui,
                                 classes,
                                 store.language,
                                 unsigned(VersionInfo::kMatrix.major),
                                 unsigned(VersionInfo::kMatrix.build));
    if (!mainWindow)
        return false;
    // The Switch page sized the window while the window was being made, before its tab row had a
    // height: size it again now, so the version line under the status box stays inside, and show
    // it only then, so that its first drawing is its final look.
    if (const auto &size = dispatcher.hooks.switchPage.SizeSwitchPageToWorkArea) {
        size();
        mainWindow->MoveToStoredRect();
    }
    mainWindow->show();
    // More than 8 inputs make a large matrix: 8 gives false, 9 or 16 gives true.
    state.largeMatrix = tables.gi_InputNum > 8;
    // The window first: the link opens once it has been drawn.
    Forms::AfterFirstDrawn(mainWindow.get(), [this] { AutoConnect(); });
    return true;
}

// Copies the stored control mode and the texts into the links, which do not look them up in the
// store themselves. It must run before anything opens a link, since the mode decides which of the
// two carries commands.
void MatrixApp::applyLinkSettings() {
    links.setCtrlMode(store.userData.matrix_info.ctrl_mode);
    links.setTexts(MatrixLinkTexts(store.language));
}

void MatrixApp::AutoConnect() {
    if (store.userData.g_AppAutoConnectFlag != 1)
        return;
    switch (store.userData.matrix_info.ctrl_mode) {
    case 0:
        // The serial link opens through the Switch page's own connect command, the same one the
        // network module sends for a found device. Without a Switch page nothing is opened.
        if (ShellPage *switchPage = page(MatrixWindow::Switch))
            switchPage->Command(CMD_CONNECT, -1);
        break;
    case 1:
        // Set before the search starts, because StartDeviceSearch hands the flag on to the network
        // module at the moment it is called.
        gb_AutoConnectPending = true;
        if (discovery.ClearDeviceList)
            discovery.ClearDeviceList();
        if (discovery.StartDeviceSearch)
            discovery.StartDeviceSearch();
        else
            qCInfo(lcMatrixApp) << "auto-connect: no device search in this build";
        break;
    default:
        break;
    }
}

int MatrixApp::ShowSaveLoadDialog(bool save, SaveLoadKind kind, int osdParameter) {
    // Six pixels are added to the character height: a height of 16 gives rows of 22. Without a
    // main window the height counts as 0.
    const int rowHeight = (mainWindow ? mainWindow->charMetrics().cyChar : 0) + 6;
    // The leading colons pick the free function of the same name; without them the method would be
    // looked up instead.
    return ::ShowSaveLoadDialog(
        store, saveLoadActions, saveLoadMemory, save, kind, osdParameter, rowHeight, mainWindow.get());
}

// ---- shell parts: accelerators, commands, timers, hooks ----------------------------------------

void MatrixApp::addShellParts() {
    program.accelerators = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), IDM_NETWORK_ADVANCED},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), IDM_SIGNAL_ROW_COMBOS},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2), IDM_ADVANCED_MODE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3), IDM_CHAIN_MODE},
    };
    addCommands();
    addTimers();
    addHooks();
    // These callbacks read the state each time they are asked, so the dialog gets the counts the
    // device told last and not those of the moment of wiring.
    saveLoadActions.scenarioCount = [this] { return state.giDeviceScenarioCount; };
    saveLoadActions.presetCount = [this] { return state.gi_PresetCount; };
    saveLoadActions.holdOsdTimeSync = [this](int ticks) { state.gi_OsdBusyTicks += ticks; };
    // A recall switches, and a preset's number is one of the device's presets, which the device
    // tells with its size: on a closed link a preset waits for the size, as a route does.
    saveLoadActions.sendRequest = [this](int id, int parameter) {
        // The same request in a form that can wait: if the link has to be opened first, this is
        // what sizeReadEnded calls later, and its result is then dropped because the dialog's call
        // has long returned.
        const auto send = [this, id, parameter] { links.SendRequest(id, parameter); };
        // False covers two cases, a request now waiting for the size and a link that failed to
        // open. In both the dialog hears that nothing was sent yet, and sending here as well would
        // send a waiting request twice.
        if (!CommandMayGo(send,
                          id == REQ_SAVE_PRESET ? u"Hint_PresetSaveSizeReadFailed"
                                                : u"Hint_MatrixSizeReadFailed"))
            return false;
        return links.SendRequest(id, parameter);
    };
    saveLoadActions.sendOsdModeStore = [this](int target, bool recall, int mode) {
        return commands.SendOsdModeStore(std::uint8_t(target), recall, std::uint8_t(mode));
    };
}

void MatrixApp::addCommands() {
    program.commands = {
        {IDM_NETWORK_ADVANCED,
         [this](MainWindow &w) {
             ShellPage *network = page(MatrixWindow::Network);
             // The shortcut works only while the Network tab is in front; on another tab it does
             // nothing.
             if (network && w.IsCurrentTabPage(window(MatrixWindow::Network)))
                 network->Command(IDM_NETWORK_ADVANCED, 0);
         }},
        {IDM_SIGNAL_ROW_COMBOS,
         [this](MainWindow &w) {
             if (!w.IsCurrentTabPage(window(MatrixWindow::Signal)))
                 return;
             // The flag starts false, so the first press enables the format lists and the next one
             // disables them. It flips before the hook is called, as the hook is given the new
             // value.
             gbInputFormatEdit = !gbInputFormatEdit;
             CallHook(pageHooks.EnableInputFormatCombos, gbInputFormatEdit);
         }},
        {IDM_ADVANCED_MODE, [](MainWindow &w) { w.ToggleAdvancedMode(); }},
    };
}

// The chip-test timer acts as a one-shot: RestartChipTestTimer sets it and onChipTestTimer kills
// it at its first tick, after 4000 ms. The keep-alive timer is not killed here and ticks every
// 600000 ms, which is ten minutes.
void MatrixApp::addTimers() {
    program.timers = {
        {IDT_CHIP_TEST, kChipTestMs, false, [this](MainWindow &w) { onChipTestTimer(w); }},
        {IDT_KEEP_ALIVE, kKeepAliveMs, true, [this](MainWindow &) { onKeepAliveTimer(); }},
    };
}

void MatrixApp::addHooks() {
    ShellHooks &h = program.hooks;
    h.captionTitle = [this] { return captionTitle(); };
    PlugLanguageHooks(h, store);
    h.languageLoaded = [this] { onLanguageLoaded(); };
    h.allocPortTables = [this] { tables.AllocPortTables(); };
    h.pagesBuilt = [this] { reapplyLayoutMode(); };
    h.advancedModeChanged = [this](bool advanced) {
        // Only leaving advanced mode needs work here; entering it calls no page hook.
        if (!advanced)
            CallHook(pageHooks.ClearSwitchExtraControls);
    };
    h.refuseTabChange = [this] { return refuseTabChange(); };
    h.tabPageShown = [this](int page) { onTabPageShown(page); };
    h.forwardKey = [this](QKeyEvent *event) { return forwardKey(event); };
    h.forwardWheel = [this](QWheelEvent *event) { return forwardWheel(event); };
    h.beforeShutdown = [this] { CallHook(pageHooks.RecordPowerOnAutoRead, 1); };
    h.saveConfig = [this] { store.SaveConfig(); };
    h.quit = [this] {
        // quit is looked up at the moment of the call, so a function put in its place after
        // construction is the one that runs.
        if (quit)
            quit();
    };
}

void MatrixApp::wireDispatcher() {
    // A refused command: what is still queued on the link that carries commands goes too.
    dispatcher.hooks.link.ClearCommandQueue = [this] {
        // Only the queue of the link in use is emptied: mode 0 clears the serial one, mode 1 the
        // network one, and any other mode neither.
        if (links.ctrlMode() == 0)
            links.ClearSerialTxQueue();
        else if (links.ctrlMode() == 1)
            links.ClearNetworkTxQueue();
    };
    dispatcher.hooks.link.CommandLinkIdle = [this] { return links.commandLinkIdle(); };
    dispatcher.hooks.link.SizeReadEnded = [this](bool read) { sizeReadEnded(read); };
    MainWindowHooks &h = dispatcher.hooks.mainWindow;
    h.LanguageText = [this](const QString &key, const QString &english) {
        return languageText(key, english);
    };
    h.InformationBox = [this](const QString &text, const QString &caption) {
        Forms::MsgBox(text, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, caption, 1, mainWindow.get());
    };
    h.CtrlMode = [this] { return int(store.userData.matrix_info.ctrl_mode); };
    h.ResetPictureTabCaption = [this] {
        program.descriptors[MatrixWindow::Picture].titleKey = QStringLiteral("String_PictureQuality");
    };
    // The settings held in memory (language, link, serial settings, names) stay as they are; only
    // the names of ports that are new come from config.ini.
    h.BuildNamesTable = [this](int outputs, int inputs) { store.ResizeNamesTable(outputs, inputs); };
    h.RebuildPages = [this] {
        // Replies are dispatched even while no main window exists, so this hook and the window
        // hooks after it check the pointer first.
        if (mainWindow)
            mainWindow->RebuildPages();
    };
    h.FillMainTabItems = [this] {
        if (mainWindow)
            mainWindow->FillMainTabItems();
    };
    h.MoveToStoredRect = [this] {
        if (mainWindow)
            mainWindow->MoveToStoredRect();
    };
    h.RepaintAll = [this] {
        if (mainWindow) {
            mainWindow->PaintCaption();
            mainWindow->update();
        }
    };
    h.RestartChipTestTimer = [this] {
        if (mainWindow)
            mainWindow->SetTimer(IDT_CHIP_TEST);
    };
}

void MatrixApp::wireStore() {
    store.hooks.showMessage = ShowStoreMessage;
}

// Three outcomes: a known size returns true and the caller sends; a closed link takes the route
// into waiting; everything else ends in the box of TellSizeUnknown. A caller that gets false must
// send nothing itself, since the route may still go out later through `again`.
bool MatrixApp::RoutesMayGo(SizedRoute again) {
    if (state.sizeKnown)
        return true;
    // The link is tested first, so on an open link `again` is neither moved nor kept. An empty
    // `again` cannot wait and goes on to the box. A link that failed to open returns false here
    // too, which spares the user a second box after the link's own.
    if (!commandLinkOpen() && again && openForWaiting(std::move(again), u"Hint_MatrixSizeReadFailed"))
        return false;
    TellSizeUnknown(routeSizeWords());
    return false;
}

// Where no link was tried the command goes as ever: SendCommand refuses it quietly.
bool MatrixApp::CommandMayGo(SizedRoute again, QStringView refused) {
    // Unlike RoutesMayGo this does not ask for the size on an open link. On a closed one, an
    // opened link and a failed opening both give false, and only an opening that was not tried
    // gives true.
    return commandLinkOpen() || !openForWaiting(std::move(again), refused);
}

// True means the matter is dealt with, not that the link is open: a failed opening counts as well,
// because the user has already seen its message.
bool MatrixApp::openForWaiting(SizedRoute again, QStringView refused) {
    switch (links.OpenCommandLink()) {
    case SwitcherLinks::Opening::Open:
        // There is one place to wait, so a newer command replaces one still held. It is filled
        // only after OpenCommandLink returns, so the size answer has to arrive from a later event
        // and not from inside that call.
        m_waiting = std::move(again);
        m_waitingRefused = refused.toString();
        return true;
    case SwitcherLinks::Opening::Failed:
        return true; // the link has told why
    case SwitcherLinks::Opening::NotTried:
        break;
    }
    return false;
}

MatrixApp::SizedRoute MatrixApp::OnPage(int descriptor, SizedRoute route) {
    // The page is noted now, when the user starts the route, not when the route is made. The
    // QPointer turns null if that page is deleted, and the comparison catches a new page standing
    // under the same descriptor. A route started while the page did not exist ends in the warning.
    return [this, descriptor, asked = QPointer<QWidget>(window(descriptor)), route = std::move(route)] {
        if (asked && window(descriptor) == asked)
            route();
        else
            warn(u"Hint_RoutePageLaidOutAnew");
    };
}

void MatrixApp::TellSizeUnknown(const QString &why) {
    TellDeviceUnread(links,
                     dispatcher.readAllRunning(),
                     {why,
                      store.language.text(u"Hint_MatrixSizeReading"),
                      store.language.text(u"Hint_MatrixSizeConnect"),
                      store.language.text(u"String_AppNameMatrix")},
                     mainWindow.get());
}

// The window shows the size read last, or its own first size when none was read in this run.
QString MatrixApp::routeSizeWords() const {
    if (state.gi_ModelIndex == -1)
        return store.language.text(u"Hint_MatrixSizeUnknown");
    // arg fills the lowest-numbered marker left in the text, so the input count goes in first and
    // the output count second; a translation may still place them in either order.
    return store.language.text(u"Hint_MatrixSizeUnconfirmed")
        .arg(tables.gi_InputNum)
        .arg(tables.gi_OutputNum);
}

// The route or command that opened the link goes out once the window has adapted to the size read,
// behind the reads the size answer asked for; a read-all that ends without the size refuses it.
void MatrixApp::sizeReadEnded(bool read) {
    // The slot is emptied before the command runs. A route asks RoutesMayGo again and may be
    // parked anew if the link has closed meanwhile; clearing afterwards would wipe that one. A
    // second end of a read also finds nothing to repeat.
    const SizedRoute waiting = std::exchange(m_waiting, {});
    // Read-alls that no command is waiting for end here, without a box.
    if (!waiting)
        return;
    if (read)
        waiting();
    else
        warn(m_waitingRefused);
}

void MatrixApp::warn(QStringView key) {
    Forms::MsgBox(store.language.text(key),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Exclamation,
                  store.language.text(u"String_AppNameMatrix"),
                  1,
                  mainWindow.get());
}

// Falls back to the caller's English text when the language table lacks the key.
QString MatrixApp::languageText(const QString &key, const QString &english) const {
    return store.language.contains(key) ? store.language.text(key) : english;
}

QString MatrixApp::captionTitle() const {
    std::optional<CaptionModel> model;
    const std::span<const ModelRow> models = BuiltInModels();
    // The index comes from the device state and is -1 before a model is read. Outside the table
    // `model` stays empty, and FormatCaptionTitle gets the bare index along with it: in a table of
    // 10 rows, 0 to 9 are looked up.
    if (state.gi_ModelIndex >= 0 && state.gi_ModelIndex < int(models.size())) {
        const ModelRow &row = models[std::size_t(state.gi_ModelIndex)];
        model = CaptionModel{QString::fromUtf8(row.name), row.supported, row.hideSize};
    }
    const QString brand = DescrambleString(kStoredBrandPrefix, kScrambleKey).value_or(QString());
    return FormatCaptionTitle(store.language.text(u"String_AppNameMatrix"),
                              state.gi_ModelIndex,
                              model,
                              brand,
                              tables.gi_InputNum,
                              tables.gi_OutputNum,
                              store.language.text(kDeviceNotSupportedKey));
}

// ---- what the shell's hooks do in this program -------------------------------------------------

bool MatrixApp::refuseTabChange() {
    // True tells the shell to stay on the current tab, so it is returned only after the box has
    // explained why.
    if (!gb_LoopRunning)
        return false;
    Forms::MsgBox(store.language.text(u"Hint_Stop_Sending_First"),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Information,
                  store.language.text(u"String_Info"),
                  1,
                  mainWindow.get());
    return true;
}

void MatrixApp::onTabPageShown(int tab) {
    if (tab != MatrixTab::Picture || !state.gb_DeviceIdentified)
        return;
    // Either open link is enough here, whichever of them carries commands.
    if (!links.isSerialOpen() && !links.isNetworkOpen())
        return;
    if (ShellPage *picture = page(MatrixWindow::Picture))
        picture->Command(CMD_READ_INPUT_SOURCE, -1);
    CallHook(pageHooks.RefreshPictureSelection);
}

// The result says whether the key is used up. The Wall tab takes every key, even when its window
// is missing; the arrow commands of the Switch and Signal tabs return false, so the shell still
// handles the key afterwards. The main window must exist.
bool MatrixApp::forwardKey(QKeyEvent *event) {
    const int tab = mainWindow->currentPage();
    if (tab == MatrixTab::Wall) {
        if (QWidget *wall = window(MatrixWindow::Wall))
            QCoreApplication::sendEvent(wall, event);
        return true;
    }
    std::optional<int> command;
    int target = -1;
    // On the Switch tab the arrows act only in route switch mode 0; in the other modes no command
    // is made and the key passes through.
    if (tab == MatrixTab::Switch && store.userData.XInt_route_switch_mode == 0) {
        command = ArrowCommand(CMD_SWITCH_ARROWS, event->key());
        target = MatrixWindow::Switch;
    } else if (tab == MatrixTab::Signal) {
        command = ArrowCommand(CMD_SIGNAL_ARROWS, event->key());
        target = MatrixWindow::Signal;
    }
    if (command) {
        if (ShellPage *p = page(target))
            p->Command(*command, kForwardedKeyParameter);
    }
    return false;
}

// Tabs without wheel handling return false and leave the event to the shell. For the three listed
// tabs the event counts as used even when the page's window does not exist.
bool MatrixApp::forwardWheel(QWheelEvent *event) {
    int target = -1;
    switch (mainWindow->currentPage()) {
    case MatrixTab::Wall:
        target = MatrixWindow::Wall;
        break;
    case MatrixTab::Switch:
        target = MatrixWindow::Switch;
        break;
    case MatrixTab::Signal:
        target = MatrixWindow::Signal;
        break;
    default:
        return false;
    }
    if (QWidget *w = window(target))
        QCoreApplication::sendEvent(w, event);
    return true;
}

void MatrixApp::reapplyLayoutMode() {
    // The hook advances to the next mode when it applies one, so calling it alone would not
    // restore the current layout; the stored mode is passed with it.
    ReapplyLayoutMode(store.userData.XInt_route_switch_mode, pageHooks.ApplyLayoutMode);
}

void MatrixApp::onLanguageLoaded() {
    // Comes before the early return: the links hold their own set of texts and would keep the
    // previous language if no device were connected at the time.
    links.setTexts(MatrixLinkTexts(store.language));
    if (!commandLinkOpen() || !state.gb_DeviceIdentified)
        return;
    if (SignalRows &rows = signalPages->rows(); rows.live()) {
        rows.ReadAllInputs();
        rows.ReadAllOutputs();
    }
}

void MatrixApp::onChipTestTimer(MainWindow &w) {
    // Stopped before the box opens, because timers go on ticking while a modal box is up: one left
    // open for more than 4000 ms would be joined by a second.
    w.KillTimer(IDT_CHIP_TEST);
    QWidget *switchPage = window(MatrixWindow::Switch);
    // Taken once, so that the text and the icon agree even if the flag changes while the box is
    // open.
    const bool ok = state.gb_ChipTestRunning;
    const QString text = QStringLiteral("%1->%2").arg(ok ? QStringLiteral("Matrix Chip is Ok")
                                                         : QStringLiteral("Matrix Chip is erratic"),
                                                      QStringLiteral(" "));
    Forms::MsgBox(text,
                  Forms::MsgButtons::Ok,
                  ok ? Forms::MsgIcon::None : Forms::MsgIcon::Critical,
                  switchPage ? switchPage->windowTitle() : QString(),
                  1,
                  switchPage);
    state.gb_ChipTestRunning = false;
}

void MatrixApp::onKeepAliveTimer() {
    // Nothing is sent until a device has been identified, so the timer can tick from the start
    // without disturbing a closed or unanswered link.
    if (state.gb_DeviceIdentified)
        links.SendCommand(BuildStatusQueryFrame(), nullptr, ExpectedReply::kDefaultTimeoutMs);
}
