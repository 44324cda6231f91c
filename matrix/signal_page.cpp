#include "matrix/signal_page.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/power_on_read.h"
#include "matrix/switching_context.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/port_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int kListItemWidth = 110;

} // namespace

SignalPage::SignalPage(MatrixApp &app, PowerOnRead &powerOn, QWidget *parent)
    : QWidget(parent), m_app(app), m_powerOn(powerOn) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(600, 400);
    m_optionMarkA.assign(std::size_t(std::max(0, app.tables.gi_OutputNum)), 0);
    m_optionMarkB = m_optionMarkA;
    BuildSignalControlGroups();
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    installHooks();
    InitSignalPage(false);
}

SignalPage::~SignalPage() {
    Unplug();
}

void SignalPage::Unplug() {
    if (m_unplugged)
        return;
    m_unplugged = true;
    m_app.dispatcher.hooks.signalPage.ShowSignalPageControls = {};
    SignalPageHooks &h = m_app.dispatcher.hooks.signalPage;
    h.Command = {};
    h.ShowInputInterfaceRow = {};
    h.ShowOutputInterfaceRow = {};
    h.ShowInputSignalText = {};
    h.ShowOutputSignalText = {};
    h.ShowInputFormatRow = {};
    h.ShowOutputFormatRow = {};
    h.ShowOutputHdcpRow = {};
    h.ShowInputEdidMode = {};
    h.ShowInputSelectCheck = {};
    h.MarkOutputRow = {};
    m_app.pageHooks.EnableInputFormatCombos = {};
}

void SignalPage::installHooks() {
    SignalPageHooks &h = m_app.dispatcher.hooks.signalPage;
    h.ShowSignalPageControls = [this] { ShowSignalPageControls(); };
    h.Command = [this](int id) { Command(id, kFromControl); };
    h.ShowInputInterfaceRow = [this](int input) { ShowInputInterfaceRow(input); };
    h.ShowOutputInterfaceRow = [this](int output) { ShowOutputInterfaceRow(output); };
    h.ShowInputSignalText = [this](int input) { ShowInputSignalText(input); };
    h.ShowOutputSignalText = [this](int output) { ShowOutputSignalText(output); };
    h.ShowInputFormatRow = [this](int input) { ShowInputFormatRow(input); };
    h.ShowOutputFormatRow = [this](int output, bool refill) { ShowOutputFormatRow(output, refill); };
    h.ShowOutputHdcpRow = [this](int output) { ShowOutputHdcpRow(output); };
    h.ShowInputEdidMode = [this](int input, bool blank) { ShowInputEdidMode(input, blank); };
    h.ShowInputSelectCheck = [this](int input) { ShowInputSelectCheck(input); };
    h.MarkOutputRow = [this](int output, bool on) { MarkOutputRow(output, on); };
    m_app.pageHooks.EnableInputFormatCombos = [this](bool enabled) { EnableInputFormatCombos(enabled); };
}

// ---- page set-up and texts ------------------------------------------------------------------------

void SignalPage::InitSignalPage(bool resetPages) {
    edit(PowerOnWaitEdit)->setText(QString::number(m_powerOn.gi_PowerOnWaitSec));
    show(SpareList, false);
    show(SpareEdit, false);
    FillSignalRowLists();
    if (resetPages) {
        m_inputPage = 0;
        m_outputPage = 0;
    }
    ShowSignalRows(true);
    ShowSignalRows(false);
    FillAllOutputsTypeList(true, true);
}

void SignalPage::RefreshTexts() {
    SetControlGroupTexts(m_groups);
    InitSignalPage(true);
}

void SignalPage::ApplyAdvancedMode(bool) {
    ShowSignalPageControls();
}

void SignalPage::ShowSignalPageControls() {
    for (const int id : {int(InputTitle), int(OutputTitle), 7008, 7009})
        show(id, true);
    show(BoardNumberList, false);
    ShowSignalRows(true);
    ShowSignalRows(false);
}

QString SignalPage::text(const char *key, const char *english) const {
    return m_app.dispatcher.hooks.mainWindow.LanguageText(QString::fromLatin1(key),
                                                          QString::fromUtf8(english));
}

RowWords SignalPage::words() const {
    return {text("String_NoSignal", "No Signal")};
}

// ---- controls -------------------------------------------------------------------------------------

QWidget *SignalPage::control(int id) const {
    for (const ControlGroup &group : m_groups)
        for (int k = 0; k < group.count; ++k)
            if (group.placements[std::size_t(k)].id == id)
                return group.windows[std::size_t(k)];
    return nullptr;
}

QComboBox *SignalPage::combo(int id) const {
    return qobject_cast<QComboBox *>(control(id));
}

QLineEdit *SignalPage::edit(int id) const {
    return qobject_cast<QLineEdit *>(control(id));
}

QCheckBox *SignalPage::check(int id) const {
    return qobject_cast<QCheckBox *>(control(id));
}

void SignalPage::show(int id, bool visible) {
    if (QWidget *w = control(id))
        w->setVisible(visible);
}

void SignalPage::applyList(int id, const RowList &list) {
    FillPortCombo(combo(id), list.entries, list.selection, list.enabled, list.wide, kListItemWidth);
}

void SignalPage::setTexts(int text1Id, int text2Id, const RowTexts &texts) {
    if (QLineEdit *e = edit(text1Id))
        e->setText(texts.text1);
    if (QLineEdit *e = edit(text2Id))
        e->setText(texts.text2);
}

int SignalPage::portOf(int row, bool isInput) const {
    return PageRowToPort(row, kRows, isInput ? m_inputPage : m_outputPage);
}

int SignalPage::rowOf(int port, bool isInput) const {
    const int page = isInput ? m_inputPage : m_outputPage;
    const int count = isInput ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    if (port < 0 || port >= count || port < PageRowToPort(0, kRows, page) ||
        port >= PageRowToPort(0, kRows, page + 1))
        return -1;
    return port - PageRowToPort(0, kRows, page);
}

void SignalPage::blankRow(int row, bool isInput) {
    if (isInput) {
        combo(InputTypeId(row))->setCurrentIndex(-1);
        combo(InputFormatId(row))->setCurrentIndex(-1);
        combo(InputEdidId(row))->setCurrentIndex(-1);
        setTexts(InputText1Id(row), InputText2Id(row), {});
    } else {
        combo(OutputTypeId(row))->setCurrentIndex(-1);
        combo(OutputFormatId(row))->setCurrentIndex(-1);
        setTexts(OutputText1Id(row), OutputText2Id(row), {});
    }
}

void SignalPage::BlankAllRows() {
    for (int r = 0; r < kRows; ++r) {
        blankRow(r, true);
        blankRow(r, false);
    }
}

// ---- paging and repaint ---------------------------------------------------------------------------

void SignalPage::ShowSignalRows(bool isInput) {
    const int count = isInput ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    int &page = isInput ? m_inputPage : m_outputPage;
    const int pages = std::max(1, (count + kRows - 1) / kRows);
    if (page < 0)
        page = pages - 1;
    else if (page >= pages)
        page = 0;
    for (int r = 0; r < kRows; ++r) {
        const int port = PageRowToPort(r, kRows, page);
        const bool exists = port < count;
        if (exists) {
            if (auto *number = control(isInput ? InputNumberId(r) : OutputNumberId(r)))
                SetControlText(number, QString::number(port + 1));
            if (isInput) {
                ShowInputEdidMode(port, false);
                ShowInputInterfaceRow(port);
                ShowInputSignalText(port);
                ShowInputFormatRow(port);
                ShowInputSelectCheck(port);
            } else {
                ShowOutputSignalText(port);
                ShowOutputInterfaceRow(port);
                ShowOutputHdcpRow(port);
                ShowOutputFormatRow(port, true);
            }
        }
        const std::vector<int> ids = isInput ? std::vector<int>{InputNumberId(r),
                                                                InputReadId(r),
                                                                InputSelectId(r),
                                                                InputTypeId(r),
                                                                InputFormatId(r),
                                                                InputEdidId(r),
                                                                InputMirrorId(r),
                                                                InputText1Id(r),
                                                                InputText2Id(r)}
                                             : std::vector<int>{OutputNumberId(r),
                                                                OutputReadId(r),
                                                                OutputTypeId(r),
                                                                OutputFormatId(r),
                                                                OutputMirrorId(r),
                                                                OutputText1Id(r),
                                                                OutputText2Id(r)};
        for (const int id : ids)
            show(id, exists);
        if (!isInput)
            ShowOutputOptionChecks(port, exists);
    }
    const int last = std::min(count, (page + 1) * kRows) - 1;
    if (last >= 0) {
        const int mirror =
            isInput ? m_app.tables.input(last)->mirrorMode : m_app.tables.output(last)->mirrorMode;
        const int row = last - page * kRows;
        applyList(isInput ? InputMirrorId(row) : OutputMirrorId(row), MirrorList(mirror, false));
    }
    hideNeverShown();
}

void SignalPage::turnPage(int id) {
    const bool isInput = id == PreviousInputPage || id == NextInputPage;
    int &page = isInput ? m_inputPage : m_outputPage;
    page += id == PreviousInputPage || id == PreviousOutputPage ? -1 : 1;
    ShowSignalRows(isInput);
    setFocus();
}

void SignalPage::wheelEvent(QWheelEvent *event) {
    const bool controlAlone = event->modifiers() == Qt::ControlModifier && event->buttons() == Qt::NoButton;
    const bool inputs = !controlAlone && m_app.tables.gi_OutputNum > kRows;
    const bool next = event->angleDelta().y() <= 0;
    if (inputs)
        turnPage(next ? NextInputPage : PreviousInputPage);
    else
        turnPage(next ? NextOutputPage : PreviousOutputPage);
    event->accept();
}

void SignalPage::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        setFocus();
    QWidget::mouseReleaseEvent(event);
}

void SignalPage::closeEvent(QCloseEvent *event) {
    m_powerOn.WritePowerOnReadResult(true);
    QWidget::closeEvent(event);
}

void SignalPage::EnableInputFormatCombos(bool enabled) {
    for (int r = 0; r < kRows; ++r)
        if (QComboBox *box = combo(InputFormatId(r)))
            box->setEnabled(enabled);
}

// ---- row painters ---------------------------------------------------------------------------------

void SignalPage::ShowInputInterfaceRow(int input) {
    const int row = rowOf(input, true);
    if (row < 0)
        return;
    const InputPortRecord &r = *m_app.tables.input(input);
    applyList(InputTypeId(row), InputInterfaceList(r));
    CallHook(m_app.dispatcher.hooks.picturePage.ShowPictureBoardControls, input, r.boardType);
}

void SignalPage::ShowInputSignalText(int input) {
    const int row = rowOf(input, true);
    if (row >= 0)
        setTexts(InputText1Id(row), InputText2Id(row), InputSignalTexts(*m_app.tables.input(input), words()));
}

void SignalPage::ShowInputFormatRow(int input) {
    const int row = rowOf(input, true);
    if (row >= 0)
        applyList(InputFormatId(row), InputFormatList(*m_app.tables.input(input), m_app.gbInputFormatEdit));
}

void SignalPage::ShowInputEdidMode(int input, bool blank) {
    const int row = rowOf(input, true);
    if (row >= 0)
        applyList(InputEdidId(row), InputEdidModeList(*m_app.tables.input(input), blank));
}

void SignalPage::ShowInputSelectCheck(int input) {
    const int row = rowOf(input, true);
    if (row < 0)
        return;
    const bool on = InputSelectBit(m_app.state.inputSelectMask, input);
    m_app.tables.input(input)->audioSelect = on ? 1 : 0;
    if (QCheckBox *box = check(InputSelectId(row)))
        box->setChecked(on);
}

void SignalPage::ShowOutputInterfaceRow(int output) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    const OutputPortRecord &r = *m_app.tables.output(output);
    applyList(OutputTypeId(row), OutputInterfaceList(r));
    if (OutputTypeNeedsTimingRead(r)) {
        ShowOutputSignalText(output);
        m_app.commands.QueryOutputStatus(std::uint8_t(output), 1, false, true);
    }
    ShowOutputFormatRow(output, true);
    if (const auto &seam = m_app.switching->seams.SetPanelOutputType)
        seam(output, r.boardType);
}

void SignalPage::ShowOutputHdcpRow(int output) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    if (const std::optional<RowList> list = OutputHdcpList(*m_app.tables.output(output)))
        applyList(OutputTypeId(row), *list);
}

void SignalPage::ShowOutputSignalText(int output) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    const OutputSignal signal = OutputSignalTexts(*m_app.tables.output(output), words());
    setTexts(OutputText1Id(row), OutputText2Id(row), signal.texts);
    if (signal.noSignal)
        m_app.state.gb_ChipTestRunning = false;
    if (signal.repaintFormat)
        ShowOutputFormatRow(output, false);
}

void SignalPage::ShowOutputFormatRow(int output, bool refill) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    const OutputPortRecord &r = *m_app.tables.output(output);
    if (refill) {
        applyList(OutputFormatId(row), OutputFormatList(r, words()));
    } else if (QComboBox *box = combo(OutputFormatId(row))) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(OutputFormatEntry(r, r.outputFormat));
    }
    if (const auto &seam = m_app.switching->seams.SetPanelOutputFormat)
        seam(output, r.outputFormat);
    CallHook(m_app.tables.hooks.InvalidatePortCell, output, false);
}

void SignalPage::ShowOutputOptionChecks(int output, bool shown) {
    const int row = output - m_outputPage * kRows;
    if (row < 0 || row >= kRows)
        return;
    show(AudioMuteHeader, true);
    show(FreezeHeader, true);
    const bool known = output >= 0 && output < int(m_optionMarkA.size());
    for (const auto &[id, marks] :
         {std::pair{OutputMuteId(row), &m_optionMarkA}, std::pair{OutputFreezeId(row), &m_optionMarkB}}) {
        QCheckBox *box = check(id);
        if (!box)
            continue;
        box->setVisible(shown);
        box->setEnabled(true);
        const QSignalBlocker quiet(box);
        box->setChecked(known && (*marks)[std::size_t(output)] != 0);
    }
}

void SignalPage::MarkOutputRow(int output, bool on) {
    if (rowOf(output, false) >= 0 && output < int(m_optionMarkA.size()))
        m_optionMarkA[std::size_t(output)] = on ? 1 : 0;
}
