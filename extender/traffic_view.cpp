#include "extender/traffic_view.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// The traffic box's document layout.  The plain layout takes the position of an edit plus the
// characters it removed and added as the edit's end, so a line's text replaced by a longer one
// than what follows it in the line counts as a change across lines, and the whole box is laid out
// and painted again.  An edit known to stay within its line is handed on as the change of one
// character at its position, which it is as far as that rule goes: that line alone is laid out and
// painted.
class TrafficLayout : public QPlainTextDocumentLayout {
  public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    /// The edits made meanwhile neither remove nor add a line break.
    bool withinLine = false;

  protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override {
        if (withinLine)
            QPlainTextDocumentLayout::documentChanged(from, 0, 1);
        else
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};

// Replaces the characters of shown that differ from text, between the parts both share at their
// start and at their end, with one edit; from is the document position where shown begins.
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
    const qsizetype added = text.size() - tail - head;
    const qsizetype removed = shown.size() - tail - head;
    if (added == 0 && removed == 0)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(from + int(head));
    cursor.setPosition(from + int(head + removed), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, added).toString());
}

// Whether the text holds a character other than the line feed that the document takes for the
// end of a paragraph (a lone CR, the paragraph separator, the frame marks).
bool breaksParagraphs(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xfdd0' || c == u'\xfdd1';
    });
}

} // namespace

void SetUpTrafficBox(QPlainTextEdit *box) {
    auto *document = new QTextDocument(box);
    document->setUndoRedoEnabled(false);
    document->setDocumentLayout(new TrafficLayout(document));
    document->setDefaultFont(box->font());
    box->setDocument(document);
}

void ReplaceChangedText(QPlainTextEdit *box, const QString &shown, const QString &text) {
    QTextDocument *document = box->document();
    // Each edit lays its line out; the cursor's place and the paint that follow use that layout
    // when it is kept, rather than shaping the line again for each.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->cacheEnabled())
            block.layout()->setCacheEnabled(true);
    }
    // A document position counts one per character and one per line break, as the plain text does.
    // With as many lines as before, each line that changed is replaced on its own: the box lays out
    // and repaints those lines only.  A change across lines makes it lay out and repaint the whole
    // box.
    const QList<QStringView> oldLines = QStringView(shown).split(u'\n');
    const QList<QStringView> newLines = QStringView(text).split(u'\n');
    if (oldLines.size() != newLines.size()) {
        replaceDifference(document, 0, shown, text);
        return;
    }
    auto *layout = dynamic_cast<TrafficLayout *>(document->documentLayout());
    if (layout && !breaksParagraphs(shown) && !breaksParagraphs(text))
        layout->withinLine = true;
    int from = 0;
    for (qsizetype i = 0; i < oldLines.size(); ++i) {
        replaceDifference(document, from, oldLines.at(i), newLines.at(i));
        from += int(newLines.at(i).size()) + 1; // the line as it is now, and its break
    }
    if (layout)
        layout->withinLine = false;
}
