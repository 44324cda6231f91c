// Start-up of each built program against a bare Qt program.  Every run is a whole process started
// by this benchmark on the display it runs on (QT_QPA_PLATFORM and DISPLAY as given: scripts/bench
// runs it under xvfb-run), the bare program and the program taking turns round by round.  The time
// runs from just before the process is created to the end of the first paint of its main window
// (the window probe, loaded into both alike, reports it and ends the process).  The reference is the
// bare program of the same round: a QApplication with an empty 640 x 480 QWidget, built with
// nothing of the project linked.  Also compared: the CPU time each spent up to then, the peak memory
// at that moment, and, for what the window's own size costs (its backing store), the peak memory
// of the bare program with a window of the program's size, started a few times after the rounds.
// For scale, the same program in its "--form" mode (a plain form of standard Qt controls in the
// programs' face, of the program's window size) is timed and weighed against the bare program too:
// what Qt spends on such a window before a program adds anything of its own.
#include "bench/bench_programs.h"

#include <cstdio>

namespace {

constexpr int kRounds = 15;
constexpr int kSizedRounds = 3;
constexpr int kFormRounds = 5;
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
        std::vector<double> bare, program, ratios, memory, cpu;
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
            cpu.push_back(p.cpuMs / b.cpuMs);
        }
        // The window's size from the probe's line "first-paint <class> <width>x<height> <title>".
        const QString size = window.section(u' ', 2, 2);
        std::vector<double> sized;
        for (int round = 0; round < kSizedRounds && !window.isEmpty(); ++round) {
            const Bench::ChildRun b = Bench::runUntilLine(Bench::bareProgram(), {QStringLiteral("--size"), size},
                                                          environment, kTimeoutMs);
            const Bench::ChildRun p = Bench::runUntilLine(setup.program(), {}, environment, kTimeoutMs);
            if (b.ok && p.ok)
                sized.push_back(double(p.maxRssKb) / double(b.maxRssKb));
        }
        std::vector<double> formTime, formMemory;
        for (int round = 0; round < kFormRounds && !window.isEmpty(); ++round) {
            const Bench::ChildRun b = Bench::runUntilLine(Bench::bareProgram(), {}, environment, kTimeoutMs);
            const Bench::ChildRun f = Bench::runUntilLine(
                Bench::bareProgram(), {QStringLiteral("--size"), size, QStringLiteral("--form")}, environment,
                kTimeoutMs);
            if (b.ok && f.ok) {
                formTime.push_back(f.ms / b.ms);
                formMemory.push_back(double(f.maxRssKb) / double(b.maxRssKb));
            }
        }
        const Bench::Stats t = Bench::statsOf(program), r = Bench::statsOf(bare);
        std::printf("start-up %s: process created -> main window's first paint done (%s), %zu rounds on %s: "
                    "median %.1f ms; the bare Qt window's median %.1f ms\n",
                    qPrintable(name), qPrintable(window), program.size(), qPrintable(display), t.median, r.median);
        Bench::printRatio(("start-up " + name).toStdString(), Bench::statsOf(ratios), kTarget);
        // CPU time spent up to the first paint, which the machine's load disturbs less than the clock.
        const Bench::Stats c = Bench::statsOf(cpu);
        std::printf("start-up %s: CPU time (user and system) up to the first paint against the bare program's: "
                    "median %.3f (min %.3f, max %.3f)\n",
                    qPrintable(name), c.median, c.min, c.max);
        Bench::printRatio(("peak memory at first paint " + name).toStdString(), Bench::statsOf(memory), kTarget);
        const Bench::Stats m = Bench::statsOf(sized);
        std::printf("peak memory at first paint %s against the bare program with a %s window (%zu rounds): "
                    "median %.3f (min %.3f, max %.3f)\n",
                    qPrintable(name), qPrintable(size), sized.size(), m.median, m.min, m.max);
        const Bench::Stats ft = Bench::statsOf(formTime), fm = Bench::statsOf(formMemory);
        std::printf("a plain Qt form of %s's %s size (standard controls in its face, nothing of the project) "
                    "against the bare program, %zu rounds: start-up median %.3f (min %.3f, max %.3f), peak memory "
                    "at first paint median %.3f (min %.3f, max %.3f)\n",
                    qPrintable(name), qPrintable(size), formTime.size(), ft.median, ft.min, ft.max, fm.median,
                    fm.min, fm.max);
    }
    return 0;
}
