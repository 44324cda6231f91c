/*
 * Runs TcpClient, TcpServer and UdpPeer over loopback against Qt sockets that play the device. The
 * TCP transports are opened, then connected to their peer, then read and written; UdpPeer is ready
 * after open. Listeners and bound sockets ask for port 0 and report the port they got, so no fixed
 * port has to be free. Where a call must block while the test plays the other side, it runs
 * through std::async; the Qt sockets are driven by their waitFor calls, and the last test runs the
 * event loop instead.
 */
#include "platform/tcp_client.h"
#include "platform/tcp_server.h"
#include "platform/udp_peer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <future>

namespace {

const IpAddress kDevice = IpAddress::parse(u"127.0.0.1");
const IpAddress kStranger =
    IpAddress::parse(u"127.0.0.2"); // another loopback host: a peer that is not the device

// The same address for the Qt sockets that play the device.
QHostAddress qt(IpAddress address) {
    return QHostAddress(address.toIPv4());
}

// Makes a single read, which suits the short frames used here. ASSERT needs a function returning
// void, so a failed read is recorded with EXPECT and the caller carries on with whatever the
// buffer holds.
QByteArray readSome(Transport &t, int timeoutMs = 2000) {
    QByteArray into;
    EXPECT_EQ(t.read(into, QDeadlineTimer(timeoutMs)), IoStatus::Ok);
    return into;
}

TEST(TcpClient, ConnectsWritesReadsAndSeesTheHangUp) {
    QTcpServer device;
    ASSERT_TRUE(device.listen(qt(kDevice)));
    TcpClient client({kDevice, device.serverPort()});
    ASSERT_EQ(client.open(), IoStatus::Ok);
    // Open does not connect: until connectToPeer succeeds there is nobody to write to.
    EXPECT_EQ(client.write("x", QDeadlineTimer(100)), IoStatus::NotOpen);
    ASSERT_EQ(client.connectToPeer(QDeadlineTimer(2000)), IoStatus::Ok);
    // The system completes the handshake from the listen queue, so the client could connect before
    // the device accepted, all on one thread.
    ASSERT_TRUE(device.waitForNewConnection(2000));
    QTcpSocket *peer = device.nextPendingConnection();

    ASSERT_EQ(client.write("{{ping}}", QDeadlineTimer(1000)), IoStatus::Ok);
    ASSERT_TRUE(peer->waitForReadyRead(2000));
    EXPECT_EQ(peer->readAll(), QByteArray("{{ping}}"));
    peer->write("{{pong}}");
    ASSERT_TRUE(peer->waitForBytesWritten(2000));
    EXPECT_EQ(readSome(client), QByteArray("{{pong}}"));

    peer->close();
    QByteArray into;
    EXPECT_EQ(client.read(into, QDeadlineTimer(2000)), IoStatus::Closed);
}

TEST(TcpClient, ReportsARefusedConnectionAndCanBeWokenWhileConnecting) {
    quint16 closedPort = 0;
    {
        // Borrows a free port number. The listener is gone at the end of the block, so connecting
        // to that port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(qt(kDevice)));
        closedPort = probe.serverPort();
    }
    TcpClient refused({kDevice, closedPort});
    ASSERT_EQ(refused.open(), IoStatus::Ok);
    EXPECT_EQ(refused.connectToPeer(QDeadlineTimer(2000)), IoStatus::Refused);
    EXPECT_NE(refused.lastError(), 0);

    TcpClient neverRead({kDevice, closedPort});
    ASSERT_EQ(neverRead.open(), IoStatus::Ok);
    neverRead.wake();
    QByteArray into;
    // The wake before this read does not hide the missing connection: the answer is NotOpen, not
    // Woken.
    EXPECT_EQ(neverRead.read(into, QDeadlineTimer(1000)), IoStatus::NotOpen);
}

TEST(TcpServer, TakesOnlyTheDeviceAndWaitsForItAgainAfterAHangUp) {
    TcpServer server({kDevice, 0, kDevice});
    ASSERT_EQ(server.open(), IoStatus::Ok);
    ASSERT_NE(server.localPort(), 0);
    // One call has to last through the stranger's visit and end with the device, while this thread
    // plays both.
    auto accepted =
        std::async(std::launch::async, [&] { return server.connectToPeer(QDeadlineTimer(5000)); });

    QTcpSocket stranger;
    ASSERT_TRUE(stranger.bind(qt(kStranger)));
    stranger.connectToHost(qt(kDevice), server.localPort());
    // The stranger does connect, since the handshake is done before the server sees its address;
    // refusal shows as a close afterwards. That close may already have been noticed, and
    // waitForDisconnected returns false on an unconnected socket, so the state is looked at first.
    ASSERT_TRUE(stranger.waitForConnected(2000));
    // The server closes the stranger's connection and keeps waiting.
    EXPECT_TRUE(stranger.state() == QAbstractSocket::UnconnectedState || stranger.waitForDisconnected(2000));
    // A wait of zero merely asks whether the call has returned.
    EXPECT_EQ(accepted.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    QTcpSocket device;
    device.connectToHost(qt(kDevice), server.localPort());
    ASSERT_TRUE(device.waitForConnected(2000));
    ASSERT_EQ(accepted.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(accepted.get(), IoStatus::Ok);
    EXPECT_EQ(server.refusedPeers(), 1);

    device.write("{{a}}");
    ASSERT_TRUE(device.waitForBytesWritten(2000));
    EXPECT_EQ(readSome(server), QByteArray("{{a}}"));

    device.disconnectFromHost();
    QByteArray into;
    EXPECT_EQ(server.read(into, QDeadlineTimer(2000)), IoStatus::Closed);
    // Reading Closed drops the peer but not the listening socket: the device comes back below to
    // the same port without another open.
    EXPECT_EQ(server.write("x", QDeadlineTimer(100)), IoStatus::NotOpen);

    QTcpSocket again;
    again.connectToHost(qt(kDevice), server.localPort());
    ASSERT_TRUE(again.waitForConnected(2000));
    ASSERT_EQ(server.connectToPeer(QDeadlineTimer(2000)), IoStatus::Ok);
    ASSERT_EQ(server.write("{{b}}", QDeadlineTimer(1000)), IoStatus::Ok);
    ASSERT_TRUE(again.waitForReadyRead(2000));
    EXPECT_EQ(again.readAll(), QByteArray("{{b}}"));
}

TEST(TcpServer, ReportsAPortInUseAndIsWokenWhileWaiting) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(qt(kDevice)));
    TcpServer clash({kDevice, holder.serverPort(), kDevice});
    EXPECT_EQ(clash.open(), IoStatus::Busy);

    TcpServer server({kDevice, 0, kDevice});
    ASSERT_EQ(server.open(), IoStatus::Ok);
    auto waiting =
        std::async(std::launch::async, [&] { return server.connectToPeer(QDeadlineTimer::Forever); });
    // Nothing makes sure the thread is waiting yet. A wake that comes early has to be kept, or the
    // call would wait for ever.
    server.wake();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), IoStatus::Woken);
}

TEST(UdpPeer, TakesDatagramsOnlyFromTheDeviceAndAnswersItsPort) {
    QUdpSocket device;
    ASSERT_TRUE(device.bind(qt(kDevice), 0));
    UdpPeer peer({kDevice, 0, kDevice, 9}); // the device's port is learned from its first datagram
    ASSERT_EQ(peer.open(), IoStatus::Ok);

    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(qt(kStranger), 0));
    // Both datagrams to be ignored go ahead of the reply, so a single read has to pass over them:
    // one from the stranger and one empty make the 2 counted below.
    stranger.writeDatagram("{{evil}}", qt(kDevice), peer.localPort());
    device.writeDatagram(QByteArray(), qt(kDevice), peer.localPort()); // empty: never closes the link
    device.writeDatagram("{{reply}}", qt(kDevice), peer.localPort());

    EXPECT_EQ(readSome(peer), QByteArray("{{reply}}"));
    EXPECT_EQ(peer.ignoredDatagrams(), 2);
    EXPECT_EQ(peer.destinationPort(), device.localPort());

    ASSERT_EQ(peer.write("{{cmd}}", QDeadlineTimer(1000)), IoStatus::Ok);
    ASSERT_TRUE(device.waitForReadyRead(2000));
    // The buffer takes the size of the waiting datagram, 7 bytes here; a shorter one would lose
    // the rest.
    QByteArray got(int(device.pendingDatagramSize()), '\0');
    device.readDatagram(got.data(), got.size());
    EXPECT_EQ(got, QByteArray("{{cmd}}"));

    UdpPeer clash({kDevice, peer.localPort(), kDevice, 9});
    EXPECT_EQ(clash.open(), IoStatus::Busy);
}

TEST(UdpPeer, ServesAnEventDrivenReaderThroughItsHandle) {
    QUdpSocket device;
    ASSERT_TRUE(device.bind(qt(kDevice), 0));
    UdpPeer peer({kDevice, 0, kDevice, device.localPort()});
    ASSERT_EQ(peer.open(), IoStatus::Ok);

    QList<QByteArray> got;
    // Declared after the peer, so the notifier is gone before the peer and its handle are.
    QSocketNotifier notifier(peer.handle(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        QByteArray into;
        // One activation may stand for both datagrams, so it reads until none is left. The zero
        // deadline keeps the last read from holding up the event loop.
        while (peer.read(into, QDeadlineTimer(0)) == IoStatus::Ok)
            got << into;
    });
    device.writeDatagram("one", qt(kDevice), peer.localPort());
    device.writeDatagram("two", qt(kDevice), peer.localPort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, 2000));
    EXPECT_EQ(got, QList<QByteArray>({"one", "two"}));
}

} // namespace
