#pragma once
// The windows of the video-wall program: its page registry (one descriptor per window class, 13
// in all), its six tab pages with their rules, and the orders in which the main window builds the
// pages, tells them about advanced mode and gives them new texts.
#include "switcher/shell/shell_program.h"

struct VideoWallState;

/// Descriptor indexes, in class registration order.
namespace VideoWallWindow {
enum : int {
    Main = 0,
    Osd,
    PortPanel,
    PortInfo,
    Switch,
    Picture,
    Debug,
    Edid,
    ChainMode,
    Wall,
    Uart,
    Network,
    Settings,
    Count
};
} // namespace VideoWallWindow

/// Tab page numbers.
namespace VideoWallTab {
enum : int { Switch = 0, Settings, Picture, Wall, Network, Uart, Count };
} // namespace VideoWallTab

/// Whether a window is a top-level window of its own (the string-debug, EDID and chain-mode
/// windows) rather than a page inside the main window.
bool IsTopLevelWindow(int descriptor);

/// The program's descriptors, classes (each window made by makePage), tab rules (read from state)
/// and build orders.  Accelerators, commands, timers and hooks are the program's (VideoWallApp).
ShellProgram VideoWallShellProgram(const VideoWallState &state,
                                   std::function<WindowFactory(int descriptor)> makePage);
