// What the Switch page's commands do: connecting over serial or network, choosing the link type,
// paging, presets, the audio mode, the factory reset and the matrix test, and the links' states.
#include "matrix/switch_page.h"

#include "matrix/crosspoint_view.h"
#include "matrix/paging_arrows.h"
#include "matrix/port_button_layout.h"
#include "matrix/switching_context.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/files/settings_store.h"
#include "switcher/link/com_port_list.h"
#include "switcher/link/send_command.h"
#include "switcher/link/switcher_links.h"
#include "switcher/pages/factory_reset_question.h"
#include "switcher/toolkit/control_groups.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

// The commands end at 2025; the ids after it name labels, lists and text boxes, and Command()
// drops them.
constexpr int kFirstCommand = 2000;
constexpr int kLastCommand = 2025;

} // namespace

void SwitchPage::Command(int id, int parameter) {
    if (parameter == 0 || id < kFirstCommand || id > kLastCommand)
        return;
    if (!m_context.busyGate())
        return;
    onCommand(id);
}

void SwitchPage::onCommand(int id) {
    // The commands shared through SwitchPageBase are tried first; the switch sees only the ids it
    // declines.
    if (OnSharedCommand(id))
        return;
    switch (id) {
    case PreviousInputPage:
    case PreviousOutputPage:
    case NextInputPage:
    case NextOutputPage:
        turnPage(id);
        break;
    case SwitchUi:
        if (m_context.modelKnown(u"Hint_SwitchUiSizeUnknown"))
            m_context.ApplyLayoutMode();
        setFocus();
        break;
    case SavePreset:
    case RecallPreset:
        // The device tells how many presets it keeps with its size.
        if (m_context.modelKnown(u"Hint_PresetsSizeUnknown") && m_context.seams.ShowRoutePresetDialog)
            m_context.seams.ShowRoutePresetDialog(id == SavePreset);
        break;
    case ManualConnect:
        connectManualAddress();
        break;
    case TestMatrix:
        m_context.TestMatrix();
        break;
    case AppAutoConnect:
        m_context.store.userData.g_AppAutoConnectFlag = isChecked(AppAutoConnect) ? 1 : 0;
        break;
    case AudioFollowsVideo:
        // ShowAudioControls() reads this flag, so it is set first; on a 4 × 4 device that call
        // also sends the new mode.
        m_context.gb_AudioFollowsVideo = isChecked(AudioFollowsVideo);
        setChecked(ControlTheAudio, false);
        ShowAudioControls(m_context.gi_LayoutMode == LayoutMode::kCrosspoint);
        break;
    case ControlTheAudio:
        // The choice lasts only while audio does not follow video: ShowAudioControls() clears it
        // otherwise.
        m_context.state.gb_AudioControl = isChecked(ControlTheAudio);
        ShowAudioControls(m_context.gi_LayoutMode == LayoutMode::kCrosspoint);
        break;
    default:
        break;
    }
}

// List notifications do not pass the busy gate.
void SwitchPage::onListNotification(int id, int code) {
    if (code != ControlNotify::kSelEndOk)
        return;
    switch (id) {
    case ComPortList:
        // The choice is stored before handSerialSettingsToLink(), which reads the port from the
        // context.
        if (const auto *combo = qobject_cast<QComboBox *>(control(ComPortList)))
            m_context.selectedComPort = combo->currentText();
        handSerialSettingsToLink();
        break;
    case InputList:
        routeAllOutputsTo();
        break;
    case RecallPresetList:
    case SavePresetList:
        if (m_context.seams.ShowRoutePresetDialog)
            m_context.seams.ShowRoutePresetDialog(id == SavePresetList);
        break;
    default:
        break;
    }
}

// The list shows no input that was not sent (SentListChoice).
void SwitchPage::routeAllOutputsTo() {
    m_inputToAll.send(qobject_cast<QComboBox *>(control(InputList)),
                      [this](int input) { return m_context.RouteAllOutputsTo(input); });
}

void SwitchPage::ShowInputToAll(int input) {
    m_inputToAll.show(qobject_cast<QComboBox *>(control(InputList)), input);
}

// The window lists the device's ports.
void SwitchPage::openEdidWindow() {
    if (m_context.modelKnown(u"Hint_EdidSizeUnknown") && m_context.seams.OpenEdidWindow)
        m_context.seams.OpenEdidWindow();
}

void SwitchPage::findViaLan() {
    if (m_context.seams.ClearDeviceList)
        m_context.seams.ClearDeviceList();
}

void SwitchPage::findViaRs232() {
    if (m_context.seams.ResetDeviceList)
        m_context.seams.ResetDeviceList();
    m_context.commands.RequestModuleSettings();
}

// ---- connecting ---------------------------------------------------------------------------------

QString SwitchPage::selectedComPortPath() const {
    return ComPortPath(m_context.selectedComPort);
}

// The port chosen here is the one the serial link opens, also for a command before "Connect".
void SwitchPage::handSerialSettingsToLink() {
    const UserData &user = m_context.store.userData;
    // The list fills the settings by position, so its order must match what setSerialSettings()
    // takes; speed and framing go over as stored indices.
    m_context.links.setSerialSettings({selectedComPortPath(),
                                       user.g_iIndex_BaudRate,
                                       user.g_iIndex_DataBit,
                                       user.g_iIndex_Parity,
                                       user.g_iIndex_StopBit});
}

// Works on the stored link type. Without a chosen serial port it returns before startRead(), so
// what is on screen stays; after a failed attempt startRead() still clears it, but sends no
// request.
void SwitchPage::connectLink() {
    bool opened = false;
    m_context.gb_ManualAddress = false;
    if (m_context.store.userData.matrix_info.ctrl_mode == kSerialLink) {
        if (m_context.selectedComPort.isEmpty()) {
            Forms::MsgBox(m_context.text(u"Hint_PleaseSelectPort"),
                          Forms::MsgButtons::Ok,
                          Forms::MsgIcon::Exclamation,
                          m_context.text(u"String_AppNameMatrix"),
                          1,
                          this);
            return;
        }
        handSerialSettingsToLink();
        // The port it opens is kept (SwitchingContext::SerialPortOpened).
        opened = m_context.links.OpenSerialLink();
    } else {
        opened = m_context.links.ToggleNetworkLink();
    }
    startRead(opened);
}

// Flips the manual mode at each press and makes the network the link type. It does not go through
// chooseLinkType(), so it sets the stored type, tells the links and disables the port list itself.
// ApplyManualAddress() comes before the toggle so that the typed endpoint is in place for it.
void SwitchPage::connectManualAddress() {
    m_context.gb_ManualAddress = !m_context.gb_ManualAddress;
    SetControlText(control(ManualConnect),
                   m_context.text(m_context.gb_ManualAddress ? u"String_Connected" : u"String_Disconnected"));
    m_context.store.userData.matrix_info.ctrl_mode = kNetworkLink;
    m_context.links.setCtrlMode(kNetworkLink);
    ApplyManualAddress();
    if (QWidget *ports = control(ComPortList))
        ports->setEnabled(false);
    startRead(m_context.links.ToggleNetworkLink());
}

// Every connection starts from a clean slate, so nothing of the previous device stays on screen.
void SwitchPage::startRead(bool opened) {
    // Clears before asking, so nothing the reply brings is wiped. With opened false the clearing
    // still happens, and no request follows.
    m_context.state.gb_DeviceIdentified = false;
    m_context.state.sizeKnown = false;
    m_context.state.giDeviceScenarioCount = 0;
    m_context.ClearCrosspointRoutes();
    m_context.tables.ResetPortTables();
    if (opened)
        m_context.links.SendRequest(REQ_READ_ALL, 0);
}

// Choosing the type already stored does nothing, so its routes and tables survive. A real change
// drops them, then reads the newly chosen device at once if its link is already up.
void SwitchPage::chooseLinkType(int type) {
    int &stored = m_context.store.userData.matrix_info.ctrl_mode;
    if (stored == type)
        return;
    stored = type;
    m_context.links.setCtrlMode(type);
    m_context.state.sizeKnown = false;
    m_context.ClearCrosspointRoutes();
    m_context.tables.ResetPortTables();
    // Cleared after the mode change and before the read request, so that request is not among what
    // is dropped.
    m_context.links.ClearInactiveTxQueue();
    if (linkConnected(type))
        m_context.links.SendRequest(REQ_READ_ALL, 0);
    OnLinkState(linkConnected(type));
    ShowSwitchPagePart();
}

bool SwitchPage::linkConnected(int type) const {
    return type == kSerialLink ? m_context.serialConnected : m_context.networkConnected;
}

// The flag is kept even while the other link is chosen, so chooseLinkType() can tell later whether
// this one is up. If the serial link goes down while the network is chosen, the Connect button and
// the routes stay as they are.
void SwitchPage::SetSerialConnectedState(int connected) {
    m_context.serialConnected = connected != 0;
    if (m_context.store.userData.matrix_info.ctrl_mode == kSerialLink)
        OnLinkState(connected != 0);
}

void SwitchPage::SetNetworkConnectedState(int connected) {
    m_context.networkConnected = connected != 0;
    if (m_context.store.userData.matrix_info.ctrl_mode == kNetworkLink)
        OnLinkState(connected != 0);
}

// UM_LINK_STATE.
void SwitchPage::OnLinkState(bool connected) {
    SetControlText(control(Connect),
                   m_context.text(connected ? u"String_Connected" : u"String_Disconnected"));
    // The port list follows the link type and not the connection: it stays enabled while a serial
    // link is open.
    if (QWidget *ports = control(ComPortList))
        ports->setEnabled(m_context.store.userData.matrix_info.ctrl_mode == kSerialLink);
    if (!connected)
        m_context.ClearCrosspointRoutes();
}

// ---- other commands -----------------------------------------------------------------------------

void SwitchPage::factoryReset() {
    // Nothing changes until a model is known and the user has agreed; a missing seam counts as no
    // spliced screen.
    if (m_context.state.gi_ModelIndex < 0)
        return;
    const bool spliced = m_context.seams.HasSplicedScreen && m_context.seams.HasSplicedScreen();
    QWidget *owner = m_context.seams.MainWindow ? m_context.seams.MainWindow() : this;
    if (!AskFactoryReset(m_context.store.language, spliced, this, owner))
        return;
    m_context.store.osd.gbSyncTime = 0;
    m_context.state.gb_DeviceIdentified = false;
    m_context.state.giDeviceScenarioCount = 0;
    m_context.ClearCrosspointRoutes();
    m_context.tables.ResetPortTables();
    // Set before the request goes out, so the flag already stands when a reply comes.
    m_context.state.gb_FactoryResetPending = true;
    m_context.links.SendRequest(REQ_FACTORY_RESET, 0);
}

void SwitchPage::turnPage(int id) {
    switch (id) {
    case PreviousInputPage:
        --m_context.gi_InputPage;
        break;
    case PreviousOutputPage:
        --m_context.gi_OutputPage;
        break;
    case NextInputPage:
        ++m_context.gi_InputPage;
        break;
    // onCommand() passes just the four paging ids, so this is NextOutputPage.
    default:
        ++m_context.gi_OutputPage;
        break;
    }
    if (CrosspointView *view = crosspoint())
        view->ShowCrosspointPage();
    // With the focus back on the page, the arrow keys go on paging after a click on a button.
    setFocus();
}

// ---- audio --------------------------------------------------------------------------------------

void SwitchPage::ShowAudioControls(bool show) {
    // Settles the paging buttons and the audio mode together; its callers here pass true for show
    // while the crosspoint layout is on. The audio flags are corrected before the boxes, the word
    // and the request are derived from them, so that order must stay.
    MatrixState &state = m_context.state;
    const int outputs = m_context.tables.gi_OutputNum;
    const int inputs = m_context.tables.gi_InputNum;
    const int page = Crosspoint::kPageSize;
    showControl(CrosspointViewId, show);
    // Paging appears only when a side has more ports than one page holds; an exact fit needs none.
    showControl(ScrollNote, show && (outputs > page || inputs > page));
    showControl(PreviousOutputPage, show && outputs > page);
    showControl(NextOutputPage, show && outputs > page);
    showControl(PreviousInputPage, show && inputs > page);
    showControl(NextInputPage, show && inputs > page);
    // Laid out as the arrow keys that turn the same pages.
    ShowPagingArrows({{control(PreviousOutputPage), QStyle::SP_ArrowUp},
                      {control(NextOutputPage), QStyle::SP_ArrowDown},
                      {control(PreviousInputPage), QStyle::SP_ArrowLeft},
                      {control(NextInputPage), QStyle::SP_ArrowRight}});
    showControl(AudioFollowsVideo, state.gb_Matrix4x4 && show);
    // Separate audio exists only on a 4 × 4 device with the crosspoint shown; anything else forces
    // audio to follow video, and the earlier choice is not restored when the crosspoint returns.
    // Example: unticking AudioFollowsVideo on such a device reaches the last branch,
    // ControlTheAudio appears, the word reads "Video" and REQ_C6 goes out with 1.
    if (!state.gb_Matrix4x4 || !show) {
        m_context.gb_AudioFollowsVideo = true;
        state.gb_AudioControl = false;
        showControl(ControlTheAudio, false);
    } else if (m_context.gb_AudioFollowsVideo) {
        state.gb_AudioControl = false;
        showControl(ControlTheAudio, false);
    } else {
        showControl(ControlTheAudio, true);
    }
    // The branches above may have changed the flags, so the boxes are set from them again.
    setChecked(AudioFollowsVideo, m_context.gb_AudioFollowsVideo);
    setChecked(ControlTheAudio, state.gb_AudioControl);
    showControl(RoutingModeWord, !m_context.gb_AudioFollowsVideo);
    if (!m_context.gb_AudioFollowsVideo)
        SetControlText(control(RoutingModeWord), routingModeWord());
    // This runs at each call on a 4 × 4 device, also for a mere text refresh. The mode goes out
    // first (0 when audio follows video, 1 when separate), then the old routes are dropped and
    // read anew.
    if (state.gb_Matrix4x4) {
        m_context.links.SendRequest(REQ_C6, m_context.gb_AudioFollowsVideo ? 0 : 1);
        m_context.ClearCrosspointRoutes();
        m_context.links.SendRequest(REQ_READ_ALL, 1);
    }
    // The factory reset button goes away whatever show says.
    showControl(FactoryReset, false);
}
