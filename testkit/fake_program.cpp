/*
 * Starts outside programs through QProcess in two ways. run() blocks until the program ends and
 * collects both output streams, while RunningFake keeps one going and sends what it prints to a
 * log in a temporary folder. serialPin() polls that log through a bash function, and the
 * destructor ends the process before the folder goes.
 */
#include "testkit/fake_program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

constexpr int kEndMs = 5000;
constexpr int kPollMs = 50;

} // namespace

FakeProgramRun FakeProgramRun::run(const QString &program, const QStringList &arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    FakeProgramRun result;
    // False also for a program that could not be started; the result then keeps its exit code of
    // -1 and empty texts.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

RunningFake::RunningFake(const QString &program, const QStringList &arguments)
    : m_log(m_folder.filePath(QStringLiteral("fake.log"))) {
    // As scripts/run: standard output and errors into one log, which is read while the fake runs.
    m_process.setStandardOutputFile(m_log);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
}

RunningFake::~RunningFake() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kEndMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString RunningFake::serialPin(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Taken before the log is read, so that a fake found ended still gets one last look at its
        // log.
        const bool running = m_process.state() != QProcess::NotRunning;
        QProcess reader;
        reader.setStandardInputFile(m_log);
        reader.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral("source \"$1\" && fake_serial_pin"),
                      QStringLiteral("bash"),
                      QStringLiteral(VELTARO_PROGRAMS_FILE)});
        if (!reader.waitForFinished(kEndMs))
            return {};
        const QString pin = QString::fromLocal8Bit(reader.readAllStandardOutput()).trimmed();
        // The deadline is only tested after a read, so even a timeout of 0 makes one attempt.
        if (!pin.isEmpty() || !running || deadline.hasExpired())
            return pin;
        QThread::msleep(kPollMs);
    }
}

QString RunningFake::log() const {
    QFile file(m_log);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
