#pragma once
// Program globals that belong to no module of their own: what the main window shows (the drawn
// layout, its window count, the selected window), the hand-over values of the modal dialogs, and
// the values the main window takes once when it loads.  They live in one object so that each test
// starts from a fresh state.  User-interface thread only.
#include <QString>

namespace WindowState {

struct Globals {
    int gCurLayout = 0;        ///< index in gLayouts of the layout drawn in the main window; 0 = none
    int gCurLayoutWindows = 0; ///< its number of windows; 0 = none
    int gCurWindow = 0;        ///< the selected window 1..4; 0 = none

    int gDialogResult = 0; ///< result of a modal dialog, or a value handed to one
    int gDialogIndex = 0;  ///< layout index handed to and chosen in the variant chooser

    QString gProgramTitle;  ///< follows the model name in the main window's caption
    QString gSwapCaption;   ///< the swap button's label in the interface's language, without windows
    int gInitialHeight = 0; ///< the main window's client height as designed, in twips
};

Globals &g();
void ResetGlobals();

} // namespace WindowState
