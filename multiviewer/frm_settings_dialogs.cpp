// frmSETTINGS: the modal dialogs the settings open.  Each returns once the dialog has closed; what
// it hands back is in the program globals (gDialogResult ...).
#include "multiviewer/frm_settings.h"

#include "multiviewer/frm_comm_setup.h"
#include "multiviewer/frm_kvm_setup.h"
#include "multiviewer/frm_pip_setup.h"
#include "multiviewer/frm_user_edid.h"
#include "multiviewer/frm_user_reso.h"
#include "multiviewer/frm_vw_setup.h"

#include "platform/do_events.h"

void frmSETTINGS::ShowCommSetupDialog() {
    frmCOMMSETUP::ShowDialog(this);
}

void frmSETTINGS::ShowUserEdidDialog() {
    frmUSEREDID::ShowDialog(this);
}

void frmSETTINGS::ShowKvmSetupDialog() {
    frmKVMSETUP::ShowDialog(this);
}

void frmSETTINGS::ShowPipSetupDialog() {
    frmPIPSETUP::ShowDialog(this);
}

void frmSETTINGS::ShowVideoWallDialog() {
    frmVWSETUP::ShowDialog(this);
}

void frmSETTINGS::ShowUserResolutionDialog() {
    auto *dialog = new frmUSERRESO(this);
    dialog->ShowModal();
    Forms::deleteAfterWaits(dialog);
}
