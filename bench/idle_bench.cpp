// What each built program costs once its read-all is over and it sits idle, polling its fake device,
// and the memory it has needed by then.  The program is started with its link on the fake (over a
// pseudo-terminal); the window probe waits until the read-all has settled (no widget painted for
// 3 s), then counts, for 20 s, the paint events of all its widgets and the process's CPU time (all
// threads, as the kernel accounts it).  Each program is sampled at least three times and the median
// taken; the target is 0.3 % of one core.  The peak memory of the whole run, read-all included, is
// weighed against the plain form of the program's window size (bare_qt_window --form, started and
// sampled the same way): the target is 1.2.
#include "bench/bench_programs.h"

#include <cstdio>

namespace {

constexpr int kIdleMs = 20000;
constexpr int kSamples = 3;
constexpr int kTimeoutMs = 30000;
constexpr double kTargetPercent = 0.3;
constexpr double kMemoryTarget = 1.2;

struct Idle {
    bool ok = false;
    int paints = 0;
    double cpuMs = 0;
    double wallMs = 1;
    double settledAfterMs = 0;
    long maxRssKb = 0;
    QString busiest;
    double percent() const { return cpuMs / wallMs * 100; }
};

Idle measure(const QString& program, const QStringList& environment, int idleMs, const QStringList& arguments = {})
{
    const Bench::ChildRun run = Bench::runUntilLine(
        program, arguments, environment + QStringList{QStringLiteral("VELTARO_PROBE=idle:%1").arg(idleMs)},
        idleMs + 120000);
    const QStringList words = QString::fromStdString(run.line).split(u' ');
    Idle idle;
    if (!run.ok || words.size() < 5 || words[0] != u"idle")
        return idle;
    idle.ok = true;
    idle.paints = words[1].toInt();
    idle.cpuMs = words[2].toDouble();
    idle.wallMs = words[3].toDouble();
    idle.settledAfterMs = words[4].toDouble();
    idle.maxRssKb = run.maxRssKb;
    idle.busiest = words.mid(5).join(u' ');
    return idle;
}

/// The size of the program's main window at its first drawing ("1070x604"), empty when unknown.
QString windowSize(const Bench::ProgramSetup& setup)
{
    const Bench::ChildRun run = Bench::runUntilLine(
        setup.program(), {}, setup.environment() << QStringLiteral("VELTARO_PROBE=first-paint"), kTimeoutMs);
    return run.ok ? QString::fromStdString(run.line).section(u' ', 2, 2) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int idleMs = argc > 1 ? std::max(1000, std::atoi(argv[1])) : kIdleMs;
    const int samples = argc > 2 ? std::max(kSamples, std::atoi(argv[2])) : kSamples;
    for (const QString& name : Bench::builtPrograms()) {
        Bench::ProgramSetup setup(name);
        const QString size = windowSize(setup);
        std::vector<double> ratios, memory;
        Idle last;
        for (int i = 0; i < samples; ++i) {
            const Idle idle = measure(setup.program(), setup.environment(), idleMs);
            const Idle form = measure(Bench::bareProgram(), {}, idleMs,
                                      {QStringLiteral("--size"), size, QStringLiteral("--form")});
            if (!idle.ok || !form.ok) {
                std::printf("idle %s: sample %d did not report\n", qPrintable(name), i);
                continue;
            }
            last = idle;
            ratios.push_back(idle.percent() / kTargetPercent);
            memory.push_back(double(idle.maxRssKb) / double(form.maxRssKb));
            std::printf("  idle %s sample %d: settled %.1f s after the first drawing; %.2f %% of one core, %d paint "
                        "events in %.0f ms (busiest: %s); peak memory %ld kB, the plain form's %ld kB\n",
                        qPrintable(name), i, idle.settledAfterMs / 1000, idle.percent(), idle.paints, idle.wallMs,
                        qPrintable(idle.busiest), idle.maxRssKb, form.maxRssKb);
        }
        if (ratios.empty())
            continue;
        std::printf("idle %s: CPU time over %d ms once the read-all settled, polling its fake device, median of %zu "
                    "samples: %.2f %% of one core (target %.1f %%); peak memory over the run, read-all included, "
                    "against the plain form of its %s size: median %.3f (target %.2f)\n",
                    qPrintable(name), idleMs, ratios.size(), Bench::statsOf(ratios).median * kTargetPercent,
                    kTargetPercent, qPrintable(size), Bench::statsOf(memory).median, kMemoryTarget);
        // The table's figure is the share of the target used: 1.0 is the target itself.
        Bench::printRatio(("idle CPU / 0.3 % " + name).toStdString(), Bench::statsOf(ratios), 1.0);
        Bench::printRatio(("peak memory after read-all / form " + name).toStdString(), Bench::statsOf(memory),
                          kMemoryTarget);
    }
    return 0;
}
