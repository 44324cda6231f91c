#pragma once
// The mouse wheel and the controls that set a value: drop-down lists, spin boxes, sliders, dials and
// scroll bars standing alone on a form (a time-out, a temperature).
// Qt lets such a control take every wheel turn over it and change its value, and gives it the
// keyboard for it, even when the user never chose it; on a page that scrolls, a list sliding under a
// resting pointer would then change a device setting.  Here a wheel turn over such a control the
// user has not chosen goes on to what lies under it (the page or dialog scrolls, a page turns its
// port pages), and the control neither changes nor takes the keyboard.
//
// Having the keyboard is not having been chosen (chosen_controls.h): the control a window gives the
// keyboard when it opens, one Qt moves it on to, or one the program gives it, is the program's
// choice.  Once the user chose it (a click, Tab or Shift+Tab, a shortcut, typing), the wheel works
// on it as usual.  An open drop-down list scrolls as usual, and the scroll bars of a scrolled page,
// list or text box, which only scroll, keep the wheel always.
//
// User-interface thread only.

namespace Forms {

/// Makes the whole application pass a wheel turn over an unchosen value control on (see above).
/// Once; a later call keeps it.  Called by each program's start-up (program_start.h).
void PassWheelOverUnchosenControls();

} // namespace Forms
