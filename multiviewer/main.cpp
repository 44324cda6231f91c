// Veltaro_Multiviewer: the main window's Load event is the program's start-up, and the program
// ends when the main window has unloaded.
#include "multiviewer/frm_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    frmMAIN window;
    QObject::connect(&window, &Forms::Form::unloaded, &app, &QApplication::quit, Qt::QueuedConnection);
    window.Show();
    return app.exec();
}
