#include "multiviewer/language_template.h"

#include "multiviewer/frm_main.h"
#include "multiviewer/frm_variant.h"
#include "multiviewer/main_messages.h"

#include "common/bas_tongue.h"

namespace LanguageTemplate {

namespace {

template <class F>
FormBuilder builder()
{
    return [](QWidget* owner) -> std::unique_ptr<Forms::Form> { return std::make_unique<F>(owner); };
}

} // namespace

const std::vector<FormBuilder>& Forms()
{
    // The template's order after frmMAIN: frmCOMMSETUP, frmKVMSETUP, frmPIPSETUP, frmPRESETSETUP,
    // frmSETTINGS, frmUSEREDID, frmUSERRESO, frmVARIANT, frmVWSETUP.  A form joins this list at
    // its place in that order.
    static const std::vector<FormBuilder> forms{
        builder<frmVARIANT>(),
    };
    return forms;
}

void Export(frmMAIN* main)
{
    // The message section lists the program's own catalogue with its built-in texts.
    basTONGUE::state().settings.initMessages = MAIN::InitMessages;
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(main);
    std::vector<std::unique_ptr<Forms::Form>> built;
    for (const FormBuilder& build : Forms()) {
        built.push_back(build(main));
        basTONGUE::ExportForm(built.back().get());
    }
    basTONGUE::EndTemplate();
    // Reached only where the program is not ended (tests): the forms are closed again.
    for (const auto& form : built)
        form->Unload();
}

} // namespace LanguageTemplate
