// The extender started as a user starts it (StartExtender, as main() does) with each of the table's
// bad files in place of its settings file or a language file.  The window shows on the fallback
// for a missing file within ordinary time, the entry is never changed, and the settings save at
// the end that cannot replace the file is told in the log.
#include "extender/tests/main_window_fixture.h"

#include "testkit/bad_files.h"
#include "testkit/log_capture.h"

namespace {

// CPU time of the start; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class ExtenderBadFiles : public MainWindowTest, public ::testing::WithParamInterface<BadFiles::Case> {
protected:
    QByteArray spoil(const QString& path, const QByteArray& good)
    {
        return BadFiles::replace(GetParam().kind, path, good);
    }

    // Starts the program as a user does, within ordinary CPU time.
    void startTimed(const QStringList& commandLine = {})
    {
        const qint64 start = BadFiles::threadCpuMs();
        openWindow(commandLine);
        EXPECT_LT(BadFiles::threadCpuMs() - start, kOrdinaryMs);
        EXPECT_TRUE(window->isVisible());
    }
};

} // namespace

TEST_P(ExtenderBadFiles, SettingsFile)
{
    const QString path = basMAIN::SettingsPath();
    const QByteArray before = spoil(path, "\xEF\xBB\xBFMainX=120\r\nTongue=EN\r\n");
    installLanguageFiles();
    startTimed();
    // The language the file names, else Russian.
    EXPECT_EQ(basMAIN::state().gTongue, GetParam().readable ? "EN" : "RU");
    EXPECT_EQ(basTONGUE::gMSG(27), GetParam().readable ? "About the program" : "Сведения о программе");
    EXPECT_EQ(BadFiles::fingerprint(path), before);

    // Closing the window saves the settings.
    LogCapture log;
    window->close();
    if (GetParam().writable) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("MainX="));
    } else {
        EXPECT_TRUE(log.text().contains("cannot write " + path)) << log.text().toStdString();
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
}

TEST_P(ExtenderBadFiles, LanguageFile)
{
    const QString path = programFolder + "/Veltaro_QLXx-300HB_EN.lng";
    const QByteArray before =
        spoil(path, "\xEF\xBB\xBF;test file\r\nLanguage=Language EN\r\nMessage=MSG(2)\r\nCaption=Link OK\r\n");
    startTimed({"/l:EN"});
    // The language is listed and its texts taken, else the window stays in the built-in Russian.
    EXPECT_EQ(window->lstTONGUE->count(), GetParam().readable ? 1 : 0);
    EXPECT_EQ(basTONGUE::gMSG(2), GetParam().readable ? "Link OK" : "Связь в норме");
    window->close();
    EXPECT_EQ(BadFiles::fingerprint(path), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ExtenderBadFiles, ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto& info) { return BadFiles::identifier(info.param); });
