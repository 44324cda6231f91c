#pragma once
// Value readers shared by MAIN's file readers.
#include <QString>
#include <QStringList>

namespace MAIN {

/// A value that is a whole number as it stands (blanks around it allowed; a decimal fraction or
/// exponent is rounded half to even; "&H" hexadecimal): true and the number; false for any other
/// text, such as "yes" or "".
bool ToWholeNumber(const QString &value, int &number);

/// Splits a list value at ",": every piece is trimmed and appended when it is not empty.
void AppendListItems(QStringList &list, const QString &value);

} // namespace MAIN
