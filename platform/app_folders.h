#pragma once
// The two folders the programs keep their files in: the program folder (beside the executable,
// where the shipped data files are) and the per-user folder (~/.config, the user's own
// application-data folder).  Tests point both at temporary folders.
#include <QString>

namespace AppFolders {

/// Folder of the running executable, without a trailing "/".
QString programFolder();

/// Per-user settings folder (~/.config, or $XDG_CONFIG_HOME), without a trailing "/".
QString userFolder();

/// Whether a file can be created in the folder (an installed program folder is not writable).
bool isWritable(const QString &folder);

/// Overrides for tests; an empty text returns to the default.
void setProgramFolder(const QString &folder);
void setUserFolder(const QString &folder);

} // namespace AppFolders
