// Veltaro_QLXx-300HB: polls and sets the parameters of an HDBaseT extender pair over a serial
// port.  Command line: "/l:<code>" chooses the language.
#include "extender/bas_main.h"
#include "extender/frm_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    basMAIN::InitProgram();
    frmMAIN window;
    QObject::connect(&window, &Forms::Form::unloaded, &app, &QApplication::quit);
    window.Show();
    return app.exec();
}
