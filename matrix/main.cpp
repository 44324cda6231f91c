// Veltaro Matrix: the control program of the modular matrix switchers.
#include "matrix/matrix_program.h"

#include "platform/font_warm_up.h"

#include <QApplication>

int main(int argc, char **argv) {
    Forms::StartFontConfigReading(); // read while the application connects to the display
    QApplication application(argc, argv);
    return RunMatrix(application);
}
