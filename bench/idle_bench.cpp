// What each built program costs while it sits idle, polling its fake device: the program is started
// with its link on the fake (over a pseudo-terminal), and from 2 s after its main window's first
// paint the window probe counts, for 20 s, the paint events of all its widgets and the process's CPU
// time (all threads, as the kernel accounts it).  The reference is the target of 0.5 % of one core;
// the bare Qt window is measured the same way, alone and with an empty 50 ms timer (the least a
// program polling every 50 ms costs on this machine), for comparison.
#include "bench/bench_programs.h"

#include <QRegularExpression>

#include <cstdio>

namespace {

constexpr int kIdleMs = 20000;
constexpr double kTargetPercent = 0.5;

struct Idle {
    bool ok = false;
    int paints = 0;
    double cpuMs = 0;
    double wallMs = 1;
    QString busiest;
};

Idle measure(const QString& program, const QStringList& environment, int idleMs, const QStringList& arguments = {})
{
    const Bench::ChildRun run = Bench::runUntilLine(program, arguments,
                                                    environment + QStringList{QStringLiteral("VELTARO_PROBE=idle:%1").arg(idleMs)},
                                                    idleMs + 30000);
    const QStringList words = QString::fromStdString(run.line).split(u' ');
    Idle idle;
    if (!run.ok || words.size() < 4 || words[0] != u"idle")
        return idle;
    idle.ok = true;
    idle.paints = words[1].toInt();
    idle.cpuMs = words[2].toDouble();
    idle.wallMs = words[3].toDouble();
    idle.busiest = words.mid(4).join(u' ');
    return idle;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int idleMs = argc > 1 ? std::max(1000, std::atoi(argv[1])) : kIdleMs;
    const Idle bare = measure(Bench::bareProgram(), {}, idleMs);
    std::printf("idle bare Qt window: %.2f %% of one core, %d paint events in %.0f ms\n",
                bare.cpuMs / bare.wallMs * 100, bare.paints, bare.wallMs);
    // What the programs' 50 ms poll costs at the least, measured the same way on this machine.
    const Idle ticking = measure(Bench::bareProgram(), {}, idleMs, {QStringLiteral("--tick"), QStringLiteral("50")});
    std::printf("idle bare Qt window with an empty 50 ms timer: %.2f %% of one core\n",
                ticking.cpuMs / ticking.wallMs * 100);
    for (const QString& name : Bench::builtPrograms()) {
        Bench::ProgramSetup setup(name);
        const Idle idle = measure(setup.program(), setup.environment(), idleMs);
        if (!idle.ok) {
            std::printf("idle %s: the program did not report\n", qPrintable(name));
            continue;
        }
        const double percent = idle.cpuMs / idle.wallMs * 100;
        std::printf("idle %s: CPU time from 2 s after the first paint for %.0f ms while polling its fake device: "
                    "%.2f %% of one core (target %.1f %%); %d paint events (%.1f a second), busiest: %s\n",
                    qPrintable(name), idle.wallMs, percent, kTargetPercent, idle.paints,
                    idle.paints * 1000.0 / idle.wallMs, qPrintable(idle.busiest));
        // The table's figure is the share of the target used: 1.0 is the target itself.
        const double ratio = percent / kTargetPercent;
        Bench::printRatio(("idle CPU / 0.5 % " + name).toStdString(), {ratio, ratio, ratio}, 1.0);
    }
    return 0;
}
