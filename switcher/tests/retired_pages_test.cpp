// The pages a page build replaced while a page's own question was open: the page's code waits
// below the box's event loop, and once the box has closed it may go on to ask again.
#include "switcher/shell/retired_pages.h"

#include "testkit/user_input.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A modal question as a page asks it, answered with Escape; whileOpen runs in its event loop.
void Ask(const std::function<void()> &whileOpen) {
    QDialog box;
    new QLineEdit(&box); // something to take the keyboard
    QTimer::singleShot(0, &box, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        whileOpen();
        TypeKey(Qt::Key_Escape);
    });
    box.exec();
}

TEST(RetiredPages, APageWhoseCodeWaitsInABoxGoesOnlyOnceThatCodeHasEnded) {
    RetiredPages retired;
    auto *page = new QWidget;
    const QPointer<QWidget> watched = page;
    QList<bool> alive;
    bool asked = false;
    // The page's code: a question, during which the pages are rebuilt, and another question once
    // the first has closed.
    QTimer::singleShot(0, page, [&] {
        Ask([&] {
            retired.retire(page, RetiredPages::openBoxes());
            retired.reap();
            alive << !watched.isNull();
        });
        alive << !watched.isNull();
        Ask([&] {
            QCoreApplication::processEvents(); // what the first box's closing left queued
            alive << !watched.isNull();
        });
        alive << !watched.isNull();
        asked = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 10000));
    EXPECT_EQ(alive, (QList<bool>{true, true, true, true}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000)) << "the page went in the end";
    EXPECT_EQ(retired.waiting(), 0);
}

} // namespace
