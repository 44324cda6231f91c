#pragma once
// Keeping a window inside its screen.  A form is laid out at its designed size; on a screen too
// small for it (a dialog taller than a laptop's desktop), the window takes the room the screen
// leaves (its available area, less the window's frame) and its controls move into a scrolled
// area of the designed size, so that every control, the closing button included, can be scrolled
// into view.  Where the designed size fits, the window is left as it is, without scroll bars.
//
// User-interface thread only.
#include <QSize>

class QWidget;

namespace Forms {

/// Where the window's controls live: the window itself, or the scrolled area it holds while it is
/// smaller than its design.
QWidget *ClientArea(QWidget *window);

/// The client size the window is designed with, in pixels (what it has where it fits).
QSize DesignedClientSize(const QWidget *window);

/// Sets the designed client size (pixels); a window that scrolls keeps fitting its screen.
void SetDesignedClientSize(QWidget *window, const QSize &size);

/// What the window manager's frame adds to the window's size.  Before the window has first shown,
/// where the platform does not know its frame yet, another window's frame stands for it, else a
/// guess no smaller than most window managers draw.
QSize FrameExtra(QWidget *window);

/// Makes the window fit its screen's available area (see above) and moves a window placed beyond
/// that area into it.  Controls added to the window itself meanwhile join the scrolled area.
void FitToScreen(QWidget *window);

/// Returns the window to its designed size with its controls on itself again.
void UndoScreenFit(QWidget *window);

/// The window fits its screen (FitToScreen) each time it shows: for a window of its own that a
/// program places itself.
void FitToScreenWhenShown(QWidget *window);

} // namespace Forms
