/*
 * Starts the multiviewer's main window and runs the Qt event loop until that window is unloaded.
 * RunMultiviewer creates the application object between the two Forms set-up steps, the second of
 * which opens StartMultiviewer.
 */
#include "multiviewer/multiviewer_program.h"

#include "multiviewer/frm_main.h"
#include "multiviewer/main_messages.h"

#include "common/bas_tongue.h"

#include "platform/image_formats.h"
#include "platform/program_start.h"
#include "platform/version_info.h"

#include <QApplication>

std::unique_ptr<frmMAIN> StartMultiviewer(const QStringList &arguments) {
    Forms::AfterApplicationObject({QStringLiteral("MS Sans Serif")}); // the forms' own font
    ImageFormats::StartLoading(); // the group boxes' frame picture is read at the first paint
    VersionInfo::setCurrent(VersionInfo::kMultiviewer);
    basTONGUE::Settings language = basTONGUE::multiviewerSettings();
    language.initMessages = MAIN::InitMessages;
    basTONGUE::Configure(language);
    auto window = std::make_unique<frmMAIN>();
    window->Arguments = arguments;
    window->Show();
    return window;
}

int RunMultiviewer(int &argc, char **argv) {
    Forms::BeforeApplicationObject();
    QApplication application(argc, argv);
    // mid(1) drops the program's name. The window is declared after the application so that it is
    // destroyed first, as widgets must not outlive QApplication.
    const std::unique_ptr<frmMAIN> window = StartMultiviewer(QApplication::arguments().mid(1));
    // Queued, so quit runs from the event loop after the code that emitted unloaded has returned.
    QObject::connect(
        window.get(), &Forms::Form::unloaded, &application, &QApplication::quit, Qt::QueuedConnection);
    return application.exec();
}
