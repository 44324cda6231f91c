#pragma once
// Puts the routing views into the matrix program: the Switch page and the port information window
// in place of their placeholders, the reply dispatcher's Switch-page hooks, the port tables' repaint
// hooks, the port names the settings store saves, and the layout mode the shell re-applies after a
// page build.  The returned context lives as long as the program.
#include "matrix/switching_context.h"

#include <memory>

class MatrixApp;

std::unique_ptr<SwitchingContext> InstallSwitchingPages(MatrixApp &app);
