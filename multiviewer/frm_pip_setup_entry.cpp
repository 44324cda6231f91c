/*
 * Converts a picture-in-picture layout between its stored text, its list line, an Entry and the
 * device commands. Stored text becomes a list line, the line is parsed into an Entry for editing,
 * and the Entry goes back the same way. The functions share no state. Only ClampRect limits the
 * numbers, so an Entry just parsed may hold values out of range.
 */
#include "multiviewer/frm_pip_setup_entry.h"

#include "common/qvo_add.h"

namespace PIPUserLayout {

namespace {

constexpr int kLimit = 101;

QString rectText(const Entry &e) {
    return QStringLiteral("%1 %2 %3 %4").arg(e.PosX).arg(e.PosY).arg(e.SizeW).arg(e.SizeH);
}

} // namespace

void ClampRect(Entry &e) {
    e.PosX = Qvo_add::Clamp(1, 100, e.PosX);
    e.PosY = Qvo_add::Clamp(1, 100, e.PosY);
    e.SizeW = Qvo_add::Clamp(1, 100, e.SizeW);
    e.SizeH = Qvo_add::Clamp(1, 100, e.SizeH);
    // At x = 90, w = 30 the sum 120 exceeds 101, so w becomes 11. As x is at most 100 here, the
    // cut size stays at least 1.
    if (e.PosX + e.SizeW > kLimit)
        e.SizeW = kLimit - e.PosX;
    if (e.PosY + e.SizeH > kLimit)
        e.SizeH = kLimit - e.PosY;
}

QString ListLineFromStored(const QString &stored) {
    QString rest = stored;
    const QString flag = Qvo_add::NextToken(rest, u',', false);
    rest = Qvo_add::LTrim(rest);
    const bool active = Qvo_add::ValLong(flag) != 0;
    return (active ? QStringLiteral("+  ") : QStringLiteral("-  ")) +
           (rest.isEmpty() ? QStringLiteral("1 1 20 20") : rest);
}

Entry ParseListLine(const QString &line) {
    QString rest = line;
    Entry e;
    e.Active = Qvo_add::NextToken(rest, u' ', true) == QLatin1String("+");
    // The order of the pointers is the order of the words in the line.
    for (int *value : {&e.PosX, &e.PosY, &e.SizeW, &e.SizeH})
        *value = Qvo_add::ValLong(Qvo_add::NextToken(rest, u' ', true));
    e.Descr = rest.trimmed();
    return e;
}

QString ListLine(const Entry &e) {
    return (e.Active ? QStringLiteral("+  ") : QStringLiteral("-  ")) + rectText(e) + QLatin1Char(' ') +
           e.Descr;
}

QString StoredFromListLine(const QString &line) {
    QString rest = line;
    const bool active = Qvo_add::NextToken(rest, u' ', true) == QLatin1String("+");
    return (active ? QStringLiteral("1,") : QStringLiteral("0,")) + Qvo_add::LTrim(rest);
}

QString TryCommand(const Entry &e, int targetOutput) {
    const QString prefix = targetOutput != 0 ? QStringLiteral("OUT%1 ").arg(targetOutput) : QString();
    return QStringLiteral("SET ") + prefix + QStringLiteral("MULTIVIEW PIP|SET ") + prefix +
           QStringLiteral("PIP USER ") + rectText(e);
}

// With base 1, 1500 twips of 6000 give 26; a screen length of 0 gives the base instead of a
// division by zero.
int ToPercent(double twips, int screenTwips, int base) {
    return screenTwips > 0 ? Qvo_add::ToLong(twips * 100.0 / screenTwips + base) : base;
}

} // namespace PIPUserLayout
