#pragma once
// A found-device list as a page shows it: a report view (QTreeWidget) with the columns Device Name,
// IP Address, MAC Address and Version, full-row selection and sorting by a header click, showing one
// of the NetworkModule's lists and following its changes.  A click or double-click on a row is
// handed to the page, which reads that device's settings.
//
// The binding lives as a child of the list it fills, so a page whose layout makes the list widget
// (the Switch page) and a page that makes its own (Network Settings) bind it the same way.
//
// User-interface thread only.
#include "switcher/network/network_module.h"

#include <QObject>

#include <functional>

class QTreeWidget;
class QWidget;

/// The report view a page's layout makes for a found-device list: no root decoration, one whole
/// row selected at a time.
QTreeWidget *MakeFoundDeviceListView(QWidget *parent);

class DeviceListBinding : public QObject {
    Q_OBJECT
  public:
    using Text = std::function<QString(const QString &key, const QString &english)>;

    /// Fills list from the module's list of slot and follows it.  width: the list's width, frame
    /// included, from which the column widths follow (560 on the matrix's Switch page, 562 on the
    /// video wall's, 490 on the Network Settings page).
    static DeviceListBinding *Bind(
        QTreeWidget *list, NetworkModule &module, NetworkModule::Slot slot, int width, const Text &text = {});

    /// A row (0-based) was clicked or double-clicked.
    std::function<void(int row)> rowActivated;

    /// The column headers in the current language, and their widths (SetupListView).
    void SetupListView(const Text &text);
    /// Shows the module's rows and selection again.
    void refresh();

  private:
    DeviceListBinding(QTreeWidget *list, NetworkModule &module, NetworkModule::Slot slot, int width);

    QTreeWidget *m_list;
    NetworkModule &m_module;
    const NetworkModule::Slot m_slot;
    const int m_width;
};
