#pragma once
// The deliberate cases of the multiviewer's windows for the fit check (testkit/fit_check.h), each
// with its reason; the fit tests of every window and of every screen share them.
#include "testkit/fit_check.h"

inline constexpr const char *kDeveloperButton =
    "a developer button, kept right of the window's width so that no user sees it";
inline constexpr FitCheck::Exception kMultiviewerFitExceptions[] = {
    {"frmMAIN", "Command2", kDeveloperButton},
    {"frmMAIN", "Command3", kDeveloperButton},
    {"frmMAIN", "Command4", kDeveloperButton},
    {"frmMAIN", "Command5", kDeveloperButton},
    {"frmMAIN", "cmdTONGUE", kDeveloperButton},
    {"frmMAIN",
     "MIC_Tick",
     "the gain marker slides along its scale, over the scale's edge; beside the \"Off\" button it "
     "passes the end of the button's focus frame"},
    {"frmMAIN",
     "FrameSETTINGS",
     "the preset panel is brought to the front over the settings row's left end, which holds nothing"},
};
