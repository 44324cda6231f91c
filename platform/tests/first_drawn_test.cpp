// What waits for a window's first drawing: actions after the first paint, in the order given, and
// the ticks of a form's timers the first time the form is shown.
#include "platform/first_drawn.h"
#include "platform/form.h"

#include "testkit/paint_counter.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class frmTICKING : public Forms::Form {
  public:
    frmTICKING() : Form("frmTICKING") {
        setClientSize(3000, 2000);
        labTEXT = add<QLabel>("labTEXT", {120, 120, 2000, 255});
        labTEXT->setText("Ticking");
        Timer1 = addTimer("Timer1", 1);
        connect(Timer1, &QTimer::timeout, this, [this] {
            tickedBeforePaint |= paints.total() == 0;
            ++ticks;
        });
        paints.watch(this);
        paints.watch(labTEXT);
    }

    QLabel *labTEXT;
    QTimer *Timer1;
    PaintCounter paints;
    int ticks = 0;
    bool tickedBeforePaint = false;
};

TEST(FirstDrawn, ActionsFollowTheFirstPaintInTheirOrder) {
    QWidget window;
    window.resize(200, 100);
    PaintCounter paints{&window};
    QStringList order;
    Forms::AfterFirstDrawn(&window, [&] { order << QStringLiteral("first %1").arg(paints.total() > 0); });
    window.show();
    Forms::AfterFirstDrawn(&window, [&] { order << QStringLiteral("second"); });
    EXPECT_TRUE(order.isEmpty()) << "nothing runs inside show()";
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, (QStringList{"first 1", "second"}));

    // A window drawn already: the action runs on the next passes of the event loop.
    bool later = false;
    Forms::AfterFirstDrawn(&window, [&] { later = true; });
    EXPECT_FALSE(later);
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
}

TEST(FirstDrawn, AnActionOfAWindowThatIsGoneIsDropped) {
    auto window = std::make_unique<QWidget>();
    bool ran = false;
    Forms::AfterFirstDrawn(window.get(), [&] { ran = true; });
    window->show();
    window.reset();
    FlushPaints(); // what the window left posted is handled or dropped
    EXPECT_FALSE(ran);
}

TEST(FirstDrawn, AShownFormsTimersTickOnlyOnceItIsDrawn) {
    frmTICKING form;
    form.Show();
    EXPECT_TRUE(form.Timer1->isActive()) << "started with the form, as designed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ticks > 2; }, 5000));
    EXPECT_FALSE(form.tickedBeforePaint);

    // Stopped meanwhile, a timer stays stopped; restarted, it ticks at once.
    form.Unload();
    frmTICKING stopped;
    stopped.Show();
    stopped.Timer1->stop();
    // An action after the first drawing runs after the form's own (which start its timers).
    bool drawn = false;
    Forms::AfterFirstDrawn(&stopped, [&] { drawn = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn; }, 5000));
    FlushPaints();
    EXPECT_EQ(stopped.ticks, 0);
    EXPECT_FALSE(stopped.Timer1->isActive());
    stopped.Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopped.ticks > 0; }, 5000));
}

} // namespace
