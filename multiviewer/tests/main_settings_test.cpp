/*
 * Checks how the user settings travel between the globals and the ini file, inside a user folder
 * that belongs to the test. One direction fills the globals, saves and compares the bytes or lines
 * written; the other writes lines, loads them and compares the globals. A golden file ties the two
 * together, so a change of format on either side shows up. The remaining tests cover where the
 * file lies, control characters in names, and a save that fails halfway. Loading starts from the
 * defaults, which lets one test load several files in a row.
 */
#include "multiviewer/main_settings.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"
#include "multiviewer/tests/main_test_support.h"

#include "common/mod_ini_stamp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

using MAIN::g;

// The file stores the selected model by name, so the fixture needs a model list in which that name
// can be found.
class Settings : public MainTest::FreshMain {
  protected:
    void SetUp() override {
        FreshMain::SetUp();
        // VMV-41 ends up at index 1 and VMV-44W at index 2, the numbers the tests expect in
        // gCurModel; 0 means that no model is selected.
        for (const char *name : {"VMV-41", "VMV-44W"}) {
            g().gModels.append(MAIN::DeviceModel{});
            MAIN::DefaultModel(g().gModels.last(), 2);
            g().gModels.last().Name = QLatin1String(name);
        }
    }

    // Spelled out here rather than taken from SettingsPath, so that the test of the path has
    // something independent to compare with. It holds only while gCmdIniPath names no other file.
    QString settingsFile() const {
        return userFolder() + QStringLiteral("/Kestro/Multiviewer/Veltaro_Multi.ini");
    }

    void load(const QStringList &lines) {
        // No save may have run yet in this test, so the folder has to be made first. An existing
        // folder is no error.
        QDir().mkpath(QFileInfo(settingsFile()).path());
        writeFile(settingsFile(), MainTest::utf8File(lines));
        MAIN::LoadUserSettings();
    }

    /// The lines the writer wrote, stamp line and empty lines left out.
    QStringList savedLines() const {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a list. The save replaces the file that load wrote.
        EXPECT_TRUE(MAIN::SaveUserSettings());
        // Three bytes precede the text of the stamp line, and lines end in CR LF. A test that
        // looks for a line therefore compares it without its line end.
        QStringList lines = QString::fromUtf8(MainTest::readFile(settingsFile()).mid(3)).split("\r\n");
        lines.removeFirst();
        lines.removeAll(QString());
        return lines;
    }

    /// The values of the golden file.
    static void setGoldenValues() {
        MAIN::Globals &s = g();
        s.gMainX = 1200;
        s.gMainY = 900;
        s.gTongue = "EN";
        // An index in memory, but a name in the file: index 2 is written as VMV-44W.
        s.gCurModel = 2;
        // Entry 0 is a filler, so that name n belongs to input n. Input 2 has no name, and its
        // empty entry must survive the file or Ноутбук would move up.
        s.gUserInputName = QStringList{"", "Камера", "", "Ноутбук"};
        s.gUserOutputName = QStringList{"", "Зал", "Фойе"};
        s.gCommunicationType = 2;
        s.gComPort = 3;
        s.gComBaud = "115200";
        s.gIPAddr = "10.0.0.20";
        s.gIPPort = 5000;
        // Flags use -1 for on and 0 for off, in memory and in the file.
        s.gPollConnection = -1;
        s.gLayVariant[2] = "2-8-M";
        s.gLayVariant[4] = "4-2";
        s.gLastSelectedVariant = "4-2";
        s.gCurrentLineInput = 2;
        s.gUserResH = "1280";
        s.gUserResV = "720";
        s.gPIPUserMode[1] = "1,10 10 50 50 Камера";
        // 12 is the last user mode that is read back, as 128 is the last preset below; the golden
        // values touch both ends of each range.
        s.gPIPUserMode[12] = "0,1 1 20 20";
        s.gUserAllowAlterLayouts = -1;
        s.gUserLayoutVariants = 2;
        s.gUserShowPresets = 0;
        s.gUserAllowAlterPresets = -1;
        s.gUserAllowFNPresets = 0;
        s.gUserShowKVM = -1;
        s.gUserForceKVMMode = "WIN2";
        s.gUserShowLog = -1;
        s.gPresetName[1] = "1,Утро";
        s.gPresetName[128] = "0,Ночь";
        s.gVWName[1] = "Стена 1";
        s.gVWName[3] = "Холл";
        s.gVWVirtRot[1] = 90;
        s.gVWVirtRot[3] = 270;
        s.gLastFileEDID = "/home/user/edid/monitor.bin";
    }
};

/// The file with its stamp line's time replaced by the golden file's, once the stamp is checked.
QByteArray withGoldenStamp(const QByteArray &written, const QDateTime &before, const QDateTime &after) {
    // Only the first line depends on the clock. Everything from its line end onwards is returned
    // untouched, so the caller still compares the rest byte for byte.
    const qsizetype end = written.indexOf("\r\n");
    const QString stamp = QString::fromUtf8(written.mid(3, end - 3));
    const QString head = ';' + modIniStamp::VersionText() + "user data  - created automatically at ";
    EXPECT_TRUE(stamp.startsWith(head)) << stamp.toStdString();
    const QDateTime at = QDateTime::fromString(stamp.mid(head.size()), "yyyy-MM-dd HH:mm:ss");
    // The stamp holds whole seconds while the bounds hold milliseconds. A save at 12:00:05.700 is
    // stamped 12:00:05, earlier than the moment taken before it, so one second of slack is needed.
    EXPECT_TRUE(at.isValid() && at >= before.addSecs(-1) && at <= after.addSecs(1)) << stamp.toStdString();
    const QByteArray golden = MainTest::fixture("settings_golden.ini");
    return golden.left(golden.indexOf("\r\n")) + written.mid(end);
}

TEST_F(Settings, WrittenFileMatchesTheGoldenFile) {
    setGoldenValues();
    // The two moments enclose the save, and the time in the stamp must fall between them.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(MAIN::SaveUserSettings());
    const QDateTime after = QDateTime::currentDateTime();
    const QByteArray written = MainTest::readFile(settingsFile());
    EXPECT_EQ(withGoldenStamp(written, before, after), MainTest::fixture("settings_golden.ini"));
}

TEST_F(Settings, GoldenFileReadsBackToTheSameValues) {
    setGoldenValues();
    // A copy by value of the settings part, so the changes to g() below and the load cannot alter
    // what is expected.
    const MAIN::UserSettings expected = g();
    // Emptied so that the variants found after the load can only have come from the file.
    g().gLayVariant = {};
    g().gLastSelectedVariant.clear();
    // The current output is no setting of the file: a load puts it back to 1, whatever it was.
    g().gCurOutput = 3;
    QDir().mkpath(QFileInfo(settingsFile()).path());
    // The fixture is read, not a file saved just before, so an error made alike by writer and
    // reader cannot cancel itself out.
    writeFile(settingsFile(), MainTest::fixture("settings_golden.ini"));

    MAIN::LoadUserSettings();
    const MAIN::Globals &s = g();
    EXPECT_EQ(s.gMainX, expected.gMainX);
    EXPECT_EQ(s.gMainY, expected.gMainY);
    EXPECT_EQ(s.gTongue, expected.gTongue);
    EXPECT_EQ(s.gCurModel, 2);
    EXPECT_EQ(s.gCurOutput, 1);
    EXPECT_EQ(s.gUserInputName, expected.gUserInputName);
    EXPECT_EQ(s.gUserOutputName, expected.gUserOutputName);
    EXPECT_EQ(s.gCommunicationType, 2);
    EXPECT_EQ(s.gComPort, 3);
    EXPECT_EQ(s.gComBaud, u"115200");
    EXPECT_EQ(s.gIPAddr, u"10.0.0.20");
    EXPECT_EQ(s.gIPPort, 5000);
    EXPECT_EQ(s.gPollConnection, -1);
    EXPECT_EQ(s.gLayVariant, (std::array<QString, 5>{"", "", "2-8-M", "", "4-2"}));
    EXPECT_EQ(s.gLastSelectedVariant, u"4-2");
    EXPECT_EQ(s.gCurrentLineInput, 2);
    EXPECT_EQ(s.gUserResH, u"1280");
    EXPECT_EQ(s.gUserResV, u"720");
    EXPECT_EQ(s.gPIPUserMode, expected.gPIPUserMode);
    EXPECT_EQ(s.gUserAllowAlterLayouts, -1);
    EXPECT_EQ(s.gUserLayoutVariants, 2);
    EXPECT_EQ(s.gUserShowPresets, 0);
    EXPECT_EQ(s.gUserAllowAlterPresets, -1);
    EXPECT_EQ(s.gUserAllowFNPresets, 0);
    EXPECT_EQ(s.gUserShowKVM, -1);
    EXPECT_EQ(s.gUserForceKVMMode, u"WIN2");
    EXPECT_EQ(s.gUserShowLog, -1);
    EXPECT_EQ(s.gPresetName, expected.gPresetName);
    EXPECT_EQ(s.gVWName, expected.gVWName);
    EXPECT_EQ(s.gVWVirtRot, expected.gVWVirtRot);
    EXPECT_EQ(s.gLastFileEDID, expected.gLastFileEDID);
}

TEST_F(Settings, DefaultsWithoutAFile) {
    // Values unlike the defaults go in first, to show that a load without a file resets them and
    // does not merely leave them alone.
    g().gMainX = 7;
    g().gPresetName[5] = "1,old";
    MAIN::LoadUserSettings();
    EXPECT_EQ(g().gMainX, 500);
    EXPECT_EQ(g().gPresetName[5], u"");
    EXPECT_EQ(g().gIPAddr, u"192.168.0.247");
}

// Read rules: each case reads a few lines over the defaults and checks the globals.
TEST_F(Settings, ReadRules) {
    struct Case {
        const char *what;
        QStringList lines;
        // Takes the globals as const, so a check cannot change what the following case starts
        // from.
        std::function<void(const MAIN::Globals &)> check;
    };
    const QList<Case> cases{
        {"MainX above the range",
         {"MainX=300000", "mainy=-5"},
         [](const MAIN::Globals &s) {
             // Numbers out of range are moved to the nearest bound, not dropped: 300000 becomes
             // 265535 and -5 becomes 0. The key mainy also shows that the case of keys does not
             // matter.
             EXPECT_EQ(s.gMainX, 265535);
             EXPECT_EQ(s.gMainY, 0);
         }},
        {"CommunicationType Udp",
         {"CommunicationType=Udp"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gCommunicationType, 2); }},
        {"CommunicationType tcp",
         {"COMMUNICATIONTYPE=tcp"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gCommunicationType, 1); }},
        {"CommunicationType serial",
         {"CommunicationType=TCP", "CommunicationType=serial"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gCommunicationType, 0); }},
        {"PollConnection 1",
         {"PollConnection=1"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gPollConnection, -1); }},
        {"PollConnection yes",
         {"PollConnection=0", "PollConnection=yes"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gPollConnection, 0); }},
        {"flags take whole numbers only",
         {"USERShowLOG=1x", "USERShowKVM=0.4", "USERShowPresets=&H0"},
         [](const MAIN::Globals &s) {
             // 1x is not read as 1 for its leading digit; that would have set the flag to -1.
             EXPECT_EQ(s.gUserShowLog, 0);
             EXPECT_EQ(s.gUserShowKVM, 0);
             EXPECT_EQ(s.gUserShowPresets, 0);
         }},
        {"PIPUserMode indexes",
         {"PIPUserMode=12,  1,5 5 20 20 Top", "PIPUserMode=0,1,x", "PIPUserMode=13,1,y"},
         [](const MAIN::Globals &s) {
             // Only the first comma separates the index from the value. The blanks after it are
             // dropped and later commas are kept, so "12,  1,5 5 20 20 Top" gives "1,5 5 20 20
             // Top".
             EXPECT_EQ(s.gPIPUserMode[12], u"1,5 5 20 20 Top");
             // Index 0 is refused, although the array has such an entry.
             EXPECT_EQ(s.gPIPUserMode[0], u"");
         }},
        {"PresetName 128",
         {"PresetName=128,1,Last", "PresetName=129,1,Past"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gPresetName[128], u"1,Last"); }},
        {"VWName 4 and 5",
         {"VWName=4,Wall", "VWName=5,None", "VWVirtRot=4,90", "VWVirtRot=5,180"},
         [](const MAIN::Globals &s) {
             // The entries for index 5 come after those for 4 and must leave them as they are.
             EXPECT_EQ(s.gVWName[4], u"Wall");
             EXPECT_EQ(s.gVWVirtRot[4], 90);
         }},
        {"UserInputName keeps order and 50 characters",
         {"UserInputName=One", "UserInputName=", "UserInputName=" + QString(60, QChar(0x0416))},
         [](const MAIN::Globals &s) {
             // The empty name keeps its place as input 2. The third name goes from 60 to 50
             // characters; each takes two bytes in UTF-8, so the limit counts characters and not
             // bytes.
             EXPECT_EQ(s.gUserInputName, (QStringList{"", "One", "", QString(50, QChar(0x0416))}));
         }},
        {"SelectedModel in another case",
         {"SelectedModel=vmv-44w"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gCurModel, 2); }},
        {"SelectedModel unknown",
         {"SelectedModel=VMV-99"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gCurModel, 0); }},
        {"UserRes clamped",
         {"UserResH=8000", "UserResV=100"},
         [](const MAIN::Globals &s) {
             // The resolution is held as text but limited as a number: 8000 becomes 4096 and 100
             // becomes 480.
             EXPECT_EQ(s.gUserResH, u"4096");
             EXPECT_EQ(s.gUserResV, u"480");
         }},
        {"IPAddr normalised",
         {"IPAddr=192.168.0.257"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gIPAddr, u"192.168.0.255"); }},
        {"ports clamped",
         {"IPPort=70000", "ComPort=0", "CurrentLineInput=9", "USERLayoutVariants=-7"},
         [](const MAIN::Globals &s) {
             // Each value stops at its own bound: 70000 at 65535, 0 at 1, 9 at 8 and -7 at -1.
             EXPECT_EQ(s.gIPPort, 65535);
             EXPECT_EQ(s.gComPort, 1);
             EXPECT_EQ(s.gCurrentLineInput, 8);
             EXPECT_EQ(s.gUserLayoutVariants, -1);
         }},
        {"Tongue of a listed language",
         {"Tongue=ru"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gTongue, u"RU"); }},
        {"Tongue without a language file",
         {"Tongue=DE"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gTongue, u"RU"); }},
        {"layout variants",
         {"Lay3Variant=3-4", "lay5variant=x", "Lay1Variant=y"},
         [](const MAIN::Globals &s) {
             // The digit in the key picks the entry, so Lay3Variant fills entry 3. Keys with 1 and
             // 5 are ignored; 5 would lie past the end of the array of five.
             EXPECT_EQ(s.gLayVariant, (std::array<QString, 5>{"", "", "", "3-4", ""}));
         }},
        {"unknown keys and comments",
         {"; MainX=10", "Colour=red", "MainX"},
         [](const MAIN::Globals &s) { EXPECT_EQ(s.gMainX, 0); }}, // "MainX" alone: an empty value reads 0
    };
    for (const Case &c : cases) {
        // Names the case in a failure message, as all cases share the same lines of code.
        SCOPED_TRACE(c.what);
        load(c.lines);
        c.check(g());
    }
}

TEST_F(Settings, ValuesAreWrittenInTheFileForm) {
    // Loose spellings go in and the one fixed form must come out: Udp as UDP, 1 and 7 as -1, and
    // the model name as the model list spells it.
    load({"CommunicationType=Udp", "PollConnection=1", "SelectedModel=vmv-44w", "USERShowLOG=7"});
    QStringList lines = savedLines();
    EXPECT_TRUE(lines.contains("CommunicationType=UDP"));
    EXPECT_TRUE(lines.contains("PollConnection=-1"));
    EXPECT_TRUE(lines.contains("SelectedModel=VMV-44W"));
    EXPECT_TRUE(lines.contains("USERShowLOG=-1"));
    // The loaded file had no address, so this is the default: the writer puts out settings that
    // were never read.
    EXPECT_TRUE(lines.contains("IPAddr=192.168.0.247"));

    load({"CommunicationType=serial"});
    lines = savedLines();
    EXPECT_TRUE(lines.contains("CommunicationType=COM"));
    EXPECT_FALSE(lines.join('\n').contains("SelectedModel")); // no model selected
    // Empty entries produce no line at all, unlike the address, which is written even at its
    // default.
    EXPECT_FALSE(lines.join('\n').contains("PIPUserMode"));
    EXPECT_FALSE(lines.join('\n').contains("PresetName"));
}

TEST_F(Settings, ControlCharactersCannotAddLines) {
    // Written as it stands, this name would break into two lines, and the next load would take the
    // second, MainX=5, for a setting. The writer drops the control characters and joins the rest
    // to CamMainX=5.
    g().gUserInputName = QStringList{"", "Cam\r\nMainX=5", "Tab\tbed"};
    g().gPresetName[3] = "1,Morning\rUSERShowLOG=-1";
    g().gVWName[2] = QString("Hall") + QChar(0x85) + "B"; // NEL, a control character too
    const QStringList lines = savedLines();
    EXPECT_TRUE(lines.contains("UserInputName=CamMainX=5"));
    EXPECT_TRUE(lines.contains("UserInputName=Tabbed"));
    EXPECT_TRUE(lines.contains("PresetName=3,1,MorningUSERShowLOG=-1"));
    EXPECT_TRUE(lines.contains("VWName=2,HallB"));

    // Reading the file back proves the point: the width is still 500 and not 5, and the log flag
    // is 0 and not -1.
    MAIN::LoadUserSettings();
    EXPECT_EQ(g().gMainX, 500);
    EXPECT_EQ(g().gUserShowLog, 0);
    EXPECT_EQ(g().gUserInputName.value(1), u"CamMainX=5");
}

TEST_F(Settings, PathInTheUserFolder) {
    const QString path = MAIN::SettingsPath();
    // The path can be asked for before any folder exists.
    EXPECT_EQ(path, settingsFile());
    ASSERT_TRUE(MAIN::SaveUserSettings()); // the first save makes the folders
    EXPECT_TRUE(QFileInfo(userFolder() + "/Kestro").isDir());
    EXPECT_TRUE(QFileInfo(userFolder() + "/Kestro/Multiviewer").isDir());

    g().gCmdIniPath = "hall.ini"; // a bare name goes to the settings folder
    EXPECT_EQ(MAIN::SettingsPath(), userFolder() + "/Kestro/Multiviewer/hall.ini");
    g().gCmdIniPath = "/srv/veltaro/hall.ini"; // a name with a folder is used as it stands
    EXPECT_EQ(MAIN::SettingsPath(), u"/srv/veltaro/hall.ini");
    // A relative folder counts as a folder too: only a bare file name is moved to the settings
    // folder.
    g().gCmdIniPath = "conf/hall.ini";
    EXPECT_EQ(MAIN::SettingsPath(), u"conf/hall.ini");
}

TEST_F(Settings, SwitchIPathIsReadAndWritten) {
    const QString path = m_folder.path() + "/elsewhere.ini";
    g().gCmdIniPath = path;
    g().gMainX = 77;
    ASSERT_TRUE(MAIN::SaveUserSettings());
    EXPECT_TRUE(QFileInfo::exists(path));
    MAIN::LoadUserSettings();
    // A load that found no file would have reset this to 500, so 77 shows that the named file was
    // read.
    EXPECT_EQ(g().gMainX, 77);
}

/// While it lives, files cannot grow past the limit: a write beyond it fails (as on a full disk).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. It must be ignored before the limit
        // drops, so that the write returns an error instead.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back up first, so no write can meet the old handler while the low limit
        // still holds.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

  private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(Settings, AFailedWriteKeepsThePreviousFile) {
    setGoldenValues();
    ASSERT_TRUE(MAIN::SaveUserSettings());
    const QByteArray previous = MainTest::readFile(settingsFile());
    // Hidden files are listed too, so that a temporary file left behind by the failed save would
    // be noticed.
    const QStringList before = QDir(QFileInfo(settingsFile()).path()).entryList(QDir::Files | QDir::Hidden);

    g().gMainX = 1;
    {
        // The golden values need more than 200 bytes, so the save breaks off partway. The limit
        // holds for the whole process, hence the narrow block: the reads and checks below run
        // without it.
        FileSizeLimit limit(200);
        EXPECT_FALSE(MAIN::SaveUserSettings());
    }
    EXPECT_EQ(MainTest::readFile(settingsFile()), previous);
    EXPECT_EQ(QDir(QFileInfo(settingsFile()).path()).entryList(QDir::Files | QDir::Hidden), before);

    MAIN::LoadUserSettings();
    // The old file is not only unchanged but still loads: 1200 comes from it, while the failed
    // save would have stored 1.
    EXPECT_EQ(g().gMainX, 1200);
}

} // namespace
