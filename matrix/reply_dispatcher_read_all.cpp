// The answers of the read-all sequence that follows every connection: the matrix size (0x95) adapts the
// program to the device and asks for the option bits, the input-select mask and the route report; the
// first route report (0x11) marks the device as identified and starts the pages' reads; the wall-group
// answer (0x93) completes the sequence.  A port or wall read of it that goes unanswered is named failed.
#include "matrix/model_table.h"
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"
#include "switcher/link/frame_codec.h"
#include "switcher/wall/osd_wall_commands.h"

#include <algorithm>

namespace {

int B(const QByteArray &d, int k) {
    return static_cast<std::uint8_t>(d[k]);
}

constexpr int kMaxSpanForOptionBits = 16;
constexpr int kSignalPageReadInputs = 5530;
constexpr int kSignalPageReadOutputs = 5531;
constexpr int kWallPageReadGroups = 5001;

/// Route presets the device offers: 8 for the 3-byte answer; 30 (25 for board id 'P') for the 4-byte
/// answer; the fifth data byte of a longer one.
int PresetCount(const QByteArray &d) {
    if (d.size() == 3)
        return 8;
    if (d.size() == 4)
        return B(d, 3) == 'P' ? 25 : 30;
    return B(d, 4);
}

} // namespace

void ReplyDispatcher::ReadAllStarted() {
    m_state.gb_DeviceIdentified = false;
    m_state.readAllFailed = false;
    m_state.giDeviceScenarioCount = 0;
    status(QStringLiteral("%1...").arg(text("Hint_ReadInfo", "Reading")), true);
}

void ReplyDispatcher::onMatrixSize(const QByteArray &d) {
    // d[0] bit 0 set: the echo of a write; d[1] outputs, d[2] inputs, d[3] board id, d[4] presets.
    if (d.size() < 3 || (B(d, 0) & 0x01) || B(d, 1) == 0 || B(d, 2) == 0)
        return;
    CallHook(hooks.mainWindow.ResetPictureTabCaption);
    const int oldInputs = m_tables.gi_InputNum;
    const int oldOutputs = m_tables.gi_OutputNum;
    const int outputs = B(d, 1);
    const int inputs = B(d, 2);
    m_tables.gi_OutputNum = outputs;
    m_tables.gi_InputNum = inputs;
    m_state.gb_Matrix4x4 = inputs == 4 && outputs == 4;
    m_state.gbWallModel8x8 = (B(d, 0) & 0x80) && inputs == 8 && outputs == 8;
    m_state.smallMatrix = m_state.gb_Matrix4x4 || m_state.gbWallModel8x8;
    CallHook(hooks.picturePage.ShowPictureControls, m_state.smallMatrix);
    CallHook(hooks.edidPage.ShowEdidModeControls, m_state.smallMatrix);
    m_state.gbWallEntryInput = true;
    CallHook(hooks.wallPage.RebuildWallMenus);
    m_state.largeMatrix = outputs > 8;
    m_state.gi_PresetCount = PresetCount(d);

    const int boardId = d.size() >= 4 ? B(d, 3) : 0;
    const int oldModel = m_state.gi_ModelIndex;
    m_state.gi_ModelIndex = FindModel(BuiltInModels(), inputs, outputs, m_state.smallMatrix, boardId).index;
    m_state.portSpan = d.size() == 3 ? std::max(inputs, outputs) : boardId;
    // The follow-up requests are fixed frames: queued first, they go out at the link's own pace
    // while the window adapts to the device.  Their answers are dispatched after this one, so the
    // pages they fill are the adapted ones.
    queueReadAllFollowUps();
    if (inputs == oldInputs && outputs == oldOutputs && m_state.gi_ModelIndex == oldModel)
        CallHook(hooks.signalPage.ShowSignalPageControls);
    else
        rebuildForMatrix();

    CallHook(hooks.switchPage.SizeSwitchPageToWorkArea);
    CallHook(hooks.mainWindow.MoveToStoredRect);
    status(QStringLiteral("\r\n%1: %2 %3x%4 %5")
               .arg(text("Hint_ReadInfo", "Reading"),
                    text("Hint_MatrixSize", "Matrix Size"),
                    QString::number(inputs),
                    QString::number(outputs),
                    text("String_Success", "Succeeded")));
    CallHook(hooks.mainWindow.RepaintAll);
}

void ReplyDispatcher::rebuildForMatrix() {
    const int inputs = m_tables.gi_InputNum;
    const int outputs = m_tables.gi_OutputNum;
    CallHook(hooks.mainWindow.BuildNamesTable, outputs, inputs);
    CallHook(hooks.mainWindow.LoadLanguageAndConfig, outputs, inputs);
    m_tables.gi_InputNum = inputs;
    m_tables.gi_OutputNum = outputs;
    CallHook(hooks.switchPage.RefreshPresetNames);
    m_tables.AllocPortTables();
    CallHook(hooks.mainWindow.RebuildPages);
    const int ctrlMode = hooks.mainWindow.CtrlMode ? hooks.mainWindow.CtrlMode() : -1;
    if (ctrlMode == 0)
        CallHook(hooks.switchPage.SetSerialConnectedState, 1);
    else if (ctrlMode == 1)
        CallHook(hooks.switchPage.SetNetworkConnectedState, 1);
    CallHook(hooks.mainWindow.FillMainTabItems);
    status(QStringLiteral("%1 %2").arg(text("Hint_AdjustUI_for_Matrix", "Adjust UI for matrix"),
                                       text("String_Success", "Succeeded")),
           true);
}

void ReplyDispatcher::queueReadAllFollowUps() {
    if (m_state.portSpan <= kMaxSpanForOptionBits)
        m_commands.RequestPortOptionBits();
    m_commands.RequestInputSelectMask();
    m_commands.queue({BuildStatusQueryFrame(), std::nullopt, CommandTimeout::kDefault});
}

void ReplyDispatcher::onRouteReport(const QByteArray &d) {
    if (m_state.gb_AudioControl)
        return;
    if (!m_state.gb_DeviceIdentified) {
        m_state.allInfoPending = true;
        CallHook(hooks.wallPage.FillScenarioCombos, 0);
        if (m_state.smallMatrix && m_state.gb_FactoryResetPending) {
            // The device needs time after a factory reset; later answers wait in the backlog meanwhile.
            m_held = true;
            m_wait(kFactoryResetSettleMs, [this, d] {
                m_held = false;
                const bool outer = std::exchange(m_draining, true);
                m_state.gb_FactoryResetPending = false;
                finishFirstRouteReport();
                refreshRoutes(d);
                refreshPortSelection();
                m_draining = outer;
                if (!m_draining)
                    drain();
            });
            return;
        }
        m_state.gb_FactoryResetPending = false;
        finishFirstRouteReport();
    }
    refreshRoutes(d);
}

void ReplyDispatcher::finishFirstRouteReport() {
    m_commands.RequestScenarioList();
    CallHook(hooks.signalPage.Command, kSignalPageReadInputs);
    CallHook(hooks.signalPage.Command, kSignalPageReadOutputs);
    CallHook(hooks.wallPage.Command, kWallPageReadGroups);
    m_state.gb_DeviceIdentified = true;
    status(QStringLiteral("\r\n%1: %2 %3")
               .arg(text("Hint_ReadInfo", "Reading"),
                    text("Hint_MatrixRoute", "Matrix Route"),
                    text("String_Success", "Succeeded")));
    m_state.gb_OsdReadPending = true;
}

void ReplyDispatcher::refreshRoutes(const QByteArray &d) {
    if (hooks.signalPage.PowerOnLogOn && hooks.signalPage.PowerOnLogOn())
        CallHook(hooks.signalPage.HandlePowerOnAutoRead, 1);
    // One byte per output: the input it shows.
    for (int k = 0; k < d.size(); ++k)
        refreshRoute(k, B(d, k));
}

void ReplyDispatcher::onWallGroups(const QByteArray &d) {
    if (m_state.portSpan > 0)
        CallHook(hooks.wallPage.ParseWallGroupReply, d);
    const QString reading = text("Hint_ReadInfo", "Reading");
    const QString succeeded = text("String_Success", "Succeeded");
    status(QStringLiteral("\r\n%1: %2 %3")
               .arg(reading, text("Hint_ScreenCombine", "Screen Combine"), succeeded));
    allInformationLine();
}

// The read-all's last line, once: "All Information Succeeded!", or "failed!" when one of its reads
// went unanswered.
void ReplyDispatcher::allInformationLine() {
    if (!m_state.allInfoPending)
        return;
    m_state.allInfoPending = false;
    const QString outcome =
        m_state.readAllFailed ? text("String_Failed", "failed") : text("String_Success", "Succeeded");
    status(
        QStringLiteral("\r\n%1: %2 %3!")
            .arg(text("Hint_ReadInfo", "Reading"), text("Hint_AllInformation", "All Information"), outcome));
}

void ReplyDispatcher::onReadUnanswered(std::uint8_t command, const QByteArray &d) {
    // The port (0 for the wall), then the flags: bit 7 a read, bit 6 the input side.
    if (d.size() < 2 || !(B(d, 1) & CommandBytes::kPortRead))
        return;
    QString what;
    if (command == Commands::kCmdPortType || command == Commands::kCmdOutputStatus) {
        const bool input = B(d, 1) & CommandBytes::kPortInput;
        what =
            (input ? text("String_InputBoard", "Input Board") : text("String_OutputBoard", "Output Board")) +
            QString::number(B(d, 0) + 1);
    } else if (command == Commands::kCmdWallConfig) {
        what = text("Hint_ScreenCombine", "Screen Combine");
    } else {
        return;
    }
    m_state.readAllFailed = true;
    status(QStringLiteral("\r\n%1: %2 %3")
               .arg(text("Hint_ReadInfo", "Reading"), what, text("String_Failed", "failed")));
    // The wall groups end the read-all: without them it ends here.
    if (command == Commands::kCmdWallConfig)
        allInformationLine();
}
