#include "videowall/videowall_tool_pages.h"

#include "videowall/chain_mode_window.h"
#include "videowall/edid_page.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_pages.h"

#include "videowall/videowall_commands.h"

#include "switcher/device/reply_hooks.h"
#include "switcher/files/edid_file.h"
#include "switcher/toolkit/file_dialogs.h"
#include "switcher/toolkit/gui_resources.h"
#include "switcher/toolkit/icon_table.h"

#include <QFontMetrics>

namespace {

/// The table index of the picture beside the chain-mode steps.
constexpr int kChainModeIcon = 28;

} // namespace

VideoWallToolPages::VideoWallToolPages(VideoWallApp &app) : m_app(app) {
    m_upload.flowControl = {false, true, false}; // the UART page starts with RTS/CTS ticked
    installEdidPage();
    installChainModeWindow();
    installUartPage();
    installDebugWindow();
    PlugInto(app.dispatcher.hooks);
    app.pageHooks.ClearFirmwareBusy = [this] { m_upload.end(); };
}

VideoWallToolPages::~VideoWallToolPages() {
    m_app.dispatcher.hooks.edidPage = {};
    m_app.dispatcher.hooks.firmwarePage = {};
    m_app.pageHooks.ClearFirmwareBusy = {};
    m_app.pageHooks.AppendDebugLog = {};
}

QString VideoWallToolPages::text(const QString &key) const {
    return m_app.store.language.text(key);
}

bool VideoWallToolPages::send(const DeviceCommands &commands) {
    if (commands.isEmpty())
        return false;
    for (const DeviceCommand &c : commands)
        if (!m_app.links.SendCommand(c))
            return false;
    return true;
}

void VideoWallToolPages::PlugInto(ReplyHooks &hooks) {
    EdidPageHooks &h = hooks.edidPage;
    EdidSession *edid = m_edid.get();
    h.ReportEdidReadResult = [edid](int port, int offset, const QByteArray &data, bool show) {
        edid->ReportEdidReadResult(port, offset, data, show);
    };
    h.ReportEdidWriteResult = [edid](int port, int offset, const QByteArray &data, bool show) {
        edid->ReportEdidWriteResult(port, offset, data, show);
    };
    h.ClearBusyFlags = [edid] { edid->ClearBusyFlags(); };
    hooks.firmwarePage.StepFirmwareProgress = [this] { m_upload.StepFirmwareProgress(); };
}

void VideoWallToolPages::LinkConnectedState(LinkKind kind, bool connected) {
    if (kind != LinkKind::Serial)
        return;
    // A closing reported late, after the link opened again, ends nothing.
    if (!connected && !m_app.links.isSerialOpen())
        m_upload.end();
    if (UartPage *page = uartPage())
        page->ShowLinkState(connected);
}

// A page still waiting to be built takes the link's state when it is made.
UartPage *VideoWallToolPages::uartPage() const {
    return qobject_cast<UartPage *>(m_app.program.builtWindow(VideoWallWindow::Uart));
}

VideoWallEdidPage *VideoWallToolPages::edidPage() const {
    return qobject_cast<VideoWallEdidPage *>(m_app.window(VideoWallWindow::Edid));
}

void VideoWallToolPages::installEdidPage() {
    VideoWallApp *app = &m_app;
    EdidWindowSetup setup;
    setup.text = [this](const QString &key) { return text(key); };
    setup.language = &m_app.store.language;
    setup.inputCount = [app] { return app->state.gi_InputNum; };
    setup.outputCount = [app] { return app->state.gi_OutputNum; };
    setup.sendRead = [this, app](int output) {
        return send(VideoWallCommands::EdidRead(app->state.chain, output));
    };
    setup.sendWrite = [this, app](const QByteArray &edid, int input) {
        QList<std::uint8_t> selected(input + 1, 0);
        selected[input] = 1;
        return send(VideoWallCommands::EdidWrite(
            app->state.chain, EdidFile::bytesToViewText(edid), selected, app->state.gi_InputNum));
    };
    setup.sendMode = [app](bool, int unit, int mode) {
        return app->links.SendCommand(VideoWallCommands::EdidMode(std::uint8_t(unit), std::uint8_t(mode)));
    };
    setup.mainWindow = [app]() -> QWidget * { return app->mainWindow.get(); };
    // The fonts the GUI resources make; they are made here because the resources are loaded later.
    setup.font = CreateSmallFont();
    setup.viewFont = CreateConsoleSmallFont();
    m_edid = std::make_unique<EdidSession>(std::move(setup));
    m_app.setPageFactory(VideoWallWindow::Edid, [this, app](QWidget *parent) -> QWidget * {
        auto *page = new VideoWallEdidPage(*m_edid, app->state.gi_OutputNum, app->state.gi_InputNum, parent);
        const QRect r = page->geometry();
        app->program.descriptors[VideoWallWindow::Edid].rect = {r.x(), r.y(), r.width(), r.height()};
        return page;
    });
}

// Ctrl+Shift+F4 makes the window (or moves it back to its rectangle): centred on the screen.
void VideoWallToolPages::installChainModeWindow() {
    VideoWallApp *app = &m_app;
    m_app.setPageFactory(VideoWallWindow::ChainMode, [this, app](QWidget *parent) -> QWidget * {
        ChainModeSetup setup;
        setup.text = [this](const QString &key) { return text(key); };
        setup.links = &app->links;
        setup.chainSetting = [](int unitIndex, int outputIndex) {
            return VideoWallCommands::ChainSetting(
                false, std::uint8_t(unitIndex), std::uint8_t(outputIndex), 0);
        };
        setup.lastPortChanged = [app](const QString &port) { app->store.settings.g_wcsCOMPort_Last = port; };
        // The route buttons went grey when the link closed for the setting; the status log says
        // why nothing is read now and what brings the chain back.
        setup.applied = [this, app] {
            app->AppendStatusText(
                QStringLiteral("\r\n") + text(QStringLiteral("Hint_Wait_for_device_stability")), false);
        };
        setup.font = CreateSmallFont();
        setup.boldFont = setup.font;
        setup.boldFont.setBold(true);
        setup.picture = DrawIconResource(IconTable::kResourceIds[kChainModeIcon]);
        auto *window = new ChainModeWindow(std::move(setup), parent);
        const QRect r = window->geometry();
        app->program.descriptors[VideoWallWindow::ChainMode].rect = {r.x(), r.y(), r.width(), r.height()};
        return window;
    });
}

void VideoWallToolPages::installUartPage() {
    VideoWallApp *app = &m_app;
    m_app.setPageFactory(VideoWallWindow::Uart, [this, app](QWidget *parent) -> QWidget * {
        UartPageSetup setup;
        setup.text = [this](const QString &key) { return text(key); };
        setup.language = &app->store.language;
        setup.links = &app->links;
        setup.settings = &app->store.settings;
        setup.units = [app] { return app->state.chain.count; };
        // Connect as well as Disconnect: the chain that answers next may be another, and none of
        // this one's port types and formats may stay shown until its reports arrive.
        setup.forgetDevice = [app] {
            app->state.gb_DeviceAnswered = false;
            app->state.giDeviceLayoutCount = 0;
            app->state.chain.ClearChainTable();
            app->state.ports.ResetPortTables();
        };
        setup.chooseFile = [] { return ChooseHexFile(true); };
        setup.owner = [app]() -> QWidget * { return app->mainWindow.get(); };
        setup.font = CreateSmallFont();
        return new UartPage(std::move(setup), m_upload, parent);
    });
}

namespace {

// This program's sizes of the console's controls: the note 6 average characters and 304 pixels
// wide, fields 76, "Read" and "Write" 43 (wider where the language's words need it, with the room
// the English words have), the log captions 152.
DebugControlSet VideoWallDebugControls(int cx, int cy, const DebugWindowSetup &setup) {
    constexpr int kRegisterButtonWidth = 43;
    constexpr int kCaptionRoom = 14;
    const QFontMetrics fm(setup.font);
    int words = 0;
    for (const char *key : {"Button_Read", "Button_Write"})
        words = std::max(words, setup.text ? fm.horizontalAdvance(setup.text(QString::fromLatin1(key))) : 0);
    DebugControlSizes sizes;
    sizes.noteWidth = 6 * cx + 304;
    sizes.fieldWidth = 76;
    sizes.registerButtonWidth = std::max(kRegisterButtonWidth, words + kCaptionRoom);
    sizes.sideLabelWidth = 152;
    return DebugControls(sizes, cy, setup);
}

} // namespace

void VideoWallToolPages::installDebugWindow() {
    VideoWallApp *app = &m_app;
    m_app.setPageFactory(VideoWallWindow::Debug, [this, app](QWidget *parent) -> QWidget * {
        DebugWindowSetup setup;
        setup.text = [this](const QString &key) { return text(key); };
        setup.inputCount = [app] { return app->state.gi_InputNum; };
        setup.outputCount = [app] { return app->state.gi_OutputNum; };
        setup.sendHex = [app](const QString &hex) { return app->links.SendHexFromEdit(hex); };
        setup.closed = [app] {
            if (app->mainWindow)
                app->mainWindow->ClearAdvancedMode();
        };
        setup.controls = VideoWallDebugControls;
        setup.font = CreateSmallFont();
        m_debug = CreateDebugWindow(std::move(setup), parent);
        return m_debug;
    });
    // The console waits to be built until the first traffic it logs (or until it is shown).
    m_app.pageHooks.AppendDebugLog = [app](TrafficSide side, const QString &hex) {
        if (auto *debug = qobject_cast<DebugWindow *>(app->window(VideoWallWindow::Debug)))
            debug->AppendDebugLog(int(side), hex);
    };
}
