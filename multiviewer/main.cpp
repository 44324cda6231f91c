// Veltaro_Multiviewer: the main window's Load event is the program's start-up, and the program
// ends when the main window has unloaded.
#include "multiviewer/multiviewer_program.h"

int main(int argc, char **argv) {
    return RunMultiviewer(argc, argv);
}
