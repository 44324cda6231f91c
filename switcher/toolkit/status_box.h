#pragma once
// The status box of the Switch page of both switcher programs (control 3507): the read-only
// multi-line edit into which the read-all and the reply dispatcher write their progress lines.
// A line is appended at the end of what the box holds, never by setting the whole text again, so
// that a long run of replies costs each line only its own length; and the box holds at most
// kStatusTextLimit characters: a line that would pass the limit empties the box first.
//
// User-interface thread only.
#include <QString>

class QPlainTextEdit;

/// The most characters the status box holds.
inline constexpr int kStatusTextLimit = 30000;

/// Appends text at the end of box, its CR LF line ends shown as line breaks, and keeps the end in
/// view; the box is emptied first when clear is set or when the text would pass kStatusTextLimit.
/// While the user holds text in the box (a selection, or the left button pressed in it) the
/// selection and the view stay as they are, so that the user can copy what they chose.
void AppendToStatusBox(QPlainTextEdit *box, const QString &text, bool clear);
