// The layout file of the video-wall program: slots of 1024 records and the headers it trusts.
#include "videowall/wall_scene_file.h"

#include "testkit/qstring_printer.h"
#include "testkit/started_processes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets every count from the two sizes, so the header agrees with itself: wall(2, 3) has 6 screens,
// all in use. A refusal test then bends a single field or passes an odd size.
WallLayoutHeader wall(int rows, int columns) {
    WallLayoutHeader h;
    h.rows = rows;
    h.columns = columns;
    h.available = rows * columns;
    h.panelCount = rows * columns;
    h.cellWidth = 120;
    h.cellHeight = 68;
    h.valid = true;
    return h;
}

// Each record leads itself (anchorIndex is its own index), which keeps every leader inside the
// wall. Ports count from 1 while indices count from 0, so record 0 has port 1.
std::vector<PanelRecord> panels(int count) {
    std::vector<PanelRecord> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        records[std::size_t(i)].index = i;
        records[std::size_t(i)].outputPort = i + 1;
        records[std::size_t(i)].anchorIndex = i;
    }
    return records;
}

class WallSceneFileTest : public ::testing::Test {
  protected:
    // The fixture is built anew for each test, so the file does not exist until the test's first
    // write.
    QString path() const { return m_dir.filePath(SceneFile::kFileName); }
    QTemporaryDir m_dir;
};

TEST_F(WallSceneFileTest, SlotNineInANewFileSitsAfterNineFullSlotsAndReadsBack) {
    const WallLayoutHeader header = wall(2, 3);
    ASSERT_EQ(VideoWallProgram::WriteWallSceneSlot(path(), 9, header, panels(6)),
              SceneFile::WriteStatus::Written);
    // Ten headers of 60 bytes make the 600, and a full slot is 1024 records of 328 bytes, 335872
    // in all. The last slot is not padded: the file ends after its sixth record, at 3025416 bytes.
    EXPECT_EQ(QFile(path()).size(), 600 + 9 * 335872 + 6 * 328);

    // Reading raw offsets outside the program catches a layout error that the writer and reader
    // share, which a round trip would miss. The closing False means that the headers of slots 0 to
    // 8 are all zero bytes.
    if (kProcessesCanStart) { // python reads the slot where the program put it
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral(R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
rows, cols, avail, count = struct.unpack_from('<4i', data, 9 * 60 + 16)
first = struct.unpack_from('<i', data, 600 + 9 * 335872)[0]
print(rows, cols, avail, count, data[9 * 60 + 56], first, any(data[:9 * 60]))
)"),
                      path()});
        ASSERT_TRUE(python.waitForFinished(20000));
        EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), "2 3 6 6 1 0 False");
    }

    WallLayoutHeader read;
    std::vector<PanelRecord> records;
    ASSERT_TRUE(VideoWallProgram::ReadWallSceneSlot(path(), 9, read, records));
    EXPECT_EQ(read.columns, 3);
    EXPECT_EQ(records, panels(6));
    EXPECT_FALSE(VideoWallProgram::ReadWallSceneSlot(path(), 8, read, records)) << "a slot never written";
}

TEST_F(WallSceneFileTest, HeadersThatDescribeNoWallReadAsAnEmptySlot) {
    const struct {
        const char *what;
        WallLayoutHeader header;
        // Put into the last record's anchorIndex. In a 2 × 2 wall the leaders run from 0 to 3, so
        // 4 is the first one past the end.
        int leaderOfLast;
    } cases[] = {
        {"count is not rows x columns",
         [] {
             auto h = wall(2, 3);
             h.panelCount = 5;
             return h;
         }(),
         0},
        {"more than 32 rows",
         [] {
             // 33 × 1 is only 33 records, far below a slot's 1024, so the row limit itself is what
             // refuses it.
             auto h = wall(33, 1);
             return h;
         }(),
         0},
        {"no columns",
         [] {
             auto h = wall(2, 0);
             h.panelCount = 2;
             return h;
         }(),
         0},
        {"more screens in use than the wall has",
         [] {
             auto h = wall(2, 2);
             h.available = 5;
             return h;
         }(),
         0},
        {"a leader outside the wall", wall(2, 2), 4},
        {"a negative leader", wall(2, 2), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        std::vector<PanelRecord> written = panels(c.header.panelCount);
        if (!written.empty())
            written.back().anchorIndex = c.leaderOfLast;
        // The writer accepts these headers; it is the read that turns them down.
        ASSERT_EQ(VideoWallProgram::WriteWallSceneSlot(path(), 0, c.header, written),
                  SceneFile::WriteStatus::Written);
        // A 1 × 1 wall matches none of the cases, so a header or record list overwritten before
        // the refusal would show.
        WallLayoutHeader header = wall(1, 1);
        std::vector<PanelRecord> records = panels(1);
        EXPECT_FALSE(VideoWallProgram::ReadWallSceneSlot(path(), 0, header, records));
        EXPECT_EQ(header.rows, 1) << "the caller's header stays";
        EXPECT_EQ(records, panels(1)) << "the caller's records stay";
    }
    // 32 × 33 is 1056 records, 32 more than a slot holds; 32 × 32 fills it exactly and is still
    // written.
    WallLayoutHeader big = wall(32, 33);
    EXPECT_EQ(VideoWallProgram::WriteWallSceneSlot(path(), 1, big, panels(32 * 33)),
              SceneFile::WriteStatus::Refused);
    EXPECT_EQ(VideoWallProgram::WriteWallSceneSlot(path(), 1, wall(32, 32), panels(1024)),
              SceneFile::WriteStatus::Written);
}

} // namespace
