#pragma once
// Name lookups (getaddrinfo) for IPv4 addresses.
#include "platform/ip_address.h"

#include <QList>
#include <QString>

#include <chrono>

namespace HostLookup {

/// This machine's host name; empty when the system has none.
QString localHostName();

/// The IPv4 addresses name resolves to, in the resolver's order without repeats; an address
/// text resolves to itself.  The lookup runs on a thread of its own: the caller waits at most
/// wait and gets an empty list when the resolver has not answered by then (the lookup then ends
/// unseen).  Empty too when the name is unknown.
QList<IpAddress> ipv4Addresses(const QString &name, std::chrono::milliseconds wait);

} // namespace HostLookup
