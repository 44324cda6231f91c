// The event-driven transport: received bytes announced on the user-interface thread, and writes
// made while a TCP connection is still being made.
#include "platform/event_transport.h"

#include "platform/serial_port.h"
#include "platform/tcp_client.h"
#include "testkit/pty_pair.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kWaitMs = 5000;

std::unique_ptr<SerialPort> serialPort(const QString &path, int dataBits = 8) {
    SerialSettings settings;
    settings.path = path;
    settings.dataBits = dataBits;
    return std::make_unique<SerialPort>(settings);
}

TEST(EventTransport, AnnouncesWhatArrivesAndWritesTextInTheAnsiCodePage) {
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    EventTransport port;
    int announced = 0;
    QObject::connect(&port, &EventTransport::received, [&] { ++announced; });
    ASSERT_EQ(port.open(serialPort(pty.slavePath())), IoStatus::Ok);
    EXPECT_TRUE(port.isConnected());

    ASSERT_EQ(port.writeText(QStringLiteral("SET NAME Камера\r")), IoStatus::Ok);
    EXPECT_EQ(pty.read(16, kWaitMs), QByteArray("SET NAME \xCA\xE0\xEC\xE5\xF0\xE0\r"));

    ASSERT_TRUE(pty.write(QByteArray("\xCA\xE0\xEC")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, kWaitMs));
    EXPECT_EQ(port.takeText(), QStringLiteral("Кам"));
    EXPECT_EQ(port.takeText(), QString());

    // A line that hangs up does not keep the event loop busy; the next write says why.
    pty.closeMaster();
    QTest::qWait(20);
    EXPECT_NE(port.writeText(QStringLiteral("x")), IoStatus::Ok);
    EXPECT_TRUE(port.lastErrorText().startsWith(pty.slavePath() + QStringLiteral(": "))) << port.lastErrorText().toStdString();
}

TEST(EventTransport, APortThatCannotBeOpenedAsAskedIsNotHeldAndSaysWhy) {
    EventTransport port;
    EXPECT_EQ(port.open(serialPort(QStringLiteral("/dev/veltaro-no-such-port"))), IoStatus::NotFound);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.lastErrorText().startsWith(QStringLiteral("/dev/veltaro-no-such-port: not found")));
    EXPECT_EQ(port.writeText(QStringLiteral("x")), IoStatus::NotOpen);

    // A line setting termios cannot give is not quietly replaced.
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    EXPECT_EQ(port.open(serialPort(pty.slavePath(), 4)), IoStatus::Unsupported);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.lastErrorText(), pty.slavePath() + QStringLiteral(": unsupported (4 data bits)"));
}

// A loopback listener whose backlog one connection fills, so that the next one waits for the
// client's retry of its connection request (about a second later) and for room in the queue.
class SlowListener {
  public:
    SlowListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listen, 0);
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    ~SlowListener() {
        ::close(m_filler);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    bool isFull() const {
        return QTest::qWaitFor(
            [this] {
                tcp_info info{};
                socklen_t length = sizeof info;
                return ::getsockopt(m_listen, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && info.tcpi_unacked >= 1;
            },
            kWaitMs);
    }
    /// Accepts one connection and returns its descriptor.
    int accept() const { return ::accept(m_listen, nullptr, nullptr); }

  private:
    int m_listen = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

TEST(EventTransport, WritesMadeWhileConnectingGoOutOnceConnected) {
    SlowListener device;
    ASSERT_TRUE(device.isFull());
    EventTransport link;
    ASSERT_EQ(link.open(std::make_unique<TcpClient>(TcpClientSettings{QHostAddress::LocalHost, device.port()})),
              IoStatus::Ok);
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(link.pollConnected(), IoStatus::Timeout);
    EXPECT_EQ(link.writeText(QStringLiteral("GET VERSION\r")), IoStatus::Ok);
    EXPECT_EQ(link.writeText(QStringLiteral("GET VERSION2\r")), IoStatus::Ok);

    const int filler = device.accept(); // room in the queue: the client's retry gets in
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.pollConnected() == IoStatus::Ok; }, kWaitMs));
    const int connection = device.accept();
    QByteArray got;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            char buffer[64];
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                got.append(buffer, n);
            return got.size() >= 25;
        },
        kWaitMs));
    EXPECT_EQ(got, QByteArray("GET VERSION\rGET VERSION2\r"));
    ::close(connection);
    ::close(filler);
}

TEST(EventTransport, WritesKeptForAConnectionThatNeverCameAreDropped) {
    QTcpServer device;
    ASSERT_TRUE(device.listen(QHostAddress::LocalHost));
    EventTransport link;
    {
        SlowListener slow;
        ASSERT_TRUE(slow.isFull());
        ASSERT_EQ(link.open(std::make_unique<TcpClient>(TcpClientSettings{QHostAddress::LocalHost, slow.port()})),
                  IoStatus::Ok);
        EXPECT_EQ(link.writeText(QStringLiteral("stale\r")), IoStatus::Ok);
        link.close();
    }
    ASSERT_EQ(link.open(std::make_unique<TcpClient>(TcpClientSettings{QHostAddress::LocalHost, device.serverPort()})),
              IoStatus::Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.pollConnected() == IoStatus::Ok; }, kWaitMs));
    ASSERT_EQ(link.writeText(QStringLiteral("fresh\r")), IoStatus::Ok);
    ASSERT_TRUE(device.waitForNewConnection(kWaitMs));
    QTcpSocket *peer = device.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 6; }, kWaitMs));
    EXPECT_EQ(peer->readAll(), QByteArray("fresh\r"));
}

} // namespace
