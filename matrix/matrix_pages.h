#pragma once
// The windows of the matrix program: its page registry (one descriptor per window), its window
// classes, its eight tab pages and the order in which the main window builds the pages, tells them
// about advanced mode and gives them new texts.
#include "switcher/shell/shell_program.h"

#include <optional>

struct MatrixState;

/// Descriptor indexes, in registry order.
namespace MatrixWindow {
enum : int {
    Main = 0,
    Cec,
    Osd,
    PortInfo,
    PortPanel,
    Crosspoint,
    Switch,
    AdvancedSwitching,
    Picture,
    Debug,
    Edid,
    Wall,
    Firmware,
    Network,
    Signal,
    Count
};
} // namespace MatrixWindow

/// Tab page numbers.
namespace MatrixTab {
enum : int { Switch = 0, Cec, Signal, Picture, Wall, Network, Firmware, Debug, Count };
} // namespace MatrixTab

/// The matrix program's descriptors, classes (each page made by makePage until
/// it is built), tab rules (read from state) and build orders.  Accelerators, commands, timers and
/// hooks are the program's (MatrixApp).
ShellProgram MatrixShellProgram(const MatrixState &state,
                                std::function<WindowFactory(int descriptor)> makePage);

/// The command an arrow key becomes on a page that takes arrows as commands: base + 0 Left, 1 Up,
/// 2 Right, 3 Down; none for other keys.
std::optional<int> ArrowCommand(int base, int qtKey);
