#pragma once
// The fit check's rule for shortened texts (testkit/fit_check.h runs it with its others): no
// designed text shows shortened.  Two kinds are told:
//  - a caption the caption fitting shortened with "…" for want of room (platform/caption_fit.h): a
//    label's, a button's or a frame's text, whole only in its tool tip;
//  - an entry of a table or tree view, or a column title of its header, that its column is too
//    narrow or too low for: Qt draws it shortened with "…", or cut off where the view elides
//    nothing.  A list view's entries take the width they need: the list scrolls sideways.
// A third kind is told on its own (CheckDropDownEntries): an entry of a drop-down list that the list's
// box cuts off once the user chooses it.  Every entry counts, not only the one the list shows now
// (a list the device has not filled in yet shows none); a list the user types into is left out.
// A text the program shortens on purpose where it draws it (a user's name in a cell or a button
// drawn for it) is no caption of the layout and is not looked at.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace FitCheck {

/// Reports each shortened text among the shown controls through report(control, what).
void CheckShortened(const QList<QWidget *> &controls,
                    const std::function<void(const QWidget *, const QString &)> &report);

/// Reports each entry of the shown drop-down lists that its list would show cut off.
void CheckDropDownEntries(const QList<QWidget *> &controls,
                          const std::function<void(const QWidget *, const QString &)> &report);

} // namespace FitCheck
