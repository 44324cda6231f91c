#pragma once
// The overlap rule of the fit check (fit_check.h): no shown control's box lies over another's, for
// a click on the covered part reaches the control on top, whatever the one below shows there.  A
// control may lie over the whole of another: that one holds it (a frame or a group box around it,
// a tab page, a band or a background picture it stands on).  The contents of a scroll area are
// weighed among themselves; among its neighbours the scroll area stands for them.
#include <QList>
#include <QRect>

class QWidget;

namespace FitCheck {

/// A control shown in the window and the box of it the window shows, in the coordinates of the
/// window's client area.
struct ShownBox {
    const QWidget *control;
    QRect box;
};

/// Two controls whose boxes overlap with neither holding the other.
struct Overlap {
    const QWidget *one;
    const QWidget *other;
    QRect common; ///< where the boxes overlap, in the client area's coordinates
};

/// The overlaps among the shown controls, each container listed before what it holds.  Where two
/// controls overlap, the overlaps of what they hold are not told again.
QList<Overlap> OverlappingBoxes(const QList<ShownBox> &shown);

} // namespace FitCheck
