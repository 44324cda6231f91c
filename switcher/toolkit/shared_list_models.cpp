#include "switcher/toolkit/shared_list_models.h"

#include <QComboBox>
#include <QStringListModel>

void SharedListModels::offer(QComboBox *combo, const QStringList &items) {
    QAbstractItemModel *const old = combo->model();
    if (const auto key = m_keys.constFind(old); key != m_keys.constEnd() && *key == items)
        return;
    List &list = m_lists[items];
    if (list.model == nullptr) {
        list.model = new QStringListModel(items, this);
        m_keys.insert(list.model, items);
    }
    ++list.offeredBy;
    // The combo box deletes a model of its own that it lets go of; a shared one stays here.
    combo->setModel(list.model);
    if (m_keys.contains(old))
        release(old);
}

void SharedListModels::release(const QAbstractItemModel *model) {
    const QStringList key = m_keys.value(model);
    const auto list = m_lists.find(key);
    if (list == m_lists.end() || --list->offeredBy > 0)
        return;
    QAbstractItemModel *const unused = list->model;
    m_lists.erase(list);
    m_keys.remove(unused);
    delete unused;
}
