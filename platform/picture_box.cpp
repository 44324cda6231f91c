#include "platform/picture_box.h"

#include <QPainter>
#include <QTimer>

namespace Forms {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {}

namespace {

// Whether two pictures look the same: the same pixmap (a copy shares its key), or equal pixels.
bool samePicture(const QPixmap &a, const QPixmap &b) {
    if (a.cacheKey() == b.cacheKey() || (a.isNull() && b.isNull()))
        return true;
    return a.size() == b.size() && a.depth() == b.depth() && a.toImage() == b.toImage();
}

} // namespace

void PictureBox::setPicture(const QPixmap &picture) {
    // A light set to the picture it shows (each poll tick), or to another one and back within the
    // same pass of the event loop, repaints nothing; the first costs nothing at all (no check is
    // queued, so an idle poll wakes the event loop no more than its timer does).
    m_picture = picture;
    if (m_checkQueued || samePicture(m_picture, m_drawn))
        return;
    m_checkQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_checkQueued = false;
        if (samePicture(m_picture, m_drawn))
            return;
        m_drawn = m_picture; // until the paint: the picture it is going to draw
        update();
    });
}

void PictureBox::Cls() {
    m_lines.clear();
    update();
}

void PictureBox::Print(const QString &text) {
    m_lines.append(text);
    update();
}

void PictureBox::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event)
    m_drawn = m_picture;
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    const int lineHeight = painter.fontMetrics().height();
    int y = painter.fontMetrics().ascent();
    for (const QString &line : m_lines) {
        painter.drawText(0, y, line);
        y += lineHeight;
    }
}

} // namespace Forms
