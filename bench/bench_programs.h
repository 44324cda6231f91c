#pragma once
// The built programs as the start-up and idle benchmarks start them: each with a per-user folder of
// its own, settings that point its serial link at a fake device over a pseudo-terminal (the fake
// lives in the benchmark's process), and the port pinned with VELTARO_SERIAL_PORTS, as a person
// starts it with a device attached.
//
// Two variables of the environment (set by scripts/bench) choose what is measured:
//   VELTARO_BENCH_PROGRAMS    the programs by name ("multiviewer extender"); all that were built
//                             when unset;
//   VELTARO_BENCH_REFERENCE   the build tree of an earlier version of the programs: each program
//                             is then also started from there, on the same fake and folders, in
//                             the same rounds, so that the two figures meet the same load.
#include "bench/bench_support.h"

#include "switcher/link/frame_codec.h"
#include "testkit/fake_chain.h"
#include "testkit/fake_extender.h"
#include "testkit/fake_matrix.h"
#include "testkit/fake_multiviewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>
#include <type_traits>

namespace Bench {

/// A program with its device and folders; start() gives what runUntilLine needs.
class ProgramSetup {
  public:
    /// name: "multiviewer", "matrix", "extender" or "videowall".
    explicit ProgramSetup(const QString &name) : m_name(name), m_binary(binaryOf(name)) {
        const QString user = m_home.path();
        if (name == u"multiviewer") {
            m_pin = QStringLiteral("COM3=") + m_multiviewer.startPty();
            write(user + QStringLiteral("/Kestro/Multiviewer/Veltaro_Multi.ini"),
                  "selectedmodel=VMV-44W\r\ncommunicationtype=serial\r\ncomport=3\r\ncombaud=115200\r\n");
        } else if (name == u"matrix") {
            m_matrix.setMatrixSize(16, 16);
            m_pin = QStringLiteral("COM3=") + m_matrix.startPty();
            write(user + QStringLiteral("/Kestro/Matrix/config.ini"),
                  "[USER-DATA]\r\ng_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=0\r\n"
                  "g_wcsCOMPort_Last=COM3\r\ng_iIndex_BaudRate=8\r\n");
        } else if (name == u"extender") {
            m_extender = std::make_unique<FakeExtender>();
            m_pin = QStringLiteral("COM1=") + m_extender->startPty();
        } else if (name == u"videowall") {
            // A chain of three units (4, 8 and 4 outputs) that the program found before.
            m_matrix.setAnswerer(FakeChain({4, 8, 4}).answerer());
            m_pin = QStringLiteral("COM3=") + m_matrix.startPty();
            write(user + QStringLiteral("/Kestro/Videowall/config.ini"),
                  "[USER-DATA]\r\nmatrix_info.ctrl_mode=0\r\ngi_SavedDevNUM=3\r\ng_wcsCOMPort_Last=COM3\r\n");
        }
    }

    /// The executable of a program, empty for a name that is none: its line
    /// "program_<name>=<executable>" in the scripts' list of the programs (scripts/programs.sh).
    static QString binaryOf(const QString &name) {
        QFile list(QStringLiteral(VELTARO_PROGRAMS_FILE));
        if (!list.open(QIODevice::ReadOnly))
            return {};
        const QByteArray key = "program_" + name.toUtf8() + '=';
        while (!list.atEnd()) {
            const QByteArray line = list.readLine().trimmed();
            if (line.startsWith(key))
                return QString::fromUtf8(line.mid(key.size()));
        }
        return {};
    }
    static bool isBuilt(const QString &name) {
        return !binaryOf(name).isEmpty() && QFileInfo(binFolder() + u'/' + binaryOf(name)).isExecutable();
    }

    QString name() const { return m_name; }
    QString program() const { return binFolder() + u'/' + m_binary; }
    /// The program of the reference build; empty without one, or when it was not built there.
    QString referenceProgram() const {
        const QString tree = qEnvironmentVariable("VELTARO_BENCH_REFERENCE");
        const QString program = tree + QStringLiteral("/bin/") + m_binary;
        return !tree.isEmpty() && QFileInfo(program).isExecutable() ? program : QString();
    }
    /// How many different things the program has asked its device so far: a read-all asks each
    /// thing once, the steady poll that follows asks the same ones again.  The matrix's OSD clock
    /// sends the time, a frame that differs every second, for a while: those frames are left out.
    /// Counted from the last newRun() on (the fake lives across the program's runs).
    int distinctRequests() {
        const auto add = [this](const QByteArray &request) { m_heard.insert(request); };
        if (m_name == u"multiviewer")
            addNew(m_multiviewer.received(), add);
        else if (m_extender)
            addNew(m_extender->received(), add);
        else
            addNew(m_matrix.received(), [&add](const QByteArray &frame) {
                if (!(FrameCommand(frame) == kOsdLine && FrameData(frame).startsWith(char(kAllPorts))))
                    add(frame);
            });
        return int(m_heard.size());
    }

    void newRun() {
        distinctRequests();
        m_heard.clear();
    }

    QStringList environment() const {
        return {QStringLiteral("XDG_CONFIG_HOME=") + m_home.path(),
                QStringLiteral("VELTARO_SERIAL_PORTS=") + m_pin};
    }

  private:
    static constexpr std::uint8_t kOsdLine = 0x85;
    static constexpr std::uint8_t kAllPorts = 254;

    /// Hands the items of list not yet seen (by their position) to add.
    template <typename List, typename Add> void addNew(const List &list, const Add &add) {
        for (qsizetype i = m_seen; i < list.size(); ++i) {
            if constexpr (std::is_same_v<List, QStringList>)
                add(list.at(i).toUtf8());
            else
                add(list.at(i));
        }
        m_seen = std::max(m_seen, list.size());
    }

    static void write(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QString m_name;
    QString m_binary;
    QString m_pin;
    QTemporaryDir m_home;
    FakeMultiviewer m_multiviewer;
    FakeMatrix m_matrix;
    std::unique_ptr<FakeExtender> m_extender;
    std::set<QByteArray> m_heard;
    qsizetype m_seen = 0;
};

/// The programs that were built and are to be measured, in a fixed order.
inline QStringList builtPrograms() {
    const QStringList chosen = qEnvironmentVariable("VELTARO_BENCH_PROGRAMS").split(u' ', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString &name : {QStringLiteral("multiviewer"),
                                QStringLiteral("matrix"),
                                QStringLiteral("extender"),
                                QStringLiteral("videowall")})
        if (ProgramSetup::isBuilt(name) && (chosen.isEmpty() || chosen.contains(name)))
            names << name;
    return names;
}

/// The bare Qt program of bench/ (nothing of the project linked).
inline QString bareProgram() {
    return benchFolder() + QStringLiteral("/bare_qt_window");
}

} // namespace Bench
