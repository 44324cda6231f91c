/*
 * Looks up a program's windows and pages by descriptor, installs their makers in the class table,
 * and adds two helpers for the layout mode and for settings messages. Lookups through window() may
 * create a waiting page, while builtWindow() only reads the registry.
 */
#include "switcher/shell/shell_program.h"

#include "switcher/files/config_store.h"

#include "platform/dialogs.h"
#include "platform/screen_fit.h"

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

// Goes through window(), so asking for a waiting page's interface builds it; pageState() answers
// without building.
ShellPage *ShellProgram::page(int descriptor) const {
    return AsShellPage(window(descriptor));
}

void ShellProgram::setPageFactory(int descriptor, WindowFactory factory, ShellPage *state) {
    // This overload erases any earlier state of the descriptor, so the new state must be recorded
    // after it.
    setPageFactory(descriptor, std::move(factory));
    pageStates[descriptor] = state;
}

ShellPage *ShellProgram::pageState(int descriptor) const {
    const auto found = pageStates.find(descriptor);
    return found == pageStates.end() ? nullptr : found->second;
}

void ShellProgram::setPageFactory(int descriptor, WindowFactory factory) {
    pageStates.erase(descriptor);
    // A window of its own that the main window owns (the EDID window, the chain-mode window) stays
    // on the screen's available area whenever it shows; the follower is placed beside the main
    // window inside that area by the main window itself.
    if (factory && descriptor != followerDescriptor)
        factory = [make = std::move(factory)](QWidget *parent) -> QWidget * {
            // What the maker returns decides: a child page, or a window made without a parent, is
            // passed on unfitted.
            QWidget *window = make(parent);
            if (window != nullptr && parent != nullptr && window->isWindow())
                Forms::FitToScreenWhenShown(window);
            return window;
        };
    for (WindowClass &cls : classes) {
        if (cls.descriptor == descriptor)
            cls.create = factory;
    }
}

void ReapplyLayoutMode(int32_t &mode, const std::function<void()> &applyLayoutMode) {
    if (!applyLayoutMode)
        return;
    // A stored 3 becomes 2 and the panel steps it to 3 again; 0 becomes 5, which wraps to 0.
    mode = mode < 1 ? 5 : mode - 1;
    applyLayoutMode();
}

void ShowStoreMessage(const StoreMessage &message) {
    const Forms::MsgIcon icon =
        message.icon == StoreMessage::Icon::Error ? Forms::MsgIcon::Critical : Forms::MsgIcon::Exclamation;
    Forms::MsgBox(message.text, Forms::MsgButtons::Ok, icon, message.caption);
}
