#include "extender/traffic_view.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Replaces the characters of one line of shown that differ from text, between the parts both
// share at their start and at their end; from is the document position where the line begins.
// The box lays out and repaints only the line an edit changes, as long as the edit's position plus
// the characters it removed and added stays within that line: the new characters are inserted in
// front of the old ones, which are then removed in pieces that keep to that rule.
void replaceDifference(QTextDocument *document, int from, QStringView shown, QStringView text) {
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
    const int added = int(text.size() - tail - head);
    int removed = int(shown.size() - tail - head);
    QTextCursor cursor(document);
    int at = from + int(head);
    if (added > 0) {
        cursor.setPosition(at);
        cursor.insertText(text.mid(head, added).toString());
        at += added;
    }
    while (removed > 0) {
        int piece = std::clamp((removed + int(tail) + 1) / 2, 1, removed);
        if (piece < removed && document->characterAt(at + piece - 1).isHighSurrogate())
            ++piece;
        cursor.setPosition(at);
        cursor.setPosition(at + piece, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        removed -= piece;
    }
}

} // namespace

void ReplaceChangedText(QPlainTextEdit *box, const QString &shown, const QString &text) {
    QTextDocument *document = box->document();
    document->setUndoRedoEnabled(false);
    // A document position counts one per character and one per line break, as the plain text does.
    // With as many lines as before, each line that changed is replaced on its own: the box lays out
    // and repaints those lines only (a change across lines makes it repaint the whole box).
    const QList<QStringView> oldLines = QStringView(shown).split(u'\n');
    const QList<QStringView> newLines = QStringView(text).split(u'\n');
    if (oldLines.size() != newLines.size()) {
        replaceDifference(document, 0, shown, text);
        return;
    }
    int from = 0;
    for (qsizetype i = 0; i < oldLines.size(); ++i) {
        replaceDifference(document, from, oldLines.at(i), newLines.at(i));
        from += int(newLines.at(i).size()) + 1; // the line as it is now, and its break
    }
}
