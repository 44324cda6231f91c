/*
 * Passes an output's reported board type, format and signal on to the wall's screens, whether or
 * not a Settings page exists. A built page calls the three report functions as it draws its rows;
 * without one, the hooks plugged in here call them straight from the replies. The port tables are
 * the shared source, so a record must be stored before its report function runs.
 */
#include "videowall/port_row_replies.h"

#include "videowall/settings_page.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_port_rows.h"

#include <algorithm>

void OutputTypeReported(VideoWallApp &app, int port, bool rowShown) {
    const VideoWallProgram::OutputPortRecord *out = app.state.ports.output(port);
    if (out == nullptr)
        return;
    if (app.pageHooks.SetPanelOutputType && out->boardType <= BoardType::kUhdHdmi22)
        app.pageHooks.SetPanelOutputType(port, out->boardType);
    if (!rowShown || !VideoWallProgram::OutputTypeList(*out))
        return;
    // The dispatcher can veto the read, so handling a reply does not have to send a new request.
    if (out->boardType == BoardType::kFiber && !app.dispatcher.answerAsksForNothing())
        app.ReadOutputSignal(port);
    OutputFormatReported(app, port);
}

void OutputFormatReported(VideoWallApp &app, int port) {
    if (app.pageHooks.SetPanelOutputFormat && app.state.ports.output(port))
        app.pageHooks.SetPanelOutputFormat(port, app.state.ports.output(port)->outputFormat);
}

void OutputSignalReported(VideoWallApp &app, int port, bool rowShown) {
    const VideoWallProgram::OutputPortRecord *out = app.state.ports.output(port);
    if (rowShown && out && (out->boardType == BoardType::kFiber || out->boardType == BoardType::kHdmiDirect))
        OutputFormatReported(app, port);
}

void PlugWaitingSettingsRows(VideoWallApp &app) {
    VideoWallApp *a = &app;
    const auto onFirstRowPage = [](int port) { return port >= 0 && port < SettingsPage::kRows; };
    SignalPageHooks rows;
    rows.ShowOutputInterfaceRow = [a, onFirstRowPage](int p) {
        OutputTypeReported(*a, p, onFirstRowPage(p));
    };
    rows.ShowOutputFormatRow = [a](int p, bool) { OutputFormatReported(*a, p); };
    rows.ShowOutputSignalText = [a, onFirstRowPage](int p) {
        OutputSignalReported(*a, p, onFirstRowPage(p));
    };
    // The whole set is replaced, which also drops callbacks that hold a pointer to a page about to
    // go.
    app.dispatcher.hooks.signalPage = std::move(rows);
}

void ShowWaitingSettingsRows(VideoWallApp &app) {
    app.state.gbInputFormatEdit = false;
    const int shown = std::min(SettingsPage::kRows, app.state.ports.outputCount());
    for (int port = 0; port < shown; ++port) {
        // Signal, type, format is the order in which the page itself draws an output row.
        OutputSignalReported(app, port, true);
        OutputTypeReported(app, port, true);
        OutputFormatReported(app, port);
    }
}
