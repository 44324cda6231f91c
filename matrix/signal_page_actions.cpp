// What the Signal Settings page does on a command: the row actions, the two "Read All", the paging
// buttons and keys, and the page-wide buttons and lists (some of them kept out of sight).
#include "matrix/signal_page.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/power_on_read.h"
#include "matrix/signal_row_actions.h"
#include "matrix/signal_rows.h"
#include "matrix/switching_context.h"

#include "switcher/device/command_set.h"
#include "switcher/pages/signal_page_buttons.h"

#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Loaded into gi_OsdBusyTicks by the four type and format handlers of a row, just before they
// send. The page-wide changes further down leave that counter alone.
constexpr int kBusyTicksAfterChange = 10;
// Inputs 0 to 79 take bytes 0 to 9 of inputSelectMask. onInputSelect turns higher inputs away
// before it indexes the mask.
constexpr int kMaxSelectableInputs = 80;
// Sent as the port number by the page-wide type and format commands in place of a single port.
constexpr std::uint8_t kAllPorts = 254;
/// The entry a refused list goes back to.
constexpr int kInputFormatFallback = 6;
constexpr int kOutputFormatFallback = 10;

// A missing list and a list without a selection both give -1, so callers need only one test before
// they use the index.
int Selected(QComboBox *box) {
    return box ? box->currentIndex() : -1;
}

} // namespace

// The shared buttons stand in their order from "Read all inputs".
static_assert(int(SignalPage::FactoryReset) - int(SignalPage::ReadAllInputs) ==
              SignalPageButton::FactoryReset);
static_assert(int(SignalPage::NextOutputPage) - int(SignalPage::ReadAllInputs) ==
              SignalPageButton::NextOutputPage);
// Only the id of AllOutputsToType is handed to the shared button code, so the format button has to
// take the very next id.
static_assert(int(SignalPage::AllOutputsToFormat) == int(SignalPage::AllOutputsToType) + 1);

void SignalPage::infoBox(const QString &message, const QString &caption) {
    QWidget *owner = m_app.mainWindow ? static_cast<QWidget *>(m_app.mainWindow.get()) : this;
    Forms::MsgBox(message, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, caption, 1, owner);
}

// When this runs the list already shows the refused choice. It tells the user, then moves the list
// to a fixed fallback entry, which need not be the one selected before.
void SignalPage::wallRefusal(int listId, int entry) {
    infoBox(text("Notification_PortUsedInTVWall",
                 "Current port is used in Video Wall Mode, the settings cannot be changed"),
            QStringLiteral("Signal Settings"));
    if (QComboBox *box = combo(listId)) {
        // setCurrentIndex would otherwise emit its change signal, and putting the list back could
        // come round again as a new choice.
        const QSignalBlocker quiet(box);
        // A fallback past the end clears the selection: entry 6 picks the last of seven entries,
        // but gives -1 in a list of five.
        box->setCurrentIndex(entry < box->count() ? entry : -1);
    }
}

// Takes an id through three stages: the buttons handled by OnSignalPageButton, the page's own
// controls in the switch, and last the row controls, whose ids are worked out by range. A
// parameter of 0 means nothing is done, so callers in code pass kFromControl as the control groups
// do.
void SignalPage::Command(int id, int parameter) {
    if (parameter == 0)
        return;
    const SignalPageButtonActions shared{
        ReadAllInputs,
        AllOutputsToType,
        [this](bool isInput) { isInput ? m_rows.ReadAllInputs() : m_rows.ReadAllOutputs(); },
        [this](bool isInput, int boardType) { setAllTypes(isInput, boardType); },
        [this] { return m_app.page(MatrixWindow::Osd); },
        [this] { return m_app.page(MatrixWindow::Switch); },
        [this](int arrow) { turnPage(arrow); },
        [this] { allOutputsToType(); },
        [this] { allOutputsToFormat(); }};
    // A true result means the id was dealt with. Going on to the switch would treat the same
    // command twice.
    if (OnSignalPageButton(id, parameter, shared))
        return;
    switch (id) {
    case kDispatcherReadInputs:
        m_rows.ReadAllInputs();
        return;
    case kDispatcherReadOutputs:
        m_rows.ReadAllOutputs();
        return;
    case InputBindOn:
    case InputBindOff:
        m_app.commands.SendInputBind(id == InputBindOn ? 1 : 0);
        return;
    case ReportUpwardOn:
    case ReportUpwardOff:
        m_app.commands.SendReportUpward(id == ReportUpwardOn ? 1 : 0);
        return;
    case IrOn:
    case IrOff:
        m_app.commands.SendIrControl(id == IrOn ? 1 : 0);
        return;
    case NPlusOneBindOn:
    case NPlusOneBindOff:
        m_app.commands.SendNPlusOneBind(id == NPlusOneBindOn ? 1 : 0);
        return;
    case BoardKindList:
        chooseBoardKind();
        return;
    case BoardNumberList:
        // The entries read 1, 2, 3, but the index is sent, so choosing "1" asks for board 0 of the
        // kind selected in BoardKindList.
        if (Selected(combo(BoardNumberList)) >= 0)
            m_app.commands.RequestBoardVersion(std::uint8_t(Selected(combo(BoardKindList))),
                                               std::uint8_t(Selected(combo(BoardNumberList))));
        return;
    case AllOutputsSideList:
        // Entry 0 is the input side. Passing false leaves the side list as it is, so the choice
        // just made survives while the type and format lists are refilled to match.
        FillAllOutputsTypeList(Selected(combo(AllOutputsSideList)) == 0, false);
        return;
    case NPlusOneInputList:
        if (Selected(combo(NPlusOneInputList)) >= 0)
            m_app.commands.SendCmdBE(std::uint8_t(Selected(combo(NPlusOneInputList))));
        return;
    case InputNoSignalList:
    case OutputNoSignalList:
    case NoSignalList: {
        const int index = Selected(combo(id));
        // The selector tells the device which setting the index belongs to: 1 for input, 0 for
        // output, 2 for the combined list. The index goes out untranslated, and the lists differ
        // in order: 0 is blue in InputNoSignalList but black in OutputNoSignalList.
        const int selector = id == InputNoSignalList ? 1 : id == OutputNoSignalList ? 0 : 2;
        if (index >= 0)
            m_app.commands.SendCmdD7(selector, std::uint8_t(index));
        return;
    }
    case PowerOnWaitEdit:
        onPowerOnWaitEdited();
        return;
    default:
        onRowCommand(id);
        return;
    }
}

// Row ids lie in blocks of kRows, one block for each kind of control, so the offset from a base
// gives both kind and row. An id outside the blocks falls through without effect.
void SignalPage::onRowCommand(int id) {
    constexpr int R = kRows;
    // The end is exclusive, so neighbouring blocks do not overlap and each id matches at most one
    // branch.
    const auto inBlock = [id](int base, int count) { return id >= base && id < base + count; };
    if (inBlock(RowButtonBase, R)) {
        m_rows.ReadPortSignal(portOf(id - RowButtonBase, true), true);
    } else if (inBlock(RowButtonBase + R, R)) {
        m_rows.ReadPortSignal(portOf(id - RowButtonBase - R, false), false);
    } else if (inBlock(RowButtonBase + 2 * R, R)) {
        onInputSelect(id - RowButtonBase - 2 * R);
    } else if (inBlock(RowButtonBase + 3 * R, 2 * R)) {
        // Two blocks are taken together here: offsets below R are the mute boxes, the rest the
        // freeze boxes.
        const int k = id - RowButtonBase - 3 * R;
        onOutputOption(k % R, k < R);
    } else if (inBlock(RowListBase, 4 * R)) {
        // With eight rows, offset 19 gives 19 / 8 = 2 and 19 % 8 = 3, which is the output type
        // list of the fourth row.
        const int k = id - RowListBase;
        const int row = k % R;
        const int index = Selected(combo(id));
        if (index < 0)
            return;
        switch (k / R) {
        case 0:
            onInputTypeChosen(row, index);
            break;
        case 1:
            onInputFormatChosen(row, index);
            break;
        case 2:
            onOutputTypeChosen(row, index);
            break;
        default:
            onOutputFormatChosen(row, index);
            break;
        }
    } else if (inBlock(RowListBase + 4 * R, R)) {
        // This block has its own branch because it also needs the port checked against
        // gi_InputNum; a row beyond the last input sends nothing.
        const int input = portOf(id - RowListBase - 4 * R, true);
        const int index = Selected(combo(id));
        if (index >= 0 && input < m_app.tables.gi_InputNum)
            m_app.commands.SendCmdC4(std::uint8_t(input), false, std::uint8_t(index));
    }
}

void SignalPage::onInputTypeChosen(int row, int index) {
    const int input = portOf(row, true);
    const InputPortRecord *r = m_app.tables.input(input);
    if (!r)
        return;
    // The entry number is not the value to send. InputTypeValue translates it for this port's
    // record, and an empty result ends the command before the busy ticks are set.
    const std::optional<int> value = InputTypeValue(*r, index);
    if (!value)
        return;
    m_app.state.gi_OsdBusyTicks = kBusyTicksAfterChange;
    m_app.commands.SendPortType(std::uint8_t(input), false, true, true, *value, true);
}

void SignalPage::onOutputTypeChosen(int row, int index) {
    const int output = portOf(row, false);
    OutputPortRecord *r = m_app.tables.output(output);
    if (!r)
        return;
    const SwitchingSeams &seams = m_app.switching->seams;
    // The hook may be unset, and then no output counts as being in a wall. UHD boards may change
    // type even inside one.
    if (seams.IsOutputInWall && seams.IsOutputInWall(output) && !BoardType::IsUhd(r->boardType)) {
        wallRefusal(OutputTypeId(row), 0);
        return;
    }
    const OutputTypeChoice choice = OutputTypeValue(*r, index);
    m_app.state.gi_OsdBusyTicks = kBusyTicksAfterChange;
    // Some entries stand for a terminal type, which travels in a different command from the port
    // type and leaves the stored format untouched.
    if (choice.kind == OutputTypeChoice::Kind::Terminal) {
        m_app.commands.SendTerminalType(std::uint8_t(output), false, std::uint8_t(choice.value));
        return;
    }
    m_app.commands.SendPortType(std::uint8_t(output), false, false, false, choice.value, true);
    if (choice.resetsFormat) {
        // The old format does not carry over to the new type, so it is marked unknown before the
        // row is drawn again from the record.
        r->outputFormat = -1;
        m_rows.ShowOutputFormatRow(output, true);
    }
}

// Direct boards are passed over without a message. Unlike the output handlers, the wall check here
// has no exception for UHD boards.
void SignalPage::onInputFormatChosen(int row, int index) {
    const int input = portOf(row, true);
    const InputPortRecord *r = m_app.tables.input(input);
    if (!r || BoardType::IsDirect(r->boardType))
        return;
    const SwitchingSeams &seams = m_app.switching->seams;
    if (seams.IsInputUsedInWall && seams.IsInputUsedInWall(input)) {
        wallRefusal(InputFormatId(row), kInputFormatFallback);
        return;
    }
    m_app.state.gi_OsdBusyTicks = kBusyTicksAfterChange;
    // The input table takes the new format at once, before the command goes out;
    // onOutputFormatChosen only sends.
    m_app.tables.SetPortFormat(input, std::uint32_t(index), false, true);
    m_app.commands.SendPortFormat(std::uint8_t(input), false, true, false, std::uint8_t(index));
}

void SignalPage::onOutputFormatChosen(int row, int index) {
    const int output = portOf(row, false);
    if (!m_app.tables.output(output))
        return;
    // A format is accepted only once the row's type list has a selection, so the user has to
    // choose or read the type first.
    if (Selected(combo(OutputTypeId(row))) < 0) {
        infoBox(QStringLiteral("Please select or read output type first!"),
                QStringLiteral("Signal Settings"));
        m_rows.ShowOutputFormatRow(output,
                                   false); // nothing was sent: the list shows the format in force again
        return;
    }
    const SwitchingSeams &seams = m_app.switching->seams;
    if (seams.IsOutputInWall && seams.IsOutputInWall(output) &&
        !BoardType::IsUhd(m_app.tables.output(output)->boardType)) {
        wallRefusal(OutputFormatId(row), kOutputFormatFallback);
        return;
    }
    m_app.state.gi_OsdBusyTicks = kBusyTicksAfterChange;
    m_app.commands.SendPortFormat(std::uint8_t(output), false, false, false, std::uint8_t(index));
}

void SignalPage::onInputSelect(int row) {
    const int input = portOf(row, true);
    QCheckBox *box = check(InputSelectId(row));
    if (!box || input >= kMaxSelectableInputs || input >= m_app.tables.gi_InputNum)
        return;
    std::uint8_t &byte = m_app.state.inputSelectMask[std::size_t(input / 8)];
    // Input 13 is bit 5 of byte 1, so its mask is 32. The other seven bits of the byte are kept,
    // and the whole mask is sent each time.
    const std::uint8_t bit = std::uint8_t(1 << (input % 8));
    byte = box->isChecked() ? std::uint8_t(byte | bit) : std::uint8_t(byte & ~bit);
    m_app.commands.SendPortOptionMask(m_app.state.inputSelectMask);
}

void SignalPage::onOutputOption(int row, bool first) {
    const int output = portOf(row, false);
    QCheckBox *box = check(first ? OutputMuteId(row) : OutputFreezeId(row));
    if (!box)
        return;
    const std::uint8_t on = box->isChecked() ? 1 : 0;
    // The option is recorded first, and a false result stops the command from being sent.
    if (!m_rows.SetOutputOption(output, first, on != 0))
        return;
    if (first)
        m_app.commands.SetPortOption5(std::uint8_t(output), on);
    else
        m_app.commands.SetPortOption3(std::uint8_t(output), on);
}

// ---- page-wide controls ---------------------------------------------------------------------------

void SignalPage::setAllTypes(bool isInput, int value) {
    const int count = isInput ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    for (int port = 0; port < count; ++port) {
        const int type = isInput ? m_app.tables.input(port)->boardType : m_app.tables.output(port)->boardType;
        // Ports are sent one by one instead of through kAllPorts because each board type is
        // tested: those outside the range kDvi to kHdmi, both ends included, are left out.
        if (type >= BoardType::kDvi && type <= BoardType::kHdmi)
            m_app.commands.SendPortType(std::uint8_t(port), false, isInput, isInput, value, false);
    }
    Command(isInput ? ReadAllInputs : ReadAllOutputs, kFromControl);
}

// In spite of the name, entry 0 of the side list directs the command to all inputs. Without a side
// it returns silently; without a type it tells the user.
void SignalPage::allOutputsToType() {
    const int side = Selected(combo(AllOutputsSideList));
    if (side < 0)
        return;
    const int index = Selected(combo(AllOutputsTypeList));
    if (index < 0) {
        infoBox(QStringLiteral("Terminal type not selected"), QStringLiteral("ERROR"));
        return;
    }
    const bool isInput = side == 0;
    const OutputTypeChoice choice = AllOutputsTypeValue(isInput, index);
    if (choice.kind == OutputTypeChoice::Kind::Terminal) {
        m_app.commands.SendTerminalType(kAllPorts, false, std::uint8_t(choice.value));
        return;
    }
    m_app.commands.SendPortType(kAllPorts, false, isInput, isInput, choice.value, true);
}

void SignalPage::allOutputsToFormat() {
    const int side = Selected(combo(AllOutputsSideList));
    if (side < 0)
        return;
    const int index = Selected(combo(AllOutputsFormatList));
    if (index < 0) {
        infoBox(QStringLiteral("Resolution not selected"), QStringLiteral("ERROR"));
        return;
    }
    // The list index is sent as the format itself, with no translation step like the one for
    // types.
    m_app.commands.SendPortFormat(kAllPorts, false, side == 0, false, std::uint8_t(index));
}

void SignalPage::chooseBoardKind() {
    const int kind = Selected(combo(BoardKindList));
    if (kind < 0)
        return;
    constexpr int kInputBoardKind = 4;
    // Kinds 0 and 1 have no board number, so the version is asked for at once. For the others the
    // request waits until BoardNumberList gets a choice.
    if (kind < 2) {
        show(BoardNumberList, false);
        m_app.commands.RequestBoardVersion(std::uint8_t(kind), 0);
        return;
    }
    const int count = kind == kInputBoardKind ? m_app.tables.gi_InputNum : m_app.tables.gi_OutputNum;
    QStringList numbers;
    for (int k = 1; k <= count; ++k)
        numbers << QString::number(k);
    // The list starts without a selection, so the user has to pick a number before Command sends
    // anything.
    applyList(BoardNumberList, {numbers, -1, true, false});
    show(BoardNumberList, true);
}

void SignalPage::onPowerOnWaitEdited() {
    QLineEdit *e = edit(PowerOnWaitEdit);
    if (!e)
        return;
    // toInt gives 0 for text that is not a number. "-5" is stored as 0 and the field is rewritten;
    // "12a" is stored as 0 but stays as typed.
    const int seconds = e->text().toInt();
    if (seconds < 0)
        e->setText(QStringLiteral("0"));
    m_powerOn.gi_PowerOnWaitSec = std::max(0, seconds);
}
