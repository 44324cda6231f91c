// Veltaro Matrix: the control program of the modular matrix switchers.
#include "matrix/matrix_program.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    return RunMatrix(application);
}
