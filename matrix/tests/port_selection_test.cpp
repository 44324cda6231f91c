// The port-button panel's selection: clicks, hover marks and the multi-route payloads of "Switch".
#include "matrix/port_selection.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const PortLabelWords kWords{QStringLiteral("Output"), QStringLiteral("Input")};

// Each test drives a selection over real port records and sees its effects three ways: flags on
// the records, the payload from Switch and the set of repainted buttons. Call `make` first, since
// it creates the records and installs the repaint callback.
class PortSelectionTest : public ::testing::Test {
  protected:
    void make(int outputs, int inputs) {
        records.Create(
            outputs, inputs, [](bool isInput, int n) { return DefaultPortLabel(kWords, isInput, n); });
        selection.setRepaint([this](int index) { repainted.insert(index); });
    }
    // Both sides share one index space in the records, so a port is addressed by a single index
    // once its side and 0-based number are resolved here.
    int out(int n) const { return records.indexOf(false, n); }
    int in(int n) const { return records.indexOf(true, n); }
    /// Clicks, given as 1-based port numbers like a person reads them: 'O' output, 'I' input.
    void click(char side, int number) {
        selection.UpdatePortButtonStates(side == 'O' ? out(number - 1) : in(number - 1));
    }
    // An empty optional means there is nothing to send; mapping it to "none" lets one comparison
    // cover both outcomes.
    QByteArray switchPressed() { return selection.SelectPortButton().value_or(QByteArray("none")); }

    // Must stay declared before `selection`, which is initialised from it; members are built in
    // declaration order.
    PortRecords records;
    PortSelection selection{records};
    // A set, so repeated repaints of one button and their order don't matter to the tests.
    QSet<int> repainted;
};

TEST_F(PortSelectionTest, OutputThenInputSendsTheOneToOneRoute) {
    make(8, 8);
    click('O', 3);
    click('I', 5);
    // Type 00, then the 0-based input, then the 0-based output: input 5 gives 04 and output 3
    // gives 02, whichever was clicked first.
    EXPECT_EQ(switchPressed(), QByteArray::fromHex("000402"));
    EXPECT_EQ(selection.mode(), PortSelection::None);
    EXPECT_FALSE(records.input(4)->checked) << "the picked input is released";
    EXPECT_TRUE(records.output(2)->chosen) << "the chosen port stays until the device answers";
}

TEST_F(PortSelectionTest, InputThenOutputsSendsTheMaskRoute) {
    make(16, 8);
    click('I', 1);
    click('O', 2);
    click('O', 10);
    // Outputs 1 and 9 (0-based) are bit 0x40 of mask bytes 0 and 1.
    EXPECT_EQ(switchPressed(), QByteArray::fromHex("02004040"));
    EXPECT_FALSE(records.output(1)->checked);
    EXPECT_FALSE(records.output(9)->checked);
}

TEST_F(PortSelectionTest, TheMaskIsAsLongAsTheHighestPickedOutputNeeds) {
    make(32, 4);
    click('I', 4);
    click('O', 1);
    click('O', 8);
    click('O', 25);
    // Type 02, input 4 as 03, then the mask with the lowest output in the top bit. Outputs 1 and 8
    // give 0x80 | 0x01 = 0x81; output 25 is index 24, the top bit of the fourth byte. The empty
    // bytes between are still sent to keep later bits in position.
    EXPECT_EQ(switchPressed(),
              QByteArray::fromHex("0203"
                                  "81"
                                  "00"
                                  "00"
                                  "80"));
}

TEST_F(PortSelectionTest, ASecondInputMovesTheMarkAndASecondClickOnAnOutputUnchecksIt) {
    make(8, 8);
    click('O', 1);
    click('I', 2);
    click('I', 6);
    EXPECT_FALSE(records.input(1)->checked);
    EXPECT_TRUE(records.input(5)->checked);
    EXPECT_EQ(switchPressed(), QByteArray::fromHex("000500"));

    // The Switch above ended the output's selection, so this input click opens a new one instead
    // of moving a mark.
    click('I', 3);
    click('O', 4);
    click('O', 4);
    click('O', 7);
    EXPECT_FALSE(records.output(3)->checked);
    // Only output 7 remains: index 6 is 0x80 >> 6 = 0x02. Had output 4 stayed checked, the mask
    // would be 0x12.
    EXPECT_EQ(switchPressed(), QByteArray::fromHex("020202"));
}

TEST_F(PortSelectionTest, ASwitchWithNothingPickedSendsNothing) {
    make(8, 8);
    EXPECT_EQ(switchPressed(), "none") << "no selection";
    click('O', 2);
    EXPECT_EQ(switchPressed(), "none") << "an output without an input";
    // The fruitless Switch also ended the selection. If output 2 were still being edited, this
    // click would pick its input and the next Switch would send a route.
    click('I', 2);
    EXPECT_EQ(switchPressed(), "none") << "an input without outputs";
}

TEST_F(PortSelectionTest, ClickingTheChosenSideAgainStartsANewSelection) {
    make(8, 8);
    records.output(0)->routedInput = 2;
    records.output(5)->routedInput = 3;
    records.output(6)->routedInput = 3;
    click('O', 1);
    EXPECT_TRUE(records.input(2)->linked) << "the input output 1 takes";
    click('I', 7);
    click('O', 2);
    EXPECT_EQ(selection.mode(), PortSelection::OutputChosen);
    EXPECT_FALSE(records.output(0)->chosen);
    EXPECT_FALSE(records.input(2)->linked);
    EXPECT_FALSE(records.input(6)->checked);

    click('I', 8); // picked for output 2
    // Ends output 2's selection but leaves it marked as chosen, so the next click must clear that
    // mark as well as start from the input.
    selection.SelectPortButton();
    click('I', 4); // a new selection from input 4
    EXPECT_EQ(selection.mode(), PortSelection::InputChosen);
    EXPECT_TRUE(records.output(5)->linked);
    EXPECT_TRUE(records.output(6)->linked);
    EXPECT_FALSE(records.output(1)->chosen);
}

TEST_F(PortSelectionTest, AnOutputWithoutAValidInputLinksNothing) {
    make(4, 4);
    records.output(0)->routedInput = 9; // the device reported an input the matrix does not have
    click('O', 1);
    for (int n = 0; n < 4; ++n)
        EXPECT_FALSE(records.input(n)->linked) << n;
}

TEST_F(PortSelectionTest, TheDevicesAnswerRestartsTheSelectionFromTheChosenPort) {
    make(8, 8);
    records.output(1)->routedInput = 0;
    click('O', 2);
    click('I', 5);
    selection.SelectPortButton();
    records.output(1)->routedInput = 4; // the device took the route
    // Switch set the mode to None, yet the chosen mark survived. Refresh finds that port, returns
    // its index and rebuilds the links from the new `routedInput`, so the link moves from input
    // index 0 to 4.
    EXPECT_EQ(selection.RefreshPortSelection(), out(1));
    EXPECT_EQ(selection.mode(), PortSelection::OutputChosen);
    EXPECT_TRUE(records.input(4)->linked);
    EXPECT_FALSE(records.input(0)->linked);

    selection.ResetPortButtonStates();
    EXPECT_EQ(selection.RefreshPortSelection(), std::nullopt) << "Cancel leaves nothing chosen";
    EXPECT_EQ(selection.mode(), PortSelection::None);
}

TEST_F(PortSelectionTest, HoveringAnInputMarksItsOutputsUntilTheMouseLeaves) {
    make(8, 8);
    records.output(0)->routedInput = 1;
    records.output(3)->routedInput = 1;
    records.output(4)->routedInput = 2;
    selection.HoverPortButton(in(1));
    EXPECT_TRUE(records.input(1)->hover);
    EXPECT_TRUE(records.output(0)->hoverLinked);
    EXPECT_TRUE(records.output(3)->hoverLinked);
    EXPECT_FALSE(records.output(4)->hoverLinked);

    // Drops the repaints caused by entering the button, so the check below sees only those from
    // leaving it.
    repainted.clear();
    selection.LeavePortButton(in(1));
    for (const PortRecord &r : records.all()) {
        EXPECT_FALSE(r.hover);
        EXPECT_FALSE(r.hoverLinked);
    }
    EXPECT_EQ(repainted, QSet<int>({in(1), out(0), out(3)})) << "only the buttons that change repaint";
}

TEST_F(PortSelectionTest, ResetClearsEveryMarkAndRepaintsOnlyMarkedButtons) {
    make(8, 8);
    records.output(2)->routedInput = 6;
    click('O', 3);
    click('I', 2);
    selection.HoverPortButton(out(7));
    repainted.clear();
    selection.ResetPortButtonStates();
    // One button per kind of mark: output 3 is chosen, input 7 is linked as its current route,
    // input 2 is checked and output 8 is hovered.
    EXPECT_EQ(repainted, QSet<int>({out(2), in(6), in(1), out(7)}));
    for (const PortRecord &r : records.all())
        EXPECT_FALSE(r.chosen || r.checked || r.linked || r.hover || r.hoverLinked);
}

} // namespace
