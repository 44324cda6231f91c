/*
 * Builds the EDID window from control templates, then turns control notifications into read, write
 * and mode requests. CreateEdidControls lays everything out from the font size and the port
 * counts, and both the radio buttons and the number entries are made; ShowEdidControls decides
 * which are visible. OnCommand receives the notifications; read, write and chooseMode work out the
 * chosen port or unit and call the session's senders. The busy flags live in the session's
 * transfer, so a read and a write each check them before starting.
 */
#include "videowall/edid_page.h"

#include "switcher/files/edid_file.h"
#include "switcher/pages/edid_transfer.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>

namespace {

using namespace ControlStyle;
using R = ControlRect;

const QString kCaption = QStringLiteral("EDID");
constexpr int kLeft = 12;
constexpr int kInner = 20;
constexpr int kButtonWidth = 140;
// Leaves 5 pixels between buttons: they start at 20, 165 and 310, and the third ends at 450.
constexpr int kButtonPitch = 145;
constexpr int kModeListWidth = 140;
constexpr int kModeLabelWidth = 250;
constexpr int kEntryWidth = 80;
constexpr int kWideGroup = 365;
constexpr int kRadioWidth = 36;
constexpr int kPercentWidth = 40;
constexpr int kGap = 10;
// Nine digits fit a 32-bit int, so converting an entry's text cannot overflow.
constexpr int kMostEntryDigits = 9;

// The position in this list is the value chooseMode sends: "720P-2.0CH" is 6, and the manual entry
// appended by EdidModeNames is 15. Reordering or inserting a name changes what the units are told.
const char *const kModeNames[] = {"4K60-2.0CH",
                                  "4K60-5.1CH",
                                  "4K30-2.0CH",
                                  "4K30-5.1CH",
                                  "1080P-2.0CH",
                                  "1080P-5.1CH",
                                  "720P-2.0CH",
                                  "1024x768-2.0CH",
                                  "1920x1200-2.0CH",
                                  "1680x1050-2.0CH",
                                  "1600x1200-2.0CH",
                                  "1440x900-2.0CH",
                                  "1400x1050-2.0CH",
                                  "1360x768-2.0CH",
                                  "1280x1024-2.0CH"};

} // namespace

QStringList VideoWallEdidPage::EdidModeNames() const {
    QStringList names;
    for (const char *name : kModeNames)
        names << QString::fromLatin1(name);
    return names << m_session.text(QStringLiteral("String_EDID_Manual"));
}

// Negative port counts are taken as 0. The counts are fixed for the life of the page, and the
// control ids of the input radio buttons depend on them.
VideoWallEdidPage::VideoWallEdidPage(EdidSession &session, int outputs, int inputs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_outputs(std::max(0, outputs)),
      m_inputs(std::max(0, inputs)) {
    SetUpEdidWindow(*this, session);
    CreateEdidControls();
    FillEdidPageLabels();
    // The bar and the view are looked up by id, so this has to follow CreateEdidControls.
    session.ShowTransfersIn(this,
                            qobject_cast<QProgressBar *>(control(ProgressBar)),
                            qobject_cast<QPlainTextEdit *>(control(HexView)));
    // The size was set at the end of CreateEdidControls, so the window can be centred now. Without
    // a primary screen it goes to the top left corner.
    QRect frame(QPoint(0, 0), size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

VideoWallEdidPage::~VideoWallEdidPage() {
    // Closing the page ends the transfers it shows; later answers report over the main window.
    m_session.ClearBusyFlags();
}

void VideoWallEdidPage::CreateEdidControls() {
    const EdidWindowSetup &setup = m_session.setup();
    // At least 1, so that the row heights below stay positive whatever the measurement gives.
    const int cy = std::max(1, MeasureFont(setup.font).cyChar);
    const QFontMetrics mono(setup.viewFont);
    const int line = cy + 8;
    const int entry = cy + 6;
    // The source is a function and not a finished string, so each call looks the key up again and
    // gets the session's present text. It captures the page, which owns the control groups.
    const auto text = [this](const char *key) {
        return ControlTextSource([this, k = QString::fromLatin1(key)] { return m_session.text(k); });
    };
    const auto number = [](int n) { return ControlTextSource([n] { return QString::number(n); }); };
    const int abs = Relation::kAbsolute;
    const uint32_t shown = kChild | kVisible;
    const uint32_t push = shown | kTabStop | kDefPushButton;

    // Rows from the top: the outputs, the file buttons, the inputs, the mode, Write, the bar, the view.
    const int units = m_inputs / 2;
    // One title line, one entry and two gaps. Each row's top is derived from the row above: with
    // cy 16, line is 24, entry 22 and the group height 58, which puts the file buttons at 78, the
    // inputs at 112, the mode list at 180, Write at 214 and the bar at 248.
    const int groupHeight = cy + entry + 2 * kGap;
    const int outputTop = kGap;
    const int buttonTop = outputTop + groupHeight + kGap;
    const int inputTop = buttonTop + line + kGap;
    const int modeTop = inputTop + groupHeight + kGap;
    const int writeTop = modeTop + line + kGap;
    const int barTop = writeTop + line + kGap;
    const int headerTop = barTop + entry + kGap;
    const int viewTop = headerTop + mono.lineSpacing() + 2;
    const int rowHeaderWidth = mono.horizontalAdvance(QStringLiteral("F0")) + 8;
    const int viewLeft = kInner + rowHeaderWidth;
    // 47 characters are the room that 16 two-digit bytes and the 15 spaces between them take; the
    // 24 pixels on top are margin.
    const int viewWidth = mono.horizontalAdvance(QString(47, QLatin1Char('0'))) + 24;
    const int viewHeight = EdidTransfer::kBlocks * mono.lineSpacing() + 16;
    const int radioTop = cy + kGap / 2;
    // A group box holds its radio buttons, or its number entry when it has one, and its whole title.
    const QFontMetrics metrics(setup.font);
    // Eight radio buttons need 8 * 36 + 14 = 302 pixels, a number entry gets the fixed 365, and a
    // longer translated title widens the box beyond either.
    const auto groupWidth = [&](int radios, bool entryUsed, const char *titleKey) {
        const int title = metrics.horizontalAdvance(m_session.text(QString::fromLatin1(titleKey))) + 2 * kGap;
        return std::max(entryUsed ? kWideGroup : radios * kRadioWidth + 14, title);
    };
    // Takes a percent label and its 4-pixel gap off each end, so the 100% label ends exactly at
    // the right edge of the hex view.
    const int barWidth = viewWidth + rowHeaderWidth - 2 * (kPercentWidth + 4);

    // A vector, unlike the fixed arrays below, because the number of radio buttons is known only
    // at run time.
    std::vector<ControlTemplate> buttons = {
        MakeControl(OutputGroup,
                    0,
                    abs,
                    R{kLeft,
                      outputTop,
                      groupWidth(m_outputs, entryUsed(m_outputs), "String_EDID_Read_Port"),
                      groupHeight},
                    shown | kGroupBox,
                    text("String_EDID_Read_Port")),
        MakeControl(
            ReadButton, 0, abs, R{kInner, buttonTop, kButtonWidth, line}, push, text("String_ReadEDID")),
        MakeControl(OpenButton,
                    0,
                    abs,
                    R{kInner + kButtonPitch, buttonTop, kButtonWidth, line},
                    push,
                    text("String_Open")),
        MakeControl(SaveButton,
                    0,
                    abs,
                    R{kInner + 2 * kButtonPitch, buttonTop, kButtonWidth, line},
                    push,
                    text("String_SaveEDID")),
        MakeControl(
            InputGroup,
            0,
            abs,
            R{kLeft, inputTop, groupWidth(units, entryUsed(m_inputs), "String_EDID_Write_Port"), groupHeight},
            shown | kGroupBox,
            text("String_EDID_Write_Port")),
        MakeControl(
            WriteButton, 0, abs, R{kInner, writeTop, kButtonWidth, line}, push, text("String_WriteEDID")),
    };
    // The radio buttons sit in their group boxes; each set starts a group of its own.
    for (int k = 0; k < m_outputs; ++k)
        buttons.push_back(MakeControl(FirstRadio + k,
                                      0,
                                      abs,
                                      R{kInner + k * kRadioWidth, outputTop + radioTop, kRadioWidth, entry},
                                      shown | kAutoRadioButton,
                                      number(k + 1)));
    // The input ids continue after the output ids: with 4 outputs, unit 0 has 4020 and unit 1 has
    // 4021. inputRadio, the button groups and firstCheckedRadio rely on the same numbering.
    for (int k = 0; k < units; ++k)
        buttons.push_back(MakeControl(FirstRadio + m_outputs + k,
                                      0,
                                      abs,
                                      R{kInner + k * kRadioWidth, inputTop + radioTop, kRadioWidth, entry},
                                      shown | kAutoRadioButton,
                                      number(k + 1)));
    const ControlTemplate statics[] = {
        MakeControl(ZeroLabel, 0, abs, R{kInner, barTop, kPercentWidth, entry}, shown | kStaticCenter),
        MakeControl(HundredLabel,
                    0,
                    abs,
                    R{kInner + kPercentWidth + 4 + barWidth + 4, barTop, kPercentWidth, entry},
                    shown | kStaticCenter),
        MakeControl(
            ColumnHeader, 0, abs, R{viewLeft + 6, headerTop, viewWidth, mono.lineSpacing() + 2}, shown),
        MakeControl(
            RowHeader, 0, abs, R{kInner, viewTop + 6, rowHeaderWidth, viewHeight}, shown | kStaticCenter),
        MakeControl(ModeLabel,
                    0,
                    abs,
                    R{kInner + kModeListWidth + kGap, modeTop + 4, kModeLabelWidth, entry},
                    shown,
                    text("String_EDIDMode")),
    };
    const ControlTemplate bars[] = {
        MakeControl(ProgressBar, 0, abs, R{kInner + kPercentWidth + 4, barTop, barWidth, entry}, shown)};
    // Each number entry sits where the first radio button of its set sits; they can share the
    // place because only one kind is shown at a time.
    const ControlTemplate edits[] = {
        MakeControl(HexView,
                    0,
                    abs,
                    R{viewLeft, viewTop, viewWidth, viewHeight},
                    shown | kBorder | kEditMultiline | kEditReadOnly),
        MakeControl(OutputEntry,
                    0,
                    abs,
                    R{kInner, outputTop + radioTop, kEntryWidth, entry},
                    shown | kBorder | kTabStop),
        MakeControl(InputEntry,
                    0,
                    abs,
                    R{kInner, inputTop + radioTop, kEntryWidth, entry},
                    shown | kBorder | kTabStop),
    };
    const ControlTemplate lists[] = {
        MakeControl(ModeList, 0, abs, R{kInner, modeTop, kModeListWidth, line}, shown | kComboDropDownList)};
    // The position in m_groups ties a group to its class name in the SetUpControlGroups call
    // below, so statics must stay first, buttons second and so on.
    AllocControlGroup(m_groups[0], statics);
    AllocControlGroup(m_groups[1], buttons);
    AllocControlGroup(m_groups[2], bars);
    AllocControlGroup(m_groups[3], edits);
    AllocControlGroup(m_groups[4], lists);
    GroupSetting setting;
    setting.parent = this;
    setting.font = setup.font;
    setting.commandSink = [this](int32_t id, int32_t code) { OnCommand(id, code); };
    SetUpControlGroups(m_groups, {"Static", "Button", "msctls_progress32", "Edit", "ComboBox"}, setting);
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);

    for (int id : {ColumnHeader, RowHeader, HexView})
        if (QWidget *w = control(id))
            w->setFont(setup.viewFont);
    if (auto *view = qobject_cast<QPlainTextEdit *>(control(HexView)))
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
    for (int id : {OutputEntry, InputEntry})
        if (auto *e = qobject_cast<QLineEdit *>(control(id))) {
            // The lower bound of 0 also keeps a minus sign out. The entry is the validator's
            // parent and deletes it.
            e->setValidator(new QIntValidator(0, 999999999, e)); // digits only
            e->setMaxLength(kMostEntryDigits);
        }
    // The outputs and the inputs are two radio groups: one of each may be checked.
    for (const auto &[first, count] :
         {std::pair{int(FirstRadio), m_outputs}, std::pair{FirstRadio + m_outputs, units}}) {
        // A QButtonGroup is exclusive by default. Auto-exclusion works among buttons with the same
        // parent and would tie outputs and inputs together, so it is switched off.
        auto *group = new QButtonGroup(this);
        for (int k = 0; k < count; ++k)
            if (auto *radio = qobject_cast<QAbstractButton *>(control(first + k))) {
                radio->setAutoExclusive(false);
                group->addButton(radio);
            }
    }
    const int lastRadioRight = m_outputs > 0 && !entryUsed(m_outputs) ? kInner + m_outputs * kRadioWidth : 0;
    // The window reaches as far as the controls it shows: the radio buttons of a set that gives way
    // to its number entry are made, but hidden (ShowEdidControls), and take no room.
    const auto hiddenRadio = [&](int id) {
        // Controls other than radio buttons have ids below FirstRadio, so k is negative and
        // neither test matches them.
        const int k = id - FirstRadio;
        return (k >= 0 && k < m_outputs && entryUsed(m_outputs)) ||
               (k >= m_outputs && k < m_outputs + units && entryUsed(m_inputs));
    };
    QSize extent(0, 0);
    for (const ControlGroup &group : m_groups)
        for (int i = 0; i < group.count; ++i)
            if (!hiddenRadio(group.placements[std::size_t(i)].id)) {
                const ControlRect &r = group.rects[std::size_t(i)];
                // Grows to the right and bottom edge of each counted control, so a long group
                // title or a large font enlarges the window.
                extent = extent.expandedTo(QSize(r.left + r.width, r.top + r.height));
            }
    extent += QSize(kGap, kGap);
    // kMostWidth limits only the share of the radio row, not the width the controls need. With 8
    // outputs that row asks for 20 + 8 * 36 + 30 = 338, so the minimum of 480 or a wider control
    // decides.
    const int width =
        std::max({std::min(lastRadioRight + 30, kMostWidth), extent.width(), kMinimumSize.width()});
    setMinimumSize(QSize(width, std::max(kMinimumSize.height(), extent.height())));
    resize(width, std::max(kHeight, extent.height()));
}

// Runs at creation and again on each text refresh, so a refresh also drops the chosen mode and
// sets the bar back to 0.
void VideoWallEdidPage::FillEdidPageLabels() {
    SetControlText(control(ZeroLabel), QStringLiteral("%1%").arg(0));
    SetControlText(control(HundredLabel), QStringLiteral("%1%").arg(100));
    SetControlText(control(ColumnHeader), EdidColumnHeaderText());
    SetControlText(control(RowHeader), EdidRowHeaderText());
    if (auto *list = qobject_cast<QComboBox *>(control(ModeList))) {
        list->clear();
        list->addItems(EdidModeNames());
        // Adding items to an empty combo box selects the first one; -1 leaves the list without a
        // choice, so no preset looks as if it were active.
        list->setCurrentIndex(-1);
        list->setMaxVisibleItems(list->count());
    }
    if (auto *bar = qobject_cast<QProgressBar *>(control(ProgressBar))) {
        // One step of the bar stands for one transfer block.
        bar->setRange(0, EdidTransfer::kBlocks);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    ShowEdidControls();
}

// The groups' text sources cover the titles and buttons; the percent labels, the view's headers
// and the mode names have none and are filled in separately. The result is that of the group texts
// alone.
bool VideoWallEdidPage::RefreshEdidTexts() {
    const bool texts = SetControlGroupTexts(m_groups);
    FillEdidPageLabels();
    return texts;
}

void VideoWallEdidPage::ShowEdidControls() {
    for (int k = 0; k < m_outputs; ++k)
        if (QWidget *radio = outputRadio(k))
            radio->setVisible(!entryUsed(m_outputs));
    // The same limit as entryUsed, written the other way round: 8 inputs show four radio buttons,
    // 9 show the number entry.
    for (int k = 0; k < m_inputs / 2; ++k)
        if (QWidget *radio = inputRadio(k))
            radio->setVisible(m_inputs < kMostRadios + 1);
    if (QWidget *w = control(OutputEntry))
        w->setVisible(entryUsed(m_outputs));
    if (QWidget *w = control(InputEntry))
        w->setVisible(entryUsed(m_inputs));
}

void VideoWallEdidPage::info(const char *key) {
    Forms::MsgBox(m_session.text(QString::fromLatin1(key)),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Information,
                  kCaption,
                  1,
                  this);
}

// ---- commands -----------------------------------------------------------------------------------

void VideoWallEdidPage::OnCommand(int id, int code) {
    // The entries and the mode list return here whatever their code is, so only the remaining
    // controls reach ClickEdidButton, which gets read and write as callbacks.
    switch (id) {
    case OutputEntry:
    case InputEntry:
        if (code == ControlNotify::kEditChange)
            ClampEdidPortNumber(id);
        return;
    // A mode is sent as soon as it is picked; there is no separate button to confirm it.
    case ModeList:
        if (code == ControlNotify::kSelEndOk)
            chooseMode();
        return;
    default:
        break;
    }
    if (code == ControlNotify::kClicked)
        ClickEdidButton(
            id, m_session, [this] { read(); }, [this] { write(); });
}

// Corrects the number while it is typed: with 12 outputs, 15 becomes 12 and 0 becomes 1. An empty
// entry is left alone so that the user can erase it and type anew.
void VideoWallEdidPage::ClampEdidPortNumber(int entryId) {
    auto *e = qobject_cast<QLineEdit *>(control(entryId));
    if (!e || e->text().isEmpty())
        return;
    const int most = entryId == OutputEntry ? m_outputs : m_inputs;
    const int n = e->text().toInt();
    // std::clamp needs an upper bound no lower than the lower one, hence at least 1 even without
    // ports.
    const int clamped = std::clamp(n, 1, std::max(1, most));
    // Also ends the matter if setText below reports a change of its own: the corrected number
    // passes unchanged.
    if (clamped == n)
        return;
    // setText moves the cursor to the end, so it is put back, or to the end of a shorter text.
    const int cursor = e->cursorPosition();
    e->setText(QString::number(clamped));
    e->setCursorPosition(std::min(cursor, int(e->text().size())));
}

int VideoWallEdidPage::firstCheckedRadio(int firstId, int count) const {
    for (int k = 0; k < count; ++k)
        if (auto *radio = qobject_cast<QAbstractButton *>(control(firstId + k)); radio && radio->isChecked())
            return k;
    return -1;
}

// count decides between entry and radio buttons, radioCount says how many buttons to look at, and
// most limits the number entry only. With 16 ports, the number 12 gives 11; an empty entry
// converts to 0 and gives -1.
int VideoWallEdidPage::chosenPort(int entryId, int count, int radioCount, int firstRadio, int most) const {
    if (entryUsed(count)) {
        const auto *e = qobject_cast<QLineEdit *>(control(entryId));
        const int n = e ? e->text().left(kMostEntryDigits).toInt() : 0;
        return n >= 1 && n <= count && n <= most ? n - 1 : -1;
    }
    return firstCheckedRadio(firstRadio, radioCount);
}

void VideoWallEdidPage::read() {
    EdidTransfer &transfer = m_session.transfer();
    if (transfer.busy()) {
        info("Info_WaitPatiently");
        return;
    }
    transfer.readBusy = true;
    m_session.StartTransferProgress();
    // Every output has its own radio button, so the count serves for both arguments.
    const int output = chosenPort(OutputEntry, m_outputs, m_outputs, FirstRadio, m_outputs);
    if (output < 0)
        info("Info_EDID_Select_Read_Port");
    else if (m_session.setup().sendRead)
        m_session.setup().sendRead(output);
    // The flag guards the steps above only: the blocks' reports end the read.
    transfer.readBusy = false;
}

void VideoWallEdidPage::write() {
    EdidTransfer &transfer = m_session.transfer();
    if (transfer.busy()) {
        info("Info_WaitPatiently");
        return;
    }
    // Set before the port and the text are checked, so each early return below has to reset it;
    // otherwise later reads and writes would be turned away as busy.
    transfer.writeBusy = true;
    m_session.StartTransferProgress();
    // There is one radio button per two inputs, so the number of buttons differs from the count
    // that selects the entry. A number above kMostInputs is refused even if that many inputs
    // exist.
    const int input = chosenPort(InputEntry, m_inputs, m_inputs / 2, FirstRadio + m_outputs, kMostInputs);
    if (input < 0) {
        info("Info_EDID_Select_Write_Port");
        transfer.writeBusy = false;
        return;
    }
    // The bytes come from the text in the view, so what is written is what the view holds at this
    // moment, whether read from an output or loaded from a file.
    const auto *view = qobject_cast<QPlainTextEdit *>(control(HexView));
    const QByteArray edid = EdidFile::ParseEdidText(view ? view->toPlainText() : QString());
    if (edid.isEmpty()) {
        info("Info_EDID_ContentEmpty");
        transfer.writeBusy = false;
        return;
    }
    // Until the last block's report, or at once when nothing could be queued.
    if (!m_session.setup().sendWrite || !m_session.setup().sendWrite(edid, input))
        transfer.writeBusy = false;
}

void VideoWallEdidPage::chooseMode() {
    const auto *list = qobject_cast<QComboBox *>(control(ModeList));
    // A missing list counts as no choice and ends the call silently, whereas a missing unit is
    // reported.
    const int mode = list ? list->currentIndex() : -1;
    if (mode < 0)
        return;
    // A mode belongs to a whole unit, so the position of the checked input button is passed on as
    // the unit, starting at 0.
    const int unit = firstCheckedRadio(FirstRadio + m_outputs, m_inputs / 2);
    if (unit < 0) {
        Forms::MsgBox(QStringLiteral("No device selected!"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Information,
                      QStringLiteral("ERROR"),
                      1,
                      nullptr);
        return;
    }
    if (m_session.setup().sendMode)
        m_session.setup().sendMode(false, unit, mode);
}
