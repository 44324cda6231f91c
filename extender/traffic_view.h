#pragma once
// Drawing the traffic box's new text over what it shows: only the characters between the parts
// both texts share at their start and at their end are replaced, so that a poll tick that changes
// one line lays out and repaints that line, not the whole box.
#include <QString>

class QPlainTextEdit;

/// Makes box show text, given that it shows shown now.  The box keeps no undo history.
void ReplaceChangedText(QPlainTextEdit *box, const QString &shown, const QString &text);
