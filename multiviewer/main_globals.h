#pragma once
// The module globals of MAIN: the command line, the model and layout tables and the user settings.  They live
// in one object so that a test can start from a fresh program state (MAIN::ResetGlobals); the members keep
// the names the rest of the program knows them by. User-interface thread only.
#include "multiviewer/main_device_model.h"
#include "multiviewer/main_layout_entry.h"

#include "platform/unread_files.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace MAIN {

inline constexpr int kPIPUserModes = 12; // gPIPUserMode entries 1..12
inline constexpr int kPresetNames = 128; // gPresetName entries 1..128
inline constexpr int kVideoWalls = 4;    // gVWName, gVWVirtRot entries 1..4

/// The user settings with their defaults: what MAIN::LoadUserSettings starts from before it reads the
/// settings file over them.
struct UserSettings {
    int gMainX = 500; // main window position in twips
    int gMainY = 500;
    QString gTongue = QStringLiteral("RU");
    int gTongueIndex = 0; // position of gTongue among the language codes
    int gCurModel = 0;    // selected model (index into gModels); 0 = none
    int gCurOutput = 1;
    int gCurInput = 1;
    QStringList gUserInputName{QString()}; // entry k names input k; "" = no name of the user
    QStringList gUserOutputName{QString()};
    int gCommunicationType = 0; // 0 serial, 1 TCP, 2 UDP
    int gComPort = 1;
    QString gComBaud = QStringLiteral("9600");
    // The factory address of the devices (a valid address, so that it survives being read back).
    QString gIPAddr = QStringLiteral("192.168.0.247");
    int gIPPort = 23;
    int gPollConnection = 1; // keep-alive polling
    int gCurrentLineInput = 1;
    QString gUserResH = QStringLiteral("1920");
    QString gUserResV = QStringLiteral("1080");
    std::array<QString, kPIPUserModes + 1> gPIPUserMode{}; // "flag,x y w h description"
    int gUserAllowAlterLayouts = 1;
    int gUserLayoutVariants = 3; // 3 all .. 0 full screen only, -1 no switching
    int gUserShowPresets = 1;
    int gUserAllowAlterPresets = 1;
    int gUserAllowFNPresets = 1;
    int gUserShowKVM = 1;
    QString gUserForceKVMMode = QStringLiteral("AUTO");
    int gUserShowLog = 0;
    std::array<QString, kPresetNames + 1> gPresetName{}; // "flag,description"
    std::array<QString, kVideoWalls + 1> gVWName{};
    std::array<int, kVideoWalls + 1> gVWVirtRot{}; // 0, 90, 180, 270
    QString gLastFileEDID;
};

struct Globals : UserSettings {
    Globals(); // gModels holds record 0 ("Unknown"), gLayouts entry 0

    // Command line
    int gSetupMode = 1; // 0 = end-user mode
    QString gCmdLanguage;
    QString gCmdIniPath;
    QString gCmdTitle;
    QString gLogPath;
    int gSimulate = 0;

    // Device models: record 0 is "Unknown", 1..N the models file
    QList<DeviceModel> gModels;

    // Layout table: entry 0 is empty
    QList<LayoutEntry> gLayouts;

    // User settings that the settings reader does not reset
    std::array<QString, 5> gLayVariant{}; // layout ids of the main window's slots 2..4
    QString gLastSelectedVariant;

    // A settings file there that could not be read, left as it is for the rest of the run
    UnreadFiles unreadSettings;
};

/// The program's one set of MAIN globals.
Globals &g();

/// Puts every global back to its value at program start.
void ResetGlobals();

/// The selected model's record; record 0 ("Unknown") when gCurModel is outside the table.
DeviceModel &CurrentModel();

} // namespace MAIN
