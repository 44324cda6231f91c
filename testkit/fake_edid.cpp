#include "testkit/fake_edid.h"

#include "testkit/fake_bytes.h"

namespace {

using FakeBytes::byteAt;

constexpr int kBaseBlock = 128;
constexpr int kRead = 0x80;
constexpr int kWrite = 0x40;
constexpr int kSideBits = 0xC0;

/// Byte 127 of a block: the sum of the block's 128 bytes is 0 modulo 256.
void seal(QByteArray &block) {
    int sum = 0;
    for (int i = 0; i < kBaseBlock - 1; ++i)
        sum += byteAt(block, i);
    block[kBaseBlock - 1] = char((256 - sum % 256) % 256);
}

/// An 18-byte display descriptor of the tag with a text of at most 13 characters; a shorter one
/// is ended by LF and padded with blanks.
QByteArray textDescriptor(int tag, const QByteArray &text) {
    QByteArray body = text.left(13);
    if (body.size() < 13)
        body = (body + '\n').leftJustified(13, ' ');
    return QByteArray::fromHex("000000") + char(tag) + '\0' + body;
}

QByteArray baseBlock(int port) {
    QByteArray b;
    b += QByteArray::fromHex("00FFFFFFFFFFFF00");
    b += QByteArray::fromHex("5994");             // manufacturer "VLT"
    b += char(port & 0xFF) + QByteArray(1, 0x01); // product code, little-endian
    b += QByteArray(4, '\0');                     // no serial number: the descriptor holds it
    b += QByteArray::fromHex("0122");             // week 1 of 2024
    b += QByteArray::fromHex("0103");             // structure 1.3
    b += QByteArray::fromHex("80351E780E");       // digital; 53 x 30 cm; gamma 2.2; sRGB, preferred timing
    b += QByteArray::fromHex("EE91A3544C99260F5054");                 // sRGB primaries
    b += QByteArray::fromHex("210800");                               // 640x480, 800x600, 1024x768 at 60 Hz
    b += QByteArray::fromHex("D1C081C0818001010101010101010101");     // 1920x1080, 1280x720, 1280x1024
    b += QByteArray::fromHex("023A801871382D40582C4500132B2100001E"); // 1920x1080p60
    b += QByteArray::fromHex("000000FD00384B1E5311000A202020202020"); // 56-75 Hz, 30-83 kHz, 170 MHz
    b += textDescriptor(0xFC, "VELTARO OUT" + QByteArray::number(port + 1));
    b += textDescriptor(0xFF, "VLT" + QByteArray::number(port + 1).rightJustified(8, '0'));
    b += char(1) + QByteArray(1, '\0'); // one extension; checksum
    seal(b);
    return b;
}

QByteArray ctaExtension(int port) {
    QByteArray e = QByteArray::fromHex("0203");
    const QByteArray blocks = QByteArray::fromHex("421004") +      // video: 1920x1080p60, 1280x720p60
                              QByteArray::fromHex("E2004A") +      // video capability: underscanned
                              QByteArray::fromHex("65030C00") +    // HDMI vendor block
                              char(((port % 15) + 1) << 4) + '\0'; // its address: <port + 1>.0.0.0
    e += char(4 + blocks.size());
    e += char(0x81); // underscanned, one native format
    e += blocks;
    e = e.leftJustified(kBaseBlock, '\0');
    seal(e);
    return e;
}

} // namespace

QByteArray FakeEdid::DisplayImage(int port) {
    return baseBlock(port) + ctaExtension(port);
}

std::optional<QByteArray> FakeEdid::answer(const QByteArray &data) {
    if (data.size() < 3 + kBlock)
        return std::nullopt;
    const int port = byteAt(data, 0);
    const int offset = byteAt(data, 2) / kBlock * kBlock;
    switch (byteAt(data, 1) & kSideBits) {
    case kRead:
        return data.left(3) + outputImage(port).mid(offset, kBlock);
    case kWrite: {
        QByteArray &kept = m_inputs.try_emplace(port, kSize, '\0').first->second;
        kept.replace(offset, kBlock, data.mid(3, kBlock));
        return data.left(3 + kBlock);
    }
    default:
        return std::nullopt;
    }
}

void FakeEdid::setOutputImage(const QByteArray &image) {
    m_override = image.isEmpty() ? QByteArray() : image.leftJustified(kSize, '\0', true);
}

QByteArray FakeEdid::outputImage(int output) const {
    return m_override.isEmpty() ? DisplayImage(output) : m_override;
}

QByteArray FakeEdid::inputImage(int input) const {
    const auto found = m_inputs.find(input);
    return found == m_inputs.end() ? QByteArray(kSize, '\0') : found->second;
}
