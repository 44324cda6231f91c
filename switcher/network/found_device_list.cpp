#include "switcher/network/found_device_list.h"
#include "switcher/toolkit/gui_utils.h"

#include "platform/ansi_codepage.h"
#include "switcher/network/ipv4_text.h"

#include <algorithm>
#include <numeric>

namespace {

QString MacText(const MacAddress &mac) {
    QStringList pairs;
    for (const std::uint8_t byte : mac)
        pairs << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return pairs.join(QLatin1Char(' '));
}

} // namespace

const QString &FoundDeviceRow::column(int column) const {
    switch (column) {
    case Ip:
        return ip;
    case Mac:
        return mac;
    case Version:
        return version;
    default:
        return name;
    }
}

FoundDeviceRow SearchReplyRow(const ModuleProtocol::SearchReply &reply) {
    return {Ansi::decode(reply.name), Ipv4Text(reply.ip), MacText(reply.mac), QString::number(reply.version)};
}

int CompareDeviceListRows(const FoundDeviceRow &a, const FoundDeviceRow &b, int column, bool ascending) {
    const int order = QString::localeAwareCompare(a.column(column), b.column(column));
    return ascending ? order : -order;
}

int FoundDeviceList::AddDeviceListRows(const FoundDeviceRow &row) {
    for (int i = 0; i < count(); ++i)
        if (m_rows[i].ip == row.ip && m_rows[i].mac.compare(row.mac, Qt::CaseInsensitive) == 0)
            return i;
    m_rows.append(row);
    return count() - 1;
}

const FoundDeviceRow *FoundDeviceList::row(int index) const {
    return index >= 0 && index < count() ? &m_rows[index] : nullptr;
}

int FoundDeviceList::SortByColumn(int column, DeviceListSortState &state, int keep) {
    if (column < 0 || column >= FoundDeviceRow::kColumns)
        return keep;
    ClickSortColumn(column, state);
    const QList<int> order = SortedRowOrder(
        count(), [&](int row) { return m_rows[row].column(column); }, state.ascending);
    QList<FoundDeviceRow> sorted;
    for (const int index : order)
        sorted.append(m_rows[index]);
    m_rows = sorted;
    return keep < 0 ? keep : int(order.indexOf(keep));
}

void ClickSortColumn(int column, DeviceListSortState &state) {
    state.ascending = column == state.lastColumn ? !state.ascending : true;
    state.lastColumn = column;
}

QList<int> SortedRowOrder(int count, const std::function<QString(int row)> &text, bool ascending) {
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    QStringList texts;
    for (int row = 0; row < count; ++row)
        texts.append(text(row));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared = QString::localeAwareCompare(texts[a], texts[b]);
        return (ascending ? compared : -compared) < 0;
    });
    return order;
}

MacAddress ParseMacText(QStringView text) {
    MacAddress mac{};
    std::size_t bytes = 0;
    int pendingHigh = -1;
    for (const QChar c : text) {
        if (bytes == mac.size())
            break;
        if ((c.unicode() & 0xFF) == ' ')
            continue;
        const int value = HexCharToValue(char(c.unicode() & 0xFF));
        if (pendingHigh < 0) {
            pendingHigh = value;
        } else {
            mac[bytes++] = std::uint8_t(pendingHigh << 4 | value);
            pendingHigh = -1;
        }
    }
    if (pendingHigh >= 0 && bytes < mac.size())
        mac[bytes] = std::uint8_t(pendingHigh);
    return mac;
}

std::optional<std::uint32_t> RowIpAddress(const FoundDeviceRow &row) {
    const qsizetype comma = row.ip.indexOf(QLatin1Char(','));
    return ParseIpv4Text(comma < 0 ? QStringView(row.ip) : QStringView(row.ip).sliced(comma + 1));
}

std::optional<QString> BuildDeviceWebAddress(const FoundDeviceRow &row) {
    const std::optional<std::uint32_t> address = RowIpAddress(row);
    if (!address)
        return std::nullopt;
    return QStringLiteral("http://") + Ipv4Text(*address);
}
