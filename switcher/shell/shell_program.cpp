#include "switcher/shell/shell_program.h"

#include <QWidget>

QWidget *ShellProgram::window(int descriptor) const {
    QWidget *built = builtWindow(descriptor);
    if (built == nullptr && buildWaitingPage && descriptor >= 0 && descriptor < int(descriptors.size()))
        return buildWaitingPage(descriptor);
    return built;
}

QWidget *ShellProgram::builtWindow(int descriptor) const {
    if (descriptor < 0 || descriptor >= int(descriptors.size()))
        return nullptr;
    return descriptors[std::size_t(descriptor)].window;
}

ShellPage *ShellProgram::page(int descriptor) const {
    return AsShellPage(window(descriptor));
}

void ShellProgram::setPageFactory(int descriptor, WindowFactory factory) {
    for (WindowClass &cls : classes) {
        if (cls.descriptor == descriptor)
            cls.create = factory;
    }
}

void ReapplyLayoutMode(int32_t &mode, const std::function<void()> &applyLayoutMode) {
    if (!applyLayoutMode)
        return;
    mode = mode < 1 ? 5 : mode - 1;
    applyLayoutMode();
}
