// The EDID file image and the decode on arbitrary file contents: a file of 128 or 256 bytes
// becomes the image, any other length leaves the image as it was, and the decode of any image
// ends without touching bytes outside it and yields texts of the expected shape.
#include "common/common_state.h"
#include "multiviewer/bas_edid.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint8_t kMarker = 0x5A;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkRead(qint32 result, const uint8_t *data, size_t size) {
    const auto &image = basEDID::state().gEDIDData;
    if (size == 128 || size == 256) {
        check(result == (size == 256 ? basEDID::kReadFull : basEDID::kReadShort));
        check(std::equal(data, data + size, image.begin()));
        check(std::all_of(image.begin() + size, image.end(), [](quint8 b) { return b == 0; }));
        return;
    }
    check(result == basEDID::kReadBadLength);
    check(std::all_of(image.begin(), image.end(), [](quint8 b) { return b == kMarker; }));
}

void checkDecode() {
    static const QRegularExpression mode(QStringLiteral("^\\d+x\\d+/\\d+$"));
    const basEDID::State &s = basEDID::state();
    check(basEDID::HexDump().size() == 784);
    if (basEDID::Parse() != basEDID::kParseRecognised)
        return;
    check(s.gEDIDNativeMode.isEmpty() || mode.match(s.gEDIDNativeMode).hasMatch());
    check(s.gEDIDMonitorName.size() <= 13 && !s.gEDIDMonitorName.contains(u'\n'));
}

// The decode of the raw bytes as an image, whatever their length, and of blocks at offsets the
// input chooses (the decode's own offsets lie inside the image; these need not).
void decodeRaw(const uint8_t *data, size_t size) {
    basEDID::ResetState();
    auto &image = basEDID::state().gEDIDData;
    std::copy_n(data, std::min(size, image.size()), image.begin());
    checkDecode();
    if (size >= 8) {
        qint32 offsets[2];
        std::memcpy(offsets, data, sizeof offsets);
        basEDID::ParseDetailedTiming(offsets[0]);
        basEDID::ParseDescriptor(offsets[1]);
        check(basEDID::state().gEDIDMonitorName.size() <= 13);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    basEDID::ResetState();
    basEDID::state().gEDIDData.fill(kMarker);
    checkRead(basEDID::TakeFileBytes(
                  QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))),
              data,
              size);
    checkDecode();
    decodeRaw(data, size);
    return 0;
}
