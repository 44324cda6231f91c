// The matrix program's files against the table of bad files: config.ini, a language file, an OSD
// file and the scenario file.  Each read falls back as for a missing file within ordinary time,
// never changes the entry, and a save that cannot replace it is told.
#include "switcher/osd_config_file.h"
#include "switcher/scenario_file.h"
#include "switcher/settings_store.h"
#include "switcher/tests/test_support.h"
#include "testkit/bad_files.h"
#include "testkit/log_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// CPU time of a read; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class MatrixBadFiles : public ::testing::TestWithParam<BadFiles::Case> {
protected:
    SettingsStore store()
    {
        SettingsStore s({m_user.path(), m_program.path()});
        s.systemLanguageIsRussian = false;
        s.hooks.showMessage = [this](const StoreMessage& message) { boxes << message.text; };
        return s;
    }

    // What a first start leaves: config.ini with a port of its own and the English file.
    void firstStart()
    {
        SettingsStore first = store();
        first.LoadLanguageAndConfig(8, 8);
        first.userData.LocalNetworkPort = 4321;
        ASSERT_TRUE(first.WriteConfigFile());
        boxes.clear();
    }

    // Puts the bad file at path in place of the good one it had.
    void spoil(const QString& path)
    {
        const QByteArray good = fileBytes(path);
        QFile::remove(path);
        BadFiles::make(GetParam().kind, path, good);
        m_before = BadFiles::fingerprint(path);
    }

    QTemporaryDir m_user;
    QTemporaryDir m_program;
    QStringList boxes;
    QByteArray m_before;
    qint64 m_cpuStart = 0;
};

} // namespace

TEST_P(MatrixBadFiles, ConfigIni)
{
    firstStart();
    const QString path = m_user.filePath("config.ini");
    spoil(path);
    SettingsStore s = store();
    m_cpuStart = BadFiles::threadCpuMs();
    s.LoadLanguageAndConfig(8, 8);
    EXPECT_LT(BadFiles::threadCpuMs() - m_cpuStart, kOrdinaryMs);
    EXPECT_EQ(s.userData.LocalNetworkPort, GetParam().readable ? 4321 : 1901);
    EXPECT_EQ(BadFiles::fingerprint(path), m_before);

    EXPECT_EQ(s.SaveConfig(), GetParam().writable);
    EXPECT_EQ(boxes.contains("Save config file fail!"), !GetParam().writable);
    if (!GetParam().writable) {
        EXPECT_EQ(BadFiles::fingerprint(path), m_before);
    }
}

TEST_P(MatrixBadFiles, LanguageFile)
{
    firstStart();
    const QString path = m_program.filePath("Language-English.ini");
    writeFile(path, fileBytes(path).replace("Save config file fail!", "Could not save!"));
    spoil(path);
    SettingsStore s = store();
    m_cpuStart = BadFiles::threadCpuMs();
    s.LoadLanguageAndConfig(8, 8);
    EXPECT_LT(BadFiles::threadCpuMs() - m_cpuStart, kOrdinaryMs);
    EXPECT_EQ(s.language.text(u"Info_ConfigFile_SaveFail"),
              GetParam().readable ? "Could not save!" : "Save config file fail!");
    EXPECT_EQ(BadFiles::fingerprint(path), m_before);
}

TEST_P(MatrixBadFiles, OsdFile)
{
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

TEST_P(MatrixBadFiles, ScenarioFile)
{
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
    EXPECT_EQ(WriteWallSceneSlot(path, 1, header, {PanelRecord{}}) == SceneFile::WriteStatus::Written, replaceable);
    if (!replaceable) {
        EXPECT_TRUE(log.text().contains(path)) << log.text().toStdString();
        EXPECT_EQ(BadFiles::fingerprint(path), m_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MatrixBadFiles, ::testing::ValuesIn(BadFiles::cases()),
                         [](const auto& info) { return BadFiles::identifier(info.param); });
