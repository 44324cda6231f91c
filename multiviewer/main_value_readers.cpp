#include "multiviewer/main_value_readers.h"

#include "common/qvo_add.h"

#include <QRegularExpression>

namespace MAIN {

bool ToWholeNumber(const QString& value, int& number)
{
    static const QRegularExpression wholeNumber(
        QStringLiteral(R"(^ *([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][+-]?[0-9]+)?|&[hH][0-9a-fA-F]+) *$)"));
    if (!wholeNumber.match(value).hasMatch())
        return false;
    number = Qvo_add::ValLong(value);
    return true;
}

void AppendListItems(QStringList& list, const QString& value)
{
    QString rest = value;
    while (!rest.isEmpty()) {
        const QString item = Qvo_add::Trim(Qvo_add::NextToken(rest, QLatin1Char(','), true));
        if (!item.isEmpty())
            Qvo_add::AppendString(list, item);
    }
}

} // namespace MAIN
