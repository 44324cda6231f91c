// The multiviewer started as a user starts it (StartMultiviewer, as main() does) with each of the
// table's bad files in place of its user settings, its device models or its layouts.  The window
// shows on the fallback for a missing file within ordinary time, the entry is never changed, and
// the settings save at the end that cannot replace the file is told in the log.
#include "multiviewer/main_models.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "testkit/bad_files.h"
#include "testkit/log_capture.h"

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// CPU time of the start; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class MultiviewerBadFiles : public MainTest::MainWindow, public ::testing::WithParamInterface<BadFiles::Case> {
protected:
    QByteArray spoil(const QString& path, const QByteArray& good)
    {
        return BadFiles::replace(GetParam().kind, path, good);
    }

    // Starts the program on its own settings file, as a user does, within ordinary CPU time.
    frmMAIN& startTimed()
    {
        const qint64 start = BadFiles::threadCpuMs();
        form = StartMultiviewer({QStringLiteral("/s")});
        form->Timer_POLL->stop();
        EXPECT_LT(BadFiles::threadCpuMs() - start, kOrdinaryMs);
        EXPECT_TRUE(form->isVisible());
        return *form;
    }

    QString userSettings() const { return userFolder() + QStringLiteral("/Kestro/Multiviewer/Veltaro_Multi.ini"); }
};

} // namespace

TEST_P(MultiviewerBadFiles, UserSettings)
{
    const QByteArray before = spoil(userSettings(), MainTest::utf8File({"ComPort=7"}));
    frmMAIN& f = startTimed();
    EXPECT_EQ(g().gComPort, GetParam().readable ? 7 : 1);
    EXPECT_EQ(BadFiles::fingerprint(userSettings()), before);

    // Closing the window saves the settings.
    LogCapture log;
    f.close();
    if (GetParam().writable) {
        EXPECT_TRUE(MainTest::readFile(userSettings()).contains("ComPort="));
    } else {
        EXPECT_TRUE(log.text().contains("cannot write " + userSettings())) << log.text().toStdString();
        EXPECT_EQ(BadFiles::fingerprint(userSettings()), before);
    }
}

TEST_P(MultiviewerBadFiles, ModelsAndLayouts)
{
    const QString models = programFolder() + QLatin1Char('/') + QLatin1String(MAIN::kModelsFileName);
    const QString layouts = programFolder() + QLatin1Char('/') + QLatin1String(MAIN::kLayoutsFileName);
    const QByteArray modelsBefore = spoil(models, MainTest::readFile(models));
    const QByteArray layoutsBefore = spoil(layouts, MainTest::readFile(layouts));
    frmMAIN& f = startTimed();
    // Only the built-in default model and the empty layout entry stand without their files.
    EXPECT_EQ(g().gModels.size() > 1, GetParam().readable);
    EXPECT_EQ(g().gLayouts.size() > 1, GetParam().readable);
    f.close();
    EXPECT_EQ(BadFiles::fingerprint(models), modelsBefore);
    EXPECT_EQ(BadFiles::fingerprint(layouts), layoutsBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, MultiviewerBadFiles, ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto& info) { return BadFiles::identifier(info.param); });
