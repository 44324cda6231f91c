#pragma once
// The device and installation state of the video-wall program that the main window, the pages
// and (later) the reply dispatcher share.  User-interface thread only.
#include "videowall/installation_detection.h"

#include <QString>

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
    /// The chain walk's result, read when the model-detect timer fires.
    ChainCounts chain;
    /// The Switch page's status box.
    QString statusText;
};
