#pragma once
// Drawing the traffic box's new text over what it shows: only the characters between the parts
// both texts share at their start and at their end are replaced, line by line when the number of
// lines stays, so that a poll tick that changes a line or two (the request and its reply) lays out
// and repaints those lines, not the whole box.
#include <QString>

class QPlainTextEdit;

/// Gives the box a document that lays out and repaints only the line an edit within one line
/// changes (see ReplaceChangedText) and keeps no undo history; done once, before the box shows
/// any text.
void SetUpTrafficBox(QPlainTextEdit *box);

/// Makes box show text, given that it shows shown now.
void ReplaceChangedText(QPlainTextEdit *box, const QString &shown, const QString &text);
