#pragma once
// Pixel places of the Video Wall page's side panel: its four groups one below the other, and the
// canvas right of them.
#include <QRect>

namespace WallPanelLayout {
inline constexpr int kLeft = 16;
inline constexpr int kWidth = 250;
inline constexpr int kHalf = 120;
inline constexpr int kRow = 24;
inline constexpr int kPitch = 28;
inline constexpr int kBezelPitch = 25;
inline constexpr int kLabelWidth = 110;
inline constexpr int kBoxLabelWidth = 150;
inline constexpr int kGroupGap = 8;
inline constexpr int kWallTop = 8;
inline constexpr int kBezelTop = 160;
inline constexpr int kScenarioTop = kBezelTop + 190;
inline constexpr int kDeviceTop = kScenarioTop + 68;
/// The canvas begins right of the scenario lists.
inline constexpr int kCanvasLeft = kLeft + kWidth + 16;

/// The frame around group 0 (VideoWall Settings) to 3 (Device Settings).
QRect GroupFrame(int group, bool bezelShown);
} // namespace WallPanelLayout
