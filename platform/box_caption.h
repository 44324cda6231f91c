#pragma once
// A box as wide as its caption.  A box sizes itself to its text, and the window frame then cuts a
// longer caption ("Matrix Switcher" over a short "OK" text) to a few letters; the caption also
// needs room for the frame's icon and its three buttons.
//
// User-interface thread only.
#include <QString>

class QDialog;

namespace Forms {

/// Width in pixels a window frame needs to show this caption whole: the caption in a bold face of
/// the application's font, and room for the frame's icon and three caption buttons.
int CaptionRoom(const QString &caption);

/// Makes the box (a message or input box) at least CaptionRoom(its window title) wide.  Call it
/// once the box has its title, text and buttons.
void WidenBoxForCaption(QDialog *box);

} // namespace Forms
