// The OSD page's commands: buttons and their frames, the busy gate, lists and edits with their
// rules, the swatch colours and their log lines, OSD modes and the ".osd" import and export.
#include "osd_page_fixture.h"
#include "switcher/files/osd_config_file.h"
#include "switcher/osd/osd_page_model.h"
#include "switcher/toolkit/colour_dialog.h"

#include "platform/dialogs.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using M = OsdPageModel;

TEST(OsdPageCommands, ButtonsSendTheirFrames) {
    // One user action and the frames it must send. Ports count from 0, so selection 2 is output 3,
    // and 9 is input 2 because the inputs follow the eight outputs.
    struct Case {
        const char *name;
        std::function<void(M &)> act;
        // Expected frames as hex text. The alpha bar runs against its byte: 0 gives FF, 50 gives
        // 80 and 100 gives 00. Background colours are kept within 01 to FE, so white goes out as
        // FE FE FE and black as 01 01 01, while a text colour may use 00 and FF.
        QStringList frames;
    } cases[] = {
        {"alpha at 0", [](M &p) { p.Command(M::AlphaBar, 0), p.Command(M::AlphaSet); }, {"86 00 00 FF"}},
        {"alpha at 50", [](M &p) { p.Command(M::AlphaBar, 50), p.Command(M::AlphaSet); }, {"86 00 00 80"}},
        {"alpha at 100", [](M &p) { p.Command(M::AlphaBar, 100), p.Command(M::AlphaSet); }, {"86 00 00 00"}},
        {"absolute position cut to the screen",
         [](M &p) {
             // X is cut to 1920, which is 07 80 in the frame, and the negative Y to 0.
             p.SetEditText(M::XEdit, QStringLiteral("2500"));
             p.SetEditText(M::YEdit, QStringLiteral("-7"));
             p.Command(M::AbsoluteSet);
         },
         {"81 00 10 07 80 00 00"}},
        {"relative position: down and middle",
         [](M &p) {
             p.Command(M::VerticalList, 2);
             p.Command(M::HorizonList, 1);
             p.Command(M::RelativeSet);
         },
         {"81 00 09 00 00 00 00"}},
        {"font and glyph size 5",
         [](M &p) { p.Command(M::FontList, 1), p.Command(M::GlyphSizeList, 5), p.Command(M::FontSet); },
         {"82 00 00 01 A3"}},
        {"display on, output 3",
         [](M &p) { p.Command(M::PortList, 2), p.Command(M::DisplayOn); },
         {"87 02 00 01"}},
        {"display off, input 2",
         [](M &p) { p.Command(M::PortList, 9), p.Command(M::DisplayOff); },
         {"D7 01 40 00"}},
        {"transparent on", [](M &p) { p.Command(M::TransparentOn); }, {"80 00 00 01"}},
        {"save factory data", [](M &p) { p.Command(M::SaveFactory); }, {"88 FE 00 08"}},
        {"all output OSD off", [](M &p) { p.Command(M::AllOutputOff); }, {"87 FF 00 00"}},
        {"text swatch 1 (red)", [](M &p) { p.Command(M::FirstTextSwatch); }, {"83 00 00 FF 00 00"}},
        {"background swatch 4 (white)",
         [](M &p) { p.Command(M::FirstBackSwatch + 3); },
         {"83 00 01 FE FE FE"}},
        {"background swatch 5 (black)",
         [](M &p) { p.Command(M::FirstBackSwatch + 4); },
         {"83 00 01 01 01 01"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new page, so a port or position chosen by one case does not reach the
        // next.
        OsdPageFixture f;
        M &page = f.make();
        // Throws away what the page sent while it was being made.
        f.recorder.takeFrames();
        c.act(page);
        QStringList frames = f.recorder.takeFrames();
        // The reads of a newly chosen port are not what the case is about.
        frames.removeIf([](const QString &frame) {
            // Drops frames that start with 8 and have 80 or 81 as their third byte, and those that
            // start with 84. The alpha frame "86 00 00 80" stays, because its 80 is the fourth
            // byte.
            return QRegularExpression("^8. .. 8[01] ").match(frame).hasMatch() || frame.startsWith("84 ");
        });
        EXPECT_EQ(frames, c.frames);
    }
    // The same out-of-range position once more, this time to see that the edits themselves show
    // the cut values after the button.
    OsdPageFixture f;
    M &page = f.make();
    page.SetEditText(M::XEdit, QStringLiteral("2500"));
    page.SetEditText(M::YEdit, QStringLiteral("-7"));
    page.Command(M::AbsoluteSet);
    EXPECT_EQ(page.control(M::XEdit).text, "1920");
    EXPECT_EQ(page.control(M::YEdit).text, "0");
}

TEST(OsdPageCommands, TransparencyWaitsForTheDeviceOutsideTheNormalMode) {
    OsdPageFixture f;
    M &page = f.make();
    page.Command(M::TransparentOff);
    EXPECT_TRUE(f.waitingBoxes.isEmpty());
    // Entry 0 of this list leaves the Normal mode, and the same button that was silent above now
    // shows the waiting box.
    page.Command(M::TextModeList, 0);
    page.Command(M::TransparentOff);
    EXPECT_EQ(f.waitingBoxes, QStringList{"Please patiently waiting for device response!"});
}

TEST(OsdPageCommands, BusyGateDropsOnlyForwardedCommands) {
    OsdPageFixture f;
    M &page = f.make();
    f.recorder.takeFrames();
    f.gateOpen = false;

    page.Command(M::SaveFactory, 0, OsdCommandSource::Forwarded); // "Save factory data" of the Signal page
    // A dropped command must stop before its file dialog opens, not merely before it sends.
    page.Command(M::AllOutputImport, 0, OsdCommandSource::Forwarded);
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    EXPECT_TRUE(f.fileDialogsOpened.isEmpty());

    page.Command(M::AllOutputOff); // the page's own buttons are default push buttons
    EXPECT_EQ(f.recorder.takeFrames(), QStringList{"87 FF 00 00"});
    page.Command(M::HiddenRadio);
    EXPECT_EQ(f.osd.OSD_OH_SETTING, 1);
    // The gate was asked four times, once for each command above. The page's own buttons ask it
    // too, but go ahead whatever it answers.
    EXPECT_EQ(f.gateAsked, 4);

    // A list selection asks nothing; a sequence of the page asks nothing for its inner clicks.
    page.Command(M::RepeatList, 2);
    f.gateOpen = true;
    // Setting the text clicks other buttons from inside, yet the count rises by one only, from 4
    // to 5.
    page.Command(M::TextSet);
    EXPECT_EQ(f.gateAsked, 5);

    f.gateOpen = true;
    page.Command(M::SaveFactory, 0, OsdCommandSource::Forwarded);
    EXPECT_EQ(f.recorder.takeFrames().last(), "88 FE 00 08");
}

TEST(OsdPageCommands, ListsEditsAndClock) {
    OsdPageFixture f;
    M &page = f.make();
    ASSERT_EQ(page.control(M::TimeLineList).selection, 1);

    // The date moves off the time's line; line 8 wraps to line 1.
    page.Command(M::DateLineList, 1);
    EXPECT_EQ(page.control(M::DateLineList).selection, 2);
    EXPECT_EQ(f.osd.OSD_Date_Line, 2);
    page.Command(M::TimeLineList, 7);
    // Both are now asked to be at index 7. The date moves on by one and wraps round to 0, since
    // there are eight lines.
    page.Command(M::DateLineList, 7);
    EXPECT_EQ(f.osd.OSD_Date_Line, 0);
    // The rule holds the other way round as well: the date is at 0, so the time goes to 1.
    page.Command(M::TimeLineList, 0);
    EXPECT_EQ(f.osd.OSD_Time_Line, 1);
    page.Command(M::DateLineList, -1); // no selection: ignored
    EXPECT_EQ(f.osd.OSD_Date_Line, 0);
    page.Command(M::RepeatList, 3);
    EXPECT_EQ(f.osd.OSD_REPEAT_NUM, 3);

    // A tab typed into the text: four blanks, the caret after them.
    page.SetEditText(M::TextEdit, QStringLiteral("ab\tcd"), 3);
    EXPECT_EQ(page.control(M::TextEdit).text, "ab    cd");
    EXPECT_EQ(page.control(M::TextEdit).caret, 6);

    // 3x4 cuts the line edits to 11 characters, now and later.
    page.SetEditText(M::FirstLineEdit + 3, QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(page.control(M::FirstLineEdit + 3).text, "ABCDEFGHIJKLMN");
    page.Command(M::TextModeList, 1);
    EXPECT_EQ(page.control(M::FirstLineEdit + 3).text, "ABCDEFGHIJK");
    EXPECT_EQ(f.osd.OSD_Mode, 2);
    // Text typed after the change is cut at once, and the caret at 12 is pulled back to the new
    // end at 11.
    page.SetEditText(M::FirstLineEdit, QStringLiteral("0123456789AB"), 12);
    EXPECT_EQ(page.control(M::FirstLineEdit).text, "0123456789A");
    EXPECT_EQ(page.control(M::FirstLineEdit).caret, 11);

    // The clock periods: out of range becomes 60, and the clock starts counting again.
    const int restarts = f.clockRestarts;
    page.SetEditText(M::UpdateEdit, QStringLiteral("75"));
    page.SetEditText(M::SaveEdit, QStringLiteral("-3"));
    EXPECT_EQ(page.control(M::UpdateEdit).text, "60");
    EXPECT_EQ(page.gi_OsdUpdateSeconds, 60);
    EXPECT_EQ(f.osd.OSD_Update_Frequnce, 60);
    EXPECT_EQ(f.osd.OSD_Save_Frequnce, 60);
    EXPECT_EQ(f.clockRestarts, restarts + 2);

    // The format lists: fresh samples when they drop down, the stored format when they close.
    page.Command(M::DateFormatList, 2);
    // The day moves on after the list was filled, so the sample shows the new date only if
    // dropping the list down builds its entries again.
    f.now = f.now.addDays(1);
    page.FormatListDropDown(M::DateFormatList);
    EXPECT_EQ(page.control(M::DateFormatList).items.at(0), "2024/03/08");
    page.Command(M::TimeFormatList, 1);
    EXPECT_EQ(f.osd.OSD_Time_Foramt, 1);
    // The stored format is changed behind the list's back, so closing the list has to read the
    // setting again to show entry 3.
    f.osd.OSD_Time_Foramt = 3;
    page.FormatListClosed(M::TimeFormatList);
    EXPECT_EQ(page.control(M::TimeFormatList).selection, 3);

    // "Update": the next three ticks send the time; "Show ID" enables the ID edit.
    f.recorder.state.gi_OsdTimeSyncCount = 0;
    page.Command(M::UpdateButton);
    EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, 3);
    // Busy ticks are cleared so that they do not hold back the timer's frames.
    f.recorder.state.gi_OsdBusyTicks = 0;
    f.recorder.takeFrames();
    // Four ticks send three frames: the count of 3 has run out by the fourth.
    for (int i = 0; i < 4; ++i)
        page.OnTimer();
    EXPECT_EQ(f.recorder.takeFrames().size(), 3);
    page.Command(M::ShowIdBox, 1);
    EXPECT_TRUE(page.control(M::IdEdit).enabled);
    EXPECT_EQ(f.osd.OSD_SHOW_ID, 1);
}

TEST(OsdPageCommands, OsdModesOpenTheSaveLoadDialogForThePort) {
    OsdPageFixture f;
    M &page = f.make();
    page.Command(M::PortList, 4);
    // Cleared so that the checks show which command makes the page busy: saving leaves it at 0,
    // and loading sets the wait.
    f.recorder.state.gi_OsdBusyTicks = 0;
    page.Command(M::OsdSave);
    EXPECT_EQ(f.recorder.state.gi_OsdBusyTicks, 0);
    page.Command(M::OsdLoad);
    EXPECT_EQ(f.modeDialogs, (QStringList{"save 4", "load 4"}));
    EXPECT_EQ(f.recorder.state.gi_OsdBusyTicks, M::kBusyTicksModeLoad);
}

/// The Y, U and V values of one log line.
std::array<int, 3> Yuv(const QString &lines, const char *standard) {
    // The standard's label replaces %1, so one pattern reads either the Y601 or the Y709 values
    // from the same text.
    const QRegularExpression pattern(
        QStringLiteral("%1:([0-9A-F]{2}), U:([0-9A-F]{2}), V:([0-9A-F]{2})").arg(standard));
    const QRegularExpressionMatch m = pattern.match(lines);
    // A missing match is reported but does not stop the test; the empty captures then convert to
    // 0.
    EXPECT_TRUE(m.hasMatch()) << lines.toStdString();
    return {
        m.captured(1).toInt(nullptr, 16), m.captured(2).toInt(nullptr, 16), m.captured(3).toInt(nullptr, 16)};
}

TEST(OsdPageCommands, SwatchLogLinesGiveTheStudioValuesOfTheDefaultColours) {
    // Published 8-bit studio-range values: BT.601 and BT.709 (Y, Cb, Cr).
    struct Case {
        const char *name;
        // Y runs from 16 to 235. For red, BT.601 gives 16 + 0.299 x 219 = 81.5 and BT.709 gives 16
        // + 0.2126 x 219 = 62.6, hence 81 and 63 in the table.
        std::array<int, 3> bt601, bt709;
    } cases[] = {
        {"red", {81, 90, 240}, {63, 102, 240}},
        {"green", {145, 54, 34}, {173, 42, 26}},
        {"blue", {41, 240, 110}, {32, 240, 118}},
        {"white", {235, 128, 128}, {235, 128, 128}},
        {"black", {16, 128, 128}, {16, 128, 128}},
    };
    OsdPageFixture f;
    M &page = f.make();
    // The table follows the order of the first five swatches, so i picks both the button and its
    // row.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        page.Command(M::FirstTextSwatch + i);
        // One click logs one text that holds the values of both standards. The ASSERT also guards
        // the call to last() below.
        ASSERT_EQ(f.logged.size(), i + 1);
        const QString &lines = f.logged.last();
        EXPECT_TRUE(lines.startsWith("\r\n SDTV RGB( 0 -255)\tY601:"));
        EXPECT_TRUE(lines.endsWith("\r\n"));
        const auto bt601 = Yuv(lines, "Y601"), bt709 = Yuv(lines, "Y709");
        for (int k = 0; k < 3; ++k) {
            // A difference of 1 is allowed, as rounding may fall either way.
            EXPECT_NEAR(bt601[k], cases[i].bt601[k], 1) << k;
            EXPECT_NEAR(bt709[k], cases[i].bt709[k], 1) << k;
        }
    }
}

TEST(OsdPageCommands, ColourListsChooseASwatchColourAndSendNothing) {
    OsdPageFixture f;
    M &page = f.make();
    f.recorder.takeFrames();
    f.colourAnswer = 0x123456;
    page.Command(M::TextColourList, 2);
    // The dialog opens with the swatch's present colour. Red is the low byte in these numbers, so
    // 0xFF0000 is blue.
    EXPECT_EQ(f.coloursOffered, QList<std::uint32_t>{0xFF0000});
    EXPECT_EQ(page.g_OsdSwatchColours[2], 0x123456u);
    page.Command(M::BackColourList, 1);
    // Text swatches take places 0 to 4 and background swatches start at 5, so background entry 1
    // is place 6.
    EXPECT_EQ(page.g_OsdSwatchColours[6], 0x123456u);
    f.colourAnswer.reset(); // cancelled
    page.Command(M::BackColourList, 0);
    // A cancelled dialog must leave the default colour in place.
    EXPECT_EQ(page.g_OsdSwatchColours[5], M::kSwatchColours[5]);
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    page.Command(M::FirstTextSwatch + 2);
    // The chosen colour is sent only when its swatch is clicked. 0x123456 goes out low byte first,
    // as red 56, green 34 and blue 12.
    EXPECT_EQ(f.recorder.takeFrames(), QStringList{"83 00 00 56 34 12"});
}

TEST(OsdPageCommands, ColourChooserKeepsItsCustomColoursForTheRun) {
    Forms::ScriptedDialogs dialogs;
    // The first dialog is answered with a colour and also puts a dark red into custom slot 0. The
    // second one is cancelled.
    dialogs.answerColourDialog(qRgb(0x11, 0x22, 0x33), 0, qRgb(200, 0, 0));
    dialogs.answerColourDialog(std::nullopt);
    std::uint32_t colour = 0x0000FF;
    EXPECT_TRUE(ChooseColourDialog(colour));
    // The dialog's colour has red in the high byte and the page's has it in the low byte, so 11 22
    // 33 comes back as 0x332211.
    EXPECT_EQ(colour, 0x332211u);
    EXPECT_FALSE(ChooseColourDialog(colour));
    EXPECT_EQ(colour, 0x332211u);
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].value, "#ff0000");
    // The custom colours live on between calls, so this check needs them untouched: a test that
    // changes them earlier in the same process would make it fail.
    EXPECT_EQ(dialogs.requests()[0].customColours, QList<QRgb>(16, qRgb(255, 255, 255)));
    EXPECT_EQ(dialogs.requests()[1].value, "#112233");
    EXPECT_EQ(dialogs.requests()[1].customColours.at(0), qRgb(200, 0, 0));
    EXPECT_EQ(dialogs.requests()[1].customColours.at(1), qRgb(255, 255, 255));
}

TEST(OsdPageCommands, ExportThenImportSendsTheSettingsToThePort) {
    OsdFileFixture f;
    f.osd.gbSyncTime = 0;
    f.osd.OSD_ALPHA = 0x40;
    // Red in the page's order of bytes, which is why the frame below carries FF 00 00.
    f.osd.OSD_TEXT_COLOR = 0x0000FF;
    f.osd.OSD_BK_COLOR = 0xFFFFFF;
    f.osd.OSD_BK_TRANSPARENT = 1;
    M &page = f.make();
    page.SetEditText(M::TextEdit, QStringLiteral("AB\r\nC1"));
    f.fileAnswers << f.path("one.osd");
    ASSERT_TRUE(page.ExportOsdConfig());

    // A second page with settings of its own, so the exported values can reach its frames only
    // through the file.
    OsdFileFixture g;
    M &other = g.make();
    g.fileAnswers << f.path("one.osd");
    g.recorder.state.gi_OsdTimeSyncCount = 0;
    g.recorder.takeFrames();
    // Choosing the port makes the page read from it. Those frames are thrown away next, so the
    // list below holds the import alone.
    other.Command(M::PortList, 3);
    g.recorder.takeFrames();
    other.Command(M::ImportButton);
    // The order is part of the check: settings first, then the frame "87 03 00 01" that turns the
    // display on, then the text. The second byte is port 3 throughout. The last two frames carry
    // the lines as ASCII, 41 42 for "AB" and 43 31 for "C1".
    EXPECT_EQ(g.recorder.takeFrames(),
              (QStringList{"87 03 00 00",
                           "80 03 00 01",
                           "86 03 00 40",
                           "83 03 00 FF 00 00",
                           "83 03 01 FE FE FE",
                           "87 03 00 00",
                           "82 03 00 00 00",
                           "81 03 00 00 00 00 00",
                           "89 03 00 02 02",
                           "84 03 08 00 01 0A 01 00 00 00 2D 2E 2F 3A 41 42 43",
                           "87 03 00 01",
                           "85 03 23 00 00 41 42",
                           "85 03 23 01 00 43 31"}));
    EXPECT_EQ(other.control(M::TextEdit).text, "AB\r\nC1");
    EXPECT_EQ(other.gi_OsdPort, 3);
    // Both flags must be back to false once the import is over, so that later commands do not run
    // as if it were still going on.
    EXPECT_FALSE(other.gb_OsdSkipBusyGate);
    EXPECT_FALSE(other.gb_OsdImporting);
}

TEST(OsdPageCommands, AllOutputImportServesEveryOutputAndKeepsThePort) {
    OsdFileFixture f;
    M &page = f.make();
    f.fileAnswers << f.path("all.osd");
    page.SetEditText(M::TextEdit, QStringLiteral("Hi"));
    ASSERT_TRUE(page.ExportOsdConfig());
    page.Command(M::PortList, 2);
    f.recorder.takeFrames();

    // One queued answer serves one file dialog, so the path is added again for the import.
    f.fileAnswers << f.path("all.osd");
    page.Command(M::AllOutputImport);
    QList<int> served;
    // Counts just the frame that carries the first text line, so each output appears once however
    // many frames it was sent.
    for (const QString &frame : f.recorder.takeFrames())
        if (frame.startsWith("85 ") && frame.mid(6, 2) == "23" && frame.mid(9, 2) == "00")
            served << frame.mid(3, 2).toInt(nullptr, 16);
    EXPECT_EQ(served, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The import goes through all eight outputs and must return to the port chosen before it.
    EXPECT_EQ(page.gi_OsdPort, 2);
}

TEST(OsdPageCommands, AnImportThatFailsSendsNothingAndChangesNothing) {
    OsdFileFixture f;
    f.osd.OSD_ALPHA = 7;
    M &page = f.make();
    page.SetEditText(M::TextEdit, QStringLiteral("kept"));
    f.recorder.takeFrames();
    // A full copy, so that a change to any setting would show in the comparison, not only one to
    // OSD_ALPHA.
    const OsdSettings before = f.osd;

    // No file answer is queued at this point, which the dialog reports as cancelled.
    page.Command(M::ImportButton); // cancelled
    f.fileAnswers << f.path("missing.osd");
    page.Command(M::AllOutputImport);
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    EXPECT_EQ(f.osd, before);
    EXPECT_EQ(page.control(M::TextEdit).text, "kept");
    EXPECT_EQ(f.fileDialogsOpened, (QList<bool>{true, true}));
    // Two imports fail but only the missing file warns; cancelling is silent.
    EXPECT_EQ(f.warnings.size(), 1);
    EXPECT_FALSE(page.gb_OsdSkipBusyGate);
}

} // namespace
