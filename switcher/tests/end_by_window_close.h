#pragma once
// A switcher program ended as a user ends it: its main window closed through the window (as the
// frame's close button does, or Alt+F4) while the application's loop runs, and the program quitting
// the application; a box the program shows meanwhile is shown for real and answered with Enter.
#include "switcher/shell/main_window.h"

#include "platform/box_owner.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

/// How the user closes the window: through its close (the frame's close button, the window
/// manager's close), or with Alt+F4 held down until the key repeats: the window manager closes the
/// window, and at the repeat the window that has the keyboard then, the box.
enum class WindowClose { ThroughItsClose, AltF4Held };

/// A way of closing, with the words a failing case names it by.
struct NamedWindowClose {
    const char *what;
    WindowClose how;
};
inline constexpr NamedWindowClose kWindowCloses[] = {{"through its close", WindowClose::ThroughItsClose},
                                                     {"Alt+F4 held", WindowClose::AltF4Held}};

/// Ends the program so and returns the text of the box it showed before the application's loop
/// ended (empty: none showed).  The program's quit must end that loop; after a deadline the
/// test ends it.
inline QString BoxShownAsTheWindowCloses(MainWindow &window, WindowClose how = WindowClose::ThroughItsClose) {
    constexpr int kDeadlineMs = 10000;
    constexpr int kLookEveryMs = 10;
    const Forms::ShownDialogs shownForReal;
    QString told;
    bool keysHeld = how == WindowClose::AltF4Held;
    QTimer look;
    look.callOnTimeout([&told, &keysHeld] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || !told.isEmpty())
            return;
        if (keysHeld) {
            // The repeat closes the box; the user lets go of the keys only after it.
            keysHeld = false;
            box->windowHandle()->close();
            QTest::keyRelease(box->windowHandle(), Qt::Key_F4, Qt::AltModifier);
            return;
        }
        told = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    look.start(kLookEveryMs);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.callOnTimeout([] { QCoreApplication::quit(); });
    deadline.start(kDeadlineMs);
    QTimer::singleShot(0, &window, [&window, how] {
        // Alt+F4 reaches the window as the keyboard gives it; the window manager takes it for a close.
        if (how == WindowClose::AltF4Held)
            QTest::keyPress(window.windowHandle(), Qt::Key_F4, Qt::AltModifier);
        window.windowHandle()->close();
    });
    QApplication::exec();
    return told;
}
