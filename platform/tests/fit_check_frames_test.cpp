// The fit check's frame rules on small windows built for the test: a frame title keeps clear of
// the border lines beside it, a button or a list keeps clear of its frame's border and of a divider.
#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"
#include "platform/form_style.h"

#include "testkit/fit_check.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct Window {
    Window() {
        Forms::UseFormStyle();
        window.setObjectName(QStringLiteral("frmSAMPLE"));
        window.setFont(Forms::DefaultFormFont());
        window.setFixedSize(400, 300);
    }
    QGroupBox *
    frame(const char *name, const QString &title, const QRect &place, QWidget *container = nullptr) {
        auto *box = new QGroupBox(title, container ? container : &window);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(place);
        return box;
    }
    template <class W> W *add(const char *name, const QRect &place, QWidget *container) {
        auto *control = new W(container ? container : &window);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(place);
        return control;
    }
    QStringList defects() { return FitCheck::Check(&window, QStringLiteral("frmSAMPLE")); }

    QWidget window;
};

QStringList about(const QStringList &defects, const QString &control) {
    QStringList found;
    for (const QString &d : defects) {
        if (d.startsWith(QStringLiteral("frmSAMPLE: ") + control + QLatin1Char(' ')) ||
            d.startsWith(QStringLiteral("frmSAMPLE: ") + control + QLatin1Char(':')))
            found.append(d);
    }
    return found;
}

// A line beside the title, at each distance from it: closer than the gap it is told.
TEST(FitCheckFrames, aFrameTitleKeepsItsGapFromTheLinesBesideIt) {
    const struct {
        const char *what;
        int gap; ///< clear pixels between the title and the line; below zero the line crosses it
        bool told;
    } cases[] = {
        {"a line across the title", -1, true},
        {"a line touching its side", 0, true},
        {"a line one pixel off", 1, true},
        {"a line just short of the gap", Forms::kFrameGap - 1, true},
        {"a line at the gap", Forms::kFrameGap, false},
    };
    for (const auto &c : cases) {
        // A divider that runs down before the title's start, an edit box whose outline starts
        // after the title's end.
        Window w;
        QGroupBox *frame = w.frame("FrameTITLED", QStringLiteral("Windows"), {100, 20, 250, 100});
        const QRect title = Forms::MeasureText(frame).textRect;
        auto *divider = w.add<QFrame>("Line1", {title.left() - 2 - c.gap, 0, 3, 40}, frame);
        divider->setFrameShape(QFrame::VLine);
        w.add<QLineEdit>("txtAFTER", {title.right() + 1 + c.gap, 2, 60, 20}, frame);
        const QStringList defects = about(w.defects(), QStringLiteral("FrameTITLED"));
        EXPECT_EQ(defects.size(), c.told ? 2 : 0) << c.what << "\n" << defects.join('\n').toStdString();
    }
}

// A title the style puts at the frame's right edge lies on the frame's own right border.
TEST(FitCheckFrames, aTitleOnItsOwnFramesBorderIsTold) {
    Window w;
    QGroupBox *frame = w.frame("FrameEDGE", QStringLiteral("Windows"), {20, 20, 200, 100});
    frame->setAlignment(Qt::AlignRight);
    const QStringList defects = w.defects();
    EXPECT_EQ(defects.filter(QStringLiteral("the right line of its frame")).size(), 1)
        << defects.join('\n').toStdString();
}

// A button, a list and a frame inside a frame, each at a distance from a border line of it; and a
// button beside a divider.
TEST(FitCheckFrames, aControlInAFrameKeepsItsGapFromTheBorder) {
    for (int gap : {-1, 0, 1, Forms::kFrameGap - 1, Forms::kFrameGap, Forms::kFrameGap + 4}) {
        const bool told = gap < Forms::kFrameGap;
        Window w;
        QGroupBox *frame = w.frame("FrameOUTER", QStringLiteral("Outer"), {10, 10, 380, 200});
        // The border's lines run at the frame's edges but the top, which runs through the title.
        const int right = frame->width() - 1;
        const int bottom = frame->height() - 1;
        w.add<QPushButton>("cmdRIGHT", {right - gap - 60, 40, 60, 24}, frame);
        w.add<QComboBox>("lstBOTTOM", {20, bottom - gap - 20, 80, 20}, frame);
        w.frame("FrameINNER", QStringLiteral("Inner"), {gap + 1, 80, 100, 60}, frame);
        // A button drawn inside a frame that is its sibling, as the switcher programs draw frames.
        QGroupBox *around = w.frame("FrameAROUND", QStringLiteral("Around"), {10, 220, 200, 70});
        w.add<QPushButton>("cmdSIBLING", {around->x() + 1 + gap, 250, 60, 24}, nullptr);
        auto *divider = w.add<QFrame>("Line2", {300, 215, 3, 80}, nullptr);
        divider->setFrameShape(QFrame::VLine);
        w.add<QPushButton>("cmdDIVIDED", {301 + 1 + gap, 240, 60, 24}, nullptr);
        const QStringList defects = w.defects();
        const QString how =
            gap < 0 ? QStringLiteral("meets the") : QStringLiteral("stands %1 px from the").arg(gap);
        for (const auto &[control, line] : {std::pair{"cmdRIGHT", "right line of the border of FrameOUTER"},
                                            std::pair{"lstBOTTOM", "bottom line of the border of FrameOUTER"},
                                            std::pair{"FrameINNER", "left line of the border of FrameOUTER"},
                                            std::pair{"cmdSIBLING", "left line of the border of FrameAROUND"},
                                            std::pair{"cmdDIVIDED", "middle line of the divider Line2"}}) {
            const QStringList lines = about(defects, QLatin1String(control));
            EXPECT_EQ(lines.size(), told ? 1 : 0) << control << " gap " << gap << "\n"
                                                  << defects.join('\n').toStdString();
            if (told && !lines.isEmpty()) {
                EXPECT_TRUE(lines.first().contains(how + QLatin1Char(' ') + QLatin1String(line)))
                    << lines.first().toStdString();
            }
        }
    }
}

// A frame whose border lies under another frame drawn over it is no frame of a button in that
// other frame; a flat frame is a plain container and draws no border at all.
TEST(FitCheckFrames, onlyTheBordersAroundAControlCount) {
    Window w;
    auto *panel = w.add<QWidget>("panel", {0, 0, 400, 80}, nullptr);
    w.frame("FrameUNDER", QString(), {10, 10, 100, 60}, panel);
    QGroupBox *over = w.frame("FrameOVER", QString(), {60, 10, 200, 60});
    over->setAutoFillBackground(true);
    w.add<QPushButton>("cmdIN", {10, 20, 60, 24}, over); // across where FrameUNDER's border runs
    QGroupBox *flat = w.frame("FramePLAIN", QString(), {10, 100, 200, 60});
    flat->setFlat(true);
    w.add<QPushButton>("cmdPLAIN", {0, 0, 60, 24}, flat);
    // The two frames overlap on purpose: that is the overlap rule's to name, not a border rule's.
    QStringList defects = w.defects();
    defects.removeIf(
        [](const QString &line) { return line.contains(u"FrameUNDER: box overlaps FrameOVER"); });
    EXPECT_TRUE(defects.isEmpty()) << defects.join('\n').toStdString();
}

} // namespace
