#include "videowall/videowall_language_keys.h"

#include "switcher/files/language_keys.h"

namespace {

// The video-wall program words these shared texts otherwise than the matrix program, in file order.
const LanguageText kVideoWallWording[] = {
    {"String_OSD_CTRL", "OSD Setup"},
    {"String_SettingUART", "UART Settings"},
    {"String_SettingSignal", "Settings"},
    {"Info_RestoryFactoryConfirm", "Reset, are you sure?"},
    {"String_Mode", "Mode"},
    {"String_InputBoard", "Input Information"},
    {"String_OutputBoard", "Output Information"},
    {"String_Show_No_Signal", "Show 'No Signal'"},
    {"String_No_Timing", "No Sync at output"},
    {"String_R_Gain", "R-Gain"},
    {"String_G_Gain", "G-Gain"},
    {"String_B_Gain", "B-Gain"},
    {"String_R_Offset", "R-Offset"},
    {"String_G_Offset", "G-Offset"},
    {"String_B_Offset", "B-Offset"},
    {"Hint_OSD_OP_Success", "OSD operation done!"},
    {"Info_EDID_Select_Read_Port", "Please select a port to read from"},
    {"Info_EDID_Select_Write_Port", "Please select a port to write to"},
    {"String_SceneSaveLoad", "Layout Save/Load"},
    {"String_DeviceConfig", "Device Setting"},
    {"String_DeviceStartOutputIndex", "First Output Index"},
    {"String_SaveScene", "Save Layout"},
    {"String_LoadScene", "Load Layout"},
    {"String_Scene", "Layout"},
    {"String_StreamControl", "Flow control"},
    {"Hint_PleaseSelectPort", "Please select COM port"},
    {"String_Success", "OK"},
    {"Info_ConfigFile_SaveFail", "Failed saving the config file"},
    {"Info_ConfigFile_ReadFail", "Failed reading the config file"},
    {"Hint_Passwd_config_file_error", "Password file damaged!"},
    {"String_TVWALL_SCENE_ID", "Layout ID"},
    {"String_TVWALL_SCENE_NAME", "Layout Name"},
};

} // namespace

const LanguageDefinition &videoWallLanguageDefinition() {
    static const ProgramLanguage language(kVideoWallOnly, kVideoWallWording);
    return language.definition();
}
