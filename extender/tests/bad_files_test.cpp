// The extender started as a user starts it (StartExtender, as main() does) with each of the table's
// bad files in place of its settings file or a language file.  The window shows on the fallback
// for a missing file within ordinary time, the entry is never changed: a settings file that cannot
// be read is told once at start and left as it is at the end, and the settings save at the end
// that cannot replace a file it read is told in a box naming the file.
#include "extender/tests/main_window_fixture.h"

#include "platform/dialogs.h"
#include "testkit/bad_files.h"
#include "testkit/box_count.h"

#include <QDir>
#include <QFileInfo>

namespace {

// CPU time of the start; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class ExtenderBadFiles : public MainWindowTest, public ::testing::WithParamInterface<BadFiles::Case> {
  protected:
    QByteArray spoil(const QString &path, const QByteArray &good) {
        return BadFiles::replace(GetParam().kind, path, good);
    }

    // Starts the program as a user does, within ordinary CPU time.
    void startTimed(const QStringList &commandLine = {}) {
        const qint64 start = BadFiles::threadCpuMs();
        openWindow(commandLine);
        EXPECT_LT(BadFiles::threadCpuMs() - start, kOrdinaryMs);
        EXPECT_TRUE(window->isVisible());
    }

    qsizetype boxesStartingWith(const QString &start) const { return ::boxesStartingWith(dialogs, start); }

    Forms::ScriptedDialogs dialogs;
};

} // namespace

TEST_P(ExtenderBadFiles, SettingsFile) {
    const QString path = basMAIN::SettingsPath();
    const QByteArray before = spoil(path, "\xEF\xBB\xBFMainX=120\r\nTongue=EN\r\n");
    installLanguageFiles();
    startTimed();
    // The language the file names, else Russian.
    EXPECT_EQ(basMAIN::state().gTongue, GetParam().readable ? "EN" : "RU");
    EXPECT_EQ(basTONGUE::gMSG(27), GetParam().readable ? "About the program" : "Сведения о программе");
    EXPECT_EQ(BadFiles::fingerprint(path), before);
    // Told once the window is up, in the language it starts in.
    const QString unread =
        "Файл настроек не удалось прочитать. Программа оставит его как есть и не сохранит в него "
        "настройки.\n" +
        path + ": ";
    if (!GetParam().readable) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxesStartingWith(unread) > 0; }, kWaitMs));
    }
    EXPECT_EQ(boxesStartingWith(unread), GetParam().readable ? 0 : 1);

    // Closing the window saves the settings.
    window->close();
    const QString unsaved = "The settings could not be saved\n" + path + ": ";
    EXPECT_EQ(boxesStartingWith(unsaved), GetParam().readable && !GetParam().writable ? 1 : 0);
    if (GetParam().readable && GetParam().writable) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("MainX="));
    } else {
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
    EXPECT_EQ(boxesStartingWith(unread), GetParam().readable ? 0 : 1);
}

TEST_P(ExtenderBadFiles, LanguageFile) {
    const QString path = programFolder + "/Veltaro_QLXx-300HB_EN.lng";
    const QByteArray before = spoil(
        path, "\xEF\xBB\xBF;test file\r\nLanguage=Language EN\r\nMessage=MSG(2)\r\nCaption=Link OK\r\n");
    startTimed({"/l:EN"});
    // The language is listed and its texts taken, else the window stays in the built-in Russian.
    EXPECT_EQ(window->lstTONGUE->count(), GetParam().readable ? 1 : 0);
    EXPECT_EQ(basTONGUE::gMSG(2), GetParam().readable ? "Link OK" : "Связь в норме");
    window->close();
    EXPECT_EQ(BadFiles::fingerprint(path), before);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         ExtenderBadFiles,
                         ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto &info) { return BadFiles::identifier(info.param); });

// A save of the settings killed part-way left its temporary file; the next start removes it, and
// only what its own saves leave.
TEST_F(MainWindowTest, AStartRemovesWhatKilledSavesOfItsFilesLeft) {
    const QString folder = QFileInfo(basMAIN::SettingsPath()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stale = folder + "/.QLXx-3000HB.ini.k3j9a.tmp";
    const QString others = folder + "/.notes.txt.b2.tmp";
    for (const QString &path : {stale, others}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("MainX=120\r\n");
    }
    openWindow();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(others));
}

// A new account whose per-user folder cannot be made (a file where ~/.config should be): the save
// at the end tells which file could not be saved and the folder in the way, in the window's
// language; only the system's reason stays as the system words it.
TEST_F(MainWindowTest, ASaveIntoAFolderThatCannotBeMadeIsToldInTheWindowsLanguage) {
    installLanguageFiles();
    const QString base = temp.path() + "/.config";
    QFile place(base);
    ASSERT_TRUE(place.open(QIODevice::WriteOnly));
    place.write("a file where the folder should be");
    place.close();
    AppFolders::setUserFolder(base);
    const QString path = base + "/Kestro/QLXx-3000HB/QLXx-3000HB.ini";
    const struct {
        const char *language;
        QString box;
    } cases[] = {
        {"/l:RU",
         "Настройки не удалось сохранить\n" + path + ": не удалось создать папку " + base +
             ": Not a directory"},
        {"/l:EN",
         "The settings could not be saved\n" + path + ": could not make the folder " + base +
             ": Not a directory"},
    };
    Forms::ScriptedDialogs dialogs;
    for (const auto &c : cases) {
        const qsizetype before = dialogs.requests().size();
        openWindow({QString::fromLatin1(c.language)});
        window->close();
        EXPECT_EQ(boxTextsSince(dialogs, before), QStringList{c.box}) << c.language;
        window.reset();
    }
}
