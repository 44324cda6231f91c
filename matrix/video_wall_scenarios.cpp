// Scenarios of the video wall: kept by the device when it reports a scenario count, else in the
// scenario file of the user's folder.
#include "matrix/video_wall_seams.h"

#include "matrix/matrix_app.h"
#include "matrix/switching_context.h"

#include "platform/dialogs.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"

#include <QDir>

#include <algorithm>

namespace {
constexpr int kMaxStoredPanels = 256;
}

QString MatrixVideoWall::scenarioPath() const {
    return QDir(m_app.store.folders().user).filePath(SceneFile::kFileName);
}

void MatrixVideoWall::information(const QString &text) const {
    Forms::MsgBox(text,
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Information,
                  m_app.switching->text(u"String_TVWall"),
                  1,
                  nullptr);
}

bool MatrixVideoWall::SaveWallLayout(int n) {
    if (m_app.state.giDeviceScenarioCount != 0) {
        m_app.commands.SaveScenarioOnDevice(std::uint8_t(n));
        return false;
    }
    if (WriteWallSceneSlot(scenarioPath(), n, m_wall.LayoutHeader(), m_wall.panels()) ==
        SceneFile::WriteStatus::Written)
        information(m_app.switching->text(u"Notification_SaveDone"));
    else
        information(m_app.switching->text(u"Info_ConfigFile_SaveFail"));
    return true;
}

bool MatrixVideoWall::LoadWallLayout(int n) {
    if (m_app.state.giDeviceScenarioCount != 0) {
        m_app.commands.LoadScenarioOnDevice(std::uint8_t(n));
        return false;
    }
    // A layout from the file routes its screens' inputs.
    if (!m_app.RoutesMayGo([this, n] { LoadWallLayout(n); }))
        return false;
    WallLayoutHeader header;
    std::vector<PanelRecord> records;
    const int outputs = m_app.tables.gi_OutputNum;
    VideoWall loaded(m_wall.maxSide());
    loaded.setOrigin(m_wall.origin());
    const bool read = ReadWallSceneSlot(scenarioPath(), n, header, records) && header.valid &&
                      header.available <= header.rows * header.columns &&
                      header.panelCount == header.rows * header.columns &&
                      header.panelCount <= kMaxStoredPanels;
    if (!read || !loaded.LoadLayout(header, records, outputs, m_app.tables.gi_InputNum)) {
        information(m_app.switching->text(u"Notification_NoDataSavedBefore"));
        return false;
    }
    // The file keeps each screen's caption in the language it was saved in; a screen is never
    // named by the user.
    loaded.RefreshWallScreenNames(m_app.switching->text(u"String_Screen"));

    // Routes where the stored inputs differ from what the outputs show.
    QList<Commands::RoutePair> pairs;
    for (const PanelRecord &p : loaded.panels()) {
        const OutputPortRecord *r = m_app.tables.output(p.outputPort % outputs);
        if (p.active && r && r->routedInput != p.inputPort)
            pairs.append({p.inputPort, p.outputPort % outputs});
    }
    m_app.commands.queueAll(Commands::MultiRoutePairs(pairs));

    // Splices of the stored screens, each panel showing its anchor's input.
    std::vector<PanelRecord> &panels = loaded.panels();
    for (PanelRecord &p : panels) {
        if (!p.active || !p.spliced)
            continue;
        p.inputPort = panels[std::size_t(p.anchorIndex)].inputPort;
        m_app.commands.SendSplice(std::uint8_t(p.outputPort),
                                  std::uint8_t(p.groupRows),
                                  std::uint8_t(p.groupColumns),
                                  std::uint8_t(p.rowInGroup),
                                  std::uint8_t(p.columnInGroup));
    }
    // Cancels of the screens that are gone.
    for (const PanelRecord &old : m_wall.panels()) {
        if (!old.spliced)
            continue;
        const bool kept = std::any_of(panels.begin(), panels.end(), [&old](const PanelRecord &p) {
            return p.spliced && p.outputPort == old.outputPort;
        });
        if (!kept)
            m_app.commands.SendSplice(std::uint8_t(old.outputPort), 0, 0, 0, 0);
    }
    // Free panels hand their settings to their outputs.
    for (PanelRecord &p : panels) {
        if (!p.active || p.spliced)
            continue;
        VideoWall::FreePanel(p);
        p.bezelLeft = p.bezelRight = p.bezelTop = p.bezelBottom = 0;
        OutputPortRecord *r = m_app.tables.output(p.outputPort);
        if (!r)
            continue;
        const bool typeDiffers = r->boardType != p.outputType;
        r->routedInput = p.inputPort;
        r->boardType = p.outputType;
        r->outputFormat = p.outputFormat;
        r->mirror = p.mirror;
        r->testPattern = p.testPattern;
        if (typeDiffers)
            m_app.commands.SendPortType(std::uint8_t(p.outputPort), false, false, false, p.outputType, false);
    }
    m_wall = std::move(loaded);
    // The routes just sent show on the crosspoint view and the port panel at once, as a route
    // sent from the page does.
    for (const PanelRecord &p : m_wall.panels())
        if (p.active && p.outputPort < outputs)
            m_app.switching->RefreshPortState(p.outputPort, p.inputPort);
    m_app.switching->RefreshPortSelection();
    notifyReplaced();
    SendWallState();
    information(m_app.switching->text(u"Notification_LoadDone") + QStringLiteral("\r\n") +
                m_app.switching->text(u"Notification_WaitDeviceProcess"));
    return true;
}
