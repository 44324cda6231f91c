// frmSETTINGS: the modal dialogs the settings open.  Each returns once the dialog has closed; what
// it hands back is in the program globals (gDialogResult ...).
#include "multiviewer/frm_settings.h"

#include "multiviewer/frm_user_reso.h"

#include "platform/do_events.h"

void frmSETTINGS::ShowCommSetupDialog()
{
    // The device link settings dialog frmCOMMSETUP is not part of the program yet.
}

void frmSETTINGS::ShowUserEdidDialog()
{
    // The EDID manager frmUSEREDID is not part of the program yet.
}

void frmSETTINGS::ShowKvmSetupDialog()
{
    // The KVM and USB dialog frmKVMSETUP is not part of the program yet.
}

void frmSETTINGS::ShowPipSetupDialog()
{
    // The PIP user-layout editor frmPIPSETUP is not part of the program yet.
}

void frmSETTINGS::ShowVideoWallDialog()
{
    // The video-wall editor frmVWSETUP is not part of the program yet.
}

void frmSETTINGS::ShowUserResolutionDialog()
{
    auto* dialog = new frmUSERRESO(this);
    dialog->ShowModal();
    Forms::deleteAfterWaits(dialog);
}
