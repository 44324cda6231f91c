/*
 * Records window sizes through an event filter on the application object, which sees each event
 * before its receiver does. A window's first Show opens its entry, and the Resize events after
 * that extend it; the readers only look entries up. The application object must exist before a
 * watch is made.
 */
#include "testkit/window_size_watch.h"

#include <QApplication>
#include <QResizeEvent>
#include <QStringList>
#include <QWidget>

WindowSizeWatch::WindowSizeWatch() {
    qApp->installEventFilter(this);
}

WindowSizeWatch::~WindowSizeWatch() {
    qApp->removeEventFilter(this);
}

QSize WindowSizeWatch::shownSize(const QWidget *window) const {
    return m_seen.value(window).shown;
}

QList<QSize> WindowSizeWatch::laterSizes(const QWidget *window) const {
    return m_seen.value(window).later;
}

QString WindowSizeWatch::story(const QWidget *window) const {
    // A window without an entry reads as "-1x-1", the measures of a default QSize.
    const Seen seen = m_seen.value(window);
    QStringList sizes;
    for (const QSize &size : QList<QSize>{seen.shown} + seen.later)
        sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return sizes.join(QStringLiteral(" -> "));
}

bool WindowSizeWatch::eventFilter(QObject *watched, QEvent *event) {
    const auto *widget = qobject_cast<const QWidget *>(watched);
    if (widget && widget->isWindow()) {
        if (event->type() == QEvent::Show && !m_seen.contains(widget)) {
            m_seen.insert(widget, {widget->size(), {}});
        } else if (event->type() == QEvent::Resize && m_seen.contains(widget)) {
            Seen &seen = m_seen[widget];
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            // Shown at 300x200, then resized to 300x200 and 400x200, a window gains only 400x200.
            if (size != (seen.later.isEmpty() ? seen.shown : seen.later.last()))
                seen.later << size;
        }
    }
    return QObject::eventFilter(watched, event);
}
