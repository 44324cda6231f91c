#pragma once
// The OSD settings of an output as the OSD page keeps them.  Each variable carries the name of
// its key: the ".osd" file stores all but the last two, config.ini's [USER-DATA] stores those
// from OSD_OH_SETTING on.
#include <cstdint>

struct OsdSettings {
    int32_t OSD_ON_OFF = 0;
    int32_t OSD_BK_TRANSPARENT = 0;
    int32_t OSD_ALPHA = 0;
    int32_t OSD_TEXT_COLOR = 0;
    int32_t OSD_BK_COLOR = 0;
    int32_t OSD_SIZE_WIDTH = 0;
    int32_t OSD_SIZE_HEIGHT = 0;
    int32_t OSD_POS_ABS = 0;
    int32_t OSD_POS_X = 0;
    int32_t OSD_POS_Y = 0;
    int32_t OSD_FONT_TYPE = 0;
    int32_t OSD_FONT_SIZE = 0;
    int32_t OSD_CONTENT_LINES = 0;
    int32_t OSD_OH_SETTING = 0;
    int32_t OSD_REPEAT_NUM = 0;
    int32_t OSD_SHOW_YEAR = 0;
    int32_t OSD_SHOW_SECOND = 0;
    int32_t OSD_SHOW_ID = 0;
    int32_t OSD_ID = 0;
    int32_t OSD_Mode = 0;
    int32_t OSD_Date_Foramt = 0;
    int32_t OSD_Date_Line = 0;
    int32_t OSD_Time_Foramt = 0;
    int32_t OSD_Time_Line = 1;
    int32_t OSD_Update_Frequnce = 10;
    int32_t OSD_Save_Frequnce = 1;
    int32_t gbSyncTime = 1;
    int32_t gi_LastOSDWidth = 4;
    int32_t OSD_Enable_Hidden = 0;

    friend bool operator==(const OsdSettings &, const OsdSettings &) = default;
};
