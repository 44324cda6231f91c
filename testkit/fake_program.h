#pragma once
// Runs a fake device program of the build (veltaro_fake_*) to its end, as a person would from a
// shell, for tests of its command line.
#include <QString>
#include <QStringList>

struct FakeProgramRun {
    int exitCode = -1; // -1: it did not end within the time
    QString out;
    QString err;

    /// program: the path of the built fake; ends it after timeoutMs at the latest.
    static FakeProgramRun run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
};
