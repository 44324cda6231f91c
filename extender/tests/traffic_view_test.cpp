// The traffic box of the extender's window as a user meets it: its look, selecting and copying its
// text, scrolling it, and what a poll tick repaints.
#include "main_window_fixture.h"

#include "testkit/paint_counter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QWheelEvent>

namespace {

/// A read-only plain text box dressed as the traffic box: font, colours, size, no frame nor bar.
std::unique_ptr<QPlainTextEdit> plainBoxLike(const TrafficView *box) {
    auto plain = std::make_unique<QPlainTextEdit>();
    plain->setReadOnly(true);
    plain->setFrameShape(QFrame::NoFrame);
    plain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain->setPalette(box->palette());
    plain->setFont(box->font());
    plain->resize(box->size());
    return plain;
}

QImage picture(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The middle of the first line's first few characters.
QPoint firstWord() {
    return {TrafficView::kMargin + 4, TrafficView::kMargin + 4};
}

} // namespace

TEST_F(MainWindowTest, TheTrafficBoxLooksAsAPlainTextBox) {
    openWindow();
    TrafficView *box = window->labX;
    const QString error = "COM: the port cannot be opened, it is held by another program or it has gone away "
                          "since the list of ports was read";
    const QStringList texts{"-",
                            "",
                            "GET TX HDBTPOC\nTX HDBTPOC AUTO",
                            QString(100, u'x') + "\nTX CPU-TEMP 46C",
                            error,
                            "a\n\nb\nc\nd\ne\nf\ng\nh\ni\nj"};
    for (const QString &text : texts) {
        for (const bool selectAll : {false, true}) {
            box->setText(text);
            auto plain = plainBoxLike(box);
            plain->setPlainText(text);
            if (selectAll) {
                box->selectAll();
                plain->selectAll();
            }
            // Twice: the second time from what the box kept of the first.
            EXPECT_EQ(picture(box), picture(plain.get()))
                << text.toStdString() << (selectAll ? " selected" : "");
            EXPECT_EQ(picture(box), picture(plain.get()))
                << text.toStdString() << (selectAll ? " selected" : "");
        }
        QTest::mouseClick(box, Qt::LeftButton, {}, {1, 1}); // nothing selected
    }
}

TEST_F(MainWindowTest, TheTrafficTextIsSelectedWithTheMouseAndCopied) {
    openWindow();
    TrafficView *box = window->labX;
    IO::state().labX.setText("GET TX CPU-TEMP\r\nTX CPU-TEMP 45C");
    EXPECT_EQ(shownTraffic(), "GET TX CPU-TEMP\nTX CPU-TEMP 45C");

    QTest::mouseDClick(box, Qt::LeftButton, {}, firstWord());
    EXPECT_EQ(box->selectedText(), "GET");
    QTest::mousePress(box, Qt::LeftButton, {}, firstWord());
    QTest::mouseRelease(box, Qt::LeftButton, {}, firstWord());
    EXPECT_EQ(box->selectedText(), "GET TX CPU-TEMP") << "a third click: the line";

    // Pressed before the first character, dragged below the last line: both lines.
    QTest::mousePress(box, Qt::LeftButton, {}, {1, firstWord().y()});
    QTest::mouseMove(box, {box->width() / 2, box->height() - 1});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {box->width() / 2, box->height() - 1});
    EXPECT_EQ(box->selectedText(), "GET TX CPU-TEMP\nTX CPU-TEMP 45C");

    QGuiApplication::clipboard()->clear();
    box->setFocus();
    QTest::keySequence(box, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "GET TX CPU-TEMP\nTX CPU-TEMP 45C");

    // A new exchange keeps the selection inside the new text.
    IO::state().labX.setText("GET TX FAN\r\nTX FAN 2");
    EXPECT_EQ(shownTraffic(), "GET TX FAN\nTX FAN 2");
    EXPECT_EQ(box->selectedText(), "GET TX FAN\nTX FAN 2");
    QTest::mouseClick(box, Qt::LeftButton, {}, firstWord());
    EXPECT_EQ(box->selectedText(), "");
    QTest::keySequence(box, QKeySequence::SelectAll);
    EXPECT_EQ(box->selectedText(), "GET TX FAN\nTX FAN 2");
}

TEST_F(MainWindowTest, TheWheelAndTheKeysScrollATrafficTextTallerThanTheBox) {
    openWindow();
    TrafficView *box = window->labX;
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << QString("line %1").arg(i);
    IO::state().labX.setText(lines.join("\r\n"));
    shownTraffic();
    const QImage top = picture(box);
    const auto turn = [box](int delta) {
        const QPoint inside(box->width() / 2, box->height() / 2);
        QWheelEvent wheel(inside,
                          box->mapToGlobal(inside),
                          {},
                          {0, delta},
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(box, &wheel);
    };
    turn(-120);
    EXPECT_NE(picture(box), top) << "scrolled down";
    turn(-12000);
    const QImage bottom = picture(box);
    turn(-120);
    EXPECT_EQ(picture(box), bottom) << "the last line ends the scroll";
    turn(12000);
    EXPECT_EQ(picture(box), top);

    // The keys of a text box scroll it too.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(picture(box), bottom);
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_NE(picture(box), bottom);
    QTest::keyClick(box, Qt::Key_Home);
    EXPECT_EQ(picture(box), top);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_NE(picture(box), top);
}

TEST_F(MainWindowTest, APollTickThatHearsWhatTheLastOneDidPaintsNothing) {
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    IO::state().labX.setText("GET TX CPU-TEMP");
    IO::state().labX.appendLine("TX CPU-TEMP 45C");
    EXPECT_EQ(shownTraffic(), "GET TX CPU-TEMP\nTX CPU-TEMP 45C");
    FlushPaints();
    PaintCounter paints{window->labX};
    // The request replaces the text and the reply follows it before the redraw: the box's text is
    // what it shows.
    for (int tick = 0; tick < 3; ++tick) {
        IO::state().labX.setText("GET TX CPU-TEMP");
        IO::state().labX.appendLine("TX CPU-TEMP 45C");
        EXPECT_EQ(shownTraffic(), "GET TX CPU-TEMP\nTX CPU-TEMP 45C");
        FlushPaints();
    }
    EXPECT_EQ(paints.count(window->labX), 0);
}
