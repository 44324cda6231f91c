/*
 * Opens and closes the network link. The public methods run on the user-interface thread, take
 * m_openerLock and leave the work to openNetworkLocked and closeNetworkLocked, which expect that
 * lock to be held. Opening copies the endpoint, picks a local address where one has to be bound,
 * opens a UDP, TCP server or TCP client transport and hands it to m_network, which owns it from
 * then on. The outcome reaches the user through posted messages and connected states.
 */
#include "switcher/link/network_link.h"

#include "platform/host_lookup.h"
#include "platform/network_interfaces.h"
#include "platform/tcp_client.h"
#include "platform/tcp_server.h"
#include "platform/udp_peer.h"
#include "switcher/link/switcher_links.h"

#include <QThread>

IpAddress
ChooseLocalAddress(const IpAddress &device, const QList<IpAddress> &interfaces, const IpAddress &fallback) {
    static constexpr quint32 masks[] = {0xFFFFFF00u, 0xFFFF0000u, 0xFF000000u};
    for (const quint32 mask : masks)
        for (const IpAddress &address : interfaces)
            if (address.sameSubnet(device, mask))
                return address;
    return fallback;
}

IpAddress GetLocalIpAddress() {
    for (const IpAddress &address : HostLookup::ipv4Addresses(HostLookup::localHostName(), kLocalNameWait))
        if (!address.isLoopback())
            return address;
    return IpAddress::any();
}

// Returns an opened transport, or null both when the link already runs and when opening failed;
// openNetworkLocked tells the two apart by asking isRunning().
std::unique_ptr<Transport> SwitcherLinks::OpenNetworkSocket(LinkStartOptions &options,
                                                            IpAddress (*localFallback)()) {
    if (m_network.isRunning())
        return nullptr;
    const NetworkEndpoint endpoint = networkEndpoint();
    const LinkTexts t = texts();
    IpAddress local =
        ChooseLocalAddress(endpoint.remoteAddress, NetworkInterfaces::upAddresses(), IpAddress());
    // A null address means that no interface shares a subnet with the device. A TCP client is
    // never given the local address, so it skips the lookup and its possible wait.
    if (local.isNull() && (!endpoint.tcp || endpoint.server))
        local = localFallback(); // perhaps a name lookup: only when it is needed, for a bind
    std::unique_ptr<Transport> transport;
    if (!endpoint.tcp)
        transport = std::make_unique<UdpPeer>(
            UdpPeerSettings{local, endpoint.localPort, endpoint.remoteAddress, endpoint.remotePort});
    else if (endpoint.server)
        transport =
            std::make_unique<TcpServer>(TcpServerSettings{local, endpoint.localPort, endpoint.remoteAddress});
    else
        transport =
            std::make_unique<TcpClient>(TcpClientSettings{endpoint.remoteAddress, endpoint.remotePort});
    options.deviceConnectsToUs = endpoint.tcp && endpoint.server;

    if (transport->open() == IoStatus::Ok)
        return transport;
    // The strings passed together fill the lowest place markers, and the error number added
    // afterwards takes the next free one: %3 here, %4 in the bind message.
    if (endpoint.tcp && !endpoint.server)
        postMessage(LinkMessage::Icon::Error,
                    QStringLiteral("%1 %2 %3")
                        .arg(t.Info_CreateSocketFailed, t.String_Error_Code)
                        .arg(transport->lastError()));
    else
        postMessage(
            LinkMessage::Icon::Error,
            QStringLiteral("%1 %2:%3 %4 \n%5")
                .arg(t.Info_PC_tool_as, endpoint.tcp ? t.String_TCP_Server : t.String_UDP, t.Info_BindFailed)
                .arg(transport->lastError())
                .arg(t.Info_BindFailedHint));
    return nullptr;
}

bool SwitcherLinks::OpenNetworkLink() {
    assertUiThread();
    std::lock_guard opener(m_openerLock);
    return openNetworkLocked();
}

bool SwitcherLinks::openNetworkLocked() {
    // A link opened by a worker's command keeps the endpoint set last: the choice of the device
    // belongs to the user-interface thread.
    if (m_seams.prepareNetworkEndpoint && !m_network.isRunning() &&
        QThread::currentThread() == m_ui->thread() && !m_seams.prepareNetworkEndpoint())
        return false;
    LinkStartOptions options;
    std::unique_ptr<Transport> transport = m_variant.openNetworkSocket
                                               ? m_variant.openNetworkSocket(*this, options)
                                               : OpenNetworkSocket(options);
    // No transport still counts as success when the link was running already; otherwise the opener
    // has failed.
    if (!transport)
        return m_network.isRunning();
    if (!m_network.start(std::move(transport), options))
        return false;
    postConnectedState(LinkKind::Network, true);
    return true;
}

// Returns the state after the toggle. For a running link closeNetworkLocked gives true, so open
// becomes false and the closed state is posted; a failed attempt to open ends the same way.
bool SwitcherLinks::ToggleNetworkLink() {
    assertUiThread();
    std::lock_guard opener(m_openerLock);
    const bool open = m_network.isRunning() ? !closeNetworkLocked() : openNetworkLocked();
    if (!open)
        postConnectedState(LinkKind::Network, false); // an opened link has told the Switch page
    return open;
}

// Posts the closed state and returns true even when the link was not open.
bool SwitcherLinks::CloseNetworkSocket() {
    assertUiThread();
    std::lock_guard opener(m_openerLock);
    closeNetworkLocked();
    postConnectedState(LinkKind::Network, false);
    return true;
}

bool SwitcherLinks::closeNetworkLocked() {
    // Empties the send queue and ends the threads; the sockets are closed once they have ended, so
    // no thread ever uses a closed descriptor.
    const bool wasOpen = m_network.isRunning();
    m_network.stop();
    return wasOpen;
}
