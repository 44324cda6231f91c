/*
 * Starts the extender and runs its event loop until the window unloads.
 */
#include "extender/extender_program.h"

#include "extender/bas_main.h"
#include "extender/frm_main.h"

#include "platform/program_start.h"
#include "platform/serial_port_list.h"

#include <QApplication>

std::unique_ptr<frmMAIN> StartExtender(const QStringList &arguments) {
    Forms::AfterApplicationObject({QStringLiteral("MS Sans Serif")}); // the forms' own font
    SerialPortList::StartReading(); // the settings list the ports while the window is built
    // Must precede the window, whose loading uses the language module set up here.
    basMAIN::InitProgram();
    auto window = std::make_unique<frmMAIN>();
    window->setCommandLine(arguments);
    window->Show();
    return window;
}

int RunExtender(int &argc, char **argv) {
    Forms::BeforeApplicationObject();
    QApplication application(argc, argv);
    // Declared after the application object, so the window is destroyed before it, as Qt requires
    // of widgets.
    const std::unique_ptr<frmMAIN> window = StartExtender(QApplication::arguments().mid(1));
    QObject::connect(window.get(), &Forms::Form::unloaded, &application, &QApplication::quit);
    return application.exec();
}
