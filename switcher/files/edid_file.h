#pragma once
// EDID files and the EDID window's hexadecimal view.  An EDID file is exactly 256 bytes of raw
// EDID, no header.  The view shows the 256 bytes as 16 lines of 16 upper-case hexadecimal pairs
// separated by blanks, lines separated by CR LF, no line end after the last.
#include <QByteArray>
#include <QString>

class LanguageTable;

namespace EdidFile {

inline constexpr int kEdidSize = 256;

enum class Result {
    Ok,
    ContentEmpty, ///< the view is empty ("EDID contents empty")
    Cancelled,    ///< no file was chosen
    OpenFailed,   ///< the file cannot be opened ("EDID file open failed")
    SaveFailed,   ///< the file cannot be written ("EDID file save failed")
    TooShort,     ///< the file holds less than one 16-byte line (shown as zeros, no message)
};

/// The language key of the message a result shows, empty for none.
QString messageKey(Result result);

/// The 256 bytes of a view: up to 784 characters are read; every character other than a blank,
/// CR or LF is a digit, two digits make a byte (first digit high), a non-hexadecimal digit is 0
/// (only the low byte of each UTF-16 unit counts); bytes past the text are 0.  Empty for an empty
/// view.
QByteArray ParseEdidText(const QString &viewText);

/// The view of up to 256 bytes (missing bytes shown as zeros).
QString bytesToViewText(const QByteArray &bytes);

/// The path a save writes: ".bin" is appended when the chosen path has no "." at all.
QString savePath(const QString &chosenPath);

/// Parses the view, asks for a file and writes the 256 bytes there (atomically).
Result SaveEdidFile(const LanguageTable &language, const QString &viewText);

struct LoadResult {
    Result result;
    QString viewText; ///< the view to show; set for Ok and TooShort
};

/// Reads the first sixteen whole 16-byte lines of a file (a shorter rest is not read, missing
/// bytes are zero); Ok when at least one line was read.
LoadResult LoadEdidFile(const QString &path);

/// The view of a file's bytes, as LoadEdidFile shows it (bytes past the first 256 are not looked at).
LoadResult EdidViewOfBytes(const QByteArray &fileBytes);

} // namespace EdidFile
