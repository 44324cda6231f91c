/*
 * Paints small pictures with QPainter onto new pixmaps that start out transparent, and returns
 * them by value; nothing is kept between calls. Shapes are mostly placed by fractions of the width
 * and height asked for, so they scale with the picture, while the light has a fixed side. A
 * speaker is made in two steps: the body is filled first, then a pen is set, and the mark is drawn
 * with that pen.
 */
#include "extender/window_pictures.h"

#include "platform/designed_fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace WindowPictures {

namespace {

QPixmap transparentPixmap(const QSize &size) {
    QPixmap picture(size);
    // A new QPixmap has undefined content, so it must be filled before anything is painted on it.
    picture.fill(Qt::transparent);
    return picture;
}

void drawSpeakerBody(QPainter &painter, const QSizeF &size) {
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath body;
    // The body ends at half the width, which leaves the right half free for the mark. It is filled
    // without an outline, so the painter's pen plays no part.
    body.moveTo(0.10 * w, 0.38 * h);
    body.lineTo(0.28 * w, 0.38 * h);
    body.lineTo(0.50 * w, 0.18 * h);
    body.lineTo(0.50 * w, 0.82 * h);
    body.lineTo(0.28 * w, 0.62 * h);
    body.lineTo(0.10 * w, 0.62 * h);
    body.closeSubpath();
    painter.fillPath(body, QColor(60, 60, 60));
}

void drawMark(QPainter &painter, Speaker kind, const QSizeF &size) {
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF centre(0.76 * w, 0.5 * h);
    // The arm comes from the width for both directions, so a plus or cross stays even in a picture
    // that is not square. It spans 0.63 to 0.89 of the width.
    const qreal arm = 0.13 * w;
    switch (kind) {
    case Speaker::Louder:
        // Louder adds the upright stroke and falls through for the level one, which alone is the
        // minus.
        painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
        [[fallthrough]];
    case Speaker::Quieter:
        painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
        break;
    case Speaker::Muted:
        // Only the width is taken over from the caller's pen, so that pen must be set before this
        // call.
        painter.setPen(QPen(QColor(200, 30, 30), painter.pen().widthF()));
        painter.drawLine(centre - QPointF(arm, arm), centre + QPointF(arm, arm));
        painter.drawLine(centre - QPointF(arm, -arm), centre + QPointF(arm, -arm));
        break;
    case Speaker::Unmuted:
        for (int i = 1; i <= 2; ++i) {
            const qreal r = 0.12 * w * i;
            // QPainter counts angles in sixteenths of a degree from three o'clock, so each arc
            // runs from -45 to +45 degrees and opens away from the speaker.
            painter.drawArc(QRectF(0.55 * w - r, 0.5 * h - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
        }
        break;
    }
}

} // namespace

QPixmap Led(const QColor &colour) {
    QPixmap picture = transparentPixmap(QSize(kLedSize, kLedSize));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(160));
    // The bright spot lies up and left of the middle (6.5, 6.5). The radius of 9.1 just covers the
    // farthest point of the rim, about 8.8 away, where the plain colour is nearly reached.
    QRadialGradient shine(QPointF(4.5, 4.5), kLedSize * 0.7);
    shine.setColorAt(0, colour.lighter(170));
    shine.setColorAt(1, colour);
    painter.setBrush(shine);
    // The half-pixel inset keeps the one-pixel outline inside the pixmap: it covers 0 to 13.
    painter.drawEllipse(QRectF(0.5, 0.5, kLedSize - 1, kLedSize - 1));
    return picture;
}

QPixmap About(const QSize &size) {
    QPixmap picture = transparentPixmap(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x12, 0x2f, 0x5c));
    painter.drawEllipse(QRectF(1, 1, size.width() - 2, size.height() - 2));
    // The letter takes the program's designed face, as the other pictures' texts do, not the
    // desktop's font.
    painter.setFont(Forms::DesignedPixelFont(QStringLiteral("Arial"), size.height() * 2 / 3, true));
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("i"));
    return picture;
}

QPixmap SpeakerPicture(Speaker kind, const QSize &size) {
    QPixmap picture = transparentPixmap(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSpeakerBody(painter, size);
    // The stroke is a fourteenth of the width but at least 2 pixels: 2 at width 28, 3 at width 42.
    painter.setPen(QPen(QColor(60, 60, 60), qMax(2.0, size.width() / 14.0), Qt::SolidLine, Qt::RoundCap));
    drawMark(painter, kind, size);
    return picture;
}

QPixmap Wiring(const QSize &size) {
    QPixmap picture = transparentPixmap(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // The device's terminal block: Tx, G, Rx from the top.
    const QRectF block(0.05 * w, 0.25 * h, 0.25 * w, 0.5 * h);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(90, 160, 90));
    painter.drawRect(block);
    // The D-sub socket, drawn as a trapezoid with pins 2, 5 and 3 marked.
    QPainterPath shell;
    shell.moveTo(0.65 * w, 0.15 * h);
    shell.lineTo(0.95 * w, 0.22 * h);
    shell.lineTo(0.95 * w, 0.78 * h);
    shell.lineTo(0.65 * w, 0.85 * h);
    shell.closeSubpath();
    painter.setBrush(QColor(190, 190, 200));
    painter.drawPath(shell);
    const qreal rows[3] = {0.35, 0.5, 0.65};
    const QColor wires[3] = {QColor(200, 40, 40), Qt::black, QColor(40, 90, 200)};
    for (int i = 0; i < 3; ++i) {
        const QPointF terminal(block.right() - 0.04 * w, rows[i] * h);
        const QPointF pin(0.8 * w, rows[i] * h);
        painter.setBrush(Qt::white);
        painter.drawEllipse(terminal, 0.025 * w, 0.025 * w);
        painter.drawEllipse(pin, 0.025 * w, 0.025 * w);
        painter.setPen(QPen(wires[i], 2.5));
        painter.drawLine(terminal, pin);
        // The wire's colour must not stay in the pen, or the next row's circles would be outlined
        // in it.
        painter.setPen(QPen(Qt::black, 1.5));
    }
    return picture;
}

} // namespace WindowPictures
