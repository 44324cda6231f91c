#pragma once
// The matrix program as main() starts it: the network module and discovery (MatrixNetwork), made
// first so that it outlives the pages, and the program (MatrixApp) with the module plugged in.
// Tests make a MatrixProgram on folders of their own and call start() as main() does.
//
// User-interface thread only.
#include "matrix/matrix_app.h"
#include "matrix/matrix_network.h"

class MatrixProgram {
  public:
    explicit MatrixProgram(const SettingsFolders &folders);
    MatrixProgram(const MatrixProgram &) = delete;
    MatrixProgram &operator=(const MatrixProgram &) = delete;

    /// Start-up up to the message loop (MatrixApp::WinMain); false when the program must end.
    bool start() { return app.WinMain(); }

    MatrixNetwork network;
    MatrixApp app;
};

/// The program's per-user folder, under the per-user settings folder.
inline const QString kMatrixUserFolder = QStringLiteral("Kestro/Matrix");

/// The whole process as main() runs it on its command line: the application object, the program
/// on the per-user folders, start-up, then the message loop; the exit code.
int RunMatrix(int &argc, char **argv);
