// The multiviewer started as a user starts it (StartMultiviewer, as main() does) with each of the
// table's bad files in place of its user settings, its device models or its layouts.  The window
// shows on the fallback for a missing file within ordinary time, the entry is never changed: a
// settings file that cannot be read is told once at start and left as it is at the end, and the
// settings save at the end that cannot replace a file it read is told in a box naming the file.
#include "multiviewer/main_models.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "testkit/bad_files.h"
#include "testkit/box_count.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// CPU time of the start; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class MultiviewerFiles : public MainTest::MainWindow {
  protected:
    // Starts the program on its own settings file, as a user does, within ordinary CPU time.
    frmMAIN &startTimed() {
        const qint64 start = BadFiles::threadCpuMs();
        form = StartMultiviewer({QStringLiteral("/s")});
        form->Timer_POLL->stop();
        EXPECT_LT(BadFiles::threadCpuMs() - start, kOrdinaryMs);
        EXPECT_TRUE(form->isVisible());
        return *form;
    }

    QString userSettings() const {
        return userFolder() + QStringLiteral("/Kestro/Multiviewer/Veltaro_Multi.ini");
    }

    qsizetype boxesStartingWith(const QString &start) const { return ::boxesStartingWith(dialogs, start); }
};

class MultiviewerBadFiles : public MultiviewerFiles, public ::testing::WithParamInterface<BadFiles::Case> {
  protected:
    QByteArray spoil(const QString &path, const QByteArray &good) {
        return BadFiles::replace(GetParam().kind, path, good);
    }
};

} // namespace

TEST_P(MultiviewerBadFiles, UserSettings) {
    const QByteArray before = spoil(userSettings(), MainTest::utf8File({"ComPort=7"}));
    frmMAIN &f = startTimed();
    EXPECT_EQ(g().gComPort, GetParam().readable ? 7 : 1);
    EXPECT_EQ(BadFiles::fingerprint(userSettings()), before);
    // Told once the window is up: the file, its reason and that it stays as it is.
    const QString unread = "Ошибка чтения файла\n" + userSettings() + ": ";
    const QString leftAsFound = "Программа оставит этот файл как есть и не сохранит в него настройки.";
    const auto told = [&] { return boxesTellingOneFile(dialogs, unread, leftAsFound); };
    if (!GetParam().readable) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return told() > 0; }, 5000));
    }
    EXPECT_EQ(told(), GetParam().readable ? 0 : 1);

    // Closing the window saves the settings.
    f.close();
    const QString unsaved = "Настройки не удалось сохранить\n" + userSettings() + ": ";
    EXPECT_EQ(boxesStartingWith(unsaved), GetParam().readable && !GetParam().writable ? 1 : 0);
    if (GetParam().readable && GetParam().writable) {
        EXPECT_TRUE(MainTest::readFile(userSettings()).contains("ComPort="));
    } else {
        EXPECT_EQ(BadFiles::fingerprint(userSettings()), before);
    }
    EXPECT_EQ(told(), GetParam().readable ? 0 : 1);
}

TEST_P(MultiviewerBadFiles, ModelsAndLayouts) {
    const QString models = programFolder() + QLatin1Char('/') + QLatin1String(MAIN::kModelsFileName);
    const QString layouts = programFolder() + QLatin1Char('/') + QLatin1String(MAIN::kLayoutsFileName);
    const QByteArray modelsBefore = spoil(models, MainTest::readFile(models));
    const QByteArray layoutsBefore = spoil(layouts, MainTest::readFile(layouts));
    frmMAIN &f = startTimed();
    // Only the built-in default model and the empty layout entry stand without their files.
    EXPECT_EQ(g().gModels.size() > 1, GetParam().readable);
    EXPECT_EQ(g().gLayouts.size() > 1, GetParam().readable);
    f.close();
    EXPECT_EQ(BadFiles::fingerprint(models), modelsBefore);
    EXPECT_EQ(BadFiles::fingerprint(layouts), layoutsBefore);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         MultiviewerBadFiles,
                         ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto &info) { return BadFiles::identifier(info.param); });

// A settings file named on the command line in a folder not made yet is a missing file, not one
// that cannot be read: the window starts on the defaults without a box, and only the save at the
// end, which finds no folder to write into, is told.
TEST_F(MultiviewerFiles, ASettingsFileInAFolderNotMadeYetIsMissingNotUnreadable) {
    const QString path = userFolder() + QStringLiteral("/not made yet/Veltaro_Multi.ini");
    form = StartMultiviewer({QStringLiteral("/s"), QStringLiteral("/i:") + path});
    form->Timer_POLL->stop();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(g().gComPort, 1);
    QCoreApplication::processEvents(); // what the window posted once up
    form->close();
    QStringList boxes;
    for (const Forms::DialogRequest &r : dialogs.requests())
        boxes << r.prompt;
    EXPECT_EQ(boxes, QStringList{"Настройки не удалось сохранить\n" + path + ": No such file or directory"})
        << boxes.join(" | ").toStdString();
}

// A save of the settings killed part-way left its temporary file; the next start removes it, and
// only what its own saves leave.
TEST_F(MultiviewerFiles, AStartRemovesWhatKilledSavesOfItsFilesLeft) {
    const QString folder = QFileInfo(userSettings()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stale = folder + "/.Veltaro_Multi.ini.k3j9a.tmp";
    const QString others = folder + "/.notes.txt.b2.tmp";
    for (const QString &path : {stale, others}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ComPort=7\r\n");
    }
    startTimed();
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(others));
}

// A new account whose per-user folder cannot be made (a file where ~/.config should be): the save
// at the end tells which file could not be saved and the folder in the way, in the window's
// language; only the system's reason stays as the system words it.
TEST_F(MultiviewerFiles, ASaveIntoAFolderThatCannotBeMadeIsToldInTheWindowsLanguage) {
    for (const char *name : {"Veltaro Multiviewer_RU.lng", "Veltaro Multiviewer_EN.lng"}) {
        QFile::remove(programFolder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/") + QLatin1String(name),
                                programFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
    const QString base = m_folder.path() + QStringLiteral("/.config");
    writeFile(base, "a file where the folder should be");
    AppFolders::setUserFolder(base);
    const QString path = base + QStringLiteral("/Kestro/Multiviewer/Veltaro_Multi.ini");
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
    for (const auto &c : cases) {
        const qsizetype before = dialogs.requests().size();
        form = StartMultiviewer({QStringLiteral("/s"), QLatin1String(c.language)});
        form->Timer_POLL->stop();
        QCoreApplication::processEvents(); // what the window posted once up
        form->close();
        EXPECT_EQ(boxTextsSince(dialogs, before), QStringList{c.box}) << c.language;
        form.reset();
    }
}
