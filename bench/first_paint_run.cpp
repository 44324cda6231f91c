// Runs one program up to the first paint of its main window, set up exactly as the start-up
// benchmark starts it (its fake device served by this process, a per-user folder of its own, the
// port pinned, the window probe loaded to end it at its first paint), under the command given
// before it, such as a profiler, and waits until that command has ended.  scripts/startup-order
// uses it to learn which functions a program runs before its first paint.
//
//   first_paint_run <multiviewer|matrix|extender|videowall> [command [arguments...]]
//
// The exit status is the command's; 2 for a wrong call, 3 when it did not end within 10 minutes.
#include "bench/bench_programs.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kTimeoutMs = 10 * 60 * 1000; // a program under a profiler runs many times slower

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || Bench::ProgramSetup::binaryOf(arguments.first()).isEmpty()) {
        std::fprintf(stderr, "usage: first_paint_run multiviewer|matrix|extender|videowall [command...]\n");
        return 2;
    }
    if (!Bench::ProgramSetup::isBuilt(arguments.first())) {
        std::fprintf(stderr, "first_paint_run: %s is not built\n", qPrintable(arguments.first()));
        return 2;
    }
    Bench::ProgramSetup setup(arguments.takeFirst());
    arguments << setup.program();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : setup.environment())
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    environment.insert(QStringLiteral("VELTARO_PROBE"), QStringLiteral("first-paint"));
    environment.insert(QStringLiteral("LD_PRELOAD"), Bench::benchFolder() + QStringLiteral("/libveltaro_window_probe.so"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    process.start(arguments.takeFirst(), arguments);
    loop.exec(); // serves the fake device meanwhile
    if (process.state() != QProcess::NotRunning) {
        std::fprintf(stderr, "first_paint_run: the program did not end within %d s\n", kTimeoutMs / 1000);
        process.kill();
        process.waitForFinished();
        return 3;
    }
    if (process.error() == QProcess::FailedToStart) {
        std::fprintf(stderr, "first_paint_run: %s\n", qPrintable(process.errorString()));
        return 2;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}
