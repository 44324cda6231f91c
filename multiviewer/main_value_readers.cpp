#include "multiviewer/main_value_readers.h"

#include "common/qvo_add.h"

namespace MAIN {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the text is a number Val reads whole, blanks around it allowed: digits with an optional
// point and decimals (or a point and decimals) after an optional sign, then an optional exponent
// (E or D, optional sign, digits); or "&H" and hexadecimal digits.  A last LF is let through as
// the end of the text.
bool isWholeNumberText(QStringView text) {
    if (text.endsWith(u'\n'))
        text.chop(1);
    qsizetype i = 0;
    const auto skip = [&](auto accepted) {
        const qsizetype from = i;
        while (i < text.size() && accepted(text[i]))
            ++i;
        return i - from;
    };
    const auto take = [&](QStringView choices) {
        if (i >= text.size() || !choices.contains(text[i]))
            return false;
        ++i;
        return true;
    };
    skip([](QChar c) { return c == u' '; });
    if (take(u"&")) {
        if (!take(u"hH") || skip(isHexDigit) == 0)
            return false;
    } else {
        take(u"+-");
        if (skip(isDigit) > 0) {
            if (take(u"."))
                skip(isDigit);
        } else if (!take(u".") || skip(isDigit) == 0) {
            return false;
        }
        if (take(u"eEdD")) {
            take(u"+-");
            if (skip(isDigit) == 0)
                return false;
        }
    }
    skip([](QChar c) { return c == u' '; });
    return i == text.size();
}

} // namespace

bool ToWholeNumber(const QString &value, int &number) {
    if (!isWholeNumberText(value))
        return false;
    number = Qvo_add::ValLong(value);
    return true;
}

void AppendListItems(QStringList &list, const QString &value) {
    QString rest = value;
    while (!rest.isEmpty()) {
        const QString item = Qvo_add::Trim(Qvo_add::NextToken(rest, QLatin1Char(','), true));
        if (!item.isEmpty())
            Qvo_add::AppendString(list, item);
    }
}

} // namespace MAIN
