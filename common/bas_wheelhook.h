#pragma once
// basWHEELHOOK: delivers the mouse wheel of a hooked form to the form's MouseWheel, one call per
// notch, and offers the routines such a MouseWheel uses.
//
// A hooked form gets every vertical wheel movement over any of its widgets: the movement is added
// up to notches of 120 (finer wheels and touchpads send less per event), MouseWheel is called once
// per notch while the pointer lies in the form's window, and the event is consumed, so a grid
// scrolls exactly the one row that ScrollGridRow moves it and not the several rows of its own
// wheel handling.  An event without vertical movement is left alone.
//
// A form hooks itself in its Load event and unhooks in its Unload event; hooking twice is
// harmless.  User-interface thread only.
#include <QtGlobal>

class QWidget;

namespace Forms {
class Form;
class Grid;
class PictureBox;
} // namespace Forms

namespace basWHEELHOOK {

/// Bits of MouseKeys, the key and button state of a wheel movement.
inline constexpr qint32 kMouseKeyLeftButton = 0x01;
inline constexpr qint32 kMouseKeyRightButton = 0x02;
inline constexpr qint32 kMouseKeyShift = 0x04;
inline constexpr qint32 kMouseKeyControl = 0x08;
inline constexpr qint32 kMouseKeyMiddleButton = 0x10;

/// Wheel movement of one notch.
inline constexpr qint32 kWheelDelta = 120;

void Hook(Forms::Form *form);
void Unhook(Forms::Form *form);

/// Whether the point (screen pixels) lies in the window's rectangle (the outer frame of a form,
/// the widget's own rectangle for a control), edges included on all four sides.
bool IsPointInWindow(const QWidget *window, qint32 x, qint32 y);

/// The first loaded form whose window is `window`, or null.
Forms::Form *FindFormByHwnd(const QWidget *window);

/// Moves the grid's TopRow one shown row up (Rotation > 0, not above row 1) or down (otherwise, not
/// beyond Rows - 1); hidden rows are passed over.
void ScrollGridRow(Forms::Grid *grid, qint32 MouseKeys, qint32 Rotation, qint32 Xpos, qint32 Ypos);

/// Clears the picture box and prints "MouseWheel Up" or "MouseWheel Down" (Rotation below 0).
void PrintWheelInfo(Forms::PictureBox *picture, qint32 MouseKeys, qint32 Rotation, qint32 Xpos, qint32 Ypos);

} // namespace basWHEELHOOK
