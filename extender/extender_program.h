#pragma once
// The extender program's start-up: what main() does before the event loop.  The program's version
// resource and language module are set up (basMAIN::InitProgram), then the main window is made and
// shown; its Load event reads the settings, the command line ("/l:<code>") and the language.
// Tests start the program through StartExtender.
//
// User-interface thread only.
#include <QStringList>

#include <memory>

class frmMAIN;

/// The program started on these arguments (without the program's name): its main window, shown.
std::unique_ptr<frmMAIN> StartExtender(const QStringList &arguments);

/// The whole process as main() runs it on its command line: the application object, StartExtender,
/// then the event loop until the main window has unloaded; the exit code.
int RunExtender(int &argc, char **argv);
