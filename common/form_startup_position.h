#pragma once
// FormStartupPosition: puts a window at its saved position while keeping the whole window inside
// the virtual screen, the rectangle that covers every monitor.  With a monitor left of or above
// the primary one the virtual screen's left or top edge is negative, and so may a saved position
// be.  User-interface thread only.
#include <QtGlobal>

class QWidget;

namespace FormStartupPosition {

/// The virtual screen in pixels, as last read.
struct VirtualScreen {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
};
VirtualScreen &state();

/// Reads the virtual screen anew: the bounding rectangle of all screens.  Without any screen the
/// previous values stay.
void ReadVirtualScreen();

/// Moves the form (its outer frame) to Left, Top (twips), first pulling its right and bottom edges
/// back inside the virtual screen, then its left and top edges, and leaves the position used in
/// Left and Top.  The size does not change.  `reference` is the form whose scale converts pixels
/// to twips; every form has the same scale (15 twips per pixel), so it is only named.
void PlaceForm(QWidget *form, const QWidget *reference, qint32 &Left, qint32 &Top);

} // namespace FormStartupPosition
