/*
 * Checks how OSD settings, a language name and a list of text lines are turned into the
 * "[OSD-CONFIG]" text format and back. serialize builds the bytes and parse reads them; the export
 * and import functions do the same through a file path. The line count in OsdSettings ties the
 * parts together, and both directions may rewrite it, so it can differ afterwards from what the
 * caller or the file said. The tests pin the exact bytes, the spelling a key needs, and the limits
 * on the number and total length of the lines.
 */
#include "switcher/files/osd_config_file.h"

#include "switcher/tests/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Puts the section header in front, without which parse takes nothing from the body.
QByteArray osdFile(const QByteArray &body) {
    return "[OSD-CONFIG]\r\n" + body;
}

} // namespace

TEST(OsdConfigFile, LineKeysHaveAtLeastThreeDigits) {
    EXPECT_EQ(OsdConfigFile::lineKey(1), "Line_001");
    EXPECT_EQ(OsdConfigFile::lineKey(42), "Line_042");
    EXPECT_EQ(OsdConfigFile::lineKey(1000), "Line_1000");
}

TEST(OsdConfigFile, ExportWritesEightLinesInTextModesAndTheLinesGivenInNormalMode) {
    OsdSettings osd;
    osd.OSD_Mode = 1;
    const QByteArray textMode = OsdConfigFile::serialize(osd, "English", {});
    // serialize writes the count back into the settings it is given: no lines were passed, yet a
    // text mode always has eight.
    EXPECT_EQ(osd.OSD_CONTENT_LINES, 8);
    // The line breaks on both sides pin the whole line, so a count such as 80 would not match.
    EXPECT_TRUE(textMode.contains("\r\nOSD_CONTENT_LINES=8\r\n"));
    EXPECT_TRUE(textMode.contains("\r\nLine_008=\r\n"));
    EXPECT_FALSE(textMode.contains("Line_009"));

    osd.OSD_Mode = 0;
    const QByteArray normal = OsdConfigFile::serialize(osd, "English", {"one", "two", "three"});
    EXPECT_TRUE(normal.contains("\r\nOSD_CONTENT_LINES=3\r\n"));
    EXPECT_TRUE(
        normal.endsWith("CurrentLanguage=English\r\nLine_001=one\r\nLine_002=two\r\nLine_003=three\r\n"));
}

TEST(OsdConfigFile, ReimportingAnExportRestoresEveryKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.osd");
    OsdSettings exported;
    // Pointers to the fields let one loop give each of them a value of its own.
    int32_t *fields[] = {
        &exported.OSD_ON_OFF,      &exported.OSD_BK_TRANSPARENT,  &exported.OSD_ALPHA,
        &exported.OSD_TEXT_COLOR,  &exported.OSD_BK_COLOR,        &exported.OSD_SIZE_WIDTH,
        &exported.OSD_SIZE_HEIGHT, &exported.OSD_POS_ABS,         &exported.OSD_POS_X,
        &exported.OSD_POS_Y,       &exported.OSD_FONT_TYPE,       &exported.OSD_FONT_SIZE,
        &exported.OSD_OH_SETTING,  &exported.OSD_REPEAT_NUM,      &exported.OSD_SHOW_YEAR,
        &exported.OSD_SHOW_SECOND, &exported.OSD_SHOW_ID,         &exported.OSD_ID,
        &exported.OSD_Date_Foramt, &exported.OSD_Date_Line,       &exported.OSD_Time_Foramt,
        &exported.OSD_Time_Line,   &exported.OSD_Update_Frequnce, &exported.OSD_Save_Frequnce,
        &exported.gbSyncTime};
    // The values run 4, 11, 18 and so on up to 172, all different, so two keys that were mixed up
    // would show in the comparison.
    int32_t value = -3;
    for (int32_t *field : fields)
        *field = value += 7;
    // An empty line in the middle and characters outside ASCII have to survive the trip as well.
    const QStringList lines{"Welcome", "", "Hall B — 14:00"};
    ASSERT_TRUE(OsdConfigFile::ExportOsdConfigFile(path, exported, "Русский", lines));

    OsdSettings imported;
    QString language = "English";
    const std::optional<QStringList> read = OsdConfigFile::ImportOsdConfigFile(path, imported, language);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, lines);
    EXPECT_EQ(language, "Русский");
    // Writing the imported values again and comparing bytes covers every key at once, with no
    // field-by-field list.
    EXPECT_EQ(fileBytes(path), OsdConfigFile::serialize(imported, language, *read));

    QString unchanged = "English";
    // A file that cannot be opened gives an empty optional, which differs from a file that was
    // read but has no lines.
    EXPECT_FALSE(OsdConfigFile::ImportOsdConfigFile(dir.filePath("missing.osd"), imported, unchanged));
}

TEST(OsdConfigFile, TextModeImportFillsEightLinesWhateverTheCount) {
    OsdSettings osd;
    QString language;
    const QStringList lines = OsdConfigFile::parse(
        osdFile("OSD_Mode=1\r\nOSD_CONTENT_LINES=2\r\nLine_001=a\r\nLine_002=b\r\nLine_009=never\r\n"),
        osd,
        language);
    EXPECT_EQ(lines, (QStringList{"a", "b", "", "", "", "", "", ""}));
    EXPECT_EQ(osd.OSD_CONTENT_LINES, 8);
}

TEST(OsdConfigFile, OnlyKeysSpelledAsLineKeysGiveTextLines) {
    // Each key line in turn, in a file counting four lines: which of them fills which line.
    const struct {
        const char *keyLine;
        QStringList lines;
    } cases[] = {
        {"Line_002=b", {"", "b", "", ""}},
        {"line_003=any case", {"", "", "any case", ""}},
        {"  LINE_004  =  blanks around  ", {"", "", "", "blanks around"}},
        {"Line_2=unpadded", {"", "", "", ""}},
        {"Line_0002=padded too far", {"", "", "", ""}},
        {"Line_000=zero", {"", "", "", ""}},
        {"Line_005=past the count", {"", "", "", ""}},
        {"Line_002x=suffix", {"", "", "", ""}},
        {"Line_\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93=wide digits", {"", "", "", ""}},
        {"Line_001=first\r\nLine_001=\r\nLine_001=second", {"second", "", "", ""}},
        {"Line_001=x\r\n[OTHER]\r\nLine_002=still the section", {"x", "still the section", "", ""}},
    };
    for (const auto &c : cases) {
        OsdSettings osd;
        QString language;
        const QStringList lines = OsdConfigFile::parse(
            osdFile(QByteArray("OSD_CONTENT_LINES=4\r\n") + c.keyLine + "\r\n"), osd, language);
        EXPECT_EQ(lines, c.lines) << c.keyLine;
    }
    OsdSettings osd;
    QString language;
    // The line stands before the section header, so it is not taken; the count of 1 still yields
    // one empty line.
    EXPECT_EQ(OsdConfigFile::parse(
                  "Line_001=before the section\r\n" + osdFile("OSD_CONTENT_LINES=1\r\n"), osd, language),
              QStringList{""});
}

TEST(OsdConfigFile, AnImportedLanguageNameThatLeadsElsewhereIsRefused) {
    OsdSettings osd;
    // Each name holds a path separator or "..", and the language passed in must stay as it was.
    for (const char *name : {"../../etc/passwd", "a/b", "a\\b", ".."}) {
        QString language = "English";
        OsdConfigFile::parse(osdFile(QByteArray("CurrentLanguage=") + name + "\r\n"), osd, language);
        EXPECT_EQ(language, "English") << name;
    }
}

TEST(OsdConfigFile, AHugeLineCountIsCutToWhatTheFileAndTheTextCanHold) {
    OsdSettings osd;
    QString language;
    // A small file claiming two billion lines gets the lines it holds, up to its last one.
    const QByteArray small = osdFile("OSD_CONTENT_LINES=2147483647\r\nLine_001=first\r\nLine_1000=far\r\n");
    // The highest line key in the file, 1000, sets the size of the result instead of the claimed
    // count.
    QStringList lines = OsdConfigFile::parse(small, osd, language);
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(osd.OSD_CONTENT_LINES, 1000);
    EXPECT_EQ(lines.front(), "first");
    EXPECT_EQ(lines.back(), "far");
    // Two of the 1000 lines have text; the gap between them is filled with 998 empty ones.
    EXPECT_EQ(lines.count(QString()), 998);

    // A file of as many lines as the Normal text can hold gets every one of them, and no more.
    QByteArray emptyLines;
    for (int i = 0; i < OsdConfigFile::kNormalTextLimit / 2; ++i)
        emptyLines += "\r\n";
    const QByteArray large = osdFile("OSD_CONTENT_LINES=2147483647\r\nLine_001=first\r\n" + emptyLines);
    lines = OsdConfigFile::parse(large, osd, language);
    // n empty lines need n - 1 separators of two characters, so at most half the limit plus one
    // can fit.
    EXPECT_EQ(lines.size(), OsdConfigFile::kNormalTextLimit / 2 + 1);
    EXPECT_EQ(lines.front(), "first");
    EXPECT_LE(OsdConfigFile::normalModeText(lines).size(), OsdConfigFile::kNormalTextLimit);
    // "first" takes five characters, so some lines at the end are dropped. The text must still end
    // less than two characters short of the limit, as there would otherwise be room for one more
    // empty line.
    EXPECT_GT(OsdConfigFile::normalModeText(lines).size(), OsdConfigFile::kNormalTextLimit - 2);

    OsdSettings negative;
    EXPECT_TRUE(OsdConfigFile::parse(osdFile("OSD_CONTENT_LINES=-4\r\n"), negative, language).isEmpty());
}

TEST(OsdConfigFile, NormalTextDropsLinesPastItsLimit) {
    // Three characters are left free. A line break and "y" fill them exactly; "yz" would need
    // four, and the line is then dropped whole rather than cut.
    const QString full(OsdConfigFile::kNormalTextLimit - 3, u'x');
    EXPECT_EQ(OsdConfigFile::normalModeText({"a", "b", "c"}), "a\r\nb\r\nc");
    EXPECT_EQ(OsdConfigFile::normalModeText({full, "y"}), full + "\r\ny");
    EXPECT_EQ(OsdConfigFile::normalModeText({full, "yz"}), full);
    EXPECT_EQ(OsdConfigFile::normalModeText({}), "");
}

TEST(OsdConfigFile, AFileWithoutTheSectionChangesNoSetting) {
    OsdSettings osd;
    osd.OSD_ALPHA = 77;
    QString language = "English";
    const QStringList lines =
        OsdConfigFile::parse("OSD_ALPHA=1\r\nCurrentLanguage=Deutsch\r\n", osd, language);
    EXPECT_EQ(osd.OSD_ALPHA, 77);
    EXPECT_EQ(language, "English");
    EXPECT_TRUE(lines.isEmpty());
}
