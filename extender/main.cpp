// Veltaro_QLXx-300HB: polls and sets the parameters of an HDBaseT extender pair over a serial
// port.  Command line: "/l:<code>" chooses the language.
#include "extender/extender_program.h"

#include "platform/font_warm_up.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Forms::StartFontConfigReading(); // read while the application connects to the display
    QApplication app(argc, argv);
    return RunExtender(app, QApplication::arguments().mid(1));
}
