#pragma once
// What every program does first, before and right after it makes its application object.
#include <QStringList>

namespace Forms {

/// Lets every thread share one heap (malloc_arenas.h), which must come before any thread starts.
/// Called once, first thing in a program's start-up function.
void BeforeApplicationObject();

/// For a program whose steady work is a small repaint every poll tick: the X server gets each
/// repaint's pixels over the connection, not from memory shared with it.  Shared memory makes each
/// repaint of a place drawn before wait for the server to have read it (a round trip, two more
/// wake-ups of the program); a few kilobytes sent cost less.  Measured on the extender idle,
/// polling: half the context switches and 15-20 % less CPU time.  Called before the application
/// object exists; AfterApplicationObject takes the setting out of the environment again, so that
/// programs started from this one do not inherit it.
void SendRepaintsOverTheConnection();

/// Starts reading the fonts in the background with the program's designed faces (font_warm_up.h)
/// and gives the application the forms' look (form_style.h).  Called first by each program's
/// start-up once the application object exists.
void AfterApplicationObject(const QStringList &faces);

} // namespace Forms
