/*
 * Holds replaced page widgets and deletes each one once the boxes it waits for have closed and the
 * event loop is back at the window's depth. retire() only stores a page; reap() deletes what may
 * go and ends in watch(), which sets the event filters and connections from what is left. Those
 * signals lead back to reap(), directly from the dispatcher or through queueReap(). A newly
 * retired page is therefore not watched for until a reap() has run.
 */
#include "switcher/shell/retired_pages.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

int loopLevelNow() {
    return QThread::currentThread()->loopLevel();
}

bool isOpen(const QPointer<QWidget> &box) {
    return !box.isNull() && box->isVisible();
}

} // namespace

RetiredPages::RetiredPages(QObject *parent) : QObject(parent), m_windowLoopLevel(loopLevelNow()) {}

// Pages go here even if their boxes are still open. One already deleted elsewhere reads as null,
// and deleting null does nothing.
RetiredPages::~RetiredPages() {
    watchLoopWakeUps(false);
    for (const Retired &retired : std::as_const(m_pages))
        delete retired.page.data();
}

RetiredPages::Boxes RetiredPages::openBoxes() {
    Boxes boxes;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && (window->isModal() || window->windowType() == Qt::Popup))
            boxes.append(window);
    }
    return boxes;
}

void RetiredPages::retire(QWidget *page, const Boxes &boxesOpen) {
    if (page != nullptr)
        m_pages.append({page, boxesOpen});
}

void RetiredPages::reap() {
    m_reapQueued = false;
    // Below the window's own loop, the code that opened a box may still be waiting for it.
    const bool noBoxLoop = loopLevelNow() <= m_windowLoopLevel;
    // Taken out first: a page's going may retire others.
    QList<Retired> pages = std::exchange(m_pages, {});
    QList<Retired> waiting;
    for (Retired &retired : pages) {
        if (retired.page.isNull())
            continue;
        // Boxes only ever drop out of the list: one that has hidden is not waited for again if it
        // is shown later.
        retired.boxes.removeIf([](const QPointer<QWidget> &box) { return !isOpen(box); });
        // With the window's loop at level 1 and a box's loop at level 2, a page whose box has just
        // hidden still waits at level 2 and goes at level 1.
        if (retired.boxes.isEmpty() && noBoxLoop)
            delete retired.page.data();
        else
            waiting.append(retired);
    }
    // Pages retired during the deletions above are in m_pages by now; they line up behind the
    // older ones and are examined at the next reap.
    m_pages = waiting + m_pages;
    watch();
}

qsizetype RetiredPages::waiting() const {
    return std::count_if(
        m_pages.begin(), m_pages.end(), [](const Retired &retired) { return !retired.page.isNull(); });
}

void RetiredPages::watch() {
    Boxes boxes;
    bool onlyLoopsLeft = false;
    for (const Retired &retired : std::as_const(m_pages)) {
        // A page with no boxes left has no hiding to wait for, so a single one is enough to need
        // the wake-ups.
        onlyLoopsLeft = onlyLoopsLeft || retired.boxes.isEmpty();
        for (const QPointer<QWidget> &box : retired.boxes) {
            if (!boxes.contains(box))
                boxes.append(box);
        }
    }
    // Only the difference from the last call is changed, so a box that several pages wait for
    // keeps one filter and one connection.
    for (const QPointer<QWidget> &box : std::as_const(m_watchedBoxes)) {
        if (!box.isNull() && !boxes.contains(box)) {
            box->removeEventFilter(this);
            disconnect(box, &QObject::destroyed, this, &RetiredPages::queueReap);
        }
    }
    for (const QPointer<QWidget> &box : std::as_const(boxes)) {
        if (!m_watchedBoxes.contains(box)) {
            box->installEventFilter(this);
            connect(box, &QObject::destroyed, this, &RetiredPages::queueReap);
        }
    }
    m_watchedBoxes = boxes;
    watchLoopWakeUps(onlyLoopsLeft);
}

void RetiredPages::watchLoopWakeUps(bool on) {
    // A disconnected handle tests false, which lets a later call connect again.
    if (!on) {
        disconnect(m_aboutToBlock);
        disconnect(m_awake);
        return;
    }
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (dispatcher == nullptr || m_aboutToBlock)
        return;
    // Each wake-up comes from the event loop itself, with nothing of a page or a box on the stack
    // above it: a page may go there once the loop is the window's own.
    m_aboutToBlock = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &RetiredPages::reap);
    m_awake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, &RetiredPages::reap);
}

bool RetiredPages::eventFilter(QObject *watched, QEvent *event) {
    const auto isWatched = [watched](const QPointer<QWidget> &box) { return box.data() == watched; };
    if (event->type() == QEvent::Hide && std::any_of(m_watchedBoxes.begin(), m_watchedBoxes.end(), isWatched))
        queueReap();
    return false;
}

// Several boxes hiding together share one queued reap. reap() clears the flag on entry, so a
// hiding during its deletions queues another.
void RetiredPages::queueReap() {
    if (m_reapQueued)
        return;
    m_reapQueued = true;
    QMetaObject::invokeMethod(this, &RetiredPages::reap, Qt::QueuedConnection);
}
