// frmMAIN: the modal dialogs the window opens.  Each returns once the dialog has closed; what the
// dialog hands back is in the program globals (gDialogResult, gDialogIndex ...).
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_preset_setup.h"
#include "multiviewer/frm_settings.h"
#include "multiviewer/window_state.h"

#include "platform/do_events.h"

void frmMAIN::ShowSettingsDialog()
{
    auto* dialog = new frmSETTINGS(this);
    dialog->ShowModal();
    Forms::deleteAfterWaits(dialog);
}

void frmMAIN::ShowVariantDialog()
{
    // Opens no dialog: the answer is "nothing chosen".
    WindowState::g().gDialogResult = 0;
}

void frmMAIN::ShowPresetDialog()
{
    auto* dialog = new frmPRESETSETUP(this);
    dialog->ShowModal();
    Forms::deleteAfterWaits(dialog);
}
