// The language commands of frmMAIN: choose a language in the list, apply it, and export the
// language template.
#include "extender/frm_main.h"

#include "common/bas_tongue.h"
#include "common/ini_files_api.h"
#include "common/qvo_add.h"
#include "extender/bas_main.h"
#include "extender/io.h"
#include "extender/value_lists.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <utility>

void frmMAIN::LoadLanguage() {
    basMAIN::State &settings = basMAIN::state();
    // A language given on the command line wins while it is listed.
    if (!settings.gCmdLanguage.isEmpty()) {
        const QStringList &codes = basTONGUE::state().gTongueCodes;
        for (qsizetype i = 1; i < codes.size(); ++i) {
            if (codes[i].compare(settings.gCmdLanguage, Qt::CaseInsensitive) == 0) {
                settings.gTongue = codes[i];
                break;
            }
        }
    }
    basTONGUE::LoadLanguage(settings.gTongue);
    basMAIN::InitMessages();
    basMAIN::FindLanguageIndex();
    basTONGUE::ApplyToForm(this);
}

// One item per listed language: the code, a blank and the name.
void frmMAIN::fillLanguageList() {
    const basTONGUE::State &tongue = basTONGUE::state();
    lstTONGUE->clear();
    for (qsizetype i = 1; i < tongue.gTongueCodes.size(); ++i)
        lstTONGUE->addItem(tongue.gTongueCodes[i] + u' ' + tongue.gTongueNames[i]);
    selectLanguageInForce();
}

// The item of the language the window speaks; none when that language is not listed.
void frmMAIN::selectLanguageInForce() {
    const basTONGUE::State &tongue = basTONGUE::state();
    lstTONGUE->setCurrentIndex(-1);
    for (int i = 0; i < lstTONGUE->count(); ++i) {
        if (tongue.gTongueCodes[i + 1] == basMAIN::state().gTongue) {
            lstTONGUE->setCurrentIndex(i);
            break;
        }
    }
}

// Splits the selected item of lstTONGUE: the code goes to gIniValue, the name stays in gIniKey.
void frmMAIN::splitLanguageItem() {
    IniFilesAPI::State &ini = IniFilesAPI::state();
    ini.gIniKey = lstTONGUE->currentText();
    Qvo_add::SplitToken(ini.gIniKey, ini.gIniValue, u' ', true);
}

void frmMAIN::lstTONGUE_Click() {
    splitLanguageItem();
    cmdAPPLY_TONGUE->setVisible(IniFilesAPI::state().gIniValue.toUpper() != basMAIN::state().gTongue);
}

void frmMAIN::cmdAPPLY_TONGUE_Click() {
    if (lstTONGUE->currentIndex() < 0)
        return;
    BuildLaterPages(); // the new texts reach every page
    splitLanguageItem();
    basMAIN::state().gTongue = IniFilesAPI::state().gIniValue.toUpper();
    LoadLanguage();
    // The command line's language stays in force whatever was chosen: the list shows what the
    // window speaks, not a choice that changed nothing.
    selectLanguageInForce();
    showValuesInTheNewLanguage();
    showBarValues();
    cmdAPPLY_TONGUE->setVisible(false);
}

void frmMAIN::showValuesInTheNewLanguage() {
    // The items chosen, by the device or by a user who has not applied the choice yet, stay chosen.
    QList<QPair<QComboBox *, QString>> chosen;
    for (const ValueLists::List &values : ValueLists::Lists()) {
        auto *list = qobject_cast<QComboBox *>(findControl(QString::fromLatin1(values.control))->object());
        chosen.append({list, SelectedToken(list)});
    }
    const bool updating = std::exchange(UpdatingDisplay, true);
    FillLists();
    for (const auto &[list, token] : chosen)
        SelectByToken(list, token);
    const IO::State &io = IO::state();
    for (qint32 row = 1; row < io.gParamShown.size(); ++row) {
        const std::optional<Forms::Control> control = findControl(io.gParamControl[row]);
        if (control && qobject_cast<QLabel *>(control->object()))
            showValue(io.gParamControl[row], io.gParamShown[row]);
    }
    UpdatingDisplay = updating;
    showLinkState();
}

// Writes the template of this window and the default messages, then ends the program.
void frmMAIN::cmdTONGUE_Click() {
    BuildLaterPages(); // the template lists every control
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(this);
    basTONGUE::EndTemplate();
}
