/*
 * Turns an existing tree widget into a view of one of the network module's device lists. Header
 * clicks go to the module, which does the sorting; its change signal brings the rows back through
 * a refresh. Row clicks go to the rowActivated callback.
 */
#include "switcher/device_list_binding.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget *MakeFoundDeviceListView(QWidget *parent) {
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

// The binding becomes a child of the list and is deleted with it. Headers and rows are in place on
// return.
DeviceListBinding *DeviceListBinding::Bind(
    QTreeWidget *list, NetworkModule &module, NetworkModule::Slot slot, int width, const Text &text) {
    auto *binding = new DeviceListBinding(list, module, slot, width);
    binding->SetupListView(text);
    binding->refresh();
    return binding;
}

// Holds the module by reference, so the module must outlive the binding.
DeviceListBinding::DeviceListBinding(QTreeWidget *list,
                                     NetworkModule &module,
                                     NetworkModule::Slot slot,
                                     int width)
    : QObject(list), m_list(list), m_module(module), m_slot(slot), m_width(width) {
    list->setColumnCount(FoundDeviceRow::kColumns);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformRowHeights(true);
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_module.SortDeviceList(m_slot, column);
    });
    // The callback may be empty. A double-click is preceded by a click, so it runs more than once
    // for one double-click.
    const auto activated = [this](QTreeWidgetItem *item) {
        if (item && rowActivated)
            rowActivated(m_list->indexOfTopLevelItem(item));
    };
    connect(list, &QTreeWidget::itemClicked, this, activated);
    connect(list, &QTreeWidget::itemDoubleClicked, this, activated);
    // The signal names the slot that changed; changes of other slots leave this view alone.
    connect(&m_module, &NetworkModule::deviceListChanged, this, [this](int changed) {
        if (changed == m_slot)
            refresh();
    });
}

void DeviceListBinding::SetupListView(const Text &text) {
    const auto label = [&text](const char *key, const char *english) {
        return text ? text(QString::fromLatin1(key), QString::fromLatin1(english))
                    : QString::fromLatin1(english);
    };
    m_list->setHeaderLabels({label("String_DeviceName", "Device Name"),
                             label("String_IPAddress", "IP Address"),
                             label("String_MACAddress", "MAC Address"),
                             label("String_Version", "Version")});
    // The offsets add up to zero, so the columns fill the width: 560 gives 140, 170, 150 and 100.
    const int quarter = m_width / 4;
    const int widths[] = {quarter, quarter + 30, quarter + 10, quarter - 40};
    for (int column = 0; column < FoundDeviceRow::kColumns; ++column)
        m_list->setColumnWidth(column, widths[column]);
}

// Clearing deletes the items, so no item pointer may be kept across a refresh, and the selection
// has to be set again.
void DeviceListBinding::refresh() {
    m_list->clear();
    for (const FoundDeviceRow &row : m_module.list(m_slot).rows())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.name, row.ip, row.mac, row.version}));
    // selectedRow counts from 1: row 3 is item 2, while 0 asks for item -1, which gives null and
    // selects nothing.
    if (QTreeWidgetItem *selected = m_list->topLevelItem(m_module.record(m_slot).selectedRow - 1))
        m_list->setCurrentItem(selected);
}
