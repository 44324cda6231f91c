#include "switcher/network/device_list_binding.h"

#include <QHeaderView>
#include <QStyleOptionHeader>
#include <QTreeWidget>

namespace {

/// The column header of a found-device list.  Qt sizes a header from its sections measured in the
/// bold face of its font, kept for highlighted sections, which these lists never show; for the
/// header's height alone that opens a second font file while the window is first drawn.  Measured
/// in the face the sections are drawn in, the header is as high: a family's bold face has its
/// regular face's line height.
class FoundDeviceListHeader : public QHeaderView {
  public:
    /// Takes over the settings of the header the list made itself.
    explicit FoundDeviceListHeader(const QHeaderView &made) : QHeaderView(Qt::Horizontal) {
        setSectionsMovable(made.sectionsMovable());
        setStretchLastSection(made.stretchLastSection());
        setDefaultAlignment(made.defaultAlignment());
    }

    QSize sizeHint() const override {
        QSize hint(0, 0);
        if (model() == nullptr)
            return hint;
        for (int section = 0; section < count(); ++section) {
            if (isSectionHidden(section))
                continue;
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.section = section;
            option.text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
            hint =
                hint.expandedTo(style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this));
        }
        return hint;
    }
};

} // namespace

QTreeWidget *MakeFoundDeviceListView(QWidget *parent) {
    auto *list = new QTreeWidget(parent);
    list->setHeader(new FoundDeviceListHeader(*list->header()));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

DeviceListBinding *DeviceListBinding::Bind(
    QTreeWidget *list, NetworkModule &module, NetworkModule::Slot slot, int width, const Text &text) {
    auto *binding = new DeviceListBinding(list, module, slot, width);
    binding->SetupListView(text);
    binding->refresh();
    return binding;
}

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
    const auto activated = [this](QTreeWidgetItem *item) {
        if (item && rowActivated)
            rowActivated(m_list->indexOfTopLevelItem(item));
    };
    connect(list, &QTreeWidget::itemClicked, this, activated);
    connect(list, &QTreeWidget::itemDoubleClicked, this, activated);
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
    // The columns share the room inside the list's frame: a quarter each, the IP and MAC addresses
    // 30 and 10 more, the version the rest.  The version column is stretched over what is left,
    // beside a vertical scroll bar as well, so that no column reaches past the list's edge.
    const int room = m_width - 2 * m_list->frameWidth();
    const int quarter = room / 4;
    const int widths[] = {quarter, quarter + 30, quarter + 10};
    for (int column = 0; column < FoundDeviceRow::Version; ++column)
        m_list->setColumnWidth(column, widths[column]);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(FoundDeviceRow::Version, m_list->header()->minimumSectionSize());
}

void DeviceListBinding::refresh() {
    m_list->clear();
    for (const FoundDeviceRow &row : m_module.list(m_slot).rows())
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.name, row.ip, row.mac, row.version}));
    if (QTreeWidgetItem *selected = m_list->topLevelItem(m_module.record(m_slot).selectedRow - 1))
        m_list->setCurrentItem(selected);
}
