#pragma once
// The stamp line: a comment put first in every key=value file a program writes, naming the
// program, its version and when the file was made, e.g.
//   ;Veltaro Multiviewer v3.5 user data  - created automatically at 2024-10-04 13:57:44
// (the version shows the first and the fourth number of the file version).
#include <QString>

namespace modIniStamp {

/// The product name, " v", the major version, ".", the revision and one blank.
QString VersionText();

/// "  - created automatically at " and the local date and time now ("YYYY-MM-DD HH:MM:SS").
QString CreatedText();

/// ";", VersionText(), the text and CreatedText(); no line end.
QString StampLine(const QString &text);

} // namespace modIniStamp
