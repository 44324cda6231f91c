// frmMAIN: the modal dialogs the window opens.  Each returns once the dialog has closed; what the
// dialog hands back is in the program globals (gDialogResult, gDialogIndex ...).
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_variant.h"

#include "common/frm_about.h"

void frmMAIN::ShowSettingsDialog()
{
    // Opens no dialog: the settings stay as they are and the caller rebuilds the window with them.
}

void frmMAIN::ShowVariantDialog()
{
    frmVARIANT chooser(this);
    chooser.ShowModal();
}

void frmMAIN::ShowPresetDialog()
{
    // Opens no dialog: the presets stay as they are.
}

void frmMAIN::ShowAboutDialog()
{
    frmABOUT box(this);
    box.ShowModal();
}

void frmMAIN::ShowVideoWallDialog()
{
    // Opens no dialog: the video-wall editor is not part of the program yet.
}
