// Start-up of each built program against a bare Qt program.  Every run is a whole process started
// by this benchmark on the display it runs on (QT_QPA_PLATFORM and DISPLAY as given: scripts/bench
// runs it under xvfb-run), the bare program and the program taking turns round by round.  The time
// runs from just before the process is created to the end of the first paint of its main window
// (the window probe, loaded into both alike, reports it and ends the process).  The reference is the
// bare program of the same round: a QApplication with an empty 640 x 480 QWidget, built with
// nothing of the project linked.  Also compared: the peak memory at that moment.
#include "bench/bench_programs.h"

#include <cstdio>

namespace {

constexpr int kRounds = 15;
constexpr int kTimeoutMs = 30000;
constexpr double kTarget = 1.3;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    const QStringList programs = Bench::builtPrograms();
    const QString display = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")) +
                            (qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral(" ") + qEnvironmentVariable("DISPLAY")
                                                                  : QString());
    for (const QString& name : programs) {
        Bench::ProgramSetup setup(name);
        const QStringList environment = setup.environment() << QStringLiteral("VELTARO_PROBE=first-paint");
        std::vector<double> bare, program, ratios, memory;
        QString window;
        for (int round = 0; round < rounds; ++round) {
            const Bench::ChildRun b = Bench::runUntilLine(Bench::bareProgram(), {}, environment, kTimeoutMs);
            const Bench::ChildRun p = Bench::runUntilLine(setup.program(), {}, environment, kTimeoutMs);
            if (!b.ok || !p.ok) {
                std::printf("start-up %s: round %d failed (%s | %s)\n", qPrintable(name), round, b.line.c_str(),
                            p.line.c_str());
                continue;
            }
            window = QString::fromStdString(p.line);
            bare.push_back(b.ms);
            program.push_back(p.ms);
            ratios.push_back(p.ms / b.ms);
            memory.push_back(double(p.maxRssKb) / double(b.maxRssKb));
        }
        const Bench::Stats t = Bench::statsOf(program), r = Bench::statsOf(bare);
        std::printf("start-up %s: process created -> main window's first paint done (%s), %zu rounds on %s: "
                    "median %.1f ms; the bare Qt window's median %.1f ms\n",
                    qPrintable(name), qPrintable(window), program.size(), qPrintable(display), t.median, r.median);
        Bench::printRatio(("start-up " + name).toStdString(), Bench::statsOf(ratios), kTarget);
        Bench::printRatio(("peak memory at first paint " + name).toStdString(), Bench::statsOf(memory), kTarget);
    }
    return 0;
}
