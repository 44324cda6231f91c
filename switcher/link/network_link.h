#pragma once
// The network link's endpoint and the choice of the local address on the device's subnet.
#include "platform/ip_address.h"

#include <QList>

#include <chrono>

struct NetworkEndpoint {
    IpAddress remoteAddress;
    quint16 remotePort = 0;
    quint16 localPort = 0;
    bool server = false; // TCP only: this PC is the server the device connects to
    bool tcp = true;     // false: UDP
};

/// The interface address on the device's subnet: for the masks 255.255.255.0, 255.255.0.0 and
/// 255.0.0.0 in this order, the first of interfaces (in list order) equal to device under the mask;
/// fallback when none is.
IpAddress
ChooseLocalAddress(const IpAddress &device, const QList<IpAddress> &interfaces, const IpAddress &fallback);

/// The first IPv4 address this PC's host name resolves to, other than a loopback address (which
/// is never a bind address); the any-address when there is none, or when the resolver has not
/// answered within kLocalNameWait (the user-interface thread asks, so it waits a bounded time).
IpAddress GetLocalIpAddress();
inline constexpr std::chrono::milliseconds kLocalNameWait{1000};
