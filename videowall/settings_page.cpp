/*
 * Shows the input and output ports in two paged blocks of rows, with unit-wide lists beside them,
 * all drawn from the port tables in the application state. On construction the page makes its
 * controls, fills them and then plugs its row functions into the dispatcher, so that later replies
 * redraw single rows. A row function first turns the port into a row of the current page and
 * leaves the controls alone when the port is not on it. Output rows also pass their reports to the
 * wall's screens. Unplug hands the row hooks back to the versions that work without a page.
 */
#include "videowall/settings_page.h"

#include "videowall/port_row_replies.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_pages.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/kept_list_choices.h"
#include "switcher/toolkit/port_combo.h"
#include "switcher/toolkit/shared_list_models.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

constexpr int kListWidth = 110;

} // namespace

SettingsPage::SettingsPage(VideoWallApp &app, VideoWallDispatcher &dispatcher, QWidget *parent)
    : QWidget(parent), m_app(app), m_dispatcher(dispatcher), m_rowLists(new SharedListModels(this)) {
    setMinimumSize(600, 400);
    BuildSettingsControlGroups();
    if (SolveControlLayout(m_groups))
        CreateControlGroups(m_groups);
    for (int id = InputLabelHeader; id <= OutputFormatHeader; ++id)
        if (auto *heading = qobject_cast<QLabel *>(control(id)))
            heading->setWordWrap(true);
    InitSettingsPage(false);
    // The first unit's no-signal mode and test pattern, as it last reported them.
    const ChainDeviceRecord &first = app.state.chain.units[0];
    // Has to follow InitSettingsPage: the report is shown only if its unit is the one chosen in
    // the unit list, which is filled there with the first unit selected.
    ShowUnitNoSignalMode(int(first.noSignalMode), 0);
    ShowUnitTestPattern(int(first.testPatternOn), 0);
    installHooks();
}

SettingsPage::~SettingsPage() {
    // The installed hooks hold this page's pointer, so they must be gone before the page is.
    Unplug();
}

void SettingsPage::installHooks() {
    SignalPageHooks &rows = m_dispatcher.hooks.signalPage;
    // Clears the versions used while no page was built; a hook not set below stays empty.
    rows = {};
    rows.ShowInputInterfaceRow = [this](int p) { ShowInputInterfaceRow(p); };
    rows.ShowInputSignalText = [this](int p) { ShowInputSignalText(p); };
    rows.ShowInputFormatRow = [this](int p) { ShowInputFormatRow(p); };
    rows.ShowOutputInterfaceRow = [this](int p) { ShowOutputInterfaceRow(p); };
    rows.ShowOutputSignalText = [this](int p) { ShowOutputSignalText(p); };
    rows.ShowOutputFormatRow = [this](int p, bool refill) { ShowOutputFormatRow(p, refill); };
    rows.ShowOutputHdcpRow = [this](int p) { ShowOutputHdcpRow(p); };
    VideoWallReplyHooks &pages = m_dispatcher.pages;
    pages.ShowInputAudioSelect = [this](int p, bool refill) { ShowInputAudioSelect(p, refill); };
    pages.ShowUnitNoSignalMode = [this](int value, int unit) { ShowUnitNoSignalMode(value, unit); };
    pages.ShowUnitTestPattern = [this](int value, int unit) { ShowUnitTestPattern(value, unit); };
    m_app.pageHooks.EnableInputFormatCombos = [this](bool enabled) { EnableInputFormatCombos(enabled); };
}

void SettingsPage::Unplug() {
    // Runs once. A page unplugged early and destroyed later would otherwise wipe the hooks that a
    // newer page had installed in the meantime.
    if (m_unplugged)
        return;
    m_unplugged = true;
    PlugWaitingSettingsRows(m_app);
    m_dispatcher.pages.ShowInputAudioSelect = {};
    m_dispatcher.pages.ShowUnitNoSignalMode = {};
    m_dispatcher.pages.ShowUnitTestPattern = {};
    m_app.pageHooks.EnableInputFormatCombos = {};
}

// ---- shell -----------------------------------------------------------------------------------

void SettingsPage::Command(int id, int parameter) {
    (void)parameter;
    onButton(id);
}

void SettingsPage::RefreshTexts() {
    // New words only: the unit chosen, the modes shown for it and the side "All Outputs to" works
    // on stay as the user left them.
    {
        // The inner block ends the life of kept before the side list is read below. The lists are
        // refilled inside it, which alone would put them back on their first entries.
        const KeptListChoices kept{
            combo(UnitList), combo(NoSignalList), combo(TestPatternList), combo(AllOutputsSideList)};
        SetControlGroupTexts(m_groups);
        InitSettingsPage(true);
    }
    // InitSettingsPage has just set the controls up with SelectAllOutputsSide(true, true). When
    // the list stands on its second entry, index 1, the controls have to be brought back in line
    // with it.
    if (QComboBox *side = combo(AllOutputsSideList); side && side->currentIndex() == 1)
        SelectAllOutputsSide(false, false);
    m_app.state.gbInputFormatEdit = false;
}

void SettingsPage::ApplyAdvancedMode(bool advanced) {
    ShowSignalPageControls(advanced);
}

// ---- controls --------------------------------------------------------------------------------

QWidget *SettingsPage::control(int id) const {
    // Placements and windows are parallel arrays, so the index that finds the id also finds its
    // window. An unknown id gives null, and combo and edit also give null when the control is of
    // another class.
    for (const ControlGroup &group : m_groups)
        for (int k = 0; k < group.count; ++k)
            if (group.placements[std::size_t(k)].id == id)
                return group.windows[std::size_t(k)];
    return nullptr;
}

QComboBox *SettingsPage::combo(int id) const {
    return qobject_cast<QComboBox *>(control(id));
}

QLineEdit *SettingsPage::edit(int id) const {
    return qobject_cast<QLineEdit *>(control(id));
}

void SettingsPage::show(int id, bool visible) {
    if (QWidget *w = control(id))
        w->setVisible(visible);
}

QString SettingsPage::text(const char *key, const char *english) const {
    const QString k = QString::fromLatin1(key);
    const QString fallback = QString::fromUtf8(english);
    // The English text serves as long as no language hook is plugged in, and is also handed to the
    // hook as its fallback.
    if (m_dispatcher.hooks.mainWindow.LanguageText)
        return m_dispatcher.hooks.mainWindow.LanguageText(k, fallback);
    return fallback;
}

VideoWallProgram::RowContext SettingsPage::rowContext() const {
    return {m_app.state.gbUhdFormatList, m_app.state.gbInputFormatEdit, text("String_NoSignal", "No Signal")};
}

int SettingsPage::count(bool isInput) const {
    return isInput ? m_app.state.ports.inputCount() : m_app.state.ports.outputCount();
}

int SettingsPage::portOf(int row, bool isInput) const {
    // The flag doubles as the index into m_pages: 0 holds the output page, 1 the input page.
    return PageRowToPort(row, kRows, m_pages[isInput]);
}

int SettingsPage::rowOf(int port, bool isInput) const {
    const int n = count(isInput);
    const int first = PageRowToPort(0, kRows, m_pages[isInput]);
    // With port 8 in the first row, port 10 gives row 2. The row functions rely on the -1 for
    // ports beyond the count too: they dereference the port record without a further check once
    // they have a row.
    if (port < 0 || port >= n || port < first || port >= first + kRows)
        return -1;
    return port - first;
}

void SettingsPage::blankRow(int row, bool isInput) {
    const std::vector<int> lists =
        isInput ? std::vector<int>{InputTypeId(row), InputFormatId(row), InputAudioId(row)}
                : std::vector<int>{OutputTypeId(row), OutputFormatId(row)};
    for (int id : lists)
        if (QComboBox *c = combo(id)) {
            // Without the blocker, emptying the list would be signalled like a change of choice.
            const QSignalBlocker quiet(c);
            c->setCurrentIndex(-1);
        }
    for (int id : rowTexts(row, isInput))
        if (QLineEdit *e = edit(id))
            e->clear();
}

std::array<int, 2> SettingsPage::rowTexts(int row, bool isInput) {
    return isInput ? std::array<int, 2>{InputSignalBase + row, InputHdmiBase + row}
                   : std::array<int, 2>{OutputHdmiBase + row, OutputSignalBase + row};
}

// ---- the page's state ------------------------------------------------------------------------

void SettingsPage::InitSettingsPage(bool resetPages) {
    QStringList units;
    // At least "ID 1" is listed, even before any unit has been found.
    for (int k = 1; k <= std::max(1, m_app.state.chain.count); ++k)
        units << QStringLiteral("ID %1").arg(k);
    // Default lists and blank texts go in first, because some row functions leave a control as it
    // is when the record has no list to show. Such a row then shows the defaults and not what was
    // there before.
    ResetSettingsRows();
    FillPortCombo(combo(NoSignalList),
                  {text("String_Show_No_Signal", "Show 'No Signal'"),
                   text("String_Black_Screen", "Black Screen"),
                   text("String_No_Timing", "No Sync at output")},
                  0,
                  true,
                  false,
                  kListWidth);
    FillPortCombo(combo(TestPatternList),
                  {text("String_OFF", "OFF"), text("String_ON", "ON")},
                  0,
                  true,
                  false,
                  kListWidth);
    FillPortCombo(combo(UnitList), units, 0, true, false, kListWidth);
    if (resetPages) {
        m_pages = {0, 0};
    }
    ShowSettingsPageRows(true);
    ShowSettingsPageRows(false);
    // The page buttons appear only when a side has more ports than fit on one page.
    show(PreviousInputPage, count(true) > kRows);
    show(NextInputPage, count(true) > kRows);
    show(PreviousOutputPage, count(false) > kRows);
    show(NextOutputPage, count(false) > kRows);
    SelectAllOutputsSide(true, true);
}

void SettingsPage::ResetSettingsRows() {
    m_app.state.gbInputFormatEdit = false;
    for (int r = 0; r < kRows; ++r) {
        for (const bool isInput : {true, false}) {
            fillRowList(isInput ? InputTypeId(r) : OutputTypeId(r),
                        {VideoWallProgram::DefaultRowTypes(), -1, true, false});
            const VideoWallProgram::PortFormatList formats =
                isInput ? VideoWallProgram::PortFormatList::L7 : VideoWallProgram::PortFormatList::L8;
            fillRowList(isInput ? InputFormatId(r) : OutputFormatId(r),
                        {VideoWallProgram::PortFormatEntries(formats), -1, !isInput, false});
            blankRow(r, isInput);
        }
        fillRowList(InputAudioId(r), VideoWallProgram::InputAudioList({}, true));
    }
    FillPortCombo(combo(BoardKindList),
                  {text("String_MainBoard", "Main Board"),
                   text("String_Board_Keyboard", "Keyboard"),
                   text("String_OutputBoard", "Output Information"),
                   text("String_Output_KDMCU", "Output KDMCU"),
                   text("String_InputBoard", "Input Information")},
                  -1,
                  true,
                  false,
                  100);
    FillPortCombo(combo(BoardNumberList), {}, -1, true, false, kListWidth);
    show(BoardNumberList, false);
}

void SettingsPage::ShowSettingsPageRows(bool isInput) {
    const int n = count(isInput);
    int &page = m_pages[isInput];
    // Rounded up, and at least 1 so that a side without ports still has page 0. With 4 rows a
    // page, 9 ports would make (9 + 3) / 4 = 3 pages; stepping back from page 0 then leads to page
    // 2, and stepping on from page 2 to page 0. The same test returns to the first page when the
    // port count has shrunk below the current one.
    const int pages = std::max(1, (n + kRows - 1) / kRows);
    if (page < 0)
        page = pages - 1;
    else if (page >= pages)
        page = 0;
    for (int r = 0; r < kRows; ++r) {
        const int port = portOf(r, isInput);
        const bool exists = port < n;
        const auto [text1, text2] = rowTexts(r, isInput);
        for (int id : {isInput ? InputLabelId(r) : OutputLabelId(r),
                       isInput ? InputTypeId(r) : OutputTypeId(r),
                       isInput ? InputFormatId(r) : OutputFormatId(r),
                       isInput ? InputReadId(r) : OutputReadId(r),
                       text1,
                       text2})
            show(id, exists);
        // The record of a port beyond the count must not be read, so the row is hidden and
        // skipped.
        if (!exists)
            continue;
        if (isInput) {
            const QString number =
                QStringLiteral("(%1) HD %2").arg(r + 1).arg(QChar((r + 1) % 2 == 1 ? u'A' : u'B'));
            SetControlText(control(InputLabelId(r)), number);
            ShowInputAudioSelect(port, false);
            ShowInputInterfaceRow(port);
            ShowInputSignalText(port);
            ShowInputFormatRow(port);
        } else {
            SetControlText(control(OutputLabelId(r)), QString::number(port + 1));
            ShowOutputSignalText(port);
            ShowOutputInterfaceRow(port);
            // Comes after ShowOutputInterfaceRow because both fill the same type list: where the
            // port has an HDCP list, that one is to remain.
            ShowOutputHdcpRow(port);
            ShowOutputFormatRow(port, true);
        }
    }
    LayoutSettingsPage(isInput);
}

void SettingsPage::fillRowList(int id, const RowList &list) {
    FillPortCombo(combo(id), list, kListWidth, 0, m_rowLists);
}

void SettingsPage::EnableInputFormatCombos(bool enabled) {
    // The flag is stored as well as applied, since rowContext passes it on to the input format
    // lists built later.
    m_app.state.gbInputFormatEdit = enabled;
    for (int r = 0; r < kRows; ++r)
        if (QComboBox *c = combo(InputFormatId(r)))
            c->setEnabled(enabled);
}

void SettingsPage::ShowUnitNoSignalMode(int value, int unit) {
    // A report for a unit other than the chosen one is not shown, or the list would give one
    // unit's mode under another's ID.
    if (QComboBox *units = combo(UnitList); units && units->currentIndex() != unit)
        return;
    if (QComboBox *c = combo(NoSignalList)) {
        const QSignalBlocker quiet(c);
        // A value without an entry leaves the list with no choice. The blocker keeps a device
        // report from looking like a choice made by the user.
        c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
    }
}

void SettingsPage::ShowUnitTestPattern(int value, int unit) {
    if (QComboBox *units = combo(UnitList); units && units->currentIndex() != unit)
        return;
    if (QComboBox *c = combo(TestPatternList)) {
        const QSignalBlocker quiet(c);
        // The value is used as the list index: 0 is OFF, 1 is ON, and anything else clears the
        // choice.
        c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
    }
}

void SettingsPage::turnPage(int id) {
    const bool isInput = id == PreviousInputPage || id == NextInputPage;
    // The page number may leave its range here; ShowSettingsPageRows wraps it around.
    m_pages[isInput] += id == PreviousInputPage || id == PreviousOutputPage ? -1 : 1;
    ShowSettingsPageRows(isInput);
    setFocus();
}

void SettingsPage::wheelEvent(QWheelEvent *event) {
    // An accepted wheel event is not passed on to the parent widget.
    event->accept();
}

void SettingsPage::mouseReleaseEvent(QMouseEvent *event) {
    // A click on the bare page takes the keyboard focus away from the list or text field that had
    // it.
    setFocus();
    QWidget::mouseReleaseEvent(event);
}

// ---- row functions ---------------------------------------------------------------------------

void SettingsPage::ShowInputAudioSelect(int port, bool refill) {
    const int row = rowOf(port, true);
    if (row < 0)
        return;
    fillRowList(InputAudioId(row), VideoWallProgram::InputAudioList(*m_app.state.ports.input(port), refill));
}

void SettingsPage::ShowInputSignalText(int port) {
    const int row = rowOf(port, true);
    if (row < 0)
        return;
    const VideoWallProgram::InputPortRecord &in = *m_app.state.ports.input(port);
    edit(InputHdmiBase + row)->setText(VideoWallProgram::InputHdmiLabel(in));
    edit(InputSignalBase + row)->setText(VideoWallProgram::InputSignalText(in, rowContext()));
}

void SettingsPage::ShowInputFormatRow(int port) {
    const int row = rowOf(port, true);
    if (row < 0)
        return;
    fillRowList(InputFormatId(row),
                VideoWallProgram::InputFormatList(*m_app.state.ports.input(port), rowContext()));
}

void SettingsPage::ShowInputInterfaceRow(int port) {
    const int row = rowOf(port, true);
    if (row < 0)
        return;
    const VideoWallProgram::InputPortRecord &in = *m_app.state.ports.input(port);
    // Without a type list for the board, the row keeps its entries and the Picture Settings page
    // is not told of the board either.
    const std::optional<RowList> list = VideoWallProgram::InputTypeList(in);
    if (!list)
        return;
    fillRowList(InputTypeId(row), *list);
    CallHook(m_dispatcher.hooks.picturePage.ShowPictureBoardControls, port, int(in.boardType));
}

void SettingsPage::ShowOutputHdcpRow(int port) {
    const int row = rowOf(port, false);
    if (row < 0)
        return;
    if (const std::optional<RowList> list = VideoWallProgram::OutputHdcpList(*m_app.state.ports.output(port)))
        fillRowList(OutputTypeId(row), *list);
}

void SettingsPage::ShowOutputSignalText(int port) {
    const int row = rowOf(port, false);
    if (row < 0)
        return;
    // Does for the screens what the hook without a page does. The row is known to be shown at this
    // point, hence the fixed true.
    OutputSignalReported(m_app, port, true);
    const VideoWallProgram::OutputPortRecord &out = *m_app.state.ports.output(port);
    edit(OutputHdmiBase + row)->setText(VideoWallProgram::OutputHdmiLabel(out));
    edit(OutputSignalBase + row)->setText(VideoWallProgram::OutputSignalText(out, rowContext()));
    // For these two boards the format list is redrawn along with the signal, without a refill.
    if (out.boardType == BoardType::kFiber || out.boardType == BoardType::kHdmiDirect)
        drawOutputFormatRow(row, port, false);
}

void SettingsPage::ShowOutputFormatRow(int port, bool refill) {
    // Called before the row check, because the screens follow outputs on other pages too.
    OutputFormatReported(m_app, port);
    if (const int row = rowOf(port, false); row >= 0)
        drawOutputFormatRow(row, port, refill);
}

void SettingsPage::drawOutputFormatRow(int row, int port, bool refill) {
    fillRowList(OutputFormatId(row),
                VideoWallProgram::OutputFormatList(*m_app.state.ports.output(port), refill, rowContext()));
}

void SettingsPage::ShowOutputInterfaceRow(int port) {
    const int row = rowOf(port, false);
    // Also called for a port that is not on the page, with the flag false: its screens take the
    // board type, but no fiber signal is read for it.
    OutputTypeReported(m_app, port, row >= 0);
    if (row < 0)
        return;
    const VideoWallProgram::OutputPortRecord &out = *m_app.state.ports.output(port);
    const std::optional<RowList> list = VideoWallProgram::OutputTypeList(out);
    if (!list)
        return;
    fillRowList(OutputTypeId(row), *list);
    // The fiber label is written here too, so it changes together with the board type and does not
    // wait for the signal reply.
    if (out.boardType == BoardType::kFiber)
        edit(OutputHdmiBase + row)->setText(VideoWallProgram::OutputHdmiLabel(out));
    drawOutputFormatRow(row, port, true);
}

void InstallSettingsPage(VideoWallApp &app) {
    // The factory keeps a reference to the application and runs later, when the page is asked for,
    // so the application must outlive it.
    app.setPageFactory(VideoWallWindow::Settings, [&app](QWidget *parent) -> QWidget * {
        // The input rows show each input's board on the Picture Settings page when they are made:
        // that page is made first, as the page build orders them.
        app.window(VideoWallWindow::Picture);
        return new SettingsPage(app, app.dispatcher, parent);
    });
}
