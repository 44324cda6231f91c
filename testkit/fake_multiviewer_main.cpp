// A fake multiviewer to try the multiviewer program without a device:
//
//   veltaro_fake_multiviewer pty [options]          prints the pseudo-terminal to use
//   veltaro_fake_multiviewer tcp [addr] [options]   listens on a free loopback port
//   veltaro_fake_multiviewer udp [addr] [options]   waits for datagrams (default 127.0.0.3)
//
// It answers as the model chosen with --model does and prints every line it receives, until
// Ctrl+C (--help lists the options and the faults).
#include "testkit/fake_console.h"
#include "testkit/fake_multiviewer.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage(FILE *out = stderr) {
    std::fprintf(out,
                 "usage: veltaro_fake_multiviewer pty | tcp [addr] | udp [addr]  [options]\n%s",
                 qPrintable(FakeMultiviewer::help()));
    return out == stdout ? 0 : 2;
}

bool start(FakeMultiviewer &fake, const QString &mode, const QString &address) {
    if (mode == u"pty") {
        const QString path = fake.startPty();
        FakeConsole::PrintSerialStart(path);
        return !path.isEmpty();
    }
    if (mode == u"tcp") {
        const IpAddress host = IpAddress::parse(address.isEmpty() ? QStringLiteral("127.0.0.1") : address);
        const quint16 port = fake.startTcpServer(host);
        std::printf("TCP device %s port %u\n", qPrintable(host.toString()), unsigned(port));
        return port != 0;
    }
    if (mode == u"udp") {
        const IpAddress host = address.isEmpty() ? FakeMultiviewer::kUdpDevice : IpAddress::parse(address);
        const quint16 port = fake.startUdp(host);
        std::printf("UDP device %s port %u\n", qPrintable(host.toString()), unsigned(port));
        return port != 0;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv); // the program's folder, where the models file ships
    QStringList options = app.arguments().mid(1);
    if (options.contains(QStringLiteral("--help")))
        return usage(stdout);
    if (options.isEmpty())
        return usage();
    const QString mode = options.takeFirst();
    const QString address =
        !options.isEmpty() && !options.first().startsWith(u'-') ? options.takeFirst() : QString();
    FakeConsole::BlockStopSignals();
    FakeMultiviewer fake;
    QString error;
    if (!fake.configure(options, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return usage();
    }
    if (!start(fake, mode, address))
        return usage();
    return FakeConsole::PrintUntilStopped(fake);
}
