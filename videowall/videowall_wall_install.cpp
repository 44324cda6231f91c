// The Video Wall page in the running video-wall program: its setup from the program's tables, link
// and flags, the start-up wall, and the wall queries the other pages ask.
#include "videowall/videowall_wall_install.h"

#include "videowall/layout_dialog.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_port_panel.h"
#include "videowall/videowall_wall_page.h"
#include "videowall/wall_layouts.h"

#include "matrix/video_wall_page.h"

#include "switcher/device/reply_hooks.h"
#include "switcher/files/scenario_file.h"

#include "platform/dialogs.h"

#include <QDir>

#include <memory>

namespace {

VideoWallPageSetup SetupOf(VideoWallApp &app) {
    VideoWallApp *a = &app;
    VideoWallPageSetup s;
    s.text = [a](const QString &key, const QString &english) { return a->languageText(key, english); };
    s.hooks = &app.dispatcher.hooks.wallPage;
    s.chain = &app.state.chain;
    s.send = [a](const DeviceCommand &command) { return a->SendCommand(command); };
    s.routeRefused = [a](int output) { a->TellRouteRefused(output); };
    s.inputCount = [a] { return a->state.gi_InputNum; };
    s.outputCount = [a] { return a->state.gi_OutputNum; };
    s.pictureOnly = [a] { return a->state.gbPictureOnly; };
    s.uhdFormatList = [a] { return a->state.gbUhdFormatList; };
    s.deviceAnswered = [a] { return a->state.gb_DeviceAnswered; };
    s.advancedMode = [a] { return a->mainWindow && a->mainWindow->advancedMode(); };
    s.routeByNumber = [a] { return a->state.gb_RouteByNumber; };
    s.osdReplyTicks = &app.state.gi_OsdReplyTicks;
    s.output = [a](int output) {
        WallOutputState o;
        if (const VideoWallProgram::OutputPortRecord *r = a->state.ports.output(output)) {
            o = {r->wallInput, r->boardType, r->outputFormat, r->mirror, r->testPattern, QString()};
            if (r->signal.width != 0)
                o.signalText = r->signal.text();
        }
        return o;
    };
    s.storeType = [a](int output, int type) { a->state.ports.SetPortBoardType(output, type, false, false); };
    s.storeFormat = [a](int output, int format) {
        a->state.ports.SetOutputResolution(output, format, false, false);
    };
    s.storeMirror = [a](int output, int value) {
        if (VideoWallProgram::OutputPortRecord *r = a->state.ports.output(output))
            r->mirror = value;
    };
    s.storeTestPattern = [a](int output, int value) {
        if (VideoWallProgram::OutputPortRecord *r = a->state.ports.output(output))
            r->testPattern = value;
    };
    s.storeInput = [a](int output, int input) {
        if (VideoWallProgram::OutputPortRecord *r = a->state.ports.output(output))
            r->wallInput = input;
        if (a->portPanel)
            a->portPanel->SetRoutedInput(output, input);
    };
    s.layoutButton = [a](bool save) { ShowLayoutDialog(*a, save, a->mainWindow.get()); };
    s.layoutName = [a](int k) { return LayoutName(a->store, k); };
    s.layoutCount = [a] { return a->state.giDeviceLayoutCount; };
    s.debugLine = [a](const QString &line) {
        if (a->pageHooks.AppendDebugLog)
            a->pageHooks.AppendDebugLog(TrafficSide::Sent, line);
    };
    s.owner = [a]() -> QWidget * { return a->mainWindow.get(); };
    s.sendWallConfig = [a](const VideoWall &wall) { return a->wallConfig.SendWallConfigToUnits(wall); };
    s.requestWallConfig = [a] { a->wallConfig.RequestWallConfig(); };
    return s;
}

WallLayouts::Seams LayoutSeamsOf(VideoWallApp &app, const std::shared_ptr<VideoWallPageProgram> &program) {
    VideoWallApp *a = &app;
    WallLayouts::Seams s;
    s.send = [a](const DeviceCommand &command) { return a->SendCommand(command); };
    s.information = [a](const QString &message) {
        Forms::MsgBox(message,
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Information,
                      a->languageText(QStringLiteral("String_TVWall"), QStringLiteral("Video Wall")),
                      1,
                      a->mainWindow.get());
    };
    s.text = [a](const QString &key, const QString &english) { return a->languageText(key, english); };
    // Beside the program as config.ini is, or in the per-user folder when the program folder is
    // not writable or a per-user copy was written before.
    s.filePath = [a](bool write) {
        const SettingsFolders &folders = a->store.folders();
        return write ? folders.fileToWrite(SceneFile::kFileName) : folders.fileToRead(SceneFile::kFileName);
    };
    s.matchLeaderOutputMode = [p = program.get()](int index) { p->MatchLeaderOutputMode(index); };
    s.wallReplaced = [program] { program->notifyReplaced(); }; // keeps the wall as long as the layouts
    return s;
}

} // namespace

void InstallWallPage(VideoWallApp &app) {
    // The wall outlives every page made of it: the page is rebuilt when the chain changes size.
    auto program = std::make_shared<VideoWallPageProgram>(SetupOf(app));
    program->BuildStartWall();
    app.wallLayouts = std::make_unique<WallLayouts>(
        program->wall(), app.state, app.wallConfig, LayoutSeamsOf(app, program));
    app.setPageFactory(VideoWallWindow::Wall, [program](QWidget *parent) -> QWidget * {
        return CreateWallWindow(*program, parent);
    });
    // A configuration the units completed replaces the wall and is shown by the page.
    VideoWallApp *a = &app;
    app.wallConfig.configReady = [program, a](WallGroupTable config) {
        if (!a->wallConfig.ApplyWallConfigToWall(
                program->wall(), config, program->text("String_Screen", "Screen")))
            return;
        program->notifyReplaced();
        // Over the page when it is built, else over the main window: the same place on screen.
        a->wallConfig.ReportWallConfigRead(a->program.builtWindow(VideoWallWindow::Wall));
    };
    app.pageHooks.IsOutputInWall = [program](int output) { return program->wall().IsOutputInWall(output); };
    app.pageHooks.IsInputUsedInWall = [program](int input) {
        return program->wall().IsInputUsedInWall(input);
    };
    app.pageHooks.HasSplicedScreen = [program] { return program->wall().HasSplicedScreen(); };
    app.pageHooks.SetPanelOutputType = [program](int output, int type) {
        program->wall().SetPanelOutputType(output, type);
    };
    app.pageHooks.ShowWallInput = [program](int output, int input) { program->ShowWallInput(output, input); };
    app.pageHooks.SetPanelOutputFormat = [program](int output, int format) {
        program->wall().SetPanelOutputFormat(output, format);
    };
}
