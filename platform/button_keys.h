#pragma once
// Return and Space on buttons.  Qt presses the button that has the keyboard with Space (a check
// box or option button changes with it), and with Return a push button only where it is a dialog's
// default or auto-default one: not on a plain window, as the switchers' pages are, nor on a form,
// whose buttons are no auto-default ones (form.h).  A window gives the keyboard to a button when it
// opens, and Qt moves it on to the next button when a panel is built again, without a focus frame:
// Return or Space would then press a button the user never chose and send its command.
//
// Here Return and Space press a button once the user chose it (chosen_controls.h): clicked it,
// reached it with Tab, Shift+Tab or its shortcut; Return a push button, in every window of every
// program.  A click on a button and Return press it again; Tab and Return press the button Tab
// reached.  On a button the user has not chosen the key goes on to the window, as a key the button
// does not use: Return in a dialog presses the dialog's default button as Qt does (a message box's
// OK), and Return on that default button itself presses it whoever gave it the keyboard.  Return in
// a text box or list, and every other key, is left as it was.
//
// User-interface thread only.

namespace Forms {

/// Makes the whole application press a button the user chose with Return and Space, and pass them
/// over one the user has not chosen (see above).  Once; a later call keeps it.  Called by each
/// program's start-up (program_start.h) and by every form (form.h).
void PassKeysOverUnchosenButtons();

} // namespace Forms
