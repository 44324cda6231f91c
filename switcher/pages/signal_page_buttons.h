#pragma once
// The buttons both switcher programs' signal pages share, in the same order from each page's own
// first id: the two "Read All", "All DVI" and "All VGA" for each side, the three OSD buttons and
// "Factory Reset" that act on other pages, and the paging arrows; besides them the two "All
// outputs to" buttons, one after the other.  A page names its ids of the first of each and plugs in
// what the buttons do on it.
//
// User-interface thread only.
#include "switcher/pages/switch_page_base.h"

#include <functional>

class ShellPage;

namespace SignalPageButton {
/// Offsets from a page's first button id.
enum Offset {
    ReadAllInputs,
    ReadAllOutputs,
    AllInputsDvi,
    AllInputsVga,
    AllOutputsDvi,
    AllOutputsVga,
    AllInputOsdOn,
    AllOutputImport,
    SaveFactoryData,
    FactoryReset,
    PreviousInputPage,
    PreviousOutputPage,
    NextInputPage,
    NextOutputPage,
    Count,
};
/// The OSD page's commands for "All Input OSD ON", "All Output import" and "Save factory data".
inline constexpr int kOsdCommandBase = 1024;
/// The Switch page's factory reset, which asks first.
inline constexpr int kSwitchFactoryReset = SwitchPageBase::FactoryReset;
} // namespace SignalPageButton

/// What the shared buttons do on a page.
struct SignalPageButtonActions {
    /// The page's "Read all inputs" (the first of the buttons above) and its "All outputs to"
    /// type button, which its format button follows.
    int firstId = 0;
    int allOutputsToTypeId = 0;
    /// "Read All" of a side.
    std::function<void(bool isInput)> readAll;
    /// Every port of a side to a board type.
    std::function<void(bool isInput, int boardType)> setAllTypes;
    /// The OSD page and the Switch page, looked up when a button asks for them (null: none).
    std::function<ShellPage *()> osdPage;
    std::function<ShellPage *()> switchPage;
    /// The page's own paging, by the arrow's id.
    std::function<void(int id)> turnPage;
    /// "All outputs to": the type or the format chosen in its lists.
    std::function<void()> allOutputsToType;
    std::function<void()> allOutputsToFormat;
};

/// A command of one of the shared buttons, with the parameter it came with.  "All DVI" sets
/// outputs to HDMI.  False for any other id.
bool OnSignalPageButton(int id, int parameter, const SignalPageButtonActions &page);
