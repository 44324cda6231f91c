// config.ini, the names table and the language files of the video-wall program.
#include "testkit/started_processes.h"
#include "videowall/hinted_ini_reader.h"
#include "videowall/tests/videowall_test_support.h"

#include <QProcess>

namespace {

/// Runs a python3 script over a file and returns what it prints (with its errors, if any).
QString python(const QString &script, const QString &path) {
    QProcess process;
    // Merging the channels puts a Python traceback into the returned text, so a failing script
    // shows up in the comparison that uses it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    // Waits at most 20 seconds. The outcome isn't checked here: a process that never started
    // leaves an empty string, which then fails the caller's comparison.
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Splits at the line feed and lets trimming take off the carriage return, so both line endings
// give the same list. Blank lines are dropped, as is a section header that directly follows the
// byte order mark; a header without the mark stays in.
QList<QByteArray> sectionLines(const QByteArray &file) {
    QList<QByteArray> lines = file.split('\n');
    QList<QByteArray> out;
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith("\xEF\xBB\xBF["))
            out.append(line);
    }
    return out;
}

class VideoWallStoreTest : public VideoWallProgramTest {
  protected:
    /// The store alone, as start-up loads it, with its boxes recorded.
    VideoWallStore &load() {
        // Each call replaces the previous store, so references from an earlier load() end here.
        // The recorded boxes are not cleared and add up over several loads.
        m_store = std::make_unique<VideoWallStore>(folders());
        // Set before loading, so that the language picked doesn't depend on the machine running
        // the test.
        m_store->systemLanguageIsRussian = false;
        m_store->hooks.showMessage = [this](const StoreMessage &m) { boxes.append(m.text); };
        m_store->LoadLanguageAndConfig(9);
        return *m_store;
    }
    std::unique_ptr<VideoWallStore> m_store;
    QStringList boxes;
};

TEST_F(VideoWallStoreTest, AFirstStartWritesTheEnglishLanguageFileThatPythonReads) {
    VideoWallStore &store = load();
    EXPECT_EQ(store.settings.CurrentLanguage, "English");
    EXPECT_FALSE(store.gb_ConfigLoaded);
    EXPECT_TRUE(boxes.isEmpty());
    const QString english = programFile(QStringLiteral("Language-English.ini"));
    ASSERT_TRUE(QFile::exists(english));
    SKIP_WHERE_NO_PROCESS_CAN_START();
    // Opening with newline='' keeps the carriage returns, so the two index() calls also prove the
    // CR LF endings. The parser ignores case in keys and, with strict off, counts a repeated key
    // once, while the third number counts every line with an equals sign; hence 371 beside 373.
    const QString counts = python(QStringLiteral(R"(import configparser, sys
p = configparser.ConfigParser(strict=False, interpolation=None)
p.read(sys.argv[1], encoding='utf-8-sig')
lines = open(sys.argv[1], encoding='utf-8-sig', newline='').read().split('\n')
start = lines.index('[Matrix-Ctrl]\r'); end = lines.index('[SettingPage]\r')
print(p.has_option('Matrix-Ctrl', 'SystemLocationID'), len(p.options('Matrix-Ctrl')) - 1,
      len([l for l in lines[start + 1:end] if '=' in l]) - 1, len(p.options('SettingPage'))))"),
                                  english);
    EXPECT_EQ(counts, "True 371 373 169");
}

TEST_F(VideoWallStoreTest, TheHintedReaderMatchesKeysByTheStartOfTheLine) {
    int32_t units = -1;
    int32_t dataBits = -1;
    QString language = QStringLiteral("kept");
    QString first = QStringLiteral("kept");
    QString second = QStringLiteral("kept");
    // Built anew for each parse, so no case starts from a list that an earlier one has used.
    const auto section = [&] {
        // A key may be listed twice. Both g_iIndex_DataBit entries share one variable, so the
        // later line wins, while the two HD A entries have their own targets and take repeated
        // lines in turn.
        return IniSection{QStringLiteral("[USER-DATA]"),
                          {{QStringLiteral("gi_SavedDevNUM"), &units, nullptr},
                           {QStringLiteral("g_iIndex_DataBit"), &dataBits, nullptr},
                           {QStringLiteral("g_iIndex_DataBit"), &dataBits, nullptr}},
                          {{QStringLiteral("CurrentLanguage"), nullptr, &language},
                           {QStringLiteral("HD A"), nullptr, &first},
                           {QStringLiteral("HD A"), nullptr, &second}}};
    };
    // A bar stands for a line break, and -1 or "kept" means the variable was not touched. In the
    // three-line HD A case the CurrentLanguage line between them makes the next HD A land on the
    // first entry again, so "two" replaces "one" and the second stays. An unlisted header such as
    // [OTHER] doesn't end the current section.
    const struct {
        const char *lines;
        int32_t units;
        int32_t dataBits;
        const char *language;
        const char *first;
        const char *second;
    } cases[] = {
        {"gi_SavedDevNUM = 3", 3, -1, "kept", "kept", "kept"},
        {"gi_SavedDevNUMx=3", -1, -1, "kept", "kept", "kept"},
        {"GI_SAVEDDEVNUM=3", 3, -1, "kept", "kept", "kept"},
        {"gi_SavedDevNUM\t=7x", 7, -1, "kept", "kept", "kept"},
        {"gi_SavedDevNUM 3", -1, -1, "kept", "kept", "kept"},
        {"g_iIndex_DataBit=5|g_iIndex_DataBit=6", -1, 6, "kept", "kept", "kept"},
        {"CurrentLanguage=", -1, -1, "", "kept", "kept"},
        {"CurrentLanguage=a=b", -1, -1, "a=b", "kept", "kept"},
        {"HD A=one|HD A=two", -1, -1, "kept", "one", "two"},
        {"HD A=one|CurrentLanguage=x|HD A=two", -1, -1, "x", "two", "kept"},
        {"[OTHER]|gi_SavedDevNUM=4", 4, -1, "kept", "kept", "kept"},
    };
    for (const char *end : {"\n", "\r\n"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.lines) + (end[0] == '\r' ? " (CR LF)" : " (LF)"));
            units = dataBits = -1;
            language = first = second = QStringLiteral("kept");
            // The header is in lower case here and in capitals in the section list, so every case
            // also relies on headers matching regardless of case.
            QByteArray file = QByteArray("[user-data]") + end + QByteArray(c.lines).replace('|', end) + end;
            std::vector<IniSection> sections{section()};
            HintedIni::parse(file, sections);
            EXPECT_EQ(units, c.units);
            EXPECT_EQ(dataBits, c.dataBits);
            EXPECT_EQ(language, QString::fromUtf8(c.language));
            EXPECT_EQ(first, QString::fromUtf8(c.first));
            EXPECT_EQ(second, QString::fromUtf8(c.second));
        }
    }
    units = -1;
    std::vector<IniSection> sections{section()};
    HintedIni::parse("gi_SavedDevNUM=3\n[USER-DATA]\n", sections);
    EXPECT_EQ(units, -1) << "a line before its section";
}

TEST_F(VideoWallStoreTest, SettingsOutsideTheirRangeTakeTheirDefaults) {
    // Parity 4 is the one value here that must survive; each of the others has to fall back on its
    // own default without disturbing its neighbours.
    writeConfig("gi_SavedDevNUM=101\r\ng_iIndex_BaudRate=9\r\ng_iIndex_DataBit=-1\r\ng_iIndex_Parity=4\r\n"
                "g_iIndex_StopBit=3\r\nmatrix_info.ctrl_mode=2\r\nXInt_route_switch_mode=5\r\n");
    const VideoWallSettings &s = load().settings;
    EXPECT_EQ(s.gi_SavedDevNUM, 0);
    EXPECT_EQ(s.g_iIndex_BaudRate, 7);
    EXPECT_EQ(s.g_iIndex_DataBit, 4);
    EXPECT_EQ(s.g_iIndex_Parity, 4) << "in range";
    EXPECT_EQ(s.g_iIndex_StopBit, 0);
    EXPECT_EQ(s.ctrl_mode, 1);
    EXPECT_EQ(s.XInt_route_switch_mode, 0);
    // This second load replaces the store that s refers to, so checks on s must come before it.
    // The refused unit count still gives a full table of 2 + 9 + 6 = 17 ports.
    EXPECT_EQ(load().names.portCount(), 2 * 1 + 9 + 6);
}

TEST_F(VideoWallStoreTest, APerUserCopyWithADamagedDigestGivesWayToTheProgramFolderCopy) {
    const QByteArray good(40, 'A');
    // The user digest is 39 characters, one short of the 40 in the good one, and that alone makes
    // this copy count as damaged.
    writeConfig("g_iIndex_Parity=2\r\nCryptInfo_User=" + QByteArray(39, 'B') + "\r\nCryptInfo_Admin=" + good +
                "\r\n");
    writeFile(programFile(QStringLiteral("config.ini")),
              "[USER-DATA]\r\nCryptInfo_User=" + good + "\r\nCryptInfo_Admin=" + good + "\r\n");
    VideoWallStore &store = load();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(store.passwords.CryptInfo_User, QString::fromLatin1(good));
    EXPECT_EQ(store.settings.g_iIndex_Parity, 2) << "the per-user settings stay";

    // Now neither copy has a complete pair of digests. Parity comes only from the per-user file
    // and StopBit only from this one, so the checks below show that settings from both files are
    // combined.
    writeFile(programFile(QStringLiteral("config.ini")), "[USER-DATA]\r\ng_iIndex_StopBit=2\r\n");
    VideoWallStore &damaged = load();
    EXPECT_EQ(boxes, (QStringList{"Password file damaged!", "Password file damaged!"}))
        << "once for each read";
    EXPECT_EQ(damaged.settings.g_iIndex_Parity, 2);
    EXPECT_EQ(damaged.settings.g_iIndex_StopBit, 2);
    EXPECT_EQ(damaged.passwords.CryptInfo_User.size(), 39) << "kept as it stands";
}

TEST_F(VideoWallProgramTest, BothCopiesOfConfigIniHoldTheSettingsAndNamesAfterAnExit) {
    // HD A appears three times with different names, so only the order of the lines tells which
    // port each belongs to. The spaces around the first equals sign are gone when the file is
    // written back.
    writeConfig(
        "gi_SavedDevNUM = 2\r\nHD A=Camera\r\nHD B=Laptop\r\nB/MAIN 1=Main one\r\nB/MAIN 2=Main two\r\n"
        "HD A=Studio\r\nHD B=Player\r\nAudio Output 1=Left\r\nAudio Output 2=Right\r\nHD A=Lobby\r\n"
        "Scenario 3=Evening\r\n");
    start();
    // Scene indexes start at 0, so index 2 is "Scenario 3" and index 30 is already past the last
    // of the 30.
    EXPECT_EQ(app->store.GetSceneName(2), "Evening");
    EXPECT_EQ(app->store.GetSceneName(30), "");
    // Closing the window is what writes both files, so they are read only after this.
    window().close();
    const QByteArray user = fileBytes(userFile(QStringLiteral("config.ini")));
    EXPECT_EQ(user, fileBytes(programFile(QStringLiteral("config.ini"))));
    const QList<QByteArray> lines = sectionLines(user);
    ASSERT_EQ(lines.size(), 24 + 53);
    EXPECT_EQ(lines[1], "gi_SavedDevNUM=2");
    // The file read at the start had no such key; the default is written out all the same.
    EXPECT_EQ(lines[6], "g_iIndex_DataBit=4");
    QList<QByteArray> hdA;
    for (const QByteArray &line : lines) {
        if (line.startsWith("HD A="))
            hdA.append(line.mid(5));
    }
    // The three names must come back in their original order, or they would move to other ports at
    // the next start.
    EXPECT_EQ(hdA, (QList<QByteArray>{"Camera", "Studio", "Lobby"}));
    // The line breaks on both sides make this match a whole line, not part of a longer one.
    EXPECT_TRUE(user.contains("\r\nHDMI 9=HDMI 9\r\n"));
    EXPECT_TRUE(user.contains("\r\nScenario 30=Scenario 30\r\n"));
}

TEST_F(VideoWallProgramTest, ALayoutRenameSavesAndARebuildKeepsTheNamesOfPortsThatStillExist) {
    start();
    // The line break in the name becomes a space, since it would otherwise split the entry in the
    // file. The file is checked with the window still open, so the rename itself must save.
    EXPECT_TRUE(app->store.RenameScene(QStringLiteral("Morning\nshow"), 0));
    EXPECT_FALSE(app->store.RenameScene(QStringLiteral("Late"), 30));
    EXPECT_TRUE(
        fileBytes(userFile(QStringLiteral("config.ini"))).contains("\r\nScenario 1=Morning show\r\n"));

    VideoWallNames &names = app->store.names;
    ASSERT_TRUE(names.setPortName(0, QStringLiteral("Projector")));
    ASSERT_TRUE(names.setPortName(8, QStringLiteral("Ninth")));
    // The new table has 2 * 2 + 4 + 6 = 14 ports. Index 0 keeps its name, and index 3, never
    // renamed, shows its default.
    names.RebuildKeepingNames(2, 4);
    EXPECT_EQ(names.portCount(), 2 * 2 + 4 + 6);
    EXPECT_EQ(names.portName(0), "Projector");
    EXPECT_EQ(names.portName(3), "HDMI 4");
    EXPECT_EQ(names.GetSceneName(0), "Morning show");

    // The Switch page's labels go into the table, never past its end.
    int asked = 0;
    // The hook has a label for any index, so only the store's own loop limits the calls. With 14
    // ports it must ask 14 times, end at "Label 14" and leave the scene names alone.
    app->pageHooks.PortLabel = [&asked](int k) -> std::optional<QString> {
        ++asked;
        return QStringLiteral("Label %1").arg(k + 1);
    };
    app->store.CollectPortNames();
    EXPECT_EQ(asked, names.portCount());
    EXPECT_EQ(names.portName(names.portCount() - 1), QStringLiteral("Label %1").arg(names.portCount()));
    EXPECT_EQ(names.GetSceneName(0), "Morning show");
}

} // namespace
