/*
 * Keeps one record per port in step with the port tables and the routes, and supplies the shared
 * button panel with this program's grid, captions and icons. InstallPortPanel makes the panel and
 * plugs in the hooks; the Switch page then hands itself over in CreatePortRecords, and until that
 * has happened table changes find no record to update. A change in the tables is copied to its
 * record and the button is repainted. A route chosen on the panel goes the other way: it is sent
 * first and shown through the app only if it was accepted. ApplyLayoutMode makes the port
 * information window when a mode first needs it.
 */
#include "videowall/videowall_port_panel.h"

#include "videowall/videowall_app.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_switch_page.h"

#include "matrix/port_button_panel.h"
#include "matrix/port_info_window.h"

#include "switcher/device/port_commands.h"
#include "switcher/device/reply_hooks.h"
#include "switcher/shell/shell_program.h"

#include "platform/caption_fit.h"

#include <algorithm>

namespace {

/// The first row whose limit both counts keep wins; the last row's columns otherwise.
struct GridRule {
    // The highest count a row serves, inclusive, for outputs and inputs alike.
    int limit;
    int columns;
};

// Both counts must fit, so the larger side decides, and the rows have to stand in rising order of
// limit. With 20 outputs and 80 inputs, ChoosePortGridColumns passes over the rows for 16 and 72
// and takes 20 columns from the row for 80.
int FirstFitting(std::initializer_list<GridRule> rules, int outputs, int inputs, int otherwise) {
    for (const GridRule &rule : rules)
        if (outputs <= rule.limit && inputs <= rule.limit)
            return rule.columns;
    return otherwise;
}

} // namespace

int ChoosePortGridColumns(int outputs, int inputs) {
    return FirstFitting({{16, 16}, {72, 18}, {80, 20}, {144, 26}, {160, 32}, {170, 34}}, outputs, inputs, 36);
}

// Up to 80 ports take 10 a row, between the two rules of 12 around it.
int ChooseCompactPortGrid(int outputs, int inputs) {
    // The columns do not rise steadily: 72 ports on the larger side give 12 a row, 73 give 10 and
    // 81 give 12 again.
    return FirstFitting({{16, 8}, {36, 9}, {72, 12}, {80, 10}, {144, 12}, {160, 16}}, outputs, inputs, 18);
}

ButtonGeometry VideoWallPortGrid(bool compact, int outputs, int inputs) {
    if (compact)
        return {63, 37, ChooseCompactPortGrid(outputs, inputs), 2, 3};
    return {32, 60, ChoosePortGridColumns(outputs, inputs), 2, 3};
}

QString PanelPortCaption(const PortLabelWords &words, bool isInput, int n) {
    return QStringLiteral("%1%2").arg(isInput ? words.input : words.output).arg(n + 1);
}

// The code alone chooses: 10 (UHD-DVI) shows the HDMI connector and 12 (UHD-HDMI-2.2) the DVI one.
int PanelPortIconId(const PortRecord &r) {
    // Only the field of the port's own side is looked at; UpdatePortBoardType fills just that one.
    const int type = r.isInput ? r.inputBoardType : r.outputBoardType;
    int withSignal = 126; // DVI: 3, 12, above 16 and unknown codes
    switch (type) {
    case 0:
        withSignal = 128;
        break;
    case 1:
        withSignal = 134;
        break;
    case 2:
        withSignal = 130;
        break;
    case 4:
        withSignal = 140;
        break;
    case 5:
        withSignal = 138;
        break;
    case 6:
        withSignal = 136;
        break;
    default:
        if ((type >= 7 && type <= 11) || (type >= 13 && type <= 16))
            withSignal = 132;
        break;
    }
    // Each icon without signal has the number after its partner with signal, so the pairs must
    // stay adjacent in the resources. Type 5 gives 138 with a signal and 139 without; type 12 is
    // left out of both ranges above and gives 126 or 127.
    return r.signalValid ? withSignal : withSignal + 1;
}

// ---- VideoWallPortPanel -------------------------------------------------------------------------

VideoWallPortPanel::VideoWallPortPanel(VideoWallApp &app) : m_app(app) {
    style.grid = VideoWallPortGrid;
    style.caption = PanelPortCaption;
    style.iconId = PanelPortIconId;
    style.separator = true;
    style.infoButtonWidth = 58;
    style.maxRouteBytes = kMaxRouteBytes;
    // The callback holds this, so the panel must stay at its address; InstallPortPanel keeps it
    // behind a unique_ptr.
    selection.setRepaint([this](int index) { RepaintPortButton(index); });
}

VideoWallPortPanel::~VideoWallPortPanel() = default;

void VideoWallPortPanel::CreatePortRecords(VideoWallSwitchPage &page) {
    switchPage = &page;
    const int outputs = m_app.state.gi_OutputNum;
    const PortLabelWords w = words();
    records.Create(outputs, m_app.state.gi_InputNum, [&](bool isInput, int n) {
        // The page's name fields run through the outputs first and then the inputs. With 8
        // outputs, input 0 has field 8 and input 1 field 9; from input 2 on no field is asked. A
        // field that yields no text also falls back to the default caption.
        const int field = isInput ? outputs + n : n;
        if (!isInput || n < 2)
            if (const std::optional<QString> name = page.GetLabelText(field))
                return *name;
        return PanelPortCaption(w, isInput, n);
    });
    // New records know nothing of changes the tables took before they existed, so the present
    // board types and signals are copied in once; later changes come through the hooks.
    for (const PortRecord &r : records.all()) {
        UpdatePortBoardType(r.portIndex, r.isInput);
        UpdatePortSignalFlag(r.portIndex, r.isInput);
    }
    // Button states from an earlier set of records would point at ports that may no longer be
    // there.
    selection.ResetPortButtonStates();
}

// Each call moves on from the stored mode, so it is not a plain refresh: calling it twice applies
// two steps. The order matters: stale pointers are dropped, the window is made if the mode shows
// it, the mode is applied, and only then is the page's room set.
void VideoWallPortPanel::ApplyLayoutMode() {
    int32_t &stored = m_app.store.settings.XInt_route_switch_mode;
    const int mode = NextLayoutMode(stored, PortNamesAreDefault());
    const bool shown = mode != LayoutMode::kCrosspoint;
    if (m_app.program.builtWindow(VideoWallWindow::PortInfo) == nullptr) {
        // A page build let go of the window with its page: until it is deleted it is none of the
        // new page's.
        portInfo = nullptr;
        panel = nullptr;
    }
    const bool made = shown && MakePortInfoWindow();
    ShowLayoutMode(mode);
    if (portInfo)
        portInfo->setVisible(shown);
    // A mode that hides the window passes a default QSize, so the page no longer keeps room for
    // it.
    if (switchPage)
        switchPage->ReserveRoomBelow(shown && portInfo ? portInfo->size() : QSize());
    if (made)
        Forms::FitCaptions(portInfo); // as the page build fits the pages it made
    // Written last, because NextLayoutMode above takes the old value as its starting point.
    stored = mode;
}

// A portInfo left from an earlier page would stop a new window from being made, which is why
// ApplyLayoutMode clears it beforehand. The result tells ApplyLayoutMode whether the captions
// still need fitting.
bool VideoWallPortPanel::MakePortInfoWindow() {
    if (portInfo || !switchPage)
        return false; // made already, or no page to hold it
    return m_app.classes.CreatePageWindow(m_app.program.descriptors,
                                          VideoWallWindow::PortInfo,
                                          switchPage->content(),
                                          m_app.store.language) != nullptr;
}

void VideoWallPortPanel::SetRoutedInput(int output, int input) {
    const int index = records.indexOf(false, output);
    if (PortRecord *r = records.at(index)) {
        // An input without a record is stored as -1, so with 8 inputs a route from input 8 shows
        // as none. An output without a record is passed over.
        r->routedInput = records.input(input) ? input : -1;
        RepaintPortButton(index);
    }
}

// A port missing from the tables counts as having no signal. UpdatePortBoardType differs here: it
// keeps the type the record already has.
void VideoWallPortPanel::UpdatePortSignalFlag(int port, bool isInput) {
    const int index = records.indexOf(isInput, port);
    PortRecord *r = records.at(index);
    if (!r)
        return;
    const VideoWallProgram::PortTables &tables = m_app.state.ports;
    if (isInput)
        r->signalValid = tables.input(port) ? tables.input(port)->signalValid : 0;
    else
        r->signalValid = tables.output(port) ? tables.output(port)->signalValid : 0;
    RepaintPortButton(index);
}

void VideoWallPortPanel::UpdatePortBoardType(int port, bool isInput) {
    const int index = records.indexOf(isInput, port);
    PortRecord *r = records.at(index);
    if (!r)
        return;
    const VideoWallProgram::PortTables &tables = m_app.state.ports;
    if (isInput && tables.input(port))
        r->inputBoardType = tables.input(port)->boardType;
    else if (!isInput && tables.output(port))
        r->outputBoardType = tables.output(port)->boardType;
    RepaintPortButton(index);
}

QString VideoWallPortPanel::panelText(const QString &key, const QString &english) const {
    return m_app.languageText(key, english);
}

// Without a main window there is no gate to ask, and the answer is true.
bool VideoWallPortPanel::busyGate() const {
    return !m_app.mainWindow || m_app.mainWindow->BusyGate();
}

void VideoWallPortPanel::focusSwitchPage() {
    if (switchPage)
        switchPage->setFocus();
}

// The routes go out as the wall page's do: the program takes them as made once they are queued,
// so the port buttons, the outputs' records and the wall's screens show them (and a saved layout
// keeps them).
void VideoWallPortPanel::sendPanelRoute(const QByteArray &route) {
    if (!m_app.SendCommand(VideoWallCommands::MultiRoute(route)))
        return;
    // One command may route several outputs. Each pair goes through the app and not straight to
    // SetRoutedInput, which would change this panel's button alone.
    for (const Commands::RoutePair &r : Commands::MultiRouteTargets(route))
        m_app.ShowRoutedInput(r.output, r.input);
}

// The record already holds the new name when this is called; it is passed on to the Switch page's
// field for the same port.
void VideoWallPortPanel::portRenamed(int index) {
    const PortRecord *r = records.at(index);
    if (r && switchPage)
        switchPage->SetPortName(r->isInput, r->portIndex, r->name);
}

// With controlsRight 600 and contentHeight 520 the window is 640 wide and 400 high; a
// contentHeight of 250 is kept as it is. Without a Switch page it starts at the top.
QRect VideoWallPortPanel::portInfoGeometry(const PortInfoExtent &extent) {
    const int top = switchPage ? switchPage->controlsBottom() : 0;
    return QRect(0, top, extent.controlsRight + 40, std::min(extent.contentHeight, kMaxInfoHeight));
}

QWidget *VideoWallPortPanel::messageOwner() const {
    return m_app.mainWindow.get();
}

// ---- installation -------------------------------------------------------------------------------

void InstallPortPanel(VideoWallApp &app) {
    // The app owns the panel, while the factory and the hooks below hold a bare pointer to it, so
    // they must not be called once the panel is gone.
    app.portPanel = std::make_unique<VideoWallPortPanel>(app);
    VideoWallPortPanel *panel = app.portPanel.get();
    app.setPageFactory(VideoWallWindow::PortInfo, [panel, &app](QWidget *parent) -> QWidget * {
        // The look is filled in before PortInfoWindow is constructed, since the window is handed
        // the panel as its context. It is taken anew from the app's small font each time a window
        // is made.
        panel->look.font = app.gui.smallFont;
        const CharMetrics metrics = MeasureFont(app.gui.smallFont);
        panel->look.cxChar = metrics.cxChar;
        panel->look.cyChar = metrics.cyChar;
        panel->look.icon = [&app](int resourceId) { return app.gui.icons.resource(resourceId); };
        // The window stands in the page's scrolled contents, below its controls.
        QWidget *host = panel->switchPage ? panel->switchPage->content() : parent;
        auto *window = new PortInfoWindow(*panel, host);
        window->hide(); // shown by the layout mode
        return window;
    });
    app.pageHooks.ApplyLayoutMode = [panel] { panel->ApplyLayoutMode(); };
    PortTableHooks &t = app.state.ports.hooks;
    t.UpdatePortSignalFlag = [panel](int port, bool isInput) { panel->UpdatePortSignalFlag(port, isInput); };
    t.UpdatePortFormat = [panel](int port, bool isInput) { panel->UpdatePortBoardType(port, isInput); };
}
