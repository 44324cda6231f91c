// What the matrix program leaves of its settings files, started as main() starts it: config.ini,
// which holds the password digests and the module's login, readable by the user alone, no
// temporary file of a save that was killed part-way, and a box where the end cannot save it.
#include "matrix/tests/matrix_test_support.h"

#include "switcher/tests/end_by_window_close.h"
#include "switcher/toolkit/caption_frame.h"

#include "testkit/user_file_rights.h"

#include <QDir>
#include <QScopeGuard>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void makeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(MatrixProgramTest, ConfigIniIsNarrowedToItsOwnerWhenTheEndWritesIt) {
    writeConfig("g_AppAutoConnectFlag=0\r\nModulePassword=qorvu\r\n");
    const QString path = userFile(QStringLiteral("config.ini"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    start();
    window().close();
    EXPECT_TRUE(fileBytes(path).contains("CryptInfo_Admin="));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(MatrixProgramTest, AStartRemovesWhatKilledSavesOfItsFilesLeft) {
    const QString stale[] = {userFile(".config.ini.k3j9a.tmp"), programFile(".Language-English.ini.1z.tmp")};
    for (const QString &path : stale)
        makeFile(path, "[USER-DATA]\r\nModulePassword=qorvu\r\n");
    // Another program's file beside the program stays.
    const QString others = programFile(".Config_Other.ini.b2.tmp");
    makeFile(others, "theirs");
    start();
    for (const QString &path : stale)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(others));
}

// The caption's close button ends the program, which writes config.ini; where it cannot (the file
// read-only, or its folder gone, a file in its place), a box names the file and the reason (the
// folder that could not be made again).
TEST_F(MatrixProgramTest, ASaveAtTheEndThatFailsIsToldInABox) {
    const QString path = userFile(QStringLiteral("config.ini"));
    const struct {
        const char *what;
        std::function<void()> spoil;
        std::function<void()> mend;
        QString reason;
    } cases[] = {
        {"read-only file",
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0); },
         [&] { ::chmod(QFile::encodeName(path).constData(), 0644); },
         "read-only"},
        {"folder gone",
         [&] {
             ASSERT_TRUE(QDir(m_user.path()).removeRecursively());
             makeFile(m_user.path(), "a file where the folder was");
         },
         [&] {
             QFile::remove(m_user.path());
             QDir().mkpath(m_user.path());
         },
         "could not make the folder " + m_user.path() + ": Not a directory"},
    };
    for (const auto &c : cases) {
        writeConfig("g_AppAutoConnectFlag=0\r\n");
        start();
        c.spoil();
        const QStringList before = dialogTexts();
        QTest::mouseClick(
            &window(), Qt::LeftButton, Qt::NoModifier, CaptionButtonRect(window().width(), 0).center());
        EXPECT_EQ(quits, 1) << c.what;
        const QStringList told = dialogTexts().mid(before.size());
        EXPECT_EQ(told, QStringList{"Save config file fail!\n" + path + ": " + c.reason}) << c.what;
        endProgram();
        quits = 0;
        c.mend();
    }
}

// A new account whose per-user folder cannot be made (a file where ~/.config should be), beside a
// program folder the user may not write, with the Russian texts shipped there.  What the start
// cannot write (config.ini on a first start, the English texts) is told in one box, the folder in
// the way said once, in the language the program starts in: only the system's reason stays as the
// system words it.
TEST_F(MatrixProgramTest, APerUserFolderThatCannotBeMadeIsToldInOneBoxAtStart) {
    const QString base = m_user.path() + "/.config";
    makeFile(base, "a file where the folder should be");
    const QString folder = base + "/Kestro/Matrix";
    installShippedLanguages();
    const UserFileRights asAUser;
    ASSERT_TRUE(asAUser.binding());
    ASSERT_EQ(::chmod(QFile::encodeName(m_program.path()).constData(), 0555), 0);
    const auto writable =
        qScopeGuard([&] { ::chmod(QFile::encodeName(m_program.path()).constData(), 0755); });
    const struct {
        bool russianSystem;
        QString box;
    } cases[] = {
        // No language chosen yet: a first start, which writes config.ini at once.
        {false,
         "Save config file fail!\n" + folder + "/config.ini, " + folder +
             "/Language-English.ini: could not make the folder " + base + ": Not a directory"},
        {true,
         "Не удалось сохранить файл настроек!\n" + folder +
             "/Language-English.ini: не удалось создать папку " + base + ": Not a directory"},
    };
    for (const auto &c : cases) {
        findFoldersAsMainDoes(base);
        make();
        app->store.systemLanguageIsRussian = c.russianSystem;
        const qsizetype before = dialogTexts().size();
        start();
        EXPECT_EQ(dialogTexts().mid(before), QStringList{c.box});
        endProgram();
    }
}

// A new account: no per-user settings folder yet, not even its base (~/.config), and the
// config.ini an installation ships beside the program.  The language a user chooses is saved as
// the window closes, without a box, in the program's per-user folder, made with the folders above
// it the user's alone, and the next start, which reads that copy first, opens in it.
TEST_F(MatrixProgramTest, OnANewAccountTheFirstSaveMakesThePerUserFolderForTheNextStart) {
    const QString home = m_user.path() + "/new-home";
    findFoldersAsMainDoes(home + "/.config");
    installShippedLanguages();
    makeFile(programFile("config.ini"), "[USER-DATA]\r\ng_AppAutoConnectFlag=0\r\n");
    const QString russian = QStringLiteral("Русский");
    start();
    ASSERT_EQ(app->store.userData.CurrentLanguage, "English");
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(russian));
    window().close();
    EXPECT_EQ(quits, 1);
    endProgram();
    EXPECT_EQ(dialogTexts(), QStringList());

    const QString config = home + "/.config/Kestro/Matrix/config.ini";
    EXPECT_TRUE(fileBytes(config).contains("\r\nCurrentLanguage=" + russian.toUtf8() + "\r\n"))
        << config.toStdString();
    for (const char *made : {"", "/.config", "/.config/Kestro", "/.config/Kestro/Matrix"})
        EXPECT_EQ(modeOf(home + made), 0700u) << made;

    start();
    EXPECT_EQ(app->store.userData.CurrentLanguage, russian);
}

// The program ended as a user ends it, its window closed while the application runs: where
// config.ini cannot be written (read-only, in a read-only folder), the box that tells so shows
// before the program ends, however the window was closed.  Alt+F4 held until the key repeats must
// not close the box the first press opened.
TEST_F(MatrixProgramTest, TheBoxOfASaveAtTheEndThatFailsShowsBeforeTheProgramEnds) {
    const QString path = userFile(QStringLiteral("config.ini"));
    for (const auto &close : kWindowCloses) {
        writeConfig("g_AppAutoConnectFlag=0\r\n");
        start();
        app->quit = [] { QCoreApplication::quit(); }; // as the program has it
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(m_user.path()).constData(), 0555), 0);
        const auto writable = qScopeGuard([&] {
            ::chmod(QFile::encodeName(m_user.path()).constData(), 0755);
            ::chmod(QFile::encodeName(path).constData(), 0644);
        });
        EXPECT_EQ(BoxShownAsTheWindowCloses(window(), close.how),
                  "Save config file fail!\n" + path + ": read-only")
            << close.what;
        endProgram();
    }
}
