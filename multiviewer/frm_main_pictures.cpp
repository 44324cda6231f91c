/*
 * Paints the main window's small pictures with QPainter and reads or sets the colours of its
 * controls. Each picture function builds a new pixmap and keeps nothing between calls, so a caller
 * can ask again whenever size or state changes; as pixmaps, they need the running GUI application.
 * The screen-like pictures share drawScreen and the two colour tables, which gives a window the
 * same shade in its box and in a drawn layout. LayoutPicture tries an installed image first and
 * falls back to drawing the window rectangles. The colour functions work on the control's palette,
 * with the back colour also kept as a property.
 */
#include "multiviewer/frm_main_pictures.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_layout_entry.h"

#include "platform/app_folders.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace MainPictures {

namespace {

/// The colours of the wall groups 1..4; group 0 is a neutral grey.
QColor groupColor(int group) {
    static const QColor colors[] = {kWindowAreaColor,
                                    QColor(0x2e, 0x8b, 0x57),
                                    QColor(0x1e, 0x6f, 0xc8),
                                    QColor(0xd2, 0x7d, 0x1e),
                                    QColor(0x8e, 0x44, 0xad)};
    // A group outside 0 to 4 gets the colour of group 0, so the index stays inside the table.
    return colors[group >= 0 && group <= 4 ? group : 0];
}

/// The shades of windows 1..4.
QColor windowColor(int window) {
    static const QColor faces[] = {QColor(0x3c, 0x5a, 0x82),
                                   QColor(0x4f, 0x7a, 0x52),
                                   QColor(0x7a, 0x5a, 0x3c),
                                   QColor(0x6a, 0x4a, 0x7a)};
    // The mask wraps the number into the table: window 5 gets the first shade again, and window 0
    // the fourth.
    return faces[(window - 1) & 3];
}

// Gray leaves the switch and takes the return at the end, which also covers a value outside the
// enum.
QColor lightColor(Light light) {
    switch (light) {
    case Light::Green:
        return QColor(0x20, 0xc0, 0x20);
    case Light::Red:
        return QColor(0xe0, 0x20, 0x20);
    case Light::Blue:
        return QColor(0x30, 0x60, 0xff);
    case Light::Gray:
        break;
    }
    return QColor(0x90, 0x90, 0x90);
}

// A new QPixmap has undefined contents, so it must be filled before shapes that leave parts of it
// uncovered are painted.
QPixmap transparent(const QSize &size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

/// A screen: a dark frame with a coloured face.
void drawScreen(QPainter &painter, const QRectF &area, const QColor &face) {
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    painter.setBrush(face);
    // The pen is 2 wide and centred on the line, so drawing 1 inside the edge keeps the whole
    // frame within the area and neighbouring screens do not cut into each other.
    painter.drawRect(area.adjusted(1, 1, -1, -1));
}

// Draws the layout's windows to scale on a dark ground. Windows are painted from 1 to 4, so a
// higher-numbered one covers a lower one where they overlap.
QPixmap drawnLayout(const MAIN::LayoutEntry &layout, const QSize &size) {
    QPixmap picture(size);
    picture.fill(QColor(0x20, 0x20, 0x20));
    QPainter painter(&picture);
    // Width and height are scaled separately, so the layout fills the picture whatever its
    // proportions. If the layout area were 1600 wide and the picture 80, a window starting 800
    // from the left edge would be drawn at 40.
    const double sx = size.width() / double(MAIN::kLayoutWidth);
    const double sy = size.height() / double(MAIN::kLayoutHeight);
    for (int w = 1; w <= 4; ++w) {
        // A width of 0 or less marks a window that the layout does not have.
        if (layout.WinW[w] <= 0)
            continue;
        const QRectF area((layout.WinX[w] - MAIN::kLayoutLeft) * sx,
                          (layout.WinY[w] - MAIN::kLayoutTop) * sy,
                          layout.WinW[w] * sx,
                          layout.WinH[w] * sy);
        drawScreen(painter, area, windowColor(w));
    }
    return picture;
}

} // namespace

QPixmap LinkLight(Light light, int size) {
    QPixmap picture = transparent(QSize(size, size));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bright point sits up and left of the middle, as if lit from there: for size 16 it is at
    // 5.6, and the colour reaches its plain tone 9.6 away.
    QRadialGradient shine(size * 0.35, size * 0.35, size * 0.6);
    shine.setColorAt(0, lightColor(light).lighter(170));
    shine.setColorAt(1, lightColor(light));
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(shine);
    // Drawn 1 pixel in from the edge so that the outline is not cut off.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return picture;
}

// An output on its own is one screen; a wall is four screens in two rows, in the colour of group
// 1.
QPixmap OutputMode(bool wall, const QSize &size) {
    QPixmap picture = transparent(size);
    QPainter painter(&picture);
    const QRectF area(picture.rect());
    if (!wall) {
        drawScreen(painter, area, QColor(0x50, 0x70, 0xa0));
        return picture;
    }
    const double w = area.width() / 2;
    const double h = area.height() / 2;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col)
            drawScreen(painter, QRectF(col * w, row * h, w, h), groupColor(1));
    }
    return picture;
}

QPixmap Cell(int group, int rotation) {
    // A portrait cell swaps the sides, 36 by 64 instead of 64 by 36. Rotation 180 keeps the
    // landscape shape and is told apart by the mark below.
    const bool portrait = rotation == 90;
    QPixmap picture(portrait ? QSize(36, 64) : QSize(64, 36));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawScreen(painter, picture.rect(), groupColor(group));
    if (rotation == 180) {
        // a display turned over: a small triangle pointing down in its corner
        QPainterPath mark;
        mark.moveTo(4, 4);
        mark.lineTo(16, 4);
        mark.lineTo(10, 12);
        mark.closeSubpath();
        painter.fillPath(mark, Qt::white);
    }
    return picture;
}

QPixmap WindowFace(int window) {
    QPixmap picture(QSize(64, 36));
    picture.fill(windowColor(window));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
    // A 1-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced by one to keep the right and bottom lines inside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

QPixmap Badge(int size) {
    QPixmap picture = transparent(QSize(size, size));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The fourth value is the opacity: slightly below full, so a little of the window shows
    // through the badge.
    painter.setBrush(QColor(0x10, 0x10, 0x10, 0xd0));
    painter.drawEllipse(QRectF(0, 0, size, size));
    return picture;
}

QPixmap FreezeMark(int size) {
    QPixmap picture = transparent(QSize(size, size));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd0, 0x20, 0x20));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
    painter.setBrush(Qt::white);
    // Bars, gap and margins are each a fifth of the size: at 20, the bars cover 4 to 8 and 12 to
    // 16, and are 12 high.
    const double bar = size / 5.0;
    painter.drawRect(QRectF(bar, bar, bar, size - 2 * bar));
    painter.drawRect(QRectF(3 * bar, bar, bar, size - 2 * bar));
    return picture;
}

QPixmap Speaker(bool muted, int size) {
    QPixmap picture = transparent(QSize(size, size));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    // The outline is given in fractions of the size, so the loudspeaker keeps its shape at any
    // scale.
    QPainterPath body;
    body.moveTo(size * 0.1, size * 0.35);
    body.lineTo(size * 0.3, size * 0.35);
    body.lineTo(size * 0.55, size * 0.1);
    body.lineTo(size * 0.55, size * 0.9);
    body.lineTo(size * 0.3, size * 0.65);
    body.lineTo(size * 0.1, size * 0.65);
    body.closeSubpath();
    painter.drawPath(body);
    // The same pen draws either the red cross of the muted face or the dark sound wave of the
    // other.
    painter.setPen(QPen(muted ? QColor(0xd0, 0x20, 0x20) : QColor(0x30, 0x30, 0x30), size / 10.0));
    if (muted) {
        painter.drawLine(QPointF(size * 0.65, size * 0.3), QPointF(size * 0.95, size * 0.7));
        painter.drawLine(QPointF(size * 0.65, size * 0.7), QPointF(size * 0.95, size * 0.3));
    } else {
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right: this one
        // starts at -60 degrees and spans 120, which gives a curve open towards the loudspeaker.
        painter.drawArc(QRectF(size * 0.4, size * 0.25, size * 0.4, size * 0.5), -60 * 16, 120 * 16);
    }
    return picture;
}

QPixmap GainTick(Tick tick, const QSize &size) {
    QPixmap picture = transparent(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tick == Tick::Green ? QColor(0x20, 0xb0, 0x20) : QColor(0x80, 0x80, 0x80));
    QPainterPath arrow;
    // GrayUp has its tip at the top middle. The other two point right with the tip at half height,
    // which is the point that ShowMicState lines up with the gain on the scale.
    if (tick == Tick::GrayUp) {
        arrow.moveTo(size.width() / 2.0, 0);
        arrow.lineTo(size.width(), size.height());
        arrow.lineTo(0, size.height());
    } else {
        arrow.moveTo(0, 0);
        arrow.lineTo(size.width(), size.height() / 2.0);
        arrow.lineTo(0, size.height());
    }
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return picture;
}

QPixmap LayoutPicture(int index, bool small, const QSize &size) {
    const QList<MAIN::LayoutEntry> &layouts = MAIN::g().gLayouts;
    // Index 0, an index past the list and an empty size all give a null pixmap, so callers can
    // pass an unresolved layout.
    if (index < 1 || index >= layouts.size() || size.isEmpty())
        return {};
    const MAIN::LayoutEntry &layout = layouts.at(index);
    // An entry with the image "a.png" is looked up as "small-a.png" when the small picture is
    // wanted.
    const QString name = (small ? QStringLiteral("small-") : QString()) + layout.Image;
    const QString path = AppFolders::programFolder() + QStringLiteral("/images/") + name;
    // A name that could leave the images folder is not used as a path.
    const bool safeName = !layout.Image.isEmpty() && !layout.Image.contains(QLatin1Char('/')) &&
                          !layout.Image.contains(QLatin1Char('\\')) &&
                          !layout.Image.contains(QStringLiteral(".."));
    if (safeName && QFileInfo(path).isFile()) {
        // A file that exists but cannot be decoded gives a null pixmap; the code then goes on to
        // draw the layout. An image that loads is stretched to the requested size without keeping
        // its proportions.
        QPixmap installed(path);
        if (!installed.isNull())
            return installed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return drawnLayout(layout, size);
}

QColor BackColor(const QWidget *control) {
    // The property is valid once setBackColor has run on the control. Before that, the palette's
    // button colour is the answer.
    const QVariant color = control->property("BackColor");
    return color.isValid() ? color.value<QColor>() : control->palette().color(QPalette::Button);
}

void setBackColor(QWidget *control, const QColor &color) {
    control->setProperty("BackColor", color);
    QPalette palette = control->palette();
    // Buttons paint their face with the Button role, labels and panels with Window; setting both
    // lets one function serve either kind.
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
    // Without this, a plain widget or label would not paint its Window colour at all.
    control->setAutoFillBackground(true);
}

QColor ForeColor(const QWidget *control) {
    return control->palette().color(QPalette::WindowText);
}

void setForeColor(QWidget *control, const QColor &color) {
    QPalette palette = control->palette();
    // As with the back colour, two roles are set: WindowText for labels, which ForeColor reads
    // back, and ButtonText for buttons.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    control->setPalette(palette);
}

} // namespace MainPictures
