#pragma once
// What every program does first, before and right after it makes its application object.
#include <QStringList>

namespace Forms {

/// Lets every thread share one heap (malloc_arenas.h), which must come before any thread starts.
/// Called once, first thing in a program's start-up function.
void BeforeApplicationObject();

/// Starts reading the fonts in the background with the program's designed faces (font_warm_up.h),
/// gives the application the forms' look (form_style.h), passes a wheel turn over a list, spin box
/// or slider the user has not chosen on to what lies under it (wheel_guard.h), and lets Return and
/// Space press a button the user chose and pass over one the user has not chosen on to its window
/// (button_keys.h).  Called first by each program's start-up once the application object exists.
void AfterApplicationObject(const QStringList &faces);

} // namespace Forms
