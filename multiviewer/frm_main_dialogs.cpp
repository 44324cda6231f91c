// frmMAIN: the modal dialogs the window opens.  Each returns once the dialog has closed; what the
// dialog hands back is in the program globals (gDialogResult, gDialogIndex ...).
#include "multiviewer/frm_main.h"

#include "multiviewer/window_state.h"

void frmMAIN::ShowSettingsDialog()
{
    // Opens no dialog: the settings stay as they are and the caller rebuilds the window with them.
}

void frmMAIN::ShowVariantDialog()
{
    // Opens no dialog: the answer is "nothing chosen".
    WindowState::g().gDialogResult = 0;
}

void frmMAIN::ShowPresetDialog()
{
    // Opens no dialog: the presets stay as they are.
}
