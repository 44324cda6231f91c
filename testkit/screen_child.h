#pragma once
// Running a test on a desktop of a given size.  The offscreen platform takes its screens from a
// configuration file named with the platform, which is fixed for a process: the test runs itself
// again in a child process whose desktop is one screen of that size.  Where a test needs what a
// window manager does to windows (frames that it adds only when a window first shows), the child
// runs instead on a virtual X display of that size with a window manager (OnDisplay).
#include <QSize>
#include <QString>

namespace ScreenChild {

/// Whether this process is such a child (its desktop is the one asked for).
bool InChild();

/// Runs the test (its full gtest name) in a child process with one screen of the given size;
/// records a failure when the child fails or did not run it.  Under ThreadSanitizer, where no process
/// can be started (started_processes.h), the test is skipped instead.
void Run(const QString &testName, const QSize &screen);

/// Whether this process's screen has that size; if not, runs the test there (Run) and returns
/// false, so that the test itself ends:  if (!ScreenChild::On(kLaptop, "Suite.test")) return;
bool On(const QSize &screen, const QString &testName);

/// Runs the test in a child process on a virtual X display (Xvfb) of the given size with a window
/// manager (openbox), on Qt's X11 platform; records a failure as Run does.  The test is skipped
/// where those are not installed, or no process can start.
void RunOnDisplay(const QString &testName, const QSize &screen);

/// Whether this process runs on such a display of that size; if not, runs the test there
/// (RunOnDisplay) and returns false, like On.
bool OnDisplay(const QSize &screen, const QString &testName);

} // namespace ScreenChild
