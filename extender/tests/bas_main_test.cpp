// The extender's settings file, command line, message texts and language set-up.
#include "extender/bas_main.h"

#include "common/bas_tongue.h"
#include "common/common_state.h"
#include "extender/io.h"
#include "platform/app_folders.h"
#include "testkit/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives basMAIN and basTONGUE through real files in a temporary folder and checks what they leave
// in the program-wide state. The fixture points AppFolders at that folder and resets the state
// before and after a test, so that results do not leak into the next one. Settings travel from the
// ini file through LoadUserSettings into basMAIN::state() and IO::state(). Language files have to
// exist before ListLanguages runs, and the message test calls LoadLanguage and then InitMessages
// before it reads gMSG(). Several tests plant a stale value first, so that a value left untouched
// shows up as a failure.
const QByteArray kBom("\xEF\xBB\xBF");

class ExtenderMain : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath("user");
        QDir(temp.path()).mkpath("program");
        // The folders are switched before resetAll(), so InitProgram already runs with the
        // temporary ones in place.
        AppFolders::setUserFolder(temp.path() + "/user");
        AppFolders::setProgramFolder(temp.path() + "/program");
        resetAll();
    }
    void TearDown() override {
        // The temporary folder is deleted with the fixture after this, so its path must not stay
        // behind in AppFolders.
        AppFolders::setUserFolder(QString());
        AppFolders::setProgramFolder(QString());
        resetAll();
    }

    // InitProgram comes last, since a reset after it could wipe what it has set up.
    static void resetAll() {
        ResetCommonState();
        IO::ResetState();
        basMAIN::ResetState();
        basMAIN::InitProgram();
    }

    QString settingsFile() const { return temp.path() + "/user/Kestro/QLXx-3000HB/QLXx-3000HB.ini"; }

    // Creates the parent folders and replaces old content, which lets a loop reuse one path. A
    // failed open ends only this helper; the calling test runs on.
    void writeFile(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A language file in the program folder; its second line names the language.
    void writeLanguage(const QString &code, const QByteArray &body = {}) {
        writeFile(temp.path() + "/program/Veltaro_QLXx-300HB_" + code + ".lng",
                  kBom + ";test file\r\nLanguage=Language " + code.toUtf8() + "\r\n" + body);
    }

    // The marker text keeps a missing file apart from an empty one in a failed comparison.
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir temp;
};

} // namespace

TEST_F(ExtenderMain, SettingsFileLinesAreReadByTheirKeys) {
    // Tongue is accepted only for a listed language: "en" and "de" have files here, "fr" has none.
    // RU needs no file, being the fallback.
    writeLanguage("EN");
    writeLanguage("de");
    basTONGUE::ListLanguages();
    // Keys match in any letter case, and of two valid lines the later wins. Numbers are rounded
    // and clamped: port 99 becomes 63, -4 becomes 1, and "12.5" followed by "3.5" gives 4;
    // MainX=-5 becomes 0 and MainY=300000 becomes 265535. An unknown language does not undo an
    // earlier valid one, so "en" then "fr" stays EN.
    const struct {
        const char *content;
        qint32 x, y;
        const char *tongue;
        qint32 port;
    } cases[] = {
        {"", 500, 500, "RU", 1},
        {"MainX=120\r\nMainY=7000\r\nTongue=EN\r\nComPort=5\r\n", 120, 7000, "EN", 5},
        {"ComPort=99", 500, 500, "RU", 63},
        {"ComPort=0", 500, 500, "RU", 1},
        {"ComPort=-4", 500, 500, "RU", 1},
        {"ComPort=abc", 500, 500, "RU", 1},
        {"ComPort=12.5\rComPort=3.5", 500, 500, "RU", 4},
        {"MAINX=-5\r\nmainy=300000", 0, 265535, "RU", 1},
        {"  mainX  =  42 twips  ", 42, 500, "RU", 1},
        {"Tongue=en", 500, 500, "EN", 1},
        {"tongue=DE", 500, 500, "DE", 1},
        {"Tongue=fr", 500, 500, "RU", 1},
        {"Tongue=en\nTongue=fr", 500, 500, "EN", 1},
        {"Tongue=en\nTongue=de", 500, 500, "DE", 1},
        {";ComPort=9\r\nComPort 9\r\nPort=9\r\n=9", 500, 500, "RU", 1},
        {"\xEF\xBB\xBF"
         "ComPort=8\r\n",
         500,
         500,
         "RU",
         8},
    };
    for (const auto &c : cases) {
        writeFile(settingsFile(), c.content);
        // No row expects 33, so a load that leaves the port alone fails. MainX and MainY likewise
        // still hold the previous row's values, and the load must put 500 back where the file is
        // silent.
        IO::state().gComPort = 33;
        basMAIN::LoadUserSettings();
        const basMAIN::State &s = basMAIN::state();
        EXPECT_EQ(s.gMainX, c.x) << c.content;
        EXPECT_EQ(s.gMainY, c.y) << c.content;
        EXPECT_EQ(s.gTongue, c.tongue) << c.content;
        EXPECT_EQ(IO::state().gComPort, c.port) << c.content;
    }
}

TEST_F(ExtenderMain, AFirstRunUsesTheDefaultsAndItsEndWritesTheFile) {
    ASSERT_FALSE(QFile::exists(settingsFile()));
    // Values that are not the defaults, so the checks below prove that a load without a file sets
    // them itself.
    basMAIN::state().gTongue = "XX";
    IO::state().gComPort = 9;
    basMAIN::LoadUserSettings();
    EXPECT_EQ(basMAIN::state().gMainX, 500);
    EXPECT_EQ(basMAIN::state().gMainY, 500);
    EXPECT_EQ(basMAIN::state().gTongue, "RU");
    EXPECT_EQ(IO::state().gComPort, 1);

    basMAIN::state().gMainX = 1234;
    basMAIN::state().gMainY = 0;
    IO::state().gComPort = 17;
    basMAIN::SaveUserSettings();
    const QByteArray written = readFile(settingsFile());
    ASSERT_TRUE(written.startsWith(kBom + ";Veltaro QLXx-300HB v")) << written.constData();
    // The first line carries the version and the time of writing, so only its fixed parts are
    // compared; the rest must match byte for byte, blank lines included.
    const qsizetype stampEnd = written.indexOf("\r\n");
    EXPECT_TRUE(written.left(stampEnd).contains(" user data  - created automatically at 20"));
    EXPECT_EQ(written.mid(stampEnd), "\r\n\r\nMainX=1234\r\nMainY=0\r\nTongue=RU\r\nComPort=17\r\n\r\n");

    // Forgets the saved values, so that 1234, 0 and 17 can only come back from the file. The port
    // lives in IO::state() and is set back separately.
    basMAIN::ResetState();
    IO::state().gComPort = 1;
    basMAIN::LoadUserSettings();
    EXPECT_EQ(basMAIN::state().gMainX, 1234);
    EXPECT_EQ(basMAIN::state().gMainY, 0);
    EXPECT_EQ(IO::state().gComPort, 17);
}

TEST_F(ExtenderMain, AMissingPerUserFolderIsMadeOnTheWay) {
    AppFolders::setUserFolder(temp.path() + "/fresh-home/.config");
    // Only fresh-home exists; .config and the folders below it are left for SaveUserSettings to
    // create.
    QDir().mkpath(temp.path() + "/fresh-home");
    EXPECT_EQ(basMAIN::SettingsPath(),
              temp.path() + "/fresh-home/.config/Kestro/QLXx-3000HB/QLXx-3000HB.ini");
    basMAIN::SaveUserSettings();
    EXPECT_TRUE(QFile::exists(basMAIN::SettingsPath()));
}

TEST_F(ExtenderMain, TheLanguageSwitchIsTakenFromTheCommandLine) {
    // Blanks and quotes around the value are dropped, but its letter case and inner blanks stay. A
    // value may stand in the next argument, as in "/l:" followed by "EN". The switch is one
    // letter, so "/lang:EN" does not count, and the last of two /l switches wins. Slashes and
    // colons inside the values of other switches must not disturb it.
    const struct {
        QStringList arguments;
        const char *language;
    } cases[] = {
        {{}, ""},
        {{"/l:EN"}, "EN"},
        {{"/L:en"}, "en"},
        {{"/l:\"EN\""}, "EN"},
        {{"/l:\"EN"}, "EN"},
        {{"/l:  EN  "}, "EN"},
        {{"/l:", "EN"}, "EN"},
        {{"/ l :EN"}, "EN"},
        {{"//l:EN"}, "EN"},
        {{"/l:\"E N\" "}, "E N"},
        {{"EN"}, ""},
        {{"/x:EN"}, ""},
        {{"/lang:EN"}, ""},
        {{"/l"}, ""},
        {{"/"}, ""},
        {{"/l:EN", "/l:DE"}, "DE"},
        {{"/l:EN", "/t:/tmp/some file"}, "EN"},
        {{"/p:C:/log.txt", "/l:RU"}, "RU"},
    };
    for (const auto &c : cases) {
        // An empty expected value means that parsing cleared the old language, not that it skipped
        // it.
        basMAIN::state().gCmdLanguage = "stale";
        basMAIN::ParseCommandLine(c.arguments);
        EXPECT_EQ(basMAIN::state().gCmdLanguage, c.language) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(ExtenderMain, MessagesTakeTheLanguageTextsElseTheDefaults) {
    // Number 200 has no default text; it shows that InitMessages turns bars into line breaks in
    // entries that are already filled too.
    basTONGUE::state().gMSG[200] = "far|away";
    basMAIN::InitMessages();
    EXPECT_EQ(basTONGUE::gMSG(2), "Связь в норме");
    EXPECT_EQ(basTONGUE::gMSG(4), "Ошибка связи, проверьте настройки");
    EXPECT_EQ(basTONGUE::gMSG(27), "Сведения о программе");
    EXPECT_EQ(basTONGUE::gMSG(32), "Настройки не удалось сохранить");
    for (qint32 n : {0, 28, 29, 30, 41, 400})
        EXPECT_EQ(basTONGUE::gMSG(n), "") << n;
    EXPECT_EQ(basTONGUE::gMSG(200), "far\r\naway");

    // Each entry tries one rule: the first of two MSG(5) captions wins, the lower-case "msg(6)" is
    // not recognised and leaves the default, and MSG(7) without a caption gives an empty text
    // instead of the default. MSG(8) is absent and keeps its default.
    writeLanguage("EN",
                  "Message=MSG(2)\r\nCaption=Link OK\r\n"
                  "Message=MSG(3)\r\nCaption=No|link\r\n"
                  "Message=MSG(4)\r\nCaption=Check\\|settings\r\n"
                  "Message=MSG(5)\r\nCaption=On\r\nMessage=MSG(5)\r\nCaption=Second\r\n"
                  "Message=msg(6)\r\nCaption=Off\r\n"
                  "Message=MSG(7)\r\n");
    basTONGUE::ListLanguages();
    basTONGUE::LoadLanguage("EN");
    basMAIN::InitMessages();
    EXPECT_EQ(basTONGUE::gMSG(2), "Link OK");
    EXPECT_EQ(basTONGUE::gMSG(3), "No\r\nlink");
    // "\|" survives the file's unescaping as "|", which the catalogue then breaks as well.
    EXPECT_EQ(basTONGUE::gMSG(4), "Check\r\nsettings");
    EXPECT_EQ(basTONGUE::gMSG(5), "On");
    EXPECT_EQ(basTONGUE::gMSG(6), "Выключено");
    EXPECT_EQ(basTONGUE::gMSG(7), "");
    EXPECT_EQ(basTONGUE::gMSG(8), "Автоматически");
}

TEST_F(ExtenderMain, TheCatalogueHoldsMessagesZeroToFourHundred) {
    basTONGUE::SetMessage(400, "last");
    basTONGUE::SetMessage(401, "beyond");
    basTONGUE::SetMessage(-1, "before");
    EXPECT_EQ(basTONGUE::gMSG(400), "last");
    // Numbers 0 to 400 make 401 entries; writing to 401 or -1 must neither grow the list nor fail.
    EXPECT_EQ(basTONGUE::state().gMSG.size(), 401);
}

TEST_F(ExtenderMain, TheLanguageIndexIsThePositionOfTheCode) {
    writeLanguage("DE");
    writeLanguage("EN");
    basTONGUE::ListLanguages();
    const QStringList &codes = basTONGUE::state().gTongueCodes;
    ASSERT_EQ(codes.size(), 3);
    // Starts at 1 because position 0 is not one of the two language files; it is also the answer
    // for a code that is not found.
    for (qsizetype i = 1; i < codes.size(); ++i) {
        basMAIN::state().gTongue = codes[i];
        basMAIN::FindLanguageIndex();
        EXPECT_EQ(basMAIN::state().gTongueIndex, i);
    }
    // "RU" has no file here, and "en" misses "EN" because this comparison, unlike the one for the
    // settings file, heeds letter case.
    for (const char *code : {"RU", "en", ""}) {
        basMAIN::state().gTongue = code;
        basMAIN::FindLanguageIndex();
        EXPECT_EQ(basMAIN::state().gTongueIndex, 0) << code;
    }
}
