// The switcher's OSD and scenario files against the table of bad files (config.ini and the
// language file are tried through the whole matrix program, in matrix/tests/bad_files_test.cpp).
// Each read falls back as for a missing file within ordinary time, never changes the entry, and a
// save that cannot replace it is told.
#include "switcher/files/osd_config_file.h"
#include "switcher/files/scenario_file.h"
#include "switcher/tests/test_support.h"
#include "testkit/bad_files.h"
#include "testkit/log_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// CPU time of a read; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class SwitcherBadFiles : public ::testing::TestWithParam<BadFiles::Case> {
  protected:
    // Puts the bad file at path in place of the good one it had.
    void spoil(const QString &path) { m_before = BadFiles::replace(GetParam().kind, path, fileBytes(path)); }

    QTemporaryDir m_user;
    QByteArray m_before;
    qint64 m_cpuStart = 0;
};

} // namespace

TEST_P(SwitcherBadFiles, OsdFile) {
    const QString path = m_user.filePath("wall.osd");
    OsdSettings osd;
    osd.OSD_ALPHA = 7;
    QString language = "English";
    ASSERT_TRUE(OsdConfigFile::ExportOsdConfigFile(path, osd, language, {"first line"}));
    spoil(path);
    LogCapture log;
    OsdSettings read;
    m_cpuStart = BadFiles::threadCpuMs();
    const std::optional<QStringList> lines = OsdConfigFile::ImportOsdConfigFile(path, read, language);
    EXPECT_LT(BadFiles::threadCpuMs() - m_cpuStart, kOrdinaryMs);
    EXPECT_EQ(lines.has_value(), GetParam().readable);
    EXPECT_EQ(read.OSD_ALPHA, GetParam().readable ? 7 : 0);
    EXPECT_EQ(BadFiles::fingerprint(path), m_before);

    EXPECT_EQ(OsdConfigFile::ExportOsdConfigFile(path, osd, language, {"second"}), GetParam().writable);
    if (!GetParam().writable) {
        EXPECT_TRUE(log.text().contains(path)) << log.text().toStdString();
        EXPECT_EQ(BadFiles::fingerprint(path), m_before);
    }
}

TEST_P(SwitcherBadFiles, ScenarioFile) {
    const QString path = m_user.filePath("Config_TVWall.ini");
    WallLayoutHeader header;
    header.valid = true;
    header.panelCount = 1;
    header.rows = 3;
    ASSERT_EQ(WriteWallSceneSlot(path, 0, header, {PanelRecord{}}), SceneFile::WriteStatus::Written);
    spoil(path);
    LogCapture log;
    WallLayoutHeader read;
    std::vector<PanelRecord> records;
    m_cpuStart = BadFiles::threadCpuMs();
    EXPECT_EQ(ReadWallSceneSlot(path, 0, read, records), GetParam().readable);
    EXPECT_LT(BadFiles::threadCpuMs() - m_cpuStart, kOrdinaryMs);
    EXPECT_EQ(read.rows, GetParam().readable ? 3 : 0);
    EXPECT_EQ(BadFiles::fingerprint(path), m_before);

    // A slot is written into the old file's bytes: a file that cannot be read is not replaced
    // either, or its other slots would be lost.
    const bool replaceable = GetParam().readable && GetParam().writable;
    EXPECT_EQ(WriteWallSceneSlot(path, 1, header, {PanelRecord{}}) == SceneFile::WriteStatus::Written,
              replaceable);
    if (!replaceable) {
        EXPECT_TRUE(log.text().contains(path)) << log.text().toStdString();
        EXPECT_EQ(BadFiles::fingerprint(path), m_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table,
                         SwitcherBadFiles,
                         ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto &info) { return BadFiles::identifier(info.param); });
