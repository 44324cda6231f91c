/*
 * Reads the fault options from a command line and later carries out the two that depend on time.
 * take() fills the fields; onTick(), called again and again with the time since the start,
 * compares it with them and keeps in m_nextGarbageMs and m_hungUp what was already done.
 */
#include "testkit/fault_options.h"

bool FaultOptions::take(QStringList &arguments, QString &error) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &option = arguments.at(i);
        int *number = option == u"--slow"      ? &slowMs
                      : option == u"--partial" ? &pieces
                      : option == u"--garbage" ? &garbageEverySeconds
                      : option == u"--hang-up" ? &hangUpAfterSeconds
                                               : nullptr;
        if (option == u"--silent") {
            silent = true;
        } else if (number) {
            bool ok = false;
            *number = i + 1 < arguments.size() ? arguments.at(i + 1).toInt(&ok) : 0;
            // A missing number leaves ok false and is refused here too; arguments is then still
            // unchanged, as kept replaces it only at the end.
            if (!ok || *number < 1) {
                error = option + QStringLiteral(" needs a number of 1 or more");
                return false;
            }
            ++i;
        } else {
            kept.append(option);
        }
    }
    arguments = kept;
    return true;
}

void FaultOptions::onTick(qint64 elapsedMs,
                          const std::function<void(const QByteArray &)> &send,
                          const std::function<void()> &hangUp) {
    // Comes before the garbage, so that none is sent once the line is hung up.
    if (hangUpAfterSeconds > 0 && !m_hungUp && elapsedMs >= hangUpAfterSeconds * 1000LL) {
        m_hungUp = true;
        hangUp();
    }
    if (garbageEverySeconds <= 0 || m_hungUp)
        return;
    if (m_nextGarbageMs < 0)
        m_nextGarbageMs = garbageEverySeconds * 1000LL;
    if (elapsedMs >= m_nextGarbageMs) {
        send(garbage());
        // Counted from the due time, not from the tick, so late ticks add no drift: with 2
        // seconds, a tick at 2030 sends and the next is due at 4000.
        m_nextGarbageMs += garbageEverySeconds * 1000LL;
    }
}

QByteArray FaultOptions::garbage() {
    // The bytes contain a zero, so the length comes from sizeof, less the closing zero of the
    // literal.
    static const char bytes[] = "{{\xFF\x00\x7F}}\r\n?? NOISE \x1B[0m\r";
    return QByteArray(bytes, sizeof bytes - 1);
}

const char *FaultOptions::help() {
    return "faults:\n"
           "  --silent          answers nothing\n"
           "  --slow MS         answers MS milliseconds late\n"
           "  --partial N       sends each answer in N pieces, a few milliseconds apart\n"
           "  --garbage SEC     every SEC seconds sends bytes nobody asked for\n"
           "  --hang-up SEC     SEC seconds after the start closes the line, as a device switched off\n";
}
