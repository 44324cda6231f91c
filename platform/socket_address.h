#pragma once
// IPv4 socket addresses for the BSD-socket transports.
#include <QHostAddress>
#include <QString>

#include <netinet/in.h>

namespace SocketAddress {

sockaddr_in make(const QHostAddress &address, quint16 port);
QHostAddress address(const sockaddr_in &from);
quint16 port(const sockaddr_in &from);

/// "10.1.2.3:5000"
QString text(const QHostAddress &address, quint16 port);

/// Whether two addresses are the same IPv4 host (an IPv4-mapped IPv6 address counts as IPv4).
bool sameHost(const QHostAddress &a, const QHostAddress &b);

/// The port a socket is bound to; 0 when it cannot be read.
quint16 boundPort(int fd);

} // namespace SocketAddress
