#include "switcher/toolkit/status_box.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

/// The user holds text in the box: a selection (to copy it), or the left button pressed in it, a
/// selection under way.
bool UserHoldsText(const QPlainTextEdit *box) {
    return box->textCursor().hasSelection() ||
           (box->hasFocus() && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));
}

} // namespace

void AppendToStatusBox(QPlainTextEdit *box, const QString &text, bool clear) {
    if (!box)
        return;
    // The box shows line breaks as the device's texts write them (CR LF).
    QString shown = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.size() > kStatusTextLimit) // more than the box holds: its newest part
        shown = shown.right(kStatusTextLimit);
    // The document counts the paragraph separator after its last line as a character of its own.
    const int held = box->document()->characterCount() - 1;
    if (clear || held + shown.size() > kStatusTextLimit)
        box->clear();
    // The line goes on through a cursor of its own, so that the user's cursor and selection stay.
    const int anchor = box->textCursor().anchor();
    const int position = box->textCursor().position();
    const bool holding = UserHoldsText(box);
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown);
    QTextCursor kept(box->document());
    if (holding) {
        // A selection that reached the end would take the new line in: it keeps what it held, and
        // the view stays where the user is reading.
        if (box->textCursor().anchor() == anchor && box->textCursor().position() == position)
            return;
        kept.setPosition(anchor);
        kept.setPosition(position, QTextCursor::KeepAnchor);
    } else {
        kept.movePosition(QTextCursor::End); // the newest line in view
    }
    box->setTextCursor(kept);
}
