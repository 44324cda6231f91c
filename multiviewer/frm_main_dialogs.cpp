// frmMAIN: the modal dialogs the window opens.  Each returns once the dialog has closed; what the
// dialog hands back is in the program globals (gDialogResult, gDialogIndex ...).
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_variant.h"
#include "multiviewer/window_state.h"

#include "common/frm_about.h"

void frmMAIN::ShowSettingsDialog()
{
    // frmSETTINGS is not part of the program yet (issue #8): the window is rebuilt unchanged.
}

void frmMAIN::ShowVariantDialog()
{
    frmVARIANT chooser(this);
    chooser.ShowModal();
}

void frmMAIN::ShowPresetDialog()
{
    // frmPRESETSETUP is not part of the program yet (issue #8).
}

void frmMAIN::ShowAboutDialog()
{
    frmABOUT box(this);
    box.ShowModal();
}

void frmMAIN::ShowVideoWallDialog()
{
    // frmVWSETUP is not part of the program yet (issue #10).
}
