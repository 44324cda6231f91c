#pragma once
// The multiviewer program's start-up: what main() does before the event loop.  It selects the
// program's version resource, gives the language module this program's files and message
// catalogue, then makes and shows the main window, whose Load event reads the command line, the
// models, the settings and the language.  Tests start the program through StartMultiviewer.
//
// User-interface thread only.
#include <QStringList>

#include <memory>

class frmMAIN;

/// The program started on these arguments (without the program's name): its main window, shown.
std::unique_ptr<frmMAIN> StartMultiviewer(const QStringList &arguments);

/// The whole process as main() runs it on its command line: the application object,
/// StartMultiviewer, then the event loop until the main window has unloaded; the exit code.
int RunMultiviewer(int &argc, char **argv);
