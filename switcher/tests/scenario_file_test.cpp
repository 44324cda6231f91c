/*
 * Checks the storage of wall scenes at three levels: whole files through WriteWallSceneSlot and
 * ReadWallSceneSlot, raw bytes through SceneFile::readSlot, and single records through
 * encodePanelRecord and decodePanelRecord. headerOf and panelsOf build input that fits together,
 * and the fixture supplies the path of a temporary file. A slot's header lies at slot * 60 and its
 * records at 600 + slot * 83968, 328 bytes apiece. The first test lets Python's struct module read
 * the file as well, because a mistake made alike in encoder and decoder would survive a plain
 * round trip.
 */
#include "switcher/files/scenario_file.h"

#include "switcher/tests/python_oracle.h"
#include "switcher/tests/test_support.h"
#include "testkit/started_processes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The distance between the record areas of two slots: 256 records of 328 bytes. As a number
// written out here, it does not follow a change made in SceneFile.
constexpr qint64 kStride = 83968;

// Builds a header that agrees with panelsOf(rows * columns): panelCount is the product, and
// available is one less because panelsOf leaves its last panel inactive. For 2 by 2 the wall runs
// from -2 to 202 across and from 30 to 212 down. The cursor and selection fields are the same for
// any size.
WallLayoutHeader headerOf(int rows, int columns) {
    WallLayoutHeader header;
    header.wallLeft = -2;
    header.wallTop = 30;
    header.wallRight = 2 + columns * 100;
    header.wallBottom = 32 + rows * 90;
    header.rows = rows;
    header.columns = columns;
    header.available = rows * columns - 1;
    header.panelCount = rows * columns;
    header.cursorPanel = 1;
    header.selectedCount = 2;
    header.selectionColumns = 2;
    header.selectionRows = 1;
    header.cellWidth = 100;
    header.cellHeight = 90;
    header.valid = true;
    return header;
}

// Needs a count of at least 1, because the caption of panel 0 is replaced at the end. Many values
// depend on i, so a record read from its neighbour's place does not compare equal. marked and
// selected keep their defaults.
std::vector<PanelRecord> panelsOf(int count) {
    std::vector<PanelRecord> panels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PanelRecord &p = panels[static_cast<size_t>(i)];
        p.index = i;
        p.active = i + 1 < count;
        // Panels 0 and 1 form the one group, two columns by one row, with panel 0 as its anchor.
        p.spliced = p.groupMember = i < 2;
        p.groupAnchor = i == 0;
        p.detached = i == 1;
        p.innerWidthMm = 1200 + i;
        p.outerWidthMm = 1210 + i;
        p.caption = QStringLiteral("Screen %1").arg(i + 1);
        p.cellLeft = i * 100;
        p.cellBottom = 120;
        p.outputPort = i;
        // Runs against outputPort, so that swapping the two fields shows: panel 0 has 0 and 7.
        // From the ninth panel on the value is negative, which is simply stored and read back.
        p.inputPort = 7 - i;
        p.mirror = 2;
        // A negative value and one above the signed byte range: both must come back unchanged.
        // Read as a signed byte, 255 would turn into -1.
        p.bezelLeft = -4;
        p.bezelBottom = 255;
        p.anchorIndex = 0;
        p.groupColumns = 2;
        p.groupRows = 1;
        p.groupName = i < 2 ? QStringLiteral("CombineScreen") : QString();
        p.groupRight = 200;
        p.syncLock = i < 2;
        p.rowInGroup = 1;
        p.columnInGroup = i + 1;
    }
    panels[0].caption = QStringLiteral("Écran 1 \U0001F4FA"); // beyond Latin-1 and outside the BMP
    return panels;
}

// gtest builds a new fixture object for each test, so path() starts out without a file and no test
// sees what another one wrote.
class ScenarioFileTest : public ::testing::Test {
  protected:
    QString path() const { return m_dir.filePath("Config_TVWall.ini"); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ScenarioFileTest, ASlotRoundTripsAndPythonStructReadsTheSameOffsets) {
    // The check needs a separate Python process, so the test is skipped where none can be started.
    SKIP_WHERE_NO_PROCESS_CAN_START();
    const WallLayoutHeader header = headerOf(2, 2);
    const std::vector<PanelRecord> panels = panelsOf(4);
    ASSERT_EQ(WriteWallSceneSlot(path(), 9, header, panels), SceneFile::WriteStatus::Written);

    const QByteArray bytes = fileBytes(path());
    // The file ends right behind the last record written, at 600 + 755712 + 1312 = 757624 bytes.
    // The area of the last slot is not padded to its full 256 records.
    EXPECT_EQ(bytes.size(), 600 + 9 * kStride + 4 * 328);
    EXPECT_EQ(bytes.left(540), QByteArray(540, '\0')); // slots 0 to 8 have no header

    // The script spells out its own offsets. The header's 14 integers and one byte use 57 of its
    // 60 bytes. In a record the index and five flags end at byte 9, and the 3x skips padding so
    // that the next integer starts at 12. The texts at 28 and 200 take 100 bytes each, which is 50
    // UTF-16 units, and are cut at the first zero unit. The raw literal passes \0 on to Python as
    // an escape, not as a zero byte.
    const QJsonObject python = runPython(R"(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
header = struct.unpack_from('<14iB', data, 9 * 60)
def text(offset):
    raw = data[offset:offset + 100]
    units = [raw[i:i + 2] for i in range(0, 100, 2)]
    return b''.join(units[:units.index(b'\0\0')] if b'\0\0' in units else units).decode('utf-16-le')
records = []
for i in range(header[7]):
    base = 600 + 9 * 83968 + i * 328
    ints = struct.unpack_from('<i5B3x4i', data, base)
    records.append({
        'index': ints[0], 'flags': list(ints[1:6]), 'mm': list(ints[6:10]),
        'caption': text(base + 28),
        'cell': list(struct.unpack_from('<4i', data, base + 128)),
        'port': list(struct.unpack_from('<10i', data, base + 144)),
        'group': list(struct.unpack_from('<2B2x3i', data, base + 184)),
        'groupName': text(base + 200),
        'groupRect': list(struct.unpack_from('<4i', data, base + 300)),
        'tail': list(struct.unpack_from('<B3x2i', data, base + 316)),
    })
print(json.dumps({'header': list(header), 'records': records}))
)",
                                         {path()})
                                   .object();
    const QJsonArray h = python["header"].toArray();
    // headerOf(2, 2) in file order, worked out by hand: 202 is 2 + 2 * 100 and 212 is 32 + 2 * 90.
    // The closing 1 is the valid flag, the single byte behind the integers.
    const int32_t expectedHeader[] = {-2, 30, 202, 212, 2, 2, 3, 4, 1, 2, 2, 1, 100, 90, 1};
    ASSERT_EQ(h.size(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(h[i].toInt(), expectedHeader[i]) << "header field " << i;

    const QJsonArray records = python["records"].toArray();
    ASSERT_EQ(records.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const PanelRecord &p = panels[static_cast<size_t>(i)];
        const QJsonObject r = records[i].toObject();
        EXPECT_EQ(r["index"].toInt(), p.index);
        EXPECT_EQ(
            r["flags"].toArray(),
            (QJsonArray{int(p.active), int(p.marked), int(p.spliced), int(p.selected), int(p.detached)}));
        // The literal zeros here and below are fields that panelsOf leaves unset. They pin down
        // the places of the set ones between them.
        EXPECT_EQ(r["mm"].toArray(), (QJsonArray{p.innerWidthMm, p.outerWidthMm, 0, 0}));
        EXPECT_EQ(r["caption"].toString(), p.caption);
        EXPECT_EQ(r["cell"].toArray(), (QJsonArray{p.cellLeft, 0, 0, p.cellBottom}));
        // Ten integers from byte 144 on: mirror is the fourth, inputPort the sixth, bezelLeft the
        // seventh and bezelBottom the tenth.
        EXPECT_EQ(r["port"].toArray(), (QJsonArray{p.outputPort, 0, 0, 2, 0, p.inputPort, -4, 0, 0, 255}));
        EXPECT_EQ(
            r["group"].toArray(),
            (QJsonArray{int(p.groupMember), int(p.groupAnchor), p.anchorIndex, p.groupColumns, p.groupRows}));
        EXPECT_EQ(r["groupName"].toString(), p.groupName);
        EXPECT_EQ(r["groupRect"].toArray(), (QJsonArray{0, 0, 200, 0}));
        // The flag byte and its padding end at 320; the row and column fill the record up to 328.
        EXPECT_EQ(r["tail"].toArray(), (QJsonArray{int(p.syncLock), 1, i + 1}));
    }

    WallLayoutHeader readHeader;
    std::vector<PanelRecord> readPanels;
    ASSERT_TRUE(ReadWallSceneSlot(path(), 9, readHeader, readPanels));
    EXPECT_EQ(encodeWallLayoutHeader(readHeader), encodeWallLayoutHeader(header));
    EXPECT_EQ(readPanels, panels);
    EXPECT_FALSE(ReadWallSceneSlot(path(), 3, readHeader, readPanels)); // never written
}

TEST_F(ScenarioFileTest, WritingASlotKeepsEveryOtherByte) {
    // Slot 1 goes first, so the file already reaches beyond the area of slot 0, and the later
    // write of slot 0 must leave its size alone.
    ASSERT_EQ(WriteWallSceneSlot(path(), 1, headerOf(3, 3), panelsOf(9)), SceneFile::WriteStatus::Written);
    const QByteArray before = fileBytes(path());
    ASSERT_EQ(WriteWallSceneSlot(path(), 0, headerOf(2, 2), panelsOf(4)), SceneFile::WriteStatus::Written);
    const QByteArray after = fileBytes(path());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(60, 540), before.mid(60, 540));             // the other headers
    EXPECT_EQ(after.mid(600 + 4 * 328), before.mid(600 + 4 * 328)); // the rest of both record areas

    // Fewer panels later: the old trailing records stay in the file and are not read.
    ASSERT_EQ(WriteWallSceneSlot(path(), 1, headerOf(1, 2), panelsOf(2)), SceneFile::WriteStatus::Written);
    const QByteArray shrunk = fileBytes(path());
    EXPECT_EQ(shrunk.mid(600 + kStride + 2 * 328), before.mid(600 + kStride + 2 * 328));
    WallLayoutHeader header;
    std::vector<PanelRecord> panels;
    ASSERT_TRUE(ReadWallSceneSlot(path(), 1, header, panels));
    // The count in the new header decides how many records are read, although seven of the nine
    // old ones still follow in the file.
    EXPECT_EQ(panels.size(), 2u);
}

TEST_F(ScenarioFileTest, SlotsOutsideTheFileAndUnfitHeadersAreRefused) {
    const WallLayoutHeader header = headerOf(1, 1);
    const std::vector<PanelRecord> one = panelsOf(1);
    EXPECT_EQ(WriteWallSceneSlot(path(), 10, header, one), SceneFile::WriteStatus::Refused);
    EXPECT_EQ(WriteWallSceneSlot(path(), -1, header, one), SceneFile::WriteStatus::Refused);
    WallLayoutHeader invalid = header;
    invalid.valid = false;
    EXPECT_EQ(WriteWallSceneSlot(path(), 0, invalid, one), SceneFile::WriteStatus::Refused);
    // 16 * 17 = 272 panels exceed the 256 of a slot's area; the surplus records would run into the
    // next slot.
    WallLayoutHeader tooLarge = headerOf(16, 17); // a wall taken over from a device
    EXPECT_EQ(WriteWallSceneSlot(path(), 0, tooLarge, panelsOf(272)), SceneFile::WriteStatus::Refused);
    // The header announces 4 panels but one is handed over.
    EXPECT_EQ(WriteWallSceneSlot(path(), 0, headerOf(2, 2), one), SceneFile::WriteStatus::Refused);
    // A refusal has to come before the file is created, so not even an empty one may be there.
    EXPECT_FALSE(QFile::exists(path()));

    ASSERT_EQ(WriteWallSceneSlot(path(), 0, header, one), SceneFile::WriteStatus::Written);
    WallLayoutHeader read;
    std::vector<PanelRecord> panels;
    EXPECT_FALSE(ReadWallSceneSlot(path(), 10, read, panels));
    EXPECT_FALSE(ReadWallSceneSlot(path(), -1, read, panels));
    EXPECT_FALSE(ReadWallSceneSlot(m_dir.filePath("missing.ini"), 0, read, panels));
}

TEST_F(ScenarioFileTest, EverySlotOfTheTableReadsItsOwnLayoutAndNoSlotLiesPastIt) {
    // Slot 0 gets one panel and slot 9 gets ten. Reading starts after the last write, so a slot
    // damaged by a later one shows.
    for (int slot = 0; slot < SceneFile::kSlotCount; ++slot) {
        WallLayoutHeader header = headerOf(1, slot + 1);
        header.cursorPanel = slot;
        ASSERT_EQ(WriteWallSceneSlot(path(), slot, header, panelsOf(slot + 1)),
                  SceneFile::WriteStatus::Written)
            << slot;
    }
    for (int slot = 0; slot < SceneFile::kSlotCount; ++slot) {
        WallLayoutHeader header;
        std::vector<PanelRecord> panels;
        ASSERT_TRUE(ReadWallSceneSlot(path(), slot, header, panels)) << slot;
        EXPECT_EQ(header.columns, slot + 1) << slot;
        EXPECT_EQ(header.cursorPanel, slot);
        EXPECT_EQ(panels, panelsOf(slot + 1)) << slot;
    }

    // Past the ten headers lie the records: a slot 10 would take the first record's bytes for a
    // header.  Here they look like one, and the file is long enough for its records: still none.
    const SceneFile::Layout layout{2 * SceneFile::kRecordSize, 2};
    QByteArray file(qsizetype(SceneFile::kRecordAreaOffset + 11 * layout.recordStride), '\0');
    for (int slot = 0; slot < SceneFile::kSlotCount; ++slot) {
        file.replace(
            slot * SceneFile::kHeaderSize, SceneFile::kHeaderSize, encodeWallLayoutHeader(headerOf(1, 1)));
        file.replace(qsizetype(SceneFile::kRecordAreaOffset + slot * layout.recordStride),
                     SceneFile::kRecordSize,
                     QByteArray(SceneFile::kRecordSize, char('a' + slot)));
    }
    // A header of slot 10 would start at 10 * 60 = 600, where slot 0's first record begins. The
    // first 60 bytes of that record are therefore replaced with a well-formed header.
    file.replace(qsizetype(SceneFile::kRecordAreaOffset),
                 SceneFile::kHeaderSize,
                 encodeWallLayoutHeader(headerOf(1, 1)));
    for (int slot = 0; slot < SceneFile::kSlotCount; ++slot) {
        const std::optional<SceneFile::SlotBytes> read = SceneFile::readSlot(file, slot, layout);
        ASSERT_TRUE(read) << slot;
        // Leaves out the first 60 bytes, which in slot 0 hold the planted header. The other 268
        // carry the letter of the slot they belong to.
        EXPECT_EQ(read->records.mid(SceneFile::kHeaderSize),
                  QByteArray(SceneFile::kRecordSize - SceneFile::kHeaderSize, char('a' + slot)))
            << slot;
    }
    for (int slot : {SceneFile::kSlotCount, SceneFile::kSlotCount + 1, -1})
        EXPECT_FALSE(SceneFile::readSlot(file, slot, layout)) << slot;
}

TEST_F(ScenarioFileTest, HostileOrCutFilesReadAsEmptySlots) {
    struct Case {
        const char *what;
        int32_t panelCount;
        qint64 recordBytes;
    };
    // The 257 panels do have all their bytes in the file, so the count itself must cause the
    // refusal. The cut file needs 4 * 328 = 1312 bytes of records and has 1084.
    const Case cases[] = {
        {"more panels than a slot holds", 257, 257 * 328},
        {"a negative panel count", -1, 328},
        {"records cut short", 4, 3 * 328 + 100},
        {"no panels", 0, 0},
    };
    for (const Case &c : cases) {
        WallLayoutHeader header = headerOf(2, 2);
        header.panelCount = c.panelCount;
        // The 540 zero bytes take the place of headers 1 to 9, so the records start at 600.
        const QByteArray file =
            encodeWallLayoutHeader(header) + QByteArray(540, '\0') + QByteArray(c.recordBytes, '\x11');
        EXPECT_FALSE(SceneFile::readSlot(file, 0, SceneFile::kMatrixLayout)) << c.what;
    }
    const QByteArray shortHeader = encodeWallLayoutHeader(headerOf(1, 1)).left(59);
    EXPECT_FALSE(SceneFile::readSlot(shortHeader, 0, SceneFile::kMatrixLayout));
}

TEST_F(ScenarioFileTest, AFailedWriteLeavesTheOldFileWhole) {
    ASSERT_EQ(WriteWallSceneSlot(path(), 0, headerOf(2, 2), panelsOf(4)), SceneFile::WriteStatus::Written);
    const QByteArray before = fileBytes(path());
    {
        // The old file has 1912 bytes and the limit is 2912, while slot 5 would need 600 + 5 *
        // 83968 + 1312 = 421752. The write therefore cannot finish.
        const FileSizeLimit diskFull(before.size() + 1000);
        EXPECT_EQ(WriteWallSceneSlot(path(), 5, headerOf(2, 2), panelsOf(4)),
                  SceneFile::WriteStatus::OpenFailed);
    }
    EXPECT_EQ(fileBytes(path()), before);
    // A missing folder gives the same status; the writer does not make folders.
    EXPECT_EQ(WriteWallSceneSlot(m_dir.filePath("no/folder/x.ini"), 0, headerOf(1, 1), panelsOf(1)),
              SceneFile::WriteStatus::OpenFailed);
}

TEST(ScenarioRecords, TextFieldsKeepAtMostFortyNineUnitsAndNeverHalfAPair) {
    // 48 letters and a surrogate pair are 50 units, one too many. A cut at 49 would keep half the
    // pair, so the pair goes as a whole and 48 units remain. The 60 plain letters are cut to 49.
    PanelRecord record;
    record.caption = QString(48, u'a') + QString::fromUtf16(u"\U0001F600");
    record.groupName = QString(60, u'b');
    const PanelRecord decoded = decodePanelRecord(encodePanelRecord(record));
    EXPECT_EQ(decoded.caption, QString(48, u'a'));
    EXPECT_EQ(decoded.groupName, QString(49, u'b'));
    EXPECT_EQ(encodePanelRecord(record).size(), 328);

    // A field filled to its end without a terminator reads as a write would have left it.
    QByteArray unterminated = encodePanelRecord(PanelRecord{});
    // Sets the low bytes of the caption's 50 units, which start at byte 28, so that no zero unit
    // is left to end the text. The reader must stop by itself and not run on into the following
    // fields.
    for (int i = 0; i < 50; ++i)
        unterminated[28 + 2 * i] = 'c';
    EXPECT_EQ(decodePanelRecord(unterminated).caption, QString(49, u'c'));
    EXPECT_TRUE(decodePanelRecord(unterminated).groupName.isEmpty());
}
