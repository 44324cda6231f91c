// Start-up of each built program against a plain Qt form of the program's window size.  Every run
// is a whole process started by this benchmark on the display it runs on (QT_QPA_PLATFORM and
// DISPLAY as given: scripts/bench runs it under xvfb-run), the form and the program taking turns
// round by round.  The time runs from just before the process is created to the end of the first
// paint of its main window (the window probe, loaded into both alike, reports it and ends the
// process).  The reference is the form of the same round: bare_qt_window --form, a handful of
// standard Qt controls with text in the programs' face, of the size the program's window had at its
// first drawing, built with nothing of the project linked.  Also compared: the peak memory at that
// moment (target 1.1) and, for information, the CPU time each spent up to then.  With a reference
// build (bench_programs.h) its program runs in every round too, against the same form, in turn
// before and after the current one, so that the two ratios meet the same load.
#include "bench/bench_programs.h"

#include <cstdio>

namespace {

constexpr int kRounds = 15;
constexpr int kTimeoutMs = 30000;
constexpr double kTarget = 1.15;
constexpr double kMemoryTarget = 1.1;

/// The rounds of one build of a program: its times and its ratios to the form of the same round.
struct Runs {
    std::vector<double> ms, ratios, memory, cpu;

    void add(const Bench::ChildRun &program, const Bench::ChildRun &form) {
        ms.push_back(program.ms);
        ratios.push_back(program.ms / form.ms);
        memory.push_back(double(program.maxRssKb) / double(form.maxRssKb));
        cpu.push_back(program.cpuMs / form.cpuMs);
    }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    const QString display =
        qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")) +
        (qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral(" ") + qEnvironmentVariable("DISPLAY")
                                              : QString());
    for (const QString &name : Bench::builtPrograms()) {
        Bench::ProgramSetup setup(name);
        const QStringList environment = setup.environment() << QStringLiteral("VELTARO_PROBE=first-paint");
        // The window's size from the probe's line "first-paint <class> <width>x<height> <title>".
        const Bench::ChildRun first = Bench::runUntilLine(setup.program(), {}, environment, kTimeoutMs);
        const QString window = QString::fromStdString(first.line);
        const QString size = window.section(u' ', 2, 2);
        if (!first.ok || size.isEmpty()) {
            std::printf("start-up %s: the program did not report its first drawing (%s)\n",
                        qPrintable(name),
                        first.line.c_str());
            continue;
        }
        const QStringList form{QStringLiteral("--size"), size, QStringLiteral("--form")};
        const QString reference = setup.referenceProgram();
        std::vector<double> formMs;
        Runs current, earlier;
        for (int round = 0; round < rounds; ++round) {
            const Bench::ChildRun f =
                Bench::runUntilLine(Bench::bareProgram(), form, environment, kTimeoutMs);
            // The current program and the reference take turns at going first.
            const auto start = [&](const QString &program) {
                return Bench::runUntilLine(program, {}, environment, kTimeoutMs);
            };
            const bool referenceFirst = !reference.isEmpty() && round % 2 == 1;
            Bench::ChildRun p, r;
            if (referenceFirst)
                r = start(reference);
            p = start(setup.program());
            if (!reference.isEmpty() && !referenceFirst)
                r = start(reference);
            if (!f.ok || !p.ok || (!reference.isEmpty() && !r.ok)) {
                std::printf("start-up %s: round %d failed (%s | %s | %s)\n",
                            qPrintable(name),
                            round,
                            f.line.c_str(),
                            p.line.c_str(),
                            r.line.c_str());
                continue;
            }
            formMs.push_back(f.ms);
            current.add(p, f);
            if (!reference.isEmpty())
                earlier.add(r, f);
        }
        const Bench::Stats t = Bench::statsOf(current.ms), r = Bench::statsOf(formMs),
                           c = Bench::statsOf(current.cpu);
        std::printf(
            "start-up %s: process created -> main window's first paint done (%s), %zu rounds on %s: "
            "median %.1f ms; the plain form of its size: median %.1f ms; CPU time up to the first paint "
            "against the form's: median %.3f (min %.3f, max %.3f)\n",
            qPrintable(name),
            qPrintable(window),
            current.ms.size(),
            qPrintable(display),
            t.median,
            r.median,
            c.median,
            c.min,
            c.max);
        const std::string startUp = "start-up / form " + name.toStdString();
        const std::string memory = "peak memory at first drawing / form " + name.toStdString();
        Bench::printRatio(startUp, Bench::statsOf(current.ratios), kTarget);
        Bench::printRatio(memory, Bench::statsOf(current.memory), kMemoryTarget);
        if (earlier.ms.empty())
            continue;
        std::vector<double> paired;
        for (std::size_t i = 0; i < current.ms.size(); ++i)
            paired.push_back(current.ms[i] / earlier.ms[i]);
        const Bench::Stats pair = Bench::statsOf(paired);
        std::printf("start-up %s of the reference build (%s): median %.1f ms; CPU time against the "
                    "form's: median %.3f; the current build's time against the reference's in the same "
                    "round: median %.3f (min %.3f, max %.3f)\n",
                    qPrintable(name),
                    qPrintable(reference),
                    Bench::statsOf(earlier.ms).median,
                    Bench::statsOf(earlier.cpu).median,
                    pair.median,
                    pair.min,
                    pair.max);
        Bench::printReference(startUp, Bench::statsOf(earlier.ratios));
        Bench::printReference(memory, Bench::statsOf(earlier.memory));
    }
    return 0;
}
