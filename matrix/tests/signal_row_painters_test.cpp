// The Signal Settings row painters and row actions as plain functions: what a port's record makes
// its row show, and what a choice in a row's list asks of the device.
#include "matrix/signal_row_actions.h"
#include "matrix/signal_row_painters.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace BoardType;

// Builds an output whose type and format count as reported. The terminal, the timing and the
// signal format keep their start values, so a test that needs one of those sets it itself.
OutputPortRecord Output(int type, int model) {
    OutputPortRecord r;
    r.boardType = type;
    r.boardModel = model;
    r.typeKnown = 1;
    r.formatKnown = 1;
    return r;
}

// Builds an input with a known type and a valid signal; tests clear either flag to see what the
// painters then leave out. The timing stays unset, which shows as "No Signal".
InputPortRecord Input(int type, int model) {
    InputPortRecord r;
    r.boardType = type;
    r.boardModel = model;
    r.typeKnown = 1;
    r.signalValid = 1;
    return r;
}

// Gives the text of the selected entry, or a null string when the selection is -1 or past the end.
// A null QString equals "", so a case expecting "" passes for either; tests that must tell them
// apart look at the selection itself.
QString Shown(const RowList &list) {
    return list.selection >= 0 && list.selection < list.entries.size() ? list.entries[list.selection]
                                                                       : QString();
}

// The painters turn this timing into the text "1920x1080p60".
SignalTiming Timing1080p60() {
    SignalTiming t;
    t.width = 1920;
    t.height = 1080;
    t.refreshHz = 60;
    t.progressive = 1;
    return t;
}

} // namespace

TEST(SignalFormats, ListsHaveTheirLengthsAndSharedParts) {
    EXPECT_EQ(FormatEntries(FormatList::Sdi29).size(), 29);
    // The short SDI list is the first 13 entries of the long one, so an index from 0 to 12 names
    // the same format in both.
    EXPECT_EQ(FormatEntries(FormatList::Sdi13), FormatEntries(FormatList::Sdi29).mid(0, 13));
    EXPECT_EQ(FormatEntries(FormatList::L16).size(), 16);
    EXPECT_EQ(FormatEntries(FormatList::L16)[4], "4K2Kp25");
    EXPECT_EQ(FormatEntries(FormatList::L18).size(), 18);
    // The last of 21 entries has index 20, the signal format for which the UHD model 15 case below
    // expects the same text.
    EXPECT_EQ(FormatEntries(FormatList::L21).last(), "4096x2160p60");
    EXPECT_EQ(FormatEntries(FormatList::L15).size(), 15);
    EXPECT_EQ(FormatEntries(FormatList::L15)[8], "1024x768p60");
}

// ---- output rows ----------------------------------------------------------------------------------

struct OutputTypeCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only characters GoogleTest accepts there.
    const char *name;
    int type, model;
    QStringList entries;
    // Empty when the list has no entry to select.
    QString shown;
    bool enabled;
};

class OutputInterface : public ::testing::TestWithParam<OutputTypeCase> {};

// Entries, selected text and enabled state are compared separately because they vary
// independently: model 13 offers five choices but is disabled, while DVI on model 2 is enabled
// with no entries.
TEST_P(OutputInterface, ShowsTheBoardsChoices) {
    const OutputTypeCase &c = GetParam();
    const RowList list = OutputInterfaceList(Output(c.type, c.model));
    EXPECT_EQ(list.entries, c.entries);
    EXPECT_EQ(Shown(list), c.shown);
    EXPECT_EQ(list.enabled, c.enabled);
}

// The order matters as well as the words, since a choice travels as its index: on a VGA output of
// model 6, entry 4 is "HDMI", and the row action tests expect the value 7 for it.
const QStringList kFive = {"DVI", "CVBS", "YPbPr", "VGA", "HDMI"};
// The model can change the list for one and the same type: VGA gets five choices on model 6, but
// only itself, disabled, on model 2.
INSTANTIATE_TEST_SUITE_P(
    Painters,
    OutputInterface,
    ::testing::Values(
        OutputTypeCase{"Sdi", kSdi, 0, {"SDI"}, "SDI", false},
        OutputTypeCase{"HdmiOnModel5", kHdmi, 5, {"DVI", "HDMI"}, "HDMI", true},
        OutputTypeCase{"DviOnModel1", kDvi, 1, kFive, "DVI", true},
        OutputTypeCase{"DviOnModel2IsEmpty", kDvi, 2, {}, "", true},
        OutputTypeCase{"YPbPrOnModel13Disabled", kYPbPr, 13, kFive, "YPbPr", false},
        OutputTypeCase{"VgaOnModel6", kVga, 6, kFive, "VGA", true},
        OutputTypeCase{"VgaOnModel2", kVga, 2, {"VGA"}, "VGA", false},
        OutputTypeCase{"Direct", kHdmiDirect, 0, {"HDMI-Direct"}, "HDMI-Direct", false},
        OutputTypeCase{"Uhd14",
                       kUhdHdmi14,
                       0,
                       {"UHD-HDMI", "UHD-DVI", "UHD-HDMI-1.4", "UHD-HDMI-2.2"},
                       "UHD-HDMI-1.4",
                       true},
        OutputTypeCase{"Converter420", kHdmiDirect420, 0, {"AUTO", "PASS", "4:2:0", "1080P"}, "4:2:0", true}),
    [](const auto &info) { return std::string(info.param.name); });

// An unknown type leaves the selection at -1 even though the record already holds a type and a
// model. Of the direct types tried, plain HDMI-Direct needs no timing read, while the automatic
// and 1080p ones do.
TEST(OutputPainters, TypeListsSelectNothingUntilTheTypeIsKnownAndConvertersReadTheirTiming) {
    OutputPortRecord r = Output(kHdmi, 5);
    r.typeKnown = 0;
    EXPECT_EQ(OutputInterfaceList(r).selection, -1);
    EXPECT_FALSE(OutputTypeNeedsTimingRead(Output(kHdmiDirect, 0)));
    EXPECT_TRUE(OutputTypeNeedsTimingRead(Output(kHdmiDirectAuto, 0)));
    EXPECT_TRUE(OutputTypeNeedsTimingRead(Output(kHdmiDirect1080p, 0)));
}

// The result is empty until terminalKnown is set, whatever terminalType holds, and it stays empty
// for a plain HDMI board even then. Terminal types count from 1 on a direct output: 2 selects
// entry 1, "HDCP-ON".
TEST(OutputPainters, TerminalChoiceReplacesTheTypeListOnlyOnceReported) {
    OutputPortRecord hdbt = Output(kHdbt, 0);
    hdbt.terminalType = 1;
    EXPECT_FALSE(OutputHdcpList(hdbt)) << "terminal not reported yet";
    hdbt.terminalKnown = 1;
    // Stops the test here if there is no list, because the next line dereferences it.
    ASSERT_TRUE(OutputHdcpList(hdbt));
    EXPECT_EQ(Shown(*OutputHdcpList(hdbt)), "HDBT-DVI");
    OutputPortRecord direct = Output(kHdmiDirect, 0);
    direct.terminalKnown = 1;
    direct.terminalType = 2;
    EXPECT_EQ(OutputHdcpList(direct)->entries, QStringList({"HDCP-OFF", "HDCP-ON"}));
    EXPECT_EQ(Shown(*OutputHdcpList(direct)), "HDCP-ON");
    OutputPortRecord other = Output(kHdmi, 5);
    other.terminalKnown = 1;
    EXPECT_FALSE(OutputHdcpList(other));
}

struct OutputFormatCase {
    const char *name;
    // The format is the number in the device's record, which need not be the index of the list
    // entry it selects.
    int type, model, format;
    QString shown;
};

class OutputFormat : public ::testing::TestWithParam<OutputFormatCase> {};

// Output() marks the format as known, so an empty text here means that the number has no entry in
// the board's list.
TEST_P(OutputFormat, SelectsTheFormatInTheBoardsList) {
    const OutputFormatCase &c = GetParam();
    OutputPortRecord r = Output(c.type, c.model);
    r.outputFormat = c.format;
    EXPECT_EQ(Shown(OutputFormatList(r, {})), c.shown);
}

// One number can mean different formats on different models. Format 8 shows 1920x1200p60 on VGA
// model 6 but nothing on model 1, where 10 shows it; format 9 on HDMI is 1080i50 on model 6 and
// 1080p50 on model 1.
INSTANTIATE_TEST_SUITE_P(
    Painters,
    OutputFormat,
    ::testing::Values(OutputFormatCase{"Vga6MapsEightToEntryFive", kVga, 6, 8, "1920x1200p60"},
                      OutputFormatCase{"Vga6MapsFiveToEntryFour", kVga, 5, 5, "1920x1080p60"},
                      OutputFormatCase{"Vga8MapsTenToEntrySeven", kVga, 1, 10, "1920x1200p60"},
                      OutputFormatCase{"Vga8HasNoEntryForEight", kVga, 1, 8, ""},
                      OutputFormatCase{"HdmiModel6UsesL11b", kHdmi, 6, 9, "1920x1080i50"},
                      OutputFormatCase{"HdmiOtherModelUsesL11", kHdmi, 1, 9, "1920x1080p50"},
                      OutputFormatCase{"YPbPrModel13", kYPbPr, 13, 4, "1920x1080i50"},
                      OutputFormatCase{"Cvbs", kCvbs, 0, 1, "PAL"},
                      OutputFormatCase{"UhdModel14UsesL15", kUhdHdmi, 14, 9, "1280x800p60"},
                      OutputFormatCase{"PendingTypeShowsNothing", kHdmi, 1, -1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// OutputFormatList checks formatKnown and selects nothing without it, whereas OutputFormatEntry
// maps the number regardless of that flag.
TEST(OutputPainters, FormatListWithoutAKnownFormatSelectsNothingAndDirectShowsItsTiming) {
    OutputPortRecord r = Output(kHdmi, 1);
    r.outputFormat = 3;
    r.formatKnown = 0;
    EXPECT_EQ(OutputFormatList(r, {}).selection, -1);
    EXPECT_EQ(OutputFormatEntry(r, 3), 3) << "a repaint without refill shows it anyway";
    OutputPortRecord direct = Output(kHdmiDirect, 0);
    // A direct output's only entry is built from its timing, not from a format list. Without a
    // timing that entry is the no-signal text, still selected at index 0, in a disabled list.
    EXPECT_EQ(OutputFormatList(direct, {}), (RowList{{"No Signal"}, 0, false, false}));
    direct.timing = Timing1080p60();
    EXPECT_EQ(OutputFormatList(direct, {}).entries, QStringList{"1920x1080p60"});
}

struct OutputSignalCase {
    const char *name;
    int type, model, signalFormat;
    QString text2;
};

class OutputSignalText : public ::testing::TestWithParam<OutputSignalCase> {};

// The German words show that the no-signal text comes from the words passed in, not from a fixed
// English string. The noSignal flag must agree with that text in each case.
TEST_P(OutputSignalText, NamesTheSignalOrNoSignal) {
    const OutputSignalCase &c = GetParam();
    OutputPortRecord r = Output(c.type, c.model);
    r.signalFormat = c.signalFormat;
    const OutputSignal s = OutputSignalTexts(r, {QStringLiteral("Kein Signal")});
    EXPECT_EQ(s.texts.text1, "HDMI");
    EXPECT_EQ(s.texts.text2, c.text2);
    EXPECT_EQ(s.noSignal, c.text2 == "Kein Signal") << "the matrix-chip test ends on no signal";
}

// Several cases sit on a list's edge: with 14 entries, format 13 is the last that has a text and
// 14 already means no signal. A direct output goes by its timing, so its signal format 0 selects
// no text.
INSTANTIATE_TEST_SUITE_P(
    Painters,
    OutputSignalText,
    ::testing::Values(OutputSignalCase{"SdiWithoutFormat", kSdi, 0, 255, "Kein Signal"},
                      OutputSignalCase{"SdiFormat", kSdi, 0, 28, "640x480@60"},
                      OutputSignalCase{"HdmiUsesL14", kHdmi, 1, 13, "1680x1050p60"},
                      OutputSignalCase{"HdmiBeyondL14", kHdmi, 1, 14, "Kein Signal"},
                      OutputSignalCase{"UhdModel15UsesL21", kUhdHdmi, 15, 20, "4096x2160p60"},
                      OutputSignalCase{"UhdModel11UsesL12", kUhdHdmi, 11, 11, "1920x1200p60"},
                      OutputSignalCase{"DirectWithoutTiming", kHdmiDirect, 0, 0, "Kein Signal"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OutputPainters, DirectOutputsRepaintTheirFormatAndAnUnreportedOutputShowsNothing) {
    OutputPortRecord direct = Output(kHdmiDirect, 0);
    direct.timing = Timing1080p60();
    const OutputSignal s = OutputSignalTexts(direct, {});
    EXPECT_EQ(s.texts.text2, "1920x1080p60");
    // A direct output's format row is painted from the same timing as its signal text, so a new
    // timing makes that row out of date too.
    EXPECT_TRUE(s.repaintFormat);
    // Start values (signal format 0) are no report: no text, and the matrix-chip test goes on.
    OutputPortRecord unknown;
    // Guards the premise of the checks below: a fresh record must count as unreported, or its
    // signal format 0 could be taken for a real one.
    ASSERT_EQ(unknown.typeKnown, 0);
    const OutputSignal nothing = OutputSignalTexts(unknown, {});
    EXPECT_EQ(nothing.texts, RowTexts{});
    EXPECT_FALSE(nothing.noSignal);
}

// ---- input rows -----------------------------------------------------------------------------------

TEST(InputPainters, TypeListByBoardAndModel) {
    EXPECT_EQ(InputInterfaceList(Input(kHdmi, 0)), (RowList{{"HDMI"}, 0, false, false}));
    EXPECT_EQ(InputInterfaceList(Input(kDvi, 0)).entries, QStringList{"DVI"});
    // The model overrides the type here: the same CVBS type is listed as VGA on model 2 and as
    // HDBT on model 3.
    EXPECT_EQ(InputInterfaceList(Input(kCvbs, 2)).entries, QStringList{"VGA"});
    EXPECT_EQ(InputInterfaceList(Input(kCvbs, 3)).entries, QStringList{"HDBT"});
    // This list offers a real choice, so it is enabled, and the record's type picks the selection:
    // YPbPr is entry 2.
    EXPECT_EQ(InputInterfaceList(Input(kYPbPr, 1)),
              (RowList{{"DVI", "CVBS", "YPbPr", "VGA"}, 2, true, false}));
    EXPECT_EQ(InputInterfaceList(Input(kUhdHdmi22, 0)), (RowList{{"UHD-HDMI-2.2"}, 0, false, true}));
    EXPECT_EQ(InputInterfaceList(Input(kHdmiDirectPass, 0)).entries, QStringList{"HDMI-Direct"});
    InputPortRecord unknown = Input(kHdmi, 0);
    unknown.typeKnown = 0;
    EXPECT_EQ(InputInterfaceList(unknown).selection, -1);
}

// On SDI two fields work together: format decides whether anything is selected, with 255 meaning
// nothing, and formatCopy decides which entry. The second argument only enables or disables the
// list and leaves the selection alone.
TEST(InputPainters, FormatSelectionNeedsAValidSignalAndFollowsTheBoard) {
    InputPortRecord sdi = Input(kSdi, 0);
    sdi.format = 3;
    sdi.formatCopy = 5;
    EXPECT_EQ(Shown(InputFormatList(sdi, false)), "1920x1080i60") << "SDI shows the copy";
    EXPECT_FALSE(InputFormatList(sdi, false).enabled);
    EXPECT_TRUE(InputFormatList(sdi, true).enabled);
    sdi.format = 255;
    EXPECT_EQ(InputFormatList(sdi, true).selection, -1);
    InputPortRecord uhd = Input(kUhdHdmi, 10);
    uhd.format = 17;
    EXPECT_EQ(Shown(InputFormatList(uhd, true)), "4096x2160p50");
    uhd.signalValid = 0;
    EXPECT_EQ(InputFormatList(uhd, true).selection, -1) << "no valid timing, no selection";
    InputPortRecord direct = Input(kHdmiDirect, 0);
    direct.timing = Timing1080p60();
    EXPECT_EQ(Shown(InputFormatList(direct, false)), "1920x1080p60");
}

TEST(InputPainters, TextsEdidModeMirrorAndSelectBit) {
    InputPortRecord r = Input(kHdmi, 0);
    EXPECT_EQ(InputSignalTexts(r, {}), (RowTexts{"No Signal", "HDMI"}));
    r.timing = Timing1080p60();
    r.signalValid = 0;
    // Clearing signalValid blanks the second text only; the first still shows the timing the
    // record holds.
    EXPECT_EQ(InputSignalTexts(r, {}), (RowTexts{"1920x1080p60", ""}));
    r.edidMode = 1;
    EXPECT_EQ(InputEdidModeList(r, false, {}), (RowList{{"Auto", "External"}, 1, true, false}));
    // With the flag set the list selects nothing, although the record still holds mode 1.
    EXPECT_EQ(InputEdidModeList(r, true, {}).selection, -1);
    EXPECT_FALSE(InputEdidModeList(Input(kVga, 1), false, {}).enabled);
    RowWords russian;
    russian.edidAuto = QStringLiteral("Авто");
    russian.edidExternal = QStringLiteral("Внешний");
    EXPECT_EQ(InputEdidModeList(r, false, russian).entries, QStringList({"Авто", "Внешний"}));
    EXPECT_EQ(Shown(MirrorList(2, false)), "HV");
    EXPECT_EQ(MirrorList(255, false).selection, -1);
    std::array<std::uint8_t, 10> mask{};
    // Each byte holds eight inputs, lowest bit first: 0x08 is bit 3 of byte 1, so input 8 + 3 =
    // 11.
    mask[1] = 0x08;
    EXPECT_TRUE(InputSelectBit(mask, 11));
    EXPECT_FALSE(InputSelectBit(mask, 12));
    // Ten bytes cover inputs 0 to 79, so 80 is the first one past the mask and must give false.
    EXPECT_FALSE(InputSelectBit(mask, 80));
}

// ---- row actions ----------------------------------------------------------------------------------

TEST(RowActions, TypeValuesOfTheLists) {
    using Kind = OutputTypeChoice::Kind;
    // Values in this list start at 3, so entry 1 gives 4.
    EXPECT_EQ(InputTypeValue(Input(kVga, 1), 1), 4);
    EXPECT_EQ(InputTypeValue(Input(kHdbt, 0), 0), 0);
    EXPECT_EQ(InputTypeValue(Input(kUhdHdmi, 0), 0), std::nullopt) << "UHD inputs take no type";
    // The value is usually the entry index plus a base that depends on the list: entry 3 on HDMI
    // model 1 gives 3 + 3 = 6. DVI on model 5 breaks the pattern, with entry 1 giving 7 instead of
    // 4. Direct outputs ask for a terminal type, counted from 1, instead of a board type.
    struct {
        int type, model, index;
        OutputTypeChoice choice;
    } const cases[] = {
        {kHdmiDirect, 0, 1, {Kind::Terminal, 2, false}},
        {kHdbt, 0, 1, {Kind::Type, 1, false}},
        {kUhdDvi, 0, 2, {Kind::Type, 11, true}},
        {kHdmiDirectPass, 0, 3, {Kind::Type, 16, true}},
        {kDvi, 5, 1, {Kind::Type, 7, true}},
        {kHdmi, 9, 0, {Kind::Type, 3, true}},
        {kHdmi, 1, 3, {Kind::Type, 6, true}},
        {kVga, 6, 4, {Kind::Type, 7, true}},
    };
    // The message names the row, since the loop runs inside a single test.
    for (const auto &c : cases)
        EXPECT_EQ(OutputTypeValue(Output(c.type, c.model), c.index), c.choice)
            << "type " << c.type << " model " << c.model << " entry " << c.index;
    // The first argument selects the numbering of the entries. With false, 5 and 6 become terminal
    // types 1 and 2, 8 becomes type 1 and 12 stays 12; with true, entry 3 becomes type 6, as in
    // the five-entry list of a single output.
    EXPECT_EQ(AllOutputsTypeValue(false, 5), (OutputTypeChoice{Kind::Terminal, 1, false}));
    EXPECT_EQ(AllOutputsTypeValue(false, 6), (OutputTypeChoice{Kind::Terminal, 2, false}));
    EXPECT_EQ(AllOutputsTypeValue(false, 8), (OutputTypeChoice{Kind::Type, 1, false}));
    EXPECT_EQ(AllOutputsTypeValue(false, 12), (OutputTypeChoice{Kind::Type, 12, false}));
    EXPECT_EQ(AllOutputsTypeValue(true, 3), (OutputTypeChoice{Kind::Type, 6, false}));
}
