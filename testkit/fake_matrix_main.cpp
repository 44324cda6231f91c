// A fake matrix switcher to try the matrix and video-wall programs without a device:
//
//   veltaro_fake_matrix pty                 prints the pseudo-terminal and how to start the program on it
//   veltaro_fake_matrix tcp-server [addr]   listens on a free loopback port (the program is the client)
//   veltaro_fake_matrix tcp-client PORT     connects to the program's TCP server on 127.0.0.1:PORT
//   veltaro_fake_matrix udp [addr]          waits for datagrams on a free loopback port
//
// It answers as a modular matrix of 16 x 16 does (with --chain, as a chain of video-wall units)
// and prints every frame it receives in hex, until Ctrl+C.  The device options of
// testkit/fake_matrix_session.h and the faults of testkit/fault_options.h follow the mode (--help
// lists them).
#include "testkit/fake_console.h"
#include "testkit/fake_matrix_session.h"

#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int usage(FILE *out = stderr) {
    std::fprintf(
        out,
        "usage: veltaro_fake_matrix pty | tcp-server [addr] | tcp-client PORT | udp [addr]  [device options]"
        "  [faults]\n%s%s",
        FakeMatrixSession::help(),
        FaultOptions::help());
    return out == stdout ? 0 : 2;
}

bool start(FakeMatrix &fake, const QStringList &words) {
    const QByteArray modeBytes = words.value(0).toLocal8Bit();
    const char *mode = modeBytes.constData();
    const IpAddress address = IpAddress::parse(words.size() > 1 ? words.at(1) : QStringLiteral("127.0.0.1"));
    if (std::strcmp(mode, "pty") == 0) {
        const QString path = fake.startPty();
        FakeConsole::PrintSerialStart(path);
        return !path.isEmpty();
    }
    if (std::strcmp(mode, "tcp-server") == 0 || std::strcmp(mode, "udp") == 0) {
        const bool tcp = mode[0] == 't';
        const quint16 port = tcp ? fake.startTcpServer(address) : fake.startUdp(address);
        std::printf("%s %s port %u\n", tcp ? "TCP" : "UDP", qPrintable(address.toString()), unsigned(port));
        return port != 0;
    }
    if (std::strcmp(mode, "tcp-client") == 0 && words.size() > 1) {
        const bool connected = fake.connectToLink(quint16(words.at(1).toUInt()));
        std::printf("%s\n", connected ? "connected" : "could not connect");
        return connected;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    if (words.contains(QStringLiteral("--help")))
        return usage(stdout);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(
        SIG_BLOCK, &stopSignals, nullptr); // before the fake's thread starts: it inherits the mask

    FakeMatrixSession session;
    QString error;
    if (!session.configure(words, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return usage();
    }
    if (words.isEmpty() || words.size() > 2 || !start(session.fake(), words))
        return usage();
    std::fflush(stdout);

    for (;;) {
        timespec tick{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        session.tick(session.fake().elapsedMs());
        for (const QString &line : session.takeLines())
            std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
        if (signal == SIGINT || signal == SIGTERM)
            return 0;
    }
}
