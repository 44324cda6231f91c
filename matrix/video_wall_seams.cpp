/*
 * Joins the wall model m_wall to the program's port records, command set and pages.
 * InstallVideoWall hands out lambdas that call back into one MatrixVideoWall, so switching,
 * layouts, the page factory and the dispatcher share the same wall. Routing to a screen sends the
 * command, updates the records and then sends the wall state, which is built from those records; a
 * device reply goes the other way, replacing the panels and telling the page. Inputs are looked up
 * through recordedInput, so new panels and the sent state agree with the port buttons.
 */
#include "matrix/video_wall_seams.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/switching_context.h"
#include "matrix/video_wall_page.h"

#include "platform/dialogs.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"

#include <QLoggingCategory>

#include <set>
#include <vector>

namespace {
Q_LOGGING_CATEGORY(lcWall, "veltaro.matrix.wall")

/// Outputs from this number on are always routed alone.
constexpr int kFirstLoneOutput = 16;
// One bit per output, so a mask reaches outputs 0 to 255.
constexpr int kMaskBytes = 32;

// An exact match: 1080 lines interlaced, or a stored rate of 59, does not pass.
bool Is1080p60(const SignalTiming &t) {
    return t.width == 1920 && t.height == 1080 && t.progressive != 0 && t.refreshHz == 60;
}
} // namespace

MatrixVideoWall::MatrixVideoWall(MatrixApp &app) : m_app(app) {}

// An output without a table record gives value-initialised defaults. The input comes from
// recordedInput and not from the table record read here, as the two can differ.
WallPanelDefaults MatrixVideoWall::defaultsOf(int output) const {
    const OutputPortRecord *r = m_app.tables.output(output);
    if (!r)
        return {};
    return {recordedInput(output), r->boardType, r->outputFormat, r->mirror, r->testPattern};
}

// The port-button record wins when it exists and holds an input of 0 or more; a negative value
// falls through to the output table. With neither record the result is 0, which a caller can't
// tell from a real input 0.
int MatrixVideoWall::recordedInput(int output) const {
    if (m_app.switching) {
        const PortRecords &records = m_app.switching->records;
        if (const PortRecord *r = records.at(records.indexOf(false, output)); r && r->routedInput >= 0)
            return r->routedInput;
    }
    const OutputPortRecord *r = m_app.tables.output(output);
    return r ? r->routedInput : 0;
}

// Unlike recordRoute, this leaves the port-button record alone and updates just the wall's panels
// after sending.
void MatrixVideoWall::routeAlone(int output, int input) {
    m_app.commands.SendRoute(output, input);
    m_wall.SetPanelInputSource(output, input);
}

void MatrixVideoWall::recordRoute(int output, int input) {
    m_app.switching->RefreshPortState(output, input);
    m_wall.SetPanelInputSource(output, input);
}

// Chooses between a plain route and a route of whole groups. False means the timing was refused or
// the user declined, and in both cases nothing has been sent or recorded.
bool MatrixVideoWall::RouteInputToWallScreen(int output, int input) {
    if (output >= kFirstLoneOutput || m_wall.panelCount() == 0) {
        routeAlone(output, input);
        return true;
    }
    // A group is known by its anchor's index, and the set keeps one entry per group even when
    // several of its panels show this output. Detached panels don't pull their group in.
    std::set<int> groups;
    for (const PanelRecord &p : m_wall.panels()) {
        if (p.spliced && p.groupMember && !p.detached && p.outputPort == output)
            groups.insert(p.anchorIndex);
    }
    // The output is not on the wall, or its panels there are unspliced or detached, so no other
    // screen has to follow and no question is asked.
    if (groups.empty()) {
        routeAlone(output, input);
        return true;
    }
    const QString caption = m_app.switching->text(u"String_TVWall");
    QWidget *owner = m_app.mainWindow.get();
    bool remind = false;
    // Only inputs whose board type is direct are held to 1080p60; for others the timing is not
    // looked at. This comes before the confirmation, so the user is not asked about a route that
    // would be refused anyway.
    if (const InputPortRecord *in = m_app.tables.input(input); in && BoardType::IsDirect(in->boardType)) {
        if (!Is1080p60(in->timing)) {
            Forms::MsgBox(m_app.switching->text(u"Notification_Resolution_Not_Support_for_TVWall") + "\r\n" +
                              m_app.switching->text(u"Notification_Resolution_Must_be_1080P60_for_TVWall"),
                          Forms::MsgButtons::Ok,
                          Forms::MsgIcon::Exclamation,
                          caption,
                          1,
                          owner);
            return false;
        }
        // The timing fits now, but the reminder waits until the route is sent, so a declined
        // question ends without it.
        remind = true;
    }
    if (Forms::MsgBox(
            m_app.switching->text(u"Notification_ThisOutputPortUsedInTVWall_ConfirmSwitchInputPort"),
            Forms::MsgButtons::YesNo,
            Forms::MsgIcon::Exclamation,
            caption,
            1,
            owner) != Forms::MsgAnswer::Yes)
        return false;

    const int outputs = m_app.tables.gi_OutputNum;
    std::vector<int> routed;
    for (const int anchor : groups) {
        // Each group gets its own frame: the command byte, the input, then the output mask, zeroed
        // so that only members are switched.
        QByteArray payload(2 + kMaskBytes, 0);
        payload[0] = char(Commands::kMultiRouteMask);
        payload[1] = char(input);
        bool found = false;
        for (PanelRecord &p : m_wall.panels()) {
            if (!p.spliced || !p.groupMember || p.anchorIndex != anchor || p.outputPort < 0 ||
                p.outputPort >= kMaskBytes * 8)
                continue;
            // The lowest output takes the highest bit. Output 10 lands in payload byte 2 + 10 / 8
            // = 3 with bit 0x80 >> 2 = 0x20.
            payload[2 + p.outputPort / 8] =
                char(payload[2 + p.outputPort / 8] | (0x80 >> (p.outputPort % 8)));
            routed.push_back(p.outputPort);
            found = true;
        }
        // The mask is cut to the device's size: 36 outputs give 36 / 8 + 3 = 7 bytes, two of
        // header and five of mask. A multiple of eight carries one mask byte more than it needs,
        // so 16 outputs give 5 bytes.
        if (found)
            m_app.commands.SendMultiRoute(payload.left(outputs / 8 + 3));
    }
    // Recording waits until every group is sent, and must come before SendWallState, which takes
    // each output's input from recordedInput and would otherwise report the old one.
    for (const int routedOutput : routed)
        recordRoute(routedOutput, input);
    SendWallState();
    if (remind)
        Forms::MsgBox(m_app.switching->text(u"Notification_Resolution_Must_be_1080P60_for_TVWall") + "\r\n" +
                          m_app.switching->text(u"Notification_Otherwise_Picture_error_in_TVWall"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Exclamation,
                      caption,
                      1,
                      owner);
    return true;
}

// Also false without a port span or with an empty wall. The table is built afresh on each call, so
// callers update panels and records first.
bool MatrixVideoWall::SendWallState() {
    if (m_app.state.portSpan <= 0 || m_wall.panelCount() == 0)
        return false;
    const WallGroupTable table = BuildWallGroupTable(
        m_wall, m_app.tables.gi_OutputNum, [this](int output) { return recordedInput(output); });
    const auto data = PackWallState(table, {m_app.state.smallMatrix, m_app.state.gbWallEntryInput});
    if (!data) {
        qCWarning(lcWall) << "wall state of" << table.entries.size()
                          << "panels is too long for one frame; not sent";
        return false;
    }
    return m_app.commands.SendWallConfig(*data);
}

void MatrixVideoWall::RequestWallConfig() {
    m_app.commands.SendWallConfig(WallStateRequest());
}

// A reply that can't be parsed leaves the wall as it was. The page is told only when
// ApplyWallConfig reports success, and nothing is sent back to the device.
void MatrixVideoWall::ParseWallGroupReply(const QByteArray &data) {
    const auto table = ParseWallState(data, m_app.state.smallMatrix, m_wall.maxSide());
    if (!table) {
        qCWarning(lcWall) << "wall state reply of" << data.size() << "bytes holds no wall";
        return;
    }
    if (ApplyWallConfig(m_wall,
                        *table,
                        m_app.tables.gi_OutputNum,
                        m_app.switching->text(u"String_Screen"),
                        [this](int output) { return defaultsOf(output); }))
        notifyReplaced();
}

int MatrixVideoWall::boardModelOf(int output) const {
    const OutputPortRecord *r = m_app.tables.output(output);
    return r ? r->boardModel : 0;
}

WallSender MatrixVideoWall::sender() {
    // Capturing this reference by reference binds the lambdas to the MatrixApp itself, not to the
    // local name, so they stay valid after sender returns for as long as the program object lives.
    MatrixApp &app = m_app;
    WallSender s;
    s.route = [&app](int output, int input) { app.commands.SendRoute(output, input); };
    s.routes = [&app](const QList<Commands::RoutePair> &pairs) {
        app.commands.queueAll(Commands::MultiRoutePairs(pairs));
    };
    // The casts keep the low 8 bits, so callers must pass 0 to 255; 256 would go out as 0. The
    // same holds for the other senders that narrow their values.
    s.splice = [&app](int output, int rows, int columns, int row, int column) {
        app.commands.SendSplice(std::uint8_t(output),
                                std::uint8_t(rows),
                                std::uint8_t(columns),
                                std::uint8_t(row),
                                std::uint8_t(column));
    };
    s.spliceExt = [&app](int output, const std::array<std::uint8_t, 10> &values, int length) {
        app.commands.SendSpliceExt(std::uint8_t(output), values, length);
    };
    s.bezel = [&app](int output, int left, int right, int top, int bottom) {
        app.commands.SendBezel(std::uint8_t(output),
                               std::uint8_t(left),
                               std::uint8_t(right),
                               std::uint8_t(top),
                               std::uint8_t(bottom));
    };
    s.syncLock = [&app](int output, bool on) {
        app.commands.SendSyncLock(std::uint8_t(output), false, on ? 1 : 0);
    };
    s.mirror = [&app](int output, int value) {
        app.commands.SendMirror(std::uint8_t(output), false, false, false, std::uint8_t(value));
    };
    s.testPattern = [&app](int output, int value) {
        app.commands.SendTestPattern(std::uint8_t(output), false, false, false, std::uint8_t(value));
    };
    s.portType = [&app](int output, int type, bool readBack) {
        app.commands.SendPortType(std::uint8_t(output), false, false, false, type, readBack);
    };
    // The one lambda that needs this object, so a WallSender must not be used after the
    // MatrixVideoWall is gone.
    s.recordInput = [this](int output, int input) { recordRoute(output, input); };
    // Without a debug console hook the line goes to the log, trimmed because the logger ends lines
    // itself.
    s.debugLine = [&app](const QString &line) {
        if (app.pageHooks.AppendDebugLog)
            app.pageHooks.AppendDebugLog(TrafficSide::Sent, line);
        else
            qCInfo(lcWall) << line.trimmed();
    };
    return s;
}

// Cancelling must come first: it works from the panels of the old wall, which CreatePanels
// replaces. The state follows last so that it describes the new panels. notifyReplaced is not
// called, so a caller that shows the wall refreshes it itself.
void MatrixVideoWall::BuildNewWall(int rows, int columns, int available) {
    CancelAllSplicing(m_wall, sender());
    m_wall.CreatePanels(rows,
                        columns,
                        available,
                        m_app.tables.gi_OutputNum,
                        m_app.switching->text(u"String_Screen"),
                        [this](int output) { return defaultsOf(output); });
    SendWallState();
}

// Needs app.switching to be set already. The lambdas hold the raw pointer w, which stays good when
// the returned unique_ptr is moved, but the caller must keep that owner for as long as any of
// these hooks can run.
std::unique_ptr<MatrixVideoWall> InstallVideoWall(MatrixApp &app) {
    auto wall = std::make_unique<MatrixVideoWall>(app);
    MatrixVideoWall *w = wall.get();
    SwitchingSeams &s = app.switching->seams;
    s.HasSplicedScreen = [w] { return w->wall().HasSplicedScreen(); };
    s.IsOutputInWall = [w](int output) { return w->wall().IsOutputInWall(output); };
    s.IsInputUsedInWall = [w](int input) { return w->wall().IsInputUsedInWall(input); };
    s.IsPanelSpliced = [w](int output) { return w->wall().IsPanelSpliced(output); };
    s.SetPanelOutputType = [w](int output, int type) { w->wall().SetPanelOutputType(output, type); };
    s.SetPanelOutputFormat = [w](int output, int format) { w->wall().SetPanelOutputFormat(output, format); };
    // Writes the output table as well as the panels, so that recordedInput's fallback gives the
    // same input.
    s.SetPanelInputSource = [w, &app](int output, int input) {
        w->wall().SetPanelInputSource(output, input);
        if (OutputPortRecord *r = app.tables.output(output))
            r->routedInput = input;
    };
    s.RouteInputToWallScreen = [w](int output, int input) { w->RouteInputToWallScreen(output, input); };
    // Rebuilds an existing wall at its present size, taking fresh defaults from the output
    // records; an empty wall stays empty.
    s.CreateWallCanvas = [w, &app] {
        VideoWall &wall = w->wall();
        if (wall.panelCount() > 0 && wall.CreatePanels(wall.rows(),
                                                       wall.columns(),
                                                       wall.available(),
                                                       app.tables.gi_OutputNum,
                                                       app.switching->text(u"String_Screen"),
                                                       [w](int output) { return w->defaultsOf(output); }))
            w->notifyReplaced();
    };

    // While the device keeps no scenarios, the ten file slots are offered.
    app.saveLoadActions.scenarioCount = [&app] {
        // A count from 1 to the slot limit is offered as it is. With ten slots, a report of 4
        // offers 4, while 0 or 12 offers 10. Whether the device or the file is used is decided
        // separately, in SaveWallLayout and LoadWallLayout.
        const int count = app.state.giDeviceScenarioCount;
        return count >= 1 && count <= SceneFile::kSlotCount ? count : SceneFile::kSlotCount;
    };
    app.saveLoadActions.saveScenario = [w](int n) { w->SaveWallLayout(n); };
    app.saveLoadActions.loadScenario = [w](int n) { w->LoadWallLayout(n); };

    app.setPageFactory(MatrixWindow::Wall,
                       [&app](QWidget *parent) -> QWidget * { return CreateWallWindow(app, parent); });

    WallPageHooks &h = app.dispatcher.hooks.wallPage;
    h.ParseWallGroupReply = [w](const QByteArray &data) { w->ParseWallGroupReply(data); };
    // Other command ids are ignored here.
    h.Command = [w](int id) {
        constexpr int kReadWallGroups = 5001;
        if (id == kReadWallGroups)
            w->RequestWallConfig();
    };
    return wall;
}
