#include "videowall/videowall_switch_page.h"

#include "videowall/videowall_app.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_port_panel.h"

#include "switcher/toolkit/name_edit.h"

#include "switcher/device/reply_hooks.h"
#include "switcher/link/com_port_list.h"
#include "switcher/network/device_list_binding.h"
#include "switcher/pages/factory_reset_question.h"
#include "switcher/shell/main_tab_control.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/status_box.h"

#include "platform/designed_fonts.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

using namespace ControlStyle;

constexpr int kAbsolute = 0x88;
constexpr int kCornerX = 118;
constexpr int kCornerY = 44;
constexpr int kTitleY = 22;
/// Room between a section's last column and the next section's name column.
constexpr int kSectionGap = 28;
constexpr int kSectionWidth = 3 * RouteCell::kWidth + kSectionGap + VideoWallSwitchPage::kNameWidth;
constexpr int kAlpha = 235;
/// Output 1's name field, typed in place: no border, no scroll bar.
constexpr uint32_t kTypedName = kChild | kVisible;
/// Every other name field: shown read-only in the status box's kind of edit.
constexpr uint32_t kShownName = kBorder | kVScroll | kEditMultiline | kEditReadOnly;
/// Between a shown name's text and its border (a status box keeps more).
constexpr int kNameMargin = 1;
const QString kDeviceListClass = QStringLiteral("VwDeviceList");

int SectionX(int group) {
    return kCornerX + group * kSectionWidth;
}

void RegisterPageClasses() {
    RegisterNameEditClass();
    if (IsControlClassRegistered(kDeviceListClass))
        return;
    RegisterControlClass(kDeviceListClass, [](QWidget *parent, uint32_t, uint32_t, void *) -> QWidget * {
        return MakeFoundDeviceListView(parent);
    });
}

} // namespace

VideoWallSwitchPage::VideoWallSwitchPage(VideoWallApp &app, QWidget *parent)
    : QScrollArea(parent), m_app(app), m_content(new QWidget) {
    // The page and everything on it take the main font, as every other page does; the content
    // takes it too, as its cells are made before it is put into the page.
    setFont(app.gui.smallFont);
    m_content->setFont(app.gui.smallFont);
    setFrameShape(QFrame::NoFrame);
    // The page is never smaller than its contents: the main window's page area scrolls it, so the
    // port information window below the controls lies behind no scroll bar of the page's own.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWindowOpacity(kAlpha / 255.0);
    m_units = std::max(app.state.chain.count, 1);
    m_grid = std::make_unique<RouteGrid>(app.state.gi_OutputNum, m_units);
    BuildControlGroups();
    createGrid();
    placeSectionLabels();
    FillSwitchCombos();
    setWidget(m_content);
    setWidgetResizable(false);
    if (app.portPanel)
        app.portPanel->CreatePortRecords(*this);
    plugHooks();
    SizeSwitchPageToWorkArea();
}

VideoWallSwitchPage::~VideoWallSwitchPage() {
    if (m_plugged)
        Unplug(); // a page the shell let go of earlier must not unplug its successor
}

// ---- layout -------------------------------------------------------------------------------------

void VideoWallSwitchPage::BuildControlGroups() {
    RegisterPageClasses();
    const int line = fontMetrics().height();
    const int buttonHeight = line + 8;
    const int o = m_app.state.gi_OutputNum;
    const int rows = std::max(o, m_units) + 1;
    m_gridBottom = kCornerY + rows * RouteCell::kHeight + 12;
    const int y0 = m_gridBottom;
    const int y1 = y0 + buttonHeight + 10;
    const int box = 2 * (line + 8);
    const int y2 = y1 + box + 8;
    const int y3 = y2 + 75 + 6;
    const int noteY = y2 + 95 + 4; // below the status log
    const auto key = [this](const char *k, const char *english) {
        return [this, k, english] { return text(k, english); };
    };
    const uint32_t v = kChild | kVisible;
    const uint32_t hidden = kChild;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t right = v | kStaticRight | kStaticCentreVertically;

    std::vector<ControlPlace> statics = {
        {AllOutputsToLabel,
         0,
         kAbsolute,
         6,
         y0,
         151,
         buttonHeight,
         right,
         0,
         key("String_Allset", "All Outputs to")},
        {2023, 0, kAbsolute, 0, 0, 60, line, hidden, 0, key("String_Recall", "Recall")},
        {2024, 0, kAbsolute, 0, 0, 60, line, hidden, 0, key("String_SaveAs", "SaveAs")},
        {PortLabel, 0, kAbsolute, 380, y1 + 8, 60, buttonHeight, right, 0, key("String_Port", "Port")},
        {StatusLabel, 0, kAbsolute, 572, y1 + 8, 60, buttonHeight, right, 0, key("String_Status", "Status")},
        {WaitNote,
         0,
         kAbsolute,
         580,
         noteY,
         300,
         20,
         v,
         0,
         key("Note_PleaseWaitUntilReadDone", "Please wait until all the data is read")},
        {2039, 0, kAbsolute, 0, 0, 120, line, hidden, 0, key("String_Audio_Switch_Mode", "Switch Mode")},
        {VersionText,
         0,
         kAbsolute,
         880,
         noteY,
         160,
         20,
         right,
         0,
         [this] { return QStringLiteral("Veltaro VideoWall v%1").arg(m_app.gui.versionText); }},
    };
    std::vector<ControlPlace> edits = {
        {StatusBox, 0, kAbsolute, 580, y2, 450, 95, v | kBorder | kVScroll | kEditMultiline | kEditReadOnly},
    };
    std::vector<ControlPlace> names;
    BuildSwitchControls(statics, names);
    // Output 1's name is typed in place; the other names are edits of the status box's kind.
    std::vector<ControlPlace> typedName(names.begin(), names.begin() + 1);
    edits.insert(edits.end(), names.begin() + 1, names.end());

    std::vector<ControlPlace> buttons = {
        {Edid, 0, kAbsolute, 260, y0, 120, buttonHeight, push, 0, key("Button_EDID", "EDID")},
        {Connect,
         0,
         kAbsolute,
         638,
         y1 + 4,
         130,
         buttonHeight,
         push,
         0,
         [this] {
             return text(m_app.commandLinkOpen() ? "String_Connected" : "String_Disconnected",
                         "Disconnected");
         }},
        {FactoryReset,
         0,
         kAbsolute,
         390,
         y0,
         120,
         buttonHeight,
         hidden | kPushButton,
         0,
         key("Button_Reset", "Factory Reset")},
        {FindViaLan,
         0,
         kAbsolute,
         6,
         y3,
         130,
         buttonHeight,
         push,
         0,
         key("Button_SearchDevice", "Find via LAN")},
        {ConnectionType,
         0,
         kAbsolute,
         6,
         y1,
         365,
         box,
         v | kGroupBox,
         0,
         key("String_OP_Type", "Connection type")},
        {Rs232,
         0,
         kAbsolute,
         26,
         y1 + line + 4,
         88,
         line + 4,
         v | kTabStop | kAutoRadioButton,
         0,
         key("String_OP_UART", "RS-232")},
        {Network,
         0,
         kAbsolute,
         140,
         y1 + line + 4,
         98,
         line + 4,
         v | kTabStop | kAutoRadioButton,
         0,
         key("String_OP_NET", "Network")},
        {FindViaRs232,
         0,
         kAbsolute,
         6,
         y3,
         130,
         buttonHeight,
         push,
         0,
         key("Button_FindViaUART", "Find via RS-232")},
        {2014, 0, kAbsolute, 0, 0, 20, 20, hidden | kPushButton},
        {2015, 0, kAbsolute, 0, 0, 20, 20, hidden | kPushButton},
        {2016, 0, kAbsolute, 0, 0, 20, 20, hidden | kPushButton},
        {2017, 0, kAbsolute, 0, 0, 20, 20, hidden | kPushButton},
        {2018, 0, kAbsolute, 0, 0, 80, 20, hidden | kPushButton, 0, key("Button_Switch_UI", "Switch UI")},
        {AudioOnly,
         0,
         kAbsolute,
         600,
         y0,
         181,
         line + 11,
         hidden | kPushButton,
         0,
         key("String_Audio_Only_Unvailable", "Audio Only Unavailable")},
        {2020,
         0,
         kAbsolute,
         0,
         0,
         100,
         line,
         hidden | kAutoRadioButton,
         0,
         [] { return QStringLiteral("Follow Video"); }},
        {2021,
         0,
         kAbsolute,
         0,
         0,
         100,
         line,
         hidden | kAutoRadioButton,
         0,
         [] { return QStringLiteral("Manual"); }},
    };
    const uint32_t list = v | kTabStop | kComboDropDownList;
    std::vector<ControlPlace> combos = {
        {AllOutputsTo, 0, kAbsolute, 163, y0, 80, buttonHeight, list},
        {ModeA, 0, kAbsolute, 0, 0, 80, buttonHeight, kChild | kComboDropDownList},
        {ModeB, 0, kAbsolute, 0, 0, 80, buttonHeight, kChild | kComboDropDownList},
        {ComPortList, 0, kAbsolute, 446, y1 + 4, 120, buttonHeight, list},
    };
    std::vector<ControlPlace> lists = {{DeviceList, 0, kAbsolute, 6, y2, 562, 75, v | kBorder}};

    FillControlGroup(m_groups[0], QStringLiteral("Static"), statics, {});
    FillControlGroup(m_groups[1], QStringLiteral("Button"), buttons, {});
    FillControlGroup(m_groups[2], QStringLiteral("ComboBox"), combos, {});
    FillControlGroup(m_groups[3], kDeviceListClass, lists, {});
    FillControlGroup(m_groups[4], QStringLiteral("Edit"), edits, {});
    FillControlGroup(m_groups[5], kNameEditClass, typedName, {});
    GroupSetting setting{
        m_content, 6 * fontMetrics().averageCharWidth(), line + 10, font(), [this](int32_t id, int32_t code) {
            if (code == ControlNotify::kClicked)
                Command(id, 0);
            else if (code == ControlNotify::kSelEndOk)
                onComboChosen(id);
        }};
    for (ControlGroup &group : m_groups) {
        group.parent = setting.parent;
        group.horizontalGap = setting.horizontalGap;
        group.verticalGap = setting.verticalGap;
        group.applyFont = [this](QWidget *c) { SetControlFont(c, font()); };
        group.commandSink = setting.commandSink;
    }
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    m_controlsBottom = std::max(y3 + buttonHeight, noteY + 20) + 10;
    m_content->resize(kPageWidth, m_controlsBottom);
    for (int k = 0; k < int(m_names.size()); ++k)
        m_names[std::size_t(k)] = FindControlWindow(m_groups, FirstNameField + k);
    // A name shown read-only keeps its vertical scroll bar whether or not it has lines to scroll,
    // and a margin small enough to leave its first line whole inside the border.
    for (std::size_t k = 1; k < m_names.size(); ++k)
        if (auto *shown = qobject_cast<QPlainTextEdit *>(m_names[k])) {
            shown->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            shown->document()->setDocumentMargin(kNameMargin);
        }
    rememberGivenNames();
}

void VideoWallSwitchPage::rememberGivenNames() {
    m_givenNames.assign(m_names.size(), QString());
    for (std::size_t k = 0; k < m_names.size(); ++k)
        m_givenNames[k] = nameText(int(k));
}

// The grid's name fields, section titles and hidden input names, in the names table's order.
void VideoWallSwitchPage::BuildSwitchControls(std::vector<ControlPlace> &statics,
                                              std::vector<ControlPlace> &names) {
    const int o = m_app.state.gi_OutputNum;
    const int u = m_units;
    const int count = o + 2 * u + 6;
    m_names.assign(std::size_t(count), nullptr);
    const int sectionRows[] = {o, u, u};
    int k = 0;
    for (int group = 0; group < 3; ++group) {
        const int x = SectionX(group);
        for (int row = 0; row < sectionRows[group]; ++row, ++k)
            names.push_back({FirstNameField + k,
                             0,
                             kAbsolute,
                             x - kNameWidth - 4,
                             kCornerY + (row + 1) * RouteCell::kHeight,
                             kNameWidth,
                             RouteCell::kHeight,
                             k == 0 ? kTypedName : kChild | kVisible | kShownName,
                             0,
                             [this, k] { return defaultName(k); }});
        for (int input = 0; input < 2; ++input, ++k)
            names.push_back({FirstNameField + k,
                             0,
                             kAbsolute,
                             x + (input + 1) * RouteCell::kWidth,
                             kTitleY,
                             RouteCell::kWidth,
                             RouteCell::kHeight,
                             kChild | kShownName,
                             0,
                             [this, k] { return defaultName(k); }});
    }
    const int titles[] = {VideoTitle, LoopTitle, AudioTitle};
    const char *titleKeys[][2] = {{"String_Output_Title", "Video outputs"},
                                  {"String_LoopOut_Title", "Loop out"},
                                  {"String_AudioOut_Title", "Audio output"}};
    for (int group = 0; group < 3; ++group) {
        const int x = SectionX(group);
        const char *titleKey = titleKeys[group][0];
        const char *titleText = titleKeys[group][1];
        statics.push_back({titles[group],
                           0,
                           kAbsolute,
                           x - kNameWidth - 4,
                           kTitleY,
                           kNameWidth,
                           RouteCell::kHeight,
                           kChild | kVisible | kStaticCenter | kStaticCentreVertically,
                           0,
                           [this, titleKey, titleText] { return text(titleKey, titleText); }});
        statics.push_back({2040 + group,
                           0,
                           kAbsolute,
                           x + RouteCell::kWidth,
                           kTitleY,
                           2 * RouteCell::kWidth,
                           RouteCell::kHeight,
                           kChild | kVisible | kStaticCenter | kStaticCentreVertically,
                           0,
                           [this] { return text("String_Input_Title", "Inputs"); }});
    }
}

void VideoWallSwitchPage::createGrid() {
    int k = 0;
    for (SwitchButton &record : m_grid->records()) {
        const int group = record.index < m_grid->sectionStart(1)   ? 0
                          : record.index < m_grid->sectionStart(2) ? 1
                                                                   : 2;
        const int rowInSection = (record.index - m_grid->sectionStart(group)) / 3;
        auto *cell = new RouteCell(
            record, [this](SwitchButton &b) { onCellClicked(b); }, *m_app.program.clock, m_content);
        cell->setProperty("controlId", FirstGridCell + k++);
        cell->move(SectionX(group) + (record.column + 1) * RouteCell::kWidth,
                   kCornerY + rowInSection * RouteCell::kHeight);
    }
}

// The section labels take the label font; their text stays with the window.
void VideoWallSwitchPage::placeSectionLabels() {
    QFont labelFont = Forms::DesignedPixelFont(QStringLiteral("Arial"), 14);
    labelFont.setWeight(QFont::Medium);
    // The colour through the palette: a style sheet would bring the style-sheet engine to the
    // program's start for six captions.
    for (int id : {int(VideoTitle), int(LoopTitle), int(AudioTitle), 2040, 2041, 2042})
        if (auto *label = qobject_cast<QLabel *>(control(id))) {
            label->setFont(labelFont);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(50, 50, 50));
            label->setPalette(palette);
        }
}

void VideoWallSwitchPage::FillSwitchCombos() {
    if (auto *inputs = qobject_cast<QComboBox *>(control(AllOutputsTo))) {
        // Filled again at a change of language, and made anew when the page is laid out for the
        // chain: it shows the input every output was sent to.
        inputs->clear();
        inputs->addItems({QStringLiteral("HD A"), QStringLiteral("HD B")});
        m_app.allOutputsInput.filled(inputs);
    }
    FillModeCombos();
    fillComPortList();
    if (auto *list = qobject_cast<QTreeWidget *>(control(DeviceList))) {
        const DeviceListBinding::Text listText = [this](const QString &k, const QString &english) {
            return m_app.languageText(k, english);
        };
        m_deviceList =
            DeviceListBinding::Bind(list, *m_app.network, NetworkModule::kSwitchPageSlot, 562, listText);
        m_deviceList->rowActivated = [this](int row) { m_app.network->SelectDevice(row); };
    }
    showLinkButtons();
}

// The page holds its contents whole (the page area scrolls what the window cannot show), and the
// main window takes the size that shows the largest page whole, within the screen's available area.
void VideoWallSwitchPage::SizeSwitchPageToWorkArea() {
    setMinimumSize(m_content->size());
    if (!m_app.mainWindow)
        return;
    m_app.mainWindow->setLeastSize(WindowSizeForPage(m_app.mainWindow->chromeSize().height()));
    m_app.mainWindow->FitWindowToPages();
}

// The page never scrolls itself: the keys with which a scroll area scrolls (Page Up, Page Down, the
// arrows) pass on to the main window's page area, which scrolls the page.
void VideoWallSwitchPage::keyPressEvent(QKeyEvent *event) {
    QWidget::keyPressEvent(event);
}

QSize VideoWallSwitchPage::WindowSizeForPage(int chromeHeight) const {
    constexpr int kMargin = 10;
    constexpr int kFewOutputs = 8;
    const QWidget *lan = control(FindViaLan);
    const int lanBottom = lan != nullptr ? lan->geometry().bottom() + 1 : m_controlsBottom;
    const int height =
        (m_app.state.gi_OutputNum <= kFewOutputs ? kMargin : 0) + kMargin + lanBottom + chromeHeight;
    return {kPageWidth, std::clamp(height, kLeastWindowHeight, kMostWindowHeight)};
}

void VideoWallSwitchPage::fillComPortList() {
    if (auto *ports = qobject_cast<QComboBox *>(control(ComPortList)))
        FillComPortList(ports, m_app.store.settings.g_wcsCOMPort_Last, text("Hint_NoComPort", ""));
}

void VideoWallSwitchPage::FillModeCombos() {
    const int modes = m_app.state.giModeCount > 0 ? m_app.state.giModeCount : 8;
    for (int id : {int(ModeA), int(ModeB)})
        if (auto *combo = qobject_cast<QComboBox *>(control(id))) {
            combo->clear();
            for (int n = 1; n <= modes; ++n)
                combo->addItem(QStringLiteral("%1%2").arg(text("String_Mode", "Mode")).arg(n));
            combo->setCurrentIndex(0);
        }
}

void VideoWallSwitchPage::showLinkButtons() {
    const int mode = m_app.store.settings.ctrl_mode;
    if (auto *serial = qobject_cast<QAbstractButton *>(control(Rs232)))
        serial->setChecked(mode == kSerialLink);
    if (auto *network = qobject_cast<QAbstractButton *>(control(Network)))
        network->setChecked(mode == kNetworkLink);
    if (QWidget *lan = control(FindViaLan))
        lan->setVisible(mode == kNetworkLink);
    if (QWidget *uart = control(FindViaRs232))
        uart->setVisible(mode == kSerialLink);
    if (QWidget *edid = control(Edid))
        edid->setVisible(m_app.state.gi_ModelIndex >= 0);
}

// ---- hooks ------------------------------------------------------------------------------------

void VideoWallSwitchPage::plugHooks() {
    VideoWallReplyHooks &pages = m_app.dispatcher.pages;
    pages.InvalidateSwitchButton = [this](int row, int column, int group) {
        m_grid->InvalidateSwitchButton(row, column, group);
    };
    pages.FillModeCombos = [this] { FillModeCombos(); };
    VideoWallPageHooks &h = m_app.pageHooks;
    h.AppendStatusText = [this](const QString &text, bool clear) {
        AppendToStatusBox(qobject_cast<QPlainTextEdit *>(control(StatusBox)), text, clear);
    };
    h.StatusBoxText = [this] {
        const auto *box = qobject_cast<QPlainTextEdit *>(control(StatusBox));
        return box ? box->toPlainText() : QString();
    };
    h.SetConnectedState = [this](LinkKind kind, bool connected) {
        if (int(kind) == m_app.store.settings.ctrl_mode)
            setConnected(connected);
    };
    h.PortLabel = [this](int k) { return GetLabelText(k); };
    h.SizeSwitchPageToWorkArea = [this] { SizeSwitchPageToWorkArea(); };
    h.FillComPortList = [this] { fillComPortList(); };
    m_plugged = true;
}

void VideoWallSwitchPage::Unplug() {
    m_plugged = false;
    VideoWallReplyHooks &pages = m_app.dispatcher.pages;
    pages.InvalidateSwitchButton = {};
    pages.FillModeCombos = {};
    VideoWallPageHooks &h = m_app.pageHooks;
    h.AppendStatusText = {};
    h.StatusBoxText = {};
    h.SetConnectedState = {};
    h.PortLabel = {};
    h.SizeSwitchPageToWorkArea = {};
    h.FillComPortList = {};
}

void VideoWallSwitchPage::setConnected(bool connected) {
    SetControlText(control(Connect),
                   text(connected ? "String_Connected" : "String_Disconnected", "Disconnected"));
    if (!connected)
        ResetSwitchButtons();
}

// ---- commands ---------------------------------------------------------------------------------

void VideoWallSwitchPage::Command(int id, int parameter) {
    // A click waits for the busy gate; the program's own commands (-1) do not.
    const bool click = parameter != -1;
    if (click && id >= FactoryReset && id <= FindViaRs232 && m_app.mainWindow &&
        !m_app.mainWindow->BusyGate())
        return;
    OnSharedCommand(id);
}

void VideoWallSwitchPage::openEdidWindow() {
    if (m_app.state.gi_ModelIndex < 0 || !m_app.mainWindow)
        return;
    QWidget *edid = m_app.window(VideoWallWindow::Edid);
    if (!edid)
        edid = m_app.classes.CreatePageWindow(
            m_app.program.descriptors, VideoWallWindow::Edid, m_app.mainWindow.get(), m_app.store.language);
    if (edid)
        edid->show();
}

void VideoWallSwitchPage::findViaLan() {
    m_app.network->ClearDeviceList();
}

void VideoWallSwitchPage::findViaRs232() {
    m_app.network->ResetDeviceList();
    m_app.SendCommand(VideoWallCommands::RequestModuleSettings());
}

void VideoWallSwitchPage::onComboChosen(int id) {
    auto *combo = qobject_cast<QComboBox *>(control(id));
    if (!combo || combo->currentIndex() < 0)
        return;
    if (id == AllOutputsTo)
        routeAllOutputsTo();
    else if (id == ComPortList) {
        m_app.store.settings.g_wcsCOMPort_Last = combo->currentText().left(260);
        handSerialSettingsToLink(m_app.store.settings.g_wcsCOMPort_Last);
    }
}

// The route names no unit: it goes out whether or not the chain is known (on a closed link, once the
// link has opened).  Once queued it is taken as made, as a route button's is: every output's
// screens on the Video Wall page show the input, and a layout saved now keeps it.
void VideoWallSwitchPage::routeAllOutputsTo() {
    m_app.allOutputsInput.send(qobject_cast<QComboBox *>(control(AllOutputsTo)), [this](int input) {
        if (!m_app.SendRequest(VideoWallCommands::REQ_ROUTE_TO_ALL, input))
            return false;
        for (int output = 0; output < m_app.state.gi_OutputNum; ++output)
            m_app.ShowRoutedInput(output, input);
        return true;
    });
}

// The port chosen here is the one the serial link opens, also for a command before "Connect".
void VideoWallSwitchPage::handSerialSettingsToLink(const QString &port) {
    const VideoWallSettings &s = m_app.store.settings;
    m_app.links.setSerialSettings(
        {ComPortPath(port), s.g_iIndex_BaudRate, s.g_iIndex_DataBit, s.g_iIndex_Parity, s.g_iIndex_StopBit});
}

void VideoWallSwitchPage::connectLink() {
    bool opened = false;
    if (m_app.store.settings.ctrl_mode == kSerialLink) {
        auto *ports = qobject_cast<QComboBox *>(control(ComPortList));
        const QString port = ports ? ports->currentText().left(260) : QString();
        if (port.isEmpty()) {
            Forms::MsgBox(text("Hint_PleaseSelectPort", "Please select COM port"),
                          Forms::MsgButtons::Ok,
                          Forms::MsgIcon::Exclamation,
                          text("String_AppName", "Video Wall Controller"),
                          1,
                          this);
            return;
        }
        handSerialSettingsToLink(port);
        // The port it opens is kept (VideoWallApp::serialPortOpened).
        opened = m_app.links.OpenSerialLink();
    } else {
        opened = m_app.links.ToggleNetworkLink();
    }
    forgetChain();
    if (opened)
        m_app.SendRequest(VideoWallCommands::REQ_READ_ALL, 0);
    update();
}

// The units are read again after the reset: the read waits on the link behind the reset, so it
// starts once the units have taken it, and its lines fill the status box.  The reset needs units
// the program knows on the open link; on a closed one the link would open with a read of the chain
// ahead of the reset, so the user is asked to connect first.
void VideoWallSwitchPage::factoryReset() {
    if (m_app.state.gi_ModelIndex < 0 || !m_app.state.chain.detected || !m_app.commandLinkOpen()) {
        m_app.TellChainUnknown("Hint_ResetChainUnknown");
        return;
    }
    const bool spliced = m_app.pageHooks.HasSplicedScreen && m_app.pageHooks.HasSplicedScreen();
    if (!AskFactoryReset(m_app.store.language, spliced, this, this))
        return;
    m_app.store.osd.gbSyncTime = 0;
    forgetChain();
    // A link that closed while the question was open opens again with its own read, once.
    if (m_app.SendRequest(VideoWallCommands::REQ_FACTORY_RESET, 0) && !m_app.links.readAllStarting())
        m_app.SendRequest(VideoWallCommands::REQ_READ_ALL, 0);
}

void VideoWallSwitchPage::chooseLinkType(int mode) {
    m_app.state.gb_DeviceAnswered = false;
    m_app.state.giDeviceLayoutCount = 0;
    m_app.state.chain.ClearChainTable();
    if (m_app.store.settings.ctrl_mode == mode)
        return;
    m_app.store.settings.ctrl_mode = mode;
    m_app.links.setCtrlMode(mode);
    ResetSwitchButtons();
    m_app.state.ports.ResetPortTables();
    if (mode == kSerialLink)
        m_app.links.ClearSerialTxQueue();
    else
        m_app.links.ClearNetworkTxQueue();
    if (m_app.commandLinkOpen())
        m_app.SendRequest(VideoWallCommands::REQ_READ_ALL, 0);
    setConnected(m_app.commandLinkOpen());
    showLinkButtons();
}

// Each cell's command goes to one unit: the unit that holds the output, or the unit of the row.
// On an open link, every cell says the same while its unit is not known: the chain box, with the
// chain read again.  On a closed link, the loop-out and audio cells first ask for the connection
// until a unit has answered.
void VideoWallSwitchPage::onCellClicked(SwitchButton &cell) {
    if (m_app.mainWindow && !m_app.mainWindow->BusyGate())
        return;
    const bool videoOutput = cell.kind == SwitchButton::VideoOutput;
    if (!videoOutput && !m_app.state.gb_DeviceAnswered && !m_app.commandLinkOpen()) {
        Forms::MsgBox(text("Hint_DeviceNotConnected", "Please connect to the device"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Exclamation,
                      text("String_AppName", "Video Wall Controller"),
                      1,
                      m_app.mainWindow.get());
        return;
    }
    const DeviceCommand command = cellCommand(cell);
    if (!command.isValid()) {
        m_app.TellChainUnknown();
        return;
    }
    if (!videoOutput) {
        m_app.SendCommand(command);
        return;
    }
    cell.state = SwitchButton::WaitingRed;
    if (m_app.SendCommand(command))
        m_app.ShowRoutedInput(cell.row, cell.column);
}

DeviceCommand VideoWallSwitchPage::cellCommand(const SwitchButton &cell) const {
    const ChainTable &chain = m_app.state.chain;
    switch (cell.kind) {
    case SwitchButton::VideoOutput:
        return VideoWallCommands::Route(chain, cell.row, cell.column, m_app.state.gb_RouteByNumber);
    case SwitchButton::AudioOutput:
        return VideoWallCommands::InputSource(chain, cell.column, cell.row);
    case SwitchButton::LoopOut:
        return VideoWallCommands::LoopOut(chain, cell.column, cell.row);
    default:
        return {};
    }
}

void VideoWallSwitchPage::forgetChain() {
    m_app.state.gb_DeviceAnswered = false;
    m_app.state.giDeviceLayoutCount = 0;
    m_app.state.chain.ClearChainTable();
    ResetSwitchButtons();
    // The chain that answers next may be another: nothing of this one's ports stays shown.
    m_app.state.ports.ResetPortTables();
}

void VideoWallSwitchPage::ResetSwitchButtons() {
    m_grid->ResetSwitchButtons();
    update();
}

// ---- texts ------------------------------------------------------------------------------------

void VideoWallSwitchPage::RefreshTexts() {
    if (QPlainTextEdit *box = qobject_cast<QPlainTextEdit *>(control(StatusBox)))
        box->clear();
    // A name given since the page showed its names (typed, or stored with Modify) lives only in
    // its field until config.ini is written: it stays; the names the page gave follow the language,
    // and so does an emptied field, which holds no name (none is stored from it).
    std::vector<std::optional<QString>> given(m_names.size());
    for (std::size_t k = 0; k < m_names.size(); ++k)
        if (GetLabelText(int(k)) && nameText(int(k)) != m_givenNames[k])
            given[k] = nameText(int(k));
    SetControlGroupTexts(m_groups);
    rememberGivenNames(); // what the page gave, before the user's names go back
    for (std::size_t k = 0; k < m_names.size(); ++k)
        if (given[k])
            SetControlText(m_names[k], *given[k]);
    FillSwitchCombos();
    setConnected(m_app.commandLinkOpen());
}

QString VideoWallSwitchPage::text(const char *key, const char *english) const {
    return m_app.languageText(QString::fromLatin1(key), QString::fromUtf8(english));
}

/// Name field k: the user's name once config.ini was read or written, else "HDMI n", "B/MAIN n", "Audio
/// Output n" (in the language in force) or "HD A"/"HD B".
QString VideoWallSwitchPage::defaultName(int k) const {
    if (m_app.store.gb_ConfigLoaded && m_app.store.names.hasOwnName(k))
        return m_app.store.names.portName(k);
    const int o = m_app.state.gi_OutputNum;
    const int u = m_units;
    const auto letter = [](int i) { return QStringLiteral("HD %1").arg(QChar(u'A' + i)); };
    if (k < o)
        return QStringLiteral("HDMI %1").arg(k + 1);
    if (k < o + 2)
        return letter(k - o);
    if (k < o + 2 + u)
        return QStringLiteral("B/MAIN %1").arg(k - o - 1);
    if (k < o + u + 4)
        return letter(k - o - u - 2);
    if (k < o + 2 * u + 4)
        return m_app.store.defaultName(AudioOutputPlace(k - o - u - 4));
    return letter(k - o - 2 * u - 4);
}

// ---- the port information window below the controls ------------------------------------------

void VideoWallSwitchPage::ReserveRoomBelow(const QSize &size) {
    const int width = std::max(kPageWidth, size.width());
    m_content->resize(width, m_controlsBottom + (size.isEmpty() ? 0 : size.height() + 10));
    SizeSwitchPageToWorkArea();
}

void VideoWallSwitchPage::SetPortName(bool isInput, int n, const QString &name) {
    const int o = m_app.state.gi_OutputNum;
    if (n < 0 || (isInput ? n >= 2 : n >= o))
        return;
    if (QWidget *field = nameField(isInput ? o + n : n))
        SetControlText(field, name);
}

// ---- lookups ----------------------------------------------------------------------------------

QWidget *VideoWallSwitchPage::control(int id) const {
    return FindControlWindow(m_groups, id);
}

QWidget *VideoWallSwitchPage::nameField(int k) const {
    return k >= 0 && k < int(m_names.size()) ? m_names[std::size_t(k)] : nullptr;
}

NameEdit *VideoWallSwitchPage::typedNameField() const {
    return qobject_cast<NameEdit *>(nameField(0));
}

QString VideoWallSwitchPage::nameText(int k) const {
    const QWidget *field = nameField(k);
    if (const auto *typed = qobject_cast<const QLineEdit *>(field))
        return typed->text();
    if (const auto *shown = qobject_cast<const QPlainTextEdit *>(field))
        return shown->toPlainText();
    return {};
}

int VideoWallSwitchPage::buttonCount() const {
    return m_groups[1].count + int(m_grid->records().size());
}

int VideoWallSwitchPage::editCount() const {
    return m_groups[4].count + m_groups[5].count;
}

std::optional<QString> VideoWallSwitchPage::GetLabelText(int index) const {
    const QString name = nameText(index);
    if (name.isEmpty())
        return std::nullopt;
    return name.left(260);
}
