// frmMAIN: the keyboard (the window previews every key), About, the language template and the
// developer buttons that stand outside the visible area.
#include "multiviewer/frm_main.h"

#include "multiviewer/language_template.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"

#include "common/about_texts.h"
#include "common/bas_dunce2.h"
#include "common/bas_tongue.h"
#include "common/frm_about.h"
#include "common/ini_files_api.h"

#include "platform/app_folders.h"
#include "platform/key_preview.h"
#include "platform/version_info.h"

#include <QAction>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMsgAbout = 10; // "Сведения о программе"

// Virtual key codes of the keys the window answers.
constexpr int kVkSpace = 32;
constexpr int kVk0 = 48;
constexpr int kVk1 = 49;
constexpr int kVk8 = 56;
constexpr int kVk9 = 57;
constexpr int kVkF1 = 112;
constexpr int kVkF4 = 115;
constexpr int kVkF5 = 116;
constexpr int kVkF12 = 123;
constexpr int kVkAdd = 107;
constexpr int kVkSubtract = 109;
constexpr int kVkOemPlus = 187;
constexpr int kVkOemMinus = 189;
constexpr int kFunctionKeyPresets = 8; // F5..F12 recall presets 1..8, with Ctrl 9..16
constexpr int kSlotKeys[] = {'Q', 'W', 'E', 'R'};

bool presetsByKey() {
    const MAIN::Globals &s = MAIN::g();
    return MAIN::CurrentModel().Presets > 0 &&
           (s.gSetupMode != 0 || (s.gUserAllowFNPresets != 0 && s.gUserShowPresets != 0));
}

/// Whether layout slot 0..3 is offered: an end user sees the slots up to gUserLayoutVariants.
bool slotShown(int slot) {
    const MAIN::Globals &s = MAIN::g();
    return s.gSetupMode != 0 || s.gUserLayoutVariants >= slot;
}

/// A key without modifier: windows, presets 1..8, inputs, swap, layout slots, freeze.
void plainKey(frmMAIN &f, int &KeyCode) {
    const auto *slot = std::find(std::begin(kSlotKeys), std::end(kSlotKeys), KeyCode);
    if (KeyCode >= kVkF1 && KeyCode <= kVkF4) {
        f.boxWIN_Click(KeyCode - kVkF1);
    } else if (KeyCode >= kVkF5 && KeyCode <= kVkF12) {
        if (presetsByKey())
            f.RecallPresetByNumber(KeyCode - kVkF5 + 1);
    } else if (KeyCode >= kVk1 && KeyCode <= kVk9) {
        f.cmdSRC_Click(KeyCode - kVk1);
    } else if (KeyCode == kVk0) {
        f.cmdSRC_Click(100);
    } else if (slot != std::end(kSlotKeys)) {
        if (slotShown(int(slot - kSlotKeys)))
            f.cmdLAYOUT_Click(int(slot - kSlotKeys));
    } else if (KeyCode == kVkSpace && MAIN::CurrentModel().FreezeSupport != 0) {
        f.cmdFREEZE_Click();
        KeyCode = 0;
    }
}

/// A key with Ctrl alone: presets 9..16 and, on a model with audio, the sound keys.
void ctrlKey(frmMAIN &f, int &KeyCode) {
    if (KeyCode >= kVkF5 && KeyCode <= kVkF12) {
        if (presetsByKey())
            f.RecallPresetByNumber(KeyCode - kVkF5 + 1 + kFunctionKeyPresets);
        return;
    }
    if (MAIN::CurrentModel().AudioSupport == 0)
        return;
    if (KeyCode >= kVk1 && KeyCode <= kVk9)
        f.cmdSRC_AUDIO_Click(KeyCode - kVk1);
    else if (KeyCode == kVk0)
        f.cmdSRC_AUDIO_Click(100);
    else if (KeyCode == 'L')
        f.cmdSRC_AUDIO_Click(101);
    else if (KeyCode == 'K')
        f.cmdSRC_AUDIO_Click(102);
    else if (KeyCode == kVkAdd || KeyCode == kVkOemPlus)
        f.cmdAUDIO_PLUS_Click();
    else if (KeyCode == kVkSubtract || KeyCode == kVkOemMinus)
        f.cmdAUDIO_MINUS_Click();
    else if (KeyCode == kVkSpace) {
        f.cmdAUDIO_MUTE_Click();
        KeyCode = 0;
    }
}

} // namespace

void frmMAIN::connectPanelSignals() {
    new Forms::KeyPreview(this, [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); });
    connect(cmdABOUT, &QPushButton::clicked, this, &frmMAIN::cmdABOUT_Click);
    connect(cmdTONGUE, &QPushButton::clicked, this, &frmMAIN::cmdTONGUE_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMAIN::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMAIN::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMAIN::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmMAIN::Command5_Click);
    for (const auto &[index, button] : cmdSRC)
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmdSRC_Click(i); });
    for (const auto &[index, item] : mnuIN)
        connect(item, &QAction::triggered, this, [this, i = index] { mnuIN_Click(i); });
    connectAudioSignals();
    connectMicrophoneSignals();
}

void frmMAIN::Form_KeyDown(int &KeyCode, int Shift) {
    if (Shift == 0)
        plainKey(*this, KeyCode);
    else if (Shift == Forms::kAltMask && MAIN::CurrentModel().outputCount() > 1 && KeyCode >= kVk1 &&
             KeyCode <= kVk8)
        cmdOUT_Click(KeyCode - kVk1);
    else if (Shift == Forms::kCtrlMask && KeyCode >= kVkSpace)
        ctrlKey(*this, KeyCode);
}

void frmMAIN::cmdABOUT_Click() {
    // The comparison is exact: a language code in lower case gets the Russian texts.
    const bool english = MAIN::g().gTongue == QLatin1String("EN");
    AboutBox::PrepareTexts(AboutTexts::kMultiviewerKey,
                           basTONGUE::gMSG(kMsgAbout),
                           english,
                           english ? AboutTexts::kMultiviewerEnglish : AboutTexts::kMultiviewerRussian,
                           basTONGUE::multiviewerSettings().fileDescription);
    ShowAboutDialog();
}

void frmMAIN::cmdTONGUE_Click() {
    ExportLanguageTemplate();
}

void frmMAIN::ExportLanguageTemplate() {
    // The program ends inside: the window's position and the user settings are not saved.
    LanguageTemplate::Export(this);
}

void frmMAIN::Command2_Click() {
    SendCommandList(QStringLiteral("GET MULTIVIEW-SYNC"));
}

void frmMAIN::Command3_Click() {
    MAIN::Globals &s = MAIN::g();
    s.gSetupMode = s.gSetupMode == 0 ? -1 : 0;
    RebuildForModel();
    FillLayoutSlots();
    ApplyLayout(0, 0);
    ShowLinkState();
}

void frmMAIN::Command4_Click() {
    MAIN::BuildLayouts();
    cmdLAYOUT_Click(1);
}

void frmMAIN::Command5_Click() {
    ShowVideoWallDialog();
}
