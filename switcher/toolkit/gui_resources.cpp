/*
 * Builds the values held in GuiResources: InitGuiResources fills the brushes, screen metrics,
 * version text and fonts, then enables the icon table, whose pictures are drawn later on request.
 * The font creators go through two helpers, one for Arial and one for Consolas, and differ only in
 * pixel size. MeasureFont and FillGradientRect stand apart and keep no state.
 */
#include "switcher/toolkit/gui_resources.h"

#include "switcher/toolkit/gui_utils.h"

#include "platform/designed_fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

SystemMetrics ReadSystemMetrics() {
    SystemMetrics metrics;
    // Without a primary screen, width and height stay 0; the other fields keep their fixed
    // defaults either way.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        metrics.cxScreen = screen->geometry().width();
        metrics.cyScreen = screen->geometry().height();
    }
    return metrics;
}

CharMetrics MeasureFont(const QFont &font) {
    const QFontMetrics fm(font);
    CharMetrics m;
    m.cxChar = fm.averageCharWidth();
    // Integer arithmetic truncates: an average width of 7 gives capitals a width of 10 in a
    // variable-pitch font.
    m.cxCaps = QFontInfo(font).fixedPitch() ? m.cxChar : m.cxChar * 3 / 2;
    m.cyChar = fm.height() + 2 * fm.leading();
    return m;
}

void FillGradientRect(
    QPainter &painter, const QRect &rect, QColor first, QColor second, int alpha, GradientMode mode) {
    first.setAlpha(alpha);
    second.setAlpha(alpha);
    // QRect::right() and bottom() name the last pixel inside, so 1 is added: a rectangle 100 wide
    // at x = 0 ends its gradient at 100.
    const QPointF end = mode == GradientMode::Horizontal ? QPointF(rect.right() + 1, rect.top())
                                                         : QPointF(rect.left(), rect.bottom() + 1);
    QLinearGradient gradient(rect.topLeft(), end);
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, second);
    painter.fillRect(rect, gradient);
}

namespace {

QFont SansFont(int pixels) {
    return Forms::DesignedPixelFont(QStringLiteral("Arial"), pixels);
}

QFont FixedFont(int pixels) {
    QFont font = Forms::DesignedPixelFont(QStringLiteral("Consolas"), pixels);
    font.setFixedPitch(true);
    return font;
}

} // namespace

QStringList GuiFontFaces() {
    return {QStringLiteral("Arial"), QStringLiteral("Consolas")};
}

QFont CreateLargeFont() {
    return SansFont(19);
}

QFont CreateSmallFont() {
    return SansFont(12);
}

QFont CreateConsoleFont() {
    return FixedFont(14);
}

QFont CreateConsoleSmallFont() {
    return FixedFont(13);
}

void GuiResources::InitGuiResources(unsigned versionMajor, unsigned versionFourth) {
    // Listed in index order, so kPageBrush (0) and kSwitchBrush (5) both hold the page colour.
    brushes = {kPageColour,
               QColor(255, 255, 255),
               QColor(224, 224, 0),
               QColor(128, 255, 0),
               QColor(44, 189, 250),
               kPageColour};
    metrics = ReadSystemMetrics();
    versionText = FormatVersionText(versionMajor, versionFourth);
    smallFont = CreateSmallFont();
    largeFont = CreateLargeFont();
    consoleFont = CreateConsoleFont();
    consoleSmallFont = CreateConsoleSmallFont();
    icons.LoadIconTable();
}
