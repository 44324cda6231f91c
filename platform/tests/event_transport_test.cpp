// The event-driven transport: received bytes announced on the user-interface thread, and writes
// made while a TCP connection is still being made.
#include "platform/event_transport.h"

#include "platform/serial_port.h"
#include "platform/tcp_client.h"
#include "testkit/endless_line.h"
#include "testkit/full_backlog_listener.h"
#include "testkit/pty_pair.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {

// Upper bound in milliseconds for one wait. QTest::qWaitFor returns as soon as its condition
// holds, so the full time is spent only when a test is failing.
constexpr int kWaitMs = 5000;

// Builds the port from its settings and hands over ownership; the tests read the outcome of
// opening from EventTransport::open. The data bits are a parameter so that a test can ask for a
// setting the line cannot have.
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
    // Each of the six Cyrillic letters becomes one byte, so 9 bytes of prefix, 6 of name and the
    // carriage return make the 16 read here. UTF-8 would need two bytes per letter.
    EXPECT_EQ(pty.read(16, kWaitMs), QByteArray("SET NAME \xCA\xE0\xEC\xE5\xF0\xE0\r"));

    ASSERT_TRUE(pty.write(QByteArray("\xCA\xE0\xEC")));
    // The wait runs the event loop, without which the announcement could not be delivered on this
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced > 0; }, kWaitMs));
    EXPECT_EQ(port.takeText(), QStringLiteral("Кам"));
    // Taking the text empties what was received, so a second call with nothing new gives an empty
    // string.
    EXPECT_EQ(port.takeText(), QString());

    // A line that hangs up does not keep the event loop busy; the next write says why.
    pty.closeMaster();
    QCoreApplication::processEvents();
    EXPECT_NE(port.writeText(QStringLiteral("x")), IoStatus::Ok);
    EXPECT_TRUE(port.lastErrorText().startsWith(pty.slavePath() + QStringLiteral(": ")))
        << port.lastErrorText().toStdString();
}

TEST(EventTransport, ALineThatNeverFallsQuietIsReadAPieceAtATimeBetweenOtherEvents) {
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    EventTransport port;
    qsizetype largest = 0;
    qint64 taken = 0;
    // Each announcement takes everything held at that moment, so the size of one take shows how
    // much was read for that event.
    QObject::connect(&port, &EventTransport::received, [&] {
        const qsizetype size = port.takeText().size();
        largest = std::max(largest, size);
        taken += size;
    });
    ASSERT_EQ(port.open(serialPort(pty.slavePath())), IoStatus::Ok);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);

    EndlessLine flood(pty.fd(PtyPair::Side::Master));
    constexpr qint64 kFlood = 8 * 1024 * 1024;
    // 8 MiB has to pass through many separate events, so this wait has its own limit of a minute
    // instead of kWaitMs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken >= kFlood; }, 60000)) << taken << " bytes taken";
    flood.stop();
    // Each event takes no more than its share (and the last read of it), so the other events
    // (the timer here, a poll in a program) keep their turn however long the line stays full.
    EXPECT_LE(largest, EventTransport::kMaxReadPerEvent + SerialPort::kReadChunk);
    // The 10 ms timer shares the event loop with the port, so a single tick is enough to show that
    // the flood did not starve it.
    EXPECT_GT(ticks, 0);
}

TEST(EventTransport, APortThatCannotBeOpenedAsAskedIsNotHeldAndSaysWhy) {
    EventTransport port;
    EXPECT_EQ(port.open(serialPort(QStringLiteral("/dev/veltaro-no-such-port"))), IoStatus::NotFound);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.lastErrorText().startsWith(QStringLiteral("/dev/veltaro-no-such-port: not found")));
    // With no port held, a write is refused at once; it is not kept for later as it is while a
    // connection is being made.
    EXPECT_EQ(port.writeText(QStringLiteral("x")), IoStatus::NotOpen);

    // A line setting termios cannot give is not quietly replaced.
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    // The path is good here and only the setting is wrong: termios offers 5 to 8 data bits. The
    // same transport is used again after its failed open.
    EXPECT_EQ(port.open(serialPort(pty.slavePath(), 4)), IoStatus::Unsupported);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.lastErrorText(), pty.slavePath() + QStringLiteral(": unsupported (4 data bits)"));
}

TEST(EventTransport, WritesMadeWhileConnectingGoOutOnceConnected) {
    // The listener's queue is already full, so the client's connection request stays unanswered
    // and the link remains in its connecting state until the test makes room.
    FullBacklogListener device;
    const quint16 port = device.port();
    ASSERT_NE(port, 0);
    EventTransport link;
    ASSERT_EQ(link.open(std::make_unique<TcpClient>(TcpClientSettings{IpAddress::localHost(), port})),
              IoStatus::Ok);
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(link.pollConnected(), IoStatus::Timeout);
    // Ok here means the text was accepted, not that it was sent, as there is no connection yet.
    EXPECT_EQ(link.writeText(QStringLiteral("GET VERSION\r")), IoStatus::Ok);
    EXPECT_EQ(link.writeText(QStringLiteral("GET VERSION2\r")), IoStatus::Ok);

    const int filler = device.accept(); // room in the queue: the client's retried request gets in
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.pollConnected() == IoStatus::Ok; }, kWaitMs));
    // The first accept took the connection that was filling the queue; this second one is the
    // client's, and the bytes are read from it.
    const int connection = device.accept();
    QByteArray got;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            char buffer[64];
            // MSG_DONTWAIT keeps this read from blocking the thread whose event loop the link runs
            // on. TCP may also split the data, so pieces are gathered until all 25 bytes (12 and
            // 13) are in.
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
        // The inner scope ends the first listener before the link is opened again, this time to a
        // device that does answer.
        FullBacklogListener slow;
        const quint16 port = slow.port();
        ASSERT_NE(port, 0);
        ASSERT_EQ(link.open(std::make_unique<TcpClient>(TcpClientSettings{IpAddress::localHost(), port})),
                  IoStatus::Ok);
        EXPECT_EQ(link.writeText(QStringLiteral("stale\r")), IoStatus::Ok);
        // Closing while still connecting must discard the kept text, since the same link object is
        // used for the next connection.
        link.close();
    }
    ASSERT_EQ(link.open(std::make_unique<TcpClient>(
                  TcpClientSettings{IpAddress::localHost(), device.serverPort()})),
              IoStatus::Ok);
    // This can succeed before the device accepts anything, because the system completes the
    // handshake for a listening socket on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.pollConnected() == IoStatus::Ok; }, kWaitMs));
    ASSERT_EQ(link.writeText(QStringLiteral("fresh\r")), IoStatus::Ok);
    ASSERT_TRUE(device.waitForNewConnection(kWaitMs));
    // The returned socket is a child of the server, which deletes it, so the test does not.
    QTcpSocket *peer = device.nextPendingConnection();
    // Both texts are 6 bytes long, so a leftover "stale\r" would arrive first, satisfy this wait
    // and then fail the comparison below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 6; }, kWaitMs));
    EXPECT_EQ(peer->readAll(), QByteArray("fresh\r"));
}

} // namespace
