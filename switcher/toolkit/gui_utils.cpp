/*
 * Converts hex digits, searches text, places rectangles and formats the version text, each from
 * its arguments alone.
 */
#include "switcher/toolkit/gui_utils.h"

#include <QString>

std::uint8_t HexCharToValue(char c) {
    return std::uint8_t(HexWCharToValue(char16_t(static_cast<unsigned char>(c))));
}

std::uint32_t HexWCharToValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 0;
}

qsizetype FindNthSubstring(QStringView text, QStringView pattern, int n) {
    if (text.isNull() || pattern.isNull())
        return -1;
    if (pattern.isEmpty())
        return text.size();
    qsizetype at = text.indexOf(pattern);
    // Each step resumes after the previous match: "," in "a,b,c" is found at 1 for n = 0, at 3 for
    // n = 1, and n = 2 ends with -1.
    for (int k = 0; k < n && at >= 0; ++k)
        at = text.indexOf(pattern, at + pattern.size());
    return at;
}

void CentreRectOnScreen(PageRect &rect, int screenWidth, int screenHeight) {
    rect.left = (screenWidth - rect.width) / 2;
    rect.top = (screenHeight - rect.height) / 2;
}

QRect BesideRect(const QRect &owner, const QSize &size, const QRect &available) {
    int left = owner.right() + 1;
    // Edges are compared one past the last pixel. With an area 0 to 1919 and an owner at 1500, 300
    // wide, a 200 wide window would end at 2000, past 1920, so it goes left, to 1300.
    if (left + size.width() > available.right() + 1)
        left = owner.left() - size.width() >= available.left() ? owner.left() - size.width()
                                                               : available.right() + 1 - size.width();
    const int top = qMin(owner.top(), available.bottom() + 1 - size.height());
    // The lower bounds come last, so a window larger than the area keeps its top left corner
    // inside.
    return {qMax(left, available.left()), qMax(top, available.top()), size.width(), size.height()};
}

QString FormatVersionText(unsigned major, unsigned fourth) {
    return QStringLiteral("%1.%2").arg(major).arg(fourth);
}
