/*
 * Turns numbers, list items and codes into one another for the forms, mostly by reading the MAIN
 * globals. An item with a hidden value travels as one string: HiddenValueItem composes it, the
 * combo box keeps it as item data, and ItemText and ItemValue take it apart again for ComboValue
 * and SelectComboByValue.
 */
#include "multiviewer/main_lookups.h"

#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <QComboBox>

namespace MAIN {

namespace {
constexpr int kHiddenValueWindow = 50; // the value is read from the item's last 50 characters
}

QString SafeItem(const QStringList &list, int n) {
    if (n < 0 || n >= list.size())
        return {};
    return list.at(n);
}

QString GetInputName(int n, int withDefault) {
    const QString userName = SafeItem(g().gUserInputName, n);
    if (!userName.isEmpty())
        return userName;
    if (withDefault == 0)
        return {};
    return SafeItem(CurrentModel().DefaultInputNames, n);
}

QString GetOutputName(int n) {
    return SafeItem(g().gUserOutputName, n);
}

QString HiddenValueItem(const QString &text, const QString &value, int blanks) {
    return text + QString(blanks, QLatin1Char(' ')) + value;
}

void AddHiddenValueItem(QComboBox &combo, const QString &text, const QString &value, int blanks) {
    combo.addItem(text, HiddenValueItem(text, value, blanks));
}

QString ItemText(const QComboBox &combo, int i) {
    const QVariant whole = combo.itemData(i);
    // An item added without string data falls back to its visible text, so plain items also work
    // with ComboValue, which then gives a word of that text.
    return whole.typeId() == QMetaType::QString ? whole.toString() : combo.itemText(i);
}

QString ItemValue(const QString &itemText) {
    // With 100 blanks before "180", the last 50 characters are 47 blanks and "180", which trims to
    // "180"; the visible text stays outside the window.
    const QString tail = Qvo_add::Trim(itemText.right(kHiddenValueWindow));
    const qsizetype blank = tail.indexOf(QLatin1Char(' '));
    return blank < 0 ? tail : tail.left(blank);
}

QString ComboValue(const QComboBox &combo) {
    if (combo.currentIndex() < 0)
        return {};
    return ItemValue(ItemText(combo, combo.currentIndex()));
}

void SelectComboByValue(QComboBox &combo, const QString &value) {
    for (int i = 0; i < combo.count(); ++i) {
        if (ItemValue(ItemText(combo, i)) == value) {
            combo.setCurrentIndex(i);
            return;
        }
    }
    combo.setCurrentIndex(-1);
}

void FindLanguageIndex() {
    const QStringList &tongueCodes = basTONGUE::state().gTongueCodes;
    Globals &s = g();
    // Cleared first, so a language that is not listed leaves 0 and not the previous position.
    s.gTongueIndex = 0;
    for (int k = 1; k < tongueCodes.size(); ++k) {
        if (tongueCodes.at(k) == s.gTongue) {
            s.gTongueIndex = k;
            return;
        }
    }
}

} // namespace MAIN
