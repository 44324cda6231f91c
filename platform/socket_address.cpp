/*
 * Converts between address values and sockaddr_in, keeping the swap between host and network byte
 * order in one place.
 */
#include "platform/socket_address.h"

#include <arpa/inet.h>
#include <sys/socket.h>

namespace SocketAddress {

sockaddr_in make(const IpAddress &address, quint16 port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    // Port 5000 is 0x1388, stored as bytes 13 88 on any host.
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address.toIPv4()); // a null address is the any-address
    return result;
}

IpAddress address(const sockaddr_in &from) {
    return IpAddress(ntohl(from.sin_addr.s_addr));
}

quint16 port(const sockaddr_in &from) {
    return ntohs(from.sin_port);
}

QString text(const IpAddress &address, quint16 port) {
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

bool sameHost(const IpAddress &a, const IpAddress &b) {
    // Without the null check two unset addresses could pass as one host.
    return !a.isNull() && a == b;
}

quint16 boundPort(int fd) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // A socket not yet bound also gives 0.
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

} // namespace SocketAddress
