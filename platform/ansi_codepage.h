#pragma once
// The ANSI code page of the programs' non-Unicode text files: Windows-1251 (Cyrillic), the code
// page their data files are written in.  One fixed 256-entry table, so decoding never fails
// and never depends on the machine's locale.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Ansi {

/// Each byte becomes one character; the one byte Windows-1251 leaves undefined (0x98) maps to
/// the control character of the same number (U+0098), so every byte sequence decodes.
QString decode(QByteArrayView bytes);

/// Each character becomes one byte; a character the code page lacks becomes "?" (a surrogate
/// pair counts as one character and gives one "?").
QByteArray encode(QStringView text);

/// The character of one byte.
char16_t toUnicode(unsigned char byte);

} // namespace Ansi
