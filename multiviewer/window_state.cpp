/*
 * Holds one function-local static Globals; a reset assigns into it, so references stay valid.
 */
#include "multiviewer/window_state.h"

namespace WindowState {

namespace {
Globals &instance() {
    static Globals globals;
    return globals;
}
} // namespace

Globals &g() {
    return instance();
}

void ResetGlobals() {
    instance() = Globals{};
}

} // namespace WindowState
