/*
 * Creates the Switch page's controls, fills them from the stored settings, the device state and
 * the current language, and turns wheel and arrow keys into crosspoint paging. The control groups
 * are solved into rectangles, adjusted, and only then made into widgets, which the rest of the
 * code reaches by id through control(). The filling runs at construction and again when the texts
 * are refreshed, so it has to stand repetition. Page numbers, layout mode and the chosen port live
 * in the shared SwitchingContext, whose optional seams are tested before each call.
 */
#include "matrix/switch_page.h"

#include "matrix/crosspoint_view.h"
#include "matrix/drop_down_list.h"
#include "matrix/matrix_pages.h"
#include "matrix/port_button_layout.h"
#include "matrix/port_info_window.h"
#include "matrix/switching_context.h"

#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/files/settings_store.h"
#include "switcher/link/com_port_list.h"
#include "switcher/link/send_command.h"
#include "switcher/link/switcher_links.h"
#include "switcher/toolkit/caption_frame.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/control_page.h"
#include "switcher/toolkit/gui_resources.h"
#include "switcher/toolkit/status_box.h"

#include "platform/designed_fonts.h"
#include "platform/typed_address.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kPresetNameCount = 256;
constexpr int kMainWindowWidth = 1070;
constexpr int kMainWindowMinimumHeight = 555;
constexpr int kRoutingWordWidth = 22;
const QColor kGreyText(100, 100, 100);

} // namespace

// The controls must exist before SizeSwitchPageToWorkArea() measures them and before
// FillSwitchPageControls() writes to them.
SwitchPage::SwitchPage(SwitchingContext &context, QWidget *parent) : QWidget(parent), m_context(context) {
    setFont(context.look.font);
    setFocusPolicy(Qt::StrongFocus);
    // A child widget does not paint its own palette's background by default; without this the page
    // colour set below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kPageColour);
    setPalette(p);
    m_context.switchPage = this;
    CreateSwitchControls();
    SizeSwitchPageToWorkArea();
    FillSwitchPageControls();
}

SwitchPage::~SwitchPage() = default;

// The label placement has to sit between solving and creating: it edits the solved rectangles from
// which the widgets are then made.
bool SwitchPage::CreateSwitchControls() {
    BuildSwitchControlGroups();
    SolveControlLayout(m_groups);
    placeLabelsBesideTheirControls();
    const bool created = CreateControlGroups(m_groups);
    applyLookToControls();
    setChecked(AudioFollowsVideo, m_context.gb_AudioFollowsVideo);
    return created;
}

// "Port" and "Status" stand right-aligned just left of the control they name, as "All outputs to"
// stands before its list; no label reaches past the page's left edge.
void SwitchPage::placeLabelsBesideTheirControls() {
    // Placements and rects run in parallel, so one index serves both. The pointer leads into
    // m_groups, so writing through it changes the layout itself; an id in no group gives null.
    const auto rectOf = [this](int id) -> ControlRect * {
        for (ControlGroup &group : m_groups) {
            for (std::size_t i = 0; i < group.placements.size(); ++i) {
                if (group.placements[i].id == id)
                    return &group.rects[i];
            }
        }
        return nullptr;
    };
    ControlRect *allOutputs = rectOf(AllOutputsToLabel);
    const ControlRect *inputs = rectOf(InputList);
    if (!allOutputs || !inputs)
        return;
    // The distance between "All outputs to" and its list is the pattern for the other two labels.
    // With a gap of 8, a label 40 wide beside a control at left 300 starts at 300 - 8 - 40 = 252.
    const int gap = inputs->left - (allOutputs->left + allOutputs->width);
    for (const auto &[labelId, controlId] :
         {std::pair<int, int>{PortLabel, ComPortList}, std::pair<int, int>{StatusLabel, Connect}}) {
        ControlRect *label = rectOf(labelId);
        const ControlRect *control = rectOf(controlId);
        if (!label || !control)
            continue;
        label->left = control->left - gap - label->width;
        label->top = control->top + (control->height - label->height) / 2;
    }
    for (ControlRect *label : {allOutputs, rectOf(PortLabel), rectOf(StatusLabel)}) {
        if (label && label->left < 0) {
            // Taking the overhang off the width keeps the right edge in place: left -12 and width
            // 60 become left 0 and width 48, still ending at 48.
            label->width += label->left;
            label->left = 0;
        }
    }
}

// Colours and fonts the window procedure gives its controls: grey texts, the routing-mode word in
// the system font with a sunken edge.
void SwitchPage::applyLookToControls() {
    for (int id : {WaitNote, TitleLabel, VersionLabel}) {
        if (QWidget *label = control(id)) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, kGreyText);
            label->setPalette(p);
        }
    }
    if (auto *word = qobject_cast<QLabel *>(control(RoutingModeWord))) {
        word->setFont(Forms::SystemFont());
        word->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    if (auto *ports = dynamic_cast<DropDownList *>(control(ComPortList)))
        ports->aboutToDropDown = [this] { RefreshComPortCombo(); };
    // NM_CLICK and NM_DBLCLK of the device list.
    if (auto *list = qobject_cast<QTreeWidget *>(control(DeviceList))) {
        // The seam is looked up at each click, so it may be set after the page is made. Qt reports
        // a double click's first click on its own, so SelectDevice gets false before it gets true.
        const auto select = [this, list](QTreeWidgetItem *item, bool doubleClick) {
            if (m_context.seams.SelectDevice)
                m_context.seams.SelectDevice(list->indexOfTopLevelItem(item), doubleClick);
        };
        connect(
            list, &QTreeWidget::itemClicked, list, [select](QTreeWidgetItem *item) { select(item, false); });
        connect(list, &QTreeWidget::itemDoubleClicked, list, [select](QTreeWidgetItem *item) {
            select(item, true);
        });
    }
}

QWidget *SwitchPage::control(int id) const {
    return FindControlWindow(m_groups, id);
}

CrosspointView *SwitchPage::crosspoint() const {
    return qobject_cast<CrosspointView *>(control(CrosspointViewId));
}

QPlainTextEdit *SwitchPage::statusBox() const {
    return qobject_cast<QPlainTextEdit *>(control(StatusBox));
}

void SwitchPage::showControl(int id, bool visible) {
    if (QWidget *w = control(id))
        w->setVisible(visible);
}

bool SwitchPage::isChecked(int id) const {
    const auto *button = qobject_cast<QAbstractButton *>(control(id));
    return button && button->isChecked();
}

void SwitchPage::setChecked(int id, bool checked) {
    if (auto *button = qobject_cast<QAbstractButton *>(control(id)))
        button->setChecked(checked);
}

// ---- filling ------------------------------------------------------------------------------------

bool SwitchPage::FillSwitchPageControls() {
    // Runs at construction and from RefreshTexts(). On a 4 × 4 device ShowAudioControls() also
    // sends requests, so a refill clears the routes and reads the device again.
    fillInputAndPresetLists();
    RefreshComPortCombo();
    if (auto *list = qobject_cast<QTreeWidget *>(control(DeviceList))) {
        if (m_context.seams.SetupListView) {
            m_context.seams.SetupListView(list);
        } else {
            list->setHeaderLabels({m_context.text(u"String_DeviceName"),
                                   m_context.text(u"String_IPAddress"),
                                   m_context.text(u"String_MACAddress"),
                                   m_context.text(u"String_Version")});
        }
    }
    const bool serial = m_context.store.userData.matrix_info.ctrl_mode == 0;
    setChecked(serial ? Rs232 : Network, true);
    ShowSwitchPagePart();
    ShowAudioControls(m_context.gi_LayoutMode == LayoutMode::kCrosspoint);
    // The preset lists are filled but kept hidden; the SavePreset and RecallPreset buttons open a
    // dialog instead.
    for (int id : {RecallPresetLabel, SavePresetLabel, RecallPresetList, SavePresetList})
        showControl(id, false);
    showExtraControls();
    return true;
}

void SwitchPage::fillInputAndPresetLists() {
    if (auto *inputs = qobject_cast<QComboBox *>(control(InputList))) {
        // Filled again to word the inputs in a new language: the input the user sent every output
        // to stays shown.
        inputs->clear();
        for (int n = 0; n < m_context.tables.gi_InputNum; ++n)
            inputs->addItem(QStringLiteral("%1 %2").arg(m_context.text(u"String_Input")).arg(n + 1));
        m_inputToAll.filled(inputs);
    }
    RefreshPresetNames();
}

// Gives both preset lists the same names and selects the first again. A count of 0 falls back to
// the default, and a count of 300 would be cut to 256. Without a loaded configuration the names
// are numbered words, counting from 1.
void SwitchPage::RefreshPresetNames() {
    const SettingsStore &store = m_context.store;
    const int offered = m_context.state.gi_PresetCount > 0 ? m_context.state.gi_PresetCount
                                                           : MatrixState::kDefaultPresetCount;
    QStringList names;
    for (int n = 0; n < std::min(offered, kPresetNameCount); ++n)
        names << (store.gb_ConfigLoaded
                      ? store.names.GetRoutePresetName(n)
                      : QStringLiteral("%1 %2").arg(m_context.text(u"String_Mode")).arg(n + 1));
    for (int id : {RecallPresetList, SavePresetList}) {
        if (auto *list = qobject_cast<QComboBox *>(control(id))) {
            list->clear();
            list->addItems(names);
            list->setCurrentIndex(names.isEmpty() ? -1 : 0);
        }
    }
}

// Filled afresh (a port plugged in since shows), the port the user chose stays chosen: the one
// stored is only the choice a start begins with.
void SwitchPage::RefreshComPortCombo() {
    // Until a port is chosen in this run, the stored one is looked for. What FillComPortList()
    // returns becomes the choice and goes straight to the serial link, so list and link agree.
    const QString chosen = m_context.selectedComPort.isEmpty() ? m_context.store.userData.g_wcsCOMPort_Last
                                                               : m_context.selectedComPort;
    m_context.selectedComPort = FillComPortList(
        qobject_cast<QComboBox *>(control(ComPortList)), chosen, m_context.text(u"Hint_NoCommPort"));
    handSerialSettingsToLink();
}

void SwitchPage::showExtraControls() {
    const bool extra = m_context.gb_ExtraControls;
    for (int id : {TcpServerLabel,
                   RemotePortLabel,
                   ManualPort,
                   ManualAddress,
                   ManualConnect,
                   TestMatrix,
                   AppAutoConnect})
        showControl(id, extra);
    setChecked(AppAutoConnect, m_context.store.userData.g_AppAutoConnectFlag != 0);
}

void SwitchPage::ClearExtraControls() {
    m_context.gb_ExtraControls = false;
    showExtraControls();
}

void SwitchPage::ShowSwitchPagePart() {
    const bool serial = m_context.store.userData.matrix_info.ctrl_mode == 0;
    showControl(FindViaLan, !serial);
    showControl(FindViaRs232, serial);
}

// Only the left side is padded: "Video" with its 5 letters gets (22 - 5) / 2 = 8 spaces in front.
// A word longer than 22 characters gets none.
QString SwitchPage::routingModeWord() const {
    const QString word =
        m_context.text(m_context.state.gb_AudioControl ? u"String_Audio_Control_Mode" : u"String_Video");
    return QString((kRoutingWordWidth - word.size()) / 2, QLatin1Char(' ')) + word;
}

// The status box loses its old lines rather than having them reworded. The refill comes last and
// words the lists and the routing-mode word anew.
void SwitchPage::RefreshTexts() {
    SetControlGroupTexts(m_groups);
    AppendStatusText(QString(), true);
    if (CrosspointView *view = crosspoint())
        view->ResetPortLabels();
    FillSwitchPageControls();
}

// ---- status text --------------------------------------------------------------------------------

void SwitchPage::AppendStatusText(const QString &text, bool clear) {
    AppendToStatusBox(statusBox(), text, clear);
}

// ---- the main window's size ---------------------------------------------------------------------

QRect SwitchPage::mainWindowRect() const {
    // The window reaches below the search button and the version line under the status box.
    int findBottom = 0;
    // FindViaLan comes from the base class's enum and VersionLabel from this one's, so the casts
    // give the list one type. A hidden widget keeps its geometry, so the button counts even while
    // the serial link hides it.
    for (int id : {int(FindViaLan), int(VersionLabel)}) {
        if (const QWidget *lowest = control(id))
            findBottom = std::max(findBottom, lowest->geometry().y() + lowest->geometry().height());
    }
    const int pageTop = m_context.seams.PageTop ? m_context.seams.PageTop() : 0;
    // The window's own frame: the caption strip above the client area and the border below it.
    const int frame = CaptionFrame::kCaptionHeight + CaptionFrame::kBorder;
    // A lowest edge at 600 and a page top of 40 give, with 8 outputs, 10 + 10 + 600 + 40 = 660
    // plus the frame; with more outputs, 10 less.
    const int height =
        std::max(kMainWindowMinimumHeight,
                 (m_context.tables.gi_OutputNum <= 8 ? 10 : 0) + frame + 10 + findBottom + pageTop);
    QRect area(0, 0, kMainWindowWidth, height);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // A screen too short for the whole page keeps the window on it; the page then scrolls.
        const QRect work = screen->availableGeometry();
        // Only the height gives way to the screen, and it does so before the centring, which needs
        // the final size.
        area.setHeight(std::min(height, work.height()));
        area.moveCenter(work.center());
    }
    return area;
}

void SwitchPage::SizeSwitchPageToWorkArea() {
    if (m_context.seams.SetMainWindowRect)
        m_context.seams.SetMainWindowRect(mainWindowRect());
}

// Makes the typed address the link's endpoint, as a TCP client with the one typed port at both
// ends. Endpoint fields not set here keep their values. Text that is no number gives port 0, and
// underscores are dropped from the address before parsing.
void SwitchPage::ApplyManualAddress() {
    const auto *port = qobject_cast<QLineEdit *>(control(ManualPort));
    const auto *address = qobject_cast<QLineEdit *>(control(ManualAddress));
    NetworkEndpoint endpoint = m_context.links.networkEndpoint();
    const quint16 number = port ? quint16(port->text().toUInt()) : 0;
    endpoint.remotePort = number;
    endpoint.localPort = number;
    endpoint.remoteAddress =
        ParseTypedAddress(address ? address->text().remove(QLatin1Char('_')) : QString());
    endpoint.server = false;
    endpoint.tcp = true;
    m_context.links.setNetworkEndpoint(endpoint);
}

// ---- keys, wheel and mouse ----------------------------------------------------------------------

void SwitchPage::keyPressEvent(QKeyEvent *event) {
    // Arrow keys go through Command(), and so through the busy gate, with a non-zero parameter
    // since 0 would be ignored. Other keys are left to the parent widget.
    const std::optional<int> id = ArrowCommand(PreviousInputPage, event->key());
    if (m_context.gi_LayoutMode == LayoutMode::kCrosspoint && id) {
        Command(*id, kFromArrowKey);
        return;
    }
    event->ignore();
}

// Outside the crosspoint layout the wheel belongs to the port-info window, if there is one. In it,
// the wheel turns the output pages and, with Ctrl alone held, the input pages; when the outputs
// fit on one page it turns the input pages either way.
void SwitchPage::wheelEvent(QWheelEvent *event) {
    if (m_context.gi_LayoutMode != LayoutMode::kCrosspoint) {
        if (m_context.portInfo)
            QCoreApplication::sendEvent(m_context.portInfo, event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const bool outputs =
        m_context.tables.gi_OutputNum > Crosspoint::kPageSize && event->modifiers() != Qt::ControlModifier;
    // The reference changes the shared page number itself, so ShowCrosspointPage() has to follow
    // to draw it. One event turns one page, however large its delta.
    int &page = outputs ? m_context.gi_OutputPage : m_context.gi_InputPage;
    page += delta > 0 ? -1 : 1; // away from the user: the previous page
    if (CrosspointView *view = crosspoint())
        view->ShowCrosspointPage();
    setFocus();
    event->accept();
}

void SwitchPage::mousePressEvent(QMouseEvent *event) {
    event->accept();
}

void SwitchPage::mouseReleaseEvent(QMouseEvent *) {
    setFocus();
}
