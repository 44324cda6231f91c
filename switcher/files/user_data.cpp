/*
 * Builds the table that ties key names of config.ini to the variables holding their values. One
 * table serves both directions: the INI reader stores through its pointers and the writer fetches
 * through them. The section holds no values of its own, so the variables passed in must outlive
 * it.
 */
#include "switcher/files/user_data.h"

#include <array>

namespace {
// The null text pointer marks the key as an integer one; the INI code uses whichever of the two
// pointers is set.
IniKey integerKey(const char *name, int32_t &value) {
    return {QString::fromLatin1(name), &value, nullptr};
}

IniKey textKey(const char *name, QString &value, bool secret = false) {
    return {QString::fromLatin1(name), nullptr, &value, secret};
}
} // namespace

// Appends after the keys already there, so the caller decides where the OSD block stands in the
// file. The strings are the names looked up in config.ini: respelling one would leave the value in
// existing files unread.
void appendOsdConfigKeys(std::vector<IniKey> &keys, OsdSettings &osd) {
    const IniKey osdKeys[] = {
        integerKey("OSD_OH_SETTING", osd.OSD_OH_SETTING),
        integerKey("OSD_REPEAT_NUM", osd.OSD_REPEAT_NUM),
        integerKey("OSD_SHOW_YEAR", osd.OSD_SHOW_YEAR),
        integerKey("OSD_SHOW_SECOND", osd.OSD_SHOW_SECOND),
        integerKey("OSD_SHOW_ID", osd.OSD_SHOW_ID),
        integerKey("OSD_ID", osd.OSD_ID),
        integerKey("OSD_Mode", osd.OSD_Mode),
        integerKey("OSD_Date_Foramt", osd.OSD_Date_Foramt),
        integerKey("OSD_Date_Line", osd.OSD_Date_Line),
        integerKey("OSD_Time_Foramt", osd.OSD_Time_Foramt),
        integerKey("OSD_Time_Line", osd.OSD_Time_Line),
        integerKey("OSD_Update_Frequnce", osd.OSD_Update_Frequnce),
        integerKey("OSD_Save_Frequnce", osd.OSD_Save_Frequnce),
        integerKey("gbSyncTime", osd.gbSyncTime),
        integerKey("gi_LastOSDWidth", osd.gi_LastOSDWidth),
        integerKey("OSD_Enable_Hidden", osd.OSD_Enable_Hidden),
    };
    keys.insert(keys.end(), std::begin(osdKeys), std::end(osdKeys));
}

IniSection userDataSection(UserData &user, OsdSettings &osd, PasswordData &passwords, NamesTable &names) {
    IniSection section;
    section.name = QStringLiteral("[USER-DATA]");
    // Both g_iIndex_DataBit entries point at the same variable, so a save with the value 4 writes
    // the line "g_iIndex_DataBit=4" twice, and a read ends in that variable whichever entry is
    // matched.
    section.integerKeys = {
        integerKey("matrix_info.ctrl_mode", user.matrix_info.ctrl_mode),
        integerKey("g_AppAutoConnectFlag", user.g_AppAutoConnectFlag),
        integerKey("LastNetConnectIP1", user.LastNetConnectIP1),
        integerKey("LastNetConnectIP2", user.LastNetConnectIP2),
        integerKey("LastNetConnectIP3", user.LastNetConnectIP3),
        integerKey("LastNetConnectIP4", user.LastNetConnectIP4),
        integerKey("LocalNetworkPort", user.LocalNetworkPort),
        integerKey("g_iIndex_BaudRate", user.g_iIndex_BaudRate),
        integerKey("g_iIndex_DataBit", user.g_iIndex_DataBit),
        integerKey("g_iIndex_Parity", user.g_iIndex_Parity),
        integerKey("g_iIndex_StopBit", user.g_iIndex_StopBit),
        integerKey("g_iIndex_DataBit", user.g_iIndex_DataBit),
    };
    appendOsdConfigKeys(section.integerKeys, osd);
    // Pushed separately because it follows the OSD block: 12 keys, then 16, then this one make 29.
    section.integerKeys.push_back(integerKey("XInt_route_switch_mode", user.XInt_route_switch_mode));
    const std::array<IniKey, 2> digests = passwordKeys(passwords);
    section.textKeys = {
        digests[0],
        digests[1],
        textKey("CurrentLanguage", user.CurrentLanguage),
        textKey("g_wcsCOMPort_Last", user.g_wcsCOMPort_Last),
        textKey("ModuleLoginName", user.ModuleLoginName, true),
        textKey("ModulePassword", user.ModulePassword, true),
    };
    // The names come last, after the six fixed text keys, and their number follows the names
    // table.
    for (IniKey &key : names.keys())
        section.textKeys.push_back(std::move(key));
    return section;
}
