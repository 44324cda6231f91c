/*
 * Counts paint events by installing itself as an event filter on the watched widgets and keeping
 * one number for each in a hash. The filter only looks: it passes the event on, so widgets paint
 * as usual.
 */
#include "testkit/paint_counter.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

PaintCounter::PaintCounter(std::initializer_list<QWidget *> widgets) {
    for (QWidget *widget : widgets)
        watch(widget);
}

void PaintCounter::watch(QWidget *widget) {
    // Watching a widget again sets its count back to 0; it is not counted twice, as Qt keeps a
    // filter object once per watched object.
    m_counts.insert(widget, 0);
    widget->installEventFilter(this);
}

int PaintCounter::count(const QWidget *widget) const {
    return m_counts.value(widget);
}

int PaintCounter::total() const {
    int sum = 0;
    for (const int n : m_counts)
        sum += n;
    return sum;
}

// Sorted because a hash has no fixed order. A widget without an object name appears under its
// class name, such as "QLabel=2".
QString PaintCounter::painted() const {
    QStringList names;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        if (it.value() == 0)
            continue;
        const QString name = it.key()->objectName();
        names << QStringLiteral("%1=%2")
                     .arg(name.isEmpty() ? QString::fromLatin1(it.key()->metaObject()->className()) : name)
                     .arg(it.value());
    }
    names.sort();
    return names.join(u' ');
}

void PaintCounter::reset() {
    for (int &n : m_counts)
        n = 0;
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint) {
        const auto it = m_counts.find(watched);
        if (it != m_counts.end())
            ++*it;
    }
    return QObject::eventFilter(watched, event);
}

// Runs several rounds because handling one event can post another, such as a layout change that
// leads to a repaint.
void FlushPaints() {
    // An update() posts an UpdateRequest to the window; handling it paints the dirty region.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}
