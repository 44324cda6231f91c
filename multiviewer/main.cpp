// Veltaro_Multiviewer: the main window's Load event is the program's start-up, and the program
// ends when the main window has unloaded.
#include "multiviewer/multiviewer_program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunMultiviewer(app, QApplication::arguments().mid(1));
}
