#pragma once
// Runs a fake device program of the build (veltaro_fake_*) as a person would from a shell: to its
// end, for tests of its command line, or left running as scripts/run starts it, for tests of the
// start line the script reads.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct FakeProgramRun {
    int exitCode = -1; // -1: it did not end within the time
    QString out;
    QString err;

    /// program: the path of the built fake; ends it after timeoutMs at the latest.
    static FakeProgramRun run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
};

/// A fake started as scripts/run starts it, what it prints going to a log file, and ended (as by
/// Ctrl+C) when this goes.
class RunningFake {
  public:
    RunningFake(const QString &program, const QStringList &arguments);
    ~RunningFake();
    RunningFake(const RunningFake &) = delete;
    RunningFake &operator=(const RunningFake &) = delete;

    /// The pin of the fake's pseudo-terminal, "COM1=<path>", as scripts/run reads it from the log
    /// (fake_serial_pin of scripts/programs.sh); empty when none came within timeoutMs or the fake
    /// ended first.
    QString serialPin(int timeoutMs = 10000);
    /// What the fake printed so far.
    QString log() const;

  private:
    QTemporaryDir m_folder;
    QString m_log;
    QProcess m_process;
};
