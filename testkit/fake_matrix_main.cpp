// A fake matrix switcher to try the matrix program without a device:
//
//   veltaro_fake_matrix pty                 prints the pseudo-terminal to use as the serial port
//   veltaro_fake_matrix tcp-server [addr]   listens on a free loopback port (the program is the client)
//   veltaro_fake_matrix tcp-client PORT     connects to the program's TCP server on 127.0.0.1:PORT
//   veltaro_fake_matrix udp [addr]          waits for datagrams on a free loopback port
//
// It answers like an 8 x 8 matrix and prints every frame it receives in hex, until Ctrl+C.
// With --chain 4,8,4 it answers as a chain of video-wall units with those output counts instead;
// --osd-recall SEC then has unit 0 report, SEC seconds after the start, that OSD mode 1 of output 1
// was recalled on the device (as when someone recalls it at the unit itself).
// The faults of testkit/fault_options.h follow the mode (--help lists them).
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fault_options.h"

#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int usage(FILE *out = stderr) {
    std::fprintf(out,
                 "usage: veltaro_fake_matrix pty | tcp-server [addr] | tcp-client PORT | udp [addr]"
                 "  [--chain 4,8,4 [--osd-recall SEC]]  [faults]\n%s",
                 FaultOptions::help());
    return out == stdout ? 0 : 2;
}

bool start(FakeMatrix &fake, const QStringList &words) {
    const QByteArray modeBytes = words.value(0).toLocal8Bit();
    const char *mode = modeBytes.constData();
    const IpAddress address = IpAddress::parse(words.size() > 1 ? words.at(1) : QStringLiteral("127.0.0.1"));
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
    FaultOptions faults;
    QString error;
    if (!faults.take(words, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return usage();
    }
    std::vector<int> chainUnits;
    if (const qsizetype at = words.indexOf(QStringLiteral("--chain")); at >= 0) {
        chainUnits = FakeChain::parseUnits(words.value(at + 1));
        if (chainUnits.empty()) {
            std::fprintf(stderr, "--chain takes the output counts of the units, as 4,8,4\n");
            return usage();
        }
        words.remove(at, 2);
    }
    int osdRecallSeconds = 0;
    if (const qsizetype at = words.indexOf(QStringLiteral("--osd-recall")); at >= 0) {
        bool ok = false;
        osdRecallSeconds = words.value(at + 1).toInt(&ok);
        if (!ok || osdRecallSeconds < 1 || chainUnits.empty()) {
            std::fprintf(stderr, "--osd-recall takes a number of seconds of 1 or more, after --chain\n");
            return usage();
        }
        words.remove(at, 2);
    }
    if (words.isEmpty() || words.size() > 2)
        return usage();
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // before the fake's thread starts: it inherits the mask

    FakeMatrix fake;
    if (!chainUnits.empty())
        fake.setAnswerer(FakeChain(chainUnits).answerer());
    int printed = 0;
    if (faults.silent)
        fake.answerNothing();
    if (faults.slowMs > 0)
        fake.delayReplies(faults.slowMs);
    if (faults.pieces > 0)
        fake.splitReplies(faults.pieces);
    if (!start(fake, words))
        return usage();
    std::fflush(stdout);

    for (;;) {
        timespec tick{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        faults.onTick(
            fake.elapsedMs(), [&fake](const QByteArray &bytes) { fake.send(bytes); }, [&fake] { fake.hangUp(); });
        if (osdRecallSeconds > 0 && fake.elapsedMs() >= osdRecallSeconds * 1000LL) {
            fake.send(FakeChainOsd::ModeStoreReport(0, true, 0));
            osdRecallSeconds = 0;
        }
        const QList<QByteArray> frames = fake.received();
        for (; printed < frames.size(); ++printed)
            std::printf("RX %s\n", frames[printed].toHex(' ').toUpper().constData());
        std::fflush(stdout);
        if (signal == SIGINT || signal == SIGTERM)
            return 0;
    }
}
