/*
 * Builds the widgets of the signal page and turns keys, wheel and clicks into page turns, while
 * the row contents and the page numbers stay with SignalRows. Control flows both ways: the page
 * forwards its requests to m_rows, and m_rows, a friend class, draws back through the private
 * helpers here. Those helpers find each widget by its numeric id in m_groups, so nothing can be
 * drawn before the constructor has filled the groups. One application hook points at the page
 * while it is plugged in, and Unplug takes it out.
 */
#include "matrix/signal_page.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/power_on_read.h"
#include "matrix/signal_rows.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/port_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr int kListItemWidth = 110;

} // namespace

// The three group steps each work on what the one before left in m_groups: descriptions, then
// positions, then widgets. pageMade comes last because it hands the page to the rows, which need
// the controls to exist.
SignalPage::SignalPage(MatrixApp &app, SignalRows &rows, PowerOnRead &powerOn, QWidget *parent)
    : QWidget(parent), m_app(app), m_rows(rows), m_powerOn(powerOn) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(600, 400);
    BuildSignalControlGroups();
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    installHooks();
    m_rows.pageMade(*this);
}

SignalPage::~SignalPage() {
    Unplug();
}

// Runs once: the destructor calls it again after an explicit call, and by then a newer page may
// have put its own hook in the same place, which a second pass would wipe.
void SignalPage::Unplug() {
    if (m_unplugged)
        return;
    m_unplugged = true;
    m_rows.Unplug();
    // The hook captures this page's pointer, so it must be emptied before the page is gone.
    m_app.pageHooks.EnableInputFormatCombos = {};
}

void SignalPage::installHooks() {
    m_app.pageHooks.EnableInputFormatCombos = [this](bool enabled) { EnableInputFormatCombos(enabled); };
}

// ---- page set-up and texts ------------------------------------------------------------------------

void SignalPage::InitSignalPage(bool resetPages) {
    edit(PowerOnWaitEdit)->setText(QString::number(m_powerOn.gi_PowerOnWaitSec));
    show(SpareList, false);
    show(SpareEdit, false);
    FillSignalRowLists();
    m_rows.InitRows(resetPages);
    FillAllOutputsTypeList(true, true);
}

// Runs the whole set-up again with resetPages true, so text typed in the power-on wait field is
// replaced by the stored value.
void SignalPage::RefreshTexts() {
    SetControlGroupTexts(m_groups);
    InitSignalPage(true);
}

void SignalPage::ApplyAdvancedMode(bool advanced) {
    m_rows.ApplyAdvancedMode(advanced);
}

void SignalPage::ShowSignalPageControls() {
    m_rows.ShowSignalPageControls();
}

int SignalPage::inputPage() const {
    return m_rows.inputPage();
}

int SignalPage::outputPage() const {
    return m_rows.outputPage();
}

QString SignalPage::text(const char *key, const char *english) const {
    return m_app.dispatcher.hooks.mainWindow.LanguageText(QString::fromLatin1(key),
                                                          QString::fromUtf8(english));
}

// ---- controls -------------------------------------------------------------------------------------

QWidget *SignalPage::control(int id) const {
    // placements and windows are parallel: entry k of one describes entry k of the other. An id
    // found in no group gives null.
    for (const ControlGroup &group : m_groups)
        for (int k = 0; k < group.count; ++k)
            if (group.placements[std::size_t(k)].id == id)
                return group.windows[std::size_t(k)];
    return nullptr;
}

// Null for an unknown id and also for a control of another class, as with edit and check.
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
    return m_rows.portOf(row, isInput);
}

// Index -1 leaves a list without a selection but keeps its entries. Outputs have no EDID list to
// clear.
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

// ---- paging ---------------------------------------------------------------------------------------

void SignalPage::showRow(int r, bool isInput, bool shown) {
    // Ids are a base plus a block of kRows per kind: the input format list of row 2 is 8180 + 8 +
    // 2 = 8190. The mute and freeze buttons are not listed, so their visibility is left alone.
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
        show(id, shown);
}

void SignalPage::turnPage(int id) {
    const bool isInput = id == PreviousInputPage || id == NextInputPage;
    m_rows.turnPage(isInput, id == PreviousInputPage || id == PreviousOutputPage ? -1 : 1);
    // Focus returns to the page itself so that the next arrow key reaches keyPressEvent and not a
    // child control.
    setFocus();
}

void SignalPage::keyPressEvent(QKeyEvent *event) {
    // The arrows turn the blocks: Left and Right the inputs, Up and Down the outputs.
    if (const std::optional<int> id = ArrowCommand(PreviousInputPage, event->key())) {
        Command(*id, MatrixApp::kForwardedKeyParameter);
        return;
    }
    // The base class ignores the key, which lets the parent widget have it.
    QWidget::keyPressEvent(event);
}

void SignalPage::wheelEvent(QWheelEvent *event) {
    // An exact match: Ctrl with Shift, or with a mouse button held, does not count.
    const bool controlAlone = event->modifiers() == Qt::ControlModifier && event->buttons() == Qt::NoButton;
    const bool inputs = !controlAlone && m_app.tables.gi_OutputNum > kRows;
    // Only the sign matters, so each event turns one page: -120 goes to the next, 120 to the
    // previous, and 0 counts as next.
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
    // Tied to closing: neither Unplug nor the destructor makes this call.
    m_powerOn.WritePowerOnReadResult(true);
    QWidget::closeEvent(event);
}

void SignalPage::EnableInputFormatCombos(bool enabled) {
    for (int r = 0; r < kRows; ++r)
        if (QComboBox *box = combo(InputFormatId(r)))
            box->setEnabled(enabled);
}
