// frmMAIN: the modal dialogs the window opens.  Each returns once the dialog has closed; what the
// dialog hands back is in the program globals (gDialogResult, gDialogIndex ...).
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_preset_setup.h"
#include "multiviewer/frm_settings.h"
#include "multiviewer/frm_variant.h"
#include "multiviewer/frm_vw_setup.h"

#include "common/frm_about.h"

#include "platform/do_events.h"

void frmMAIN::ShowSettingsDialog() {
    auto *dialog = new frmSETTINGS(this);
    dialog->ShowModal();
    Forms::deleteAfterWaits(dialog);
}

void frmMAIN::ShowVariantDialog() {
    frmVARIANT chooser(this);
    chooser.ShowModal();
}

int frmMAIN::ShowPresetDialog() {
    auto *dialog = new frmPRESETSETUP(this);
    dialog->ShowModal();
    const int recalled = dialog->Recalled();
    Forms::deleteAfterWaits(dialog);
    return recalled;
}

void frmMAIN::ShowAboutDialog() {
    frmABOUT box(this);
    box.ShowModal();
}

void frmMAIN::ShowVideoWallDialog() {
    frmVWSETUP::ShowDialog(this);
}
