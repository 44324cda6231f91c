/*
 * Holds back a combo box's minimum list width until its popup opens, so that setting it does not
 * touch the list early.
 */
#include "switcher/toolkit/page_combo_box.h"

#include <QAbstractItemView>

void PageComboBox::setListMinimumWidth(int width) {
    m_listMinimumWidth = width;
}

void PageComboBox::showPopup() {
    // The initial -1 means no width was set and leaves the list's own minimum alone.
    if (m_listMinimumWidth >= 0)
        view()->setMinimumWidth(m_listMinimumWidth);
    ElidingComboBox::showPopup();
}

void SetListMinimumWidth(QComboBox *combo, int width) {
    if (auto *page = qobject_cast<PageComboBox *>(combo))
        page->setListMinimumWidth(width);
    else
        combo->view()->setMinimumWidth(width);
}
