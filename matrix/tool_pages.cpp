/*
 * Plugs the debug, EDID and firmware windows into the matrix program by filling its page factories
 * and hooks with lambdas. The EDID and firmware sessions are made at once, while their windows are
 * built when a factory is called, so replies and given-up commands can reach a session that has no
 * window yet. Commands go out through the setup callbacks handed to each window or session, and
 * answers come back through the dispatcher's hooks. The hooks hold plain pointers to the sessions
 * and to this object, so the destructor empties them first.
 */
#include "matrix/tool_pages.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/switching_context.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/frame_codec.h"
#include "switcher/toolkit/file_dialogs.h"

#include <QGuiApplication>
#include <QScreen>

ToolPages::ToolPages(MatrixApp &app) : m_app(app) {
    installDebugWindow();
    installEdidWindow();
    installFirmwarePage();
    // Set after the install calls, because CommandGivenUp() uses both sessions without checking
    // that they exist.
    app.pageHooks.CommandGivenUp = [this](LinkKind kind, const QByteArray &frame) {
        CommandGivenUp(kind, frame);
    };
    // The kind of link is not looked at: whichever one closes, the upload ends, so end() is also
    // called when no upload is running.
    app.pageHooks.LinkConnectedState = [this](LinkKind, bool connected) {
        if (!connected)
            m_firmware->transfer.end();
    };
}

ToolPages::~ToolPages() {
    // Members are destroyed after this body has run, so the hooks are empty before the sessions
    // they point to are gone.
    m_app.dispatcher.hooks.edidPage = {};
    m_app.dispatcher.hooks.firmwarePage = {};
    if (m_app.switching)
        m_app.switching->seams.RefreshFirmwareComPorts = {};
    m_app.pageHooks.AppendDebugLog = {};
    m_app.pageHooks.CommandGivenUp = {};
    m_app.pageHooks.LinkConnectedState = {};
}

FirmwarePage *ToolPages::firmwarePage() const {
    // Called for its effect, not its result: it has the page built by the factory, and until then
    // the session may have no page to return.
    m_app.window(MatrixWindow::Firmware);
    return m_firmware->page();
}

QString ToolPages::text(const QString &key) const {
    return m_app.store.language.text(key);
}

void ToolPages::CommandGivenUp(LinkKind, const QByteArray &frame) {
    // A frame too short to carry a command and data is dropped before its bytes are read.
    if (frame.size() < 4)
        return;
    const QByteArray data = FrameData(frame);
    switch (FrameCommand(frame)) {
    case Commands::kCmdEdidBlock:
        if (data.size() < 2)
            return;
        // The high bit of the second data byte tells a read from a write: 0x83 would be reported
        // as a failed read, 0x03 as a failed write. The first byte is the port in both cases.
        if (std::uint8_t(data.at(1)) & 0x80)
            m_edid->ReportEdidReadResult(std::uint8_t(data.at(0)), EdidTransfer::kFailedOffset, {}, false);
        else
            m_edid->ReportEdidWriteResult(std::uint8_t(data.at(0)), EdidTransfer::kFailedOffset, {}, false);
        break;
    case Firmware::kCmdFirmwareBlock:
        m_firmware->transfer.end();
        break;
    default:
        break;
    }
}

void ToolPages::installDebugWindow() {
    MatrixApp *app = &m_app;
    m_app.setPageFactory(MatrixWindow::Debug, [this, app](QWidget *parent) -> QWidget * {
        DebugWindowSetup setup;
        setup.text = [this](const QString &key) { return text(key); };
        setup.inputCount = [app] { return app->tables.gi_InputNum; };
        setup.outputCount = [app] { return app->tables.gi_OutputNum; };
        setup.sendHex = [app](const QString &hex) { return app->links.SendHexFromEdit(hex); };
        setup.closed = [app] {
            if (app->mainWindow)
                app->mainWindow->ClearAdvancedMode();
        };
        setup.font = app->gui.smallFont;
        // The log hook below reads this guarded pointer, which turns null when the window is
        // destroyed. Traffic that passes while there is no window is not kept for later.
        m_debug = CreateDebugWindow(std::move(setup), parent);
        return m_debug;
    });
    m_app.pageHooks.AppendDebugLog = [this](TrafficSide side, const QString &hex) {
        if (m_debug)
            m_debug->AppendDebugLog(int(side), hex);
    };
}

void ToolPages::installEdidWindow() {
    MatrixApp *app = &m_app;
    EdidWindowSetup setup;
    setup.text = [this](const QString &key) { return text(key); };
    setup.language = &m_app.store.language;
    setup.inputCount = [app] { return app->tables.gi_InputNum; };
    setup.outputCount = [app] { return app->tables.gi_OutputNum; };
    setup.smallModel = [app] { return app->state.smallMatrix; };
    setup.inputBoard = [app](int input) {
        const InputPortRecord *record = app->tables.input(input);
        // An input without a record reports board type -1 instead of failing.
        return record ? std::pair{int(record->boardType), int(record->boardModel)} : std::pair{-1, 0};
    };
    setup.sendRead = [app](int output) { return app->commands.SendEdidRead(std::uint8_t(output)); };
    setup.sendWrite = [app](const QByteArray &edid, int input) {
        // SendEdidWrite() takes one flag per input. The list reaches just as far as the chosen
        // input, so input 3 gives 0, 0, 0, 1.
        QList<std::uint8_t> selected(input + 1, 0);
        selected[input] = 1;
        return app->commands.SendEdidWrite(edid, selected);
    };
    setup.sendMode = [app](bool read, int input, int mode) {
        return app->commands.SendEdidMode(read, std::uint8_t(input), std::uint8_t(mode));
    };
    setup.mainWindow = [app]() -> QWidget * { return app->mainWindow.get(); };
    setup.font = m_app.gui.smallFont;
    setup.viewFont = m_app.gui.consoleFont;
    // Made here and not in the factory, because the hooks below keep a plain pointer to the
    // session and may be called before the window is opened.
    m_edid = std::make_unique<EdidSession>(std::move(setup));

    // The window is centred on the screen; its rectangle is where the Switch page shows it.
    m_app.setPageFactory(MatrixWindow::Edid, [this, app](QWidget *parent) -> QWidget * {
        EdidWindow *window = m_edid->CreateEdidWindow(parent);
        // Starts at the origin with the window's own size, and stays there if the system reports
        // no primary screen.
        QRect rect(QPoint(0, 0), window->size());
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            rect.moveCenter(screen->availableGeometry().center());
        app->program.descriptors[MatrixWindow::Edid].rect = {rect.x(), rect.y(), rect.width(), rect.height()};
        return window;
    });
    EdidPageHooks &h = m_app.dispatcher.hooks.edidPage;
    EdidSession *edid = m_edid.get();
    h.ShowEdidModeControls = [edid](bool show) { edid->ShowEdidModeControls(show); };
    h.ReportEdidReadResult = [edid](int port, int offset, const QByteArray &data, bool show) {
        edid->ReportEdidReadResult(port, offset, data, show);
    };
    h.ReportEdidWriteResult = [edid](int port, int offset, const QByteArray &data, bool show) {
        edid->ReportEdidWriteResult(port, offset, data, show);
    };
    h.SyncEdidPortSelection = [edid](int port, int mode) { edid->SyncEdidPortSelection(port, mode); };
    h.ClearBusyFlags = [edid] { edid->ClearBusyFlags(); };
}

void ToolPages::installFirmwarePage() {
    MatrixApp *app = &m_app;
    FirmwarePageSetup setup;
    setup.text = [this](const QString &key) { return text(key); };
    setup.links = &m_app.links;
    setup.userData = &m_app.store.userData;
    setup.inputCount = [app] { return app->tables.gi_InputNum; };
    setup.outputCount = [app] { return app->tables.gi_OutputNum; };
    // With the scenario count back at 0, the wall page's save and load fall to the file slots
    // until a device reports scenarios of its own.
    setup.forgetDevice = [app] {
        app->state.gb_DeviceIdentified = false;
        app->state.giDeviceScenarioCount = 0;
    };
    setup.resetPortTables = [app] { app->tables.ResetPortTables(); };
    setup.requestBoardVersion = [app](int kind, int index) {
        return app->commands.RequestBoardVersion(std::uint8_t(kind), std::uint8_t(index));
    };
    setup.mainTitle = [app] { return app->mainWindow ? app->mainWindow->captionTitle() : QString(); };
    setup.chooseFile = [] { return ChooseHexFile(true); };
    setup.font = m_app.gui.smallFont;
    m_firmware = std::make_unique<FirmwareSession>(std::move(setup));

    FirmwareSession *firmware = m_firmware.get();
    m_app.setPageFactory(MatrixWindow::Firmware, [firmware, app](QWidget *parent) -> QWidget * {
        auto *page = new FirmwarePage(*firmware, parent);
        // A board version the device reported before the page was made shows as it would have.
        if (!app->state.lastBoardVersion.isEmpty())
            page->SetVersionText(app->state.lastBoardVersion);
        return page;
    });
    FirmwarePageHooks &h = m_app.dispatcher.hooks.firmwarePage;
    // The page is looked up at each call because a version can arrive before the page exists. The
    // factory above then fills it in from lastBoardVersion.
    h.SetVersionText = [firmware](const QString &version) {
        if (FirmwarePage *page = firmware->page())
            page->SetVersionText(version);
    };
    // Goes to the transfer and not to the page, so an upload advances whether or not its page is
    // there.
    h.StepFirmwareProgress = [firmware] { firmware->transfer.StepFirmwareProgress(); };
    // Filled only if the switching part exists by now; created later, it would not get this hook.
    if (m_app.switching)
        m_app.switching->seams.RefreshFirmwareComPorts = [firmware] {
            if (FirmwarePage *page = firmware->page())
                page->RefreshFirmwareComPorts();
        };
}

// The caller must keep the result for as long as the windows are in use, and the MatrixApp must
// outlive it, since the destructor writes to the app's hooks.
std::unique_ptr<ToolPages> InstallToolPages(MatrixApp &app) {
    return std::make_unique<ToolPages>(app);
}
