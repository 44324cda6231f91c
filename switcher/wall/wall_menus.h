#pragma once
// What the video wall's context menu offers for one panel, as plain data: every item with its
// command id, text, enabled state and tick, in the standard set or in the set of outputs of board
// model 14; the type and format names of a panel; and the panel's hover text.  The page turns the
// data into its menu and tip.
#include "switcher/files/scenario_file.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace WallMenuId {
inline constexpr int kSplice = 5100;
inline constexpr int kCancel = 5101;
inline constexpr int kDetach = 5102;
inline constexpr int kSyncLock = 5103;
inline constexpr int kInputBase = 5200;
inline constexpr int kOutputBase = 5300;
inline constexpr int kTypeBase = 5400;
inline constexpr int kFormatBase = 5500;
inline constexpr int kHorizontalBase = 5600;
inline constexpr int kVerticalBase = 7600;
inline constexpr int kMirrorBase = 9600;
inline constexpr int kPanelMirrorBase = 2600;
inline constexpr int kTestPatternBase = 1600;
/// The board model whose outputs get the other menu set.
inline constexpr int kRotatingBoardModel = 14;
} // namespace WallMenuId

struct WallMenuItem {
    int id = 0;
    QString text;
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const WallMenuItem &, const WallMenuItem &) = default;
};

/// A submenu: its title and items (empty items: an empty submenu).
struct WallSubmenu {
    QString title;
    std::vector<WallMenuItem> items;
};

/// One menu line: an item, a submenu or a separator.
struct WallMenuEntry {
    enum Kind { Item, Submenu, Separator } kind = Item;
    WallMenuItem item;
    WallSubmenu submenu;
};

/// The language's words of the menu and tip.
struct WallMenuWords {
    std::function<QString(const char *key, const char *english)> text;
    QString operator()(const char *key, const char *english) const {
        return text ? text(key, english) : QString::fromUtf8(english);
    }
};

/// What the menu needs to know beyond the panel.
struct WallMenuContext {
    int inputs = 0;
    int outputs = 0;
    bool splicer = false;
    int boardModel = 0;    ///< of the panel's output
    QString timingText;    ///< the output's timing ("1920x1080p60"), for pass-through types
    int selectedCount = 0; ///< panels of the last rubber band
    /// The units report the UHD format list (controller menus).
    bool uhdFormatList = false;
    /// The program's own type and format names of the panel (the hover text uses them); empty:
    /// the wall's own lists (WallTypeNames, WallUhdTypeNames, WallFormatNames).
    QStringList typeNames;
    QStringList formatNames;
};

/// The menu of a panel.
std::vector<WallMenuEntry>
BuildWallMenu(const PanelRecord &panel, const WallMenuContext &context, const WallMenuWords &words);
/// The menu of a panel of a video-wall controller chain: splice and cancel (with the per-screen
/// cancel on a splicer), inputs "HD A" …, outputs "HDMI 1" …, type, format, mirror and test
/// pattern, and the horizontal and vertical adjust where the units are no splicer.
std::vector<WallMenuEntry>
BuildControllerWallMenu(const PanelRecord &panel, const WallMenuContext &context, const WallMenuWords &words);
/// The 13 output type names of a controller chain (0 "Fiber" … 12 "UHD-HDMI-2.2").
QStringList ControllerTypeNames();
/// The format names of a controller chain's output type (ControllerOutputFormatList; L8 for a type
/// without a list); a pass-through output lists its signal ("No Signal" without one).
QStringList
ControllerFormatNames(int type, bool uhdFormatList, const QString &signalText, const QString &noSignal);

/// The item with this id anywhere in the menu, or null.
const WallMenuItem *FindWallMenuItem(const std::vector<WallMenuEntry> &menu, int id);

/// The 17 output type names; the four names of the UHD types 9 to 12.
QStringList WallTypeNames();
QStringList WallUhdTypeNames();
/// The output format names a panel's menu lists, by the panel's type and its output's board model;
/// a pass-through type lists its timing, or "No Signal".
QStringList WallFormatNames(int type, int boardModel, const QString &timingText, const QString &noSignal);

/// The hover text of a panel: caption and splice state, input, output, type, format, the four
/// bezels and, for a spliced panel, its sync lock; one tab-separated line each.
QString WallPanelTip(const PanelRecord &panel, const WallMenuContext &context, const WallMenuWords &words);
