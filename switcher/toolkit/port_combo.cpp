/*
 * Brings a drop-down list to a given state, taking its items either from a shared model or from
 * the combo box's own rows, and rewriting its own rows only when their texts differ.
 */
#include "switcher/toolkit/port_combo.h"

#include "switcher/toolkit/page_combo_box.h"
#include "switcher/toolkit/shared_list_models.h"

namespace {

constexpr int kWideExtra = 20;

bool Holds(const QComboBox *combo, const QStringList &items) {
    if (combo->count() != items.size())
        return false;
    for (int k = 0; k < combo->count(); ++k)
        if (combo->itemText(k) != items[k])
            return false;
    return true;
}

} // namespace

void FillPortCombo(QComboBox *combo,
                   const QStringList &items,
                   int selection,
                   bool enabled,
                   bool wide,
                   int listWidth,
                   int itemHeight,
                   SharedListModels *shared) {
    if (!combo)
        return;
    // A painter's fill is not a user's choice: the list's own notifications stay quiet.
    const QSignalBlocker quiet(combo);
    if (shared != nullptr) {
        shared->offer(combo, items);
    } else if (!Holds(combo, items)) {
        combo->clear();
        combo->addItems(items);
    }
    // Has to follow the fill, which may change the count: with 4 items, a selection of 4 or -2
    // becomes -1.
    combo->setCurrentIndex(selection >= 0 && selection < combo->count() ? selection : -1);
    combo->setEnabled(enabled);
    SetListMinimumWidth(combo, listWidth + (wide ? kWideExtra : 0));
    // A size hint stored in a shared model would change the row height of every combo box showing
    // it.
    if (itemHeight > 0 && shared == nullptr)
        for (int k = 0; k < combo->count(); ++k)
            combo->setItemData(k, QSize(0, itemHeight), Qt::SizeHintRole);
}
