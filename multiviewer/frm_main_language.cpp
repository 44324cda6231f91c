// frmMAIN: the language load of the start-up and of the settings button.
#include "multiviewer/frm_main.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_messages.h"

#include "common/bas_tongue.h"

void frmMAIN::LoadLanguage() {
    MAIN::Globals &s = MAIN::g();
    // The command line's language wins when a language file has that code (any case).
    if (!s.gCmdLanguage.isEmpty()) {
        const QStringList &codes = basTONGUE::state().gTongueCodes;
        for (int i = 1; i < codes.size(); ++i) {
            if (codes.at(i).compare(s.gCmdLanguage, Qt::CaseInsensitive) == 0) {
                s.gTongue = codes.at(i);
                break;
            }
        }
    }
    basTONGUE::LoadLanguage(s.gTongue);
    MAIN::InitMessages();
    MAIN::FindLanguageIndex();
    basTONGUE::ApplyToForm(this);
}
