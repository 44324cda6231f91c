#pragma once
// Whether a control shows its whole text, and making it do so.
//
// A control's text is its caption (labels, buttons, check boxes, option buttons), a frame's title
// or a list's shown entry.  The width it needs is the text's advance in the control's own font;
// the width it has is what the control's decoration (frame, indicator, drop-down arrow) leaves.
// A push button's caption and a list's entry also need the style's button margin, so that they
// keep clear of the button's frame and the drop-down arrow; a push button's caption, besides,
// keeps kButtonTextRoom pixels of the button on either side of what it draws.
//
// FitCaptions makes every text of a window fit where the designed places are too small for the
// installed fonts or a translation: a control grows into free room of its container (to the left
// for a right-aligned label, else to the right; a label stops kLabelGap short of a field it
// names, and a control kFrameGap short of the border of the frame it stands in); a frame whose
// title does not fit and a window grow likewise when nothing stands beside them; only where no room
// exists is the text elided, and the control's tool tip then shows it whole.  Then a box that
// reaches under a neighbour's beyond the text it shows gives way (text_box_trim.h).  It may run
// again after the window changed: an elided text is fitted anew from its whole text.
//
// User-interface thread only.
#include <QRect>
#include <QString>

class QComboBox;
class QWidget;

namespace Forms {

/// The text of a control and the room it has, in pixels of the control.
struct TextFit {
    bool hasText = false; ///< false: no text to fit (pictures, edits, empty captions, rich text)
    int needed = 0;       ///< width the text takes, with the margin it keeps
    int available = 0;    ///< width the control gives it
    int neededHeight = 0; ///< height of the text's lines
    int availableHeight = 0;
    QRect textRect; ///< where the text draws (blank lines left out), in the control's own coordinates

    bool fits() const { return !hasText || (needed <= available && neededHeight <= availableHeight); }
};

/// The text of a label, button, check box, option button, frame title or list entry.
TextFit MeasureText(const QWidget *control);

/// Entry `index` of the list as its box would show it once chosen.
TextFit MeasureListEntry(const QComboBox *list, int index);

/// The narrowest width at which the list's box shows each of its entries whole once chosen (0 for
/// a list without a text entry); for a layout that gives a list the room its entries need.
int ListWidthForEntries(const QComboBox *list);

/// The gap, in pixels, a label's text keeps from the field it names beside it; closer, the two
/// seem to run together (the programs' designed forms keep at least this much).
inline constexpr int kLabelGap = 3;

/// The clear pixels a control keeps from the border lines of the frame it stands in, and a frame's
/// title from any border line beside it: at one or two, the line seems to run into the text or
/// into the control's own outline, and the two read as one double line.
inline constexpr int kFrameGap = 3;

/// The pixels a push button keeps between each side of its outline and what its caption draws:
/// at three or four the caption seems pressed against the outline, which takes one of them.
inline constexpr int kButtonTextRoom = 6;

/// Whether the control is a field a label names: an edit, a list, a spin box, a slider, a text or
/// item view, or a field made of several (an address edit, which hands its focus on).
bool IsField(const QWidget *control);

/// The field a label names where the layout puts them side by side: the nearest shown field of
/// its container to the right of its text, on the rows of its text; null when there is none.
QWidget *FieldBeside(const QWidget *label);

/// Whether the widget is a child that FitCaptions and the fit check look into; the inner parts of
/// lists, edits, spin boxes and scroll areas are not.
bool IsInnerPart(const QWidget *widget);

/// Makes every text of the window and its containers fit (see above).
void FitCaptions(QWidget *window);

/// FitCaptions for one container of the window and what it holds, with the same room to grow (up
/// to the window's edges, and the window itself).  The container may be hidden: a page built after
/// the window was shown comes out as FitCaptions would have made it with the window.
void FitCaptionsIn(QWidget *container, QWidget *window);

/// Widens the control to the right, to at most maxWidth pixels, until its whole text fits; for a
/// layout that places other controls after it.  Elides nothing.
void WidenForCaption(QWidget *control, int maxWidth);

/// The text a control was given before FitCaptions elided it; a null string when it shows whole.
/// Language files and templates read this, never the elided text.
QString WholeText(const QWidget *control);

/// The control's own tool tip, without the whole text FitCaptions put in front of it.
QString OwnToolTip(const QWidget *control);

/// Gives the control its own tool tip; an elided control keeps its whole text in front of it.
void SetOwnToolTip(QWidget *control, const QString &tip);

/// Forgets an elision before the program gives the control a new text: its own tool tip returns.
void ForgetElision(QWidget *control);

} // namespace Forms
