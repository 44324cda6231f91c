#pragma once
// The font database read ahead of need.
//
// The first font a window measures or draws makes Qt read the system's font configuration and list
// every installed font, and the first use of each family opens and matches its files.  Reading the
// configuration (the files of /etc/fonts and the font caches) is the larger part.  StartFontWarmUp
// lets a worker of the global thread pool list the fonts and resolve the program's faces while the
// user-interface thread reads its settings and builds the window.  The font database does that
// under its own lock: a font the window asks for meanwhile waits for the worker's reading instead
// of starting its own, and once read the database is shared by every thread.
#include <QStringList>

namespace Forms {

/// Starts reading the font database in the background and resolving the designed faces given (see
/// designed_fonts.h); does nothing without an application object or when no worker is free.
void StartFontWarmUp(const QStringList &faces);

} // namespace Forms
