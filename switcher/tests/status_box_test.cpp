// The status box of both switcher programs' Switch page: each line goes on at the end of what the
// box holds (its text is never set again as a whole), also where the user clicked into the box or
// selected in it; the newest line stays in view unless the user holds a selection, which stays as
// it is, and the box holds at most its limit, starting afresh when a line would pass it.
#include "switcher/toolkit/status_box.h"

#include "testkit/qstring_printer.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class StatusBoxTest : public ::testing::Test {
  protected:
    /// One change of the box's text: where it began, how many characters went and came.
    struct Change {
        int at;
        int removed;
        int added;
    };

    StatusBoxTest() {
        box.setReadOnly(true);
        box.resize(450, 95);
        QObject::connect(
            box.document(), &QTextDocument::contentsChange, [this](int at, int removed, int added) {
                changes.push_back({at, removed, added});
            });
    }
    int held() const { return box.document()->characterCount() - 1; }

    QPlainTextEdit box;
    std::vector<Change> changes;
};

TEST_F(StatusBoxTest, EachLineGoesOnAtTheEndAndTheNewestStaysInView) {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    AppendToStatusBox(&box, QStringLiteral("Reading..."), true);
    QString shown = QStringLiteral("Reading...");
    for (int port = 1; port <= 40; ++port) {
        const QString line = QStringLiteral("Reading: Output Information%1 ->Signal Type OK").arg(port);
        const int before = held();
        changes.clear();
        AppendToStatusBox(&box, QStringLiteral("\r\n") + line, false);
        shown += QStringLiteral("\n") + line;
        ASSERT_EQ(changes.size(), 1u) << "line " << port;
        EXPECT_EQ(changes[0].at, before) << "line " << port << " goes on at the end";
        EXPECT_EQ(changes[0].removed, 0) << "line " << port << ": nothing of the text is set again";
    }
    EXPECT_EQ(box.toPlainText(), shown) << "a CR LF line end is shown as one line break";
    QCoreApplication::processEvents();
    const QScrollBar *bar = box.verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest line is in view";
}

// The user may click into the box or select a part of it (to copy a line) while the read goes on:
// the next line still goes on at the end, and what the box held stays as it was.
TEST_F(StatusBoxTest, ALineGoesOnAtTheEndWhereverTheUserClickedOrSelected) {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Where the box shows the character at a position, in its viewport.
    const auto pointAt = [this](int position) {
        QTextCursor cursor(box.document());
        cursor.setPosition(position);
        return box.cursorRect(cursor).center();
    };
    const struct {
        const char *what;
        std::function<void()> act;
    } acts[] = {
        {"a click into the first line",
         [&] { QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, pointAt(4)); }},
        {"a word of the first line selected",
         [&] { QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, pointAt(2)); }},
    };
    for (const auto &act : acts) {
        SCOPED_TRACE(act.what);
        AppendToStatusBox(&box, QStringLiteral("Reading...\r\nReading: Matrix Size 16x16 OK"), true);
        const QString held = box.toPlainText();
        act.act();
        ASSERT_NE(box.textCursor().position(), held.size()) << "the user's act moved the cursor";
        AppendToStatusBox(&box, QStringLiteral("\r\nReading: Matrix Route OK"), false);
        EXPECT_EQ(box.toPlainText(), held + QStringLiteral("\nReading: Matrix Route OK"));
    }
}

// A user who selects a part of the box to copy it keeps that selection, and the view where it is,
// while lines go on at the end: a word selected, a selection that reaches the end of the text, and a
// selection the user is still dragging when the line comes.
TEST_F(StatusBoxTest, WhatTheUserSelectsStaysSelectedWhileLinesGoOn) {
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QWindow *window = box.windowHandle();
    // Where the window shows the character at a position of the text.
    const auto pointAt = [this](int position) {
        QTextCursor cursor(box.document());
        cursor.setPosition(position);
        return box.viewport()->mapTo(&box, box.cursorRect(cursor).center());
    };
    const QString first = QStringLiteral("Reading...");
    const QString last = QStringLiteral("Reading: Matrix Size 16x16 OK");
    const int lastStart = int(first.size()) + 1;
    const int end = lastStart + int(last.size());
    const struct {
        const char *what;
        std::function<void()> select;
        QString selected;
    } cases[] = {
        {"a word of the first line",
         [&] { QTest::mouseDClick(window, Qt::LeftButton, {}, pointAt(2)); },
         QStringLiteral("Reading")},
        {"the last line to the end of the text",
         [&] {
             QTest::mousePress(window, Qt::LeftButton, {}, pointAt(lastStart));
             QTest::mouseMove(window, pointAt(end) + QPoint(30, 0));
             QTest::mouseRelease(window, Qt::LeftButton, {}, pointAt(end) + QPoint(30, 0));
         },
         last},
        {"a drag under way when the line comes",
         [&] {
             QTest::mousePress(window, Qt::LeftButton, {}, pointAt(lastStart));
             AppendToStatusBox(&box, QStringLiteral("\r\nReading: Matrix Route OK"), false);
             QTest::mouseMove(window, pointAt(lastStart + 7));
             QTest::mouseRelease(window, Qt::LeftButton, {}, pointAt(lastStart + 7));
         },
         QStringLiteral("Reading")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AppendToStatusBox(&box, first + QStringLiteral("\r\n") + last, true);
        c.select();
        ASSERT_EQ(box.textCursor().selectedText(), c.selected);
        const int shownFrom = box.verticalScrollBar()->value();
        for (int port = 1; port <= 20; ++port)
            AppendToStatusBox(&box, QStringLiteral("\r\nReading: Output Information%1 OK").arg(port), false);
        EXPECT_EQ(box.textCursor().selectedText(), c.selected);
        EXPECT_TRUE(box.toPlainText().endsWith(QStringLiteral("\nReading: Output Information20 OK")));
        QCoreApplication::processEvents();
        EXPECT_EQ(box.verticalScrollBar()->value(), shownFrom) << "the view stays where the user reads";
    }
}

TEST_F(StatusBoxTest, TheBoxHoldsAtMostItsLimitAndALineThatWouldPassItStartsItAfresh) {
    const QString old = QStringLiteral("o");
    const struct {
        const char *what;
        int held;
        QString line;
        bool clear;
        QString expected; ///< empty: the old text and the line
    } cases[] = {
        {"a line that fits", 100, QString(50, u'n'), false, {}},
        {"a line that fills the box to its limit", kStatusTextLimit - 50, QString(50, u'n'), false, {}},
        {"a line one character past the limit",
         kStatusTextLimit - 49,
         QString(50, u'n'),
         false,
         QString(50, u'n')},
        {"a line asked to clear", 100, QString(50, u'n'), true, QString(50, u'n')},
        {"a line longer than the box: its newest part",
         100,
         QString(10, u'x') + QString(kStatusTextLimit, u'n'),
         false,
         QString(kStatusTextLimit, u'n')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AppendToStatusBox(&box, old.repeated(c.held), true);
        ASSERT_EQ(held(), c.held);
        AppendToStatusBox(&box, c.line, c.clear);
        EXPECT_EQ(box.toPlainText(), c.expected.isEmpty() ? old.repeated(c.held) + c.line : c.expected);
        EXPECT_LE(held(), kStatusTextLimit);
    }
}

} // namespace
