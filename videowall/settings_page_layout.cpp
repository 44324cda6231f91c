// The Settings page's controls: where each sits, the basic and advanced layouts, and the fixed
// lists.
#include "videowall/settings_page.h"

#include "videowall/videowall_app.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/placed_controls.h"
#include "switcher/toolkit/port_combo.h"

#include <QComboBox>

namespace {

using namespace ControlStyle;

// Distance from one row to the next; with controls 24 high it leaves 2 pixels between rows.
constexpr int kRowHeight = 26;
constexpr int kControlHeight = 24;
constexpr int kRowsTop = 90;
constexpr int kInputLeft = 30;
// The input rows end at 30 + 480 + 60 = 570, which leaves 20 pixels before the outputs. A wider
// input column has to fit into that gap or move this edge.
constexpr int kOutputLeft = 590;
constexpr int kListWidth = 110;
/// The two "Set" buttons of the lower block and its right-hand buttons ("Factory Reset"): room
/// round the longer translations.
constexpr int kSetWidth = 96;
constexpr int kRightButtonWidth = 160;
/// The lower block's lists: the board kind's and the side's as wide as their longest entry,
/// "Output Information" in Russian ("Сведения о выходах"), needs; the no-signal mode's and, in its
/// column, the test pattern's and the unit's as "No Sync at output" ("Нет синхронизации на выходе").
constexpr int kSideListWidth = 165;
constexpr int kUnitListWidth = 228;
/// The type and format lists of "All Outputs to": room for "HDMI-BYPASS-HDCP-OFF" and the formats,
/// their buttons after them ending where the input rows end.
constexpr int kAllOutputsListWidth = 225;
/// The gap between the lower block's controls on a line.
constexpr int kBlockGap = 6;
// Extra width of the output type list when the basic layout is shown with gbPictureOnly set;
// placeRows moves the format and "Read" columns right by the same amount.
constexpr int kPictureOnlyWiden = 42;
constexpr int kHeaderTop = 56;
// The headers fill the space down to 2 pixels above the first row: 90 - 2 - 56 = 32, enough for a
// second line of text.
constexpr int kHeaderHeight = kRowsTop - 2 - kHeaderTop;

/// Columns of a side's rows, left to right, from the side's left edge.
struct Column {
    // Neighbouring columns keep 4 pixels between them: the input type starts at 64 and is 96 wide,
    // so the signal starts at 164. Changing a width means moving each column after it on that
    // side.
    int left, width;
};
// Inputs: label, type, signal, "HDMI", format, "Read".
constexpr Column kInLabel{0, 60}, kInType{64, 96}, kInSignal{164, 110}, kInHdmi{278, 70}, kInFormat{352, 124},
    kInRead{480, 60};
// Outputs: label, "HDMI", signal, type, format, "Read".
constexpr Column kOutLabel{0, 60}, kOutHdmi{64, 70}, kOutSignal{138, 110}, kOutType{252, 110},
    kOutFormat{366, 124}, kOutRead{494, 60};
/// The basic layout leaves out the "HDMI" text and format of the inputs, the "HDMI" text and
/// signal of the outputs: what follows moves left by their room.
constexpr int kBasicInputShift = kInRead.left - kInHdmi.left;
// Taken from the column tables so that it follows any change there: 252 - 64 = 188 for the
// outputs, as 480 - 278 = 202 for the inputs.
constexpr int kBasicOutputShift = kOutType.left - kOutHdmi.left;

// Row 0 is at 90 and row 15 at 90 + 15 * 26 = 480.
int RowTop(int row) {
    return kRowsTop + row * kRowHeight;
}

} // namespace

// Collects the controls in four lists by window class, creates each list as one group, then
// connects the groups of buttons and drop-down lists to their handlers. Positions here are those
// of the advanced layout; placeRows moves the columns for the basic one. The lower block is placed
// by the number of inputs known at the time of the call.
void SettingsPage::BuildSettingsControlGroups() {
    // Gives back a function, not a text, so a caption can be fetched again after a change of
    // language. Only the pointers are captured, so both arguments must outlive the controls, as
    // string literals do.
    const auto key = [this](const char *k, const char *english) {
        return [this, k, english] { return text(k, english); };
    };
    // The same form for captions that are not translated, so that they can be passed wherever
    // key() is.
    const auto fixed = [](const char *t) { return [t] { return QString::fromLatin1(t); }; };
    const uint32_t v = kChild | kVisible;
    const uint32_t label = v | kStaticCentreVertically;
    const uint32_t rightLabel = label | kStaticRight;
    const uint32_t push = v | kTabStop | kPushButton;
    const uint32_t list = v | kTabStop | kComboDropDownList;
    // The signal and HDMI boxes only display what the units reported: they can't be typed in and,
    // unlike the lists and buttons, are no tab stop.
    const uint32_t value = v | kBorder | kEditReadOnly;
    PlacedControls statics, buttons, lists, edits;
    const int h = kControlHeight;

    // Headings, their read buttons, paging and the "All DVI" / "All VGA" buttons.
    for (const bool isInput : {true, false}) {
        // Both sides use the same offsets from their left edge. The last button ends at left +
        // 502, which is 532 for the inputs and so clear of the outputs at 590.
        const int left = isInput ? kInputLeft : kOutputLeft;
        statics.add(isInput ? InputTitle : OutputTitle,
                    left,
                    20,
                    150,
                    h + 4,
                    label,
                    isInput ? key("String_InputBoard", "Input Information")
                            : key("String_OutputBoard", "Output Information"));
        buttons.add(isInput ? ReadAllInputs : ReadAllOutputs,
                    left + 154,
                    18,
                    120,
                    h + 4,
                    push,
                    key("Button_ReadAll", "Read all data"));
        buttons.add(
            isInput ? PreviousInputPage : PreviousOutputPage, left + 278, 18, 30, h + 4, push, fixed("<"));
        buttons.add(isInput ? NextInputPage : NextOutputPage, left + 312, 18, 30, h + 4, push, fixed(">"));
        buttons.add(isInput ? AllInputsDvi : AllOutputsDvi,
                    left + 346,
                    18,
                    76,
                    h + 4,
                    push,
                    key("Button_SetAllDVI", "All DVI"));
        buttons.add(isInput ? AllInputsVga : AllOutputsVga,
                    left + 426,
                    18,
                    76,
                    h + 4,
                    push,
                    key("Button_SetAllVGA", "All VGA"));
    }
    // Column headers, each centred over its column, so that two headers side by side keep the
    // columns' gap between them; a header wider than its column takes a second line.
    const uint32_t heading = label | kStaticCenter;
    // Takes its place and width from the same Column as the rows below it, so a header can't drift
    // from its column when the table changes.
    const auto header = [&](int id, int left, const Column &c, const char *k, const char *english) {
        statics.add(id, left + c.left, kHeaderTop, c.width, kHeaderHeight, heading, key(k, english));
    };
    header(InputLabelHeader, kInputLeft, kInLabel, "String_Label", "Label");
    header(InputTypeHeader, kInputLeft, kInType, "String_InputType", "Input Type");
    // The header ids do not match the names of the columns: "Input Format" stands over the signal
    // text, while the format list is under "Output Format".
    header(InputFormatHeader, kInputLeft, kInSignal, "String_InputFormat", "Input Format");
    header(InputOutputTypeHeader, kInputLeft, kInHdmi, "String_OutputType", "Output Type");
    header(InputOutputFormatHeader, kInputLeft, kInFormat, "String_OutputFormat", "Output Format");
    header(OutputLabelHeader, kOutputLeft, kOutLabel, "String_Label", "Label");
    header(OutputInputTypeHeader, kOutputLeft, kOutHdmi, "String_InputType", "Input Type");
    header(OutputInputFormatHeader, kOutputLeft, kOutSignal, "String_InputFormat", "Input Format");
    header(OutputTypeHeader, kOutputLeft, kOutType, "String_OutputType", "Output Type");
    header(OutputFormatHeader, kOutputLeft, kOutFormat, "String_OutputFormat", "Output Format");

    // The rows.
    for (int r = 0; r < kRows; ++r) {
        const int top = RowTop(r);
        const auto at = [&](int left, const Column &c) { return left + c.left; };
        statics.add(InputLabelId(r), at(kInputLeft, kInLabel), top, kInLabel.width, h, label);
        lists.add(InputTypeId(r), at(kInputLeft, kInType), top, kInType.width, h, list);
        edits.add(InputSignalBase + r, at(kInputLeft, kInSignal), top, kInSignal.width, h, value);
        // The audio list and the HDMI text below share one place, so only one of them may be
        // visible in a row; LayoutSettingsPage hides the list and decides on the text.
        lists.add(InputAudioId(r), at(kInputLeft, kInHdmi), top, kInHdmi.width, h, list);
        edits.add(InputHdmiBase + r, at(kInputLeft, kInHdmi), top, kInHdmi.width, h, value);
        lists.add(InputFormatId(r), at(kInputLeft, kInFormat), top, kInFormat.width, h, list);
        buttons.add(
            InputReadId(r), at(kInputLeft, kInRead), top, kInRead.width, h, push, key("Button_Read", "Read"));
        statics.add(OutputLabelId(r), at(kOutputLeft, kOutLabel), top, kOutLabel.width, h, label);
        edits.add(OutputHdmiBase + r, at(kOutputLeft, kOutHdmi), top, kOutHdmi.width, h, value);
        edits.add(OutputSignalBase + r, at(kOutputLeft, kOutSignal), top, kOutSignal.width, h, value);
        lists.add(OutputTypeId(r), at(kOutputLeft, kOutType), top, kOutType.width, h, list);
        lists.add(OutputFormatId(r), at(kOutputLeft, kOutFormat), top, kOutFormat.width, h, list);
        buttons.add(OutputReadId(r),
                    at(kOutputLeft, kOutRead),
                    top,
                    kOutRead.width,
                    h,
                    push,
                    key("Button_Read", "Read"));
    }

    // The lower block: its lines start below the rows the inputs fill.
    const int base = std::min(count(true), kRows) * kRowHeight + kRowsTop + 60;
    const auto line = [base](int n) { return base + 30 * (n - 1); };
    const int x = kInputLeft;
    // The labels are 120 wide and aligned right, so their text ends 6 pixels before the lists,
    // which start at 30 + 120 + 6 = 156.
    const int listLeft = x + 120 + kBlockGap;
    // Measured from the widest list of the block, so that both "Set" buttons stand in one column:
    // 156 + 228 + 6 = 390.
    const int setLeft = listLeft + kUnitListWidth + kBlockGap;
    statics.add(VersionLabel, x, line(1), 120, h, rightLabel, key("String_ReadVersionInfo", "Version:"));
    lists.add(BoardKindList, listLeft, line(1), kSideListWidth, h, list);
    // Needed only for board kinds that have a number: chooseBoardKind fills and shows it, and a
    // change of layout hides it again.
    lists.add(BoardNumberList, listLeft + kSideListWidth + kBlockGap, line(1), 80, h, list);
    statics.add(
        NoSignalLabel, x, line(2), 120, h, rightLabel, key("String_No_Signal_Mode", "No Signal Mode"));
    lists.add(NoSignalList, listLeft, line(2), kUnitListWidth, h, list);
    buttons.add(SetNoSignalMode, setLeft, line(2), kSetWidth, h, push, key("Button_Set", "Set"));
    statics.add(TestPatternLabel, x, line(3), 120, h, rightLabel, key("String_Test_Pattern", "Test Pattern"));
    lists.add(TestPatternList, listLeft, line(3), kUnitListWidth, h, list);
    buttons.add(SetTestPattern, setLeft, line(3), kSetWidth, h, push, key("Button_Set", "Set"));
    statics.add(DeviceIdLabel, x, line(4), 120, h, rightLabel, key("String_Dev_Address", "Device ID"));
    // The unit chosen here is the target of both "Set" buttons above, and choosing it loads that
    // unit's values into the two lists.
    lists.add(UnitList, listLeft, line(4), kUnitListWidth, h, list);
    // Two buttons a line, so that the block stays left of the output rows beside it.
    const int osdTop = line(5) + 6;
    buttons.add(AllInputOsdOn, x, osdTop, 150, h + 4, push, key("Button_AllInON", "All Input OSD ON"));
    buttons.add(AllOutputImport,
                x + 156,
                osdTop,
                kRightButtonWidth,
                h + 4,
                push,
                key("Button_AllOutON", "All Output import"));
    buttons.add(
        SaveFactoryData, x, osdTop + 34, 150, h + 4, push, key("Button_AllOutReset", "Save factory data"));
    buttons.add(FactoryReset,
                x + 156,
                osdTop + 34,
                kRightButtonWidth,
                h + 4,
                push,
                key("Button_Reset", "Factory Reset"));
    // The second line of buttons starts at 34 and is 28 high, so it ends at 62; 12 more pixels set
    // the "All Outputs to" lines apart.
    const int allTop = osdTop + 74;
    const int typeLeft = x + kSideListWidth + kBlockGap;
    // With the widths above this is 201 + 225 + 6 = 432, so the 130 wide buttons end at 562,
    // within the input rows' right edge at 570.
    const int allSetLeft = typeLeft + kAllOutputsListWidth + kBlockGap;
    lists.add(AllOutputsSideList, x, allTop, kSideListWidth, h, list);
    lists.add(AllOutputsTypeList, typeLeft, allTop, kAllOutputsListWidth, h, list);
    buttons.add(
        AllOutputsToType, allSetLeft, allTop, 130, h + 2, push, key("String_Allset", "All Outputs to"));
    lists.add(AllOutputsFormatList, typeLeft, allTop + 32, kAllOutputsListWidth, h, list);
    // Both buttons carry the same caption; the list to the left of each tells them apart, types on
    // the first line and formats on the second.
    buttons.add(AllOutputsToFormat,
                allSetLeft,
                allTop + 32,
                130,
                h + 2,
                push,
                key("String_Allset", "All Outputs to"));

    // The index of each group is fixed by its use below: the handlers are set on group 1 for
    // buttons and group 2 for lists, while texts and read-only boxes need none.
    statics.into(m_groups[0], QStringLiteral("Static"), this);
    buttons.into(m_groups[1], QStringLiteral("Button"), this);
    lists.into(m_groups[2], QStringLiteral("ComboBox"), this);
    edits.into(m_groups[3], QStringLiteral("Edit"), this);
    // Only a click counts; other notifications from a button are dropped, so one press runs its
    // action once.
    m_groups[1].commandSink = [this](int32_t id, int32_t code) {
        if (code == ControlNotify::kClicked)
            onButton(id);
    };
    // Reacts to an accepted choice only, not to the list being opened or closed without one.
    m_groups[2].commandSink = [this](int32_t id, int32_t code) {
        if (code == ControlNotify::kSelEndOk)
            onListChosen(id);
    };
}

// ---- layouts ---------------------------------------------------------------------------------

void SettingsPage::placeRows(bool isInput) {
    // Moves a control and sets its width but keeps its height, so one helper serves the 32 high
    // headers and the 24 high rows. An id without a control is skipped.
    const auto place = [this](int id, int left, int top, int width) {
        if (QWidget *w = control(id))
            w->setGeometry(left, top, width, w->height());
    };
    const bool basic = !m_advanced;
    if (isInput) {
        // "Read" is the only input column to the right of those the basic layout hides, so it
        // alone moves: from 510 to 510 - 202 = 308.
        for (int r = 0; r < kRows; ++r)
            place(InputReadId(r),
                  kInputLeft + kInRead.left - (basic ? kBasicInputShift : 0),
                  RowTop(r),
                  kInRead.width);
        return;
    }
    // In the basic layout the type list takes the place of the hidden HDMI text: 590 + 252 - 188 =
    // 654, which is 590 + 64. Positions are worked out from the column tables each time, so
    // repeated calls do not add up.
    const int shift = basic ? kBasicOutputShift : 0;
    const bool widen = basic && m_app.state.gbPictureOnly;
    // The type column grows from 110 to 152 when widened, and `after` pushes the columns behind it
    // by the same 42, which keeps the gap of 4 pixels.
    const int typeWidth = kOutType.width + (widen ? kPictureOnlyWiden : 0);
    const int after = widen ? kPictureOnlyWiden : 0;
    // The headers move together with their columns; those of the hidden columns need no move
    // because LayoutSettingsPage hides them too.
    place(OutputTypeHeader, kOutputLeft + kOutType.left - shift, kHeaderTop, typeWidth);
    place(OutputFormatHeader, kOutputLeft + kOutFormat.left - shift + after, kHeaderTop, kOutFormat.width);
    for (int r = 0; r < kRows; ++r) {
        place(OutputTypeId(r), kOutputLeft + kOutType.left - shift, RowTop(r), typeWidth);
        place(OutputFormatId(r), kOutputLeft + kOutFormat.left - shift + after, RowTop(r), kOutFormat.width);
        place(OutputReadId(r), kOutputLeft + kOutRead.left - shift + after, RowTop(r), kOutRead.width);
    }
}

// Shows or hides the columns that only the advanced layout has, then places the remaining ones. It
// reads m_advanced, so that must be set before the call, and it has to run again when the page
// shown or the number of ports changes.
void SettingsPage::LayoutSettingsPage(bool isInput) {
    const bool advanced = m_advanced;
    if (isInput) {
        show(InputOutputTypeHeader, advanced);
        show(InputOutputFormatHeader, advanced);
        for (int r = 0; r < kRows; ++r) {
            // On the last page some rows may have no port; their controls stay hidden even in the
            // advanced layout.
            const bool exists = portOf(r, true) < count(true);
            // Hidden in both layouts, since the HDMI text on the next line takes the same place.
            show(InputAudioId(r), false);
            show(InputHdmiBase + r, advanced && exists);
            show(InputFormatId(r), advanced && exists);
        }
    } else {
        show(OutputInputTypeHeader, advanced);
        show(OutputInputFormatHeader, advanced);
        for (int r = 0; r < kRows; ++r) {
            const bool exists = portOf(r, false) < count(false);
            show(OutputHdmiBase + r, advanced && exists);
            show(OutputSignalBase + r, advanced && exists);
        }
    }
    placeRows(isInput);
}

void SettingsPage::ShowSignalPageControls(bool showAll) {
    // Must come first: LayoutSettingsPage and placeRows at the end take the layout from this
    // member, not from the argument.
    m_advanced = showAll;
    for (int id : {int(OutputInputTypeHeader), int(OutputInputFormatHeader), int(VersionLabel)})
        show(id, showAll);
    // Walks the ids from BoardKindList to AllOutputsFormatList, so the five lists must stay
    // consecutive in ControlId and no other control may be put between them.
    for (int id = BoardKindList; id <= AllOutputsFormatList; ++id) {
        show(id, showAll);
        if (QComboBox *c = combo(id)) {
            // Clearing a selection must not look like a choice by the user, so the list's signals
            // are blocked meanwhile. After a change of layout each of these lists has to be chosen
            // from again.
            const QSignalBlocker quiet(c);
            c->setCurrentIndex(-1);
        }
    }
    // Another range by id, from "All DVI" of the inputs to "Factory Reset". The "Read all data"
    // buttons lie before it and the paging arrows after it, so both remain in the basic layout.
    for (int id = AllInputsDvi; id <= FactoryReset; ++id)
        show(id, showAll);
    show(AllOutputsToType, showAll);
    show(AllOutputsToFormat, showAll);
    // Has to follow the loop above, which shows the number list along with the others; it should
    // appear only once a board kind that needs a number is chosen.
    show(BoardNumberList, false);
    LayoutSettingsPage(false);
    LayoutSettingsPage(true);
}

// ---- fixed lists -----------------------------------------------------------------------------

void SettingsPage::FillAllOutputsFormatCombo(bool isInput) {
    // The formats depend on the side, the port tables and gbUhdFormatList, so the list is out of
    // date when one of these changes. allOutputsToFormat sends the chosen position as it is, so
    // entries can't be reordered or left out for display.
    FillPortCombo(
        combo(AllOutputsFormatList),
        VideoWallProgram::AllOutputsFormats(m_app.state.ports, isInput, m_app.state.gbUhdFormatList),
        -1,
        true,
        true,
        kListWidth);
}

void SettingsPage::SelectAllOutputsSide(bool isInput, bool refillSide) {
    // A choice made in the side list itself passes false, as that list already shows it; true
    // writes its two texts again in the current language. Inputs must stay first, because position
    // 0 is read as the input side elsewhere.
    if (refillSide)
        FillPortCombo(combo(AllOutputsSideList),
                      {text("String_InputBoard", "Input Information"),
                       text("String_OutputBoard", "Output Information")},
                      isInput ? 0 : 1,
                      true,
                      false,
                      kListWidth);
    // Types and formats are filled for the new side without a selection, so a position chosen for
    // the other side can't be sent by mistake. allOutputsToType decodes the positions of this
    // list, so the two must change together.
    FillPortCombo(
        combo(AllOutputsTypeList), VideoWallProgram::AllOutputsTypes(isInput), -1, true, !isInput, 240);
    FillAllOutputsFormatCombo(isInput);
}
