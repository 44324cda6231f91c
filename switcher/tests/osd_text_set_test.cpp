// The OSD page's text Set sequence: the frames of the Normal, 3x3/3x4 and hidden forms byte for
// byte, the columns of the date and the time, the character list and its frames, and the time
// sync that follows.
#include "osd_page_fixture.h"
#include "switcher/osd/osd_page_model.h"

#include "platform/ansi_codepage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using M = OsdPageModel;

/// "85 00 23 <line> 00" and the text's bytes, as takeFrames writes them.
QString LineFrame(int line, const QByteArray &text) {
    return QStringLiteral("85 00 23 %1 00").arg(line, 2, 16, QLatin1Char('0')).toUpper() +
           (text.isEmpty() ? QString() : u' ' + QString::fromLatin1(text.toHex(' ').toUpper()));
}

QString Bytes(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

struct NormalCase {
    const char *name;
    bool selfClocking;
    // They go into the settings before the page exists, so each case needs its own fixture and
    // page.
    int dateLine, timeLine; ///< stored before the page is made (the lists keep them apart)
    QString text;
    QStringList frames; ///< the whole sequence
};

// The same order holds in each case: the display frame with 0, the font, the position, the size,
// the configuration, the display frame with 1, then one frame per line. In the configuration, 08
// marks the last frame and 04 the running clock, so 0C is both. The character list starts with the
// date and time separators "-./:" and leaves digits out: "C1" adds only 43.
TEST(OsdTextSet, NormalModeFramesByteForByte) {
    const QString date = QStringLiteral("2024/03/07"), time = QStringLiteral("09:05:30");
    const NormalCase cases[] = {
        {"two lines, no clock",
         false,
         0,
         1,
         QStringLiteral("AB\r\nC1"),
         {"87 00 00 00",
          "82 00 00 00 00",
          "81 00 00 00 00 00 00",
          "89 00 00 02 02",
          "84 00 08 00 01 0A 01 00 00 00 2D 2E 2F 3A 41 42 43",
          "87 00 00 01",
          LineFrame(0, "AB"),
          LineFrame(1, "C1")}},
        {"empty edit, date and time on lines 1 and 2",
         true,
         1,
         2,
         QString(),
         {"87 00 00 00",
          "82 00 00 00 00",
          "81 00 00 00 00 00 00",
          "89 00 00 0A 03",
          "84 00 0C 01 02 0A 01 00 00 00 2D 2E 2F 3A",
          "87 00 00 01",
          LineFrame(0, ""),
          LineFrame(1, date.toLatin1()),
          LineFrame(2, time.toLatin1())}},
        {"date and time share the line \"Now\"",
         true,
         0,
         0,
         QStringLiteral("Now"),
         {"87 00 00 00",
          "82 00 00 00 00",
          "81 00 00 00 00 00 00",
          "89 00 00 16 01",
          "84 00 0C 00 00 0A 01 03 0E 00 2D 2E 2F 3A 4E 6F 77",
          "87 00 00 01",
          LineFrame(0, ("Now" + date + u' ' + time).toLatin1())}},
    };
    for (const NormalCase &c : cases) {
        SCOPED_TRACE(c.name);
        OsdPageFixture f;
        f.osd.gbSyncTime = c.selfClocking;
        f.osd.OSD_Date_Line = c.dateLine;
        f.osd.OSD_Time_Line = c.timeLine;
        M &page = f.make();
        ASSERT_EQ(page.control(M::TextModeList).selection, M::kTextModeNormal);
        page.SetEditText(M::TextEdit, c.text);
        // Cleared so that the value checked below can only come from the Set.
        f.recorder.state.gi_OsdTimeSyncCount = 0;

        page.Command(M::TextSet);
        // Nothing is drained between the edit and the Set, so a frame queued by SetEditText would
        // also break this comparison.
        EXPECT_EQ(f.recorder.takeFrames(), c.frames);
        EXPECT_EQ(f.recorder.state.gi_OsdBusyTicks, M::kBusyTicksSet);
        // Three time syncs are left to send when the clock runs, none otherwise.
        EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, c.selfClocking ? 3 : 0);
        EXPECT_FALSE(page.gb_OsdSkipBusyGate);
    }
}

TEST(OsdTextSet, NormalModeSendsAtMostTwentyThreeLinesAndTheEditKeepsThem) {
    OsdPageFixture f;
    // Without the clock, each 85 frame counted below is a line of the edit.
    f.osd.gbSyncTime = 0;
    M &page = f.make();
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("L%1").arg(i);
    page.SetEditText(M::TextEdit, lines.join(QStringLiteral("\r\n")));

    page.Command(M::TextSet);
    const QStringList frames = f.recorder.takeFrames();
    EXPECT_EQ(frames.filter(QRegularExpression("^85 ")).size(), 23);
    // Width 3 comes from "L10" and the later lines that are kept, and 17 is 23 in hex.
    EXPECT_TRUE(frames.contains("89 00 00 03 17")) << frames.join(u'\n').toStdString();
    EXPECT_EQ(page.control(M::TextEdit).text, lines.mid(0, 23).join(QStringLiteral("\r\n")));
    EXPECT_EQ(page.control(M::WidthEdit).text, "3");
    EXPECT_EQ(page.control(M::HeightEdit).text, "23");
}

TEST(OsdTextSet, ALongCharacterListGoesOutInFramesOfSeventyFourBytes) {
    OsdPageFixture f;
    f.osd.gbSyncTime = 0;
    M &page = f.make();
    // Every character of the code page but the digits and controls: 213 distinct ones.
    QByteArray all;
    for (int b = 0x21; b <= 0xFF; ++b)
        if (b < '0' || b > '9')
            all.append(char(b));
    // Three lines of 71 characters hold all 213. They already include "-./:", so the separators
    // that every list carries add nothing to the count.
    const QString text = Ansi::decode(all.left(71)) + "\r\n" + Ansi::decode(all.mid(71, 71)) + "\r\n" +
                         Ansi::decode(all.mid(142));
    page.SetEditText(M::TextEdit, text);

    page.Command(M::TextSet);
    QList<QByteArray> configs;
    // Byte 2 of a frame is its command and the data starts at byte 4. Three more bytes follow the
    // data, which makes 7 bytes around it.
    for (const DeviceCommand &command : f.recorder.queued)
        if (std::uint8_t(command.frame[2]) == 0x84)
            configs << command.frame.mid(4, command.frame.size() - 7);
    ASSERT_EQ(configs.size(), 3);
    QByteArray list;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each frame repeats the 9 header bytes before its share of the list: 74, 74 and 213 - 148
        // = 65 characters.
        EXPECT_EQ(configs[i].size(), 9 + (i < 2 ? 74 : 213 - 148));
        // Bit 3 of the flags is set in the last frame alone.
        EXPECT_EQ(std::uint8_t(configs[i][1]) & 0x08, i == 2 ? 0x08 : 0);
        list += configs[i].mid(9);
    }
    QByteArray sorted = all;
    // The list is ordered by Unicode value, not by byte. The two differ in a code page such as
    // Windows-1252, where byte 0x80 is U+20AC and sorts after 0xFF.
    std::sort(sorted.begin(), sorted.end(), [](char a, char b) {
        return Ansi::toUnicode(std::uint8_t(a)) < Ansi::toUnicode(std::uint8_t(b));
    });
    EXPECT_EQ(Bytes(list), Bytes(sorted));
}

TEST(OsdTextSet, LineModesKeepTheClockInsideTheLimit) {
    OsdPageFixture f;
    f.osd.gbSyncTime = 1;
    f.osd.OSD_Date_Line = 0;
    f.osd.OSD_Time_Line = 1;
    M &page = f.make();
    page.Command(M::TextModeList, 0); // 3x3: 14 characters
    page.SetEditText(M::FirstLineEdit, QStringLiteral("ABCDEFGHIJKLMN"));
    page.SetEditText(M::FirstLineEdit + 1, QStringLiteral("T"));

    page.Command(M::TextSet);
    const QStringList frames = f.recorder.takeFrames();
    // Two opening frames, the configuration, the display frame with 1 and eight lines. The line
    // modes send neither a position nor a size, and empty lines are sent too.
    ASSERT_EQ(frames.size(), 2 + 1 + 1 + 8) << frames.join(u'\n').toStdString();
    EXPECT_EQ(frames[0], "87 00 00 00");
    EXPECT_EQ(frames[1], "82 00 00 00 00");
    // The date column is the full line's length; the time column follows "T".  The list holds the
    // letters of the lines and of the samples with symbols ("2024Y03M07D", "09H05Min30Sec").
    EXPECT_EQ(frames[2],
              "84 00 0D 00 01 0A 01 0E 01 00 " + Bytes(Ansi::encode(u"-./:ABCDEFGHIJKLMNSTYcein")));
    EXPECT_EQ(frames[3], "87 00 00 01");
    EXPECT_EQ(frames[4], LineFrame(0, "ABCDEFGHIJKLMN")); // no room for the date
    EXPECT_EQ(frames[5], LineFrame(1, "T09:05:30"));
    EXPECT_EQ(frames[11], LineFrame(7, ""));

    // 3x4: eleven characters, the time cut to the room left.
    page.Command(M::TextModeList, 1);
    // Changing the mode cuts text already in the edits to the new limit, here from 14 characters
    // to 11.
    EXPECT_EQ(page.control(M::FirstLineEdit).text, "ABCDEFGHIJK");
    page.SetEditText(M::FirstLineEdit + 1, QStringLiteral("Time is"));
    page.Command(M::TextSet);
    const QStringList cut = f.recorder.takeFrames();
    // The low bits of the flags went from 1 for 3x3 to 2 for 3x4, hence 0E after 0D. The full
    // first line puts the date at column 11 (0B), and "Time is" puts the time at 7, which leaves
    // room for four of its characters.
    EXPECT_TRUE(cut[2].startsWith("84 00 0E 00 01 0A 01 0B 07 00")) << cut[2].toStdString();
    EXPECT_EQ(cut[5], LineFrame(1, "Time is09:0"));
}

// The ID byte is 25 when shown and 85 when not. The year byte is 88 when not shown, 28 when shown
// alone and 38 when the ID is shown too. Only with both do the date and time bytes move from 33
// and 44 to 44 and 55. The ID closes the data, high byte first: 42 is 00 2A.
TEST(OsdTextSet, HiddenFormRowsFollowYearAndId) {
    struct Case {
        bool year, id;
        const char *config;
    } cases[] = {
        {true, true, "84 00 1D 44 55 01 01 50 50 25 01 38 56 00 2A"},
        {false, false, "84 00 1D 33 44 01 01 50 50 85 01 88 56 00 2A"},
        {false, true, "84 00 1D 33 44 01 01 50 50 25 01 88 56 00 2A"},
        {true, false, "84 00 1D 33 44 01 01 50 50 85 01 28 56 00 2A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.config);
        OsdPageFixture f;
        M &page = f.make();
        page.Command(M::HiddenRadio);
        page.Command(M::ShowYearBox, c.year);
        page.Command(M::ShowIdBox, c.id);
        page.SetEditText(M::IdEdit, QStringLiteral("42"));
        page.SetEditText(M::FirstLineEdit + 2, QStringLiteral("0123456789ABCDEFG"));
        f.recorder.state.gi_OsdTimeSyncCount = 0;
        // Drops whatever the mode and box commands queued, so that the count below covers the Set
        // alone.
        f.recorder.takeFrames();

        page.Command(M::TextSet);
        const QStringList frames = f.recorder.takeFrames();
        ASSERT_EQ(frames.size(), 4 + 8) << frames.join(u'\n').toStdString();
        EXPECT_EQ(frames[0], "87 00 00 00");
        EXPECT_EQ(frames[1], "82 00 00 00 00");
        EXPECT_EQ(frames[2], c.config);
        EXPECT_EQ(frames[3], "87 00 00 01");
        EXPECT_EQ(frames[6], LineFrame(2, "0123456789ABCD"));
        EXPECT_EQ(page.control(M::IdEdit).text, "0042");
        EXPECT_EQ(f.recorder.state.gi_OsdTimeSyncCount, 3);
    }
}

TEST(OsdTextSet, TheNextTicksAfterASetSendTheTimeAgain) {
    OsdPageFixture f;
    M &page = f.make();
    f.recorder.state.gi_OsdTimeSyncCount = 0;
    page.SetEditText(M::TextEdit, QStringLiteral("Hello"));
    page.Command(M::TextSet);
    f.recorder.takeFrames();

    // While the busy ticks started by the Set run down, the timer must send nothing.
    for (int tick = 0; tick < M::kBusyTicksSet; ++tick)
        page.OnTimer();
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
    for (int tick = 0; tick < 5; ++tick)
        page.OnTimer();
    const QStringList syncs = f.recorder.takeFrames();
    ASSERT_EQ(syncs.size(), 3);
    // The time goes to port FE as one byte per digit: 02 00 02 04 for 2024, then 00 03, 00 07, 00
    // 09, 00 05 and 03 00 for the rest.
    EXPECT_TRUE(syncs[0].startsWith("85 FE 00 00 00 02 00 02 04 00 03 00 07 00 09 00 05 03 00"));
    EXPECT_TRUE(syncs[2].startsWith("85 FE 23 00 00"));
}

} // namespace
