// frmMAIN: the modal dialogs the window opens.  Each returns once the dialog has closed; what the
// dialog hands back is in the program globals (gDialogResult, gDialogIndex ...).
#include "multiviewer/frm_main.h"

#include "multiviewer/window_state.h"

void frmMAIN::ShowSettingsDialog()
{
    // frmSETTINGS is not part of the program yet (issue #8): the window is rebuilt unchanged.
}

void frmMAIN::ShowVariantDialog()
{
    // frmVARIANT is not part of the program yet (issue #7): nothing is chosen.
    WindowState::g().gDialogResult = 0;
}

void frmMAIN::ShowPresetDialog()
{
    // frmPRESETSETUP is not part of the program yet (issue #8).
}
