#pragma once
// How MAIN reads and writes its key=value files, through the shared key=value module.
#include <QString>
#include <QStringList>

#include <functional>

namespace MAIN {

using KeyValueHandler = std::function<void(const QString& key, const QString& value)>;

/// Reads the file (UTF-8 when it begins with the byte-order mark, else the ANSI code page) and hands
/// every key=value line to handle, the key lower-cased, key and value trimmed; comment lines and lines
/// without a key are skipped.  False when the file cannot be opened.
bool ForEachKeyValue(const QString& path, const KeyValueHandler& handle);

/// Replaces the file with the stamp line (stampText), an empty line, the lines and an empty line, in
/// UTF-8 with byte-order mark and CR LF.  The previous file stays whole unless everything was
/// written; false then.
bool WriteKeyValueFile(const QString& path, const QString& stampText, const QStringList& lines);

} // namespace MAIN
