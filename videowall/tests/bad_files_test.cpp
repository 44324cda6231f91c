// The video-wall program started as main() starts it (VideoWallApp::WinMain) with each of the
// table's bad files in place of its per-user config.ini.  The window shows on the fallback for a
// missing file within ordinary time (a file that is there but cannot be read is told in the log),
// the entry is never changed, and the save at the end that cannot replace it is told in a box.
#include "videowall/tests/videowall_test_support.h"

#include "testkit/bad_files.h"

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

    window().close(); // the end of the program writes config.ini
    EXPECT_EQ(boxes().contains("Failed saving the config file"), !GetParam().writable)
        << boxes().join(" | ").toStdString();
    if (GetParam().writable) {
        EXPECT_TRUE(fileBytes(path).contains("g_iIndex_BaudRate="));
    } else {
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VideoWallBadFiles, ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto &info) { return BadFiles::identifier(info.param); });
