#pragma once
// The device and installation state of the video-wall program that the main window, the pages
// and the reply dispatcher share.  User-interface thread only.
#include "videowall/chain_table.h"
#include "videowall/videowall_port_tables.h"

struct VideoWallState {
    /// Row of KnownModelTable the installation matches; -1 before the first detection.
    int gi_ModelIndex = -1;
    /// Ports of the installation: two inputs per unit, the units' outputs together.
    int gi_OutputNum = 9;
    int gi_InputNum = 2;
    /// The device answered since the last connect request.
    bool gb_DeviceAnswered = false;
    /// Route commands address outputs by number (more than 8 ports on a side).
    bool gb_RouteByNumber = false;
    /// The Settings page's input rows offer their format lists (Ctrl+Shift+F11).
    bool gbInputFormatEdit = false;
    /// The units of the chain, filled by the chain walk and read when the model-detect timer fires.
    ChainTable chain;
    /// What the units last reported of every input and output.
    VideoWallProgram::PortTables ports;
    /// Set by the first status report after a read-all, cleared by the last unit's report.
    bool gbFirstReadPending = false;
    /// Layouts the device keeps (reply 0x99); 0 after a read-all.
    int giDeviceLayoutCount = 0;
    /// The last layout list had exactly two data bytes, the second 0xAF.
    bool gbLayoutMarkerAF = false;
    /// The units adjust the picture only (no position), from the first registration.
    bool gbPictureOnly = false;
    /// Port count and mode count the first unit reported.
    int giDevicePortCount = 0;
    int giModeCount = 8;
    bool gbUhdFormatList = false;
    /// The reply wait in one-second OSD clock ticks: while it is above 0 the time sync waits and
    /// text lines await their echo; a wall or menu command just sent sets it.  Then the time-sync
    /// frames still to send.
    int gi_OsdReplyTicks = 0;
    int gi_OsdTimeSyncCount = 0;
};
