/*
 * Lets the user give each output a list of inputs, tick outputs and start a loop that goes through
 * them, and also rename ports and edit two lines of LCM text. Assigned inputs live in the shared
 * port records, while ticks live only in the output list. publishSnapshot joins the two into a
 * copy for the loop worker, so it has to run after a change to either. The worker reports its end
 * through a queued call that comes back to the page. Rows are found by a stored port number,
 * because sorting moves them. Unplug must stop the worker and clear the hooks before the page
 * goes.
 */
#include "matrix/advanced_switching_page.h"

#include "matrix/control_place.h"
#include "matrix/crosspoint_view.h"
#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/port_info_window.h"
#include "matrix/switching_context.h"

#include "switcher/device/port_tables.h"
#include "switcher/link/link_clock.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/ansi_codepage.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTreeWidget>

#include <system_error>

namespace {

using namespace ControlStyle;

// The second control group asks for its lists by this name, so it must match the name registered
// in RegisterListClass.
const QString kListClass = QStringLiteral("AdvancedSwitchingList");
constexpr int kFromAnchorPosition[] = {AdvancedSwitchingPage::MsLabel,
                                       AdvancedSwitchingPage::LcmLabel,
                                       AdvancedSwitchingPage::Period,
                                       AdvancedSwitchingPage::LcmLine1,
                                       AdvancedSwitchingPage::LcmLine2};
constexpr int kListHeight = 450;
// Item data under this role holds the zero-based port number, which stays with the row when the
// list is sorted.
constexpr int kPortRole = Qt::UserRole;
// The length is given because the first byte is zero; taken as a C string the request would come
// out empty.
const QByteArray kLcmReadRequest("\x00\x81\x00\x00", 4);

// Runs for each page that is built; the test makes later calls do nothing, so the class is
// registered once.
void RegisterListClass() {
    if (IsControlClassRegistered(kListClass))
        return;
    // The style arguments are ignored, so selection, editing and header behaviour are all set
    // here. Editing is off because names are changed in the page's own line editor.
    RegisterControlClass(kListClass, [](QWidget *parent, uint32_t, uint32_t, void *) -> QWidget * {
        auto *list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->header()->setSectionsClickable(true);
        list->header()->setSectionsMovable(false);
        return list;
    });
}

// Makes a text source that gives the same words at each call. The string is converted once and
// captured by value, so the source does not depend on the caller's pointer.
ControlTextSource Fixed(const char *text) {
    const QString t = QString::fromUtf8(text);
    return [t] { return t; };
}

} // namespace

// The order matters: the groups are filled, solved and created first, because everything after
// that looks controls up by id. The hooks come last, when the lists they write to are ready.
AdvancedSwitchingPage::AdvancedSwitchingPage(MatrixApp &app, SwitchingContext &context, QWidget *parent)
    : QWidget(parent), m_app(app), m_context(context),
      m_loop(app.links, LinkClock::steady(), StartStdThread) {
    setFont(context.look.font);
    // Without this Qt would not paint the child widget's own Window colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kPageColour);
    setPalette(p);
    buildControlGroups();
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    // Radio buttons under one parent exclude each other in Qt. Two button groups keep the sending
    // mode and the LCM choice independent, so picking Custom does not clear Periodic.
    for (const auto &[a, b] : {std::pair{AfterFeedback, Periodic}, std::pair{LcmDefault, LcmCustom}}) {
        auto *group = new QButtonGroup(this);
        group->addButton(qobject_cast<QAbstractButton *>(control(a)));
        group->addButton(qobject_cast<QAbstractButton *>(control(b)));
    }
    // At most nine digits are accepted, so the largest period, 999999999, still fits the int that
    // startLoop reads.
    if (auto *period = qobject_cast<QLineEdit *>(control(Period)))
        period->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), period));
    if (auto *custom = qobject_cast<QAbstractButton *>(control(LcmCustom)))
        custom->setChecked(true);
    setupList(inputList(), true);
    setupList(outputList(), false);
    ShowLoopList();
    ShowLcmControls(false);
    // Both hooks hold a bare pointer to this page, so Unplug must reset them before the page is
    // destroyed.
    m_context.seams.SetPortListName = [this](int recordIndex) { SetPortListName(recordIndex); };
    m_app.dispatcher.hooks.advancedSwitching.ShowLcmText = [this](const QByteArray &data) {
        ShowLcmText(data);
    };
}

AdvancedSwitchingPage::~AdvancedSwitchingPage() {
    Unplug();
}

// Takes the page out of the program; the flag lets it be called before the destructor, which calls
// it again without effect.
void AdvancedSwitchingPage::Unplug() {
    if (m_unplugged)
        return;
    m_unplugged = true;
    // Joined first, so that the worker can no longer call back into the page while the rest is
    // taken down. An end already queued finds gb_LoopRunning false in loopEnded, or is dropped by
    // Qt with the page.
    m_loop.stopAndJoin();
    m_app.gb_LoopRunning = false;
    // The records belong to the switching context, not to the page, so their loop marks have to be
    // cleared here.
    for (PortRecord &r : m_context.records.all())
        r.loopActive = 0;
    m_context.seams.SetPortListName = nullptr;
    m_app.dispatcher.hooks.advancedSwitching.ShowLcmText = nullptr;
}

// ---- controls ------------------------------------------------------------------------------------

void AdvancedSwitchingPage::buildControlGroups() {
    // Must come before the second group, which names this class for its two lists.
    RegisterListClass();
    const int line = m_context.look.cyChar;
    const bool manyInputs = m_context.tables.gi_InputNum > 20;
    const bool manyOutputs = m_context.tables.gi_OutputNum > 20;
    // Each list with more than 20 ports is 17 wider, and the note grows by the same amount. With
    // both over 20 the lists are 217 and 417 wide and the note is 660 + 17 + 17 = 694.
    const int noteWidth = 660 + (manyInputs ? 17 : 0) + (manyOutputs ? 17 : 0);
    // The Assign button is centred on the list height below: with a line height of 15 it is int(19
    // * 1.2) = 22 high and starts (450 - 22) / 2 = 214 down.
    const int assignHeight = int((line + 4) * 1.2);
    const uint32_t v = kChild | kVisible;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t radio = v | kTabStop | kAutoRadioButton;
    const uint32_t check = v | kTabStop | kAutoCheckBox;
    const uint32_t edit = v | kTabStop | kBorder | kEditAutoHScroll;
    const int row = line + 4;
    const int buttonRow = line + 8;

    // The second field of a row is the control it is placed from, and that may be in another
    // group: InputList hangs on UsageNote, Assign on InputList, OutputList on Assign. All four
    // groups must therefore be filled before the layout is solved.
    FillControlGroup(
        m_groups[0],
        QStringLiteral("Static"),
        {
            {UsageNote,
             0,
             0x88,
             16,
             16,
             noteWidth,
             row,
             v,
             0,
             Fixed("Usage note: 1. Add input to output    2. Tick output and then start sending loop")},
            {MsLabel, Period, 66, 0, 0, 50, row, v, 0, Fixed("ms")},
            {LcmLabel, Start, 36, 0, 4 * (line / 2), 150, row, v, 0, Fixed("LCM Display")},
        },
        kFromAnchorPosition);
    FillControlGroup(m_groups[1],
                     kListClass,
                     {
                         {InputList, UsageNote, 36, 0, 0, manyInputs ? 217 : 200, kListHeight, v | kBorder},
                         {OutputList, Assign, 66, 0, 0, manyOutputs ? 417 : 400, kListHeight, v | kBorder},
                     },
                     kFromAnchorPosition);
    FillControlGroup(
        m_groups[2],
        QStringLiteral("Button"),
        {
            {Assign,
             InputList,
             66,
             0,
             (kListHeight - assignHeight) / 2,
             40,
             assignHeight,
             push,
             0,
             Fixed("-->")},
            {AfterFeedback, UsageNote, 66, 0, 0, 400, row, radio, 0, Fixed("Send cmd after feedback")},
            {Periodic,
             AfterFeedback,
             36,
             0,
             -line / 2,
             170,
             row,
             radio,
             0,
             Fixed("Send cmd periodically at")},
            {Combined, Periodic, 36, 0, 0, 400, row, check, 0, Fixed("Send All Outputs Combined")},
            {WaitOthers,
             Combined,
             36,
             0,
             0,
             400,
             row,
             check,
             0,
             Fixed("When others finished, start a next loop")},
            {OneLoop, WaitOthers, 36, 0, 0, 400, row, check, 0, Fixed("Stop CMD after one loop")},
            {SelectAll, OneLoop, 36, 0, 0, 400, row, check, 0, Fixed("Select all outputs")},
            {Start, SelectAll, 36, 0, 0, 60, buttonRow, push, 0, Fixed("Start")},
            {Stop, Start, 66, 0, 0, 60, buttonRow, push, 0, Fixed("Stop")},
            {LcmDefault, LcmLabel, 36, 0, 0, 80, row, radio, 0, Fixed("Default")},
            {LcmCustom, LcmDefault, 66, 0, 0, 80, row, radio, 0, Fixed("Custom")},
            {LcmRead, LcmLine2, 36, 0, 2 - line / 2, 60, buttonRow, push, 0, Fixed("Read")},
            {LcmSet, LcmRead, 66, 0, 0, 60, buttonRow, push, 0, Fixed("Set")},
        },
        kFromAnchorPosition);
    FillControlGroup(m_groups[3],
                     QStringLiteral("Edit"),
                     {
                         {Period, Periodic, 66, 0, 2, 50, row, edit, 0, Fixed("2000")},
                         {LcmLine1, LcmDefault, 36, 0, 2 - line / 2, 200, row, edit},
                         {LcmLine2, LcmLine1, 36, 0, 0, 200, row, edit},
                     },
                     kFromAnchorPosition);
    // Control events arrive with the control's id and go to Command, which is the one place that
    // decides what each id does.
    PlaceControlGroups(m_groups, this, m_context.look.cxChar, line / 2, m_context.look.font, [this](int id) {
        Command(id, -1);
    });
}

QWidget *AdvancedSwitchingPage::control(int id) const {
    return FindControlWindow(m_groups, id);
}

QTreeWidget *AdvancedSwitchingPage::inputList() const {
    return qobject_cast<QTreeWidget *>(control(InputList));
}

QTreeWidget *AdvancedSwitchingPage::outputList() const {
    return qobject_cast<QTreeWidget *>(control(OutputList));
}

// A control that is missing or is not a button counts as unchecked, so callers need no test of
// their own.
bool AdvancedSwitchingPage::checked(int id) const {
    const auto *button = qobject_cast<const QAbstractButton *>(control(id));
    return button && button->isChecked();
}

void AdvancedSwitchingPage::setEnabled(int id, bool enabled) {
    if (QWidget *c = control(id))
        c->setEnabled(enabled);
}

void AdvancedSwitchingPage::setupList(QTreeWidget *list, bool isInput) {
    if (!list)
        return;
    // Each list has its own sort state, a member of the page, so the pointer captured below stays
    // valid as long as the connection does.
    DeviceListSortState *sort = isInput ? &m_inputSort : &m_outputSort;
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, list, sort](int column) {
        DestroyLoopPopup();
        sortList(list, *sort, column);
    });
    // The name editor is placed over its cell once, when it opens. After a resize or a scroll it
    // would cover the wrong cell, so it is closed and its text dropped.
    connect(list->header(), &QHeaderView::sectionResized, this, [this] { DestroyLoopPopup(); });
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { DestroyLoopPopup(); });
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { DestroyLoopPopup(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list](QTreeWidgetItem *item, int column) {
        if (column == NameColumn)
            OpenNameEditor(list, item);
    });
    if (!isInput) {
        // Clicking an output selects its assigned inputs in the other list, which shows what the
        // loop will use and gives a starting point for a new assignment.
        connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
            FillLoopList(rowPort(item));
        });
        // Ticks are stored only in the items, so each change has to be published. Code that
        // changes many items blocks this signal and publishes once itself, where the snapshot is
        // affected at all.
        connect(list, &QTreeWidget::itemChanged, this, [this] { publishSnapshot(); });
        // itemClicked does not cover the arrow keys; eventFilter handles those.
        list->installEventFilter(this);
    }
}

// Rebuilds the rows from the port records. Ticks are lost, since nothing else stores them, while
// the assigned inputs come back from loopInputs. Signals are blocked so that the rows do not each
// publish; ShowLoopList publishes once at the end.
void AdvancedSwitchingPage::fillList(QTreeWidget *list, bool isInput) {
    const QSignalBlocker blocker(list);
    list->clear();
    const PortLabelWords words = m_context.words();
    QStringList headers{isInput ? words.input : words.output, QStringLiteral("Custom name")};
    if (!isInput)
        headers << QStringLiteral("Input Signal");
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    list->setColumnWidth(PortColumn, 100);
    list->setColumnWidth(NameColumn, 100);
    if (!isInput)
        list->setColumnWidth(LoopColumn, 200);
    list->headerItem()->setTextAlignment(PortColumn, Qt::AlignCenter);
    list->headerItem()->setTextAlignment(NameColumn, Qt::AlignCenter);
    const int count = isInput ? m_context.records.inputCount() : m_context.records.outputCount();
    for (int n = 0; n < count; ++n) {
        auto *item = new QTreeWidgetItem(list);
        item->setData(PortColumn, kPortRole, n);
        // Numbers are shown from 1 and padded to three places: n = 1 gives "  2" and n = 9 gives "
        // 10", which keeps them in number order under a plain text comparison as well.
        item->setText(PortColumn,
                      QStringLiteral("%1 %2").arg(isInput ? words.input : words.output).arg(n + 1, 3));
        item->setText(NameColumn, m_context.records.GetPortDisplayName(n, isInput, false));
        item->setTextAlignment(PortColumn, Qt::AlignCenter);
        item->setTextAlignment(NameColumn, Qt::AlignCenter);
        item->setToolTip(NameColumn, item->text(NameColumn));
        if (!isInput) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A tree item shows no check box until it has a check state, so the unticked state is
            // set explicitly.
            item->setCheckState(PortColumn, Qt::Unchecked);
            if (const PortRecord *r = m_context.records.output(n))
                item->setText(LoopColumn, LoopListText(r->loopInputs));
        }
    }
}

int AdvancedSwitchingPage::rowPort(const QTreeWidgetItem *item) {
    return item ? item->data(PortColumn, kPortRole).toInt() : -1;
}

// Searches by the stored port number, because after sorting the row index says nothing about the
// output. Gives null when the list or the row is missing.
QTreeWidgetItem *AdvancedSwitchingPage::outputRow(int output) const {
    QTreeWidget *list = outputList();
    for (int row = 0; list && row < list->topLevelItemCount(); ++row)
        if (rowPort(list->topLevelItem(row)) == output)
            return list->topLevelItem(row);
    return nullptr;
}

bool AdvancedSwitchingPage::ShowLoopList() {
    QTreeWidget *inputs = inputList();
    QTreeWidget *outputs = outputList();
    if (!inputs || !outputs)
        return false;
    fillList(inputs, true);
    fillList(outputs, false);
    // The choice is only hidden. It stays in its radio pair, so ResetLoopDefaults and Command
    // still take it into account.
    if (QWidget *feedback = control(AfterFeedback))
        feedback->hide();
    EnableLoopControls(true);
    publishSnapshot();
    return true;
}

// Refilling the lists unticks every output, which during a run would publish an empty snapshot to
// the worker; this is why the refill waits for an idle loop.
void AdvancedSwitchingPage::RefreshTexts() {
    DestroyLoopPopup();
    SetControlGroupTexts(m_groups);
    // A running loop keeps its page as it is; the lists take the new words when it is idle.
    if (!m_app.gb_LoopRunning)
        ShowLoopList();
}

void AdvancedSwitchingPage::ApplyAdvancedMode(bool advanced) {
    ShowLcmControls(advanced);
}

// Hidden controls keep their text and state, and ShowLcmText can still fill them, so showing them
// again needs no reload.
void AdvancedSwitchingPage::ShowLcmControls(bool show) {
    for (const int id : {LcmLine1, LcmLine2, LcmDefault, LcmCustom, LcmRead, LcmSet, LcmLabel})
        if (QWidget *c = control(id))
            c->setVisible(show);
}

// Tells whether the periodic mode is chosen. When exactly one of the two modes is on, the user's
// choice and period stay as they are; when neither is, as on the first call, it selects Periodic
// and 2000.
bool AdvancedSwitchingPage::ResetLoopDefaults() {
    if (checked(AfterFeedback) != checked(Periodic))
        return checked(Periodic);
    if (auto *periodic = qobject_cast<QAbstractButton *>(control(Periodic)))
        periodic->setChecked(true);
    if (auto *period = qobject_cast<QLineEdit *>(control(Period)))
        period->setText(QStringLiteral("2000"));
    return true;
}

// The output list is not disabled during a run, so ticks changed meanwhile reach the worker
// through publishSnapshot. The LCM controls are left alone too.
void AdvancedSwitchingPage::EnableLoopControls(bool idle) {
    const bool periodic = ResetLoopDefaults();
    for (const int id : {Assign, AfterFeedback, Periodic, Combined, OneLoop, SelectAll})
        setEnabled(id, idle);
    // Can be chosen only together with Combined, the same rule Command applies when Combined is
    // clicked.
    setEnabled(WaitOthers, idle && checked(Combined));
    setEnabled(Start, idle);
    setEnabled(Stop, !idle);
    setEnabled(MsLabel, idle && periodic);
    setEnabled(Period, idle && periodic);
}

// ---- commands --------------------------------------------------------------------------------------

void AdvancedSwitchingPage::Command(int id, int) {
    switch (id) {
    case Assign:
        assignLoopInputs();
        break;
    case AfterFeedback:
    case Periodic:
        setEnabled(MsLabel, id == Periodic);
        setEnabled(Period, id == Periodic);
        break;
    case SelectAll:
        if (QTreeWidget *list = outputList()) {
            const Qt::CheckState state = checked(SelectAll) ? Qt::Checked : Qt::Unchecked;
            // Ticking the rows would otherwise publish once for each of them; the single call
            // after the loop covers them all.
            const QSignalBlocker blocker(list);
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                list->topLevelItem(row)->setCheckState(PortColumn, state);
            publishSnapshot();
        }
        break;
    case Combined:
        setEnabled(WaitOthers, checked(Combined));
        break;
    case LcmDefault:
    case LcmCustom:
        setEnabled(LcmLine1, id == LcmCustom);
        setEnabled(LcmLine2, id == LcmCustom);
        break;
    case LcmRead:
        // The lines on the page do not change here, only when ShowLcmText is called with the
        // device's data.
        m_context.commands.SendLcmText(kLcmReadRequest);
        break;
    case LcmSet:
        sendLcmRecord();
        break;
    case Start:
        startLoop();
        break;
    case Stop:
        stopLoop();
        break;
    default:
        break;
    }
}

// Turns zero-based inputs into a 1-based list: {0, 2, 4} gives "Input 1,3,5", and an empty list
// gives an empty text.
QString AdvancedSwitchingPage::LoopListText(const std::vector<std::int32_t> &inputs) {
    QString text;
    for (std::size_t k = 0; k < inputs.size(); ++k)
        text += (k == 0 ? QStringLiteral("Input %1") : QStringLiteral(",%1")).arg(inputs[k] + 1);
    return text;
}

void AdvancedSwitchingPage::assignLoopInputs() {
    QTreeWidget *inputs = inputList();
    QTreeWidget *outputs = outputList();
    if (!inputs || !outputs)
        return;
    // With no input selected this stays empty, and assigning it clears the lists of the selected
    // outputs.
    std::vector<std::int32_t> chosen;
    for (const QTreeWidgetItem *item : inputs->selectedItems())
        chosen.push_back(rowPort(item));
    // Rows may be sorted by name or in reverse, so the ports are put in number order whatever the
    // list shows.
    std::sort(chosen.begin(), chosen.end());
    const QSignalBlocker blocker(outputs);
    for (QTreeWidgetItem *item : outputs->selectedItems()) {
        PortRecord *record = m_context.records.output(rowPort(item));
        if (!record)
            continue;
        // The new choice replaces the old list and is not added to it. Record and cell are changed
        // together so that the text shows what the loop will use.
        record->loopInputs = chosen;
        item->setText(LoopColumn, LoopListText(chosen));
    }
    publishSnapshot();
}

// The reverse of assignLoopInputs: selects the inputs in the output's record and deselects the
// others. An output without a record leaves the selection as it was.
void AdvancedSwitchingPage::FillLoopList(int output) {
    QTreeWidget *inputs = inputList();
    const PortRecord *record = m_context.records.output(output);
    if (!inputs || !record)
        return;
    for (int row = 0; row < inputs->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = inputs->topLevelItem(row);
        const auto &list = record->loopInputs;
        item->setSelected(std::find(list.begin(), list.end(), rowPort(item)) != list.end());
    }
}

// Serves two watched objects: the output list, where it only looks on, and the open name editor,
// where it takes over the keys that end editing.
bool AdvancedSwitchingPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QTreeWidget *outputs = outputList();
        if (watched == outputs && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // The filter runs before the list moves its current row, so the row about to become
            // current is worked out here. Up on row 0 gives -1 and does nothing. The key then goes
            // on to the list, which makes the move.
            const int row = outputs->indexOfTopLevelItem(outputs->currentItem());
            const int target = key == Qt::Key_Up ? row - 1 : row + 1;
            if (row >= 0 && target >= 0 && target < outputs->topLevelItemCount())
                FillLoopList(rowPort(outputs->topLevelItem(target)));
        } else if (watched == m_editor) {
            // Returning true keeps the key from going further, to the editor or to the window
            // around it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitNameEditor();
                return true;
            }
            if (key == Qt::Key_Escape) {
                DestroyLoopPopup();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_editor) {
        // Leaving the editor drops the text; only Return or Enter stores it.
        DestroyLoopPopup();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- sorting ---------------------------------------------------------------------------------------

void AdvancedSwitchingPage::sortList(QTreeWidget *list, DeviceListSortState &state, int column) {
    ClickSortColumn(column, state);
    const QList<int> order = SortedRowOrder(
        list->topLevelItemCount(),
        [list, column](int row) { return list->topLevelItem(row)->text(column); },
        state.ascending);
    // The pointers are gathered in the new order before any row is taken out, since removal shifts
    // the indexes. With order {2, 0, 1} the old third row comes first.
    QList<QTreeWidgetItem *> items;
    for (const int row : order)
        items.append(list->topLevelItem(row));
    const QSignalBlocker blocker(list);
    // Taking an item out does not delete it, so ticks and port numbers survive until the items are
    // given back to the list. Nothing is published, because publishSnapshot goes by port number
    // and not by row order.
    while (list->topLevelItemCount() > 0)
        list->takeTopLevelItem(0);
    list->addTopLevelItems(items);
}

// ---- in-place name editor ---------------------------------------------------------------------------

void AdvancedSwitchingPage::OpenNameEditor(QTreeWidget *list, QTreeWidgetItem *item) {
    // There is one editor for both lists, so an open one is closed first and its text dropped.
    DestroyLoopPopup();
    if (!list || !item)
        return;
    const bool isInput = list == inputList();
    const int port = rowPort(item);
    // The parent is the viewport because visualRect gives its cell in viewport coordinates.
    auto *editor = new QLineEdit(list->viewport());
    editor->setMaxLength(kMaxNameLength);
    editor->setFont(m_context.look.font);
    editor->setText(m_context.records.GetPortDisplayName(port, isInput, true));
    editor->setGeometry(list->visualRect(list->indexFromItem(item, NameColumn)));
    editor->selectAll();
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus();
    m_editor = editor;
    // The side and port number are kept instead of the item, which a refill of the list would
    // delete.
    m_editorOnInputs = isInput;
    m_editorPort = port;
}

void AdvancedSwitchingPage::DestroyLoopPopup() {
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    // Cleared before hiding, because hiding takes the focus away and the resulting event would
    // lead back in here through eventFilter.
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion is deferred, as this may run while the editor is still handling the key or focus
    // event that closed it.
    editor->deleteLater();
}

void AdvancedSwitchingPage::commitNameEditor() {
    const bool isInput = m_editorOnInputs;
    const int port = m_editorPort;
    // The text must be read before DestroyLoopPopup, which clears m_editor.
    QString name = m_editor->text().left(kMaxNameLength);
    DestroyLoopPopup();
    // An empty name is stored as the port's default label.
    if (name.isEmpty())
        name = DefaultPortLabel(m_context.words(), isInput, port);
    const int index = m_context.records.indexOf(isInput, port);
    PortRecord *record = m_context.records.at(index);
    if (!record)
        return;
    record->name = name;
    // The name is shown in several places, so each is refreshed: this page's list, the crosspoint
    // headers if that view exists, the port button and the port info.
    SetPortListName(index);
    if (m_context.crosspoint)
        m_context.crosspoint->RefreshCrosspointHeaders();
    m_context.RepaintPortButton(index);
    m_context.ShowPortInfo(index);
}

void AdvancedSwitchingPage::SetPortListName(int recordIndex) {
    const PortRecord *record = m_context.records.at(recordIndex);
    QTreeWidget *list = record && record->isInput ? inputList() : outputList();
    if (!record || !list)
        return;
    const QString name = m_context.records.GetPortDisplayName(record->portIndex, record->isInput, false);
    // A name is no part of the snapshot, so the change of text must not publish one.
    const QSignalBlocker blocker(list);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (rowPort(item) == record->portIndex) {
            item->setText(NameColumn, name);
            item->setToolTip(NameColumn, name);
        }
    }
}

// ---- the loop ------------------------------------------------------------------------------------

void AdvancedSwitchingPage::publishSnapshot() {
    // The worker is given copies of the port numbers, so it need not touch records or widgets that
    // the page may change during a run.
    std::vector<LoopOutput> outputs;
    for (int o = 0; o < m_context.records.outputCount(); ++o) {
        PortRecord *record = m_context.records.output(o);
        const QTreeWidgetItem *row = outputRow(o);
        // An output takes part only when it is ticked and has inputs: output 3 ticked with inputs
        // {0, 2} becomes {3, {0, 2}}. The snapshot is built when idle too, but loopActive is set
        // only during a run.
        const bool drive = row && row->checkState(PortColumn) != Qt::Unchecked && !record->loopInputs.empty();
        record->loopActive = m_app.gb_LoopRunning && drive;
        if (drive)
            outputs.push_back({o, std::vector<int>(record->loopInputs.begin(), record->loopInputs.end())});
    }
    m_loop.snapshot().publish(std::move(outputs));
}

void AdvancedSwitchingPage::showInfo(const QString &text) {
    Forms::MsgBox(text,
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Information,
                  QStringLiteral("Info"),
                  1,
                  m_app.mainWindow.get());
}

void AdvancedSwitchingPage::startLoop() {
    const std::vector<PortRecord> &records = m_context.records.all();
    bool anyChecked = false;
    for (int o = 0; o < m_context.records.outputCount(); ++o)
        if (const QTreeWidgetItem *row = outputRow(o))
            anyChecked = anyChecked || row->checkState(PortColumn) != Qt::Unchecked;
    if (!anyChecked) {
        showInfo(QStringLiteral("Please select output"));
        return;
    }
    if (std::none_of(records.begin(), records.end(), [](const PortRecord &r) {
            return !r.isInput && !r.loopInputs.empty();
        })) {
        showInfo(QStringLiteral("Please select input"));
        return;
    }
    // If routes may not go yet, this attempt ends here, and the action passed along can start
    // again from the first check. It holds a QPointer because the page may be gone by then.
    if (!m_app.RoutesMayGo(m_app.OnPage(MatrixWindow::AdvancedSwitching, [page = QPointer(this)] {
            if (page)
                page->startLoop();
        })))
        return;
    LoopSettings settings;
    if (const auto *period = qobject_cast<const QLineEdit *>(control(Period)))
        settings.periodMs = period->text().toInt();
    settings.combined = checked(Combined);
    settings.waitOthers = checked(WaitOthers);
    settings.once = checked(OneLoop);
    settings.largeMatrix = m_context.state.largeMatrix;
    // Set before publishing, since publishSnapshot marks records as active only while this flag is
    // on.
    m_app.gb_LoopRunning = true;
    publishSnapshot();
    // Numbers the runs so that a late end can be told apart. If run 1 finishes but is stopped and
    // run 2 started before its queued call arrives, 1 no longer matches 2 and the call is ignored.
    const quint64 run = ++m_loopRun;
    try {
        m_loop.start(settings, [this, run](LoopEnd end) {
            // The queued call moves the handling to the page's own thread, where widgets may be
            // used, and Qt drops it if the page is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, end, run] { loopEnded(end, run); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error &e) {
        // The thread could not be created, so the flag is taken back and the snapshot published
        // again to clear the loopActive marks set above. The message ends with the system's error
        // number.
        m_app.gb_LoopRunning = false;
        publishSnapshot();
        m_app.links.postMessage(
            LinkMessage::Icon::Error,
            QStringLiteral("%1:%2").arg(m_app.links.texts().CreateThreadError).arg(e.code().value()));
        EnableLoopControls(true);
        return;
    }
    EnableLoopControls(false);
}

void AdvancedSwitchingPage::stopLoop() {
    // Cleared before the worker is told to stop, so that a finished-loop call already in the queue
    // is ignored by loopEnded and shows no message.
    m_app.gb_LoopRunning = false;
    m_loop.stop();
    publishSnapshot();
    EnableLoopControls(true);
}

void AdvancedSwitchingPage::loopEnded(LoopEnd end, quint64 run) {
    // Only a run that ended by itself after one loop is handled here; for a stop by the user,
    // stopLoop has already reset the page.
    if (run != m_loopRun || end != LoopEnd::OnceFinished || !m_app.gb_LoopRunning)
        return;
    m_app.gb_LoopRunning = false;
    publishSnapshot();
    EnableLoopControls(true);
    showInfo(QStringLiteral("One loop finished"));
}

SwitchingLoopWorker &AdvancedSwitchingPage::loop() {
    return m_loop;
}

// ---- LCM display ---------------------------------------------------------------------------------

QByteArray AdvancedSwitchingPage::LcmLine(const QString &text) {
    // The text is cut after encoding, so the limit counts bytes and not characters. Shorter text
    // is filled with spaces to exactly kLcmLineLength bytes.
    QByteArray line = Ansi::encode(text).left(kLcmLineLength);
    return line.leftJustified(kLcmLineLength, ' ');
}

QByteArray
AdvancedSwitchingPage::LcmRecord(bool useDefault, const QByteArray &line1, const QByteArray &line2) {
    QByteArray record(kLcmRecordSize, '\0');
    // The two values differ in bit 0x40, the bit ShowLcmText tests to tell default from custom.
    record[1] = char(useDefault ? 0x41 : 0x01);
    if (!useDefault) {
        // Both lines must be padded to kLcmLineLength, as LcmLine does. A shorter one would shrink
        // the record and move everything after it.
        record.replace(2, kLcmLineLength, line1.left(kLcmLineLength));
        record.replace(2 + kLcmLineLength + 1, kLcmLineLength, line2.left(kLcmLineLength));
    }
    return record;
}

void AdvancedSwitchingPage::sendLcmRecord() {
    auto *edit1 = qobject_cast<QLineEdit *>(control(LcmLine1));
    auto *edit2 = qobject_cast<QLineEdit *>(control(LcmLine2));
    if (!edit1 || !edit2)
        return;
    const bool useDefault = checked(LcmDefault);
    QByteArray line1, line2;
    if (useDefault) {
        edit1->clear();
        edit2->clear();
    } else {
        line1 = LcmLine(edit1->text());
        line2 = LcmLine(edit2->text());
        // The edits are rewritten from the encoded bytes, so the user sees the text as sent, after
        // cutting, padding and conversion to the code page.
        edit1->setText(Ansi::decode(line1));
        edit2->setText(Ansi::decode(line2));
    }
    m_context.commands.SendLcmText(LcmRecord(useDefault, line1, line2));
    // The page does not know the default text, so it clears its lines and asks the device for
    // them.
    if (useDefault)
        m_context.commands.SendLcmText(kLcmReadRequest);
}

void AdvancedSwitchingPage::ShowLcmText(const QByteArray &data) {
    // Shorter data is ignored, which keeps the fixed offsets below inside the array.
    if (data.size() < kLcmRecordSize)
        return;
    const auto line = [&data](int offset) {
        // Reads one byte past the line to take in the separator, then cuts at the first zero. If
        // there is no zero, all the bytes read are used.
        const QByteArray bytes = data.mid(offset, kLcmLineLength + 1);
        return Ansi::decode(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
    };
    if (auto *edit = qobject_cast<QLineEdit *>(control(LcmLine1)))
        edit->setText(line(2));
    if (auto *edit = qobject_cast<QLineEdit *>(control(LcmLine2)))
        edit->setText(line(2 + kLcmLineLength + 1));
    const bool useDefault = (quint8(data.at(1)) & 0x40) != 0;
    if (auto *button = qobject_cast<QAbstractButton *>(control(useDefault ? LcmDefault : LcmCustom)))
        button->setChecked(true);
    // The same rule as in Command: the lines can be edited only in the custom mode.
    setEnabled(LcmLine1, !useDefault);
    setEnabled(LcmLine2, !useDefault);
}

// ---- installation --------------------------------------------------------------------------------

void InstallAdvancedSwitchingPage(MatrixApp &app) {
    // The page is built when the factory is called, not here, so app.switching must be set by
    // then, and app must outlive the factory that refers to it.
    app.setPageFactory(MatrixWindow::AdvancedSwitching, [&app](QWidget *parent) -> QWidget * {
        return new AdvancedSwitchingPage(app, *app.switching, parent);
    });
}
