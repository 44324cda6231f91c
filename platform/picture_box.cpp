#include "platform/picture_box.h"

#include <QPainter>

namespace Forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

namespace {

// Whether two pictures look the same: the same pixmap (a copy shares its key), or equal pixels.
bool samePicture(const QPixmap& a, const QPixmap& b)
{
    if (a.cacheKey() == b.cacheKey() || (a.isNull() && b.isNull()))
        return true;
    return a.size() == b.size() && a.depth() == b.depth() && a.toImage() == b.toImage();
}

} // namespace

void PictureBox::setPicture(const QPixmap& picture)
{
    // A light set to the picture it shows (each poll tick) repaints nothing.
    const bool same = samePicture(m_picture, picture);
    m_picture = picture;
    if (!same)
        update();
}

void PictureBox::Cls()
{
    m_lines.clear();
    update();
}

void PictureBox::Print(const QString& text)
{
    m_lines.append(text);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    const int lineHeight = painter.fontMetrics().height();
    int y = painter.fontMetrics().ascent();
    for (const QString& line : m_lines) {
        painter.drawText(0, y, line);
        y += lineHeight;
    }
}

} // namespace Forms
