/*
 * Keeps the last sent entry in m_sent and makes the list follow it, with the list's signals
 * blocked in choose so that listeners do not take these moves for user choices.
 */
#include "switcher/toolkit/sent_list_choice.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

void SentListChoice::send(QComboBox *list, const std::function<bool(int entry)> &send) {
    if (!list || list->currentIndex() < 0)
        return;
    const int chosen = list->currentIndex();
    // The send may show a box, over which the page can be laid out anew and this list go.
    const QPointer<QComboBox> shown(list);
    choose(list, m_sent);
    if (!send(chosen))
        return;
    // Recorded even when the list is gone by now, so that a list made in its place can show it
    // through filled.
    m_sent = chosen;
    if (shown)
        choose(shown, chosen);
}

void SentListChoice::show(QComboBox *list, int entry) {
    if (!list || entry < 0 || entry >= list->count())
        return;
    choose(list, entry);
    m_sent = entry;
}

void SentListChoice::filled(QComboBox *list) {
    if (!list)
        return;
    choose(list, m_sent < list->count() ? m_sent : 0);
    // An empty list has index -1; m_sent then becomes 0 and stays a non-negative entry.
    m_sent = std::max(list->currentIndex(), 0);
}

void SentListChoice::choose(QComboBox *list, int entry) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(entry < list->count() ? entry : -1);
}
