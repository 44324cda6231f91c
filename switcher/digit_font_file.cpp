/*
 * Writes the digit font as text in the form of a C array, one glyph a line, and reads it back.
 * Reading depends on the header line and the "0x" marks, not on separators or trailing comments.
 */
#include "switcher/digit_font_file.h"

#include "switcher/gui_utils.h"

#include <QList>

namespace {

constexpr char kLineBreak[] = "\r\r\n";
constexpr int kHeaderLineLimit = 519;

/// The file's lines without their line ends (any run of CR before an LF, or a last line without one).
QList<QByteArray> Lines(QByteArray file) {
    if (file.startsWith("\xEF\xBB\xBF"))
        file.remove(0, 3);
    QList<QByteArray> lines = file.split('\n');
    // A file ending in LF splits into one empty piece too many.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        while (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Bytes the line does not give stay 0.
DigitGlyph ReadGlyph(const QByteArray &line) {
    DigitGlyph glyph{};
    qsizetype at = 0;
    for (std::size_t k = 0; k < glyph.size(); ++k) {
        at = line.indexOf("0x", at);
        if (at < 0)
            break;
        at += 2;
        const char high = at < line.size() ? line[at] : '\0';
        const char low = at + 1 < line.size() ? line[at + 1] : '\0';
        // "0x3F" becomes 3 * 16 + 15 = 63.
        glyph[k] = std::uint8_t(HexCharToValue(high) * 16 + HexCharToValue(low));
    }
    return glyph;
}

} // namespace

namespace DigitFontFile {

QByteArray Write(const DigitFont &font) {
    QByteArray file = QByteArray(kHeader) + kLineBreak;
    for (int g = 0; g < kDigitGlyphs; ++g) {
        QByteArray line = "\t{";
        for (int k = 0; k < kDigitGlyphBytes; ++k) {
            // Pads to two digits, as ReadGlyph takes two characters: 10 is written 0x0a.
            line += "0x" + QByteArray::number(font[std::size_t(g)][std::size_t(k)], 16).rightJustified(2, '0');
            if (k < kDigitGlyphBytes - 1)
                line += k % 2 == 1 ? ", " : ",";
        }
        // Glyph 3 is marked "3-Normal", glyph 12 "2-Start".
        line += "}, //" + QByteArray::number(g % 10) + (g < 10 ? "-Normal" : "-Start");
        file += line + kLineBreak;
    }
    return file + "};" + kLineBreak;
}

std::optional<DigitFont> Read(const QByteArray &file) {
    const QList<QByteArray> lines = Lines(file);
    if (lines.isEmpty() || !lines.first().left(kHeaderLineLimit).contains(kHeader))
        return std::nullopt;
    DigitFont font{};
    // Glyph g stands on line g + 1, below the header. A short file still gives a font, its
    // remaining glyphs all zero.
    for (int g = 0; g < kDigitGlyphs && g + 1 < lines.size(); ++g)
        font[std::size_t(g)] = ReadGlyph(lines[g + 1]);
    return font;
}

} // namespace DigitFontFile
