// The Signal Settings page's four control groups (statics, buttons, lists, edits) in a grid: the
// input block above the output block, each with its title row, column headers and eight rows, and
// the page-wide controls below; then the lists' entries.
#include "matrix/signal_page.h"

#include "matrix/matrix_app.h"
#include "matrix/paging_arrows.h"
#include "matrix/power_on_read.h"
#include "matrix/signal_rows.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/placed_controls.h"

#include <QComboBox>

namespace {

using namespace ControlStyle;

constexpr int kMargin = 10;
constexpr int kRowPitch = 28;
// Four less than kRowPitch, which leaves a gap of 4 between one row's controls and the next.
constexpr int kRowHeight = 24;
constexpr int kListWidth = 110;

/// The left edge and width of the grid's columns.
struct Column {
    int left;
    int width;
};
// The edges are written out, not computed from each other: kC2 ends at 114 + 120 = 234 and kC3
// starts at 240. Widening a column means moving every column to its right by hand.
constexpr Column kNumber{kMargin, 34};
constexpr Column kRead{48, 60};
constexpr Column kC2{114, 120};
constexpr Column kC3{240, 140};
constexpr Column kC4{386, 120};
constexpr Column kC5{512, 140};
constexpr Column kC6{658, 90};
constexpr Column kC7{754, 60};
constexpr Column kC8{820, 100};
constexpr Column kC9{926, 80};

constexpr int kInputTop = 6;
// A block is a title row, a header row and kRows rows, followed by a gap of 10. With eight rows
// that is 6 + 56 + 224 + 10 = 296, and the same sum puts kBottomTop at 586.
constexpr int kOutputTop = kInputTop + 2 * kRowPitch + SignalPage::kRows * kRowPitch + 10;
constexpr int kBottomTop = kOutputTop + 2 * kRowPitch + SignalPage::kRows * kRowPitch + 10;

/// A control one row high in a column of the grid.
void Add(PlacedControls &controls, int id, Column c, int top, uint32_t style, ControlTextSource text = {}) {
    controls.add(id, c.left, top, c.width, kRowHeight, style, std::move(text));
}

} // namespace

// Collects the controls in four lists by kind, hands each list to its own group, and last connects
// the groups to Command. Positions are fixed here, while hideNeverShown later decides which of the
// controls are seen.
void SignalPage::BuildSignalControlGroups() {
    // Gives back a callable, so the text is looked up when it is asked for and not while the page
    // is built. Only the pointers are kept, so both arguments must outlive the controls, as string
    // literals do.
    const auto key = [this](const char *k, const char *english) {
        return [this, k, english] { return text(k, english); };
    };
    // Copies the text into a QString, so this one does not depend on how long the argument lives.
    const auto fixed = [](const char *t) {
        const QString s = QString::fromUtf8(t);
        return [s] { return s; };
    };
    const uint32_t v = kChild | kVisible;
    // Differs from v only in lacking kVisible: the control is created with its id and can be shown
    // later.
    const uint32_t hidden = kChild;
    const uint32_t label = v | kStaticCentreVertically;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t check = v | kTabStop | kAutoCheckBox;
    const uint32_t list = v | kTabStop | kComboDropDownList;
    const uint32_t readOnly = v | kBorder | kEditReadOnly | kEditAutoHScroll;
    PlacedControls statics, buttons, lists, edits;

    // Block titles with their "Read All" and pager buttons, then the column headers.
    const int inHeader = kInputTop + kRowPitch;
    const int outHeader = kOutputTop + kRowPitch;
    statics.add(
        InputTitle, kMargin, kInputTop, 200, kRowHeight, label, key("String_InputBoard", "Input Board"));
    statics.add(
        OutputTitle, kMargin, kOutputTop, 200, kRowHeight, label, key("String_OutputBoard", "Output Board"));
    buttons.add(ReadAllInputs, kC3.left, kInputTop, 140, kRowHeight, push, key("Button_ReadAll", "Read All"));
    buttons.add(
        ReadAllOutputs, kC3.left, kOutputTop, 140, kRowHeight, push, key("Button_ReadAll", "Read All"));
    // The paging buttons get no text here, because hideNeverShown gives them arrows through
    // ShowPagingArrows.
    buttons.add(PreviousInputPage, kC4.left, kInputTop, 40, kRowHeight, push);
    buttons.add(NextInputPage, kC4.left + 46, kInputTop, 40, kRowHeight, push);
    buttons.add(PreviousOutputPage, kC4.left, kOutputTop, 40, kRowHeight, push);
    buttons.add(NextOutputPage, kC4.left + 46, kOutputTop, 40, kRowHeight, push);
    // The table only has to last until the loop below ends, but the key and text pointers in it
    // live on in the callables made by key.
    const struct {
        int id;
        Column column;
        int top;
        const char *key;
        const char *english;
    } headers[] = {
        {InputLabelHeader, kNumber, inHeader, "String_Label", "Label"},
        {7003, kC2, inHeader, "String_InputType", "Input Type"},
        {7004, kC3, inHeader, "String_InputFormat", "Input Format"},
        {7005, kC4, inHeader, "String_OutputType", "Output Type"},
        {7006, kC5, inHeader, "String_OutputFormat", "Output Format"},
        {InputBindHeader, kC6, inHeader, "String_InputBind", "Input Bind"},
        {InputMirrorHeader, kC7, inHeader, "String_Mirror", "Mirror"},
        {AudioSelectHeader, kC8, inHeader, "String_Audio_Select", "Audio Select"},
        {7007, kNumber, outHeader, "String_Label", "Label"},
        {7008, kC2, outHeader, "String_InputType", "Input Type"},
        {7009, kC3, outHeader, "String_InputFormat", "Input Format"},
        {7010, kC4, outHeader, "String_OutputType", "Output Type"},
        {7011, kC5, outHeader, "String_OutputFormat", "Output Format"},
        {OutputMirrorHeader, kC7, outHeader, "String_Mirror", "Mirror"},
        {AudioMuteHeader, kC8, outHeader, "String_AudioMute", "Audio Mute"},
        {FreezeHeader, kC9, outHeader, "String_Freeze", "Freeze"},
    };
    // A header is 4 wider than its column to give the text more room, and still clears the next
    // one: over kC2 it ends at 238, before kC3 at 240.
    for (const auto &h : headers)
        statics.add(h.id, h.column.left, h.top, h.column.width + 4, kRowHeight, label, key(h.key, h.english));

    // The rows.
    for (int r = 0; r < kRows; ++r) {
        // The added 1 steps over the header row. The first input row is at 34 + 28 = 62.
        const int inTop = inHeader + kRowPitch * (r + 1);
        const int outTop = outHeader + kRowPitch * (r + 1);
        // Takes r by value, since the callable is kept after the loop has moved on.
        const auto number = [r] { return QString::number(r + 1); };
        Add(statics, InputNumberId(r), kNumber, inTop, label | kStaticCenter, number);
        Add(statics, OutputNumberId(r), kNumber, outTop, label | kStaticCenter, number);
        Add(buttons, InputReadId(r), kRead, inTop, push, key("Button_Read", "Read"));
        Add(buttons, OutputReadId(r), kRead, outTop, push, key("Button_Read", "Read"));
        buttons.add(InputSelectId(r), kC8.left + 30, inTop, 24, kRowHeight, check);
        buttons.add(OutputMuteId(r), kC8.left + 30, outTop, 24, kRowHeight, check);
        buttons.add(OutputFreezeId(r), kC9.left + 20, outTop, 24, kRowHeight, check);
        // An input row has its lists under the input columns and read-only texts under the output
        // columns; an output row is the other way round. A port's own side can be changed, the
        // other is only displayed.
        Add(lists, InputTypeId(r), kC2, inTop, list);
        Add(lists, InputFormatId(r), kC3, inTop, list);
        Add(lists, InputEdidId(r), kC6, inTop, list);
        Add(lists, InputMirrorId(r), kC7, inTop, list);
        Add(lists, OutputTypeId(r), kC4, outTop, list);
        Add(lists, OutputFormatId(r), kC5, outTop, list);
        Add(lists, OutputMirrorId(r), kC7, outTop, list);
        // For inputs the first text stands under the output format and the second under the output
        // type, the reverse of their order on screen. Keep this in mind when passing texts to
        // setTexts.
        Add(edits, InputText1Id(r), kC5, inTop, readOnly);
        Add(edits, InputText2Id(r), kC4, inTop, readOnly);
        Add(edits, OutputText1Id(r), kC2, outTop, readOnly);
        Add(edits, OutputText2Id(r), kC3, outTop, readOnly);
    }

    // The page-wide controls below the blocks.
    const int second = kBottomTop + kRowPitch + 4;
    statics.add(InputNoSignalLabel,
                kMargin,
                kBottomTop,
                300,
                kRowHeight,
                label | kStaticRight,
                key("String_InputNoSignalOutputMode", "Input No Signal, Output mode:"));
    // Starts 6 past the end of the label, which is 300 wide.
    lists.add(InputNoSignalList, kMargin + 306, kBottomTop, 190, kRowHeight, list);
    statics.add(OutputNoSignalLabel,
                kMargin,
                second,
                300,
                kRowHeight,
                label | kStaticRight,
                key("String_OutputNoSignalOutputMode", "Output No Signal, Output mode:"));
    lists.add(OutputNoSignalList, kMargin + 306, second, 190, kRowHeight, list);
    // Lies exactly over InputNoSignalLabel, and its list over InputNoSignalList. hideNeverShown
    // shows one set or the other by smallMatrix, so the two are not seen together.
    statics.add(NoSignalLabel,
                kMargin,
                kBottomTop,
                300,
                kRowHeight,
                label | kStaticRight,
                key("String_No_Signal_Mode", "No Signal Mode"));
    lists.add(NoSignalList, kMargin + 306, kBottomTop, 190, kRowHeight, list);
    buttons.add(
        FactoryReset, kC6.left, kBottomTop, 150, kRowHeight, push, key("Button_Reset", "Factory Reset"));
    buttons.add(NPlusOneBindOn,
                kC6.left + 160,
                kBottomTop,
                150,
                kRowHeight,
                push,
                key("Button_NAddOneBindOn", "N+1 Bind On"));
    buttons.add(NPlusOneBindOff,
                kC6.left + 160,
                second,
                150,
                kRowHeight,
                push,
                key("Button_NAddOneBindOff", "N+1 Bind Off"));
    // Created hidden. hideNeverShown brings the label and its field into view when gb_PowerOnLog
    // is set.
    statics.add(PowerOnWaitLabel,
                kC6.left - 100,
                second,
                190,
                kRowHeight,
                hidden | kStaticRight,
                key("String_WaitAfterPowerOn", "Wait (seconds) after power-on"));
    edits.add(PowerOnWaitEdit, kC6.left + 94, second, 50, kRowHeight, hidden | kBorder | kEditReadOnly);

    // Controls that stay out of sight; their commands still act.
    const int far = kBottomTop + 3 * kRowPitch;
    statics.add(7012, 0, far, 80, kRowHeight, hidden, key("String_ReadVersionInfo", "Version:"));
    statics.add(NPlusOneLabel, 0, far, 80, kRowHeight, hidden, key("String_NAddOneInputPort", "N+1 Input:"));
    const struct {
        int id;
        const char *key;
        const char *english;
    } hiddenButtons[] = {
        {AllInputsDvi, "Button_SetAllDVI", "All DVI"},
        {AllInputsVga, "Button_SetAllVGA", "All VGA"},
        {AllOutputsDvi, "Button_SetAllDVI", "All DVI"},
        {AllOutputsVga, "Button_SetAllVGA", "All VGA"},
        {AllInputOsdOn, "Button_AllInON", "All Input OSD ON"},
        {AllOutputImport, "Button_AllOutON", "All Output import"},
        {SaveFactoryData, "Button_AllOutReset", "Save factory data"},
        {AllOutputsToType, "String_Allset", "All outputs to"},
        {AllOutputsToFormat, "String_Allset", "All outputs to"},
        {InputBindOn, "Button_InputBindOn", "Input Bind On"},
        {InputBindOff, "Button_InputBindOff", "Input Bind Off"},
        {ReportUpwardOn, "Button_ReportUpwareOn", "Report Upward On"},
        {ReportUpwardOff, "Button_ReportUpwareOff", "Report Upward Off"},
        {IrOn, "Button_IROn", "IR On"},
        {IrOff, "Button_IROff", "IR Off"},
    };
    // No kTabStop here, so the keyboard focus has no stop at a button that cannot be seen.
    for (const auto &b : hiddenButtons)
        buttons.add(b.id, 0, far, 120, kRowHeight, hidden | kPushButton, key(b.key, b.english));
    for (const int id : {BoardKindList,
                         BoardNumberList,
                         AllOutputsSideList,
                         AllOutputsTypeList,
                         AllOutputsFormatList,
                         NPlusOneInputList,
                         SpareList})
        lists.add(id, 0, far, kListWidth, kRowHeight, hidden | kComboDropDownList);
    edits.add(SpareEdit, 0, far, 60, kRowHeight, hidden | kBorder, fixed("TTTT"));

    // The index is the kind of control: 0 statics, 1 buttons, 2 lists, 3 edits. All four groups
    // get the page as their parent.
    statics.into(m_groups[0], QStringLiteral("Static"), this);
    buttons.into(m_groups[1], QStringLiteral("Button"), this);
    lists.into(m_groups[2], QStringLiteral("ComboBox"), this);
    edits.into(m_groups[3], QStringLiteral("Edit"), this);
    for (ControlGroup &group : m_groups) {
        // The sink's second value is dropped and kFromControl put in its place, because Command
        // ignores a call whose parameter is 0.
        group.commandSink = [this](int32_t id, int32_t) { Command(id, kFromControl); };
    }
}

// Puts the lists in their starting state: entries filled in, mostly with no selection, and the row
// texts empty. A handler that finds no selection sends nothing, so a row's lists stay without
// effect until they have one.
void SignalPage::FillSignalRowLists() {
    // The order matters, because the row handlers pass the index of the chosen entry to
    // InputTypeValue or OutputTypeValue.
    const QStringList types = {QStringLiteral("DVI"),
                               QStringLiteral("CVBS"),
                               QStringLiteral("YPbPr"),
                               QStringLiteral("VGA"),
                               QStringLiteral("HDMI")};
    for (int r = 0; r < kRows; ++r) {
        applyList(InputTypeId(r), {types, -1, true, false});
        applyList(InputFormatId(r), {FormatEntries(FormatList::L7), -1, false, false});
        applyList(OutputTypeId(r), {types, -1, true, false});
        applyList(OutputFormatId(r), {FormatEntries(FormatList::L11), -1, true, false});
        applyList(InputEdidId(r), InputEdidModeList({}, true, m_rows.words()));
        applyList(InputMirrorId(r), MirrorList(255, true));
        applyList(OutputMirrorId(r), MirrorList(255, true));
        setTexts(InputText1Id(r), InputText2Id(r), {});
        setTexts(OutputText1Id(r), OutputText2Id(r), {});
    }
    // chooseBoardKind goes by position: the first two kinds need no board number, and the fifth
    // counts inputs where the third and fourth count outputs. Reordering the entries changes what
    // is requested.
    applyList(BoardKindList,
              {{text("String_MainBoard", "Main Board"),
                text("String_KeyBoard", "Key Board"),
                text("String_OutputBoard", "Output Board"),
                text("String_Output_KDMCU", "Output KDMCU"),
                text("String_InputBoard", "Input Board")},
               -1,
               true,
               false});
    // Stays hidden until a kind that needs a number is chosen.
    show(BoardNumberList, false);
    QStringList inputs;
    // Offers kRows inputs whatever gi_InputNum is. Command sends the index, so "Input-1" goes out
    // as 0.
    for (int k = 1; k <= kRows; ++k)
        inputs << QStringLiteral("Input-%1").arg(k);
    applyList(NPlusOneInputList, {inputs, -1, true, false});
    const QString blue = text("String_Blue_Screen", "Blue Screen");
    const QString black = text("String_Black_Screen", "Black Screen");
    const QString off = text("String_Switch_Off_Output", "Switch off The Output");
    applyList(InputNoSignalList, {{blue, black, off}, -1, true, false});
    // Black comes first here and blue first in the other two lists. Since the index itself is
    // sent, the order is part of the command and not just of the display.
    applyList(OutputNoSignalList, {{black, blue, off}, -1, true, false});
    applyList(NoSignalList, {{blue, black, off}, -1, true, false});
}

// With refillBoards the side list is rebuilt and set to entry 0, Input Board. When the user has
// just changed the side, Command passes false so that the choice is not overwritten.
void SignalPage::FillAllOutputsTypeList(bool isInput, bool refillBoards) {
    if (refillBoards)
        applyList(AllOutputsSideList,
                  {{text("String_InputBoard", "Input Board"), text("String_OutputBoard", "Output Board")},
                   0,
                   true,
                   false});
    // Inputs get four types, without the HDMI entry that the row lists have.
    const QStringList inputTypes = {
        QStringLiteral("DVI"), QStringLiteral("CVBS"), QStringLiteral("YPbPr"), QStringLiteral("VGA")};
    // AllOutputsTypeValue turns the index into a port type or a terminal type, so a new or moved
    // entry has to be matched there.
    const QStringList outputTypes = {QStringLiteral("DVI"),
                                     QStringLiteral("CVBS"),
                                     QStringLiteral("YPbPr"),
                                     QStringLiteral("VGA"),
                                     QStringLiteral("HDMI"),
                                     QStringLiteral("HDMI-BYPASS-HDCP-ON"),
                                     QStringLiteral("HDMI-BYPASS-HDCP-OFF"),
                                     QStringLiteral("HDBT-HDMI"),
                                     QStringLiteral("HDBT-DVI"),
                                     QStringLiteral("UHD-HDMI"),
                                     QStringLiteral("UHD-DVI"),
                                     QStringLiteral("UHD-HDMI-1.4"),
                                     QStringLiteral("UHD-HDMI-2.2")};
    applyList(AllOutputsTypeList, {isInput ? inputTypes : outputTypes, -1, true, !isInput});
    // The formats depend on the side too, so both lists are refilled together and an old format
    // choice cannot stay behind.
    FillAllOutputsFormatList(isInput);
}

// One UHD board among the records of the side is enough to offer the L16 formats for all of them.
// With no records, or no UHD board, inputs get L7 and outputs L11.
void SignalPage::FillAllOutputsFormatList(bool isInput) {
    bool uhd = false;
    const PortTables &t = m_app.tables;
    if (isInput) {
        for (const InputPortRecord &r : t.inputRecords)
            uhd = uhd || BoardType::IsUhd(r.boardType);
    } else {
        for (const OutputPortRecord &r : t.outputRecords)
            uhd = uhd || BoardType::IsUhd(r.boardType);
    }
    const FormatList list = uhd ? FormatList::L16 : isInput ? FormatList::L7 : FormatList::L11;
    applyList(AllOutputsFormatList, {FormatEntries(list), -1, true, true});
}

// Besides hiding the controls kept out of sight, this sets the visibility of those that depend on
// smallMatrix, the power-on log and the port counts. It goes by the values at the time of the
// call, so it has to run again after they change.
void SignalPage::hideNeverShown() {
    // The casts give the braced list a single element type; a plain number mixed with enum values
    // would not compile here.
    for (const int id : {7012,
                         int(NPlusOneLabel),
                         int(NPlusOneInputList),
                         int(SpareList),
                         int(SpareEdit),
                         int(BoardKindList),
                         int(BoardNumberList),
                         int(AllOutputsSideList),
                         int(AllOutputsTypeList),
                         int(AllOutputsFormatList)})
        show(id, false);
    // Walks the ids as a range, so an id placed between these two ends is hidden as well. The loop
    // after it works the same way.
    for (int id = AllInputsDvi; id <= SaveFactoryData; ++id)
        show(id, false);
    for (int id = AllOutputsToType; id <= IrOff; ++id)
        show(id, false);
    const bool small = m_app.state.smallMatrix;
    for (const int id :
         {int(InputNoSignalLabel), int(InputNoSignalList), int(OutputNoSignalLabel), int(OutputNoSignalList)})
        show(id, !small);
    show(NoSignalLabel, small);
    show(NoSignalList, small);
    const bool powerOnLog = m_powerOn.gb_PowerOnLog;
    show(PowerOnWaitLabel, powerOnLog);
    show(PowerOnWaitEdit, powerOnLog);
    // The paging buttons appear only when the ports do not fit on one page: with eight rows, 8
    // inputs hide them and 9 show them. Outputs are judged separately.
    for (const int id : {int(PreviousInputPage), int(NextInputPage)})
        show(id, m_app.tables.gi_InputNum > kRows);
    for (const int id : {int(PreviousOutputPage), int(NextOutputPage)})
        show(id, m_app.tables.gi_OutputNum > kRows);
    ShowPagingArrows({{control(PreviousInputPage), QStyle::SP_ArrowLeft},
                      {control(PreviousOutputPage), QStyle::SP_ArrowLeft},
                      {control(NextInputPage), QStyle::SP_ArrowRight},
                      {control(NextOutputPage), QStyle::SP_ArrowRight}});
}
