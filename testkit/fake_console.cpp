/*
 * Waits for SIGINT and SIGTERM with sigtimedwait instead of letting them end the program. Both
 * must be blocked in every thread, since one that leaves them open would take them by their
 * default action. Between waits, the loop prints what the fake has newly recorded.
 */
#include "testkit/fake_console.h"

#include <csignal>
#include <cstdio>

#include <pthread.h>

namespace {

sigset_t stopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    return stops;
}

} // namespace

namespace FakeConsole {

void BlockStopSignals() {
    const sigset_t stops = stopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void PrintSerialStart(const QString &path) {
    std::printf(
        "serial port %s\nstart the program with VELTARO_SERIAL_PORTS=COM1=%s and the link set to COM1\n",
        qPrintable(path),
        qPrintable(path));
}

int PrintUntilStopped(const FakeTextDevice &fake) {
    const sigset_t stops = stopSignals();
    std::fflush(stdout);
    for (int printed = 0;;) {
        timespec tick{0, 100 * 1000 * 1000};
        const int signal = sigtimedwait(&stops, nullptr, &tick);
        // Read after the wait, even when a signal ended it, so lines recorded before the stop
        // still get printed.
        const QStringList lines = fake.received();
        for (; printed < lines.size(); ++printed)
            std::printf("<- %s\n", lines.at(printed).toLocal8Bit().constData());
        std::fflush(stdout);
        if (signal == SIGINT || signal == SIGTERM)
            return 0;
    }
}

} // namespace FakeConsole
