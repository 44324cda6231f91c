// What the Settings page's buttons and lists send.  Nothing waits for an answer: the rows change
// when the units' replies come back through the dispatcher.
#include "videowall/settings_page.h"

#include "videowall/videowall_app.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_pages.h"

#include "switcher/pages/signal_page_buttons.h"

#include "platform/dialogs.h"

#include <QComboBox>

namespace {

using namespace VideoWallCommands;

constexpr int kListWidth = 110;
// Position put back into an output row's format list when onRowFormatChosen refuses the change
// because the wall uses the port; kInputFormatFallback does the same for an input row.
constexpr int kOutputFormatFallback = 7;
constexpr int kInputFormatFallback = 6;
// Kinds 0 and 1 are asked for as soon as they are chosen, with 0 as the board number; from kind 2
// on the user picks a number first.
constexpr int kBoardKindsAtOnce = 2; ///< "Main Board" and "Keyboard" need no board number
constexpr int kInputBoardKind = 4;
constexpr int kTerminalTypeOn = 5; ///< "HDMI-BYPASS-HDCP-ON" in the output types of "All Outputs to"
constexpr int kTerminalTypeOff = 6;
// Positions 7 and 8 of the output types in "All Outputs to", sent as types 0 and 1.
constexpr int kHdbstTypes = 7; ///< "HDBST-HDMI", "HDBST-DVI": types 0 and 1
// First position after the two above; from here on the list position is itself the type value.
constexpr int kUhdTypes = 9;

} // namespace

// The shared buttons stand in their order from "Read all inputs".
static_assert(int(SettingsPage::FactoryReset) - int(SettingsPage::ReadAllInputs) ==
              SignalPageButton::FactoryReset);
static_assert(int(SettingsPage::NextOutputPage) - int(SettingsPage::ReadAllInputs) ==
              SignalPageButton::NextOutputPage);
// The shared handler is handed only the id of AllOutputsToType, so the format button has to stay
// on the id right after it.
static_assert(int(SettingsPage::AllOutputsToFormat) == int(SettingsPage::AllOutputsToType) + 1);

// An invalid command never reaches the links and counts as not sent, so callers that send a
// sequence can stop on the first false.
bool SettingsPage::send(const DeviceCommand &command) {
    return command.isValid() && m_app.links.SendCommand(command);
}

// Sets the count back to kOsdHoldTicks instead of adding to it, so several changes in a row hold
// the sync for 10 ticks from the last one.
void SettingsPage::holdOsdTimeSync() {
    m_app.state.gi_OsdReplyTicks = kOsdHoldTicks;
}

void SettingsPage::infoBox(const QString &message, const QString &caption) {
    Forms::MsgBox(
        message, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, caption, 1, m_app.mainWindow.get());
}

// Offers the id to the handler shared with other signal pages first, then looks for the page's two
// "Set" buttons, and last for the rows' "Read" buttons, which are recognised by id range alone.
void SettingsPage::onButton(int id) {
    // The members are filled by position, so their order must follow SignalPageButtonActions. The
    // two page lookups are lambdas so that the page is fetched when the action runs, not on each
    // click.
    const SignalPageButtonActions shared{
        ReadAllInputs,
        AllOutputsToType,
        [this](bool isInput) { readAll(isInput); },
        [this](bool isInput, int boardType) { setAllTypes(isInput, boardType); },
        [this] { return m_app.page(VideoWallWindow::Osd); },
        [this] { return m_app.page(VideoWallWindow::Switch); },
        [this](int arrow) { turnPage(arrow); },
        [this] { allOutputsToType(); },
        [this] { allOutputsToFormat(); }};
    if (OnSignalPageButton(id, kFromControl, shared))
        return;
    switch (id) {
    case SetNoSignalMode:
    case SetTestPattern: {
        const QComboBox *value = combo(id == SetNoSignalMode ? NoSignalList : TestPatternList);
        const QComboBox *unit = combo(UnitList);
        // Without a choice in both lists nothing is sent; an index of -1 would otherwise turn into
        // 255 in the casts below.
        if (!value || !unit || value->currentIndex() < 0 || unit->currentIndex() < 0)
            return;
        const auto v = std::uint8_t(value->currentIndex());
        const auto u = std::uint8_t(unit->currentIndex());
        send(id == SetNoSignalMode ? CmdD7(v, u) : CmdD8(v, u));
        return;
    }
    default:
        break;
    }
    // Two blocks of 16 ids, inputs first. Id 6385 is RowReadBase + 18: past the first block, so an
    // output, and 18 % 16 gives row 2 of the output page shown.
    if (id >= RowReadBase && id < RowReadBase + 2 * kRows) {
        const bool isInput = id < RowReadBase + kRows;
        ReadPortSignal(portOf((id - RowReadBase) % kRows, isInput), isInput);
    }
}

// ---- reads -----------------------------------------------------------------------------------

bool SettingsPage::ReadPortSignal(int port, bool isInput) {
    // A row past the last port of a short page maps to a port number that does not exist; it is
    // refused here, before any row is blanked.
    if (port < 0 || port >= count(isInput))
        return false;
    // The old values go before the read is queued, so they can't be taken for the answer. A port
    // off the page shown has no row to blank but is still read.
    if (const int row = rowOf(port, isInput); row >= 0)
        blankRow(row, isInput);
    return m_app.ReadPortStatus(port, isInput);
}

// The callback blanks the row of the port it is given, as ReadPortSignal does for a single port;
// ports on other pages have no row and are left out.
void SettingsPage::readAll(bool isInput) {
    m_app.ReadAllPorts(isInput, [this, isInput](int port) {
        if (const int row = rowOf(port, isInput); row >= 0)
            blankRow(row, isInput);
    });
}

// ---- all ports of a side ---------------------------------------------------------------------

void SettingsPage::setAllTypes(bool isInput, int value) {
    const VideoWallProgram::PortTables &ports = m_app.state.ports;
    // The ports are addressed one by one, not with kAllPorts, because the board type in the tables
    // decides which of them get the command. Boards outside kDvi to kHdmi are skipped, and a
    // failed send does not end the loop.
    for (int port = 0; port < count(isInput); ++port) {
        const int type = isInput ? ports.input(port)->boardType : ports.output(port)->boardType;
        if (type >= BoardType::kDvi && type <= BoardType::kHdmi)
            send(PortType(m_app.state.chain, port, false, isInput, isInput, value));
    }
    // Takes the same path as a click on the side's "Read all data" button, so the rows come to
    // show what the units report after the change.
    onButton(isInput ? ReadAllInputs : ReadAllOutputs);
}

// Turns the position in the type list into the value the units expect. For inputs it is the
// position plus kDvi. For outputs positions 0 to 4 also add kDvi, 5 and 6 go out as a terminal
// type, 7 and 8 become 0 and 1, and from 9 on the position is used unchanged.
void SettingsPage::allOutputsToType() {
    const QComboBox *side = combo(AllOutputsSideList);
    const QComboBox *types = combo(AllOutputsTypeList);
    if (!side || side->currentIndex() < 0)
        return;
    if (!types || types->currentIndex() < 0) {
        infoBox(QStringLiteral("No type is selected!"), QStringLiteral("ERROR"));
        return;
    }
    // Relies on the order in which SelectAllOutputsSide fills the side list: inputs at 0, outputs
    // at 1.
    const bool isInput = side->currentIndex() == 0;
    const int s = types->currentIndex();
    int value = s;
    if (isInput) {
        value = s + BoardType::kDvi;
    } else if (s == kTerminalTypeOn || s == kTerminalTypeOff) {
        // Position 5 gives terminal type 1 and position 6 gives 2, the same values a single output
        // row sends for its positions 0 and 1. This command has no read-back sequence, hence the
        // return.
        send(TerminalType(ChainTable::kAllPorts, false, std::uint8_t(s - 4)));
        return;
    } else if (s < kTerminalTypeOn) {
        value = s + BoardType::kDvi;
    } else if (s < kUhdTypes) {
        value = s - kHdbstTypes;
    }
    // The sequence sets the type and reads it back; it ends at the first command that is not
    // taken, so no later step goes out without the one before it.
    for (const DeviceCommand &c :
         PortTypeWithReadBack(m_app.state.chain, ChainTable::kAllPorts, isInput, isInput, value))
        if (!send(c))
            return;
}

void SettingsPage::allOutputsToFormat() {
    const QComboBox *side = combo(AllOutputsSideList);
    const QComboBox *formats = combo(AllOutputsFormatList);
    if (!side || side->currentIndex() < 0)
        return;
    if (!formats || formats->currentIndex() < 0) {
        infoBox(QStringLiteral("No resolution is selected!"), QStringLiteral("ERROR"));
        return;
    }
    // The list position is the format value, with no offset, so the order of the format list must
    // match the units' numbering.
    send(PortFormat(m_app.state.chain,
                    ChainTable::kAllPorts,
                    false,
                    side->currentIndex() == 0,
                    false,
                    formats->currentIndex()));
}

// ---- lists -----------------------------------------------------------------------------------

void SettingsPage::chooseBoardKind() {
    const QComboBox *kinds = combo(BoardKindList);
    QComboBox *numbers = combo(BoardNumberList);
    const int kind = kinds ? kinds->currentIndex() : -1;
    if (kind < 0 || !numbers)
        return;
    // These kinds need no number, so a number list left open by an earlier choice is hidden again.
    if (kind < kBoardKindsAtOnce) {
        numbers->hide();
        send({Commands::RequestBoardVersion(std::uint8_t(kind), 0)});
        return;
    }
    QStringList items;
    // Kind 4 is numbered over the inputs, the remaining kinds over the outputs. The entries start
    // at "1" for the user, while the position, starting at 0, is what gets sent.
    for (int k = 1; k <= count(kind == kInputBoardKind); ++k)
        items << QString::number(k);
    FillPortCombo(numbers, items, -1, true, false, kListWidth);
    numbers->show();
}

void SettingsPage::onListChosen(int id) {
    const QComboBox *chosen = combo(id);
    if (!chosen || chosen->currentIndex() < 0)
        return;
    const int selection = chosen->currentIndex();
    switch (id) {
    case BoardKindList:
        chooseBoardKind();
        return;
    case BoardNumberList:
        // Entry "1" sends 0 and entry "12" sends 11: the position goes out, not the number shown.
        send({Commands::RequestBoardVersion(std::uint8_t(combo(BoardKindList)->currentIndex()),
                                            std::uint8_t(selection))});
        return;
    case AllOutputsSideList:
        SelectAllOutputsSide(selection == 0, false);
        return;
    case UnitList: {
        // The check at the top rules out a negative selection and the clamp bounds it from above,
        // so the index stays inside the units table.
        const ChainDeviceRecord &unit =
            m_app.state.chain.units[std::size_t(std::min(selection, ChainTable::kMaxUnits - 1))];
        // Choosing a unit only displays its recorded mode and pattern; nothing is sent until one
        // of the "Set" buttons is clicked.
        ShowUnitNoSignalMode(int(unit.noSignalMode), selection);
        ShowUnitTestPattern(int(unit.testPatternOn), selection);
        return;
    }
    default:
        break;
    }
    // The row lists are five blocks of 16 ids: input type, input format, output type, output
    // format, input audio. Id 6725 gives j = 38, so block 2 and row 6: the type of the seventh
    // output row.
    const int j = id - RowListBase;
    if (j < 0 || j >= 5 * kRows)
        return;
    const int row = j % kRows;
    switch (j / kRows) {
    case 0:
        onRowTypeChosen(row, true, selection);
        return;
    case 1:
        onRowFormatChosen(row, true, selection);
        return;
    case 2:
        onRowTypeChosen(row, false, selection);
        return;
    case 3:
        onRowFormatChosen(row, false, selection);
        return;
    default:
        send(C4Flags(false, false, std::uint8_t(portOf(row, true)), std::uint8_t(selection)));
        return;
    }
}

// A row's type list starts at a different type for each family of boards, so the port's present
// board type decides what offset turns the position into a type value.
void SettingsPage::onRowTypeChosen(int row, bool isInput, int selection) {
    const int port = portOf(row, isInput);
    VideoWallProgram::PortTables &ports = m_app.state.ports;
    if (port >= count(isInput))
        return;
    // The hook may be unset, so it is tested before the call. Outputs on UHD boards are exempt and
    // may change type while the wall uses them.
    if (!isInput && m_app.pageHooks.IsOutputInWall && m_app.pageHooks.IsOutputInWall(port) &&
        !BoardType::IsUhd(ports.output(port)->boardType)) {
        infoBox(text("Notification_PortUsedInTVWall",
                     "Current port is used in Video Wall Mode, the settings cannot be changed"),
                text("String_SettingSignal", "Settings"));
        QComboBox *c = combo(OutputTypeId(row));
        // Keeps the list from signalling while its selection is put back, which could otherwise be
        // taken for a new choice.
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(0);
        return;
    }
    holdOsdTimeSync();
    const int type = isInput ? ports.input(port)->boardType : ports.output(port)->boardType;
    int value = selection;
    if (isInput) {
        if (BoardType::IsUhd(type))
            return;
        // Boards below kDvi have lists that start at type 0, so there the position already is the
        // type.
        if (type >= BoardType::kDvi)
            value = selection + BoardType::kDvi;
    } else if (type == BoardType::kHdmiDirect) {
        // These outputs take a terminal type, 1 or 2 for positions 0 and 1, in place of a port
        // type. This case and the UHD one are tested before the general kDvi case so that neither
        // gets its offset.
        send(TerminalType(std::uint8_t(port), false, std::uint8_t(selection + 1)));
        return;
    } else if (BoardType::IsUhd(type)) {
        value = selection + BoardType::kUhdHdmi;
    } else if (type >= BoardType::kDvi) {
        value = selection + BoardType::kDvi;
    }
    // The break leaves only the loop: the output's format below is reset whether or not the whole
    // sequence was sent.
    for (const DeviceCommand &c : PortTypeWithReadBack(m_app.state.chain, port, isInput, isInput, value))
        if (!send(c))
            break;
    if (!isInput && type >= BoardType::kDvi) {
        // The recorded format belonged to the former type. It is set to -1 and the row's list is
        // filled anew, so no old format stands beside the new type.
        ports.output(port)->outputFormat = -1;
        ShowOutputFormatRow(port, true);
    }
}

void SettingsPage::onRowFormatChosen(int row, bool isInput, int selection) {
    const int port = portOf(row, isInput);
    VideoWallProgram::PortTables &ports = m_app.state.ports;
    if (port >= count(isInput))
        return;
    // An output's format only makes sense together with a type, so a row whose type list is still
    // blank is refused before anything else happens.
    if (!isInput && combo(OutputTypeId(row))->currentIndex() < 0) {
        infoBox(text("String_SelectOrRead_OutputType_First", "Please select or read output type first"),
                text("String_SettingSignal", "Settings"));
        return;
    }
    // Each side has its own test for use by the wall, and an unset hook refuses nothing. Only
    // outputs on UHD boards are exempt; an input in use is refused whatever its board.
    const auto &inWall = isInput ? m_app.pageHooks.IsInputUsedInWall : m_app.pageHooks.IsOutputInWall;
    const bool uhdOutput = !isInput && BoardType::IsUhd(ports.output(port)->boardType);
    if (inWall && inWall(port) && !uhdOutput) {
        infoBox(text("Notification_PortUsedInTVWall",
                     "Current port is used in Video Wall Mode, the settings cannot be changed"),
                text("String_SettingSignal", "Settings"));
        QComboBox *c = combo(isInput ? InputFormatId(row) : OutputFormatId(row));
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(isInput ? kInputFormatFallback : kOutputFormatFallback);
        return;
    }
    holdOsdTimeSync();
    if (isInput) {
        const int type = ports.input(port)->boardType;
        // Inputs on these boards take no format from this page, so the choice ends here without a
        // command.
        if (type <= BoardType::kHdbt || type == BoardType::kHdmiDirect)
            return;
        // An input's choice is entered in the port tables before the command goes out; for an
        // output the tables are left to the reply.
        ports.SetOutputResolution(port, selection, false, true);
    }
    send(PortFormat(m_app.state.chain, port, false, isInput, false, selection));
}
