/*
 * Brings up a shell's main window in one pass: GUI resources first, since their brushes feed the
 * class registration, then the frame images, the placement and the window. A failed registration
 * returns null before the images are loaded or a window exists.
 */
#include "switcher/shell/shell_startup.h"

#include "switcher/files/language_table.h"
#include "switcher/shell/shell_program.h"
#include "switcher/toolkit/window_classes.h"

std::unique_ptr<MainWindow> StartMainWindow(ShellProgram &program,
                                            GuiResources &gui,
                                            WindowClassTable &classes,
                                            LanguageTable &language,
                                            unsigned versionMajor,
                                            unsigned versionFourth) {
    gui.InitGuiResources(versionMajor, versionFourth);
    const std::vector<QColor> brushes(gui.brushes.begin(), gui.brushes.end());
    const QString caption = language.text(program.appNameKey);
    if (!classes.RegisterWindowClasses(program.descriptors, program.classes, brushes, language, caption))
        return nullptr;
    gui.frame.LoadFrameImages();

    // A reference, so the centred position lands in the descriptor table before the window is
    // built from program.
    PageRect &rect = program.descriptors.at(0).rect;
    CentreRectOnScreen(rect, gui.metrics.cxScreen, gui.metrics.cyScreen);
    auto window = std::make_unique<MainWindow>(program, gui, classes, language);
    window->MoveToStoredRect();
    return window;
}
