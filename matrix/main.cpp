// Veltaro Matrix: the control program of the modular matrix switchers.
#include "matrix/matrix_program.h"

int main(int argc, char **argv) {
    return RunMatrix(argc, argv);
}
