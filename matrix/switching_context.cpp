/*
 * Carries routes from the views out to the device, and the device's reports back to the views. A
 * route the user starts first passes routesMayGo, which may keep a function that starts the same
 * call afresh later, then the check of its ports, and only then goes out through the command set,
 * the links or the video wall. Reports end up in the port records, the state the views share, and
 * in whichever view exists at that moment. Ports count from 0 throughout; only the messages to the
 * user count from 1.
 */
#include "matrix/switching_context.h"

#include "matrix/crosspoint_geometry.h"
#include "matrix/crosspoint_view.h"
#include "matrix/port_button_layout.h"
#include "matrix/port_info_window.h"
#include "matrix/switch_page.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"
#include "switcher/files/settings_store.h"
#include "switcher/link/send_command.h"
#include "switcher/link/switcher_links.h"
#include "switcher/toolkit/caption_frame.h"

#include "platform/dialogs.h"

#include <algorithm>
#include <optional>

// Only references are kept, so the five objects must outlive the context.
SwitchingContext::SwitchingContext(
    MatrixState &state, PortTables &tables, CommandSet &commands, SwitcherLinks &links, SettingsStore &store)
    : state(state), tables(tables), commands(commands), links(links), store(store) {}

SwitchingContext::~SwitchingContext() = default;

QString SwitchingContext::text(QStringView key) const {
    return store.language.text(key);
}

QString SwitchingContext::panelText(const QString &key, const QString &english) const {
    return store.language.contains(key) ? store.language.text(key) : english;
}

QString SwitchingContext::initialPortName(bool isInput, int n) const {
    if (store.gb_ConfigLoaded) {
        const QString name = isInput ? store.names.inputName(n) : store.names.outputName(n);
        // An empty name in the table counts as no name and falls through to the default label.
        if (!name.isEmpty())
            return name;
    }
    return DefaultPortLabel(words(), isInput, n);
}

void SwitchingContext::WordDefaultPortNames() {
    for (PortRecord &r : records.all()) {
        const NamePlace place = PortNamePlace(r.isInput, r.portIndex);
        // A name the user typed stays, unless it happens to equal a default, which cannot be told
        // apart from one.
        if (store.isDefaultName(place, r.name))
            r.name = store.defaultName(place);
    }
}

bool SwitchingContext::busyGate() const {
    return !seams.BusyGate || seams.BusyGate();
}

bool SwitchingContext::routesMayGo(std::function<void()> again) const {
    return !seams.RoutesMayGo || seams.RoutesMayGo(std::move(again));
}

void SwitchingContext::warn(const QString &message) const {
    Forms::MsgBox(message,
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Exclamation,
                  text(u"String_AppNameMatrix"),
                  1,
                  seams.MainWindow ? seams.MainWindow() : nullptr);
}

// Outputs are checked first and the first bad port ends the check, so at most one box appears.
// With 8 outputs, 0 to 7 pass and 8 is reported as 9. An empty list passes, which
// RouteAllOutputsTo uses to check its input alone.
bool SwitchingContext::routePortsExist(const QList<int> &outputs, const QList<int> &inputs) const {
    const auto missing = [](const QList<int> &ports, int count) {
        const auto it =
            std::find_if(ports.begin(), ports.end(), [count](int p) { return p < 0 || p >= count; });
        return it == ports.end() ? std::optional<int>() : std::optional<int>(*it);
    };
    if (const std::optional<int> output = missing(outputs, tables.gi_OutputNum)) {
        warn(text(u"Hint_RouteNoSuchOutput").arg(*output + 1));
        return false;
    }
    if (const std::optional<int> input = missing(inputs, tables.gi_InputNum)) {
        warn(text(u"Hint_RouteNoSuchInput").arg(*input + 1));
        return false;
    }
    return true;
}

// -1: no size read yet; -2: the size read names no model the program supports.
bool SwitchingContext::modelKnown(QStringView why) const {
    if (state.gi_ModelIndex >= 0)
        return true;
    // Any negative index but -1 means a size was read, so reading it again would not help and the
    // user gets the plain message.
    if (state.gi_ModelIndex != -1)
        warn(text(kDeviceNotSupportedKey));
    else if (seams.SizeUnknown)
        seams.SizeUnknown(text(why));
    return false;
}

void SwitchingContext::focusSwitchPage() {
    if (switchPage)
        switchPage->setFocus();
}

void SwitchingContext::sendPanelRoute(const QByteArray &route) {
    if (!routesMayGo([this, route] { sendPanelRoute(route); }))
        return;
    QList<int> outputs;
    QList<int> inputs;
    // The command is taken apart only to check its ports; one missing port holds back the whole
    // command, not just its pair.
    for (const Commands::RoutePair &pair : Commands::MultiRouteTargets(route)) {
        outputs << pair.output;
        inputs << pair.input;
    }
    if (routePortsExist(outputs, inputs))
        commands.SendMultiRoute(route);
}

// ---- routes the user starts -----------------------------------------------------------------------

void SwitchingContext::RouteCell(int output, int input) {
    // The gate comes before the port check, so that a route kept until the size is read is checked
    // against the counts valid then.
    if (!routesMayGo([this, output, input] { RouteCell(output, input); }) ||
        !routePortsExist({output}, {input}))
        return;
    if (seams.RouteInputToWallScreen)
        seams.RouteInputToWallScreen(output, input);
    else
        commands.SendRoute(output, input);
}

bool SwitchingContext::RouteAllOutputsTo(int input) {
    // When this runs, the first caller has long had its false, so the page's list must be set from
    // here.
    const auto again = [this, input] {
        if (RouteAllOutputsTo(input) && switchPage)
            switchPage->ShowInputToAll(input);
    };
    if (!routesMayGo(again) || !modelKnown(u"Hint_MatrixSizeUnknown") || !routePortsExist({}, {input}))
        return false;
    return links.SendRequest(REQ_ROUTE_TO_ALL, input);
}

void SwitchingContext::TestMatrix() {
    constexpr int kChipTestMaxPorts = 16;
    constexpr int kSignalPageReadOutputs = 7024;
    // The gate is asked last: a test that is already running or has more than 16 ports on a side
    // must not be kept for later.
    if (state.gb_ChipTestRunning || tables.gi_InputNum > kChipTestMaxPorts ||
        tables.gi_OutputNum > kChipTestMaxPorts || !routesMayGo([this] { TestMatrix(); }))
        return;
    if (seams.StartChipTestTimer)
        seams.StartChipTestTimer();
    state.gb_ChipTestRunning = true;
    // With 8 inputs this makes 8 requests, for inputs 0 to 7, each followed by a command to read
    // the outputs. The flag is still set on return, so another call does nothing while it holds.
    for (int input = 0; input < tables.gi_InputNum; ++input) {
        links.SendRequest(REQ_ROUTE_TO_ALL, input);
        if (seams.SignalPageCommand)
            seams.SignalPageCommand(kSignalPageReadOutputs, SwitchPage::kFromProgram);
    }
}

void SwitchingContext::portRenamed(int index) {
    if (seams.SetPortListName)
        seams.SetPortListName(index);
}

QRect SwitchingContext::portInfoGeometry(const PortInfoExtent &extent) {
    constexpr int kMaxHeight = 400;
    // With cancelLeft 300 and a button 80 wide this gives 420, or 460 on a 4 x 4 matrix.
    int width = extent.cancelLeft + 40 + extent.buttonWidth + (state.gb_Matrix4x4 ? 40 : 0);
    const QSize view = Crosspoint::ViewSize(tables.gi_OutputNum, tables.gi_InputNum);
    if (width < view.width())
        width = view.width() - 30;
    return QRect(0, 0, width, std::min(view.height(), kMaxHeight));
}

// ---- reports of the device ----------------------------------------------------------------------

bool SwitchingContext::RefreshPortState(int output, int input) {
    bool shown = false;
    if (crosspoint) {
        shown = crosspoint->RefreshPortState(output, input);
    } else if (PortRecord *record = records.output(output)) {
        // Without a view the record is written here. An input outside the table becomes -1, no
        // route: with 8 inputs, 8 is stored as -1.
        record->routedInput = input >= 0 && input < tables.gi_InputNum ? input : -1;
    }
    return shown;
}

void SwitchingContext::RefreshPortSelection() {
    // The marks are kept while no port button shows them.
    const std::optional<int> chosen = selection.RefreshPortSelection();
    if (chosen && portInfo)
        portInfo->RefreshPortInfo(*chosen, true);
}

// The port panel and the port information window let the routes go with the cells: no view keeps
// a route of a connection that ended.
bool SwitchingContext::ClearCrosspointRoutes() {
    for (PortRecord &r : records.all())
        if (!r.isInput)
            r.routedInput = -1;
    bool unlit = false;
    if (crosspoint)
        unlit = crosspoint->ClearCrosspointRoutes();
    else
        CopyShownSignals();
    // This follows the clearing, because the selection's marks are drawn from the routes.
    RefreshPortSelection();
    return unlit;
}

bool SwitchingContext::ShownSignal(int port, bool isInput) const {
    if (!state.gb_DeviceIdentified)
        return false;
    if (isInput)
        return tables.input(port) && tables.input(port)->signalValid;
    return tables.output(port) && tables.output(port)->signalValid;
}

// Clearing the routes shown must not take the signals the device reported off the port buttons:
// the 4 x 4 step of "Switch UI" clears the routes and reads only the routes again.
void SwitchingContext::CopyShownSignals() {
    for (PortRecord &r : records.all()) {
        const std::uint8_t shown = ShownSignal(r.portIndex, r.isInput) ? 1 : 0;
        // Comparing first spares the repaint of buttons whose signal stays the same.
        if (r.signalValid != shown) {
            r.signalValid = shown;
            RepaintPortButton(records.indexOf(r.isInput, r.portIndex));
        }
    }
}

void SwitchingContext::UpdatePortSignalFlag(int port, bool isInput) {
    PortRecord *r = records.at(records.indexOf(isInput, port));
    if (!r)
        return;
    // A port without a table entry loses its signal, whereas UpdatePortFormat leaves the old board
    // type in that case.
    if (isInput)
        r->signalValid = tables.input(port) ? tables.input(port)->signalValid : 0;
    else
        r->signalValid = tables.output(port) ? tables.output(port)->signalValid : 0;
    RepaintPortButton(records.indexOf(isInput, port));
}

void SwitchingContext::UpdatePortFormat(int port, bool isInput) {
    PortRecord *r = records.at(records.indexOf(isInput, port));
    if (!r)
        return;
    if (isInput && tables.input(port))
        r->inputBoardType = tables.input(port)->boardType;
    else if (!isInput && tables.output(port))
        r->outputBoardType = tables.output(port)->boardType;
    RepaintPortButton(records.indexOf(isInput, port));
}

// ---- layout mode --------------------------------------------------------------------------------

void SwitchingContext::ApplyLayoutMode() {
    // A reference into the settings: it holds the old mode until the last line, while
    // gi_LayoutMode already has the new one when the views are called.
    int32_t &stored = store.userData.XInt_route_switch_mode;
    const int mode = NextLayoutMode(stored, PortNamesAreDefault());
    gi_LayoutMode = mode;
    if (mode == LayoutMode::kCrosspoint && crosspoint)
        crosspoint->ShowCrosspointPage();
    // The panel is built on the first change to a port-button layout. Its marks were kept without
    // being shown, so they are brought up to date straight after.
    if (mode != LayoutMode::kCrosspoint && !portInfo && seams.BuildPortPanel) {
        seams.BuildPortPanel();
        RefreshPortSelection();
    }
    ShowLayoutMode(mode);
    if (switchPage)
        switchPage->ShowAudioControls(mode == LayoutMode::kCrosspoint);
    if (portInfo)
        portInfo->setVisible(mode != LayoutMode::kCrosspoint);
    if (switchPage)
        switchPage->update();
    stored = mode;
}

// ---- the serial port --------------------------------------------------------------------------------

void SwitchingContext::SerialPortOpened(const QString &port) {
    // Stored before the lists are refilled, since they are to show this port.
    store.userData.g_wcsCOMPort_Last = port;
    if (switchPage)
        switchPage->RefreshComPortCombo();
    if (seams.RefreshFirmwareComPorts)
        seams.RefreshFirmwareComPorts();
}
