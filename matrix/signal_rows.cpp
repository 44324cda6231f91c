/*
 * Paints the Signal Settings rows from the port tables and starts the reads that refill those
 * tables. Device replies come in through dispatcher hooks that act only while m_following is set;
 * a painter maps the port to a row of the current page, updates the controls if a page exists, and
 * in several cases informs other parts of the program. The rows can therefore work with no page at
 * all. m_drawOnly is the opposite case: a page is painted without repeating those outside effects.
 * Following begins in pageMade or make, which reset both page numbers and size the option marks.
 */
#include "matrix/signal_rows.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/signal_page.h"
#include "matrix/switching_context.h"

#include "switcher/toolkit/control_groups.h"

#include <QCheckBox>
#include <QComboBox>

#include <utility>

namespace {

constexpr int kRows = SignalPage::kRows;
// With a larger port span the option bits are ignored and no port is skipped.
constexpr int kMaxSpanForOptionBits = 16;
// Inputs use the bits below this one, outputs the bits from here up.
constexpr int kOutputOptionBitsStart = 16;

} // namespace

SignalRows::SignalRows(MatrixApp &app, PowerOnRead &powerOn) : m_app(app), m_powerOn(powerOn) {
    installHooks();
}

SignalRows::~SignalRows() {
    // The hooks hold this object's pointer, so they must be emptied before it goes away.
    m_app.dispatcher.hooks.signalPage = {};
}

// Each reply reaches the rows only while they follow the device, as it reached the page only while
// the page was there.
void SignalRows::installHooks() {
    SignalPageHooks &h = m_app.dispatcher.hooks.signalPage;
    // Wraps a painter so that a reply arriving before following starts, or after Unplug, is
    // dropped. The flag is tested at each call, so the hooks need installing just once.
    const auto whileFollowing = [this](auto paint) {
        return [this, paint](auto... args) {
            if (m_following)
                (this->*paint)(args...);
        };
    };
    h.ShowSignalPageControls = whileFollowing(&SignalRows::ShowSignalPageControls);
    // The dispatcher uses two command ids to ask for a full new read; other ids are ignored.
    h.Command = [this](int id) {
        if (!m_following)
            return;
        if (id == SignalPage::kDispatcherReadInputs)
            ReadAllInputs();
        else if (id == SignalPage::kDispatcherReadOutputs)
            ReadAllOutputs();
    };
    h.ShowInputInterfaceRow = whileFollowing(&SignalRows::ShowInputInterfaceRow);
    h.ShowOutputInterfaceRow = whileFollowing(&SignalRows::ShowOutputInterfaceRow);
    h.ShowInputSignalText = whileFollowing(&SignalRows::ShowInputSignalText);
    h.ShowOutputSignalText = whileFollowing(&SignalRows::ShowOutputSignalText);
    h.ShowInputFormatRow = whileFollowing(&SignalRows::ShowInputFormatRow);
    h.ShowOutputFormatRow = whileFollowing(&SignalRows::ShowOutputFormatRow);
    h.ShowOutputHdcpRow = whileFollowing(&SignalRows::ShowOutputHdcpRow);
    h.ShowInputEdidMode = whileFollowing(&SignalRows::ShowInputEdidMode);
    h.ShowInputSelectCheck = whileFollowing(&SignalRows::ShowInputSelectCheck);
    h.MarkOutputRow = whileFollowing(&SignalRows::MarkOutputRow);
}

// ---- following the device -------------------------------------------------------------------------

void SignalRows::pageMade(SignalPage &page) {
    m_page = &page;
    // The rows already followed the device before the page existed, so their page numbers and
    // option marks are kept and the page is merely drawn. Resetting here would lose what replies
    // have marked so far.
    if (m_following) {
        m_drawOnly = true;
        page.InitSignalPage(false);
        m_drawOnly = false;
        // The next ApplyAdvancedMode call is to draw only as well; it uses the flag up.
        m_quietAdvanced = true;
        return;
    }
    m_following = true;
    m_inputPage = 0;
    m_outputPage = 0;
    // A negative output count is raised to 0 first, since converting it to size_t would ask for an
    // enormous vector.
    m_optionMarkA.assign(std::size_t(std::max(0, m_app.tables.gi_OutputNum)), 0);
    m_optionMarkB = m_optionMarkA;
    page.InitSignalPage(false);
}

void SignalRows::follow() {
    // Called for its effect, which is to start following if the conditions allow; the answer is
    // not needed.
    live();
}

// A page of another maker (a stand-in) leaves the rows out.
bool SignalRows::live() {
    if (m_following)
        return true;
    // The rows start by themselves only if there is no page yet, this object is the one registered
    // for the Signal window, and the main window still holds that page back. Otherwise nothing is
    // changed and the caller gets false.
    if (m_page || m_app.program.pageState(MatrixWindow::Signal) != this || !m_app.mainWindow ||
        !m_app.mainWindow->isPageWaiting(MatrixWindow::Signal))
        return false;
    make();
    return true;
}

// What making the page did, without the page: its set-up, then the advanced mode its build applies.
void SignalRows::make() {
    // The same starting state as in pageMade; keep the two in step.
    m_following = true;
    m_inputPage = 0;
    m_outputPage = 0;
    m_optionMarkA.assign(std::size_t(std::max(0, m_app.tables.gi_OutputNum)), 0);
    m_optionMarkB = m_optionMarkA;
    // With no page the two calls below change no controls, but the painters still inform the other
    // pages and panels and send the timing reads.
    InitRows(false);
    ShowSignalPageControls();
}

void SignalRows::ApplyAdvancedMode(bool) {
    if (!m_following)
        return;
    // Takes the flag and clears it in one step, so just the first call after a page joined running
    // rows is quiet. Later calls carry the full effects again.
    m_drawOnly = std::exchange(m_quietAdvanced, false);
    ShowSignalPageControls();
    m_drawOnly = false;
}

void SignalRows::RefreshTexts() {
    // Going through InitRows also returns both sides to their first page and locks the input
    // format lists again.
    if (m_following)
        InitRows(true);
}

void SignalRows::Unplug() {
    // The option marks and page numbers are left as they are, because pageMade and make set them
    // anew when following starts again.
    m_page = nullptr;
    m_following = false;
    m_quietAdvanced = false;
}

// ---- set-up and paging ----------------------------------------------------------------------------

void SignalRows::InitRows(bool resetPages) {
    // Must come before the rows are painted, since ShowInputFormatRow reads this flag to enable
    // its list. A draw-only pass leaves the user's unlock alone.
    if (!m_drawOnly)
        m_app.gbInputFormatEdit = false;
    if (resetPages) {
        m_inputPage = 0;
        m_outputPage = 0;
    }
    ShowSignalRows(true);
    ShowSignalRows(false);
}

void SignalRows::ShowSignalPageControls() {
    if (m_page) {
        for (const int id : {int(SignalPage::InputTitle), int(SignalPage::OutputTitle), 7008, 7009})
            m_page->show(id, true);
        m_page->show(SignalPage::BoardNumberList, false);
    }
    ShowSignalRows(true);
    ShowSignalRows(false);
}

void SignalRows::ShowSignalRows(bool isInput) {
    const int count = isInput ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    int &page = isInput ? m_inputPage : m_outputPage;
    // Rounds up, and keeps one empty page when there are no ports. With eight rows to a page, 20
    // ports would give (20 + 7) / 8 = 3 pages.
    const int pages = std::max(1, (count + kRows - 1) / kRows);
    // The page is a reference to the stored number, so wrapping it here also corrects the member:
    // one step back from the first page lands on the last, and one step past the last lands on the
    // first.
    if (page < 0)
        page = pages - 1;
    else if (page >= pages)
        page = 0;
    for (int r = 0; r < kRows; ++r) {
        // On the last page this can be a port past the end, so existence is tested before a table
        // is read.
        const int port = PageRowToPort(r, kRows, page);
        const bool exists = port < count;
        if (exists) {
            if (m_page) {
                if (auto *number = m_page->control(isInput ? SignalPage::InputNumberId(r)
                                                           : SignalPage::OutputNumberId(r)))
                    SetControlText(number, QString::number(port + 1));
            }
            if (isInput) {
                ShowInputEdidMode(port, false);
                ShowInputInterfaceRow(port);
                ShowInputSignalText(port);
                ShowInputFormatRow(port);
                ShowInputSelectCheck(port);
            } else {
                // The HDCP row must follow the interface row: both fill the same type control, and
                // the terminal choice has to replace the type list just painted there.
                ShowOutputSignalText(port);
                ShowOutputInterfaceRow(port);
                ShowOutputHdcpRow(port);
                ShowOutputFormatRow(port, true);
            }
        }
        if (m_page)
            m_page->showRow(r, isInput, exists);
        // Called for rows without a port too, so that their check boxes get hidden.
        if (!isInput)
            ShowOutputOptionChecks(port, exists);
    }
    // The last existing port on this page. With 20 ports and eight rows, page 2 gives min(20, 24)
    // - 1 = 19, which is row 3. Without ports it is -1, and the test below keeps that away from
    // the tables.
    const int last = std::min(count, (page + 1) * kRows) - 1;
    if (last >= 0 && m_page) {
        const int mirror =
            isInput ? m_app.tables.input(last)->mirrorMode : m_app.tables.output(last)->mirrorMode;
        const int row = last - page * kRows;
        m_page->applyList(isInput ? SignalPage::InputMirrorId(row) : SignalPage::OutputMirrorId(row),
                          MirrorList(mirror, false));
    }
    if (m_page)
        m_page->hideNeverShown();
}

// The sum may leave the valid range for a moment; ShowSignalRows wraps it before any row uses it.
void SignalRows::turnPage(bool isInput, int step) {
    (isInput ? m_inputPage : m_outputPage) += step;
    ShowSignalRows(isInput);
}

int SignalRows::portOf(int row, bool isInput) const {
    // Does not check that the port exists: on a partly filled last page the result can lie past
    // the port count, so callers must test it.
    return PageRowToPort(row, kRows, isInput ? m_inputPage : m_outputPage);
}

int SignalRows::rowOf(int port, bool isInput) const {
    const int page = isInput ? m_inputPage : m_outputPage;
    const int count = isInput ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    // Answers -1 both for a port that does not exist and for one on another page. The painters
    // rely on this as their guard before they read the port tables.
    if (port < 0 || port >= count || port < PageRowToPort(0, kRows, page) ||
        port >= PageRowToPort(0, kRows, page + 1))
        return -1;
    return port - PageRowToPort(0, kRows, page);
}

RowWords SignalRows::words() const {
    // Looked up at each call, so a repaint picks up a changed language.
    const auto &text = m_app.dispatcher.hooks.mainWindow.LanguageText;
    return {text(QStringLiteral("String_NoSignal"), QStringLiteral("No Signal")),
            text(QStringLiteral("String_Auto"), QStringLiteral("Auto")),
            text(QStringLiteral("String_External"), QStringLiteral("External"))};
}

// ---- reads ----------------------------------------------------------------------------------------

bool SignalRows::ReadPortSignal(int port, bool isInput) {
    const int count = isInput ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    if (port < 0 || port >= count)
        return false;
    const int row = rowOf(port, isInput);
    // Clears the old values at once, so they are not taken for the new answer while the reply is
    // on its way. A port on another page is read all the same.
    if (row >= 0 && m_page)
        m_page->blankRow(row, isInput);
    if (isInput)
        return m_app.commands.SendPortType(std::uint8_t(port), true, true, true, 0, true);
    return m_app.commands.QueryOutputStatus(std::uint8_t(port), 1, false, false);
}

bool SignalRows::skippedByOptionBits(int port, bool isInput) const {
    const MatrixState &s = m_app.state;
    // When the device gave no usable option bits, no port is skipped.
    if (!s.portOptionBitsValid || s.portSpan > kMaxSpanForOptionBits)
        return false;
    // One bit covers two neighbouring ports: input 5 is bit 2, output 5 is bit 16 + 2 = 18.
    const int bit = (isInput ? 0 : kOutputOptionBitsStart) + port / 2;
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined; such
    // a port is read, not skipped.
    return bit < 32 && !(s.portOptionBits & (std::uint32_t(1) << bit));
}

void SignalRows::ReadAllInputs() {
    // The records are reset before the first request, so that a reset cannot wipe out replies.
    // Skipped ports stay in their reset state.
    m_app.tables.ResetInputPortTable();
    for (int i = 0; i < m_app.tables.gi_InputNum; ++i) {
        if (skippedByOptionBits(i, true))
            continue;
        // The first request that cannot be sent ends the whole round.
        if (!ReadPortSignal(i, true))
            break;
    }
}

void SignalRows::ReadAllOutputs() {
    m_app.tables.ResetOutputPortTable();
    for (int j = 0; j < m_app.tables.gi_OutputNum; ++j) {
        if (skippedByOptionBits(j, false))
            continue;
        if (!ReadPortSignal(j, false))
            break;
        // The result is not looked at: only a failed signal read stops the loop.
        m_app.commands.QueryPortOption(std::uint8_t(j));
    }
}

void SignalRows::BlankAllRows() {
    if (!m_page)
        return;
    for (int r = 0; r < kRows; ++r) {
        m_page->blankRow(r, true);
        m_page->blankRow(r, false);
    }
}

// ---- row painters ---------------------------------------------------------------------------------

void SignalRows::ShowInputInterfaceRow(int input) {
    const int row = rowOf(input, true);
    // Ports on other pages end here, so the picture page hears about a board only when its input
    // is on the current page, whether or not the page itself has been built.
    if (row < 0)
        return;
    const InputPortRecord &r = *m_app.tables.input(input);
    if (m_page)
        m_page->applyList(SignalPage::InputTypeId(row), InputInterfaceList(r));
    if (!m_drawOnly)
        CallHook(m_app.dispatcher.hooks.picturePage.ShowPictureBoardControls, input, r.boardType);
}

void SignalRows::ShowInputSignalText(int input) {
    const int row = rowOf(input, true);
    if (row >= 0 && m_page)
        m_page->setTexts(SignalPage::InputText1Id(row),
                         SignalPage::InputText2Id(row),
                         InputSignalTexts(*m_app.tables.input(input), words()));
}

void SignalRows::ShowInputFormatRow(int input) {
    const int row = rowOf(input, true);
    if (row >= 0 && m_page)
        m_page->applyList(SignalPage::InputFormatId(row),
                          InputFormatList(*m_app.tables.input(input), m_app.gbInputFormatEdit));
}

void SignalRows::ShowInputEdidMode(int input, bool blank) {
    const int row = rowOf(input, true);
    if (row >= 0 && m_page)
        m_page->applyList(SignalPage::InputEdidId(row),
                          InputEdidModeList(*m_app.tables.input(input), blank, words()));
}

void SignalRows::ShowInputSelectCheck(int input) {
    const int row = rowOf(input, true);
    if (row < 0)
        return;
    const bool on = InputSelectBit(m_app.state.inputSelectMask, input);
    // The record follows the select mask as a side effect of painting, which is why the page is
    // not required at this point and a draw-only pass leaves the record alone.
    if (!m_drawOnly)
        m_app.tables.input(input)->audioSelect = on ? 1 : 0;
    if (QCheckBox *box = m_page ? m_page->check(SignalPage::InputSelectId(row)) : nullptr)
        box->setChecked(on);
}

void SignalRows::ShowOutputInterfaceRow(int output) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    const OutputPortRecord &r = *m_app.tables.output(output);
    if (m_page)
        m_page->applyList(SignalPage::OutputTypeId(row), OutputInterfaceList(r));
    // Shows the timing known so far, then asks the device for a fresh one; its reply repaints the
    // text later. Drawing alone must not send anything.
    if (OutputTypeNeedsTimingRead(r)) {
        ShowOutputSignalText(output);
        if (!m_drawOnly)
            m_app.commands.QueryOutputStatus(std::uint8_t(output), 1, false, true);
    }
    // The format list depends on the board type, so it is filled again whenever the type is
    // painted.
    ShowOutputFormatRow(output, true);
    if (const auto &seam = m_app.switching->seams.SetPanelOutputType; seam && !m_drawOnly)
        seam(output, r.boardType);
}

void SignalRows::ShowOutputHdcpRow(int output) {
    const int row = rowOf(output, false);
    // This painter has no effect outside the page, so without a page there is nothing to do.
    if (row < 0 || !m_page)
        return;
    // With no terminal choice the type list painted earlier stays in the control.
    if (const std::optional<RowList> list = OutputHdcpList(*m_app.tables.output(output)))
        m_page->applyList(SignalPage::OutputTypeId(row), *list);
}

void SignalRows::ShowOutputSignalText(int output) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    // Worked out even without a page, because a lost signal must still end the matrix-chip test.
    const OutputSignal signal = OutputSignalTexts(*m_app.tables.output(output), words());
    if (m_page)
        m_page->setTexts(SignalPage::OutputText1Id(row), SignalPage::OutputText2Id(row), signal.texts);
    if (signal.noSignal && !m_drawOnly)
        m_app.state.gb_ChipTestRunning = false;
    if (signal.repaintFormat)
        ShowOutputFormatRow(output, false);
}

void SignalRows::ShowOutputFormatRow(int output, bool refill) {
    const int row = rowOf(output, false);
    if (row < 0)
        return;
    const OutputPortRecord &r = *m_app.tables.output(output);
    if (m_page && refill) {
        // Refilling replaces the entries and the selection; the other branch keeps the entries and
        // moves the selection alone.
        m_page->applyList(SignalPage::OutputFormatId(row), OutputFormatList(r, words()));
    } else if (QComboBox *box = m_page ? m_page->combo(SignalPage::OutputFormatId(row)) : nullptr) {
        // Keeps the change from reaching the box's handlers, which could not tell it from a choice
        // made by the user.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(OutputFormatEntry(r, r.outputFormat));
    }
    // What follows informs the panel and the port cell, which a page that is merely being drawn
    // must not do again.
    if (m_drawOnly)
        return;
    if (const auto &seam = m_app.switching->seams.SetPanelOutputFormat)
        seam(output, r.outputFormat);
    CallHook(m_app.tables.hooks.InvalidatePortCell, output, false);
}

void SignalRows::ShowOutputOptionChecks(int output, bool shown) {
    // Computed here instead of with rowOf, which answers -1 for ports past the count; those rows
    // must still get through to have their boxes hidden.
    const int row = output - m_outputPage * kRows;
    if (row < 0 || row >= kRows || !m_page)
        return;
    m_page->show(SignalPage::AudioMuteHeader, true);
    m_page->show(SignalPage::FreezeHeader, true);
    // The marks were sized when following began, so an output beyond them is shown unchecked
    // instead of being read out of bounds.
    const bool known = output >= 0 && output < int(m_optionMarkA.size());
    for (const auto &[id, marks] : {std::pair{SignalPage::OutputMuteId(row), &m_optionMarkA},
                                    std::pair{SignalPage::OutputFreezeId(row), &m_optionMarkB}}) {
        QCheckBox *box = m_page->check(id);
        if (!box)
            continue;
        box->setVisible(shown);
        box->setEnabled(true);
        // Restoring a mark must not look like a click, so the box stays silent while it is set.
        const QSignalBlocker quiet(box);
        box->setChecked(known && (*marks)[std::size_t(output)] != 0);
    }
}

void SignalRows::MarkOutputRow(int output, bool on) {
    // Changes the mute mark alone, and only for an output on the current page; rowOf has already
    // ruled out negative numbers. The box shows it the next time ShowOutputOptionChecks runs.
    if (rowOf(output, false) >= 0 && output < int(m_optionMarkA.size()))
        m_optionMarkA[std::size_t(output)] = on ? 1 : 0;
}

bool SignalRows::SetOutputOption(int output, bool first, bool on) {
    // Unlike MarkOutputRow this accepts outputs on other pages. It answers false, changing
    // nothing, for an output that has no marks, which includes every output before following has
    // started.
    if (output < 0 || output >= int(m_optionMarkA.size()))
        return false;
    (first ? m_optionMarkA : m_optionMarkB)[std::size_t(output)] = on ? 1 : 0;
    return true;
}
