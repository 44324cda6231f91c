// The port information window's status text.
#include "matrix/port_info_text.h"

#include <gtest/gtest.h>

namespace {

const PortLabelWords kWords{QStringLiteral("Output"), QStringLiteral("Input")};

class PortInfoText : public ::testing::Test {
  protected:
    PortInfoText() {
        records.Create(4, 4, [](bool isInput, int n) { return DefaultPortLabel(kWords, isInput, n); });
    }
    // Takes a side and a zero-based port number, as records.output() and records.input() do, and
    // turns them into the single table index FormatPortInfo expects.
    QString of(bool isInput, int n) const {
        return FormatPortInfo(records, records.indexOf(isInput, n), kWords);
    }
    PortRecords records;
};

// Output 2 is left as created, so the expected texts also need a new record's route to be neither
// input 2 nor input 3. Takers are listed in output order, and a name is added in brackets only
// where it differs from the label.
TEST_F(PortInfoText, AnInputListsEveryOutputThatTakesIt) {
    records.output(0)->routedInput = 1;
    records.output(2)->routedInput = 1;
    records.output(2)->name = QStringLiteral("Stage");
    records.output(3)->routedInput = 0;
    EXPECT_EQ(of(true, 1), "Input 2\r\n--->\r\nOutput 1\r\nOutput 3 (Stage)\r\n");
    EXPECT_EQ(of(true, 2), "Input 3\r\n--->\r\n");
}

TEST_F(PortInfoText, AnOutputShowsItsInputOrNothingAfterTheArrow) {
    records.output(1)->name = QStringLiteral("Projector");
    records.output(1)->routedInput = 3;
    records.input(3)->name = QStringLiteral("Camera");
    EXPECT_EQ(of(false, 1), "Output 2 (Projector)\r\n<---\r\nInput 4 (Camera)\r\n");
    records.output(1)->routedInput = -1;
    EXPECT_EQ(of(false, 1), "Output 2 (Projector)\r\n<---\r\n");
    records.output(1)->routedInput = 9;
    EXPECT_EQ(of(false, 1), "Output 2 (Projector)\r\n<---\r\n") << "an input the matrix does not have";
}

// Four outputs and four inputs fill indexes 0 to 7, so 8 is the first one past the end.
TEST_F(PortInfoText, AnIndexOutsideTheTableGivesNoText) {
    EXPECT_EQ(FormatPortInfo(records, 8, kWords), "");
    EXPECT_EQ(FormatPortInfo(records, -1, kWords), "");
}

} // namespace
