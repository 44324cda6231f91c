/*
 * Lists the presets of the current model and lets the user rename, enable, recall or save them.
 * Selecting a row loads its entry of gPresetName into the text box and the two options, and each
 * edit there writes the entry back and redraws its row. m_filling is set while the code itself
 * changes the widgets, so that the handlers do not take this for an edit. Recalling and saving
 * only send a command with the preset's number and leave the entries alone.
 */
#include "multiviewer/frm_preset_setup.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_settings.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

namespace {

/// One entry of gPresetName taken apart; an empty entry is an active preset without description.
struct PresetEntry {
    bool active = true;
    QString description;
};

PresetEntry parseEntry(const QString &entry) {
    PresetEntry preset;
    // An entry that was never stored has no flag to read, so the defaults of PresetEntry stand and
    // the preset counts as active.
    if (entry.isEmpty())
        return preset;
    QString rest = entry;
    // Only the first comma separates, so "0,Hall, left" gives a preset not in use with the
    // description "Hall, left".
    preset.active = Qvo_add::ValLong(Qvo_add::NextToken(rest, QLatin1Char(','), false)) != 0;
    preset.description = rest;
    return preset;
}

} // namespace

frmPRESETSETUP::frmPRESETSETUP(QWidget *owner) : Form(QStringLiteral("frmPRESETSETUP"), owner) {
    setCaption(QStringLiteral("Управление пресетами"));
    setClientSize(6840, 4320);
    labPRESET = add<QLabel>(QStringLiteral("labPRESET"), {240, 120, 3255, 255});
    labPRESET->setText(QString::fromUtf8("Список пресетов"));
    lstPRESETS = add<QListWidget>(QStringLiteral("lstPRESETS"), {240, 420, 3255, 3615});
    cmdLOAD = add<QPushButton>(QStringLiteral("cmdLOAD"), {3720, 420, 2880, 420});
    cmdLOAD->setText(QString::fromUtf8("Вызвать"));
    cmdLOAD->setToolTip(QString::fromUtf8("Немедленно вызвать данный пресет в приборе"));
    cmdSAVE = add<QPushButton>(QStringLiteral("cmdSAVE"), {3720, 960, 2880, 420});
    cmdSAVE->setText(QString::fromUtf8("Запомнить"));
    cmdSAVE->setToolTip(QString::fromUtf8("Запомнить текущее состояние прибора в выбранный пресет"));
    selACTIVE = add<QRadioButton>(QStringLiteral("selACTIVE"), {3720, 1620, 2880, 255});
    selACTIVE->setText(QString::fromUtf8("Активен"));
    selACTIVE->setToolTip(QString::fromUtf8("Пресет будет доступен для выбора в списке пресетов"));
    selNOTACTIVE = add<QRadioButton>(QStringLiteral("selNOTACTIVE"), {3720, 1920, 2880, 255});
    selNOTACTIVE->setText(QString::fromUtf8("Не используется"));
    labDESCR = add<QLabel>(QStringLiteral("labDESCR"), {3720, 2400, 2880, 255});
    labDESCR->setText(QString::fromUtf8("Описание:"));
    txtDESCR = add<QLineEdit>(QStringLiteral("txtDESCR"), {3720, 2700, 2880, 315});
    txtDESCR->setToolTip(QString::fromUtf8("Выводится в списке пресетов и на главном экране"));
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {3720, 3600, 2880, 420});
    cmdOK->setText(QString::fromUtf8("Выход"));
    // One button answers both as default and as cancel: edits are already in gPresetName, so there
    // is nothing to discard.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    // This signal also comes when the program changes the row, which is why lstPRESETS_Click tests
    // m_filling. The signals textEdited and clicked, used below, come from the user's actions and
    // not from setText or setChecked.
    connect(lstPRESETS, &QListWidget::currentRowChanged, this, &frmPRESETSETUP::lstPRESETS_Click);
    connect(txtDESCR, &QLineEdit::textEdited, this, &frmPRESETSETUP::txtDESCR_Change);
    connect(selACTIVE, &QRadioButton::clicked, this, &frmPRESETSETUP::selACTIVE_Click);
    connect(selNOTACTIVE, &QRadioButton::clicked, this, &frmPRESETSETUP::selNOTACTIVE_Click);
    connect(cmdLOAD, &QPushButton::clicked, this, &frmPRESETSETUP::cmdLOAD_Click);
    connect(cmdSAVE, &QPushButton::clicked, this, &frmPRESETSETUP::cmdSAVE_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPRESETSETUP::cmdOK_Click);
}

void frmPRESETSETUP::Form_Load() {
    basTONGUE::ApplyToForm(this);
    // Set before clear(), which can itself change the current row.
    m_filling = true;
    lstPRESETS->clear();
    txtDESCR->clear();
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted while both are turned off.
    selACTIVE->setAutoExclusive(false);
    selNOTACTIVE->setAutoExclusive(false);
    selACTIVE->setChecked(false);
    selNOTACTIVE->setChecked(false);
    selACTIVE->setAutoExclusive(true);
    selNOTACTIVE->setAutoExclusive(true);
    const int rows = presetCount();
    for (int n = 1; n <= rows; ++n) {
        lstPRESETS->addItem(QString());
        ShowPresetRow(n);
    }
    // No row is selected at first; selectedPreset() then gives 0, and editing, recalling and
    // saving do nothing.
    lstPRESETS->setCurrentRow(-1);
    m_filling = false;
}

int frmPRESETSETUP::presetCount() {
    // Entries are addressed from 1 up to kPresetNames, so a model with more presets shows only
    // those that have an entry.
    return qBound(0, MAIN::CurrentModel().Presets, MAIN::kPresetNames);
}

int frmPRESETSETUP::selectedPreset() const {
    // Without a current row Qt returns -1, which becomes 0 here, the value for no preset.
    const int n = lstPRESETS->currentRow() + 1;
    return n >= 1 && n <= presetCount() ? n : 0;
}

void frmPRESETSETUP::ShowPresetRow(int n) {
    if (n < 1 || n > lstPRESETS->count() || n > MAIN::kPresetNames)
        return;
    const PresetEntry preset = parseEntry(MAIN::g().gPresetName[n]);
    lstPRESETS->item(n - 1)->setText((preset.active ? QStringLiteral("+  ") : QStringLiteral("-  ")) +
                                     QString::number(n) + QStringLiteral(". ") + preset.description);
}

void frmPRESETSETUP::setOptions(bool active) {
    selACTIVE->setChecked(active);
    selNOTACTIVE->setChecked(!active);
}

// Selecting a row shows its entry; when that changes the box or turns an option on, the entry is
// stored back in the edited form ("1," for an empty entry).
void frmPRESETSETUP::lstPRESETS_Click() {
    const int n = selectedPreset();
    if (n == 0 || m_filling)
        return;
    const PresetEntry preset = parseEntry(MAIN::g().gPresetName[n]);
    const QString description = Qvo_add::Trim(preset.description);
    // Both comparisons need the widgets as they were before this row is shown, so they must stay
    // ahead of setText and setOptions. Right after opening neither option is on, so the first row
    // clicked is stored back.
    const bool textChanged = txtDESCR->text() != description;
    const bool optionTurnedOn = preset.active ? !selACTIVE->isChecked() : !selNOTACTIVE->isChecked();
    m_filling = true;
    txtDESCR->setText(description);
    setOptions(preset.active);
    // Must be cleared before storeEdit, which returns without storing while it is set.
    m_filling = false;
    if (textChanged || optionTurnedOn)
        storeEdit();
}

void frmPRESETSETUP::storeEdit() {
    const int n = selectedPreset();
    if (n == 0 || m_filling)
        return;
    // The entry is one line of the settings file: no control characters in the description.
    MAIN::g().gPresetName[n] = (selACTIVE->isChecked() ? QStringLiteral("1,") : QStringLiteral("0,")) +
                               MAIN::StripControlCharacters(txtDESCR->text());
    // The row is drawn from the stored entry, so it shows the description without the control
    // characters.
    ShowPresetRow(n);
}

void frmPRESETSETUP::sendScene(const char *command) {
    const int n = selectedPreset();
    if (n == 0)
        return;
    IO::SendCommandList(QLatin1String(command) + QString::number(n), 0);
}

void frmPRESETSETUP::cmdLOAD_Click() {
    sendScene("SET LOAD SCENE ");
    // Noted once the command has been handed over; it records the request, not an answer from the
    // device.
    if (const int n = selectedPreset(); n != 0)
        m_recalled = n;
}

// Leaves m_recalled as it is, since saving does not count as a recall.
void frmPRESETSETUP::cmdSAVE_Click() {
    sendScene("SET SAVE SCENE ");
}
