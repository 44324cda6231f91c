// frmMAIN: the preset list ("SET LOAD SCENE n") and the buttons of the output column.
#include "multiviewer/frm_main.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <QComboBox>

namespace {

constexpr int kMsgPreset = 19;         // "Пресет"
constexpr int kNumberWindow = 10;      // the preset number is read from an item's last 10 characters
constexpr int kFunctionKeyPresets = 8; // presets 1..8 answer F5..F12

/// The preset number an item of the list stands for.
QString presetNumber(const QString &item) {
    return Qvo_add::Trim(item.right(kNumberWindow));
}

/// The preset number of the list's entry at position, or 0 for none.
int presetAt(const QComboBox &list, int position) {
    if (position < 0 || position >= list.count())
        return 0;
    return int(Qvo_add::Val(presetNumber(MAIN::ItemText(list, position))));
}

/// The name preset i is listed under, or "" when its entry hides it.
QString presetName(int i, const QString &entry) {
    const QString fallback = basTONGUE::gMSG(kMsgPreset) + QLatin1Char(' ') + QString::number(i);
    if (entry.isEmpty())
        return fallback;
    QString rest = entry;
    const QString flag = Qvo_add::NextToken(rest, QLatin1Char(','), false);
    if (Qvo_add::Val(flag) == 0)
        return {};
    return rest.isEmpty() ? fallback : rest;
}

} // namespace

// The list is filled anew at a change of language, of setup mode or of the presets' names: the
// preset it showed stays shown while it is listed, found by its number, not by its place, and
// choosing it again is the user's own recall.
void frmMAIN::FillPresetList(int shown) {
    const MAIN::Globals &s = MAIN::g();
    const bool functionKeys = s.gSetupMode != 0 || s.gUserAllowFNPresets != 0;
    if (shown == 0)
        shown = presetAt(*lstPRESETS, lstPRESETS->currentIndex());
    int shownPosition = -1;
    const int filling = FillingControls;
    FillingControls = -1;
    lstPRESETS->clear();
    const int count = qMin(MAIN::CurrentModel().Presets, MAIN::kPresetNames);
    for (int i = 1; i <= count; ++i) {
        QString name = presetName(i, s.gPresetName[i]);
        if (name.isEmpty())
            continue;
        if (i <= kFunctionKeyPresets && functionKeys)
            name = QStringLiteral("[F%1] ").arg(i + 4) + name;
        MAIN::AddHiddenValueItem(*lstPRESETS, name, QString::number(i));
        if (i == shown)
            shownPosition = lstPRESETS->count() - 1;
    }
    lstPRESETS->setCurrentIndex(shownPosition); // the first entry added was made current
    FillingControls = filling;
}

void frmMAIN::lstPRESETS_Click() {
    const int position = lstPRESETS->currentIndex();
    if (FillingControls != 0 || position < 0 || position >= MAIN::CurrentModel().Presets)
        return;
    SendCommandList(QStringLiteral("SET LOAD SCENE ") + presetNumber(MAIN::ItemText(*lstPRESETS, position)));
    readRecalledPreset();
}

// A recalled preset changes the device's layouts and routing: the current output is read again,
// as after its selection, so that the window shows what the preset brought rather than what it
// showed before.
void frmMAIN::readRecalledPreset() {
    readWindowsAnew();
}

void frmMAIN::RecallPresetByNumber(int n) {
    if (n > MAIN::CurrentModel().Presets)
        return;
    for (int position = 0; position < lstPRESETS->count(); ++position) {
        if (presetAt(*lstPRESETS, position) != n)
            continue;
        FillingControls = -1;
        lstPRESETS->setCurrentIndex(position);
        FillingControls = 0;
        lstPRESETS_Click();
        return;
    }
}

void frmMAIN::cmdPRESETS_Click() {
    // A preset recalled in the dialog is the one the list shows after it.
    const int recalled = ShowPresetDialog();
    if (recalled != 0)
        readRecalledPreset();
    FillPresetList(recalled);
}

void frmMAIN::cmdOUT_MouseDown(int Index, Qt::MouseButton Button) {
    if (Index < 0 || Index >= int(OutputOfButton.size()))
        return;
    const int o = OutputOfButton[Index];
    if (o == 0 || o > MAIN::CurrentModel().outputCount())
        return;
    if (o != MAIN::g().gCurOutput || Button == Qt::LeftButton)
        SelectOutput(o);
    if (Button == Qt::RightButton)
        PopupInputMenu();
}
