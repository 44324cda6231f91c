// What the video-wall program leaves of its settings files, started as main() starts it: both
// copies of config.ini, which hold the password digests, readable by the user alone; no temporary
// file of a save that was killed part-way; and one box for a save that neither copy took.
#include "videowall/tests/videowall_test_support.h"

#include "switcher/tests/end_by_window_close.h"

#include "testkit/box_count.h"
#include "testkit/user_file_rights.h"

#include <QScopeGuard>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void setMode(const QString &path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

} // namespace

TEST_F(VideoWallProgramTest, BothCopiesOfConfigIniAreNarrowedToTheirOwnerWhenTheEndWritesThem) {
    const QString copies[] = {userFile(QStringLiteral("config.ini")),
                              programFile(QStringLiteral("config.ini"))};
    for (const QString &path : copies) {
        writeFile(path, "[USER-DATA]\r\ng_iIndex_BaudRate=3\r\n");
        setMode(path, 0644);
    }
    start();
    window().close();
    for (const QString &path : copies) {
        EXPECT_TRUE(fileBytes(path).contains("CryptInfo_User=")) << path.toStdString();
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
    }
}

TEST_F(VideoWallProgramTest, AStartRemovesWhatKilledSavesOfItsFilesLeft) {
    const QString stale[] = {userFile(".config.ini.k3j9a.tmp"),
                             programFile(".config.ini.7.tmp"),
                             programFile(".Language-English.ini.1z.tmp")};
    for (const QString &path : stale)
        writeFile(path, "[USER-DATA]\r\nCryptInfo_User=0123\r\n");
    // Another program's file beside the program stays.
    const QString others = programFile(".Config_Other.ini.b2.tmp");
    writeFile(others, "theirs");
    start();
    for (const QString &path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(others));
}

// A new account: no per-user settings folder yet, not even its base (~/.config).  The language a
// user chooses is saved as the window closes, without a box, in the program's per-user folder,
// made with the folders above it the user's alone, and the next start opens in it.
TEST_F(VideoWallProgramTest, OnANewAccountTheFirstSaveMakesThePerUserFolderForTheNextStart) {
    const QString home = m_user.path() + "/new-home";
    findFoldersAsMainDoes(home + "/.config");
    const QString russian = QStringLiteral("Русский");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    start();
    ASSERT_EQ(app->store.settings.CurrentLanguage, "English");
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(russian));
    window().close();
    EXPECT_EQ(quits, 1);
    app.reset();
    QStringList boxes;
    for (const Forms::DialogRequest &r : dialogs.requests())
        boxes << r.prompt;
    EXPECT_EQ(boxes.join(" | "), QString());

    const QString config = home + "/.config/Kestro/Videowall/config.ini";
    EXPECT_TRUE(fileBytes(config).contains("\r\nCurrentLanguage=" + russian.toUtf8() + "\r\n"))
        << config.toStdString();
    for (const char *made : {"", "/.config", "/.config/Kestro", "/.config/Kestro/Videowall"})
        EXPECT_EQ(modeOf(home + made), 0700u) << made;

    start();
    EXPECT_EQ(app->store.settings.CurrentLanguage, russian);
}

TEST_F(VideoWallProgramTest, ASaveThatNeitherCopyTakesIsToldInOneBoxNamingBoth) {
    const QString copies[] = {userFile(QStringLiteral("config.ini")),
                              programFile(QStringLiteral("config.ini"))};
    for (const QString &path : copies) {
        writeFile(path, "[USER-DATA]\r\ng_iIndex_BaudRate=3\r\n");
        setMode(path, 0444);
    }
    start();
    const qsizetype before = dialogs.requests().size();
    window().close();
    ASSERT_EQ(dialogs.requests().size(), before + 1);
    EXPECT_EQ(dialogs.requests().constLast().prompt,
              "Failed saving the config file\n" + copies[0] + ", " + copies[1] + ": read-only");
}

// A per-user settings folder that cannot be made (a file where ~/.config should be): the copy
// beside the program is written, and the box names the per-user copy and the folder in the way.
TEST_F(VideoWallProgramTest, APerUserFolderThatCannotBeMadeIsNamedInTheBoxOfTheSave) {
    const QString base = m_user.path() + "/.config";
    writeFile(base, "a file where the folder should be");
    findFoldersAsMainDoes(base);
    start();
    window().close();
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().constLast().prompt,
              "Failed saving the config file\n" + base +
                  "/Kestro/Videowall/config.ini: could not make the folder " + base + ": Not a directory");
    EXPECT_TRUE(fileBytes(programFile(QStringLiteral("config.ini"))).contains("CryptInfo_User="));
}

// A new account whose per-user folder cannot be made (a file where ~/.config should be), beside a
// program folder the user may not write, with the Russian texts shipped there: the English texts
// cannot be written anywhere.
class FolderThatCannotBeMade : public VideoWallProgramTest {
  protected:
    void SetUp() override {
        writeFile(base, "a file where the folder should be");
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                        programFile(QStringLiteral("Language-Русский.ini"))));
        ASSERT_TRUE(m_asAUser.binding());
        setMode(m_program.path(), 0555);
    }
    void TearDown() override { ::chmod(QFile::encodeName(m_program.path()).constData(), 0755); }

    /// Starts the program on a system in Russian or not, as main() starts it there.
    void startOnSystem(bool russian) {
        findFoldersAsMainDoes(base);
        make();
        app->store.systemLanguageIsRussian = russian;
        start();
    }
    QStringList offered() {
        QStringList names;
        for (int k = 0; k < window().languageCombo()->count(); ++k)
            names << window().languageCombo()->itemText(k);
        return names;
    }

    const QString base = m_user.path() + "/.config";
    const QString folder = base + "/Kestro/Videowall";

  private:
    const UserFileRights m_asAUser;
};

// The start tells it in one box, the folder in the way said once, in the language the program starts
// in: only the system's reason stays as the system words it.
TEST_F(FolderThatCannotBeMade, TheStartTellsItInOneBoxInItsLanguage) {
    const struct {
        bool russianSystem;
        QString box;
    } cases[] = {
        {false,
         "Failed saving the config file\n" + folder + "/Language-English.ini: could not make the folder " +
             base + ": Not a directory"},
        {true,
         "Не удалось сохранить файл настроек\n" + folder +
             "/Language-English.ini: не удалось создать папку " + base + ": Not a directory"},
    };
    for (const auto &c : cases) {
        const qsizetype before = dialogs.requests().size();
        startOnSystem(c.russianSystem);
        EXPECT_EQ(boxTextsSince(dialogs, before), QStringList{c.box});
        app.reset();
    }
}

// Both languages stay offered, the one in force shown, and the other one switches the pages to its
// texts and back: English is the built-in texts, with or without their file.
TEST_F(FolderThatCannotBeMade, BothLanguagesStayOffered) {
    QStringList englishTabs;
    for (const bool russianSystem : {false, true}) {
        startOnSystem(russianSystem);
        const QString inForce = russianSystem ? QStringLiteral("Русский") : QStringLiteral("English");
        const QString other = russianSystem ? QStringLiteral("English") : QStringLiteral("Русский");
        EXPECT_EQ(offered(), (QStringList{"English", "Русский"}));
        EXPECT_EQ(window().languageCombo()->currentText(), inForce);
        const QStringList startTabs = tabs();
        if (!russianSystem)
            englishTabs = startTabs;
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(other));
        EXPECT_EQ(app->store.settings.CurrentLanguage, other);
        if (russianSystem) {
            EXPECT_EQ(tabs(), englishTabs);
        } else {
            EXPECT_EQ(tabs().constFirst(), "Коммутация");
        }
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(inForce));
        EXPECT_EQ(tabs(), startTabs);
        app.reset();
    }
}

// The program ended as a user ends it, its window closed while the application runs: where neither
// copy of config.ini can be written (read-only, in read-only folders), the box that tells so shows
// before the program ends, however the window was closed.  Alt+F4 held until the key repeats must
// not close the box the first press opened.
TEST_F(VideoWallProgramTest, TheBoxOfASaveAtTheEndThatFailsShowsBeforeTheProgramEnds) {
    const QString folders[] = {m_user.path(), m_program.path()};
    const QString copies[] = {userFile(QStringLiteral("config.ini")),
                              programFile(QStringLiteral("config.ini"))};
    for (const auto &close : kWindowCloses) {
        for (const QString &path : copies)
            writeFile(path, "[USER-DATA]\r\ng_iIndex_BaudRate=3\r\n");
        start();
        app->quit = [] { QCoreApplication::quit(); }; // as the program has it
        for (const QString &path : copies)
            setMode(path, 0444);
        for (const QString &folder : folders)
            setMode(folder, 0555);
        const auto writable = qScopeGuard([&] {
            for (const QString &folder : folders)
                ::chmod(QFile::encodeName(folder).constData(), 0755);
            for (const QString &path : copies)
                ::chmod(QFile::encodeName(path).constData(), 0644);
        });
        EXPECT_EQ(BoxShownAsTheWindowCloses(window(), close.how),
                  "Failed saving the config file\n" + copies[0] + ", " + copies[1] + ": read-only")
            << close.what;
        app.reset();
    }
}
