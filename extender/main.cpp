// Veltaro_QLXx-300HB: polls and sets the parameters of an HDBaseT extender pair over a serial
// port.  Command line: "/l:<code>" chooses the language.
#include "extender/extender_program.h"

int main(int argc, char **argv) {
    return RunExtender(argc, argv);
}
