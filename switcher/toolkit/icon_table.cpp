/*
 * Draws the pictures of the program with QPainter and hands them out by table index or resource
 * id. A request to IconTable passes through icon(), which on first use calls DrawIconResource;
 * that picks the drawing function for the id, copies the finished pixels and lets the table cache
 * the result. LoadIconTable has to run first, as lookups before it give null icons. FrameImages is
 * independent of the table and draws its logo and button pictures at once in LoadFrameImages.
 */
#include "switcher/toolkit/icon_table.h"

#include "switcher/toolkit/gui_resources.h"

#include "platform/designed_fonts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kPortIconSize = 32;
constexpr int kPortIconWidth = 32;
constexpr int kPortIconHeight = 60;
const QColor kLit(128, 255, 0);
const QColor kUnlit(200, 204, 214);
const QColor kAudioLit(255, 176, 40);
const QColor kFrameGrey(120, 124, 134);

// A new QPixmap has undefined contents, so it is cleared here; shapes that leave corners or
// margins uncovered rely on this for their transparency.
QPixmap Blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The size is the smaller of a third of the height and a width-based estimate, but at least 7
// pixels. For "HDMI" in a 26 × 24 area that is min(8, 52 / 13 = 4), raised to 7. The + 1 in the
// divisor keeps an empty text from dividing by zero.
void DrawLabel(QPainter &p, const QRect &area, const QString &text, const QColor &colour) {
    const int pixels =
        std::max(7, std::min(area.height() / 3, 2 * area.width() / (3 * int(text.size()) + 1)));
    p.setFont(Forms::DesignedPixelFont(QStringLiteral("Arial"), pixels, true));
    p.setPen(colour);
    p.drawText(area, Qt::AlignCenter, text);
}

/// A port-kind icon, as tall as a port button (32 × 60) that shows it stretched over itself: a
/// connector plate with the kind's name at the top and, below it, the dark room on which the
/// button writes its port number in white; coloured while a signal is present.
QPixmap PortKindIcon(const QString &kind, bool signal) {
    QPixmap pixmap = Blank(kPortIconWidth, kPortIconHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = signal ? QColor(36, 140, 210) : QColor(150, 150, 150);
    p.setPen(QPen(fill.darker(160), 1.5));
    p.setBrush(fill.darker(150));
    p.drawRoundedRect(QRectF(1, 1, kPortIconWidth - 2, kPortIconHeight - 2), 4, 4);
    // The lighter plate goes over the dark body from y = 9 to 33, which leaves the lower part dark
    // for the port number.
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3, 9, kPortIconWidth - 6, 24), 3, 3);
    // The small lamp in the top right corner repeats the signal state: green when present, grey
    // when not.
    p.setBrush(signal ? kLit : QColor(90, 90, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kPortIconWidth - 6.5, 5), 2.5, 2.5);
    DrawLabel(p, QRect(3, 9, kPortIconWidth - 6, 24), kind, Qt::white);
    return pixmap;
}

/// A crosspoint cell (54 × 22): unlit, lit for video, lit for audio.
QPixmap CellIcon(const QColor &fill) {
    QPixmap pixmap = Blank(54, 22);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kFrameGrey, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 51, 19), 4, 4);
    return pixmap;
}

/// A header bar, horizontal (column headers) or vertical (row headers).
QPixmap BarIcon(bool vertical, bool lit) {
    QPixmap pixmap = vertical ? Blank(22, 54) : Blank(54, 22);
    QPainter p(&pixmap);
    // The gradient runs across the 22 pixel side in both orientations: left to right for a
    // vertical bar, top to bottom for a horizontal one.
    QLinearGradient gradient(0, 0, vertical ? 22 : 0, vertical ? 0 : 22);
    const QColor base = lit ? kLit : kUnlit;
    gradient.setColorAt(0, base.lighter(125));
    gradient.setColorAt(1, base.darker(115));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(kFrameGrey);
    // A one pixel outline drawn by drawRect reaches one pixel beyond the rectangle's width and
    // height, so both shrink by 1 to keep the right and bottom edges inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap HeaderBackground() {
    QPixmap pixmap = Blank(54, 22);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, 22);
    gradient.setColorAt(0, QColor(245, 245, 245));
    gradient.setColorAt(1, QColor(192, 192, 192));
    p.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

/// Three linked nodes: the network module.
QPixmap NetworkIcon() {
    QPixmap pixmap = Blank(kPortIconSize, kPortIconSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(36, 100, 170), 2));
    p.drawLine(QPointF(16, 8), QPointF(7, 24));
    p.drawLine(QPointF(16, 8), QPointF(25, 24));
    p.drawLine(QPointF(7, 24), QPointF(25, 24));
    p.setBrush(QColor(44, 189, 250));
    // The nodes are drawn after the lines so that their filled circles cover the line ends.
    for (const QPointF &node : {QPointF(16, 8), QPointF(7, 24), QPointF(25, 24)})
        p.drawEllipse(node, 5, 5);
    return pixmap;
}

/// A chip with pins: firmware.
QPixmap ChipIcon() {
    QPixmap pixmap = Blank(kPortIconSize, kPortIconSize);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    for (int k = 0; k < 4; ++k) {
        // Pins sit at 9, 14, 19 and 24 on all four sides, within the span of the body, which runs
        // from 7 to 25.
        const int at = 9 + 5 * k;
        p.drawLine(at, 2, at, 7);
        p.drawLine(at, 25, at, 30);
        p.drawLine(2, at, 7, at);
        p.drawLine(25, at, 30, at);
    }
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(7, 7, 18, 18);
    DrawLabel(p, QRect(7, 7, 18, 18), QStringLiteral("FW"), QColor(224, 224, 0));
    return pixmap;
}

/// A small plain mark for the pictures that are loaded but shown nowhere.
QPixmap PlainMark(const QColor &colour) {
    QPixmap pixmap = Blank(kPortIconSize, kPortIconSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 1.5));
    p.setBrush(colour);
    p.drawEllipse(QRectF(6, 6, 20, 20));
    return pixmap;
}

/// The program icon: a crosspoint grid with one lit route.
QPixmap ProgramIcon() {
    QPixmap pixmap = Blank(kPortIconSize, kPortIconSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 70, 130));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Squares start at 6, 13.5 and 21 in both directions; the three on the diagonal are
            // lit as the route.
            p.setBrush(row == column ? kLit : kPageColour);
            p.drawRect(QRectF(6 + 7.5 * column, 6 + 7.5 * row, 5, 5));
        }
    }
    return pixmap;
}

// Ids come in pairs per kind, so halving the offset from 126 gives the kind: 128 and 129 both give
// 1, "FIB". The caller passes only 126 to 141; the last pair, 140 and 141, gives 7 and reaches the
// default.
QString PortKindOf(int resourceId) {
    switch ((resourceId - 126) / 2) {
    case 0:
        return QStringLiteral("DVI");
    case 1:
        return QStringLiteral("FIB");
    case 2:
        return QStringLiteral("HDBT");
    case 3:
        return QStringLiteral("HDMI");
    case 4:
        return QStringLiteral("SDI");
    case 5:
        return QStringLiteral("VGA");
    case 6:
        return QStringLiteral("YPbPr");
    default:
        return QStringLiteral("CVBS");
    }
}

// A picture drawn once keeps the painter's engine of its drawing (a few kilobytes, for the next
// painting that never comes); a copy of its pixels keeps none.
QPixmap Settled(const QPixmap &drawn) {
    return QPixmap::fromImage(drawn.toImage().copy());
}

QPixmap DrawnIcon(int resourceId) {
    // Within each pair the even id is the picture with a signal and the odd one without: 126 is
    // DVI lit, 127 DVI grey.
    if (resourceId >= 126 && resourceId <= 141)
        return PortKindIcon(PortKindOf(resourceId), resourceId % 2 == 0);
    switch (resourceId) {
    case kProgramIconId:
        return ProgramIcon();
    case 105:
        return HeaderBackground();
    case 106:
        return CellIcon(kUnlit);
    case 107:
        return CellIcon(kLit);
    case 167:
        return CellIcon(kAudioLit);
    // Of each pair of bars the higher id is the lit one: 112 for horizontal, 166 for vertical.
    case 111:
    case 112:
        return BarIcon(false, resourceId == 112);
    case 165:
    case 166:
        return BarIcon(true, resourceId == 166);
    case 108:
        return NetworkIcon();
    case 109:
        return ChipIcon();
    case 110:
    case 113:
    case 164:
        return PlainMark(QColor(44, 189, 250));
    default:
        return {};
    }
}

} // namespace

// Draws afresh on each call; caching is left to IconTable. An unknown id gives a null pixmap,
// which is returned as it is because there are no pixels to copy.
QPixmap DrawIconResource(int resourceId) {
    const QPixmap drawn = DrawnIcon(resourceId);
    return drawn.isNull() ? drawn : Settled(drawn);
}

void IconTable::LoadIconTable() {
    // Each picture is drawn when it is first asked for: most are not needed to show the window.
    m_loaded = true;
}

// A const lookup that fills the cache, which is why m_icons and m_drawn are mutable. The m_drawn
// flag, not the icon's content, decides whether to draw, so each index is drawn at most once.
QIcon IconTable::icon(int tableIndex) const {
    if (!m_loaded || tableIndex < 0 || tableIndex >= int(m_icons.size()))
        return {};
    const auto i = std::size_t(tableIndex);
    if (!m_drawn[i]) {
        m_icons[i] = QIcon(DrawIconResource(kResourceIds[i]));
        m_drawn[i] = true;
    }
    return m_icons[i];
}

// Turns the id into its position in kResourceIds and lets icon() do the rest, including the check
// for LoadIconTable: 107 is at index 4. The program icon's id, 102, is not in the table and gives
// a null icon here; DrawIconResource does draw it.
QIcon IconTable::resource(int resourceId) const {
    const auto at = std::find(kResourceIds.begin(), kResourceIds.end(), resourceId);
    return at == kResourceIds.end() ? QIcon() : icon(int(at - kResourceIds.begin()));
}

namespace {

QPixmap Logo() {
    // No clearing is needed here, since the opaque gradient below covers the whole pixmap.
    QPixmap pixmap(FrameImages::kLogoWidth, FrameImages::kLogoHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, FrameImages::kLogoWidth, 0);
    gradient.setColorAt(0, QColor(20, 50, 100));
    gradient.setColorAt(1, QColor(186, 186, 186));
    p.fillRect(pixmap.rect(), gradient);
    // The 32 pixel program icon fills the logo's height and ends at x = 36, so the text starting
    // at 40 keeps a gap of 4.
    p.drawPixmap(4, 0, ProgramIcon());
    QFont font = Forms::DesignedPixelFont(QStringLiteral("Arial"), 17, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(40, 0, FrameImages::kLogoWidth - 40, FrameImages::kLogoHeight),
               Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("VELTARO"));
    return pixmap;
}

// Coordinates are fixed for a 16 × 16 button and do not follow kButtonSize. Values other than
// Close and Maximise get the Minimise line.
void DrawButtonGlyph(QPainter &p, int button, const QColor &colour) {
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    switch (button) {
    case FrameImages::Close:
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        break;
    case FrameImages::Maximise:
        p.drawRect(QRectF(4, 4, 8, 8));
        break;
    default:
        p.drawLine(QPointF(4, 11.5), QPointF(12, 11.5));
        break;
    }
}

QPixmap CaptionButton(int button, int state) {
    QPixmap pixmap = Blank(FrameImages::kButtonSize, FrameImages::kButtonSize);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Normal keeps this dark glyph on a transparent ground. Hot adds a filled plate, red for Close
    // and grey for the others, and turns the glyph white; Third only pales the glyph.
    QColor glyph(50, 50, 50);
    if (state == FrameImages::Hot) {
        p.setPen(Qt::NoPen);
        p.setBrush(button == FrameImages::Close ? QColor(210, 40, 40) : QColor(110, 110, 110));
        p.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
        glyph = Qt::white;
    } else if (state == FrameImages::Third) {
        glyph = QColor(150, 150, 150);
    }
    DrawButtonGlyph(p, button, glyph);
    return pixmap;
}

} // namespace

void FrameImages::LoadFrameImages() {
    logo = Settled(Logo());
    // The loop numbers are the values of the Button and State enums, so buttons[Close][Hot] is
    // [0][1]; renumbering either enum must keep them within 0 to 2.
    for (int button = 0; button < 3; ++button) {
        for (int state = 0; state < 3; ++state)
            buttons[std::size_t(button)][std::size_t(state)] = Settled(CaptionButton(button, state));
    }
}
