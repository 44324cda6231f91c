/*
 * Selects the matrix version, builds the program around it, then runs start-up and, only if that
 * succeeds, the message loop.
 */
#include "matrix/matrix_program.h"

#include "platform/program_start.h"
#include "platform/version_info.h"

#include <QApplication>

namespace {

// Called from the initializer of app, so the version is already set when the constructor of
// MatrixApp runs.
const SettingsFolders &selectVersion(const SettingsFolders &folders) {
    VersionInfo::setCurrent(VersionInfo::kMatrix);
    return folders;
}

} // namespace

MatrixProgram::MatrixProgram(const SettingsFolders &folders) : app(selectVersion(folders)) {
    network.install(app);
}

int RunMatrix(int &argc, char **argv) {
    Forms::BeforeApplicationObject();
    QApplication application(argc, argv);
    MatrixProgram program(SettingsFolders::forProgram(kMatrixUserFolder));
    if (!program.start())
        return 0;
    return application.exec();
}
