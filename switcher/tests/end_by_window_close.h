#pragma once
// A switcher program ended as a user ends it: its main window closed through the window (as the
// frame's close button does) while the application's loop runs, and the program quitting the
// application; a box the program shows meanwhile is shown for real and answered with Enter.
#include "switcher/shell/main_window.h"

#include "platform/box_owner.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

/// Ends the program so and returns the text of the box it showed before the application's loop
/// ended (empty: none showed).  The program's quit must end that loop; after a deadline the
/// test ends it.
inline QString BoxShownAsTheWindowCloses(MainWindow &window) {
    constexpr int kDeadlineMs = 10000;
    constexpr int kLookEveryMs = 10;
    const Forms::ShownDialogs shownForReal;
    QString told;
    QTimer look;
    look.callOnTimeout([&told] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || !told.isEmpty())
            return;
        told = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    look.start(kLookEveryMs);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.callOnTimeout([] { QCoreApplication::quit(); });
    deadline.start(kDeadlineMs);
    QTimer::singleShot(0, &window, [&window] { window.windowHandle()->close(); });
    QApplication::exec();
    return told;
}
