#pragma once
// The overlap rule of the fit check (fit_check.h): no shown control's box lies over another's, for
// a click on the covered part reaches the control on top, whatever the one below shows there.  A
// control may lie over the whole of another: that one holds it (a frame or a group box around it,
// a tab page, a band or a background picture it stands on), and is drawn below it.  A control
// drawn below another whose box covers the whole of its own lies wholly under it: it cannot be
// clicked at all, and shows only where the one on top draws nothing.  A control that lets the
// clicks through (a mark drawn over a picture) covers nothing.  The contents of a scroll area are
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

/// Two controls whose boxes overlap with neither holding the other, or one lying wholly under
/// the other.
struct Overlap {
    const QWidget *one;
    const QWidget *other;
    QRect common;        ///< where the boxes overlap, in the client area's coordinates
    bool wholly = false; ///< `one` lies wholly under `other`, which is drawn over it
};

/// The overlaps among the shown controls, listed in the order they are drawn: each container
/// before what it holds, and the children of a container from the bottom of its stack up (as
/// QObject::children lists them).  Where two controls overlap, the overlaps of what they hold are
/// not told again.
QList<Overlap> OverlappingBoxes(const QList<ShownBox> &shown);

} // namespace FitCheck
