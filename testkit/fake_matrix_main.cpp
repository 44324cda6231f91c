// A fake matrix switcher to try the matrix program without a device:
//
//   veltaro_fake_matrix pty                 prints the pseudo-terminal to use as the serial port
//   veltaro_fake_matrix tcp-server [addr]   listens on a free loopback port (the program is the client)
//   veltaro_fake_matrix tcp-client PORT     connects to the program's TCP server on 127.0.0.1:PORT
//   veltaro_fake_matrix udp [addr]          waits for datagrams on a free loopback port
//
// It answers like an 8 x 8 matrix and prints every frame it receives in hex, until Ctrl+C.
#include "testkit/fake_matrix.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: veltaro_fake_matrix pty | tcp-server [addr] | tcp-client PORT | udp [addr]\n");
    return 2;
}

bool start(FakeMatrix &fake, int argc, char **argv) {
    const char *mode = argv[1];
    const QHostAddress address(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("127.0.0.1"));
    if (std::strcmp(mode, "pty") == 0) {
        const QString path = fake.startPty();
        std::printf("serial port: %s\n", qPrintable(path));
        return !path.isEmpty();
    }
    if (std::strcmp(mode, "tcp-server") == 0 || std::strcmp(mode, "udp") == 0) {
        const bool tcp = mode[0] == 't';
        const quint16 port = tcp ? fake.startTcpServer(address) : fake.startUdp(address);
        std::printf("%s %s port %u\n", tcp ? "TCP" : "UDP", qPrintable(address.toString()), unsigned(port));
        return port != 0;
    }
    if (std::strcmp(mode, "tcp-client") == 0 && argc > 2) {
        const bool connected = fake.connectToLink(quint16(std::atoi(argv[2])));
        std::printf("%s\n", connected ? "connected" : "could not connect");
        return connected;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return usage();
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // before the fake's thread starts: it inherits the mask

    FakeMatrix fake;
    int printed = 0;
    if (!start(fake, argc, argv))
        return usage();
    std::fflush(stdout);

    for (;;) {
        timespec tick{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        const QList<QByteArray> frames = fake.received();
        for (; printed < frames.size(); ++printed)
            std::printf("RX %s\n", frames[printed].toHex(' ').toUpper().constData());
        std::fflush(stdout);
        if (signal == SIGINT || signal == SIGTERM)
            return 0;
    }
}
