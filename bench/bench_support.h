#pragma once
// What the benchmarks of bench/ share: whole programs started as child processes with the window
// probe (window_probe.cpp) loaded, the fake devices' folders and ports, and the one way every
// benchmark reports a figure.
//
// Each benchmark prints, per measure, a line that says what was timed, from which event to which,
// and against which reference, and one machine-readable line
//     ratio <TAB> <measure> <TAB> <min> <TAB> <median> <TAB> <max> <TAB> <target>
// from which scripts/bench makes its table.  A measure taken of an earlier build of the programs
// too (VELTARO_BENCH_REFERENCE, see bench_programs.h) adds the line
//     reference <TAB> <measure> <TAB> <min> <TAB> <median> <TAB> <max>
// of that build, which the table shows beside the current figure.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Bench {

struct Stats {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Stats statsOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

/// The table line of one measure; target is the highest ratio the measure may reach (0: none, the
/// figure is shown for information).
inline void printRatio(const std::string &measure, const Stats &s, double target) {
    char limit[32] = "-";
    if (target > 0)
        std::snprintf(limit, sizeof limit, "%.2f", target);
    std::printf("ratio\t%s\t%.3f\t%.3f\t%.3f\t%s\n", measure.c_str(), s.min, s.median, s.max, limit);
    std::fflush(stdout);
}

/// The table line of a measure taken of the reference build.
inline void printReference(const std::string &measure, const Stats &s) {
    std::printf("reference\t%s\t%.3f\t%.3f\t%.3f\n", measure.c_str(), s.min, s.median, s.max);
    std::fflush(stdout);
}

/// One timed round of an exchange against its floor, the least time its designed pacing allows;
/// frames names what was sent, where a benchmark shows it.
struct FloorRound {
    bool ok = false;
    double ms = 0;
    double floorMs = 0;
    QString frames;
    int frameCount = 0;     ///< the frames timed
    int timeSyncFrames = 0; ///< frames of another sender that went out among them
    bool shown = true;      ///< a paint pass showed the last reply (else timed to the reply itself)
};

/// The rounds that finished: their times, their ratios to the floor, and the last of them.
struct FloorRuns {
    std::vector<double> times;
    std::vector<double> ratios;
    FloorRound last;
};

/// Runs `round` the given number of times and prints each; a round that did not finish is told
/// under `label` and left out.
inline FloorRuns
runAgainstFloor(int rounds, const std::string &label, const std::function<FloorRound()> &round) {
    FloorRuns runs;
    for (int i = 0; i < rounds; ++i) {
        const FloorRound r = round();
        if (!r.ok) {
            std::printf("%s: round %d did not finish\n", label.c_str(), i);
            continue;
        }
        std::printf("  round %d: %d frames in %.1f ms, floor %.0f ms, ratio %.3f%s\n",
                    i,
                    r.frameCount,
                    r.ms,
                    r.floorMs,
                    r.ms / r.floorMs,
                    r.shown ? "" : " (nothing was drawn after the last reply: timed to the reply)");
        runs.last = r;
        runs.times.push_back(r.ms);
        runs.ratios.push_back(r.ms / r.floorMs);
    }
    return runs;
}

/// The moments this process's widgets were painted, on a clock the caller gives (a fake device's),
/// so that a reply's arrival at the program and its showing can be compared.
class PaintTimes : public QObject {
  public:
    explicit PaintTimes(std::function<qint64()> clock) : m_clock(std::move(clock)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    /// The end of the paint pass that shows what arrived at `from`: the start of the last paint
    /// event of the first run of paints that begins within withinMs after it (paints less than
    /// kPassGapMs apart are one pass); -1 when nothing was painted within withinMs.
    qint64 shownAfter(qint64 from, qint64 withinMs) const {
        auto at = std::lower_bound(m_times.begin(), m_times.end(), from);
        if (at == m_times.end() || *at > from + withinMs)
            return -1;
        qint64 end = *at;
        for (++at; at != m_times.end() && *at - end < kPassGapMs; ++at)
            end = *at;
        return end;
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_times.push_back(m_clock());
        return false;
    }

  private:
    static constexpr qint64 kPassGapMs = 5;
    std::function<qint64()> m_clock;
    std::vector<qint64> m_times;
};

/// Processes events until an exchange has fallen quiet: `activity` (what changes while it goes on,
/// such as counts of frames; none while something is still queued) stayed the same for quietMs.
/// False when that did not happen within deadlineMs.
inline bool
waitUntilQuiet(const std::function<std::optional<qint64>()> &activity, int quietMs, int deadlineMs) {
    std::optional<qint64> last;
    QElapsedTimer quiet, all;
    quiet.start();
    all.start();
    while (all.elapsed() < deadlineMs && quiet.elapsed() < quietMs) {
        QTest::qWait(20);
        const std::optional<qint64> now = activity();
        if (!now || now != last) {
            last = now;
            quiet.restart();
        }
    }
    return quiet.elapsed() >= quietMs;
}

/// Writes a settings file for a benchmark's program; false when it cannot.
inline bool writeSettings(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Folder of the built programs and fakes (bench/ and bin/ are siblings in the build tree).
inline QString binFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
}

/// Folder of one built program and the data files it ships (lib/veltaro/<program> of the build tree).
inline QString programFolder(const QString &program) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/veltaro/") + program;
}

inline QString benchFolder() {
    return QCoreApplication::applicationDirPath();
}

/// One run of a child process until it printed its first line.
struct ChildRun {
    bool ok = false;
    double ms = 0;     ///< from the start of the process (just before it is created) to the line
    std::string line;  ///< the line, without its line end
    long maxRssKb = 0; ///< the child's peak resident memory
    double cpuMs = 0;  ///< the child's CPU time, user and system, as the kernel accounted it
};

/// Starts program with arguments and extra environment ("NAME=value") and the window probe loaded,
/// waits for the first line on its standard output (handling this process's events meanwhile, so
/// that fakes living here answer, and calling whileWaiting with the child's id), then ends the child
/// and collects it.
inline ChildRun runUntilLine(const QString &program,
                             const QStringList &arguments,
                             const QStringList &environment,
                             int timeoutMs,
                             const std::function<void(pid_t)> &whileWaiting = {}) {
    std::vector<std::string> args{program.toStdString()};
    for (const QString &a : arguments)
        args.push_back(a.toStdString());
    // The environment given, and the probe, replace what this process inherited under the same
    // names: a child finds the first of two entries of a name, and a caller's XDG_CONFIG_HOME would
    // hand every program the caller's settings instead of those written for its fake device.
    const QStringList given = QStringList(environment) << QStringLiteral("LD_PRELOAD=") + benchFolder() +
                                                              QStringLiteral("/libveltaro_window_probe.so");
    const auto isGiven = [&given](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(given.begin(), given.end(), [name](const QString &e) {
            return e.section(u'=', 0, 0).toStdString() == name;
        });
    };
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (!isGiven(*e))
            env.emplace_back(*e);
    for (const QString &e : given)
        env.push_back(e.toStdString());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string received;
    while (pid > 0 && received.find('\n') == std::string::npos && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (whileWaiting)
            whileWaiting(pid);
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 2) > 0) {
            char buffer[512];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, std::size_t(n));
        }
    }
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    close(out[0]);
    if (pid <= 0)
        return run;
    kill(pid, SIGKILL); // the probe ends the child itself; this only ends one that hung
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.maxRssKb = usage.ru_maxrss;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    const std::size_t end = received.find('\n');
    run.ok = end != std::string::npos;
    run.line = received.substr(0, end);
    return run;
}

} // namespace Bench
