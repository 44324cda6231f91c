/*
 * Builds a console window from four groups of control templates and runs its two logs. Templates
 * name each other as anchors across the groups, so a layout is solved for all four at once and
 * then used to create the controls or, later, to move them. The controls are created before the
 * port list is filled, because filling looks the list up and measures its entries, and that width
 * feeds back into the layout. Frames enter through AppendDebugLog and clicks through OnCommand,
 * and both work on the same two edits. Each callback of the setup is tested before it is called.
 */
#include "switcher/pages/debug_window.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/caption_fit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

using namespace ControlStyle;
using R = ControlRect;

constexpr int kMargin = 20;
constexpr int kButtonWidth = 110;
constexpr int kLogWidth = 450;
constexpr int kLogHeight = 150;
const QColor kNoteColour(255, 0, 0);

} // namespace

// Builds templates only, no widgets. The position in the result is the group: SolveDebugLayout
// pairs positions 0 to 3 with Static, Button, ComboBox and Edit, so a control put into another
// group would get the wrong class. Only the note is placed absolutely in both directions; the
// others hang from another control by its id.
DebugControlSet DebugControls(const DebugControlSizes &sizes, int cy, const DebugWindowSetup &setup) {
    // The returned source holds its own copies of the function and the key, so it does not need
    // setup to live on. It looks the text up when asked, not now, so asking again after a language
    // change can give another text. Without a text function the key itself is shown.
    const auto text = [&setup](const char *key) {
        const QString k = QString::fromLatin1(key);
        const auto source = setup.text;
        return ControlTextSource([source, k] { return source ? source(k) : k; });
    };
    const uint32_t shown = kChild | kVisible;
    // Heights follow the font: with cy = 16 a field is 20 high and a button (cy + 8) is 24.
    const int field = cy + 4;
    const int below = Relation::kBelow | Relation::kLeftAligned;
    const int right = Relation::kRightOf | Relation::kTopAligned;
    const int fieldWidth = sizes.fieldWidth;
    const int sideLabelWidth = sizes.sideLabelWidth;
    DebugControlSet set;
    // The two log captions are anchored to PortList and ReceiveLog, which belong to groups 2 and
    // 3, so this group cannot be solved by itself. The chain down the window is note, port
    // caption, port list, receive caption, receive log, send caption, send log; making one of them
    // taller pushes down those after it.
    set[0] = {
        MakeControl(DebugWindow::NoteLabel,
                    0,
                    Relation::kAbsolute,
                    R{kMargin, kMargin, sizes.noteWidth, field},
                    shown,
                    text("String_Note")),
        MakeControl(DebugWindow::PortLabel,
                    DebugWindow::NoteLabel,
                    below,
                    R{0, 0, fieldWidth, field, 0, 0, 0, cy / 2},
                    shown | kStaticCenter,
                    text("String_DebugPort")),
        MakeControl(DebugWindow::DeviceAddressLabel,
                    DebugWindow::PortLabel,
                    right,
                    R{0, 0, fieldWidth, field},
                    shown | kStaticCenter,
                    text("String_DeviceAddress")),
        MakeControl(DebugWindow::RegisterAddressLabel,
                    DebugWindow::DeviceAddressLabel,
                    right,
                    R{0, 0, fieldWidth, field},
                    shown | kStaticCenter,
                    text("String_RegisterAddress")),
        MakeControl(DebugWindow::RegisterValueLabel,
                    DebugWindow::RegisterAddressLabel,
                    right,
                    R{0, 0, fieldWidth, field},
                    shown | kStaticCenter,
                    text("String_RegisterValue")),
        MakeControl(DebugWindow::ReceiveLabel,
                    DebugWindow::PortList,
                    below,
                    R{0, 0, sideLabelWidth, field, 0, 0, 0, (cy + 8) / 2},
                    shown,
                    text("String_Hex_RX")),
        MakeControl(DebugWindow::SendLabel,
                    DebugWindow::ReceiveLog,
                    below,
                    R{0, 0, sideLabelWidth, field, 0, 0, 0, (cy + 8) / 2},
                    shown,
                    text("String_Hex_TX")),
    };
    // A button is four pixels taller than the field beside it; the -2 given to Read and Write is
    // half of that, which keeps them centred on the register edits.
    const int buttonHeight = cy + 8;
    // 20 + 450 - 110 = 360, so a button starting there ends at 470.
    const int buttonLeft = kMargin + kLogWidth - kButtonWidth; // right edges on the logs' right edge
    set[1] = {
        MakeControl(DebugWindow::ReadButton,
                    DebugWindow::RegisterValueEdit,
                    right,
                    R{0, 0, sizes.registerButtonWidth, buttonHeight, 0, 0, 0, -2},
                    shown | kTabStop,
                    text("Button_Read")),
        MakeControl(DebugWindow::WriteButton,
                    DebugWindow::ReadButton,
                    right,
                    R{0, 0, sizes.registerButtonWidth, buttonHeight, 0, 0, 0, -2},
                    shown | kTabStop,
                    text("Button_Write")),
        MakeControl(DebugWindow::ClearReceived,
                    DebugWindow::ReceiveLog,
                    Relation::kBelow | Relation::kAbsoluteX,
                    R{buttonLeft, 0, kButtonWidth, buttonHeight},
                    shown | kTabStop,
                    text("Button_Clear")),
        MakeControl(DebugWindow::SendButton,
                    DebugWindow::SendLog,
                    Relation::kBelow | Relation::kAbsoluteX,
                    R{buttonLeft, 0, kButtonWidth, buttonHeight},
                    shown | kTabStop,
                    text("Button_Send")),
        MakeControl(DebugWindow::ClearSent,
                    DebugWindow::SendButton,
                    Relation::kLeftOf | Relation::kTopAligned,
                    R{0, 0, kButtonWidth, buttonHeight},
                    shown | kTabStop,
                    text("Button_Clear")),
    };
    // A drop-down list as tall as the buttons: its frame and arrow need room around the text.
    set[2] = {MakeControl(DebugWindow::PortList,
                          DebugWindow::PortLabel,
                          below,
                          R{0, 0, fieldWidth, buttonHeight, 0, 0, 0, -2},
                          shown | kVScroll | kComboDropDownList)};
    // No read-only style here: the send log has to accept typing, because its text is what the
    // Send button hands over.
    const uint32_t log = shown | kBorder | kVScroll | kEditMultiline;
    set[3] = {
        MakeControl(DebugWindow::DeviceAddressEdit,
                    DebugWindow::DeviceAddressLabel,
                    below,
                    R{0, 0, fieldWidth, field},
                    shown | kBorder | kTabStop),
        MakeControl(DebugWindow::RegisterAddressEdit,
                    DebugWindow::DeviceAddressEdit,
                    right,
                    R{0, 0, fieldWidth, field},
                    shown | kBorder | kTabStop),
        MakeControl(DebugWindow::RegisterValueEdit,
                    DebugWindow::RegisterAddressEdit,
                    right,
                    R{0, 0, fieldWidth, field},
                    shown | kBorder | kTabStop),
        MakeControl(
            DebugWindow::ReceiveLog, DebugWindow::ReceiveLabel, below, R{0, 0, kLogWidth, kLogHeight}, log),
        MakeControl(DebugWindow::SendLog, DebugWindow::SendLabel, below, R{0, 0, kLogWidth, kLogHeight}, log),
    };
    return set;
}

DebugWindow::DebugWindow(DebugWindowSetup setup, QWidget *parent)
    : QWidget(parent, Qt::Window), m_setup(std::move(setup)) {
    setObjectName(QStringLiteral("String_Debug"));
    setFont(m_setup.font);
    CreateDebugControls();
    // The controls were laid out while m_portEntriesWidth was still 0; this call measures the real
    // entries and corrects the layout if they need more room.
    FillDebugPortList();
}

// Each call starts from a freshly built set, so the widening is compared with the program's own
// width and never with an earlier widening. With a width of 70, entries needing 95 give 95, and
// later entries needing 60 give 70 again. The metrics are held to at least 1, so a font that
// reports 0 cannot make sizes vanish.
DebugControlSet DebugWindow::DebugControlTemplates() const {
    const CharMetrics metrics = MeasureFont(m_setup.font);
    const int cy = std::max(1, metrics.cyChar);
    DebugControlSet set = m_setup.controls ? m_setup.controls(std::max(1, metrics.cxChar), cy, m_setup)
                                           : DebugControls(DebugControlSizes{}, cy, m_setup);
    // The port column, its caption over the list, widens for the list's longest entry; the register
    // fields and buttons, placed right of the caption, move over with it.
    for (std::vector<ControlTemplate> &group : set)
        for (ControlTemplate &control : group)
            if (control.placement.id == PortLabel || control.placement.id == PortList)
                control.rect.width = std::max(control.rect.width, m_portEntriesWidth);
    return set;
}

// Fills, configures and solves the groups but creates no controls, so it serves both the first
// creation and the trial layout in FitLayoutToTexts. The gaps and the font have to be set before
// the solving, which depends on them.
void DebugWindow::SolveDebugLayout(std::array<ControlGroup, 4> &groups) {
    const DebugControlSet set = DebugControlTemplates();
    for (std::size_t g = 0; g < groups.size(); ++g)
        AllocControlGroup(groups[g], set[g]);
    const CharMetrics metrics = MeasureFont(m_setup.font);
    GroupSetting setting;
    setting.parent = this;
    setting.horizontalGap = 2 * std::max(1, metrics.cxChar);
    // Whole-number division: a line height of 16 gives a gap of 5, one below 3 gives none.
    setting.verticalGap = std::max(1, metrics.cyChar) / 3;
    setting.font = m_setup.font;
    // Only clicks pass, so OnCommand needs no notification code and typing in the edits never
    // reaches it.
    setting.commandSink = [this](int32_t id, int32_t code) {
        if (code == ControlNotify::kClicked)
            OnCommand(id);
        // The port list's choice (kSelEndOk) is read and has no effect.
    };
    SetUpControlGroups(groups, {"Static", "Button", "ComboBox", "Edit"}, setting);
    SolveControlLayout(groups);
}

// Solving comes first because the controls are created at the solved places. The logs and the note
// are looked up afterwards by id, and one that is missing is skipped.
void DebugWindow::CreateDebugControls() {
    SolveDebugLayout(m_groups);
    CreateControlGroups(m_groups);
    // One frame, one line: a long frame scrolls sideways instead of wrapping its last bytes.
    for (const int side : {Received, Sent})
        if (QPlainTextEdit *edit = log(side))
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (auto *note = qobject_cast<QLabel *>(control(NoteLabel))) {
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, kNoteColour);
        note->setPalette(palette);
    }
    FitMinimumSize();
}

void DebugWindow::FitMinimumSize() {
    // The window is as large as its controls need, and never below its minimum tracking size.
    const QSize needed = SolvedExtent(m_groups) + QSize(kMargin, kMargin);
    // The larger value is taken for width and height separately: a need of 530 by 500 gives a
    // minimum of 530 by 555.
    setMinimumSize(needed.expandedTo(kMinimumSize));
}

// Solves into scratch groups and compares, so the controls are left alone when nothing would move.
// It has to run after each refill of the list, since m_portEntriesWidth is only a measurement of
// the entries at that moment.
void DebugWindow::FitLayoutToTexts() {
    const QComboBox *list = portList();
    if (!list)
        return;
    m_portEntriesWidth = Forms::ListWidthForEntries(list);
    std::array<ControlGroup, 4> solved;
    SolveDebugLayout(solved);
    const auto same = [](const ControlRect &a, const ControlRect &b) {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    };
    bool moved = false;
    // The form of std::equal with both ends also reports a differing number of rectangles, so
    // groups of unequal length count as moved.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        moved = moved || !std::equal(m_groups[g].rects.begin(),
                                     m_groups[g].rects.end(),
                                     solved[g].rects.begin(),
                                     solved[g].rects.end(),
                                     same);
    if (!moved)
        return;
    // Only the rectangles are taken over: the scratch groups were never created as controls, while
    // m_groups refers to the live ones. The copy must come before the two calls below, which work
    // from m_groups.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        m_groups[g].rects = solved[g].rects;
    MoveControlGroups(m_groups);
    FitMinimumSize();
}

// Every side other than Received means the send log. The result is null when the control is
// missing or of another class, so callers test it.
QPlainTextEdit *DebugWindow::log(int side) const {
    return qobject_cast<QPlainTextEdit *>(control(side == Received ? ReceiveLog : SendLog));
}

QComboBox *DebugWindow::portList() const {
    return qobject_cast<QComboBox *>(control(PortList));
}

void DebugWindow::AppendDebugLog(int side, const QString &text) {
    QPlainTextEdit *edit = log(side);
    if (!edit)
        return;
    // The edit keeps its lines apart itself; a CR LF line end becomes its line break.
    QString line = text;
    line.remove(QLatin1Char('\r'));
    // Text typed without a line end keeps its own line: the logged frame starts a new one.
    const bool lineOpen = !edit->document()->lastBlock().text().isEmpty();
    // characterCount includes the closing paragraph separator, so an empty document counts 1;
    // hence the - 1. With 29990 characters held and an open last line, 9 more just fit (29990 + 1
    // + 9 = 30000) and 10 empty the log. After emptying, no line break is put in front. A text
    // that is longer than the limit by itself is still inserted whole.
    if (edit->document()->characterCount() - 1 + line.size() + (lineOpen ? 1 : 0) > kLogLimit)
        edit->clear();
    else if (lineOpen)
        line.prepend(QLatin1Char('\n'));
    // A separate cursor writes at the end wherever the user's own cursor stands. Handing it to the
    // edit afterwards moves the user there and drops a selection.
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line);
    edit->setTextCursor(cursor);
}

// The earlier choice is not kept. Two inputs and one output give Input 1, Input 2 and Output 1 at
// indexes 0 to 2, with index 0 chosen; without ports the index is -1.
bool DebugWindow::FillDebugPortList() {
    QComboBox *list = portList();
    if (!list)
        return false;
    const auto text = [this](const char *key) {
        return m_setup.text ? m_setup.text(QString::fromLatin1(key)) : QString::fromLatin1(key);
    };
    list->clear();
    const int inputs = m_setup.inputCount ? m_setup.inputCount() : 0;
    const int outputs = m_setup.outputCount ? m_setup.outputCount() : 0;
    for (int n = 1; n <= inputs; ++n)
        list->addItem(QStringLiteral("%1 %2").arg(text("String_Input")).arg(n));
    for (int n = 1; n <= outputs; ++n)
        list->addItem(QStringLiteral("%1 %2").arg(text("String_Output")).arg(n));
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    FitLayoutToTexts();
    return true;
}

// The fill stands left of the && so that it runs even when a text could not be set. The texts are
// applied first, because the fill ends by fitting the layout.
bool DebugWindow::RefreshDebugTexts() {
    const bool texts = SetControlGroupTexts(m_groups);
    return FillDebugPortList() && texts;
}

void DebugWindow::OnCommand(int id) {
    switch (id) {
    case ClearReceived:
    case ClearSent:
        if (QPlainTextEdit *edit = log(id == ClearReceived ? Received : Sent))
            edit->clear();
        break;
    case SendButton:
        // The whole log is handed over as plain text and stays in the edit, so a second click
        // sends it again.
        if (QPlainTextEdit *edit = log(Sent); edit && m_setup.sendHex)
            m_setup.sendHex(edit->toPlainText());
        break;
    default:
        break; // the register controls have no action
    }
}

// Ignoring the event keeps Qt from closing the window, so the object and its logs survive and can
// be shown again. The window is already hidden when the program's callback runs.
void DebugWindow::closeEvent(QCloseEvent *event) {
    event->ignore();
    hide();
    if (m_setup.closed)
        m_setup.closed();
}

// A parent deletes the window along with itself; without a parent the caller owns it.
DebugWindow *CreateDebugWindow(DebugWindowSetup setup, QWidget *parent) {
    auto *window = new DebugWindow(std::move(setup), parent);
    window->hide();
    return window;
}
