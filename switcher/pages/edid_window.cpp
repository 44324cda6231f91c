/*
 * Runs EDID reads and writes from a window and shows their progress and outcome. A click checks
 * the port, marks the transfer busy and calls the program's send function; the answers reach the
 * session block by block, which steps the bar, fills the hex view on a read and shows the verdict
 * after the last block. The window deletes itself on close while the session lives on. Bar and
 * view are handed to the session only once the controls exist. A counter of started transfers
 * keeps a late verdict from resetting the bar of a newer transfer.
 */
#include "switcher/pages/edid_window.h"

#include "switcher/files/edid_file.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/file_dialogs.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/box_caption.h"
#include "platform/box_owner.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

namespace {

using namespace ControlStyle;
using R = ControlRect;

// Widths in pixels that stay the same for every font; the heights are worked out from the line
// height in CreateEdidControls.
constexpr int kMargin = 10;
constexpr int kPortEditWidth = 110;
constexpr int kReadButtonWidth = 140;
constexpr int kModeLabelWidth = 70;
constexpr int kModeListWidth = 140;
constexpr int kModeButtonWidth = 93;
constexpr int kPercentWidth = 40;
constexpr int kModeListRows = 16;
const QString kCaption = QStringLiteral("EDID");

// The position of an entry is its mode number: sendMode sends the list's index and
// SyncEdidPortSelection selects by it. Reordering entries, or inserting one in the middle, would
// change which mode is sent.
const char *const kDefaultPresets[] = {
    "3840x2160@60", "3840x2160@30", "1920x1080P@60", "1280x720@60", "1280x1024@60", "1920x1200@60"};
const char *const kBoardPresets[] = {"4K60_2_0",
                                     "4K60_5_1",
                                     "4K60_7_1",
                                     "4K30_2_0",
                                     "4K30_5_1",
                                     "4K30_7_1",
                                     "1080P_2_0",
                                     "1080P_5_1",
                                     "1080P_7_1",
                                     "1920x1200",
                                     "1680x1050",
                                     "1600x1200",
                                     "1440x900",
                                     "1360x768",
                                     "1280x1024",
                                     "1024x768",
                                     "720P60"};
// These follow the board presets, so indexes 0 to 16 mean the same with and without them.
const char *const kWideModelPresets[] = {"3440x1440", "2560x1600"};
constexpr int kWideModel = 11;

} // namespace

// The type -1, used when no input is known, gives false, so such an input counts as having no
// modes.
bool HasEdidModes(int boardType) {
    return boardType == 8 || (boardType >= 13 && boardType <= 16);
}

// The manual entry goes last in each case, so its index depends on the list: 6 after the default
// presets, 17 after the board presets and 19 when the two wide ones are added.
QStringList EdidModePresets(int boardType, int boardModel, const QString &manual) {
    QStringList list;
    if (!HasEdidModes(boardType)) {
        for (const char *p : kDefaultPresets)
            list << QString::fromLatin1(p);
    } else {
        for (const char *p : kBoardPresets)
            list << QString::fromLatin1(p);
        if (boardModel == kWideModel)
            for (const char *p : kWideModelPresets)
                list << QString::fromLatin1(p);
    }
    return list << manual;
}

// ---- the session: transfers and their reports --------------------------------------------------

EdidSession::EdidSession(EdidWindowSetup setup) : m_setup(std::move(setup)) {}

// The window has to go while the session's members still exist, because its destructor calls back
// into ClearBusyFlags.
EdidSession::~EdidSession() {
    delete m_window;
}

QString EdidSession::text(const QString &key) const {
    return m_setup.text ? m_setup.text(key) : key;
}

// An existing window is returned again, and parent then has no effect.
EdidWindow *EdidSession::CreateEdidWindow(QWidget *parent) {
    if (!m_window)
        m_window = new EdidWindow(*this, parent);
    return m_window;
}

// Block 0 replaces the text of the view, dropping what an earlier read or a file left there; later
// blocks are appended. A failure reported at offset 240 without bytes adds no line, so the blocks
// received so far stay visible, and it still ends the transfer. The output counts from 0.
void EdidSession::ReportEdidReadResult(int output, int offset, const QByteArray &data, bool showBox) {
    const int block = EdidBlockOf(offset);
    if (m_bar)
        m_bar->setValue(std::min(m_bar->maximum(), m_bar->value() + 1));
    if (m_view)
        m_view->setPlainText(AppendEdidViewLine(m_view->toPlainText(), data, block == 0));
    const EdidTransfer::Verdict verdict = m_transfer.readBlock(offset, data);
    if (verdict == EdidTransfer::Verdict::Running)
        return;
    // The busy flag is cleared before the verdict is shown, so the next transfer can be started
    // while a good verdict is still waiting or its box is open.
    m_transfer.finishRead();
    finish(
        true, verdict == EdidTransfer::Verdict::Good, text(QStringLiteral("String_Output")), output, showBox);
}

// Takes the same path as a read, but the acknowledged bytes count only towards the mask and the
// view is left as it is.
void EdidSession::ReportEdidWriteResult(int input, int offset, const QByteArray &data, bool showBox) {
    if (m_bar)
        m_bar->setValue(std::min(m_bar->maximum(), m_bar->value() + 1));
    const EdidTransfer::Verdict verdict = m_transfer.writeBlock(offset, data);
    if (verdict == EdidTransfer::Verdict::Running)
        return;
    m_transfer.finishWrite();
    finish(
        false, verdict == EdidTransfer::Verdict::Good, text(QStringLiteral("String_Input")), input, showBox);
}

// The verdict "Output 1 Reading EDID done"; a good one after a pause that blocks nothing.
void EdidSession::finish(bool read, bool good, const QString &side, int port, bool showBox) {
    const QString key =
        QString::fromLatin1(read ? (good ? "Info_ReadEDID_Success" : "Info_ReadEDID_Failed")
                                 : (good ? "Info_WriteEDID_Success" : "Info_WriteEDID_Failed"));
    // Ports count from 0 inside and from 1 for the user, so port 0 is shown as 1. The message is
    // composed now, so a language change during the pause does not alter it.
    const QString message = QStringLiteral("%1 %2 %3").arg(side).arg(port + 1).arg(text(key));
    // Kept by value: another transfer may have started by the time the verdict is shown, and this
    // number tells the two apart.
    const int transfer = m_transfersStarted;
    // With this as the timer's context, the pending call is dropped if the session is deleted
    // during the pause. A failure is shown without delay.
    if (good)
        QTimer::singleShot(kGoodVerdictDelayMs, this, [this, message, showBox, transfer] {
            showVerdict(message, showBox, transfer);
        });
    else
        showVerdict(message, showBox, transfer);
}

// The bar keeps showing how far the transfer came while its verdict's box is open, and goes back to
// 0 when the user closes the box (at once when there is none).  A transfer started meanwhile (in the
// pause before a good verdict) keeps the bar: it shows that transfer's progress.
void EdidSession::showVerdict(const QString &message, bool showBox, int transfer) {
    if (showBox) {
        // The box goes to the window showing the transfers, else to the main window, else it has
        // no owner.
        QWidget *owner = m_shown ? m_shown.data() : (m_setup.mainWindow ? m_setup.mainWindow() : nullptr);
        auto *box = new QMessageBox(QMessageBox::Information, kCaption, message, QMessageBox::Ok);
        Forms::SetBoxOwner(box, owner);
        Forms::WidenBoxForCaption(box);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this, [this, transfer] { clearProgress(transfer); });
        // open() returns at once, so verdictShown is emitted while the box is still on screen and
        // not when the user closes it. The box has no parent and relies on its delete-on-close
        // attribute to be freed.
        box->open();
    } else {
        clearProgress(transfer);
    }
    emit verdictShown(message);
}

// If transfer 3 ends well and transfer 4 starts during the pause, closing the box of 3 compares 3
// with 4 and leaves the bar alone.
void EdidSession::clearProgress(int transfer) {
    if (transfer == m_transfersStarted && m_bar)
        m_bar->setValue(0);
}

// Has to be called for each transfer before its blocks are reported: raising the counter is what
// takes the bar away from earlier verdicts that are still to come.
void EdidSession::StartTransferProgress() {
    ++m_transfersStarted;
    if (m_bar)
        m_bar->setValue(0);
}

// The widgets stay owned by their window. The reports test the bar and the view before using them,
// so the session also works with neither.
void EdidSession::ShowTransfersIn(QWidget *window, QProgressBar *bar, QPlainTextEdit *view) {
    m_shown = window;
    m_bar = bar;
    m_view = view;
}

void EdidSession::fileBox(const QString &key, bool critical) {
    Forms::MsgBox(text(key),
                  Forms::MsgButtons::Ok,
                  critical ? Forms::MsgIcon::Critical : Forms::MsgIcon::Information,
                  kCaption,
                  1,
                  m_shown);
}

void EdidSession::SaveViewToFile() {
    if (!m_setup.language || !m_view)
        return;
    const EdidFile::Result result = EdidFile::SaveEdidFile(*m_setup.language, m_view->toPlainText());
    // An empty key means there is nothing to tell. An empty view gets the information icon, any
    // other reported result the critical one.
    if (const QString key = EdidFile::messageKey(result); !key.isEmpty())
        fileBox(key, result != EdidFile::Result::ContentEmpty);
}

void EdidSession::LoadFileIntoView() {
    if (!m_setup.language || !m_view)
        return;
    const QString path = ChooseEdidFile(*m_setup.language, true);
    // An empty path means no file was chosen; the view then stays as it is.
    if (path.isEmpty())
        return;
    const EdidFile::LoadResult loaded = EdidFile::LoadEdidFile(path);
    // A file that is too short still fills the view, so its content can be looked at, and the
    // message comes on top. Other failures leave the view unchanged.
    if (loaded.result == EdidFile::Result::Ok || loaded.result == EdidFile::Result::TooShort)
        m_view->setPlainText(loaded.viewText);
    if (const QString key = EdidFile::messageKey(loaded.result); !key.isEmpty())
        fileBox(key, true);
}

// The input counts from 0, the edit from 1. A report for an input other than the typed one is
// ignored, and so is a mode outside the current list, such as 17 while the seven default entries
// are shown.
void EdidSession::SyncEdidPortSelection(int input, int mode) {
    if (!m_window || m_window->number(EdidWindow::InputEdit) != input + 1)
        return;
    if (QComboBox *list = m_window->modeList(); list && mode >= 0 && mode < list->count())
        list->setCurrentIndex(mode);
}

void EdidSession::ShowEdidModeControls(bool show) {
    if (m_window)
        m_window->ShowEdidModeControls(show);
}

// ---- the window --------------------------------------------------------------------------------

EdidWindow::EdidWindow(EdidSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session) {
    SetUpEdidWindow(*this, session);
    CreateEdidControls();
    FillEdidPageLabels();
    session.ShowTransfersIn(this, progressBar(), view());
}

EdidWindow::~EdidWindow() {
    // Closing the window ends the transfers it shows; later answers report to the main window.
    m_session.ClearBusyFlags();
}

// Places are absolute and worked out from top to bottom, each row from the one above. With cy = 16
// a port box is 24 + 30 + 16 = 70 high, the mode row starts at 10 + 70 + 10 = 90, the file row at
// 124, the bar at 158 and the column header at 188. A new row therefore has to be added to this
// chain.
void EdidWindow::CreateEdidControls() {
    const EdidWindowSetup &setup = m_session.setup();
    const CharMetrics metrics = MeasureFont(setup.font);
    const int cy = std::max(1, metrics.cyChar);
    const QFontMetrics mono(setup.viewFont);
    const int field = cy + 4;
    const int button = cy + 8;
    // The source asks the session each time it is called, so a refresh gets the text of the
    // current language. It captures this and must not outlive the window.
    const auto text = [this](const char *key) {
        return ControlTextSource([this, k = QString::fromLatin1(key)] { return m_session.text(k); });
    };

    // Two port boxes side by side, each with its number edit and button.
    const int boxWidth = kMargin + kPortEditWidth + kMargin + kReadButtonWidth + kMargin;
    const int boxHeight = button + 3 * kMargin + cy;
    // Leaves a text line for the caption of the box: with cy = 16 the row starts 10 + 16 + 5 = 31
    // below its top.
    const int rowInBox = kMargin + cy + kMargin / 2;
    const int left2 = kMargin + boxWidth + kMargin;
    const int modeTop = kMargin + boxHeight + kMargin;
    const int fileTop = modeTop + button + kMargin;
    const int barTop = fileTop + button + kMargin;
    const int headerTop = barTop + field + kMargin;
    const int rowHeaderWidth = mono.horizontalAdvance(QStringLiteral("F0")) + 8;
    const int viewLeft = kMargin + rowHeaderWidth;
    const int viewTop = headerTop + mono.lineSpacing() + 2;
    // One line is 16 byte pairs and the 15 blanks between them, 32 + 15 = 47 characters. Measuring
    // zeros fits each line only if the view font has a fixed width.
    const int viewWidth = mono.horizontalAdvance(QString(47, QLatin1Char('0'))) + 24;
    const int viewHeight = EdidTransfer::kBlocks * mono.lineSpacing() + 16;
    // The bar fills the space between the two percent labels, so that its row ends where the view
    // ends. With a view of 400 and a row header of 24 it is 424 - 2 * 44 = 336 wide, and the right
    // label ends at 434 like the view. A very small font falls back to 120.
    const int barWidth = std::max(120, viewWidth + rowHeaderWidth - 2 * (kPercentWidth + 4));
    const uint32_t shown = kChild | kVisible;
    const uint32_t push = shown | kTabStop;
    const int abs = Relation::kAbsolute;

    const ControlTemplate buttons[] = {
        MakeControl(ReadGroup,
                    0,
                    abs,
                    R{kMargin, kMargin, boxWidth, boxHeight},
                    shown | kGroupBox,
                    text("String_EDID_Read_Port")),
        MakeControl(WriteGroup,
                    0,
                    abs,
                    R{left2, kMargin, boxWidth, boxHeight},
                    shown | kGroupBox,
                    text("String_EDID_Write_Port")),
        MakeControl(ReadButton,
                    0,
                    abs,
                    R{2 * kMargin + kPortEditWidth + kMargin, kMargin + rowInBox, kReadButtonWidth, button},
                    push,
                    text("String_ReadEDID")),
        MakeControl(
            WriteButton,
            0,
            abs,
            R{left2 + kMargin + kPortEditWidth + kMargin, kMargin + rowInBox, kReadButtonWidth, button},
            push,
            text("String_WriteEDID")),
        MakeControl(
            ModeReadButton,
            0,
            abs,
            R{kMargin + kModeLabelWidth + kModeListWidth + 2 * kMargin, modeTop, kModeButtonWidth, button},
            push,
            text("Button_Read")),
        MakeControl(ModeSetButton,
                    0,
                    abs,
                    R{kMargin + kModeLabelWidth + kModeListWidth + kModeButtonWidth + 3 * kMargin,
                      modeTop,
                      kModeButtonWidth,
                      button},
                    push,
                    text("Button_Set")),
        MakeControl(
            OpenButton, 0, abs, R{kMargin, fileTop, kReadButtonWidth, button}, push, text("String_Open")),
        MakeControl(SaveButton,
                    0,
                    abs,
                    R{2 * kMargin + kReadButtonWidth, fileTop, kReadButtonWidth, button},
                    push,
                    text("String_SaveEDID")),
    };
    // The percent labels and the two headers have no text source, as they show no language key;
    // FillEdidPageLabels writes them.
    const ControlTemplate statics[] = {
        MakeControl(
            ModeLabel, 0, abs, R{kMargin, modeTop + 4, kModeLabelWidth, field}, shown, text("String_Mode")),
        MakeControl(ZeroLabel, 0, abs, R{kMargin, barTop, kPercentWidth, field}, shown | kStaticCenter),
        MakeControl(HundredLabel,
                    0,
                    abs,
                    R{kMargin + kPercentWidth + 4 + barWidth + 4, barTop, kPercentWidth, field},
                    shown | kStaticCenter),
        MakeControl(
            ColumnHeader, 0, abs, R{viewLeft + 6, headerTop, viewWidth, mono.lineSpacing() + 2}, shown),
        MakeControl(RowHeader, 0, abs, R{kMargin, viewTop + 6, rowHeaderWidth, viewHeight}, shown),
    };
    const ControlTemplate edits[] = {
        MakeControl(OutputEdit,
                    0,
                    abs,
                    R{2 * kMargin, kMargin + rowInBox + 2, kPortEditWidth, field},
                    shown | kBorder | kTabStop),
        MakeControl(InputEdit,
                    0,
                    abs,
                    R{left2 + kMargin, kMargin + rowInBox + 2, kPortEditWidth, field},
                    shown | kBorder | kTabStop),
        MakeControl(HexView,
                    0,
                    abs,
                    R{viewLeft, viewTop, viewWidth, viewHeight},
                    shown | kBorder | kEditMultiline | kEditReadOnly),
    };
    const ControlTemplate lists[] = {
        MakeControl(ModeList,
                    0,
                    abs,
                    R{kMargin + kModeLabelWidth + kMargin, modeTop, kModeListWidth, button},
                    shown | kComboDropDownList)};
    const ControlTemplate bars[] = {
        MakeControl(ProgressBar, 0, abs, R{kMargin + kPercentWidth + 4, barTop, barWidth, field}, shown)};
    // The index of a group must match the position of its class name in the SetUpControlGroups
    // call below. The layout is then solved before the controls are created from it.
    AllocControlGroup(m_groups[0], buttons);
    AllocControlGroup(m_groups[1], statics);
    AllocControlGroup(m_groups[2], edits);
    AllocControlGroup(m_groups[3], lists);
    AllocControlGroup(m_groups[4], bars);
    GroupSetting setting;
    setting.parent = this;
    setting.font = setup.font;
    setting.commandSink = [this](int32_t id, int32_t code) { OnCommand(id, code); };
    SetUpControlGroups(m_groups, {"Button", "Static", "Edit", "ComboBox", "msctls_progress32"}, setting);
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);

    // Done after the creation, which uses the general font of the group setting. The headers and
    // the view must share one font, or the column numbers would not stand over their bytes.
    for (int id : {ColumnHeader, RowHeader, HexView})
        if (QWidget *w = control(id))
            w->setFont(setup.viewFont);
    if (QPlainTextEdit *v = view()) {
        v->setLineWrapMode(QPlainTextEdit::NoWrap);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The validator keeps letters out, but an edit can still be empty or name a port that does not
    // exist; number() and transferPort deal with those.
    for (int id : {OutputEdit, InputEdit})
        if (QLineEdit *e = edit(id))
            e->setValidator(new QIntValidator(0, 99999, e)); // numbers only
    const QSize extent = SolvedExtent(m_groups) + QSize(kMargin, kMargin);
    setMinimumSize(extent.expandedTo(kMinimumSize));
    // The window opens at its smallest width and at least kHeight high, or higher when the
    // controls need it.
    resize(minimumWidth(), std::max(kHeight, extent.height()));
}

// Runs at creation and again from RefreshEdidTexts, so the list is cleared before it is filled.
// Each run also sets the bar to 0, goes back to the default presets (type -1) with the first one
// chosen, and decides anew whether the mode controls show.
void EdidWindow::FillEdidPageLabels() {
    SetControlText(control(ZeroLabel), QStringLiteral("%1%").arg(0));
    SetControlText(control(HundredLabel), QStringLiteral("%1%").arg(100));
    SetControlText(control(ColumnHeader), EdidColumnHeaderText());
    SetControlText(control(RowHeader), EdidRowHeaderText());
    if (QProgressBar *bar = progressBar()) {
        // One step for each block: the 16 reports of a complete transfer fill the bar exactly.
        bar->setRange(0, EdidTransfer::kBlocks);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    if (QComboBox *list = modeList()) {
        list->clear();
        list->addItems(EdidModePresets(-1, 0, m_session.text(QStringLiteral("String_Manual"))));
        list->setCurrentIndex(0);
        list->setMaxVisibleItems(kModeListRows);
    }
    for (int id : {OutputEdit, InputEdit})
        if (QWidget *w = control(id))
            w->show();
    const EdidWindowSetup &setup = m_session.setup();
    ShowEdidModeControls(setup.smallModel && setup.smallModel());
}

// The labels are filled even when a text could not be set. The result also tells whether the view,
// the mode list and the bar exist.
bool EdidWindow::RefreshEdidTexts() {
    const bool texts = SetControlGroupTexts(m_groups);
    FillEdidPageLabels();
    return texts && view() && modeList() && progressBar();
}

void EdidWindow::ShowEdidModeControls(bool show) {
    for (int id : {ModeLabel, ModeList, ModeReadButton, ModeSetButton})
        if (QWidget *w = control(id))
            w->setVisible(show);
}

// Like the three lookups below, gives null when the control is missing or of another class, so the
// result has to be tested.
QPlainTextEdit *EdidWindow::view() const {
    return qobject_cast<QPlainTextEdit *>(control(HexView));
}

QProgressBar *EdidWindow::progressBar() const {
    return qobject_cast<QProgressBar *>(control(ProgressBar));
}

QComboBox *EdidWindow::modeList() const {
    return qobject_cast<QComboBox *>(control(ModeList));
}

QLineEdit *EdidWindow::edit(int id) const {
    return qobject_cast<QLineEdit *>(control(id));
}

// 0 stands for no usable number: a missing or empty edit, text that is no number, or a value too
// large for an int. Ports count from 1 here, so 0 never names one.
int EdidWindow::number(int editId) const {
    const QLineEdit *e = edit(editId);
    bool ok = false;
    const int n = e ? e->text().trimmed().toInt(&ok) : 0;
    return ok ? n : 0;
}

void EdidWindow::info(const char *key) {
    Forms::MsgBox(m_session.text(QString::fromLatin1(key)),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Information,
                  kCaption,
                  1,
                  this);
}

// ---- commands -----------------------------------------------------------------------------------

void EdidPageCommon::SetUpEdidWindow(QWidget &window, const EdidSession &session) {
    // Closing thus runs the window's destructor, which clears the busy flags; without this
    // attribute a closed window would only be hidden and its transfers would stay busy.
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setObjectName(kCaption);
    window.setWindowTitle(kCaption);
    window.setFont(session.setup().font);
}

// Reading and writing come in as callbacks, because they depend on the port edits of the window,
// while the file buttons go straight to the session. False tells the caller that the id is still
// to be handled.
bool EdidPageCommon::ClickEdidButton(int id,
                                     EdidSession &session,
                                     const std::function<void()> &read,
                                     const std::function<void()> &write) {
    switch (id) {
    case ReadButton:
        read();
        return true;
    case WriteButton:
        write();
        return true;
    case SaveButton:
        session.SaveViewToFile();
        return true;
    case OpenButton:
        session.LoadFileIntoView();
        return true;
    default:
        return false;
    }
}

void EdidWindow::OnCommand(int id, int code) {
    // The input edit is sorted out first: its change notification is no click and would be dropped
    // by the test below.
    if (id == InputEdit) {
        if (code == ControlNotify::kEditChange)
            onInputChanged();
        return;
    }
    if (code != ControlNotify::kClicked)
        return;
    if (ClickEdidButton(
            id, m_session, [this] { read(); }, [this] { write(); }))
        return;
    if (id == ModeReadButton || id == ModeSetButton)
        sendMode(id == ModeReadButton);
}

// The port typed into an edit when no transfer runs and it names a port; 0 after telling the user.
int EdidWindow::transferPort(int editId, int count, const char *invalidKey) {
    // busy() covers both directions, so a running read also holds back a write and the other way
    // round.
    if (m_session.transfer().busy()) {
        info("Info_WaitPatiently");
        return 0;
    }
    const int n = number(editId);
    // With a count of 4 the numbers 1 to 4 pass. A count of 0, used when the program supplies
    // none, refuses every number.
    if (n < 1 || n > count) {
        info(invalidKey);
        return 0;
    }
    return n;
}

void EdidWindow::read() {
    const EdidWindowSetup &setup = m_session.setup();
    const int n =
        transferPort(OutputEdit, setup.outputCount ? setup.outputCount() : 0, "Info_EDID_Select_Read_Port");
    if (n == 0)
        return;
    EdidTransfer &transfer = m_session.transfer();
    // Raised before sending, so a verdict delivered from within sendRead is not overwritten
    // afterwards. If nothing was sent, no report will come to clear the flag, so it is taken back
    // below.
    transfer.readBusy = true;
    m_session.StartTransferProgress();
    if (!setup.sendRead || !setup.sendRead(n - 1))
        transfer.readBusy = false;
}

void EdidWindow::write() {
    const EdidWindowSetup &setup = m_session.setup();
    const int n =
        transferPort(InputEdit, setup.inputCount ? setup.inputCount() : 0, "Info_EDID_Select_Write_Port");
    if (n == 0)
        return;
    // The bytes come from the text of the view, so what was last read or loaded is what gets
    // written. This is checked before the busy flag is raised, so an empty view leaves no transfer
    // behind.
    const QByteArray edid = EdidFile::ParseEdidText(view() ? view()->toPlainText() : QString());
    if (edid.isEmpty()) {
        info("Info_EDID_ContentEmpty");
        return;
    }
    EdidTransfer &transfer = m_session.transfer();
    transfer.writeBusy = true;
    m_session.StartTransferProgress();
    if (!setup.sendWrite || !setup.sendWrite(edid, n - 1))
        transfer.writeBusy = false;
}

// Unlike a read or write of the EDID, this returns without a message when the input is not valid,
// and it neither checks nor sets the busy flags.
void EdidWindow::sendMode(bool read) {
    const EdidWindowSetup &setup = m_session.setup();
    const int n = number(InputEdit);
    if (n < 1 || n > (setup.inputCount ? setup.inputCount() : 0) || !setup.sendMode)
        return;
    const QComboBox *list = modeList();
    // A read request carries mode 0. A set request carries the chosen index, with -1 for no choice
    // raised to 0.
    setup.sendMode(read, n - 1, read ? 0 : std::max(0, list ? list->currentIndex() : 0));
}

// Runs at every change of the text, so typing 12 looks up input 1 first and then input 12. An
// empty edit gives input -1, which falls back to the pair {-1, 0}; inputBoard is asked only for an
// input that exists. The pair holds the board type and the model.
void EdidWindow::onInputChanged() {
    const EdidWindowSetup &setup = m_session.setup();
    const int input = number(InputEdit) - 1;
    const int inputs = setup.inputCount ? setup.inputCount() : 0;
    const std::pair<int, int> board =
        input >= 0 && input < inputs && setup.inputBoard ? setup.inputBoard(input) : std::pair{-1, 0};
    // The list is rebuilt because the presets differ with the model. The choice goes to the first
    // entry until SyncEdidPortSelection selects another.
    if (HasEdidModes(board.first)) {
        if (QComboBox *list = modeList()) {
            list->clear();
            list->addItems(
                EdidModePresets(board.first, board.second, m_session.text(QStringLiteral("String_Manual"))));
            list->setCurrentIndex(0);
        }
        ShowEdidModeControls(true);
        return;
    }
    ShowEdidModeControls(setup.smallModel && setup.smallModel());
}
