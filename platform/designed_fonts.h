#pragma once
// The typefaces the windows are designed in (MS Sans Serif, Arial, Courier New, Consolas ...),
// resolved to installed fonts with the same character widths (scripts/setup installs them), at the
// designed size taken at 96 pixels per inch.  A caption then needs the same width on every machine,
// whatever the desktop's font settings or the screen's density, and twip layouts fit everywhere.
//
// User-interface thread only (the first call may register font files with the application).
#include <QFont>
#include <QString>

namespace Forms {

/// The installed family that stands for a designed face; a face the table does not know is
/// returned as it is.
QString InstalledFamily(const QString &face);

/// The designed face at a size in points: 8.25 pt is 11 pixels, 6 pt is 8 pixels.
QFont DesignedFont(const QString &face, double points, bool bold = false);
/// The designed face with a character height in pixels (the switcher's fonts are given so).
QFont DesignedPixelFont(const QString &face, int pixels, bool bold = false);

/// The font every form starts with: MS Sans Serif, 8.25 pt.
QFont DefaultFormFont();
/// The system font, which a control shows when its font has been reset: bold, 13 pixels.
QFont SystemFont();

} // namespace Forms
