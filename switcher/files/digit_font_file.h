#pragma once
// The OSD digit font as a text file ("Flash Data Files", *.txt): the font as a C array that a
// firmware build can take as it stands.
//
//   BYTE init_font_data[20][32]={
//   <tab>{0x00,0x00, 0x00,0x00, ... 0x00}, //0-Normal
//   ... one line per glyph ...
//   };
//
// Lines end in CR CR LF.  The reader also takes CR LF and LF line ends and a byte-order mark.
#include "switcher/osd/digit_font.h"

#include <QByteArray>

#include <optional>

namespace DigitFontFile {

inline constexpr char kHeader[] = "BYTE init_font_data[20][32]={";

/// The whole file.
QByteArray Write(const DigitFont &font);

/// The font a file holds, or nullopt when its first line is missing or lacks the header.  Glyph g
/// comes from line g + 2: its k-th byte is the two characters after the (k + 1)-th "0x" of the line
/// as hexadecimal digits (any other character counts 0); the bytes after the last "0x" of a line,
/// and every glyph without a line, are 0.
std::optional<DigitFont> Read(const QByteArray &file);

} // namespace DigitFontFile
