#pragma once
// The program Veltaro_Multiviewer started in a process of its own as a user starts it on its
// simulator: offscreen, with a settings file (model VMV-44W) and a protocol log in a folder of the
// test's own, run until the simulator's layout report has come in (or the time is up), then stopped.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

struct SimulatorRun {
    bool started = false;
    bool reported = false;     // the poll read the current output back
    bool stillRunning = false; // up until stopped: its window and its poll ran on
    QString log;               // the protocol log
    QString errors;            // what it wrote on stderr
};

inline QString ReadText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// Starts the program at `executable` with `home` as its per-user folder (and, when not empty,
/// `workingFolder` as its working folder).
inline SimulatorRun
RunOnSimulator(const QString &executable, const QString &home, const QString &workingFolder, int waitMs) {
    SimulatorRun run;
    const QString settings = home + QStringLiteral("/Veltaro_Multi.ini");
    const QString log = home + QStringLiteral("/protocol.log");
    {
        QFile file(settings);
        if (!file.open(QIODevice::WriteOnly))
            return run;
        file.write("selectedmodel=VMV-44W\r\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess program;
    program.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        program.setWorkingDirectory(workingFolder);
    program.start(executable,
                  {QStringLiteral("/s"), QStringLiteral("/i:") + settings, QStringLiteral("/p:") + log});
    run.started = program.waitForStarted(waitMs);
    if (!run.started) {
        run.errors = program.errorString();
        return run;
    }
    run.reported = QTest::qWaitFor(
        [&] { return ReadText(log).contains(QStringLiteral(" OUT1 MULTIVIEW-SYNC SINGLE")); }, waitMs);
    run.log = ReadText(log);
    run.stillRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(waitMs);
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}
