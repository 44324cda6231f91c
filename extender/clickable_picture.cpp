/*
 * Raises clicked() when the left button is released inside; dragging off first cancels it.
 */
#include "extender/clickable_picture.h"

#include <QMouseEvent>

void ClickablePicture::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    Forms::PictureBox::mouseReleaseEvent(event);
}
