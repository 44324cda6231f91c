#pragma once
// The font database read ahead of need.
//
// The first font a window measures or draws makes Qt read the system's font configuration and list
// every installed font, and the first use of each family opens and matches its files.  Reading the
// configuration (the files of /etc/fonts and the font caches) is the larger part, and needs nothing
// of Qt: StartFontConfigReading begins it on a thread of its own before the application object
// exists, while the application connects to the display.  StartWarmUp then lets a worker of the
// global thread pool list the fonts and resolve the program's faces while the user-interface thread
// reads its settings and builds the window.  The font database does that under its own lock: a font
// the window asks for meanwhile waits for the worker's reading instead of starting its own, and once
// read the database is shared by every thread.
#include <QStringList>

namespace Forms {

/// Starts reading the system's font configuration on a thread of its own.  For a program's start,
/// before its application object is made; calling it again does nothing.
void StartFontConfigReading();

/// Starts reading the font database in the background and resolving the designed faces given (see
/// designed_fonts.h); does nothing without an application object or when no worker is free.  Waits
/// first for the font configuration reading started above, if any, so that the configuration is
/// never read twice at once.
void StartFontWarmUp(const QStringList& faces);

} // namespace Forms
