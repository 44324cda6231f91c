#pragma once
// IPv4 socket addresses for the BSD-socket transports.
#include "platform/ip_address.h"

#include <QString>

#include <netinet/in.h>

namespace SocketAddress {

sockaddr_in make(const IpAddress &address, quint16 port);
IpAddress address(const sockaddr_in &from);
quint16 port(const sockaddr_in &from);

/// "10.1.2.3:5000"
QString text(const IpAddress &address, quint16 port);

/// Whether two addresses are the same host (a null address is no host).
bool sameHost(const IpAddress &a, const IpAddress &b);

/// The port a socket is bound to; 0 when it cannot be read.
quint16 boundPort(int fd);

} // namespace SocketAddress
