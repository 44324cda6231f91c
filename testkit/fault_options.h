#pragma once
// The faults a fake device shows when a person chooses them on its command line, so that a
// program can be tried against a misbehaving device without writing code:
//
//   --silent          answers nothing
//   --slow MS         answers MS milliseconds late
//   --partial N       sends each answer in N pieces, a few milliseconds apart
//   --garbage SEC     every SEC seconds sends bytes nobody asked for
//   --hang-up SEC     SEC seconds after the start closes the line, as a device switched off
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct FaultOptions {
    bool silent = false;
    int slowMs = 0;
    int pieces = 0;
    int garbageEverySeconds = 0;
    int hangUpAfterSeconds = 0;

    /// Takes the fault options out of arguments (the others stay, in order); false, with the
    /// reason in error, for an option without its number or with a number below 1.
    bool take(QStringList &arguments, QString &error);

    /// Called by the fake's main loop on each tick: sends the garbage and hangs up when due.
    void onTick(qint64 elapsedMs,
                const std::function<void(const QByteArray &)> &send,
                const std::function<void()> &hangUp);

    /// The bytes sent as garbage: a broken frame start, control bytes and text.
    static QByteArray garbage();

    /// The lines of --help that describe the options.
    static const char *help();

  private:
    qint64 m_nextGarbageMs = -1;
    bool m_hungUp = false;
};
