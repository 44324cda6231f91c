#include "extender/traffic_view.h"

#include "platform/form_control.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextCursor>

TrafficView::TrafficView(QWidget *parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TrafficView::showLatest);
}

void TrafficView::showTraffic(const QString &text) {
    m_latest = text;
    showLatest();
}

void TrafficView::mousePressEvent(QMouseEvent *event) {
    followLeftButton(event); // before the press takes the old selection away
    QPlainTextEdit::mousePressEvent(event);
}

void TrafficView::mouseReleaseEvent(QMouseEvent *event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    followLeftButton(event);
    showLatest(); // a click without a drag leaves no selection
}

void TrafficView::focusOutEvent(QFocusEvent *event) {
    // A box that opens during a drag takes the release with it: the button is no longer held here.
    m_leftButton = false;
    // The user who goes on elsewhere in the window leaves no selection behind to hold the box; a
    // context menu or another window keeps it for the copy, as a line edit's does.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QPlainTextEdit::focusOutEvent(event);
    showLatest();
}

void TrafficView::followLeftButton(const QMouseEvent *event) {
    m_leftButton = event->buttons().testFlag(Qt::LeftButton);
}

bool TrafficView::userHoldsText() const {
    return m_leftButton || textCursor().hasSelection();
}

void TrafficView::showLatest() {
    if (m_latest == m_shown || userHoldsText())
        return;
    m_shown = m_latest;
    setPlainText(Forms::toQtLineBreaks(m_shown));
}
