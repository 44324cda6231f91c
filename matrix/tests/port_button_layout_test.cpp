// Button geometry, layout-mode cycle and button looks of the port-button panel.
#include "matrix/port_button_layout.h"

#include "switcher/device/port_tables.h"

#include <QRect>

#include <gtest/gtest.h>

namespace {

// The output word comes first. The same words build the default labels in Records and are passed
// to the functions under test, so a fresh port's name equals its label.
const PortLabelWords kWords{QStringLiteral("Output"), QStringLiteral("Input")};
constexpr int kCxChar = 7;
constexpr int kLeft = kCxChar + 17; // the first column

// Names each port with its default label, so a test that needs a name of the user's own sets it on
// the record afterwards.
PortRecords Records(int outputs, int inputs) {
    PortRecords records;
    records.Create(outputs, inputs, [](bool isInput, int n) { return DefaultPortLabel(kWords, isInput, n); });
    return records;
}

QRect Rect(const PortRecord *r) {
    return QRect(r->x, r->y, r->width, r->height);
}

// Large buttons are 63 x 33 at a column step of 65, which leaves 2 pixels between neighbours. With
// kLeft at 24, input 8 starts at 24 + 7 * 65 = 479.
TEST(PortButtonLayout, EightByEightLargePutsEachSideInOneRowOfEight) {
    PortRecords records = Records(8, 8);
    const PortButtonBlocks blocks = LayoutPortButtons(records, true, kCxChar);
    EXPECT_EQ(Rect(records.input(0)), QRect(kLeft, 10, 63, 33));
    EXPECT_EQ(Rect(records.input(7)), QRect(kLeft + 7 * 65, 10, 63, 33));
    // The outputs' row starts 10 pixels below the inputs' row.
    EXPECT_EQ(Rect(records.output(0)), QRect(kLeft, 10 + 33 + 10 + 10, 63, 33));
    EXPECT_EQ(records.output(7)->y, records.output(0)->y);
    // A block holds left, top, right and bottom, its far edges being start plus size: right is 479
    // + 63 = 542 and bottom 10 + 33 = 43. QRect::right() would give one less.
    EXPECT_EQ(blocks.inputs, (ButtonBlock{kLeft, 10, kLeft + 7 * 65 + 63, 43}));
    EXPECT_EQ(blocks.outputs, (ButtonBlock{kLeft, 63, kLeft + 7 * 65 + 63, 96}));
}

// Small buttons are 32 x 60 at a column step of 34 and a row step of 63. Input 17 wraps to the
// first column at y 73, that row ends at 133, and the outputs start 20 below it, at 153.
TEST(PortButtonLayout, TwentyInputsSmallMakeTwoRowsAndTheOutputsFollowTheSecond) {
    PortRecords records = Records(8, 20);
    const PortButtonBlocks blocks = LayoutPortButtons(records, false, kCxChar);
    EXPECT_EQ(records.input(15)->y, 10);
    EXPECT_EQ(Rect(records.input(16)), QRect(kLeft, 10 + 63, 32, 60));
    EXPECT_EQ(records.input(19)->x, kLeft + 3 * 34);
    const int secondRowBottom = 10 + 63 + 60;
    EXPECT_EQ(records.output(0)->y, secondRowBottom + 10 + 10);
    // Sixteen buttons a row: the first full row is the inputs'.
    EXPECT_EQ(blocks.outputs.right, kLeft + 15 * 34 + 32);
    EXPECT_EQ(blocks.inputs.bottom, secondRowBottom);
}

// With a name of its own on some port the cycle is 0, 1, 2, 3, 4, 0. With default names only, 2
// goes straight back to 0, and so do 3 and 4. A stored value outside 0 to 4 also gives 0.
TEST(PortButtonLayout, ModesCycleAndSkipTheNameModesWhileEveryNameIsItsLabel) {
    struct Case {
        int stored;
        bool allDefault;
        int next;
    } cases[] = {{0, false, 1},
                 {1, false, 2},
                 {2, false, 3},
                 {3, false, 4},
                 {4, false, 0},
                 {2, true, 0},
                 {3, true, 0},
                 {4, true, 0},
                 {7, false, 0},
                 {-3, false, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(NextLayoutMode(c.stored, c.allDefault), c.next) << c.stored << " " << c.allDefault;

    PortRecords records = Records(2, 2);
    EXPECT_TRUE(records.AllPortNamesDefault(kWords));
    // One renamed port, input or output, is enough to bring the name modes back.
    records.input(1)->name = QStringLiteral("Camera");
    EXPECT_FALSE(records.AllPortNamesDefault(kWords));
}

// Button numbers count from 1, so index 2 reads "3". The combined mode puts the name on a second
// line only where it differs from the label; input 1 shows its label once.
TEST(PortButtonLayout, ButtonTextsFollowTheMode) {
    PortRecords records = Records(4, 4);
    PortRecord &named = *records.output(2);
    named.name = QStringLiteral("Stage");
    EXPECT_EQ(PortButtonText(named, LayoutMode::kIcons, kWords), "3");
    EXPECT_EQ(PortButtonText(named, LayoutMode::kLabels, kWords), "Output 3");
    EXPECT_EQ(PortButtonText(named, LayoutMode::kNames, kWords), "Stage");
    EXPECT_EQ(PortButtonText(named, LayoutMode::kLabelsAndNames, kWords), "Output 3\r\nStage");
    EXPECT_EQ(PortButtonText(*records.input(0), LayoutMode::kLabelsAndNames, kWords), "Input 1");
}

// Marks are added and never cleared, so each new colour proves that its mark outranks those set
// before: linked over hoverLinked over checked. Without a mark, the background depends on the
// mode.
TEST(PortButtonLayout, ColoursFollowTheFirstMarkThatApplies) {
    PortRecord r;
    EXPECT_EQ(PortButtonBackground(r, LayoutMode::kIcons), QColor(218, 222, 232));
    EXPECT_EQ(PortButtonBackground(r, LayoutMode::kNames), QColor(Qt::white));
    r.checked = 1;
    EXPECT_EQ(PortButtonBackground(r, LayoutMode::kNames), QColor(224, 224, 0));
    r.hoverLinked = 1;
    EXPECT_EQ(PortButtonBackground(r, LayoutMode::kNames), QColor(44, 189, 250));
    r.linked = 1;
    EXPECT_EQ(PortButtonBackground(r, LayoutMode::kNames), QColor(128, 255, 0));
    EXPECT_EQ(PortButtonTextColour(r, LayoutMode::kIcons), QColor(Qt::white));
    r.hover = 1;
    EXPECT_EQ(PortButtonTextColour(r, LayoutMode::kLabels), QColor(255, 0, 0));
}

// Each kind has a pair of pictures, the one without a signal numbered one higher: VGA gives 136
// with a signal and 137 without. The bare type 17 gets the same pair as DVI.
TEST(PortButtonLayout, KindPicturesByBoardTypeAndSignal) {
    struct Case {
        int type;
        int withSignal;
    } cases[] = {{BoardType::kFiber, 128},
                 {BoardType::kSdi, 134},
                 {BoardType::kHdbt, 130},
                 {BoardType::kDvi, 126},
                 {BoardType::kCvbs, 140},
                 {BoardType::kYPbPr, 138},
                 {BoardType::kVga, 136},
                 {BoardType::kHdmi, 132},
                 {BoardType::kUhdHdmi, 132},
                 {BoardType::kUhdDvi, 126},
                 {BoardType::kHdmiDirect1080p, 132},
                 {17, 126}};
    for (const Case &c : cases) {
        PortRecord input;
        input.isInput = 1;
        input.inputBoardType = c.type;
        input.outputBoardType = BoardType::kVga; // not read for an input
        EXPECT_EQ(PortKindIconId(input), c.withSignal + 1) << c.type;
        input.signalValid = 1;
        EXPECT_EQ(PortKindIconId(input), c.withSignal) << c.type;
    }
}

} // namespace
