#pragma once
// One layout of the layout table: how it is named, which command selects it for each command set
// of the device models, how the device reports it back ("MULTIVIEW-SYNC") and where its windows lie.
#include <QString>
#include <QStringList>

#include <array>

namespace MAIN {

/// The layout preview's grid: the full output is the rectangle (60, 60, 4650 x 2610).
inline constexpr int kLayoutLeft = 60;
inline constexpr int kLayoutTop = 60;
inline constexpr int kLayoutWidth = 4650;
inline constexpr int kLayoutHeight = 2610;

/// Highest command set (DeviceModel::Id) a layout carries a command for.
inline constexpr int kCommandSets = 10;

struct LayoutEntry {
    QString Id;                                     // first character: number of windows ("1".."4")
    QStringList LocalNames;                         // 0..L, entry k for language k
    std::array<QString, kCommandSets + 1> Commands; // entry n for models with Id n; "" = not offered
    QString SyncString;                             // what the "MULTIVIEW-SYNC" reply says for this layout
    QString Image;             // picture in the folder "images" ("small-" + name: thumbnail)
    std::array<int, 5> WinX{}; // windows 1..4 on the preview grid (entry 0 unused)
    std::array<int, 5> WinY{};
    std::array<int, 5> WinW{}; // 0 = the layout has no such window
    std::array<int, 5> WinH{};
    int Mode = 0;
};

} // namespace MAIN
