#include "switcher/files/digit_font_file.h"

#include "switcher/toolkit/gui_utils.h"

#include <QByteArrayView>

namespace {

constexpr char kLineBreak[] = "\r\r\n";
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr int kHeaderLineLimit = 519;
constexpr int kFileSize = 4000; // the written file of any font is a little shorter

/// The next line of text without its line end (any run of CR before an LF, or a last line
/// without one); the rest of the text moves past it.  An empty view once the text is used up.
QByteArrayView NextLine(QByteArrayView &text) {
    const qsizetype end = text.indexOf('\n');
    QByteArrayView line = end < 0 ? text : text.first(end);
    text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

DigitGlyph ReadGlyph(QByteArrayView line) {
    DigitGlyph glyph{};
    qsizetype at = 0;
    for (std::size_t k = 0; k < glyph.size(); ++k) {
        at = line.indexOf("0x", at);
        if (at < 0)
            break;
        at += 2;
        const char high = at < line.size() ? line[at] : '\0';
        const char low = at + 1 < line.size() ? line[at + 1] : '\0';
        glyph[k] = std::uint8_t(HexCharToValue(high) * 16 + HexCharToValue(low));
    }
    return glyph;
}

} // namespace

namespace DigitFontFile {

QByteArray Write(const DigitFont &font) {
    QByteArray file;
    file.reserve(kFileSize);
    file += kHeader;
    file += kLineBreak;
    for (int g = 0; g < kDigitGlyphs; ++g) {
        file += "\t{";
        for (int k = 0; k < kDigitGlyphBytes; ++k) {
            const std::uint8_t byte = font[std::size_t(g)][std::size_t(k)];
            file += "0x";
            file += kHexDigits[byte >> 4];
            file += kHexDigits[byte & 15];
            if (k < kDigitGlyphBytes - 1)
                file += k % 2 == 1 ? ", " : ",";
        }
        file += "}, //";
        file += char('0' + g % 10);
        file += g < 10 ? "-Normal" : "-Start";
        file += kLineBreak;
    }
    file += "};";
    file += kLineBreak;
    return file;
}

std::optional<DigitFont> Read(const QByteArray &file) {
    QByteArrayView text(file);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const QByteArrayView first = NextLine(text);
    if (!first.first(std::min<qsizetype>(first.size(), kHeaderLineLimit)).contains(kHeader))
        return std::nullopt;
    DigitFont font{};
    for (int g = 0; g < kDigitGlyphs && !text.isEmpty(); ++g)
        font[std::size_t(g)] = ReadGlyph(NextLine(text));
    return font;
}

} // namespace DigitFontFile
