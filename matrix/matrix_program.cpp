#include "matrix/matrix_program.h"

#include "platform/font_warm_up.h"
#include "platform/malloc_arenas.h"
#include "platform/version_info.h"

#include <QApplication>

namespace {

const SettingsFolders &selectVersion(const SettingsFolders &folders) {
    VersionInfo::setCurrent(VersionInfo::kMatrix);
    return folders;
}

} // namespace

MatrixProgram::MatrixProgram(const SettingsFolders &folders) : app(selectVersion(folders)) {
    network.install(app);
}

int RunMatrix(int &argc, char **argv) {
    Forms::LimitMallocArenas(); // before the application object starts its first thread
    Forms::StartFontConfigReading(); // read while the application object connects to the display
    QApplication application(argc, argv);
    MatrixProgram program(SettingsFolders::forProgram(kMatrixUserFolder));
    if (!program.start())
        return 0;
    return application.exec();
}
