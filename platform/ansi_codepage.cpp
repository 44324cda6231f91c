/*
 * Converts between Windows-1251 bytes and UTF-16 through a 256-entry table built at compile time.
 * Decoding indexes that table directly; encoding passes ASCII through and looks other characters
 * up in a sorted reverse table derived from it, so both directions agree.
 */
#include "platform/ansi_codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Bytes 0x80..0xBF of Windows-1251; 0x00..0x7F are ASCII and 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98: 0x98 is undefined
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr std::array<char16_t, 256> makeTable() {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = char16_t(b);
    for (int b = 0x80; b < 0xC0; ++b)
        table[b] = kUpperHalf[b - 0x80];
    // The Cyrillic block is contiguous: 0xC0 gives U+0410 and 0xFF gives U+0410 + 63 = U+044F.
    for (int b = 0xC0; b < 0x100; ++b)
        table[b] = char16_t(0x0410 + (b - 0xC0));
    return table;
}

constexpr std::array<char16_t, 256> kTable = makeTable();

using ReverseEntry = std::pair<char16_t, unsigned char>;

// Characters of bytes 0x80..0xFF sorted by character, for encoding.
const std::array<ReverseEntry, 128> &reverseTable() {
    // Built on the first non-ASCII character and then shared; initialization of a local static is
    // thread-safe.
    static const std::array<ReverseEntry, 128> reverse = [] {
        std::array<ReverseEntry, 128> entries{};
        for (int b = 0x80; b < 0x100; ++b)
            entries[b - 0x80] = {kTable[b], static_cast<unsigned char>(b)};
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    return reverse;
}

char encodeUnit(char16_t unit) {
    if (unit < 0x80)
        return static_cast<char>(unit);
    const auto &reverse = reverseTable();
    // Pairs compare by character first, and byte 0 is below every stored byte, so the search lands
    // on the matching entry if there is one.
    const auto it = std::lower_bound(reverse.begin(), reverse.end(), ReverseEntry{unit, 0});
    if (it != reverse.end() && it->first == unit)
        return static_cast<char>(it->second);
    return '?';
}

} // namespace

namespace Ansi {

char16_t toUnicode(unsigned char byte) {
    return kTable[byte];
}

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    // The cast matters where char is signed: byte 0xC0 would otherwise become a negative index.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(kTable[static_cast<unsigned char>(bytes[i])]);
    return text;
}

QByteArray encode(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // Skipping the low half makes a pair yield one "?", since the high half is not in the
        // table. A lone surrogate also gives one "?".
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(encodeUnit(unit.unicode()));
    }
    return bytes;
}

} // namespace Ansi
