// The video-wall program started as main() starts it (VideoWallApp::WinMain) with each of the
// table's bad files in place of its per-user config.ini.  The window shows on the fallback for a
// missing file within ordinary time, the entry is never changed: a file that is there but cannot
// be read is told once at start and left as it is at the end, and the save at the end that cannot
// replace a copy it read is told in a box naming the file.
#include "videowall/tests/videowall_test_support.h"

#include "testkit/bad_files.h"
#include "testkit/box_count.h"

namespace {

// CPU time of the start; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class VideoWallBadFiles : public VideoWallProgramTest, public ::testing::WithParamInterface<BadFiles::Case> {
  protected:
    QStringList boxes() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }
    qsizetype boxesStartingWith(const QString &start) const { return ::boxesStartingWith(dialogs, start); }
};

} // namespace

TEST_P(VideoWallBadFiles, ConfigIni) {
    // A first start leaves the English language file beside the program, as it ships.
    start();
    app.reset();
    writeConfig("g_iIndex_BaudRate=3\r\n");
    const QString path = userFile(QStringLiteral("config.ini"));
    const QByteArray before = BadFiles::replace(GetParam().kind, path, fileBytes(path));

    make();
    const qint64 cpuStart = BadFiles::threadCpuMs();
    EXPECT_TRUE(app->WinMain());
    EXPECT_LT(BadFiles::threadCpuMs() - cpuStart, kOrdinaryMs);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(app->store.settings.g_iIndex_BaudRate, GetParam().readable ? 3 : 7);
    EXPECT_EQ(BadFiles::fingerprint(path), before);
    // Read twice at start, told once: the file, its reason and that it stays as it is.
    const QString unread = "Failed reading the config file\n" + path + ": ";
    const QString leftAsFound =
        "The program leaves this file as it is and will not save its settings over it.";
    EXPECT_EQ(boxesTellingOneFile(dialogs, unread, leftAsFound), GetParam().readable ? 0 : 1)
        << boxes().join(" | ").toStdString();

    window().close(); // the end of the program writes config.ini
    const QString unsaved = "Failed saving the config file\n" + path + ": ";
    EXPECT_EQ(boxesStartingWith(unsaved), GetParam().readable && !GetParam().writable ? 1 : 0)
        << boxes().join(" | ").toStdString();
    if (GetParam().readable && GetParam().writable) {
        EXPECT_TRUE(fileBytes(path).contains("g_iIndex_BaudRate="));
    } else {
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
    // The copy beside the program is written all the same.
    EXPECT_TRUE(fileBytes(programFile(QStringLiteral("config.ini"))).contains("g_iIndex_BaudRate="));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         VideoWallBadFiles,
                         ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto &info) { return BadFiles::identifier(info.param); });
