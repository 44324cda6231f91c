#pragma once
// The drop-down lists that many combo boxes of a page offer alike (the same format list on every
// row), each held once: one model per distinct list, set on every combo box that offers it.  Each
// combo box keeps its own current item.  A model that no combo box offers any more is deleted.
// User-interface thread only.
#include <QHash>
#include <QObject>
#include <QStringList>

class QAbstractItemModel;
class QComboBox;

class SharedListModels : public QObject {
    Q_OBJECT
  public:
    explicit SharedListModels(QObject *parent) : QObject(parent) {}

    /// Gives combo the model that holds exactly items, made on first use; a combo box that offers
    /// that list already keeps it.  Its current item is then none or the model's first: the caller
    /// selects.
    void offer(QComboBox *combo, const QStringList &items);

  private:
    struct List {
        QAbstractItemModel *model = nullptr;
        int offeredBy = 0; ///< combo boxes that show it now
    };
    void release(const QAbstractItemModel *model);

    QHash<QStringList, List> m_lists;
    QHash<const QAbstractItemModel *, QStringList> m_keys;
};
