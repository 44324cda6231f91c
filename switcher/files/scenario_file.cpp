/*
 * Stores wall scenes in a binary file of numbered slots: fixed-size headers stand at the start,
 * and each slot has its own stretch of a later area for its panel records. A write runs from
 * WriteWallSceneSlot through the encoders to SceneFile::writeSlot, which patches one slot into the
 * bytes of the whole file and writes them back. A read goes the other way: SceneFile::readSlot
 * checks the slot before WallSceneSlotOf decodes it. Encoders and decoders share one offset table
 * per record type, so both directions agree on the layout.
 */
#include "switcher/files/scenario_file.h"

#include "platform/file_layer.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <span>
#include <utility>

Q_LOGGING_CATEGORY(lcSceneFile, "veltaro.switcher.scenefile")

namespace {

// Fields of the 60-byte slot header that the slot functions need themselves.
constexpr int kHeaderPanelCount = 28;
constexpr int kHeaderValid = 56;
// UTF-16 text fields of a record: 50 units, the last one always the terminator.
constexpr int kTextUnits = 50;

// Like the other field helpers, this does not check the offset: the caller must pass an array that
// already covers the whole field.
void putInt32(QByteArray &bytes, int offset, int32_t value) {
    qToLittleEndian<int32_t>(value, bytes.data() + offset);
}

int32_t getInt32(const QByteArray &bytes, int offset) {
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

void putFlag(QByteArray &bytes, int offset, bool value) {
    bytes[offset] = value ? 1 : 0;
}

bool getFlag(const QByteArray &bytes, int offset) {
    return bytes.at(offset) != 0;
}

// wchar_t is 4 bytes here: the 16-bit units are written one by one, little-endian.
void putText(QByteArray &bytes, int offset, const QString &text) {
    // A longer text is cut to 49 units. If the cut would fall inside a surrogate pair, its first
    // half is dropped too, so a 60-unit text with a high surrogate as its 49th unit keeps 48. No
    // terminator is written here: the field must already be zero, as encodeFields makes it.
    qsizetype units = std::min<qsizetype>(text.size(), kTextUnits - 1);
    if (units > 0 && units < text.size() && text.at(units - 1).isHighSurrogate())
        --units;
    for (qsizetype i = 0; i < units; ++i)
        qToLittleEndian<uint16_t>(text.at(i).unicode(), bytes.data() + offset + 2 * i);
}

// A field without its terminator reads as its first 49 units, as a write would have left it.
QString getText(const QByteArray &bytes, int offset) {
    QString text;
    for (int i = 0; i < kTextUnits - 1; ++i) {
        const uint16_t unit = qFromLittleEndian<uint16_t>(bytes.constData() + offset + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// A slot's place depends on its number and the stride, not on how many panels other slots hold.
// The stride must therefore cover maxRecords records, or a full slot would run into the next one.
qint64 recordOffset(int slot, const SceneFile::Layout &layout) {
    return SceneFile::kRecordAreaOffset + slot * layout.recordStride;
}

// The length is checked first because mid() would quietly return a shorter array, and the field
// readers would then run past its end. On false, `into` is unchanged.
bool readExactly(const QByteArray &file, qint64 offset, qint64 size, QByteArray &into) {
    if (offset < 0 || size < 0 || offset + size > file.size())
        return false;
    into = file.mid(qsizetype(offset), qsizetype(size));
    return true;
}

// Puts bytes at offset, first filling any gap behind the file's end with zero bytes (what a
// never-written slot must read as).
void putAt(QByteArray &file, qint64 offset, const QByteArray &bytes) {
    // Writing the header of slot 2 into an empty file puts 60 bytes at offset 120 and so grows the
    // file to 180. Slots 0 and 1 then have zero headers, whose valid flag is off, and readSlot
    // answers them as empty.
    if (file.size() < offset + bytes.size())
        file.resize(qsizetype(offset + bytes.size()), '\0');
    std::copy(bytes.cbegin(), bytes.cend(), file.begin() + offset);
}

} // namespace

namespace SceneFile {

std::optional<SlotBytes> readSlot(const QByteArray &file, int slot, const Layout &layout) {
    if (slot < 0 || slot >= kSlotCount)
        return std::nullopt;
    SlotBytes bytes;
    if (!readExactly(file, qint64(slot) * kHeaderSize, kHeaderSize, bytes.header))
        return std::nullopt;
    const int32_t panelCount = getInt32(bytes.header, kHeaderPanelCount);
    // An unused slot is an ordinary case and is answered without a warning, unlike the damaged
    // ones below.
    if (!getFlag(bytes.header, kHeaderValid) || panelCount == 0)
        return std::nullopt;
    // The count comes from the file and decides how many bytes are taken, so it is held to the
    // layout's limit before any size is computed from it.
    if (panelCount < 0 || panelCount > layout.maxRecords) {
        qCWarning(lcSceneFile) << "slot" << slot << "claims" << panelCount << "panels; refused";
        return std::nullopt;
    }
    if (!readExactly(file, recordOffset(slot, layout), qint64(panelCount) * kRecordSize, bytes.records)) {
        qCWarning(lcSceneFile) << "slot" << slot << "records cut short";
        return std::nullopt;
    }
    return bytes;
}

WriteStatus writeSlot(const QString &path,
                      int slot,
                      const Layout &layout,
                      const QByteArray &header,
                      const QByteArray &records) {
    // The header's own panel count is not compared with the number of records here;
    // WriteWallSceneSlot keeps the two in step.
    if (slot < 0 || slot >= kSlotCount || header.size() != kHeaderSize || !getFlag(header, kHeaderValid) ||
        records.size() % kRecordSize != 0 || records.size() / kRecordSize > layout.maxRecords)
        return WriteStatus::Refused;
    QByteArray file;
    // A missing file is no error, as the first save creates it. Any other read failure must stop
    // here: going on would replace the file with one holding this slot alone and lose the other
    // scenes.
    if (!FileLayer::readWholeFile(path, file) && FileLayer::lastError() != FileLayer::kErrorFileNotFound) {
        qCWarning(lcSceneFile) << "cannot read" << path << FileLayer::lastErrorReason();
        return WriteStatus::OpenFailed;
    }
    putAt(file, qint64(slot) * kHeaderSize, header);
    // Only the given records are overwritten. When a scene of 16 panels is replaced by one of 4,
    // the 12 older records stay behind them in the file, but the new header's count keeps readSlot
    // from reaching them.
    putAt(file, recordOffset(slot, layout), records);
    if (!FileLayer::writeWholeFile(path, file)) {
        qCWarning(lcSceneFile) << "cannot write" << path << FileLayer::lastErrorReason();
        return WriteStatus::OpenFailed;
    }
    return WriteStatus::Written;
}

} // namespace SceneFile

namespace {

// Byte layout of the two records: offset and member of every field, in file order.
template <typename Record> struct FieldTable {
    // The spans do not own their entries, so the arrays behind them must live as long as the
    // table; here both are constants at namespace scope.
    std::span<const std::pair<int, int32_t Record::*>> integers;
    std::span<const std::pair<int, bool Record::*>> flags;
    std::span<const std::pair<int, QString Record::*>> texts;
};

// The panel count uses the same constant as readSlot, so the raw check and the decoded field
// cannot drift apart. Moving an offset in these tables changes the file format and makes existing
// files read wrongly.
const std::pair<int, int32_t WallLayoutHeader::*> kHeaderIntegers[] = {
    {0, &WallLayoutHeader::wallLeft},
    {4, &WallLayoutHeader::wallTop},
    {8, &WallLayoutHeader::wallRight},
    {12, &WallLayoutHeader::wallBottom},
    {16, &WallLayoutHeader::rows},
    {20, &WallLayoutHeader::columns},
    {24, &WallLayoutHeader::available},
    {kHeaderPanelCount, &WallLayoutHeader::panelCount},
    {32, &WallLayoutHeader::cursorPanel},
    {36, &WallLayoutHeader::selectedCount},
    {40, &WallLayoutHeader::selectionColumns},
    {44, &WallLayoutHeader::selectionRows},
    {48, &WallLayoutHeader::cellWidth},
    {52, &WallLayoutHeader::cellHeight},
};
const std::pair<int, bool WallLayoutHeader::*> kHeaderFlags[] = {{kHeaderValid, &WallLayoutHeader::valid}};
const FieldTable<WallLayoutHeader> kHeaderFields{kHeaderIntegers, kHeaderFlags, {}};

const std::pair<int, int32_t PanelRecord::*> kRecordIntegers[] = {
    {0, &PanelRecord::index},           {12, &PanelRecord::innerWidthMm},  {16, &PanelRecord::outerWidthMm},
    {20, &PanelRecord::innerHeightMm},  {24, &PanelRecord::outerHeightMm}, {128, &PanelRecord::cellLeft},
    {132, &PanelRecord::cellTop},       {136, &PanelRecord::cellRight},    {140, &PanelRecord::cellBottom},
    {144, &PanelRecord::outputPort},    {148, &PanelRecord::outputType},   {152, &PanelRecord::outputFormat},
    {156, &PanelRecord::mirror},        {160, &PanelRecord::testPattern},  {164, &PanelRecord::inputPort},
    {168, &PanelRecord::bezelLeft},     {172, &PanelRecord::bezelRight},   {176, &PanelRecord::bezelTop},
    {180, &PanelRecord::bezelBottom},   {188, &PanelRecord::anchorIndex},  {192, &PanelRecord::groupColumns},
    {196, &PanelRecord::groupRows},     {300, &PanelRecord::groupLeft},    {304, &PanelRecord::groupTop},
    {308, &PanelRecord::groupRight},    {312, &PanelRecord::groupBottom},  {320, &PanelRecord::rowInGroup},
    {324, &PanelRecord::columnInGroup},
};
const std::pair<int, bool PanelRecord::*> kRecordFlags[] = {
    {4, &PanelRecord::active},
    {5, &PanelRecord::marked},
    {6, &PanelRecord::spliced},
    {7, &PanelRecord::selected},
    {8, &PanelRecord::detached},
    {184, &PanelRecord::groupMember},
    {185, &PanelRecord::groupAnchor},
    {316, &PanelRecord::syncLock},
};
// Each text takes 50 units of 2 bytes, 100 bytes in all: the caption fills 28 to 127, just before
// cellLeft at 128, and the group name 200 to 299, just before groupLeft at 300.
const std::pair<int, QString PanelRecord::*> kRecordTexts[] = {
    {28, &PanelRecord::caption},
    {200, &PanelRecord::groupName},
};
const FieldTable<PanelRecord> kRecordFields{kRecordIntegers, kRecordFlags, kRecordTexts};

// Padding bytes are written as zeros.
template <typename Record>
QByteArray encodeFields(const Record &record, const FieldTable<Record> &fields, int size) {
    // The zero fill also ends the texts, since putText writes only their units. `size` must reach
    // past the last field of the table.
    QByteArray bytes(size, '\0');
    for (const auto &[offset, member] : fields.integers)
        putInt32(bytes, offset, record.*member);
    for (const auto &[offset, member] : fields.flags)
        putFlag(bytes, offset, record.*member);
    for (const auto &[offset, member] : fields.texts)
        putText(bytes, offset, record.*member);
    return bytes;
}

// `bytes` must hold a complete record, because the field readers do not check its length.
// WallSceneSlotOf meets this by decoding only what readSlot has measured.
template <typename Record> Record decodeFields(const QByteArray &bytes, const FieldTable<Record> &fields) {
    Record record;
    for (const auto &[offset, member] : fields.integers)
        record.*member = getInt32(bytes, offset);
    for (const auto &[offset, member] : fields.flags)
        record.*member = getFlag(bytes, offset);
    for (const auto &[offset, member] : fields.texts)
        record.*member = getText(bytes, offset);
    return record;
}

} // namespace

QByteArray encodeWallLayoutHeader(const WallLayoutHeader &header) {
    return encodeFields(header, kHeaderFields, SceneFile::kHeaderSize);
}

WallLayoutHeader decodeWallLayoutHeader(const QByteArray &bytes) {
    return decodeFields(bytes, kHeaderFields);
}

QByteArray encodePanelRecord(const PanelRecord &record) {
    return encodeFields(record, kRecordFields, SceneFile::kRecordSize);
}

PanelRecord decodePanelRecord(const QByteArray &bytes) {
    return decodeFields(bytes, kRecordFields);
}

bool ReadWallSceneSlot(const QString &path,
                       int slot,
                       WallLayoutHeader &header,
                       std::vector<PanelRecord> &records,
                       const SceneFile::Layout &layout) {
    QByteArray file;
    if (!FileLayer::readWholeFile(path, file)) {
        qCWarning(lcSceneFile) << "cannot read" << path << FileLayer::lastErrorReason();
        return false;
    }
    return WallSceneSlotOf(file, slot, header, records, layout);
}

bool WallSceneSlotOf(const QByteArray &file,
                     int slot,
                     WallLayoutHeader &header,
                     std::vector<PanelRecord> &records,
                     const SceneFile::Layout &layout) {
    // Nothing is written to `header` or `records` until the slot has passed the checks, so on
    // false the caller's scene stays as it was.
    const std::optional<SceneFile::SlotBytes> bytes = SceneFile::readSlot(file, slot, layout);
    if (!bytes)
        return false;
    header = decodeWallLayoutHeader(bytes->header);
    records.clear();
    // readSlot has let through only counts from 1 to maxRecords, so the cast never meets a
    // negative number.
    records.reserve(static_cast<size_t>(header.panelCount));
    for (qsizetype offset = 0; offset < bytes->records.size(); offset += SceneFile::kRecordSize)
        records.push_back(decodePanelRecord(bytes->records.mid(offset, SceneFile::kRecordSize)));
    return true;
}

SceneFile::WriteStatus WriteWallSceneSlot(const QString &path,
                                          int slot,
                                          const WallLayoutHeader &header,
                                          const std::vector<PanelRecord> &records,
                                          const SceneFile::Layout &layout) {
    // `records` may be longer than the count; the surplus is not saved. A count of 0 is accepted
    // and stores a header without records, which a later read answers as an empty slot.
    if (!header.valid || header.panelCount < 0 || header.panelCount > layout.maxRecords ||
        records.size() < static_cast<size_t>(header.panelCount))
        return SceneFile::WriteStatus::Refused;
    QByteArray recordBytes;
    recordBytes.reserve(header.panelCount * SceneFile::kRecordSize);
    for (int i = 0; i < header.panelCount; ++i)
        recordBytes += encodePanelRecord(records[static_cast<size_t>(i)]);
    return SceneFile::writeSlot(path, slot, layout, encodeWallLayoutHeader(header), recordBytes);
}
