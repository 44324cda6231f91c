// frmMAIN: the language load of the start-up and of the settings button.
#include "multiviewer/frm_main.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_messages.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"

#include <QLabel>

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
    // The swap hint is its caption plus the windows swapped: the label gets its bare caption back
    // for the language to replace, and the hint is built from what it shows then.  A language
    // without a record for it leaves the caption of the language before, as it leaves every text.
    WindowState::Globals &w = WindowState::g();
    labSRC(100)->setText(w.gSwapCaption);
    basTONGUE::ApplyToForm(this);
    w.gSwapCaption = labSRC(100)->text();
}
