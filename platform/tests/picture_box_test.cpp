// What a change to a shown picture box or label repaints: a control set to what it already shows
// repaints nothing (the lights of the programs are set on every poll tick), a real change repaints.
#include "platform/picture_box.h"

#include "testkit/paint_counter.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two calls with one colour give pixmaps with equal pixels but different cache keys, which lets
// the tests tell the same picture from one that merely looks the same.
QPixmap filled(Qt::GlobalColor colour) {
    QPixmap picture(16, 16);
    picture.fill(colour);
    return picture;
}

// A fresh window showing a green box and a label. The picture is set before the window shows, so
// it is the starting state that the cases change. The box and the label are children of the frame,
// which deletes them.
struct Window {
    Window() {
        frame.resize(200, 120);
        box = new Forms::PictureBox(&frame);
        box->setGeometry(10, 20, 16, 16);
        label = new QLabel(QStringLiteral("Link up"), &frame);
        label->setGeometry(40, 20, 120, 20);
        box->setPicture(green);
        frame.show();
    }
    // Member initialisers run before the constructor's body, so green and frame are ready when the
    // body uses them.
    QPixmap green = filled(Qt::green);
    QGroupBox frame{QStringLiteral("Link")};
    Forms::PictureBox *box;
    QLabel *label;
};

struct Case {
    const char *name;
    // Runs five times on one window, so it has to be repeatable.
    std::function<void(Window &)> change;
    bool repaints;
};

// Repeats a change over five ticks, as a poll would, and counts the paints of the box, the label
// and the frame around them. The frame is counted too, so a repaint that reaches only the parent
// is also noticed.
TEST(PictureBoxAndLabel, OnlyAChangeRepaints) {
    const Case cases[] = {
        {"the same picture", [](Window &w) { w.box->setPicture(w.green); }, false},
        {"a copy of the picture", [](Window &w) { w.box->setPicture(w.box->Picture()); }, false},
        {"another picture of the same pixels",
         [](Window &w) { w.box->setPicture(filled(Qt::green)); },
         false},
        {"the label's own text", [](Window &w) { w.label->setText(QStringLiteral("Link up")); }, false},
        {"another picture and back at once",
         [](Window &w) {
             // Both calls fall within one tick, before paints are flushed, so the box shows green
             // again by then and nothing may be painted.
             w.box->setPicture(filled(Qt::blue));
             w.box->setPicture(w.green);
         },
         false},
        {"another picture", [](Window &w) { w.box->setPicture(filled(Qt::red)); }, true},
        {"a picture of another size", [](Window &w) { w.box->setPicture(w.green.scaled(8, 8)); }, true},
        {"no picture", [](Window &w) { w.box->setPicture(QPixmap()); }, true},
        {"a printed line", [](Window &w) { w.box->Print(QStringLiteral("1")); }, true},
        {"another text", [](Window &w) { w.label->setText(QStringLiteral("No link")); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that one case's picture or text is not the starting point
        // of the next.
        Window w;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.frame));
        // The paints of the first showing have to be done before the counter starts, or the quiet
        // cases would count them.
        FlushPaints();
        PaintCounter paints{w.box, w.label, &w.frame};
        for (int tick = 0; tick < 5; ++tick) {
            c.change(w);
            FlushPaints();
        }
        // Only more than 0 is asked, not 5: setting red repaints on the first tick, and on the
        // later ticks the box already shows red.
        if (c.repaints)
            EXPECT_GT(paints.total(), 0);
        else
            EXPECT_EQ(paints.total(), 0) << paints.painted().toStdString();
    }
}

TEST(PictureBox, ShowsThePictureItWasSetTo) {
    // Equal pixels keep the box quiet, yet the box holds the picture it was given last.
    Forms::PictureBox box;
    const QPixmap first = filled(Qt::green);
    const QPixmap second = filled(Qt::green);
    box.setPicture(first);
    box.setPicture(second);
    // The cache key names the pixmap itself, not its pixels, so this fails if the box skips the
    // second picture because it looks like the first.
    EXPECT_EQ(box.Picture().cacheKey(), second.cacheKey());
    box.resize(16, 16);
    // grab() renders the box without showing it; (8, 8) is the middle of its 16 x 16 pixels.
    EXPECT_EQ(box.grab().toImage().pixelColor(8, 8), QColor(Qt::green));
}

} // namespace
