// A fake multiviewer to try the multiviewer program without a device:
//
//   veltaro_fake_multiviewer pty [--crlf]          prints the pseudo-terminal to use
//   veltaro_fake_multiviewer tcp [addr] [--crlf]   listens on a free loopback port
//   veltaro_fake_multiviewer udp [addr] [--crlf]   waits for datagrams (default 127.0.0.3)
//
// It answers like a four-output multiviewer and prints every line it receives, until Ctrl+C.
// The faults of testkit/fault_options.h follow the mode (--help lists them).
#include "testkit/fake_multiviewer.h"
#include "testkit/fault_options.h"

#include <QElapsedTimer>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int usage(FILE *out = stderr) {
    std::fprintf(out,
                 "usage: veltaro_fake_multiviewer pty | tcp [addr] | udp [addr]  [--crlf] [faults]\n%s",
                 FaultOptions::help());
    return out == stdout ? 0 : 2;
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
        const IpAddress host = IpAddress::parse(address ? QString::fromLocal8Bit(address) : QStringLiteral("127.0.0.1"));
        const quint16 port = fake.startTcpServer(host);
        std::printf("TCP device %s port %u\n", qPrintable(host.toString()), unsigned(port));
        return port != 0;
    }
    if (std::strcmp(mode, "udp") == 0) {
        const IpAddress host = IpAddress::parse(address ? QString::fromLocal8Bit(address)
                                        : FakeMultiviewer::kUdpDevice.toString());
        const quint16 port = fake.startUdp(host);
        std::printf("UDP device %s port %u\n", qPrintable(host.toString()), unsigned(port));
        return port != 0;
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
    FaultOptions faults;
    QString error;
    if (!faults.take(words, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return usage();
    }
    const bool crlf = words.removeAll(QStringLiteral("--crlf")) > 0;
    if (words.isEmpty() || words.size() > 2 || words.value(1).startsWith(u'-'))
        return usage();
    const QByteArray mode = words.at(0).toLocal8Bit();
    const QByteArray addressBytes = words.value(1).toLocal8Bit();
    const char *address = words.size() > 1 ? addressBytes.constData() : nullptr;
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(
        SIG_BLOCK, &stopSignals, nullptr); // before the fake's thread starts: it inherits the mask

    FakeMultiviewer fake;
    fake.setLineEnd(crlf ? FakeMultiviewer::LineEnd::CRLF : FakeMultiviewer::LineEnd::CR);
    fake.setSilent(faults.silent);
    if (faults.slowMs > 0)
        fake.delayReplies(faults.slowMs);
    if (faults.pieces > 0)
        fake.splitReplies(faults.pieces);
    if (!start(fake, mode.constData(), address))
        return usage();
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();

    for (int printed = 0;;) {
        timespec tick{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        faults.onTick(
            clock.elapsed(), [&fake](const QByteArray &bytes) { fake.send(bytes); }, [&fake] { fake.hangUp(); });
        const QStringList lines = fake.received();
        for (; printed < lines.size(); ++printed)
            std::printf("<- %s\n", lines.at(printed).toLocal8Bit().constData());
        std::fflush(stdout);
        if (signal == SIGINT || signal == SIGTERM)
            return 0;
    }
}
