#pragma once
// This machine's network interfaces with their IPv4 addresses, read from the system
// (getifaddrs) each time they are asked for.
#include "platform/ip_address.h"

#include <QList>
#include <QString>

struct InterfaceAddress {
    IpAddress ip;
    IpAddress netmask;
    IpAddress broadcast; // the subnet's; null when the interface cannot broadcast
};

struct NetworkInterface {
    QString name;
    int index = 0; // the system's interface number
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool canBroadcast = false;
    QList<InterfaceAddress> addresses; // IPv4 only, in the system's order
};

namespace NetworkInterfaces {

/// Every interface, addressed or not, in the order of their numbers; empty when the system
/// cannot list them.
QList<NetworkInterface> all();

/// The IPv4 addresses of the interfaces that are up, loopback included, in the order of all().
QList<IpAddress> upAddresses();

} // namespace NetworkInterfaces
