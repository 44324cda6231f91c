#pragma once
// Showing a new text in a read-only plain text box by replacing only the lines that changed, so
// that a text equal to the shown one changes nothing (and repaints nothing), and the lines that
// stay keep what the user did with them.
//
// A selection the user made either follows its lines or ends: it stays on the same characters
// when no replaced line lies inside it (moved with its lines when lines before it were added or
// taken away), and is taken away when one does.  It never comes to cover other text.
//
// User-interface thread only.
#include <QString>

class QPlainTextEdit;

/// Makes the box show text, lines separated by '\n', replacing only its lines that differ.
void ShowChangedLines(QPlainTextEdit *box, const QString &text);
