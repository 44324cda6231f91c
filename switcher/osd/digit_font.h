#pragma once
// The digit font of the hidden OSD: 20 glyphs of 16 x 16 pixels, the digits 0 to 9 in a "Normal"
// variant (glyphs 0-9) and a "Start" variant (10-19).  Row r of a glyph is byte(2r) + 256 x
// byte(2r + 1); pixel (r, c) is set when bit c of that row is 1.
#include <array>
#include <cstdint>

inline constexpr int kDigitGlyphs = 20;
inline constexpr int kDigitGlyphBytes = 32;

using DigitGlyph = std::array<std::uint8_t, kDigitGlyphBytes>;
using DigitFont = std::array<DigitGlyph, kDigitGlyphs>;

/// The font every output board starts with (and "Restore Font Data" puts back).
DigitFont BuiltInDigitFont();

/// Pixel (row, column) of a glyph, both 0 to 15.
bool GlyphPixel(const DigitGlyph &glyph, int row, int column);
