// The traffic box of the extender's window as a user meets it: what a poll tick paints, a
// selection made with the mouse and copied while the poll goes on, keys typed into it, and the box
// as the page shows it.
#include "main_window_fixture.h"

#include "testkit/paint_counter.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>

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

/// A drag with the left button over the box's viewport, from one point to the other; `pressed`
/// runs while the button is down, before the mouse moves.
void drag(QPlainTextEdit *box, QPoint from, QPoint to, const std::function<void()> &pressed = {}) {
    QWidget *viewport = box->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    if (pressed)
        pressed();
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

/// What the clipboard holds after the user's copy, which finds it holding something else.
QString copied(const std::function<void()> &copy) {
    QGuiApplication::clipboard()->setText(QStringLiteral("what the clipboard held"));
    copy();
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
    device.reset(); // the far end of the line is gone: the next write fails
    window->Timer_POLL_Timer();
    EXPECT_NE(IO::state().gLinkOpen, -1) << "the port was closed by the failed write";
    EXPECT_EQ(shownTraffic(), IO::state().labX.Text());
    EXPECT_FALSE(shownTraffic().contains('\n')) << shownTraffic().toStdString();
}

// A selection the user drags over the two lines of an exchange stays, and so does every character
// of the box, while the poll goes on (an exchange during the drag, then a second of polling); Ctrl+C and the
// context menu's Copy each copy the two lines whole.  Once a click takes the selection away the box shows the
// traffic as it stands, and the next exchange after it.
TEST_F(TrafficBoxTest, ASelectionHoldsTheBoxWhileThePollGoesOnAndCopiesItsLinesWhole) {
    openOnDevice();
    TrafficView *box = window->labX;
    QWidget *viewport = box->viewport();
    for (const bool upward : {false, true}) {
        SCOPED_TRACE(upward ? "dragged upward" : "dragged downward");
        ASSERT_TRUE(tickAndAwaitReply());
        const QString selected = shownTraffic();
        ASSERT_EQ(selected.count('\n'), 1) << "an exchange: a request and its reply";
        const QPoint first = linePoint(box, 0, false);
        const QPoint last = linePoint(box, 1, true);
        // The next exchange comes while the button is down: the selection still takes the lines
        // the user began it on.
        const auto exchange = [this] { EXPECT_TRUE(tickAndAwaitReply()); };
        if (upward)
            drag(box, last, first, exchange);
        else
            drag(box, first, last, exchange);
        ASSERT_TRUE(box->textCursor().hasSelection());

        FlushPaints();
        PaintCounter paints{viewport};
        const int received = device->receivedCount();
        window->Timer_POLL->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return device->receivedCount() >= received + 3; }, kWaitMs))
            << "about a second of polling";
        window->Timer_POLL->stop();
        ASSERT_TRUE(QTest::qWaitFor([] { return !IO::state().gAwaitingReply; }, kWaitMs));
        ASSERT_NE(Forms::toQtLineBreaks(IO::state().labX.Text()), selected) << "the traffic went on";
        FlushPaints();
        EXPECT_EQ(shownTraffic(), selected);
        EXPECT_EQ(paints.count(viewport), 0) << "the held box is not painted";

        EXPECT_EQ(copied([] { TypeKey(Qt::Key_C, Qt::ControlModifier); }), selected);
        EXPECT_EQ(copied([&] { ChooseContextMenuAction(viewport, first, QStringLiteral("edit-copy")); }),
                  selected);

        // A click below the text takes the selection away.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, {2, viewport->height() - 2});
        EXPECT_FALSE(box->textCursor().hasSelection());
        EXPECT_EQ(shownTraffic(), Forms::toQtLineBreaks(IO::state().labX.Text()));
        const QString before = shownTraffic();
        ASSERT_TRUE(tickAndAwaitReply());
        EXPECT_NE(shownTraffic(), before);
        EXPECT_EQ(shownTraffic(), Forms::toQtLineBreaks(IO::state().labX.Text()));
    }
}

// A selection left in the box when the user goes on elsewhere in the window (another page and
// back, or a list on the same page) holds the box no longer: the traffic shows again as it stands.
TEST_F(TrafficBoxTest, TheBoxLetsGoOnceTheUserGoesOnElsewhere) {
    installLanguageFiles(); // entries for the language list
    openOnDevice();
    TrafficView *box = window->labX;
    const auto selectAndGoOn = [&](const std::function<void()> &goOn) {
        ASSERT_TRUE(tickAndAwaitReply());
        drag(box, linePoint(box, 0, false), linePoint(box, 1, true));
        ASSERT_TRUE(box->textCursor().hasSelection());
        const QString held = shownTraffic();
        ASSERT_TRUE(tickAndAwaitReply());
        ASSERT_EQ(shownTraffic(), held) << "the selection holds the box";
        goOn();
        ASSERT_TRUE(tickAndAwaitReply());
        EXPECT_FALSE(box->textCursor().hasSelection());
        EXPECT_EQ(shownTraffic(), Forms::toQtLineBreaks(IO::state().labX.Text()));
        EXPECT_NE(shownTraffic(), held);
    };
    {
        SCOPED_TRACE("another page and back");
        selectAndGoOn([&] {
            ClickAt(window->cmdGO_SETTINGS, window->cmdGO_SETTINGS->rect().center());
            ClickAt(window->cmdGO_STATUS, window->cmdGO_STATUS->rect().center());
        });
    }
    {
        SCOPED_TRACE("the language list on the same page");
        selectAndGoOn([&] { ChooseListEntry(window->lstTONGUE, window->lstTONGUE->currentText()); });
    }
}

// A drag cut short by a box that opens over the window, which takes the button's release, holds
// the traffic box no longer once that box has closed.
TEST_F(TrafficBoxTest, ADragCutShortByABoxHoldsTheBoxNoLonger) {
    openOnDevice();
    TrafficView *box = window->labX;
    ASSERT_TRUE(tickAndAwaitReply());
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, linePoint(box, 0, false));
    QDialog over(window.get());
    over.setModal(true);
    over.show();
    over.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
    QTest::mouseRelease(&over, Qt::LeftButton);
    over.close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, kWaitMs));
    const QString before = shownTraffic();
    ASSERT_TRUE(tickAndAwaitReply());
    EXPECT_NE(shownTraffic(), before);
    EXPECT_EQ(shownTraffic(), Forms::toQtLineBreaks(IO::state().labX.Text()));
}

// The box shows the traffic and takes no text from the user: keys typed into it, with and without
// a selection in it, change nothing.
TEST_F(TrafficBoxTest, KeysTypedIntoTheBoxChangeNothing) {
    openOnDevice();
    TrafficView *box = window->labX;
    const QString shown = shownTraffic();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_X, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier},
        {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
    };
    for (const bool selection : {false, true}) {
        if (selection)
            drag(box, linePoint(box, 0, false), linePoint(box, 1, true));
        else
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, linePoint(box, 1, false) + QPoint(20, 0));
        ASSERT_EQ(QApplication::focusWidget(), box) << "a click gives the box the keyboard";
        ASSERT_EQ(box->textCursor().hasSelection(), selection);
        for (const auto &k : keys) {
            SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString() +
                         (selection ? " over a selection" : ""));
            TypeKey(k.key, k.modifiers);
            EXPECT_EQ(shownTraffic(), shown);
        }
    }
}

// The box lies on the page as the window's own text: no border line drawn around it, the window's
// colour up to its edges, with the traffic in it.
TEST_F(TrafficBoxTest, TheBoxIsDrawnWithoutABorderInTheWindowColour) {
    openOnDevice();
    const TrafficView *box = window->labX;
    ASSERT_TRUE(box->isVisible());
    const QRect where(box->mapTo(window.get(), QPoint(0, 0)), box->size());
    const QImage shown = window->grab(where).toImage();
    ASSERT_EQ(shown.size(), box->size());
    // Two pixels in from each edge: a frame's line, sunken or plain, is drawn there; the text
    // keeps its margin clear.
    constexpr int kEdge = 2;
    QStringList edgePixels;
    int textPixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor colour = shown.pixelColor(x, y);
            if (colour == frmMAIN::kWindowColour)
                continue;
            if (x < kEdge || y < kEdge || x >= shown.width() - kEdge || y >= shown.height() - kEdge)
                edgePixels << QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(colour.name());
            else
                ++textPixels;
        }
    }
    EXPECT_TRUE(edgePixels.isEmpty()) << edgePixels.size() << " edge pixels in another colour, first "
                                      << edgePixels.mid(0, 4).join(u' ').toStdString();
    EXPECT_GT(textPixels, 0) << "the traffic is drawn in the box";
}
