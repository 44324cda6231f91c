#pragma once
// What a text box or a button drew, read back from its picture as a person reads it off the screen:
// the frame drawn round it (a text box's border, a button's outline), the marks of its text inside
// that frame (each a patch of touching pixels that stands out from the background), the "…" that
// ends a shortened line and the text cursor of a text box being typed in.
//
// User-interface thread only.
#include <QList>
#include <QRect>

#include <optional>

class QWidget;

struct DrawnText {
    /// Inside the frame drawn round the widget: the pixels after the frame's lines on each side (the
    /// whole picture where no frame is drawn).
    QRect inside;
    /// The box round each mark inside the frame, from left to right; a frame's rounded corners
    /// reach two pixels in and are no mark.
    QList<QRect> marks;
    /// The widget's line of text is this high.
    int lineHeight = 0;
    /// For each column inside the frame, from inside.left(): the longest run of marked pixels one
    /// above another (empty where the column has none).
    QList<QRect> columnRuns;

    /// The box round every mark; empty when the widget drew no text.
    QRect ink() const;
    /// How many pixels of background stand between the text and the frame on its nearer side (left
    /// or right); -1 when no text was drawn.
    int sideMargin() const;
    /// The text ends with "…": its three rightmost marks are dots, side by side, standing on the
    /// baseline of a letter of the same line.
    bool endsWithEllipsis() const;
    /// A text cursor: a column marked from top to bottom of a line of text, taller than any
    /// letter.  Its box, or none.
    std::optional<QRect> caret() const;
};

/// What the widget draws now, as its own painting renders it.  With a part, what it draws there
/// alone, in the part's coordinates, the part taken as the room of its text inside any frame (a
/// drop-down list's text field, between its frame and its arrow).
DrawnText ReadDrawnText(QWidget *widget, const QRect &part = QRect());

/// What a text box draws once it shows its text cursor, which blinks; none when no cursor showed
/// before the deadline.  With a part, what it draws there (a box without a frame: its whole rect).
std::optional<DrawnText> WaitForCaret(QWidget *box, int timeoutMs = 3000, const QRect &part = QRect());

/// A text box being typed in draws its whole text, not shortened, with the text cursor standing
/// after the last letter.  With a part, what it draws there.
void ExpectTypedTextWithCaretAtItsEnd(QWidget *box, const QRect &part = QRect());
