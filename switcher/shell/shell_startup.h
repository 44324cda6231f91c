#pragma once
// The start-up steps of a switcher program that come after its settings and texts are loaded
// (WinMain): GUI resources and window classes, the caption's pictures, then the main window,
// centred on the screen, created hidden with all its pages and moved to its rectangle.  The caller
// shows it once it has its final size, so that its first drawing is its final look.
#include "switcher/shell/main_window.h"

#include <memory>

class LanguageTable;
class WindowClassTable;
struct GuiResources;
struct ShellProgram;

/// Null when the main window's class could not be registered (the user has been told; the program
/// ends with 0).
std::unique_ptr<MainWindow> StartMainWindow(ShellProgram &program,
                                            GuiResources &gui,
                                            WindowClassTable &classes,
                                            LanguageTable &language,
                                            unsigned versionMajor,
                                            unsigned versionFourth);
