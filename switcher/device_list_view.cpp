/*
 * A tree widget that shows one of the network module's device lists and redraws it when the module
 * reports a change. The module owns rows, order and selection; the widget passes clicks on and
 * copies the result.
 */
#include "switcher/device_list_view.h"

#include <QHeaderView>

DeviceListView::DeviceListView(NetworkModule &module, NetworkModule::Slot slot, int width, QWidget *parent)
    : QTreeWidget(parent), m_module(module), m_slot(slot), m_width(width) {
    setColumnCount(FoundDeviceRow::kColumns);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    header()->setSectionsClickable(true);
    // The module decides the order, so the header shows no arrow of its own.
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_module.SortDeviceList(m_slot, column);
    });
    // Setting the current item in refresh emits no click, so a redraw does not call rowActivated.
    const auto activated = [this](QTreeWidgetItem *item) {
        if (item && rowActivated)
            rowActivated(indexOfTopLevelItem(item));
    };
    connect(this, &QTreeWidget::itemClicked, this, activated);
    connect(this, &QTreeWidget::itemDoubleClicked, this, activated);
    connect(&m_module, &NetworkModule::deviceListChanged, this, [this](int changed) {
        if (changed == m_slot)
            refresh();
    });
    // An empty function gives the English headers until the page calls this again with its
    // language.
    SetupListView({});
    refresh();
}

void DeviceListView::SetupListView(const std::function<QString(const QString &key, const QString &english)> &text) {
    const auto label = [&text](const char *key, const char *english) {
        return text ? text(QString::fromLatin1(key), QString::fromLatin1(english)) : QString::fromLatin1(english);
    };
    setHeaderLabels({label("String_DeviceName", "Device Name"),
                     label("String_IPAddress", "IP Address"),
                     label("String_MACAddress", "MAC Address"),
                     label("String_Version", "Version")});
    // Integer division may leave a few pixels over: 490 gives 122, 152, 132 and 82, together 488.
    const int quarter = m_width / 4;
    const int widths[] = {quarter, quarter + 30, quarter + 10, quarter - 40};
    for (int column = 0; column < FoundDeviceRow::kColumns; ++column)
        setColumnWidth(column, widths[column]);
}

// Rebuilds every row, so item pointers taken earlier are invalid afterwards.
void DeviceListView::refresh() {
    clear();
    const FoundDeviceList &list = m_module.list(m_slot);
    for (const FoundDeviceRow &row : list.rows())
        addTopLevelItem(new QTreeWidgetItem(QStringList{row.name, row.ip, row.mac, row.version}));
    // Turns the 1-based selectedRow into an index; a row outside the list gives null and no
    // selection.
    if (QTreeWidgetItem *selected = topLevelItem(m_module.record(m_slot).selectedRow - 1))
        setCurrentItem(selected);
}
