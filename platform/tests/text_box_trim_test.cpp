// FitCaptions gives back the part of a box beyond its text that lies under a neighbour's box, and
// leaves the text where it shows.
#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where the control's text draws, in its container's coordinates.
QRect textPlace(const QWidget *control) {
    // MeasureText answers relative to the control, so a box whose left edge moves in by 50 must
    // have its text 50 further left inside it for this place to stay the same.
    return Forms::MeasureText(control).textRect.translated(control->pos());
}

QLabel *label(const QString &text, Qt::Alignment alignment, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(alignment);
    return l;
}

// One control and one neighbour in a window; the rectangles are x, y, width and height in the
// window's coordinates.
struct TrimCase {
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
    QRect place;
    QRect neighbour;
    QRect expected; ///< the control's box after FitCaptions
};

TEST(TrimUnderNeighbours, aBoxGivesWayBeyondItsTextAndTheTextStays) {
    const QString port = QStringLiteral("Port");
    // The option button spans 10 to 210 and its neighbour starts at 150, so 140 of its width is
    // left. The centred label spans 10 to 70 downwards and the box below starts at 60: 10 goes
    // from the bottom and 10 from the top, which keeps its middle at 40. The check box and its
    // marker share columns but no rows, and the box is still cut at 150.
    const TrimCase cases[] = {
        {"an option button's blank end over its neighbour's mark",
         [](QWidget *p) { return new QRadioButton(QStringLiteral("Network"), p); },
         {10, 10, 200, 20},
         {150, 10, 80, 20},
         {10, 10, 140, 20}},
        {"a right-aligned label whose box reaches under the field at its left",
         [&](QWidget *p) { return label(port, Qt::AlignRight | Qt::AlignVCenter, p); },
         {10, 10, 200, 20},
         {0, 10, 60, 20},
         {60, 10, 150, 20}},
        {"a centred label over a box below it: as much off its top as off its bottom",
         [&](QWidget *p) { return label(port, Qt::AlignCenter, p); },
         {10, 10, 200, 60},
         {0, 60, 300, 30},
         {10, 20, 200, 40}},
        {"a check box's blank end in the columns of a marker below it",
         [](QWidget *p) { return new QCheckBox(QStringLiteral("On"), p); },
         {10, 10, 200, 20},
         {150, 40, 70, 8},
         {10, 10, 140, 20}},
        {"a left-aligned label: its text would move",
         [&](QWidget *p) { return label(port, Qt::AlignLeft | Qt::AlignVCenter, p); },
         {10, 10, 200, 20},
         {0, 10, 30, 20},
         {10, 10, 200, 20}},
        {"a label whose text reaches under the neighbour",
         [](QWidget *p) { return label(QStringLiteral("Настройка параметров прибора"), Qt::AlignLeft, p); },
         {10, 10, 200, 20},
         {100, 10, 200, 20},
         {10, 10, 200, 20}},
        {"a label that shows its background",
         [&](QWidget *p) {
             QLabel *l = label(port, Qt::AlignLeft | Qt::AlignVCenter, p);
             // A filled background makes the box itself visible, so it keeps its full width
             // although the short text ends well before the neighbour.
             l->setAutoFillBackground(true);
             return l;
         },
         {10, 10, 200, 20},
         {150, 10, 80, 20},
         {10, 10, 200, 20}},
    };
    for (const TrimCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // How far a text reaches depends on the font, and that decides whether a box may be cut.
        window.setFont(Forms::DefaultFormFont());
        window.setFixedSize(320, 120);
        QWidget *control = c.make(&window);
        control->setGeometry(c.place);
        (new QLineEdit(&window))->setGeometry(c.neighbour);
        // Taken before FitCaptions, as the box it is measured from may change.
        const QRect text = textPlace(control);

        Forms::FitCaptions(&window);

        EXPECT_EQ(control->geometry(), c.expected);
        EXPECT_EQ(textPlace(control), text);
    }
}

// A frame drawn around a control and a band under it are no neighbours.
TEST(TrimUnderNeighbours, whatHoldsTheControlOrWhatItHoldsStays) {
    QWidget window;
    window.setFont(Forms::DefaultFormFont());
    window.setFixedSize(320, 120);
    (new QGroupBox(QStringLiteral("Link"), &window))->setGeometry(0, 0, 300, 60);
    // The option button is a sibling of the group box, not its child, so being held shows in the
    // geometry alone: 10 to 210 across and 20 to 40 down lie within 0 to 300 and 0 to 60.
    auto *option = new QRadioButton(QStringLiteral("Network"), &window);
    option->setGeometry(10, 20, 200, 20);
    auto *band = new QLabel(&window);
    // The band spans 5 to 315 across and 70 to 110 down, all around the label placed on it next.
    band->setGeometry(5, 70, 310, 40);
    QLabel *onBand = label(QStringLiteral("Port"), Qt::AlignLeft | Qt::AlignVCenter, &window);
    onBand->setGeometry(10, 80, 200, 20);

    Forms::FitCaptions(&window);

    EXPECT_EQ(option->geometry(), QRect(10, 20, 200, 20));
    EXPECT_EQ(onBand->geometry(), QRect(10, 80, 200, 20));
}

} // namespace
