#include "multiviewer/language_template.h"

#include "multiviewer/frm_comm_setup.h"
#include "multiviewer/frm_kvm_setup.h"
#include "multiviewer/frm_main.h"
#include "multiviewer/frm_pip_setup.h"
#include "multiviewer/frm_preset_setup.h"
#include "multiviewer/frm_settings.h"
#include "multiviewer/frm_user_edid.h"
#include "multiviewer/frm_user_reso.h"
#include "multiviewer/frm_variant.h"
#include "multiviewer/frm_vw_setup.h"
#include "multiviewer/main_messages.h"

#include "common/bas_tongue.h"

namespace LanguageTemplate {

namespace {

template <class F> FormBuilder builder() {
    return [](QWidget *owner) -> std::unique_ptr<Forms::Form> { return std::make_unique<F>(owner); };
}

} // namespace

const std::vector<FormBuilder> &Forms() {
    // The template's order after frmMAIN.
    static const std::vector<FormBuilder> forms{
        builder<frmCOMMSETUP>(),
        builder<frmKVMSETUP>(),
        builder<frmPIPSETUP>(),
        builder<frmPRESETSETUP>(),
        builder<frmSETTINGS>(),
        builder<frmUSEREDID>(),
        builder<frmUSERRESO>(),
        builder<frmVARIANT>(),
        builder<frmVWSETUP>(),
    };
    return forms;
}

void Export(frmMAIN *main) {
    // The message section lists the program's own catalogue with its built-in texts.
    basTONGUE::state().settings.initMessages = MAIN::InitMessages;
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(main);
    for (const FormBuilder &build : Forms()) {
        // Each form is closed again before anything else runs: a form that starts its read-back
        // timer when it loads never gets a tick, so the export sends nothing to the device.
        const std::unique_ptr<Forms::Form> form = build(main);
        basTONGUE::ExportForm(form.get());
        form->Unload();
    }
    basTONGUE::EndTemplate();
}

} // namespace LanguageTemplate
