#pragma once
// The INI store of the switcher programs: one table-driven reader and one table-driven writer
// for every settings-like text file (config.ini, the language files, ".osd" files).
//
// A file is described by IniSection records whose keys point straight at the program variables
// that hold the values, so reading a file fills the variables in place and writing it dumps them.
// The tables are plain data: a program builds its own sections (its own keys, its own variables)
// and hands them to the reader and the writer.  A program whose files follow other matching
// rules can keep these types and the writer and bring its own reader (see readIniLines).
#include "platform/file_layer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

/// One key of a section: its name as it stands in the file and the variable behind it.
/// Exactly one of `integer` and `text` is set.  A secret (a login, a password or a digest of one)
/// makes the whole file its owner's alone.
struct IniKey {
    QString name;
    int32_t *integer = nullptr;
    QString *text = nullptr;
    bool secret = false;
};

/// One section of a file: the header line with its brackets ("[USER-DATA]") and its keys,
/// integer keys first, each list in table and file order.
struct IniSection {
    QString name;
    std::vector<IniKey> integerKeys;
    std::vector<IniKey> textKeys;
};

namespace IniStore {

/// A text value holds at most this many UTF-16 units (the 260-unit buffers of the file format,
/// terminator included).
inline constexpr int kMaxValueLength = 259;

/// A text as the store keeps and writes it: every control character (a line break would end the
/// line and could add key lines) becomes a blank, and the text is cut to kMaxValueLength units
/// without splitting a surrogate pair.
QString toIniText(QStringView value);

/// The number rule of integer values: leading blanks, an optional sign and the leading decimal
/// digits, saturated to 64 bits on overflow ("12ab" is 12, "ab" is 0); the low 32 bits are stored.
int32_t parseIniInteger(QStringView value);

/// The lines of a settings file: UTF-8 with or without a byte-order mark; CR, CR LF and a lone LF
/// each end a line.  Lines are returned whole, however long.
QStringList readIniLines(const QByteArray &fileBytes);

/// Calls handle with each of those lines in turn, as views into one decoded text: going through
/// a file allocates once, however many lines it has.
void forEachIniLine(const QByteArray &fileBytes, const std::function<void(QStringView line)> &handle);

/// A key line of a section whose table has no key of that name: the section, the name and the
/// value as a text key would keep it (cut to kMaxValueLength, never empty).
using OtherKeyHandler = std::function<void(const IniSection &section, QStringView name, QStringView text)>;

/// Applies the lines of a file to the sections (the rules of ReadIniFile).  Key lines that name no
/// key of their section go to otherKey when it is set, so a file whose key names follow a pattern
/// (numbered lines ...) is read without a table entry per key.
void parseIni(const QByteArray &fileBytes,
              std::span<IniSection> sections,
              const OtherKeyHandler &otherKey = {});

/// Appends a text value as the store keeps and writes it (see toIniText): a file written without
/// a table entry per key writes its values by the same rule.
void appendIniText(QString &out, QStringView value);

/// The file as WriteIniFile writes it: UTF-8 with a byte-order mark, CR LF line ends, each section's
/// header (an empty line before every header but the first), then "key=value" per integer key and
/// per text key in table order.
QByteArray serializeIni(std::span<const IniSection> sections);

/// The file with a key line added for every key of the sections it gives no value: the lines of a
/// section after its last line in the file, a section the file lacks at the end with its header;
/// each line "key=value" with the table's value, ended as the file's first line is.  Every byte the
/// file holds stays as it was.  The file itself when it gives every key a value.
QByteArray withMissingKeys(const QByteArray &fileBytes, std::span<const IniSection> sections);

/// Reads a file into the sections.  False (and no variable changed) when the file cannot be read
/// (missing, not a regular file, larger than FileLayer::kMaxReadBytes ...); true otherwise,
/// whatever the file contains.  Keys the file does not name keep their values, so reading a
/// second file on top of a first one merges them.
bool ReadIniFile(const QString &path, std::span<IniSection> sections);

/// Writes the sections to the file atomically (a temporary file renamed over the old one, so a
/// failed write leaves the old file whole).  False when the file cannot be written (the reason is
/// FileLayer::lastErrorReason()).  A file with a secret key is written readable by its owner alone,
/// and an older copy with wider rights is narrowed.
bool WriteIniFile(const QString &path, std::span<const IniSection> sections);

/// Whether one of the sections' keys is a secret.
bool holdsSecret(std::span<const IniSection> sections);

} // namespace IniStore
