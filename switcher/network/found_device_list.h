#pragma once
// The rows of a found-device list (Device Name, IP Address, MAC Address, Version) and what is read
// from them: adding a device without listing it twice, sorting by a column, the selected device's
// address, MAC and web address.  The Switch page and the Network Settings page each show one such
// list (DeviceListBinding); this is the data behind it.
//
// Pure values: no widgets.  User-interface thread (the lists are not locked).
#include "switcher/network/module_protocol.h"
#include "switcher/network/module_record.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

struct FoundDeviceRow {
    static constexpr int kColumns = 4;
    enum Column { Name = 0, Ip = 1, Mac = 2, Version = 3 };

    QString name;
    QString ip;  ///< "a.b.c.d"; a row from the device's own report shows "DHCP,a.b.c.d" or "STATIC,a.b.c.d"
    QString mac; ///< "%02X %02X %02X %02X %02X %02X"
    QString version;

    const QString &column(int column) const;
    friend bool operator==(const FoundDeviceRow &, const FoundDeviceRow &) = default;
};

/// The row of a search reply: the name decoded from the ANSI code page, the address dotted, the
/// MAC in hexadecimal pairs, the version in decimal.
FoundDeviceRow SearchReplyRow(const ModuleProtocol::SearchReply &reply);

/// The sort state shared by every list sorted by its header: the last sorted column (none at
/// start) and the direction.
struct DeviceListSortState {
    int lastColumn = -1;
    bool ascending = true;
};

/// A header click on column: the same column as last time flips the direction, another column
/// sorts ascending.
void ClickSortColumn(int column, DeviceListSortState &state);

/// The rows 0 .. count - 1 in the order of the locale-aware comparison of their texts (stable),
/// negated for descending order: the order any list sorted by its header shows.
QList<int> SortedRowOrder(int count, const std::function<QString(int row)> &text, bool ascending);

/// Locale-aware comparison of the two rows' texts in column, negated for descending order.
int CompareDeviceListRows(const FoundDeviceRow &a, const FoundDeviceRow &b, int column, bool ascending);

class FoundDeviceList {
  public:
    /// The index of the row with the same IP text and the same MAC text (ignoring case); when there
    /// is none the row is appended and its index returned (AddDeviceListRows).
    int AddDeviceListRows(const FoundDeviceRow &row);
    void clear() { m_rows.clear(); }
    int count() const { return int(m_rows.size()); }
    const QList<FoundDeviceRow> &rows() const { return m_rows; }
    /// The row at a 0-based index; none outside the list.
    const FoundDeviceRow *row(int index) const;

    /// A header click on column: the same column as last time flips the direction, another column
    /// sorts ascending.  Returns the new index of the row that was at keep (-1 stays -1).
    int SortByColumn(int column, DeviceListSortState &state, int keep);

  private:
    QList<FoundDeviceRow> m_rows;
};

/// The six bytes of a MAC text: blanks are skipped, every two other characters make one byte (a
/// character that is no hexadecimal digit counts as 0), a single digit left at the end is the low
/// nibble of a last byte; at most 6 bytes, the rest zero.  Only the low byte of each character counts.
MacAddress ParseMacText(QStringView text);

/// The address of a row's IP text: the part after its first comma (the whole text without one),
/// read strictly; none when it is no IPv4 address.
std::optional<std::uint32_t> RowIpAddress(const FoundDeviceRow &row);

/// "http://" and the row's address, for the device's web page; none unless the row holds a valid
/// IPv4 address.  Only the address reaches the text, nothing else the device sent.
std::optional<QString> BuildDeviceWebAddress(const FoundDeviceRow &row);
