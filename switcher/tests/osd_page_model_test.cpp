// The OSD page's control model: its lists and visibility rules, the port selection and its locking,
// the device's OSD replies, the clock samples and the time sync, on a recorded command queue and an
// injected clock.
#include "osd_page_fixture.h"
#include "switcher/osd/osd_page_model.h"
#include "switcher/wall/osd_wall_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using M = OsdPageModel;

// A page built from stored settings shows them at once, but reads from the device wait until a
// port is selected or opened.
TEST(OsdPageModel, NewRunShowsStoredSettingsAndSendsNothing) {
    OsdPageFixture f;
    f.osd.OSD_Mode = 1; // 3x3
    f.osd.OSD_Date_Foramt = 2;
    f.osd.OSD_Date_Line = 4;
    f.osd.OSD_Time_Foramt = 3;
    f.osd.OSD_Time_Line = 5;
    f.osd.OSD_Update_Frequnce = 7;
    f.osd.OSD_Save_Frequnce = 9;
    f.osd.gbSyncTime = 1;
    f.osd.OSD_OH_SETTING = 1; // not offered: OSD_Enable_Hidden is 0
    M &page = f.make();

    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    EXPECT_EQ(f.osd.OSD_OH_SETTING, 0);
    // The list starts with "3x3", which is stored as mode 1, so for the grid modes the list
    // position is the mode minus one.
    EXPECT_EQ(page.control(M::TextModeList).selection, 0); // "3x3"
    EXPECT_EQ(page.control(M::DateFormatList).selection, 2);
    EXPECT_EQ(page.control(M::DateLineList).selection, 4);
    EXPECT_EQ(page.control(M::TimeFormatList).selection, 3);
    EXPECT_EQ(page.control(M::TimeLineList).selection, 5);
    EXPECT_EQ(page.control(M::UpdateEdit).text, "7");
    EXPECT_EQ(page.control(M::SaveEdit).text, "9");
    EXPECT_TRUE(page.control(M::SelfClockingBox).checked);
    EXPECT_TRUE(page.control(M::ObviousRadio).checked);
    EXPECT_FALSE(page.control(M::ObviousRadio).shown);
    EXPECT_FALSE(page.control(M::TextEdit).shown);
    // The last of the eight line edits, which take the place of the single text edit outside
    // "Normal".
    EXPECT_TRUE(page.control(M::FirstLineEdit + 7).shown);
    EXPECT_EQ(page.control(M::FontSet).offsetX, -M::kFontSetMove); // glyph-size list hidden outside "Normal"
    EXPECT_FALSE(page.control(M::GlyphSizeList).shown);
    EXPECT_EQ(page.control(M::AlphaLabel).text, "Alpha 50");
    EXPECT_FALSE(page.control(M::WidthEdit).shown);
    EXPECT_EQ(page.control(M::FirstLineLabel).text, "1 ");
    // The glyph controls are addressed by plain numbers from 0; id 19 carries digit 9 in its
    // "Start" form.
    EXPECT_EQ(page.control(0).text, "0-Normal");
    EXPECT_EQ(page.control(19).text, "9-Start");
}

TEST(OsdPageModel, StoredHiddenSettingsComeBackThroughTheRecord) {
    OsdPageFixture f;
    f.osd.OSD_Enable_Hidden = 1;
    f.osd.OSD_OH_SETTING = 1;
    f.osd.OSD_REPEAT_NUM = 2;
    f.osd.OSD_SHOW_YEAR = 1;
    f.osd.OSD_SHOW_ID = 1;
    f.osd.OSD_ID = 42;
    // Copied before make(), because the page writes into f.osd while it is being built.
    const OsdSettings stored = f.osd;
    M &page = f.make();

    EXPECT_EQ(f.osd.OSD_REPEAT_NUM, 2);
    EXPECT_EQ(f.osd.OSD_SHOW_YEAR, 1);
    EXPECT_EQ(f.osd.OSD_SHOW_SECOND, 0);
    EXPECT_EQ(f.osd.OSD_SHOW_ID, 1);
    EXPECT_EQ(f.osd.OSD_ID, 42);
    // The ID edit pads to four digits, so 42 is shown as "0042".
    EXPECT_EQ(page.control(M::IdEdit).text, "0042");
    EXPECT_EQ(page.control(M::RepeatList).selection, 2);
    // The hidden layout the record applied keeps the device's clock updated every second; the page
    // then starts on the Obvious OSD controls.
    EXPECT_EQ(f.osd.OSD_Update_Frequnce, 1);
    EXPECT_TRUE(page.control(M::ObviousRadio).checked);
    EXPECT_TRUE(page.control(M::HiddenRadio).shown);
    // Passing the hidden settings through the record must not disturb the stored text mode.
    EXPECT_EQ(f.osd.OSD_Mode, stored.OSD_Mode);
}

TEST(OsdPageModel, DigitFontControlsNeedHiddenOsdAndAdvancedMode) {
    OsdPageFixture f;
    f.osd.OSD_Enable_Hidden = 1;
    M &page = f.make();
    // Adds up the shown flags, each counting as 0 or 1, over the font buttons and the digit glyph
    // controls.
    const auto fontControlsShown = [&page] {
        int shown = 0;
        for (int id = M::FirstFontButton; id <= M::LastFontButton; ++id)
            shown += page.control(id).shown;
        for (int g = 0; g < kDigitGlyphs; ++g)
            shown += page.control(g).shown;
        return shown;
    };
    // Obvious OSD: never.
    f.advanced = true;
    // The mode reaches the page in two ways, as this argument and through the AdvancedMode seam,
    // so the test keeps f.advanced in step with each call.
    page.ShowOsdPageForMode(true);
    EXPECT_EQ(fontControlsShown(), 0);
    EXPECT_TRUE(page.control(M::AllOutputImport).shown);
    EXPECT_FALSE(page.control(M::AllInputOn).shown);

    page.Command(M::HiddenRadio);
    // Switching to Hidden OSD while advanced mode is on brings up the 26 controls without another
    // ShowOsdPageForMode.
    EXPECT_EQ(fontControlsShown(), 26);
    f.advanced = false;
    page.ShowOsdPageForMode(false);
    EXPECT_EQ(fontControlsShown(), 0);
    EXPECT_FALSE(page.control(M::AllOutputImport).shown);
    f.advanced = true;
    page.ShowOsdPageForMode(true);
    // All 26 return with no new click on the Hidden radio, so leaving advanced mode did not lose
    // the chosen layout.
    EXPECT_EQ(fontControlsShown(), 26);
    EXPECT_FALSE(page.control(M::FontList).enabled);
    EXPECT_TRUE(page.control(M::RepeatList).shown);
    EXPECT_FALSE(page.control(M::DateFormatList).shown);
}

TEST(OsdPageModel, TextModeDecidesEditsPositionAndGlyphSize) {
    OsdPageFixture f;
    M &page = f.make();
    // "Normal" is stored as mode 0 but has its own list position, so it is chosen by constant and
    // not by mode number.
    page.Command(M::TextModeList, M::kTextModeNormal);
    EXPECT_EQ(f.osd.OSD_Mode, 0);
    EXPECT_TRUE(page.control(M::TextEdit).shown);
    EXPECT_FALSE(page.control(M::FirstLineEdit).shown);
    EXPECT_TRUE(page.control(M::GlyphSizeList).shown);
    EXPECT_EQ(page.control(M::FontSet).offsetX, 0);
    EXPECT_TRUE(page.control(M::XEdit).enabled);

    // Position 1 is stored as mode 2, again one more than the position.
    page.Command(M::TextModeList, 1); // 3x4
    EXPECT_EQ(f.osd.OSD_Mode, 2);
    EXPECT_EQ(page.gi_OsdLineLimit, 11);
    EXPECT_TRUE(page.control(M::FirstLineEdit + 3).shown);
    // The position can be edited only in "Normal" here; in a grid mode the edit stays locked while
    // the font list remains usable.
    EXPECT_FALSE(page.control(M::XEdit).enabled);
    EXPECT_FALSE(page.control(M::GlyphSizeList).shown);
    EXPECT_EQ(page.control(M::FontSet).offsetX, -80);
    EXPECT_TRUE(page.control(M::FontList).enabled);

    EXPECT_EQ(M::NextLineEdit(M::FirstLineEdit + 2), M::FirstLineEdit + 3);
    // The eighth edit wraps round to the first. An edit outside the eight, such as TextEdit, gives
    // 0.
    EXPECT_EQ(M::NextLineEdit(M::FirstLineEdit + 7), M::FirstLineEdit);
    EXPECT_EQ(M::NextLineEdit(M::TextEdit), 0);
}

TEST(OsdPageModel, PortListNamesOutputsThenInputsAndInputsLockThePage) {
    // With 8 outputs and 4 inputs, positions 0 to 7 are outputs and 8 to 11 are inputs, while the
    // names count from 1 in each group.
    OsdPageFixture f(8, 4);
    M &page = f.make();
    EXPECT_EQ(page.control(M::PortList).items,
              QStringList({"Output 1",
                           "Output 2",
                           "Output 3",
                           "Output 4",
                           "Output 5",
                           "Output 6",
                           "Output 7",
                           "Output 8",
                           "Input 1",
                           "Input 2",
                           "Input 3",
                           "Input 4"}));
    EXPECT_EQ(page.control(M::PortList).selection, 0);

    page.SelectOsdPort(8); // Input 1
    EXPECT_EQ(page.gi_OsdPort, 8);
    // An input has no OSD to set up. The port list must stay enabled, or the user could not get
    // back to an output.
    EXPECT_EQ(f.enabledIds(), QList<int>({M::BoardAddressLabel, M::PortList}));
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    EXPECT_EQ(f.queueClears, 0);

    // Back on an output: the page opens again and the output's settings are read.
    page.SelectOsdPort(2);
    EXPECT_TRUE(page.control(M::FontList).enabled);
    // The transmit queue is cleared once for the return to an output; the move to the input before
    // it cleared nothing.
    EXPECT_EQ(f.queueClears, 1);
    EXPECT_EQ(f.osd.gbSyncTime, 0);
    // The flag stays false until a configuration reply (0x84) arrives, so values of the previous
    // output are not taken for those of the new one.
    EXPECT_FALSE(page.gb_OsdConfigLoaded);
    // The same number of reads that OpenOsdForPort queues for a capable output.
    EXPECT_EQ(f.recorder.takeFrames().size(), 9);
}

TEST(OsdPageModel, NonCapableOutputLeavesOnlyThePortList) {
    OsdPageFixture f;
    // One output for each half of the default capable rule: model 9 is refused despite type 7, and
    // type 2 is below the lowest accepted type.
    f.recorder.tables.outputRecords[3].boardModel = 9;
    f.recorder.tables.outputRecords[4].boardType = 2;
    M &page = f.make();
    for (int output : {3, 4}) {
        // Returning to output 0 unlocks the page before each round. Its reads are thrown away, so
        // the final check sees only what selecting the refused output queued.
        page.SelectOsdPort(0);
        f.recorder.takeFrames();
        page.SelectOsdPort(output);
        EXPECT_EQ(f.enabledIds(), QList<int>({M::BoardAddressLabel, M::PortList})) << output;
        EXPECT_TRUE(f.recorder.takeFrames().isEmpty()) << output;
    }
}

TEST(OsdPageModel, OpenForPortQueuesTheReadsOfACapableOutput) {
    OsdPageFixture f;
    M &page = f.make();
    ASSERT_TRUE(page.OpenOsdForPort());
    // The second byte is the port, here 0. Command 83 is sent twice because one command serves two
    // colours: 80 asks for the text colour and 81 for the background. Each frame is one byte, the
    // command itself, longer than the shortest reply data listed in ShortRepliesChangeNothing; for
    // example, 81 has 7 bytes here and needs 6 there.
    EXPECT_EQ(f.recorder.takeFrames(),
              QStringList({"87 00 80 00",
                           "80 00 80 00",
                           "89 00 80 00 00",
                           "82 00 80 00 00",
                           "86 00 80 00",
                           "81 00 80 00 00 00 00",
                           "83 00 80 00 00 00",
                           "83 00 81 00 00 00",
                           "84 00 80 00 00 00 00 00 00 00 00 00 00 00 00"}));
    // The raised ticks hold the time sync back while the reads go out; with 5, the first sync
    // frame leaves on the sixth timer tick.
    EXPECT_EQ(f.recorder.state.gi_OsdBusyTicks, 5);

    // Changed after make(), since the page asks for the capability each time a port is opened. A
    // refusal queues nothing.
    f.recorder.tables.outputRecords[0].boardModel = 9;
    EXPECT_FALSE(page.OpenOsdForPort());
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());

    OsdPageFixture unidentified;
    unidentified.identified = false;
    EXPECT_FALSE(unidentified.make().OpenOsdForPort());
    EXPECT_TRUE(unidentified.recorder.takeFrames().isEmpty());
}

TEST(OsdPageModel, FrameworkSeamsOfAnotherProgramApply) {
    OsdPageFixture f(4, 2);
    // The port number handed to the seam counts from 1, separately for outputs and inputs.
    f.portName = [](bool output, int number) {
        return QStringLiteral("%1%2").arg(output ? "Output" : "Input").arg(number);
    };
    // Looks at the type alone, so type 1, which the fixture's default rule refuses, is accepted
    // here.
    f.capable = [](int boardType, int) { return boardType >= 1 && boardType <= 7; };
    f.modeNames = [] {
        QStringList names;
        for (int i = 1; i <= 8; ++i)
            names << QStringLiteral("Mode %1").arg(i);
        return names;
    };
    f.recorder.tables.outputRecords[1].boardType = 1;
    M &page = f.make();
    EXPECT_EQ(page.control(M::PortList).items,
              QStringList({"Output1", "Output2", "Output3", "Output4", "Input1", "Input2"}));
    EXPECT_EQ(page.control(M::ModeList1).items.size(), 8);
    EXPECT_EQ(page.control(M::ModeList2).items.at(7), "Mode 8");
    EXPECT_TRUE(page.EnableOsdForOutputType(1));
    // Type 8 lies just past the accepted range, and the edited record is seen without rebuilding
    // the page.
    f.recorder.tables.outputRecords[1].boardType = 8;
    EXPECT_FALSE(page.EnableOsdForOutputType(1));
}

// One device reply and its expected effect. prepare may be null; data is hex without the command
// byte, starting with the port and then a flag byte. handled is the expected return value, which
// can be true even when the reply changes nothing.
struct ReplyCase {
    const char *name;
    std::function<void(OsdPageFixture &)> prepare;
    int command;
    const char *data;
    bool handled;
    std::function<void(OsdPageFixture &)> check;
};

// Writes the field directly instead of calling SelectOsdPort, so no reads are queued and no
// controls are locked. This also allows 255, which stands for every port.
void SetPort(OsdPageFixture &f, int port) {
    f.page->gi_OsdPort = port;
}

// Feeds a reply that must be accepted, mostly to bring the page into a text mode first. The ASSERT
// leaves only this helper, so the calling test goes on after a failure.
void Reply(OsdPageFixture &f, int command, const char *hex) {
    ASSERT_TRUE(f.page->HandleOsdReply(command, QByteArray::fromHex(hex)));
}

// A reply counts only if its port is the chosen one, or any existing output while 255 is chosen.
// With 8 outputs the last valid port byte is 07, so 08 is refused, and a chosen input position
// such as 9 refuses even its own number. Bit 6 in the flag byte marks a reply that is accepted but
// whose value is not taken over, as in "004001".
TEST(OsdPageModel, RepliesFillTheControlsAndSettings) {
    // Some rows only check a number. Decimal colours come as digits, lowest first: 05 02 01 gives
    // 5 + 20 + 100 = 125. Binary colours also come low byte first, so 11 22 33 gives 0x332211. A
    // configuration without bit 7 in its flag byte leaves the mode at 0, although its low bits say
    // 2. A line holding only spaces is shown as empty text.
    const ReplyCase cases[] = {
        {"another port",
         nullptr,
         0x87,
         "030001",
         false,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_ON_OFF, 0); }},
        {"every port",
         [](OsdPageFixture &f) { SetPort(f, 255); },
         0x87,
         "030001",
         true,
         [](OsdPageFixture &f) {
             // The reply names output 3, and is accepted because every port is chosen.
             EXPECT_EQ(f.osd.OSD_ON_OFF, 1);
             // The button of the state the output is in is disabled.
             EXPECT_FALSE(f.page->control(M::DisplayOn).enabled);
             EXPECT_TRUE(f.page->control(M::DisplayOff).enabled);
         }},
        {"port beyond the outputs while every port is chosen",
         [](OsdPageFixture &f) { SetPort(f, 255); },
         0x87,
         "080001",
         false,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_ON_OFF, 0); }},
        {"input position chosen",
         [](OsdPageFixture &f) { SetPort(f, 9); },
         0x87,
         "090001",
         false,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_ON_OFF, 0); }},
        {"flag bit 6 ignores",
         nullptr,
         0x87,
         "004001",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_ON_OFF, 0); }},
        {"transparency closes the waiting box",
         nullptr,
         0x80,
         "000001",
         true,
         [](OsdPageFixture &f) {
             EXPECT_EQ(f.osd.OSD_BK_TRANSPARENT, 1);
             // The box is closed by the reply, so a page that waits for the device needs this
             // answer to release it.
             EXPECT_EQ(f.waitingBoxesClosed, 1);
             EXPECT_FALSE(f.page->control(M::TransparentOn).enabled);
             EXPECT_TRUE(f.page->control(M::TransparentOff).enabled);
         }},
        {"absolute position",
         nullptr,
         0x81,
         "001001020304",
         true,
         [](OsdPageFixture &f) {
             // Coordinates come high byte first: 01 02 is 256 + 2 = 258, and 03 04 is 768 + 4 =
             // 772. The 0x10 in the flag byte marks the position as absolute and brings up the
             // edits in place of the lists.
             EXPECT_EQ(f.osd.OSD_POS_X, 258);
             EXPECT_EQ(f.osd.OSD_POS_Y, 772);
             EXPECT_EQ(f.page->control(M::XEdit).text, "258");
             EXPECT_TRUE(f.page->control(M::XEdit).shown);
             EXPECT_FALSE(f.page->control(M::HorizonList).shown);
         }},
        {"relative position",
         nullptr,
         0x81,
         "000900000000",
         true,
         [](OsdPageFixture &f) {
             // Flag byte 0x09 is binary 1001: the low two bits give horizontal 1, the next two
             // give vertical 2, and the clear 0x10 bit means relative. The coordinate bytes are
             // zero here.
             EXPECT_EQ(f.page->control(M::HorizonList).selection, 1);
             EXPECT_EQ(f.page->control(M::VerticalList).selection, 2);
             EXPECT_EQ(f.osd.OSD_POS_ABS, 0);
         }},
        {"font and glyph size",
         [](OsdPageFixture &f) { f.osd.OSD_Mode = 0; },
         0x82,
         "00000583",
         true,
         [](OsdPageFixture &f) {
             EXPECT_EQ(f.osd.OSD_FONT_TYPE, 1);
             EXPECT_EQ(f.osd.OSD_FONT_SIZE, 4);
             EXPECT_EQ(f.page->control(M::FontList).selection, 1);
             EXPECT_EQ(f.page->control(M::GlyphSizeList).selection, 4);
             // A lower bound only: the reply must keep the time sync waiting for at least three
             // ticks.
             EXPECT_GE(f.recorder.state.gi_OsdBusyTicks, 3);
         }},
        {"decimal background colour",
         nullptr,
         0x83,
         "0003050201",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_BK_COLOR, 125); }},
        {"binary text colour",
         nullptr,
         0x83,
         "0000112233",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_TEXT_COLOR, 0x332211); }},
        {"obvious configuration",
         nullptr,
         0x84,
         "0086000000000000000000000000",
         true,
         [](OsdPageFixture &f) {
             // 0x86 combines bit 7, which makes the configuration count, 0x04 for the time sync
             // and 2 for the mode. Mode 2 then appears at list position 1, as when the user picks
             // it.
             EXPECT_EQ(f.osd.OSD_Mode, 2);
             EXPECT_EQ(f.osd.gbSyncTime, 1);
             EXPECT_EQ(f.page->gi_OsdLineLimit, 11);
             EXPECT_EQ(f.page->control(M::TextModeList).selection, 1);
             EXPECT_TRUE(f.page->gb_OsdConfigLoaded);
         }},
        {"intervals 0 and 75",
         nullptr,
         0x84,
         "00800000004b0000000000000000",
         true,
         [](OsdPageFixture &f) {
             // The reply carries 0 and 0x4b, which is 75. Neither is kept as it came: the page
             // ends with 1 second and 14 minutes, and the corrected value must reach the setting
             // and the edit as well as the page's own field.
             EXPECT_EQ(f.page->gi_OsdUpdateSeconds, 1);
             EXPECT_EQ(f.page->gi_OsdSaveMinutes, 14);
             EXPECT_EQ(f.osd.OSD_Save_Frequnce, 14);
             EXPECT_EQ(f.page->control(M::SaveEdit).text, "14");
         }},
        {"hidden configuration with repeat 7",
         nullptr,
         0x84,
         "0090000001010000200718000102",
         true,
         [](OsdPageFixture &f) {
             // 0x10 in the flag byte selects Hidden OSD. A repeat value of 7 falls back to 0, and
             // the ID is read high byte first, so 01 02 gives 258.
             EXPECT_EQ(f.osd.OSD_OH_SETTING, 1);
             EXPECT_EQ(f.osd.OSD_REPEAT_NUM, 0);
             EXPECT_EQ(f.osd.OSD_SHOW_YEAR, 1);
             EXPECT_EQ(f.osd.OSD_SHOW_SECOND, 0);
             EXPECT_EQ(f.osd.OSD_SHOW_ID, 1);
             EXPECT_EQ(f.osd.OSD_ID, 258);
             EXPECT_TRUE(f.page->control(M::HiddenRadio).checked);
         }},
        {"configuration without bit 7",
         nullptr,
         0x84,
         "0006000000000000000000000000",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.osd.OSD_Mode, 0); }},
        {"blank line",
         [](OsdPageFixture &f) { Reply(f, 0x84, "0081000100000000000000000000"); },
         0x85,
         "0080020020202020",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.page->control(M::FirstLineEdit + 2).text, ""); }},
        {"clock cut at the reported column",
         [](OsdPageFixture &f) { Reply(f, 0x84, "0085000100000500000000000000"); },
         0x85,
         "00800000"
         "48454c4c4f323032342f30332f3037",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.page->control(M::FirstLineEdit).text, "HELLO"); }},
        {"clock cut by the sample length",
         [](OsdPageFixture &f) {
             Reply(f, 0x84, "0085000100000500000000000000");
             // With the configuration loaded, the row above cuts the line at reported column 5 and
             // keeps "HELLO". Clearing the flag makes that column unusable, so the clock's length
             // decides: 12 characters less the 10 of "2024/03/07" leave "HI".
             f.page->gb_OsdConfigLoaded = false;
         },
         0x85,
         "00800000"
         "4849323032342f30332f3037",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.page->control(M::FirstLineEdit).text, "HI"); }},
        {"normal text lines",
         [](OsdPageFixture &f) {
             // Configuration flag 0x80 has mode 0, "Normal", in which the lines are gathered in
             // the single text edit.
             Reply(f, 0x84, "0080000100000000000000000000");
             Reply(f,
                   0x85,
                   "00800300"
                   "4142");
         },
         0x85,
         "0080000043",
         true,
         [](OsdPageFixture &f) {
             Reply(f,
                   0x85,
                   "00800300"
                   "4142");
             EXPECT_EQ(f.page->control(M::TextEdit).text, "C\r\nAB");
         }},
        {"an echoed line holds the time sync back",
         [](OsdPageFixture &f) {
             Reply(f, 0x84, "0080000100000000000000000000");
             // Cleared so that the ticks checked below come from the echoed line and not from the
             // configuration reply.
             f.recorder.state.gi_OsdBusyTicks = 0;
         },
         0x85,
         "00c0000041",
         true,
         [](OsdPageFixture &f) {
             // 0xc0 is bit 7 plus the ignore bit 6: the "A" is dropped, yet the line still delays
             // the sync by two ticks.
             EXPECT_EQ(f.recorder.state.gi_OsdBusyTicks, 2);
             EXPECT_EQ(f.page->control(M::TextEdit).text, "") << "the echo's text is not shown";
         }},
        {"alpha 255",
         nullptr,
         0x86,
         "0000ff",
         true,
         [](OsdPageFixture &f) {
             // The bar runs against the device value: 255 is position 0, and 0, in the next row,
             // is position 100.
             EXPECT_EQ(f.page->control(M::AlphaBar).position, 0);
             EXPECT_EQ(f.page->control(M::AlphaLabel).text, "Alpha 0");
         }},
        {"alpha 0",
         nullptr,
         0x86,
         "000000",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.page->control(M::AlphaBar).position, 100); }},
        {"mode recalled",
         nullptr,
         0x88,
         "008003",
         true,
         [](OsdPageFixture &f) {
             EXPECT_EQ(f.boxes, QStringList({"OSD CTRL|Recall OSD mode done!"}));
             // A recalled mode can change any OSD setting on the device, so the page queues the
             // full set of reads again. The frames queued during prepare are already gone, so all
             // nine come from this reply.
             EXPECT_EQ(f.recorder.takeFrames().size(), 9);
         }},
        {"mode saved",
         nullptr,
         0x88,
         "000002",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.boxes, QStringList({"OSD CTRL|Save OSD mode done!"})); }},
        {"other mode operation",
         nullptr,
         0x88,
         "000009",
         true,
         [](OsdPageFixture &f) { EXPECT_EQ(f.boxes, QStringList({"OSD CTRL|OSD operation success!"})); }},
        {"width in Normal",
         [](OsdPageFixture &f) { Reply(f, 0x84, "0080000100000000000000000000"); },
         0x89,
         "00000c03",
         true,
         [](OsdPageFixture &f) {
             // 0c is the width, 12, and 03 the height. In "Normal" the width is also remembered as
             // the last one.
             EXPECT_EQ(f.osd.gi_LastOSDWidth, 12);
             EXPECT_EQ(f.osd.OSD_SIZE_HEIGHT, 3);
             EXPECT_EQ(f.page->control(M::WidthEdit).text, "12");
         }},
        {"width kept outside Normal",
         [](OsdPageFixture &f) { Reply(f, 0x84, "0081000100000000000000000000"); },
         0x89,
         "00000c03",
         true,
         [](OsdPageFixture &f) {
             // The mode is 1 here, so the reported 12 goes into the size setting while the
             // remembered width keeps its 4.
             EXPECT_EQ(f.osd.gi_LastOSDWidth, 4);
             EXPECT_EQ(f.osd.OSD_SIZE_WIDTH, 12);
         }},
        {"glyph 25",
         nullptr,
         0xBB,
         "008019"
         "0000000000000000000000000000000000000000000000000000000000000000",
         false,
         [](OsdPageFixture &f) { EXPECT_EQ(f.page->digitFont, BuiltInDigitFont()); }},
        {"glyph 12",
         nullptr,
         0xBB,
         "00800c"
         "ff00000000000000000000000000000000000000000000000000000000000001",
         true,
         [](OsdPageFixture &f) {
             // The data is port, flag, glyph number 0c and 32 bitmap bytes, 35 in all. Only glyph
             // 12 is replaced and its neighbour 11 keeps the built-in shape; the row above shows
             // that number 25 is refused with the whole font unchanged.
             EXPECT_TRUE(GlyphPixel(f.page->digitFont[12], 0, 7));
             EXPECT_TRUE(GlyphPixel(f.page->digitFont[12], 15, 8));
             EXPECT_FALSE(GlyphPixel(f.page->digitFont[12], 8, 8));
             EXPECT_EQ(f.page->digitFont[11], BuiltInDigitFont()[11]);
         }},
    };
    for (const ReplyCase &test : cases) {
        SCOPED_TRACE(test.name);
        // A new fixture for each row, so no reply can lean on state left by an earlier one.
        OsdPageFixture f;
        f.make();
        if (test.prepare)
            test.prepare(f);
        // Drops frames queued during prepare, so a row that counts frames sees only those its own
        // reply caused.
        f.recorder.takeFrames();
        EXPECT_EQ(f.page->HandleOsdReply(test.command, QByteArray::fromHex(test.data)), test.handled);
        test.check(f);
    }
}

TEST(OsdPageModel, ShortRepliesChangeNothing) {
    // The shortest data each command accepts, counted without the command byte.
    const std::pair<int, int> needed[] = {{0x80, 3},
                                          {0x81, 6},
                                          {0x82, 4},
                                          {0x83, 5},
                                          {0x84, 14},
                                          {0x85, 4},
                                          {0x86, 3},
                                          {0x87, 3},
                                          {0x88, 3},
                                          {0x89, 4},
                                          {0xBB, 35}};
    for (const auto &[command, length] : needed) {
        SCOPED_TRACE(command);
        OsdPageFixture f;
        M &page = f.make();
        // Copies, taken after make() so that they hold the state the page starts from.
        const auto controls = page.controls();
        const OsdSettings osd = f.osd;
        const MatrixState state = f.recorder.state;
        // Nothing at all, the port alone, and one byte short of enough.
        for (int size : {0, 1, length - 1}) {
            // Filling with 0x80 sets bit 7 in the flag byte, and port 0 is the chosen one, so the
            // length is the only reason left to refuse the reply.
            QByteArray data(size, char(0x80));
            if (size > 0)
                data[0] = 0;
            EXPECT_FALSE(page.HandleOsdReply(command, data));
        }
        EXPECT_TRUE(page.controls() == controls);
        EXPECT_EQ(f.osd, osd);
        EXPECT_EQ(f.recorder.state, state);
        EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
        EXPECT_TRUE(f.boxes.isEmpty());
    }
}

TEST(OsdPageModel, ClockSamplesAndDigits) {
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 5, 30));
    EXPECT_EQ(M::DateSamples(at, {}), QStringList({"2024/03/07", "2024-03-07", "2024.03.07", "2024Y03M07D"}));
    EXPECT_EQ(M::TimeSamples(at, {}), QStringList({"09:05:30", "09-05-30", "09H05Min30Sec", "09H05Min"}));
    // One byte for each decimal digit: four for the year, then two each for month, day, hour,
    // minute and second, 14 in all. The second 30 becomes 03 00.
    EXPECT_EQ(M::TimeSyncDigits(at), QByteArray::fromHex("0200020400030007000900050300"));

    OsdPageFixture f;
    M &page = f.make();
    EXPECT_EQ(page.control(M::CurrentDate).text, "2024/03/07");
    EXPECT_EQ(page.control(M::CurrentTime).text, "09:05:30");
    page.Command(M::DateFormatList, 2);
    // 61 seconds move both the minute and the second, from 09:05:30 to 09:06:31.
    f.now = f.now.addSecs(61);
    page.OnTimer();
    page.OnTimer();
    // The timer rewrites the sample texts in the lists, and the user's choice has to survive that.
    EXPECT_EQ(page.control(M::DateFormatList).selection, 2);
    EXPECT_EQ(page.control(M::TimeFormatList).items.at(0), "09:06:31");
    EXPECT_EQ(page.control(M::CurrentTime).text, "09:06:31");
}

TEST(OsdPageModel, TimeSyncSendsThreeFramesOnceTheBusyTicksRanDown) {
    OsdPageFixture f;
    // The sync below runs although the stored setting is off.
    f.osd.gbSyncTime = 0;
    M &page = f.make();
    // Each tick takes one off the counter, so ticks 1 to 5 only count down and the first frame
    // goes out on tick 6.
    f.recorder.state.gi_OsdBusyTicks = 5;
    QStringList sent;
    for (int tick = 1; tick <= 10; ++tick) {
        page.OnTimer();
        for (const QString &frame : f.recorder.takeFrames())
            sent << QStringLiteral("%1: %2").arg(tick).arg(frame);
    }
    // The digits are the same in all three frames; only the last differs, with 23 in its third
    // byte. Ticks 9 and 10 send nothing because the count has reached 0.
    EXPECT_EQ(sent,
              QStringList({"6: 85 FE 00 00 00 02 00 02 04 00 03 00 07 00 09 00 05 03 00",
                           "7: 85 FE 00 00 00 02 00 02 04 00 03 00 07 00 09 00 05 03 00",
                           "8: 85 FE 23 00 00 02 00 02 04 00 03 00 07 00 09 00 05 03 00"}));
    EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, 0);

    // "Update" runs a new sync.
    page.Command(M::UpdateButton);
    page.OnTimer();
    // The busy ticks are still at zero, so the new sync starts on the very next tick.
    EXPECT_EQ(f.recorder.takeFrames().size(), 1);
}

TEST(OsdPageModel, TimeSyncWaitsForTheDeviceAndTheSwitchingLoop) {
    OsdPageFixture f;
    f.identified = false;
    M &page = f.make();
    // With no busy ticks left, only the missing identification can hold the sync back.
    f.recorder.state.gi_OsdBusyTicks = 0;
    for (int tick = 0; tick < 3; ++tick)
        page.OnTimer();
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    // A blocked tick must not use up one of the three frames, or the device would get an
    // incomplete sync.
    EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, 3);

    f.identified = true;
    f.loopRunning = true;
    for (int tick = 0; tick < 3; ++tick)
        page.OnTimer();
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, 3);

    f.loopRunning = false;
    page.OnTimer();
    // The sync resumes on the first free tick with one frame, taking the count from 3 to 2.
    EXPECT_EQ(f.recorder.takeFrames().size(), 1);
    EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, 2);
}

TEST(OsdPageModel, BuiltInDigitFont) {
    const DigitFont font = BuiltInDigitFont();
    const DigitGlyph zero = font[0];
    // A glyph is 32 bytes; comparing them as hex makes a mismatch readable in the test output.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(zero.data()), 32).toHex(),
              QByteArray("0000000000000000000000000000"
                         "000180030001"
                         "000000000000000000000000"));
    EXPECT_TRUE(GlyphPixel(font[10], 9, 9));
    EXPECT_FALSE(GlyphPixel(font[9], 9, 8));
}

} // namespace
