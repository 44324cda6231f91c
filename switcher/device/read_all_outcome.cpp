/*
 * Tracks whether a read-all runs and which reads failed; finish and cutShort act only while it
 * runs, so the closing line is written at most once.
 */
#include "switcher/device/read_all_outcome.h"

void ReadAllOutcome::started() {
    m_begun = m_running = true;
    m_failed = false;
    m_named.clear();
}

bool ReadAllOutcome::readFailed(const QString &what) {
    if (!m_running)
        return true;
    m_failed = true;
    if (m_named.contains(what))
        return false;
    m_named << what;
    return true;
}

void ReadAllOutcome::finish() {
    if (m_running)
        close(!m_failed);
}

void ReadAllOutcome::cutShort() {
    if (m_running)
        close(false);
}

void ReadAllOutcome::close(bool succeeded) {
    // Cleared before the callback, so over() is already true while the closing line is written.
    m_running = false;
    if (m_closingLine)
        m_closingLine(succeeded);
}
