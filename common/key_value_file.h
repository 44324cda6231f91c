#pragma once
// The key=value files of the multiviewer and the extender (settings, device models, layouts),
// read whole through the file layer and parsed in memory, written atomically.  A file that cannot
// be read (other than a missing one) or written is logged with the system's reason, so that the
// user learns why the program went on without it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class UnreadFiles;

namespace KeyValueFile {

using KeyValueHandler = std::function<void(const QString &key, const QString &value)>;

/// Hands every key=value line of a file's bytes (UTF-8 when they begin with the byte-order mark,
/// else the ANSI code page) to handle, the key lower-cased, key and value trimmed; comment lines
/// and lines without a key are skipped.
void ForEachKeyValueIn(const QByteArray &bytes, const KeyValueHandler &handle);

/// Hands every key=value line of the file to handle as ForEachKeyValueIn does, once the whole
/// file has been read (a piece at a time, parsed as it comes); false, with nothing handed over,
/// when it cannot be read: missing, not a regular file, unreadable, or larger than the file
/// layer's bound.  A file there that cannot be read is logged with the reason.
bool ForEachKeyValueInFile(const QString &path, const KeyValueHandler &handle);

/// Replaces the file with the stamp line (stampText), an empty line, the lines and an empty line, in
/// UTF-8 with byte-order mark and CR LF.  The previous file stays whole unless everything was
/// written; false then.
bool WriteKeyValueFile(const QString &path, const QString &stampText, const QStringList &lines);

/// A program's settings file, read as ForEachKeyValueInFile reads it; a file there that cannot be
/// read whole is noted in unread, so that WriteSettingsFile leaves it as it was found.
bool ReadSettingsFile(const QString &path, UnreadFiles &unread, const KeyValueHandler &handle);

/// A program's settings file, written as WriteKeyValueFile writes it, unless it is noted in
/// unread: then nothing is written and the file stays as it was found (true).  False, with the
/// file layer's last error saying why, when it could not be written.
bool WriteSettingsFile(const QString &path,
                       const UnreadFiles &unread,
                       const QString &stampText,
                       const QStringList &lines);

} // namespace KeyValueFile
