// veltaro_fake_extender: a fake extender pair on a pseudo-terminal, to run the extender program
// against by hand.  It prints the port to pin and every line it receives, until Ctrl+C:
//
//   build/bin/veltaro_fake_extender [options]        (--help lists them)
//   VELTARO_SERIAL_PORTS=COM1=/dev/pts/N scripts/run extender
#include "testkit/fake_console.h"
#include "testkit/fake_extender.h"

#include <QStringList>

#include <cstdio>

namespace {

int usage(FILE *out = stderr) {
    std::fprintf(out, "usage: veltaro_fake_extender [options]\n%s", qPrintable(FakeExtender::help()));
    return out == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
    QStringList options;
    for (int i = 1; i < argc; ++i)
        options << QString::fromLocal8Bit(argv[i]);
    if (options.contains(QStringLiteral("--help")))
        return usage(stdout);
    FakeConsole::BlockStopSignals();
    FakeExtender device;
    QString error;
    if (!device.configure(options, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return usage();
    }
    const QString path = device.startPty();
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot create a pseudo-terminal\n");
        return 1;
    }
    FakeConsole::PrintSerialStart(path);
    return FakeConsole::PrintUntilStopped(device);
}
