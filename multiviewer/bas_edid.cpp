#include "multiviewer/bas_edid.h"

#include "common/file_api.h"
#include "common/qvo_add.h"
#include "platform/ansi_codepage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileInfo>

#include <algorithm>

namespace basEDID {
namespace {

// Base block of a VESA Enhanced EDID.
constexpr std::array<quint8, 8> kHeader = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr qint32 kVersionByte = 18;
constexpr qint32 kRevisionByte = 19;
constexpr qint32 kFeatureByte = 24;
constexpr quint8 kPreferredTimingBit = 0x02; // the first detailed timing is the preferred one
constexpr qint32 kFirstTiming = 54;
constexpr qint32 kDescriptorBlocks[] = {72, 90, 108};

// Display descriptor: bytes 0..2 zero, byte 3 the tag; the monitor name is 13 bytes from byte 5.
constexpr qint32 kMonitorNameTag = 0xFC;
constexpr qint32 kNameStart = 5;
constexpr qint32 kNameLength = 13;

// Reads at most one byte more than an EDID file may hold, so a file that grew after its length
// was taken shows up as too long.  Returns the error code, also left in gLastError.
qint32 readFileBytes(const QString &path, QByteArray &bytes) {
    qint32 handle = FileAPI::OpenForRead(path);
    if (handle == FileLayer::kInvalidHandle)
        return FileAPI::state().gLastError;
    const qint32 readError = FileAPI::ReadBytes(handle, bytes, kImageSize + 1);
    const qint32 closeError = FileAPI::FlushAndClose(handle);
    const qint32 error = readError != 0 ? readError : closeError;
    FileAPI::state().gLastError = error;
    return error;
}

qint32 imageByte(qint64 position) {
    return position >= 0 && position < kImageSize ? state().gEDIDData[size_t(position)] : 0;
}

bool hasHeader() {
    const auto &image = state().gEDIDData;
    return std::equal(kHeader.begin(), kHeader.end(), image.begin());
}

} // namespace

State &state() {
    static State instance;
    return instance;
}

void ResetState() {
    state() = State{};
}

qint32 ReadFile(const QString &path) {
    const QFileInfo info(path);
    const qint64 length = info.isFile() ? info.size() : 0;
    if (length != kImageSize && length != kBlockSize)
        return kReadBadLength;
    // Read into a buffer first: the image changes only once the whole file has been read.
    QByteArray bytes;
    if (readFileBytes(path, bytes) != 0)
        return kReadFailed;
    return bytes.size() == length ? TakeFileBytes(bytes) : kReadBadLength;
}

qint32 TakeFileBytes(const QByteArray &bytes) {
    if (bytes.size() != kImageSize && bytes.size() != kBlockSize)
        return kReadBadLength;
    auto &image = state().gEDIDData;
    image.fill(0);
    std::copy(bytes.cbegin(), bytes.cend(), image.begin());
    return bytes.size() == kImageSize ? kReadFull : kReadShort;
}

qint32 WriteFile(const QString &path) {
    qint32 handle = FileAPI::CreateForWrite(path);
    if (handle == FileLayer::kInvalidHandle)
        return FileAPI::state().gLastError;
    const auto &image = state().gEDIDData;
    const QByteArrayView bytes(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
    const qint32 writeError = FileAPI::WriteBytes(handle, bytes);
    // After a failed write the close reports it again and keeps the older file.
    const qint32 closeError = FileAPI::FlushAndClose(handle);
    const qint32 error = writeError != 0 ? writeError : closeError;
    FileAPI::state().gLastError = error;
    return error;
}

QString HexDump() {
    constexpr qint32 kPerLine = 16;
    QString dump;
    dump.reserve(kImageSize / kPerLine * (kPerLine * 3 + 1));
    for (qint32 i = 0; i < kImageSize; ++i) {
        dump += Qvo_add::LongToHex(imageByte(i), 2);
        dump += (i + 1) % kPerLine == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    return dump;
}

qint32 Parse() {
    State &s = state();
    s.gEDIDMonitorName.clear();
    if (!hasHeader() || imageByte(kVersionByte) != 1)
        return kParseNotRecognised;
    s.gEDIDRevision = imageByte(kRevisionByte);
    if ((imageByte(kFeatureByte) & kPreferredTimingBit) == 0) {
        s.gEDIDNativeMode.clear();
        return kParseRecognised;
    }
    ParseDetailedTiming(kFirstTiming);
    if (s.gEDIDPixelClock == 0)
        return kParseNotRecognised;
    s.gEDIDNativeMode =
        QStringLiteral("%1x%2/%3").arg(s.gEDIDHActive).arg(s.gEDIDVActive).arg(s.gEDIDRefresh);
    for (const qint32 offset : kDescriptorBlocks)
        ParseDescriptor(offset);
    return kParseRecognised;
}

void ParseDetailedTiming(qint32 offset) {
    State &s = state();
    s.gEDIDBlockOffset = offset;
    // Bytes 0-1: pixel clock in 10 kHz, little-endian; 0 marks a display descriptor.
    s.gEDIDPixelClock = DescriptorByte(0) + 256 * DescriptorByte(1);
    if (s.gEDIDPixelClock == 0)
        return;
    // Bytes 2-7: the low 8 bits of H active, H blanking, V active and V blanking, with their
    // upper 4 bits in the nibbles of bytes 4 (H) and 7 (V).
    s.gEDIDHActive = DescriptorByte(2) + 256 * (DescriptorByte(4) >> 4);
    s.gEDIDHBlank = DescriptorByte(3) + 256 * (DescriptorByte(4) & 0x0F);
    s.gEDIDVActive = DescriptorByte(5) + 256 * (DescriptorByte(7) >> 4);
    s.gEDIDVBlank = DescriptorByte(6) + 256 * (DescriptorByte(7) & 0x0F);
    s.gEDIDHTotal = s.gEDIDHActive + s.gEDIDHBlank;
    const double frame = double(s.gEDIDVActive + s.gEDIDVBlank) * double(s.gEDIDHTotal);
    // A timing without lines or pixels has no refresh; 0 rather than an earlier image's value.
    s.gEDIDRefresh = frame > 0 ? Qvo_add::ToLong(double(s.gEDIDPixelClock) * 10000.0 / frame) : 0;
}

void ParseDescriptor(qint32 offset) {
    State &s = state();
    s.gEDIDBlockOffset = offset;
    if (DescriptorByte(0) != 0 || DescriptorByte(1) != 0 || DescriptorByte(2) != 0)
        return;
    if (DescriptorByte(3) != kMonitorNameTag)
        return;
    // The name ends at LF and is padded with blanks; some displays end it with NUL instead,
    // which also ends the text a window shows.
    QString name = Qvo_add::CutAtNul(BytesToText(offset + kNameStart, kNameLength), kNameLength + 1);
    name.remove(u'\n');
    s.gEDIDMonitorName = Qvo_add::Trim(name);
}

QString BytesToText(qint32 start, qint32 count) {
    const qint64 from = std::clamp<qint64>(start, 0, kImageSize);
    const qint64 to = std::clamp<qint64>(qint64(start) + std::max(count, 0), from, kImageSize);
    const auto &image = state().gEDIDData;
    return Ansi::decode(QByteArrayView(reinterpret_cast<const char *>(image.data()) + from, to - from));
}

qint32 DescriptorByte(qint32 index) {
    return imageByte(qint64(state().gEDIDBlockOffset) + index);
}

} // namespace basEDID
