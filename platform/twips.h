#pragma once
// Positions and sizes in twips (1/1440 inch), the unit every form and control of the programs is
// laid out in.  Qt works in device-independent pixels, which are 1/96 inch whatever the screen's
// real density, so one pixel is always 15 twips here (the value a 96-dpi Windows desktop gives).
//
// For a control the geometry is relative to its container (form or frame) and covers the control
// itself.  For a window (a form) it is in screen coordinates and covers the outer frame, title bar
// included, as a form's Left/Top/Width/Height do.
#include <QRect>

class QWidget;

namespace Forms {

inline constexpr int kTwipsPerPixel = 15;

/// Horizontal and vertical scale of a form: twips per pixel.
constexpr int TwipsPerPixelX() {
    return kTwipsPerPixel;
}
constexpr int TwipsPerPixelY() {
    return kTwipsPerPixel;
}

/// Twips to pixels, rounded to the nearest pixel (halves away from zero).
int toPixels(int twips);
/// Pixels to twips (exact).
constexpr int toTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

/// A rectangle in twips: where a control is created on its container.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// The same rectangle in pixels.
QRect toPixels(const TwipsRect &rect);

int Left(const QWidget *widget);
int Top(const QWidget *widget);
int Width(const QWidget *widget);
int Height(const QWidget *widget);

void setLeft(QWidget *widget, int twips);
void setTop(QWidget *widget, int twips);
/// For a window the outer width is set: the client area is the given width less the frame.
void setWidth(QWidget *widget, int twips);
void setHeight(QWidget *widget, int twips);

/// Moves (and optionally resizes) a control or a window, all values in twips.
void Move(QWidget *widget, int left, int top);
void Move(QWidget *widget, int left, int top, int width, int height);

} // namespace Forms
