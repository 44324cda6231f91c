#include "platform/picture_box.h"

#include <QPainter>

namespace Forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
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
