/*
 * Lists the machine's network interfaces by folding the system's flat address list into one record
 * per interface name. Each call takes a fresh snapshot, so nothing is cached between calls. The
 * address query builds on the full listing and keeps its order.
 */
#include "platform/network_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>

namespace {

IpAddress ipv4Of(const sockaddr *address) {
    // Entries may carry no address or one of another family; both give a null IpAddress, which
    // all() uses to skip them.
    if (!address || address->sa_family != AF_INET)
        return {};
    return IpAddress(ntohl(reinterpret_cast<const sockaddr_in *>(address)->sin_addr.s_addr));
}

} // namespace

namespace NetworkInterfaces {

QList<NetworkInterface> all() {
    ifaddrs *raw = nullptr;
    if (::getifaddrs(&raw) != 0)
        return {};
    // Owns the list from here on, so it is freed on every return; the names and addresses needed
    // later are copied out.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> list(raw, &::freeifaddrs);

    QList<NetworkInterface> result;
    for (const ifaddrs *entry = raw; entry; entry = entry->ifa_next) {
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        // The system reports one entry per address, so the same name can come up several times.
        auto it = std::find_if(
            result.begin(), result.end(), [&](const NetworkInterface &i) { return i.name == name; });
        if (it == result.end()) {
            NetworkInterface added;
            added.name = name;
            added.index = int(::if_nametoindex(entry->ifa_name));
            added.up = entry->ifa_flags & IFF_UP;
            added.running = entry->ifa_flags & IFF_RUNNING;
            added.loopback = entry->ifa_flags & IFF_LOOPBACK;
            added.canBroadcast = entry->ifa_flags & IFF_BROADCAST;
            result << added;
            // Appending can move the list's storage, so the iterator is taken again.
            it = result.end() - 1;
        }
        const IpAddress ip = ipv4Of(entry->ifa_addr);
        // The interface has been added by now, so one without IPv4 stays in the result with no
        // addresses.
        if (ip.isNull())
            continue;
        const IpAddress netmask = ipv4Of(entry->ifa_netmask);
        // The subnet's broadcast address (the system's entry may hold the peer's address instead).
        const IpAddress broadcast = (entry->ifa_flags & IFF_BROADCAST) && !netmask.isNull()
                                        ? IpAddress(ip.toIPv4() | ~netmask.toIPv4())
                                        : IpAddress();
        it->addresses << InterfaceAddress{ip, netmask, broadcast};
    }
    std::stable_sort(result.begin(), result.end(), [](const NetworkInterface &a, const NetworkInterface &b) {
        return a.index < b.index;
    });
    return result;
}

QList<IpAddress> upAddresses() {
    QList<IpAddress> result;
    for (const NetworkInterface &interface : all())
        if (interface.up)
            for (const InterfaceAddress &entry : interface.addresses)
                result << entry.ip;
    return result;
}

} // namespace NetworkInterfaces
