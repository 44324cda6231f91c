#include "extender/changed_lines.h"

#include <QList>
#include <QPlainTextEdit>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace {

// Whether the document ends a paragraph at this character (it takes a CR LF pair for one end).
bool endsParagraph(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xfdd0' || c == u'\xfdd1';
}

// The text's lines, as the document makes paragraphs of them.
QList<QStringView> linesOf(const QString &text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!endsParagraph(text[i]))
            continue;
        lines.append(QStringView(text).mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(QStringView(text).mid(start));
    return lines;
}

// The document's characters [from, to) become text.
struct Edit {
    int from = 0;
    int to = 0;
    QString text;
    int delta() const { return int(text.size()) - (to - from); }
};

int startOf(const QTextBlock &block) {
    return block.position();
}

// Where the block's text ends, before its paragraph end.
int endOf(const QTextBlock &block) {
    return block.position() + block.length() - 1;
}

QString joined(const QList<QStringView> &lines, qsizetype from, qsizetype to) {
    QString text;
    for (qsizetype i = from; i < to; ++i) {
        if (i > from)
            text += u'\n';
        text += lines[i];
    }
    return text;
}

// The edits that turn the blocks into the lines, in the order of the document: the lines both
// share at the start and at the end stay; between them each changed line is replaced on its own
// when their number stays, else the lines between are replaced as a whole.
std::vector<Edit> editsFor(const std::vector<QTextBlock> &blocks, const QList<QStringView> &lines) {
    const qsizetype oldCount = qsizetype(blocks.size());
    const qsizetype newCount = lines.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && blocks[size_t(head)].text() == lines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           blocks[size_t(oldCount - 1 - tail)].text() == lines[newCount - 1 - tail])
        ++tail;
    const qsizetype oldEnd = oldCount - tail;
    const qsizetype newEnd = newCount - tail;
    std::vector<Edit> edits;
    if (oldEnd - head == newEnd - head) {
        for (qsizetype i = head; i < oldEnd; ++i) {
            const QTextBlock &block = blocks[size_t(i)];
            if (block.text() != lines[i])
                edits.push_back({startOf(block), endOf(block), lines[i].toString()});
        }
    } else if (oldEnd == head) { // lines added
        if (head > 0) {
            const int at = endOf(blocks[size_t(head - 1)]);
            edits.push_back({at, at, u'\n' + joined(lines, head, newEnd)});
        } else {
            edits.push_back({0, 0, joined(lines, head, newEnd) + u'\n'});
        }
    } else if (newEnd == head) { // lines taken away, with the paragraph ends between them
        if (head > 0)
            edits.push_back({endOf(blocks[size_t(head - 1)]), endOf(blocks[size_t(oldEnd - 1)]), QString()});
        else
            edits.push_back({0, startOf(blocks[size_t(oldEnd)]), QString()});
    } else {
        edits.push_back(
            {startOf(blocks[size_t(head)]), endOf(blocks[size_t(oldEnd - 1)]), joined(lines, head, newEnd)});
    }
    return edits;
}

} // namespace

void ShowChangedLines(QPlainTextEdit *box, const QString &text) {
    QTextDocument *document = box->document();
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        blocks.push_back(block);
    const std::vector<Edit> edits = editsFor(blocks, linesOf(text));
    if (edits.empty())
        return;

    // The user's selection: kept when no edit reaches into it, with its ends moved by the edits
    // before them (an edit that adds text where the selection begins lies before it, one that adds
    // text where it ends lies after it).
    const QTextCursor selection = box->textCursor();
    const bool selected = selection.hasSelection();
    const bool forward = selection.anchor() <= selection.position();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    bool kept = true;
    int newStart = start;
    int newEnd = end;
    for (const Edit &edit : edits) {
        kept = kept && (end <= edit.from || start >= edit.to);
        if (edit.to <= start)
            newStart += edit.delta();
        if (edit.to <= end && edit.from < end)
            newEnd += edit.delta();
    }

    // From the last to the first, so that each edit's places are still those of the document.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        cursor.setPosition(edit->from);
        cursor.setPosition(edit->to, QTextCursor::KeepAnchor);
        if (edit->text.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(edit->text);
    }
    cursor.endEditBlock();

    if (!selected)
        return;
    // The box's own cursor moved with the edits as Qt moves cursors, which may take in added text.
    QTextCursor shown = box->textCursor();
    if (!kept) {
        shown.clearSelection();
        box->setTextCursor(shown);
        return;
    }
    const int anchor = forward ? newStart : newEnd;
    const int position = forward ? newEnd : newStart;
    if (shown.anchor() == anchor && shown.position() == position)
        return;
    shown.setPosition(anchor);
    shown.setPosition(position, QTextCursor::KeepAnchor);
    box->setTextCursor(shown);
}
