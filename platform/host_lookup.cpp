/*
 * Resolves host names through the system's blocking resolver without holding the caller longer
 * than it allows. ipv4Addresses hands the name to a detached thread, which runs resolve and passes
 * the list back through a promise; the caller waits on the matching future. A failed lookup and an
 * expired wait both come back as an empty list.
 */
#include "platform/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <climits>
#include <future>
#include <memory>
#include <thread>

namespace {

QList<IpAddress> resolve(const QByteArray &name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM; // one entry per address, not one per socket type
    addrinfo *raw = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &raw) != 0)
        return {};
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(raw, &::freeaddrinfo);
    QList<IpAddress> result;
    for (const addrinfo *entry = raw; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET)
            continue;
        // The socket address holds network byte order, while IpAddress takes host order.
        const IpAddress address(
            ntohl(reinterpret_cast<const sockaddr_in *>(entry->ai_addr)->sin_addr.s_addr));
        if (!result.contains(address))
            result << address;
    }
    return result;
}

} // namespace

namespace HostLookup {

QString localHostName() {
    // The extra zeroed byte, never offered to gethostname, keeps the name terminated even when it
    // is cut short.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

QList<IpAddress> ipv4Addresses(const QString &name, std::chrono::milliseconds wait) {
    if (name.isEmpty())
        return {};
    // The thread owns its share of the promise, so a lookup that outlives the wait ends on its own.
    auto answer = std::make_shared<std::promise<QList<IpAddress>>>();
    std::future<QList<IpAddress>> result = answer->get_future();
    std::thread([answer, name = name.toLocal8Bit()] { answer->set_value(resolve(name)); }).detach();
    if (result.wait_for(wait) != std::future_status::ready)
        return {};
    return result.get();
}

} // namespace HostLookup
