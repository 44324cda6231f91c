#include "switcher/toolkit/status_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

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
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    box->setTextCursor(cursor);
}
