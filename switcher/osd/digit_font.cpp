/*
 * Expands a compact table of three rows per glyph into full 32-byte glyphs, and reads single
 * pixels back using the same low-byte-first row layout.
 */
#include "switcher/osd/digit_font.h"

namespace {

/// Rows 7, 8 and 9 of each built-in glyph; every other row is empty.
constexpr std::uint16_t kBuiltInRows[kDigitGlyphs][3] = {
    {0x0100, 0x0380, 0x0100}, {0x0100, 0x0180, 0},      {0x0100, 0x0300, 0},      {0, 0x0180, 0x0100},
    {0, 0x0300, 0x0100},      {0x0100, 0x0180, 0x0100}, {0x0100, 0x0300, 0x0100}, {0x0100, 0x0380, 0},
    {0, 0x0380, 0x0100},      {0, 0x0380, 0},           {0x0100, 0x0380, 0x0300}, {0x0100, 0x0180, 0x0200},
    {0x0100, 0x0300, 0x0200}, {0, 0x0180, 0x0300},      {0, 0x0300, 0x0300},      {0x0100, 0x0180, 0x0300},
    {0x0100, 0x0300, 0x0300}, {0x0100, 0x0380, 0x0200}, {0, 0x0380, 0x0300},      {0, 0x0380, 0x0200},
};

constexpr int kFirstRow = 7;

} // namespace

DigitFont BuiltInDigitFont() {
    // The braces zero the whole font, so the rows outside the table stay empty.
    DigitFont font{};
    for (int g = 0; g < kDigitGlyphs; ++g) {
        for (int i = 0; i < 3; ++i) {
            const int row = kFirstRow + i;
            // Row 7 fills bytes 14 and 15: 0x0380 is stored as 0x80, 0x03 and sets columns 7 to 9.
            font[g][2 * row] = std::uint8_t(kBuiltInRows[g][i] & 0xFF);
            font[g][2 * row + 1] = std::uint8_t(kBuiltInRows[g][i] >> 8);
        }
    }
    return font;
}

bool GlyphPixel(const DigitGlyph &glyph, int row, int column) {
    // Coordinates outside the glyph read as unset pixels.
    if (row < 0 || row > 15 || column < 0 || column > 15)
        return false;
    const int value = glyph[2 * row] | (glyph[2 * row + 1] << 8);
    return (value >> column) & 1;
}
