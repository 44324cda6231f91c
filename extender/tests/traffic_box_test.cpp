// The traffic box of the extender's window as a user meets it: what a poll tick paints, and a
// selection made with the mouse while the poll goes on.
#include "main_window_fixture.h"

#include "testkit/paint_counter.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The row the poll asks the transmitter's firmware version with; the fake's answer never changes.
constexpr qint32 kVersionRow = 29;
const QString kVersionExchange = QStringLiteral("GET TX SW-VERSION\nTX SW-VERSION V1.2.7 2023-11-02");

/// Where the box shows line `line` (0-based), in its viewport: before its first character, or
/// after its last one.
QPoint linePoint(QPlainTextEdit *box, int line, bool end) {
    QTextCursor cursor(box->document()->findBlockByNumber(line));
    if (end)
        cursor.movePosition(QTextCursor::EndOfBlock);
    const QRect rect = box->cursorRect(cursor);
    return {end ? rect.right() + 2 : 0, rect.center().y()};
}

/// A drag with the left button over the box's viewport, from one point to the other.
void drag(QPlainTextEdit *box, QPoint from, QPoint to) {
    QWidget *viewport = box->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

/// Ctrl+C as the user gives it, to the widget that has the keyboard; what the clipboard holds.
QString copied() {
    QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr)
        return QStringLiteral("<no widget has the keyboard>");
    QTest::keySequence(focus, QKeySequence::Copy);
    return QGuiApplication::clipboard()->text();
}

} // namespace

class TrafficBoxTest : public MainWindowTest {
  protected:
    /// The window on the fake pair, exposed, after a first exchange: the device answers.
    void openOnDevice() {
        connectDevice();
        openWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(tickAndAwaitReply());
    }

    /// A poll tick that asks for row `row` and the answer to it.
    void pollRow(qint32 row) {
        IO::state().gPollIndex = row;
        ASSERT_TRUE(tickAndAwaitReply());
    }
};

TEST_F(TrafficBoxTest, EachExchangeIsPaintedOnceAndAnUnchangedOneNotAtAll) {
    openOnDevice();
    FlushPaints();
    QWidget *viewport = window->labX->viewport();
    PaintCounter paints{viewport};
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(tickAndAwaitReply());
        const QString exchange = shownTraffic();
        EXPECT_TRUE(exchange.startsWith("GET ") && exchange.count('\n') == 1) << exchange.toStdString();
        FlushPaints();
        EXPECT_EQ(paints.count(viewport), tick + 1) << "the request and its reply in one paint";
    }

    pollRow(kVersionRow);
    EXPECT_EQ(shownTraffic(), kVersionExchange);
    FlushPaints();
    paints.reset();
    for (int tick = 0; tick < 3; ++tick) {
        pollRow(kVersionRow);
        FlushPaints();
    }
    EXPECT_EQ(paints.count(viewport), 0) << "the same exchange again";

    // A device that stops answering: once a request went unanswered, each is shown as it goes
    // out (the poll goes on with the rows after the version's).
    device->setSilent(true);
    ticks(2);
    EXPECT_EQ(shownTraffic(), "GET TX PREDEFINE-EDID");
    FlushPaints();
    paints.reset();
    ticks(1);
    EXPECT_EQ(shownTraffic(), "GET TX INPUT-HDCP-CONFIG");
    FlushPaints();
    EXPECT_EQ(paints.count(viewport), 1);
}

// Only a request to a device that answered the last one waits for its reply to be shown with it;
// the first tick's request shows at once.
TEST_F(TrafficBoxTest, TheFirstRequestIsShownBeforeAnyReply) {
    connectDevice();
    openWindow();
    window->Timer_POLL_Timer();
    EXPECT_EQ(shownTraffic(), "GET TX PREDEFINE-EDID");
}

// A device that answered, then a line that hangs up: the request that could not go out waits for
// no reply, so the box shows at once what the tick left in it, not the last good exchange.
TEST_F(TrafficBoxTest, ARequestThatCannotGoOutIsShownAtOnce) {
    openOnDevice();
    ASSERT_TRUE(shownTraffic().contains('\n')) << "an exchange is shown";
    device.reset(); // the far end of the line is gone
    QTest::qWait(50);
    window->Timer_POLL_Timer();
    EXPECT_NE(IO::state().gLinkOpen, -1) << "the port was closed by the failed write";
    EXPECT_EQ(shownTraffic(), IO::state().labX.Text());
    EXPECT_FALSE(shownTraffic().contains('\n')) << shownTraffic().toStdString();
}

// Dragged down or up over lines the user sees, the selection copies those lines whole: after a
// poll tick that shows the same exchange again, after a reply that comes in below it; a tick that
// rewrites its lines ends it, and Ctrl+C then copies nothing.
TEST_F(TrafficBoxTest, ASelectionCopiesTheWholeLinesTheUserSawOrEndsWithThem) {
    openOnDevice();
    QPlainTextEdit *box = window->labX;
    const QString untouched = QStringLiteral("what the clipboard held");
    const auto showExchange = [this] { pollRow(kVersionRow); };
    const auto showRequest = [] { IO::state().labX.setText(QStringLiteral("GET TX CPU-TEMP")); };
    const auto sameExchange = [this] { pollRow(kVersionRow); };
    const auto nextExchange = [this] { pollRow(kVersionRow + 1); };
    const auto replyBelow = [] { IO::state().labX.appendLine(QStringLiteral("TX CPU-TEMP 47C")); };
    const struct {
        const char *what;
        std::function<void()> show;
        int lastLine;
        std::function<void()> meanwhile;
        QString copy;
    } cases[] = {
        {"an exchange, then the same again", showExchange, 1, sameExchange, kVersionExchange},
        {"an exchange, then the next one", showExchange, 1, nextExchange, untouched},
        {"a request, then its reply", showRequest, 0, replyBelow, QStringLiteral("GET TX CPU-TEMP")},
    };
    for (const auto &c : cases) {
        for (const bool upward : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (upward ? ", dragged upward" : ", dragged downward"));
            c.show();
            // A click below the text takes away what was selected before.
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, {2, box->viewport()->height() - 2});
            const QPoint first = linePoint(box, 0, false);
            const QPoint last = linePoint(box, c.lastLine, true);
            if (upward)
                drag(box, last, first);
            else
                drag(box, first, last);
            ASSERT_TRUE(box->textCursor().hasSelection());
            QGuiApplication::clipboard()->setText(untouched);
            c.meanwhile();
            EXPECT_EQ(copied(), c.copy);
            EXPECT_EQ(box->textCursor().hasSelection(), c.copy != untouched);
        }
    }
}
