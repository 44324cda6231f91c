#include "platform/socket_address.h"

#include <arpa/inet.h>
#include <sys/socket.h>

namespace SocketAddress {

sockaddr_in make(const QHostAddress &address, quint16 port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address.isNull() ? INADDR_ANY : address.toIPv4Address());
    return result;
}

QHostAddress address(const sockaddr_in &from) {
    return QHostAddress(ntohl(from.sin_addr.s_addr));
}

quint16 port(const sockaddr_in &from) {
    return ntohs(from.sin_port);
}

QString text(const QHostAddress &address, quint16 port) {
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

bool sameHost(const QHostAddress &a, const QHostAddress &b) {
    bool aIsV4 = false;
    bool bIsV4 = false;
    const quint32 av4 = a.toIPv4Address(&aIsV4);
    const quint32 bv4 = b.toIPv4Address(&bIsV4);
    return aIsV4 && bIsV4 && av4 == bv4;
}

quint16 boundPort(int fd) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return ntohs(local.sin_port);
}

} // namespace SocketAddress
