#include "platform/twips.h"

#include <QWidget>

namespace Forms {

namespace {

// A window's outer rectangle (frame included) in screen pixels; a control's rectangle on its
// container.  Before a window is first shown its frame is unknown and counts as none.
QRect outerRect(const QWidget *widget) {
    return widget->isWindow() ? widget->frameGeometry() : widget->geometry();
}

// Pixels the frame adds to a window's width and height (0 for a control).
QSize frameExtra(const QWidget *widget) {
    if (!widget->isWindow())
        return {0, 0};
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return {outer.width() - inner.width(), outer.height() - inner.height()};
}

} // namespace

int toPixels(int twips) {
    const int half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

QRect toPixels(const TwipsRect &rect) {
    return {toPixels(rect.left), toPixels(rect.top), toPixels(rect.width), toPixels(rect.height)};
}

int Left(const QWidget *widget) {
    return toTwips(outerRect(widget).x());
}

int Top(const QWidget *widget) {
    return toTwips(outerRect(widget).y());
}

int Width(const QWidget *widget) {
    return toTwips(outerRect(widget).width());
}

int Height(const QWidget *widget) {
    return toTwips(outerRect(widget).height());
}

void setLeft(QWidget *widget, int twips) {
    widget->move(toPixels(twips), outerRect(widget).y());
}

void setTop(QWidget *widget, int twips) {
    widget->move(outerRect(widget).x(), toPixels(twips));
}

void setWidth(QWidget *widget, int twips) {
    const int width = toPixels(twips) - frameExtra(widget).width();
    widget->resize(qMax(0, width), widget->height());
}

void setHeight(QWidget *widget, int twips) {
    const int height = toPixels(twips) - frameExtra(widget).height();
    widget->resize(widget->width(), qMax(0, height));
}

void Move(QWidget *widget, int left, int top) {
    // QWidget::move places a window by its frame and a control by its own rectangle, which is
    // what the twips values mean in both cases.
    widget->move(toPixels(left), toPixels(top));
}

void Move(QWidget *widget, int left, int top, int width, int height) {
    Move(widget, left, top);
    setWidth(widget, width);
    setHeight(widget, height);
}

} // namespace Forms
