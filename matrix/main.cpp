// Veltaro Matrix: the control program of the modular matrix switchers.
#include "matrix/matrix_app.h"
#include "matrix/matrix_network.h"

#include "platform/version_info.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    VersionInfo::setCurrent(VersionInfo::kMatrix);
    MatrixNetwork network; // outlives the pages
    MatrixApp matrix(SettingsFolders::forProgram(kMatrixUserFolder));
    network.install(matrix);
    if (!matrix.WinMain())
        return 0;
    return QApplication::exec();
}
