// What each built program costs once its read-all is over and it sits idle, polling its fake device,
// and the memory it has needed by then.  The program is started with its link on the fake (over a
// pseudo-terminal, the fake living in this process).  Its read-all is over when the device has been
// asked nothing new for longer than any designed wait between two frames (the steady poll asks the
// same things again; the OSD clock's time sync is left out): then the window probe is told
// (SIGUSR1), and it counts, for 20 s, the paint events of all its widgets, the process's CPU time
// and its wake-ups (all threads, as the kernel accounts them).  Each program is sampled at least
// three times and the median taken; the target is 0.3 % of one core, 0.5 % for the extender, which
// asks its device three times a second and shows each exchange.  The wake-ups a second are weighed
// against what the program's own pacing asks for, where that is known here (targetWakeUps).  The
// peak memory of the whole run, read-all included, is weighed against the plain form of the size
// the program's window has at the end of that sample (the read-all may have grown it since its first
// drawing), bare_qt_window --form sampled the same way once it has painted nothing for 3 s: the
// target is 1.2.  With a reference build (bench_programs.h) its program is sampled in every round
// too, in turn before and after the current one, and weighed against a form of its own window's
// size.
#include "bench/bench_programs.h"

#include <cstdio>

namespace {

constexpr int kIdleMs = 20000;
constexpr int kSamples = 3;
constexpr double kTargetPercent = 0.3;
constexpr double kExtenderTargetPercent = 0.5;
constexpr double kMemoryTarget = 1.2;
/// The multiviewer's poll timer ticks every 50 ms, and every 32nd tick (1.6 s) its keep-alive query
/// brings an answer: 20.6 wake-ups a second.
constexpr double kMultiviewerWakeUps = 21;
/// Nothing new asked for this long: the read-all is over (longer than an unanswered command's wait).
constexpr int kDeviceQuietMs = 2500;

struct Idle {
    bool ok = false;
    int paints = 0;
    double cpuMs = 0;
    double wallMs = 1;
    double settledAfterMs = 0;
    double wakeUps = 0;
    long maxRssKb = 0;
    QString windowSize; ///< "1070x770" at the end of the count
    QString busiest;
    double percent() const { return cpuMs / wallMs * 100; }
    double wakeUpsPerSecond() const { return wakeUps / wallMs * 1000; }
};

/// One sample of a program on its device, or, without a setup, of the plain form.
Idle measure(Bench::ProgramSetup *setup,
             const QString &program,
             int idleMs,
             const QStringList &formArguments = {}) {
    std::function<void(pid_t)> watchDevice;
    int heard = 0;
    bool signalled = false;
    QElapsedTimer sinceNew;
    if (setup) {
        setup->newRun();
        watchDevice = [&](pid_t pid) {
            const int now = setup->distinctRequests();
            if (now != heard || !sinceNew.isValid()) {
                heard = now;
                sinceNew.start();
            } else if (!signalled && heard > 0 && sinceNew.elapsed() >= kDeviceQuietMs) {
                signalled = true;
                kill(pid, SIGUSR1);
            }
        };
    }
    const QString probe =
        QStringLiteral("VELTARO_PROBE=idle:%1").arg(idleMs) + (setup ? QStringLiteral(":signal") : QString());
    const Bench::ChildRun run = Bench::runUntilLine(program,
                                                    formArguments,
                                                    (setup ? setup->environment() : QStringList()) << probe,
                                                    idleMs + 120000,
                                                    watchDevice);
    const QStringList words = QString::fromStdString(run.line).split(u' ');
    Idle idle;
    if (!run.ok || words.size() < 7 || words[0] != u"idle")
        return idle;
    if (setup && setup->distinctRequests() == 0) {
        // A program that never reached its device idles without a link: no figure of this one.
        std::printf("idle %s: its device heard nothing from it\n", qPrintable(setup->name()));
        return idle;
    }
    idle.ok = true;
    idle.paints = words[1].toInt();
    idle.cpuMs = words[2].toDouble();
    idle.wallMs = words[3].toDouble();
    idle.settledAfterMs = words[4].toDouble();
    idle.wakeUps = words[5].toDouble();
    idle.maxRssKb = run.maxRssKb;
    idle.windowSize = words[6];
    idle.busiest = words.mid(7).join(u' ');
    return idle;
}

/// One sample of the plain form in a window of a program's size ("1070x770"); not ok when its window
/// did not come out of that size, as it would be weighed against another form than the program's.
Idle measureForm(const QString &size, int idleMs) {
    Idle form = measure(
        nullptr, Bench::bareProgram(), idleMs, {QStringLiteral("--size"), size, QStringLiteral("--form")});
    if (form.ok && form.windowSize != size) {
        std::printf(
            "  the plain form's window came out %s, not %s\n", qPrintable(form.windowSize), qPrintable(size));
        form.ok = false;
    }
    return form;
}

double targetPercent(const QString &program) {
    return program == u"extender" ? kExtenderTargetPercent : kTargetPercent;
}

/// The wake-ups a second a program's own pacing asks for while it idles, where this benchmark knows
/// it (0: the figure is shown without a target).
double targetWakeUps(const QString &program) {
    return program == u"multiviewer" ? kMultiviewerWakeUps : 0;
}

/// A build's samples of one program.
struct Samples {
    std::vector<double> percents, wakeUps, memory;
    QStringList sizes; ///< the window's sizes the samples were weighed at
    Idle last;

    void add(const Idle &idle, const Idle &form) {
        last = idle;
        if (!sizes.contains(idle.windowSize))
            sizes << idle.windowSize;
        percents.push_back(idle.percent());
        wakeUps.push_back(idle.wakeUpsPerSecond());
        memory.push_back(double(idle.maxRssKb) / double(form.maxRssKb));
    }
};

void printSample(const char *build, const QString &name, int i, const Idle &idle, const Idle &form) {
    std::printf(
        "  idle %s%s sample %d: settled %.1f s after the first drawing; %.2f %% of one core, %.1f "
        "wake-ups a second, %d paint events in %.0f ms (busiest: %s), the plain form idle "
        "%.2f %% with %.1f wake-ups a second; peak memory %ld kB with its window at %s, the plain form's "
        "%ld kB\n",
        qPrintable(name),
        build,
        i,
        idle.settledAfterMs / 1000,
        idle.percent(),
        idle.wakeUpsPerSecond(),
        idle.paints,
        idle.wallMs,
        qPrintable(idle.busiest),
        form.percent(),
        form.wakeUpsPerSecond(),
        idle.maxRssKb,
        qPrintable(idle.windowSize),
        form.maxRssKb);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int idleMs = argc > 1 ? std::max(1000, std::atoi(argv[1])) : kIdleMs;
    const int samples = argc > 2 ? std::max(kSamples, std::atoi(argv[2])) : kSamples;
    for (const QString &name : Bench::builtPrograms()) {
        Bench::ProgramSetup setup(name);
        const QString reference = setup.referenceProgram();
        Samples current, earlier;
        for (int i = 0; i < samples; ++i) {
            // The current program and the reference take turns at going first.
            const bool referenceFirst = !reference.isEmpty() && i % 2 == 1;
            Idle idle, referenceIdle;
            if (referenceFirst)
                referenceIdle = measure(&setup, reference, idleMs);
            idle = measure(&setup, setup.program(), idleMs);
            if (!reference.isEmpty() && !referenceFirst)
                referenceIdle = measure(&setup, reference, idleMs);
            if (!idle.ok || (!reference.isEmpty() && !referenceIdle.ok)) {
                std::printf("idle %s: sample %d did not report\n", qPrintable(name), i);
                continue;
            }
            // Each build against a form of the size its own window has by now.
            const Idle form = measureForm(idle.windowSize, idleMs);
            const Idle referenceForm = reference.isEmpty() || referenceIdle.windowSize == idle.windowSize
                                           ? form
                                           : measureForm(referenceIdle.windowSize, idleMs);
            if (!form.ok || !referenceForm.ok) {
                std::printf("idle %s: sample %d: the plain form did not report\n", qPrintable(name), i);
                continue;
            }
            current.add(idle, form);
            printSample("", name, i, idle, form);
            if (!reference.isEmpty()) {
                earlier.add(referenceIdle, referenceForm);
                printSample(" (reference build)", name, i, referenceIdle, referenceForm);
            }
        }
        if (current.percents.empty())
            continue;
        std::printf(
            "idle %s: CPU time over %d ms once the read-all settled, polling its fake device, median of %zu "
            "samples: %.2f %% of one core (target %.1f %%), %.1f wake-ups a second; "
            "counting began (nothing new asked for %d ms) %.1f s after the first drawing; peak memory "
            "over the run, read-all included, against the plain form of its %s size: median %.3f "
            "(target %.2f)\n",
            qPrintable(name),
            idleMs,
            current.percents.size(),
            Bench::statsOf(current.percents).median,
            targetPercent(name),
            Bench::statsOf(current.wakeUps).median,
            kDeviceQuietMs,
            current.last.settledAfterMs / 1000,
            qPrintable(current.sizes.join(QStringLiteral(" or "))),
            Bench::statsOf(current.memory).median,
            kMemoryTarget);
        const std::string cpu = "idle CPU % of a core " + name.toStdString();
        const std::string wakeUps = "idle wake-ups a second " + name.toStdString();
        const std::string memory = "peak memory after read-all / form " + name.toStdString();
        Bench::printRatio(cpu, Bench::statsOf(current.percents), targetPercent(name));
        Bench::printRatio(wakeUps, Bench::statsOf(current.wakeUps), targetWakeUps(name));
        Bench::printRatio(memory, Bench::statsOf(current.memory), kMemoryTarget);
        if (earlier.percents.empty())
            continue;
        Bench::printReference(cpu, Bench::statsOf(earlier.percents));
        Bench::printReference(wakeUps, Bench::statsOf(earlier.wakeUps));
        Bench::printReference(memory, Bench::statsOf(earlier.memory));
    }
    return 0;
}
