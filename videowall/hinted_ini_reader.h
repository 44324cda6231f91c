#pragma once
// The video-wall program's reader of its settings and layout-name file (config.ini): a key line
// is matched by the start of the line, and the key after the last one matched is tried first.
// So a file written in table order reads back entry by entry even where key names repeat (the
// three "HD A" / "HD B" pairs of the names table), and a repeated name in a file written in
// another order goes to its first table entry each time.
//
// Rules, per line (CR, CR LF and LF end lines; a UTF-8 byte-order mark is skipped):
// - a line starting with "[" that starts with a section's header (ignoring case) makes that
//   section current; a "[" line naming no section is an ordinary line of the current section;
// - a key matches when the line starts with its name (ignoring case) followed by a blank, a tab
//   or "="; tried in order: the integer key after the one matched last, the text key after the
//   one matched last, every integer key, every text key (so a file that holds only some keys, in
//   table order, reads back entry by entry too);
// - the value starts after the first "="; a line without one is ignored;
// - an integer value is read as IniStore::parseIniInteger reads it; a text value is taken as it
//   stands, empty ones included, cut with IniStore::toIniText.
#include "switcher/files/ini_store.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace HintedIni {

/// Applies a file's bytes to the sections.  The hints start at each section's first keys.
void parse(const QByteArray &fileBytes, std::span<IniSection> sections);

enum class ReadResult { Read, Missing, Refused, Failed };

/// Reads a file into the sections through the file layer, which reads a file whole or not at all:
/// Missing (nothing changed) when it is absent, Refused (nothing changed; the file layer's last
/// error says why, and the log too) when it is there but cannot be read whole (not a regular
/// file, unreadable, over the size bound), else Read.  Failed (a read that stopped part-way, the
/// values read so far kept) does not arise from it.
ReadResult read(const QString &path, std::span<IniSection> sections);

} // namespace HintedIni
