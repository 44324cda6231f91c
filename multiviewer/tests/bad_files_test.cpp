// The multiviewer's files against the table of bad files: the user settings, the device models
// and the layouts.  Each read falls back as for a missing file within ordinary time and never
// changes the entry; a settings save that cannot replace the file is told in the log.
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_models.h"
#include "multiviewer/main_settings.h"
#include "multiviewer/tests/main_test_support.h"
#include "testkit/bad_files.h"
#include "testkit/log_capture.h"


#include <gtest/gtest.h>

namespace {

using MAIN::g;

// CPU time of a read; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class MultiviewerBadFiles : public MainTest::FreshMain, public ::testing::WithParamInterface<BadFiles::Case> {
protected:
    // Puts the bad file of this case at path, made from the good bytes.
    QByteArray spoil(const QString& path, const QByteArray& good)
    {
        QDir().mkpath(QFileInfo(path).path());
        BadFiles::make(GetParam().kind, path, good);
        return BadFiles::fingerprint(path);
    }

    // Runs the reader and checks that it cost ordinary time.
    static void timed(const std::function<void()>& read)
    {
        const qint64 start = BadFiles::threadCpuMs();
        read();
        EXPECT_LT(BadFiles::threadCpuMs() - start, kOrdinaryMs);
    }

    static QByteArray shipped(const char* name)
    {
        return MainTest::readFile(QStringLiteral(VELTARO_SOURCE_DIR "/resources/") + QLatin1String(name));
    }
};

} // namespace

TEST_P(MultiviewerBadFiles, UserSettings)
{
    const QString path = userFolder() + QStringLiteral("/Kestro/Multiviewer/Veltaro_Multi.ini");
    const QByteArray before = spoil(path, MainTest::utf8File({"ComPort=7"}));
    timed(MAIN::LoadUserSettings);
    EXPECT_EQ(g().gComPort, GetParam().readable ? 7 : 1);
    EXPECT_EQ(BadFiles::fingerprint(path), before);

    LogCapture log;
    EXPECT_EQ(MAIN::SaveUserSettings(), GetParam().writable);
    if (!GetParam().writable) {
        EXPECT_TRUE(log.text().contains("cannot write " + path)) << log.text().toStdString();
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
}

TEST_P(MultiviewerBadFiles, ModelsAndLayouts)
{
    const QString models = programFolder() + QLatin1Char('/') + QLatin1String(MAIN::kModelsFileName);
    const QString layouts = programFolder() + QLatin1Char('/') + QLatin1String(MAIN::kLayoutsFileName);
    const QByteArray modelsBefore = spoil(models, shipped(MAIN::kModelsFileName));
    const QByteArray layoutsBefore = spoil(layouts, shipped(MAIN::kLayoutsFileName));
    timed([] {
        MAIN::LoadModels();
        MAIN::BuildLayouts();
    });
    // Only the built-in default model and the empty layout entry stand without their files.
    EXPECT_EQ(g().gModels.size() > 1, GetParam().readable);
    EXPECT_EQ(g().gLayouts.size() > 1, GetParam().readable);
    EXPECT_EQ(BadFiles::fingerprint(models), modelsBefore);
    EXPECT_EQ(BadFiles::fingerprint(layouts), layoutsBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, MultiviewerBadFiles, ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto& info) { return BadFiles::identifier(info.param); });
