// Veltaro Matrix: the control program of the modular matrix switchers.
#include "matrix/matrix_app.h"

#include "platform/version_info.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    VersionInfo::setCurrent(VersionInfo::kMatrix);
    MatrixApp matrix(SettingsFolders::forProgram(kMatrixUserFolder));
    if (!matrix.WinMain())
        return 0;
    return QApplication::exec();
}
