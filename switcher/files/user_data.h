#pragma once
// config.ini as SettingsStore keeps it: its one section [USER-DATA] with the link, serial and OSD
// settings, the password digests, the language name, the last serial port and the names table.
// The link choice (matrix_info.ctrl_mode) and the network module's login are read by the
// framework's link and network pages too.
#include "switcher/files/ini_store.h"
#include "switcher/files/names_table.h"
#include "switcher/files/password_data.h"
#include "switcher/osd/osd_settings.h"

#include <QString>

#include <cstdint>

struct MatrixInfo {
    int32_t ctrl_mode = 1; ///< link that carries commands: 0 serial port, 1 network
};

/// The settings of [USER-DATA] that are not OSD settings, password data or names.
struct UserData {
    MatrixInfo matrix_info;
    int32_t g_AppAutoConnectFlag = 1;
    int32_t LastNetConnectIP1 = 192;
    int32_t LastNetConnectIP2 = 168;
    int32_t LastNetConnectIP3 = 0;
    int32_t LastNetConnectIP4 = 247;
    int32_t LocalNetworkPort = 1901;
    int32_t g_iIndex_BaudRate = 2;
    int32_t g_iIndex_DataBit = 4;
    int32_t g_iIndex_Parity = 0;
    int32_t g_iIndex_StopBit = 0;
    int32_t XInt_route_switch_mode = 0;
    QString CurrentLanguage;
    QString g_wcsCOMPort_Last;
    /// The network module's factory login, used while the Network Settings page's login edits
    /// are empty.
    QString ModuleLoginName = QStringLiteral("qorvu");
    QString ModulePassword = QStringLiteral("qorvu");
};

inline const QString kConfigFileName = QStringLiteral("config.ini");

/// The [USER-DATA] section over the given variables: 29 integer keys (`g_iIndex_DataBit` twice,
/// as every written file holds it), then `CryptInfo_User`, `CryptInfo_Admin`, `CurrentLanguage`,
/// `g_wcsCOMPort_Last`, `ModuleLoginName`, `ModulePassword` and the names table's keys.
IniSection userDataSection(UserData &user, OsdSettings &osd, PasswordData &passwords, NamesTable &names);

/// The OSD settings config.ini stores, `OSD_OH_SETTING` … `OSD_Enable_Hidden` in file order.
void appendOsdConfigKeys(std::vector<IniKey> &keys, OsdSettings &osd);
