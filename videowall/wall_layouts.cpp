/*
 * Saves and loads numbered wall layouts, through device commands while giDeviceLayoutCount is
 * nonzero and through the layout file otherwise. A load from the file is built in a copy of the
 * wall, which replaces m_wall only once the read and LoadLayout have both succeeded. The device
 * then gets routes, splices, cancels, port types and formats, and finally the wall configuration.
 * Routes must go first: sendChangedRoutes compares each screen with the wallInput of its output
 * record, and storeFreeScreen later overwrites that field.
 */
#include "videowall/wall_layouts.h"

#include "videowall/videowall_commands.h"
#include "videowall/videowall_state.h"
#include "videowall/wall_config_exchange.h"
#include "videowall/wall_scene_file.h"

#include "switcher/wall/video_wall.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcLayouts, "veltaro.videowall.layouts")

constexpr std::uint8_t kPairList = 1;
constexpr int kByteMax = 255;
} // namespace

WallLayouts::WallLayouts(VideoWall &wall, VideoWallState &state, WallConfigExchange &config, Seams seams)
    : m_wall(wall), m_state(state), m_config(config), m_seams(std::move(seams)) {}

int WallLayouts::SaveWallLayout(int n) {
    if (m_state.giDeviceLayoutCount != 0) {
        send(VideoWallCommands::SaveLayout(std::uint8_t(n)));
        return 0;
    }
    const QString path = m_seams.filePath ? m_seams.filePath(true) : QString();
    const SceneFile::WriteStatus status =
        VideoWallProgram::WriteWallSceneSlot(path, n, m_wall.LayoutHeader(), m_wall.panels());
    if (status != SceneFile::WriteStatus::Written) {
        qCWarning(lcLayouts) << "layout" << n << "not written to" << path;
        information(text("Info_ConfigFile_SaveFail", "Failed saving the config file"));
        return 0;
    }
    information(text("Notification_SaveDone", "Layout saved"));
    return 1;
}

int WallLayouts::LoadWallLayout(int n) {
    if (m_state.giDeviceLayoutCount != 0) {
        // The configuration replies that follow the recall are reassembled from scratch.
        m_config.ResetReassembly();
        send(VideoWallCommands::RecallLayout(std::uint8_t(n)));
        return 0;
    }
    WallLayoutHeader header;
    std::vector<PanelRecord> records;
    // A copy keeps what the page gave its wall: the canvas's origin and the screens it will not
    // splice (fiber and HDMI-Direct outputs).
    VideoWall loaded = m_wall;
    const QString path = m_seams.filePath ? m_seams.filePath(false) : QString();
    // No outputs: nothing can be routed or stored, and the load refuses like an empty slot.
    const bool read =
        VideoWallProgram::ReadWallSceneSlot(path, n, header, records) && header.valid &&
        header.available <= header.rows * header.columns &&
        loaded.LoadLayout(
            header, records, m_state.gi_OutputNum, m_state.gi_InputNum, VideoWall::LoadedCells::AsStored);
    // LoadLayout worked on the copy, so a refusal here leaves m_wall, the port records and the
    // device as they were.
    if (!read) {
        information(text("Notification_NoDataSavedBefore", "No data saved before"));
        return 0;
    }
    // The file keeps each screen's caption in the language it was saved in; a screen is never
    // named by the user.
    loaded.RefreshWallScreenNames(text("String_Screen", "Screen"));
    // The old wall is kept because cancelGoneSplices needs its spliced outputs after m_wall has
    // been replaced.
    const VideoWall previous = std::move(m_wall);
    m_wall = std::move(loaded);
    sendChangedRoutes();

    std::vector<PanelRecord> &panels = m_wall.panels();
    for (PanelRecord &p : panels) {
        if (!p.active || !p.spliced)
            continue;
        // A spliced screen shows its leader's input, so the leader's value replaces the stored
        // one. The index relies on IsTrustedLayout, which refused the slot if a stored anchorIndex
        // lay outside its records.
        p.inputPort = panels[std::size_t(p.anchorIndex)].inputPort;
        send(VideoWallCommands::Splice(
            m_state.chain, p.outputPort, p.groupRows, p.groupColumns, p.rowInGroup, p.columnInGroup));
    }
    cancelGoneSplices(previous);
    // A second pass, so that types and formats go out after every splice and cancel. Free screens
    // update their output record; spliced ones are left to the matchLeaderOutputMode callback.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i].active)
            continue;
        if (!panels[i].spliced)
            storeFreeScreen(int(i));
        else if (m_seams.matchLeaderOutputMode)
            m_seams.matchLeaderOutputMode(int(i));
    }
    if (m_seams.wallReplaced)
        m_seams.wallReplaced();
    m_config.SendWallConfigToUnits(m_wall);
    information(
        QStringLiteral("%1\r\n%2")
            .arg(text("Notification_LoadDone", "Layout loaded"),
                 text("Notification_WaitDeviceProcess", "Please wait a moment for device processing...")));
    return 1;
}

// Gathers an input byte and an output byte for each active screen whose output record holds
// another input, and sends them in frames of at most kPairsPerFrame pairs. With 300 changed
// routes, the frames carry 125, 125 and 50 pairs.
void WallLayouts::sendChangedRoutes() {
    const int outputs = m_state.gi_OutputNum;
    if (outputs < 1)
        return;
    QByteArray pairs;
    int count = 0;
    // Sending nothing at a count of zero lets the closing call run unconditionally: after exactly
    // 250 pairs it finds the list empty and adds no frame.
    const auto flush = [&] {
        if (count > 0)
            send(VideoWallCommands::MultiRoute(char(kPairList) + pairs));
        pairs.clear();
        count = 0;
    };
    for (const PanelRecord &p : m_wall.panels()) {
        // Port numbers wrap at the output count: with 16 outputs, port 18 uses record 2. The early
        // return above keeps the divisor from being zero.
        const int output = p.outputPort % outputs;
        const VideoWallProgram::OutputPortRecord *r = m_state.ports.output(output);
        if (!p.active || !r || r->wallInput == p.inputPort)
            continue;
        // Each number travels as a single byte. Without this test input 256 would be cut to 0 and
        // the frame would route a different input.
        if (output > kByteMax || p.inputPort < 0 || p.inputPort > kByteMax) {
            qCWarning(lcLayouts) << "route of input" << p.inputPort << "to output" << output
                                 << "does not fit a route list";
            continue;
        }
        pairs.append(char(p.inputPort)).append(char(output));
        if (++count == kPairsPerFrame)
            flush();
    }
    flush();
}

// Compares the walls by output port, not by panel index, since the two may differ in size and
// numbering. If outputs 1 to 4 were spliced and the new wall splices only 3 and 4, then 1 and 2
// each get a splice command of all zeros, which cancels them.
void WallLayouts::cancelGoneSplices(const VideoWall &previous) {
    const std::vector<PanelRecord> &panels = m_wall.panels();
    for (const PanelRecord &old : previous.panels()) {
        if (!old.spliced)
            continue;
        const bool splicedAgain = std::any_of(panels.begin(), panels.end(), [&old](const PanelRecord &p) {
            return p.spliced && p.outputPort == old.outputPort;
        });
        if (!splicedAgain)
            send(VideoWallCommands::Splice(m_state.chain, old.outputPort, 0, 0, 0, 0));
    }
}

void WallLayouts::storeFreeScreen(int index) {
    PanelRecord &p = m_wall.panels()[std::size_t(index)];
    VideoWall::FreePanel(p);
    p.bezelLeft = p.bezelRight = p.bezelTop = p.bezelBottom = 0;
    const int outputs = m_state.gi_OutputNum;
    if (outputs < 1)
        return;
    const int output = p.outputPort % outputs;
    VideoWallProgram::OutputPortRecord *r = m_state.ports.output(output);
    if (!r)
        return;
    // Type and format are read before the setters below run, so the comparisons at the end are
    // against the values from before the load and unchanged ports cause no command.
    const int type = r->boardType;
    const int format = r->outputFormat;
    r->wallInput = p.inputPort;
    r->mirror = p.mirror;
    r->testPattern = p.testPattern;
    m_state.ports.SetPortBoardType(output, p.outputType, false, false);
    m_state.ports.SetOutputResolution(output, p.outputFormat, false, false);
    if (p.outputType != type)
        send(VideoWallCommands::PortType(m_state.chain, output, false, false, false, p.outputType));
    if (p.outputFormat != format)
        send(VideoWallCommands::PortFormat(m_state.chain, output, false, false, false, p.outputFormat));
}

QString WallLayouts::text(const char *key, const char *english) const {
    const QString fallback = QString::fromUtf8(english);
    return m_seams.text ? m_seams.text(QString::fromLatin1(key), fallback) : fallback;
}

void WallLayouts::information(const QString &message) const {
    if (m_seams.information)
        m_seams.information(message);
}

// Returns false without calling the callback when none is set or the command is invalid. The
// methods here ignore the result, so a load carries on after a command that was not queued.
bool WallLayouts::send(const DeviceCommand &command) const {
    return m_seams.send && command.isValid() && m_seams.send(command);
}
