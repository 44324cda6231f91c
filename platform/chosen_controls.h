#pragma once
// Which controls the user chose.  A window gives the keyboard to a control when it opens, and Qt
// moves it on to the next control when the one that had it is hidden or disabled (a panel built
// again); the program may give it to one too.  None of these is the user's choice, and none is
// drawn with a focus frame, yet the control then takes what the keyboard and the wheel do: a turn
// of the wheel would change a list, Return or Space would press a button and send a command.
//
// Having the keyboard is not having been chosen.  The user chooses a control by clicking it,
// reaching it with Tab or Shift+Tab (or an arrow key that moves the keyboard between buttons) or a
// shortcut, or typing into it (a modifier key alone is no typing, and a button is pressed by keys,
// not typed into).  It stays chosen while the keyboard only goes away to come back: to another
// window (a window switch, a message box over its own) or a pop-up (its own drop-down list, a
// menu).  The keyboard leaving it otherwise, or its window closing, makes it unchosen again.
//
// What each kind of control lets the user do only once chosen is in wheel_guard.h (the wheel over
// lists, spin boxes and sliders) and button_keys.h (Return and Space on buttons).
//
// User-interface thread only.
class QWidget;

namespace Forms {

/// Starts noting, for the whole application, which controls the user chooses.  Once; a later call
/// keeps it.
void WatchWhatTheUserChooses();

/// Whether the user chose this control (through its focus proxy, the widget that takes its
/// keyboard) and it still counts as chosen.  What the user did before the watch started (here at
/// the latest) is not known: no control counts as chosen for it.
bool ChosenByTheUser(const QWidget *control);

} // namespace Forms
