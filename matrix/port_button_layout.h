#pragma once
// Where the port-button panel puts its buttons and how each button looks: the geometry of the two
// layouts (small icon buttons, large text buttons), the layout-mode cycle, and a button's colours,
// text and port-kind picture for its record's state.  Pure functions.
#include "matrix/port_record.h"

#include <QColor>
#include <QFontMetrics>
#include <QString>

/// gi_LayoutMode: 0 crosspoint view; 1 small icon buttons; 2 large buttons with "Output n" /
/// "Input n"; 3 large buttons with the names; 4 large buttons with label and name.
namespace LayoutMode {
inline constexpr int kCrosspoint = 0;
inline constexpr int kIcons = 1;
inline constexpr int kLabels = 2;
inline constexpr int kNames = 3;
inline constexpr int kLabelsAndNames = 4;
inline constexpr int kCount = 5;
} // namespace LayoutMode

/// The mode after stored: the next one, 0 after 4; modes 3 and 4 are skipped (0 instead) while
/// every port carries its default label, as they would show nothing the label does not.
int NextLayoutMode(int stored, bool allNamesDefault);

struct ButtonGeometry {
    int width;
    int height;
    int perRow;
    int horizontalGap;
    int verticalGap;
};
inline constexpr ButtonGeometry kSmallButtons{32, 60, 16, 2, 3};
inline constexpr ButtonGeometry kLargeButtons{63, 33, 10, 2, 3};
/// The matrix program's grids: 16 small buttons or 10 large ones a row, whatever the counts.
ButtonGeometry FixedPortGrid(bool large, int outputs, int inputs);

/// A block of buttons: left, top, right and bottom edges.
struct ButtonBlock {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ButtonBlock &, const ButtonBlock &) = default;
};

struct PortButtonBlocks {
    ButtonBlock outputs;
    ButtonBlock inputs;
};

/// LayoutPortButtons: the rectangle of every record's button (inputs in rows on top, outputs in rows
/// below them) and the rectangles around the two blocks; cxChar is the GUI font's character width.
PortButtonBlocks LayoutPortButtons(PortRecords &records, bool large, int cxChar);
/// The same for a grid of buttons; when both sides have fewer ports than a row holds, a row holds
/// the larger count.
PortButtonBlocks LayoutPortButtons(PortRecords &records, const ButtonGeometry &grid, int cxChar);

// ---- a button's look ---------------------------------------------------------------------------

QColor PortButtonBackground(const PortRecord &r, int mode);
QColor PortButtonTextColour(const PortRecord &r, int mode);
/// The icon resource id of the port's kind in mode 1, by board type and signal.
int PortKindIconId(const PortRecord &r);
/// The text of a button: the number + 1 in mode 1; the label in mode 2; the name in mode 3; the
/// label and, when the name differs from it, a line break and the name in mode 4.
QString PortButtonText(const PortRecord &r, int mode, const PortLabelWords &words);
/// The same with the record's default caption given.
QString PortButtonText(const PortRecord &r, int mode, const QString &caption);
/// A button's text as it shows on a button `width` pixels wide: each line that does not fit inside
/// the outline, with a pixel to spare on each side, shows its start, shortened at its end with "…";
/// lines that fit stay as they are.
QString FitPortButtonLines(const QString &text, const QFontMetrics &metrics, int width);
