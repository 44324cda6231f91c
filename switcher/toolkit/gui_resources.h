#pragma once
// The look a switcher program draws itself with, created once at start-up (InitGuiResources):
// the six fixed brush colours, the fonts, the system metrics, the version text, the icon table
// and the caption's pictures.  The window classes are registered with them (window_classes.h).
//
// User-interface thread only.
#include "switcher/toolkit/icon_table.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;
class QRect;

/// The page colour: the background of every page (the Switch page and the crosspoint view
/// included), of the selected tab and of most controls.
inline constexpr QColor kPageColour(218, 222, 232);

/// Brush colours by index: 0 the page colour of most classes and controls, 1 to 4 the port
/// buttons' colours, 5 the background of the Switch and crosspoint classes.
inline constexpr int kBrushCount = 6;
inline constexpr int kPageBrush = 0;
inline constexpr int kSwitchBrush = 5;

/// The system metrics the layouts read, in the order they are cached.
struct SystemMetrics {
    int cxScreen = 0;
    int cyScreen = 0;
    int cxBorder = 1;
    int cyBorder = 1;
    int cxFrame = 4;
    int cyFrame = 4;
    int cxDlgFrame = 3;
    int cyDlgFrame = 3;
    int cyCaption = 23;
    int cyMenu = 20;
    int cyHScroll = 17;
    int cxVScroll = 17;
};

/// The metrics of the primary screen (0 × 0 without one).
SystemMetrics ReadSystemMetrics();

/// Character metrics of a font: average width, capital width (average × 3 / 2 for a font of
/// variable pitch), line height (height + 2 × leading).
struct CharMetrics {
    int cxChar = 0;
    int cxCaps = 0;
    int cyChar = 0;
};
CharMetrics MeasureFont(const QFont &font);

/// The designed faces of the fonts below, for reading the font database ahead of need.
QStringList GuiFontFaces();
/// Arial, 19 pixels: the caption title.
QFont CreateLargeFont();
/// Arial, 12 pixels: every control, the tab control and the language list.
QFont CreateSmallFont();
/// Consolas (or the system's fixed font), 14 and 13 pixels: the hex consoles.
QFont CreateConsoleFont();
QFont CreateConsoleSmallFont();

/// Layout values the pages share, fixed before start-up.
namespace LayoutValues {
inline constexpr int kCrosspointCellWidth = 54;
/// The crosspoint view's name column: cell width × 1.5 + 8, truncated.
inline constexpr int kCrosspointNameColumnWidth = int(kCrosspointCellWidth * 1.5 + 8);
/// Half a page of the port panel: 16 outputs or 16 inputs per page.
inline constexpr int kHalfPageOutputs = 16 / 2;
inline constexpr int kHalfPageInputs = 16 / 2;
} // namespace LayoutValues

enum class GradientMode { Horizontal = 0, Vertical = 1 };

/// Fills a rectangle with a two-colour gradient: first colour at the left (horizontal) or top
/// (vertical) edge, second at the opposite one, both with the given alpha (0 to 255).
void FillGradientRect(
    QPainter &painter, const QRect &rect, QColor first, QColor second, int alpha, GradientMode mode);

struct GuiResources {
    std::array<QColor, kBrushCount> brushes{};
    SystemMetrics metrics;
    QString versionText = QStringLiteral("0.0");
    QFont largeFont;
    QFont smallFont;
    QFont consoleFont;
    QFont consoleSmallFont;
    IconTable icons;
    FrameImages frame;

    /// Brushes, metrics, version text, fonts and icon table, in this order (the window classes and
    /// the caption's pictures follow separately).
    void InitGuiResources(unsigned versionMajor, unsigned versionFourth);
};
