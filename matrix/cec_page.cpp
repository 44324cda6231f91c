/*
 * Lays out one row of buttons per input and then one per output in a scroll area, and turns clicks
 * on them into CEC commands. The port counts are read once, in the constructor, and fix the rows
 * and button ids for the page's life. A click goes from the control groups to Command, which
 * either switches automatic power-on or decodes the id with ButtonOf and passes the result to
 * sendRowButton. The auto-power flag lives in the shared application state, so a click here and
 * the dispatcher's hook both end in ShowAutoPowerOnState.
 */
#include "matrix/cec_page.h"

#include "matrix/control_place.h"
#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/gui_resources.h"

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>

namespace {

using namespace ControlStyle;

constexpr int kLabelWidth = 80;
constexpr int kButtonWidth = 100;
// The highest place the auto-power controls can take. Eight rows need 20 + 24 + 9 × 28 = 296, so
// 300 still holds; nine rows need 324 and push the controls down.
constexpr int kFeatureTop = 300;
constexpr int kMargin = 20;

} // namespace

// Ids run without gaps: two per input, then five per output. With 4 inputs, Mute on output 1
// (0-based) is 7210 + 2 × 4 + 5 × 1 + 4 = 7227. The input count shifts every output id, so
// ButtonOf must be given the same count.
int CecPage::ButtonId(const CecButton &button, int inputs) {
    if (button.isInput)
        return FirstRowButton + kInputButtons * button.port + int(button.kind);
    return FirstRowButton + kInputButtons * inputs + kOutputButtons * button.port + int(button.kind);
}

// The inverse of ButtonId. With 4 inputs, id 7227 gives k = 17, which is past the 8 input buttons;
// m = 9 then gives port 9 / 5 = 1 and kind 9 % 5 = 4, Mute.
std::optional<CecButton> CecPage::ButtonOf(int id, int inputs, int outputs) {
    const int k = id - FirstRowButton;
    // The page's fixed controls and the row labels of up to 200 rows have ids below FirstRowButton
    // and end here.
    if (k < 0)
        return std::nullopt;
    if (k < kInputButtons * inputs)
        return CecButton{true, k / kInputButtons, CecButton::Kind(k % kInputButtons)};
    const int m = k - kInputButtons * inputs;
    if (m >= kOutputButtons * outputs)
        return std::nullopt;
    return CecButton{false, m / kOutputButtons, CecButton::Kind(m % kOutputButtons)};
}

// Negative port counts are taken as 0, so the row loops and id sums never see one. The groups must
// be filled, then solved, then created, before control() can find a widget to hide or fill.
CecPage::CecPage(MatrixApp &app, QWidget *parent)
    : QScrollArea(parent), m_app(app), m_content(new QWidget), m_inputs(std::max(app.tables.gi_InputNum, 0)),
      m_outputs(std::max(app.tables.gi_OutputNum, 0)) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content->setAutoFillBackground(true);
    QPalette p = m_content->palette();
    p.setColor(QPalette::Window, kPageColour);
    m_content->setPalette(p);
    setPalette(p);
    m_content->setFont(app.gui.smallFont);
    buildControlGroups();
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    // These stay hidden but still have to exist: the first row's label, the output label and the
    // port selector are all placed from Anchor, directly or through one another.
    for (const int hidden : {Anchor, OutputLabel, PortSelector, AutoPowerCheck})
        if (QWidget *c = control(hidden))
            c->hide();
    fillPortSelector();
    if (auto *check = qobject_cast<QAbstractButton *>(control(AutoPowerCheck)))
        check->setChecked(m_app.state.cecAutoPower);
    // The content gets its size by hand: the union of its children's rectangles, hidden ones
    // included, plus a margin. This has to come before setWidget, since the scroll area takes its
    // scroll range from the content's size. setWidget also takes ownership of m_content, which was
    // made without a parent.
    QRect bounds;
    for (QWidget *child : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        bounds |= child->geometry();
    m_content->resize(bounds.right() + kMargin, bounds.bottom() + kMargin);
    setWidget(m_content);
    ShowAutoPowerOnState();
    // The hook captures this, so it must be emptied before the page goes; Unplug does that.
    m_app.dispatcher.hooks.cecPage.ShowAutoPowerOnState = [this] { ShowAutoPowerOnState(); };
}

CecPage::~CecPage() {
    Unplug();
}

// Runs its body once. The destructor calls it again, and without the flag a page deleted late
// would clear the hook that a newer page has filled in the meantime.
void CecPage::Unplug() {
    if (m_unplugged)
        return;
    m_unplugged = true;
    m_app.dispatcher.hooks.cecPage.ShowAutoPowerOnState = nullptr;
}

void CecPage::buildControlGroups() {
    const LanguageTable &language = m_app.store.language;
    // Makes a text source that looks its key up at each call instead of storing the word, so the
    // same control can be given its text again after the language changes. The key is held by
    // value, the table by reference.
    const auto key = [&language](const char16_t *k) {
        const QString keyText = QString::fromUtf16(k);
        return [&language, keyText] { return language.text(keyText); };
    };
    const int cy = MeasureFont(m_app.gui.smallFont).cyChar;
    const uint32_t v = kChild | kVisible;
    const uint32_t push = v | kTabStop | kPushButton;
    const int rows = rowCount();
    // The auto-power controls stay below the last row on a device with many ports.
    const int featureTop = std::max(kFeatureTop, kMargin + 24 + (rows + 1) * (kRowHeight + 4));

    std::vector<ControlPlace> statics = {
        {Anchor, 0, 0x88, 20, 16, kLabelWidth, kRowHeight, v | kStaticCenter, 0, key(u"String_Debug")},
        {OutputLabel, Anchor, 66, 0, 0, kLabelWidth, kRowHeight, v, 0, key(u"String_Output")},
        {AutoPowerFeature, 0, 0x88, 40, featureTop, 400, kRowHeight, v, 0, key(u"String_Auto_Power_Feature")},
        {AutoPowerState, AutoPowerFeature, 66, 0, 0, kLabelWidth, kRowHeight, v, 0, {}},
    };
    std::vector<ControlPlace> buttons = {
        {AutoPowerOn, AutoPowerFeature, 36, 0, 0, 200, cy + 8, push, 0, key(u"String_Auto_Power_ON")},
        {AutoPowerOff, AutoPowerOn, 66, 0, 0, 200, cy + 8, push, 0, key(u"String_Auto_Power_OFF")},
        {AutoPowerCheck,
         AutoPowerOff,
         66,
         0,
         0,
         200,
         cy + 8,
         v | kAutoCheckBox,
         0,
         key(u"String_Auto_Power_ON")},
    };
    const ControlTextSource buttonTexts[] = {key(u"String_PowerON"),
                                             key(u"String_PowerOFF"),
                                             key(u"String_Volume_Plus"),
                                             key(u"String_Volume_Minus"),
                                             key(u"String_Mute_Unmute")};
    for (int row = 0; row < rows; ++row) {
        const bool isInput = row < m_inputs;
        const int port = isInput ? row : row - m_inputs;
        // Label ids start at 7010 and button ids at 7210, so the two ranges stay apart up to 200
        // rows.
        const int label = FirstRowLabel + row;
        const QString word = isInput ? QStringLiteral("String_Input") : QStringLiteral("String_Output");
        statics.push_back({label,
                           row == 0 ? int(Anchor) : label - 1,
                           36,
                           0,
                           0,
                           kLabelWidth,
                           kRowHeight,
                           v | kStaticCentreVertically,
                           0,
                           [&language, word, port] {
                               return QStringLiteral("%1 %2").arg(language.text(word)).arg(port + 1);
                           }});
        const int count = isInput ? kInputButtons : kOutputButtons;
        for (int b = 0; b < count; ++b) {
            // Each button after the first hangs on id - 1, which works only because ButtonId
            // numbers a row's buttons consecutively. buttonTexts must keep the order of
            // CecButton::Kind; an input row uses just its first two entries.
            const int id = ButtonId({isInput, port, CecButton::Kind(b)}, m_inputs);
            buttons.push_back(
                {id, b == 0 ? label : id - 1, 66, 0, 0, kButtonWidth, kRowHeight, push, 0, buttonTexts[b]});
        }
    }
    FillControlGroup(m_groups[0], QStringLiteral("Static"), statics, {});
    FillControlGroup(m_groups[1], QStringLiteral("Button"), buttons, {});
    FillControlGroup(m_groups[2],
                     QStringLiteral("ComboBox"),
                     {{PortSelector, Anchor, 66, 0, 0, kLabelWidth, kRowHeight, v | kComboDropDownList}},
                     {});
    PlaceControlGroups(
        m_groups, m_content, MeasureFont(m_app.gui.smallFont).cxChar, 4, m_app.gui.smallFont, [this](int id) {
            Command(id, -1);
        });
}

QWidget *CecPage::control(int id) const {
    return FindControlWindow(m_groups, id);
}

void CecPage::fillPortSelector() {
    auto *selector = qobject_cast<QComboBox *>(control(PortSelector));
    if (!selector)
        return;
    selector->clear();
    for (int n = 1; n <= m_outputs; ++n)
        selector->addItem(QString::number(n));
    // Filling the list again, as RefreshTexts does, puts the selection back on the first port;
    // with no outputs nothing is selected.
    selector->setCurrentIndex(m_outputs > 0 ? 0 : -1);
}

// An empty selector reports index -1, which would become 255 in the byte that sendRowButton makes
// of it; it counts as 0 here.
int CecPage::GetCecComboSelection() const {
    const auto *selector = qobject_cast<const QComboBox *>(control(PortSelector));
    return selector ? std::max(selector->currentIndex(), 0) : 0;
}

void CecPage::ShowAutoPowerOnState() {
    const QString word =
        m_app.store.language.text(m_app.state.cecAutoPower ? u"String_Enabled" : u"String_Disabled");
    SetControlText(control(AutoPowerState), QStringLiteral("---") + word);
}

void CecPage::ApplyAdvancedMode(bool) {
    ShowAutoPowerOnState();
}

void CecPage::RefreshTexts() {
    SetControlGroupTexts(m_groups);
    fillPortSelector();
    ShowAutoPowerOnState();
}

// The flag is changed as soon as the command is handed over, without waiting for an answer, so the
// state text follows the click at once. An id that belongs to no row button is ignored.
void CecPage::Command(int id, int) {
    switch (id) {
    case AutoPowerOn:
    case AutoPowerOff:
        m_app.commands.SendCecAutoPower(id == AutoPowerOn);
        m_app.state.cecAutoPower = id == AutoPowerOn;
        ShowAutoPowerOnState();
        return;
    default:
        if (const std::optional<CecButton> button = ButtonOf(id, m_inputs, m_outputs))
            sendRowButton(*button);
        return;
    }
}

// Volume and mute carry no side in their commands. That is enough because ButtonOf can give an
// input only kinds 0 and 1, the two power buttons. Row and port are narrowed to one byte each.
void CecPage::sendRowButton(const CecButton &button) {
    CommandSet &c = m_app.commands;
    const auto port = std::uint8_t(GetCecComboSelection());
    const auto row = std::uint8_t(button.port);
    switch (button.kind) {
    case CecButton::PowerOn:
    case CecButton::PowerOff:
        c.SendCecCommandB(button.isInput, button.kind == CecButton::PowerOn, row, port);
        break;
    case CecButton::VolumeUp:
    case CecButton::VolumeDown:
        c.SendCecCommandC(button.kind == CecButton::VolumeUp, row, port);
        break;
    case CecButton::Mute:
        c.SendCecCommandA(0, row, port);
        break;
    }
}

// The factory keeps a reference to app and makes a new page, with the port counts of that moment,
// each time it is called.
void InstallCecPage(MatrixApp &app) {
    app.setPageFactory(MatrixWindow::Cec,
                       [&app](QWidget *parent) -> QWidget * { return new CecPage(app, parent); });
}
