#include "extender/traffic_view.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void ReplaceChangedText(QPlainTextEdit *box, const QString &shown, const QString &text) {
    box->document()->setUndoRedoEnabled(false);
    // A document position counts one per character and one per line break, as the plain text does.
    const qsizetype shared = std::min(shown.size(), text.size());
    qsizetype head = 0;
    while (head < shared && shown[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shared - head && shown[shown.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    // Never between the two halves of a character outside the basic plane.
    if (head > 0 && text[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate())
        --tail;
    QTextCursor cursor(box->document());
    cursor.setPosition(int(head));
    cursor.setPosition(int(shown.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - tail - head));
}
