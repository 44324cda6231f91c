#pragma once
// The found-device list as a page shows it: a report view with the columns Device Name, IP Address,
// MAC Address and Version, full-row selection, sorting by a header click.  It shows one of the
// NetworkModule's lists and follows its changes; a click or double-click on a row is handed to the
// page (which reads that device's settings).
//
// User-interface thread only.
#include "switcher/network_module.h"

#include <QTreeWidget>

#include <functional>

class DeviceListView : public QTreeWidget {
    Q_OBJECT
  public:
    /// width: the list's width, from which the column widths follow (560 on the Switch page, 490 on
    /// the Network Settings page).
    DeviceListView(NetworkModule &module, NetworkModule::Slot slot, int width, QWidget *parent = nullptr);

    /// A row (0-based) was clicked or double-clicked.
    std::function<void(int row)> rowActivated;

    /// The column headers in the current language, and their widths.
    void SetupListView(const std::function<QString(const QString &key, const QString &english)> &text);
    /// Shows the module's rows and selection again.
    void refresh();

  private:
    NetworkModule &m_module;
    const NetworkModule::Slot m_slot;
    const int m_width;
};
