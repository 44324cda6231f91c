// The forms' frames: a titled frame's border runs through the middle of its title's line and stops
// on either side of the title.
#include "platform/form_style.h"

#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

namespace {

TEST(FormStyle, aFramesBorderStopsOnEitherSideOfItsTitle) {
    Forms::UseFormStyle();
    // A title of blanks draws no text: whatever shows where it stands is the border.
    QGroupBox box(QStringLiteral("                    "));
    box.resize(300, 100);
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    ASSERT_GT(title.width(), 20);
    const QImage picture = box.grab().toImage();
    const int middle = box.fontMetrics().height() / 2;
    const QRgb background = picture.pixel(picture.width() / 2, 1);
    EXPECT_NE(picture.pixel(picture.width() - 20, middle), background)
        << "the border's top line beyond the title";
    for (int x = title.left(); x <= title.right(); ++x)
        ASSERT_EQ(picture.pixel(x, middle), background) << "the border crosses the title at x = " << x;
}

} // namespace
