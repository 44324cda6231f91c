/*
 * Builds the video-wall program's language definition from kVideoWallOnly and a list of
 * replacement wordings. An entry in that list pairs a text key with the English words this program
 * shows for it, and a ProgramLanguage object combines the two sources into the definition that
 * callers receive. Other code depends on these keys: layout names are worded through String_Scene,
 * which reads "Layout" here, so changing that entry also changes the default layout names the
 * pages show.
 */
#include "videowall/videowall_language_keys.h"

#include "switcher/files/language_keys.h"

namespace {

// The video-wall program words these shared texts otherwise than the matrix program, in file order.
const LanguageText kVideoWallWording[] = {
    {u"String_OSD_CTRL", u"OSD Setup"},
    {u"String_SettingUART", u"UART Settings"},
    {u"String_SettingSignal", u"Settings"},
    {u"Info_RestoryFactoryConfirm", u"Reset, are you sure?"},
    {u"String_Mode", u"Mode"},
    {u"String_InputBoard", u"Input Information"},
    {u"String_OutputBoard", u"Output Information"},
    {u"Button_ReadAll", u"Read all data"},
    {u"String_SelectOrRead_OutputType_First", u"Please select or read output type first"},
    {u"String_Show_No_Signal", u"Show 'No Signal'"},
    {u"String_No_Timing", u"No Sync at output"},
    {u"String_R_Gain", u"R-Gain"},
    {u"String_G_Gain", u"G-Gain"},
    {u"String_B_Gain", u"B-Gain"},
    {u"String_R_Offset", u"R-Offset"},
    {u"String_G_Offset", u"G-Offset"},
    {u"String_B_Offset", u"B-Offset"},
    {u"Hint_OSD_OP_Success", u"OSD operation done!"},
    {u"Info_EDID_Select_Read_Port", u"Please select a port to read from"},
    {u"Info_EDID_Select_Write_Port", u"Please select a port to write to"},
    {u"String_SceneSaveLoad", u"Layout Save/Load"},
    {u"String_DeviceConfig", u"Device Setting"},
    {u"String_DeviceStartOutputIndex", u"First Output Index"},
    {u"String_SaveScene", u"Save Layout"},
    {u"String_LoadScene", u"Load Layout"},
    {u"String_Scene", u"Layout"},
    {u"String_DataBit", u"Data Bits"},
    {u"String_StopBit", u"Stop Bits"},
    {u"String_StreamControl", u"Flow control"},
    {u"Hint_PleaseSelectPort", u"Please select COM port"},
    {u"String_Success", u"OK"},
    {u"Info_ConfigFile_SaveFail", u"Failed saving the config file"},
    {u"Info_ConfigFile_ReadFail", u"Failed reading the config file"},
    {u"Hint_Passwd_config_file_error", u"Password file damaged!"},
    {u"String_TVWALL_SCENE_ID", u"Layout ID"},
    {u"String_TVWALL_SCENE_NAME", u"Layout Name"},
};

} // namespace

// The ProgramLanguage is a function-local static: the first call builds it, later calls reuse it,
// and it lives until the program ends. A plain local would be destroyed on return, while callers
// hold a reference obtained from it.
const LanguageDefinition &videoWallLanguageDefinition() {
    static const ProgramLanguage language(kVideoWallOnly, kVideoWallWording);
    return language.definition();
}
