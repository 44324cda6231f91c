// Veltaro_Multiviewer: the main window's Load event is the program's start-up, and the program
// ends when the main window has unloaded.
#include "multiviewer/multiviewer_program.h"

#include "platform/font_warm_up.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Forms::StartFontConfigReading(); // read while the application connects to the display
    QApplication app(argc, argv);
    return RunMultiviewer(app, QApplication::arguments().mid(1));
}
