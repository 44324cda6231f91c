// A fake multiviewer to try the multiviewer program without a device:
//
//   veltaro_fake_multiviewer pty [--crlf] [--silent]          prints the pseudo-terminal to use
//   veltaro_fake_multiviewer tcp [addr] [--crlf] [--silent]   listens on a free loopback port
//   veltaro_fake_multiviewer udp [addr] [--crlf] [--silent]   waits for datagrams (default 127.0.0.3)
//
// It answers like a four-output multiviewer and prints every line it receives, until Ctrl+C.
#include "testkit/fake_multiviewer.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: veltaro_fake_multiviewer pty | tcp [addr] | udp [addr]  [--crlf] [--silent]\n");
    return 2;
}

bool start(FakeMultiviewer &fake, const char *mode, const char *address) {
    if (std::strcmp(mode, "pty") == 0) {
        const QString path = fake.startPty();
        std::printf(
            "serial port %s\nstart the program with VELTARO_SERIAL_PORTS=COM1=%s and the link set to COM1\n",
            qPrintable(path),
            qPrintable(path));
        return !path.isEmpty();
    }
    if (std::strcmp(mode, "tcp") == 0) {
        const QHostAddress host(address ? QString::fromLocal8Bit(address) : QStringLiteral("127.0.0.1"));
        const quint16 port = fake.startTcpServer(host);
        std::printf("TCP device %s port %u\n", qPrintable(host.toString()), unsigned(port));
        return port != 0;
    }
    if (std::strcmp(mode, "udp") == 0) {
        const QHostAddress host(address ? QString::fromLocal8Bit(address)
                                        : FakeMultiviewer::kUdpDevice.toString());
        const quint16 port = fake.startUdp(host);
        std::printf("UDP device %s port %u\n", qPrintable(host.toString()), unsigned(port));
        return port != 0;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return usage();
    const char *address = nullptr;
    bool crlf = false;
    bool silent = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--crlf") == 0)
            crlf = true;
        else if (std::strcmp(argv[i], "--silent") == 0)
            silent = true;
        else if (!address && argv[i][0] != '-')
            address = argv[i];
        else
            return usage();
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(
        SIG_BLOCK, &stopSignals, nullptr); // before the fake's thread starts: it inherits the mask

    FakeMultiviewer fake;
    fake.setLineEnd(crlf ? FakeMultiviewer::LineEnd::CRLF : FakeMultiviewer::LineEnd::CR);
    fake.setSilent(silent);
    if (!start(fake, argv[1], address))
        return usage();
    std::fflush(stdout);

    for (int printed = 0;;) {
        timespec tick{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        const QStringList lines = fake.received();
        for (; printed < lines.size(); ++printed)
            std::printf("<- %s\n", lines.at(printed).toLocal8Bit().constData());
        std::fflush(stdout);
        if (signal == SIGINT || signal == SIGTERM)
            return 0;
    }
}
