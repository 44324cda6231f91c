// The chain of units and its port numbering: registration from 0x95 replies, both translations,
// and what a reply or a port outside the chain does.
#include "videowall/chain_table.h"

#include <gtest/gtest.h>

namespace {

/// The 8 data bytes after the unit byte of a unit's registration reply.
QByteArray registration(int outputs, int first, int portCount = 16, int byte0 = 0x80) {
    // With the defaults, registration(4, 0) gives 80 01 01 10 08 00 04 00: the port count sits in
    // byte 3, the unit's own outputs in byte 6 and its first output's chain-wide number in byte 7.
    return QByteArray(1, char(byte0)) + QByteArray::fromHex("0101") + QByteArray(1, char(portCount)) +
           QByteArray::fromHex("0800") + QByteArray(1, char(outputs)) + QByteArray(1, char(first));
}

// Each unit's first output is the sum of the outputs before it: 0, then 4, then 4 + 8 = 12. The
// checks are EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
ChainTable chain448() {
    ChainTable t;
    EXPECT_TRUE(t.RegisterUnit(0, registration(4, 0)));
    EXPECT_TRUE(t.RegisterUnit(1, registration(8, 4)));
    EXPECT_TRUE(t.RegisterUnit(2, registration(4, 12)));
    return t;
}

TEST(ChainTable, NumbersTheOutputsAndInputsOfAChainOfFourEightAndFour) {
    const ChainTable t = chain448();
    EXPECT_EQ(t.count, 3);
    // Two inputs per unit, whatever its output count: 3 x 2 = 6.
    EXPECT_EQ(t.inputCount(), 6);
    EXPECT_EQ(t.outputCount(), 16);
    struct Case {
        int port;
        std::optional<std::pair<int, int>> unitAndLocal;
    } outputs[] = {
        {0, {{0, 0}}}, {3, {{0, 3}}}, {5, {{1, 1}}}, {11, {{1, 7}}}, {15, {{2, 3}}}, {16, {}}, {253, {}}};
    // The cases sit on the edges of the units' ranges: 11 is the last output of unit 1 (4 + 7), 16
    // the first number past the chain.
    for (const Case &c : outputs) {
        const std::optional<ChainPort> at = t.ResolveChainPort(std::uint8_t(c.port));
        ASSERT_EQ(at.has_value(), c.unitAndLocal.has_value()) << c.port;
        // The assertion above has matched both optionals, so the expected pair can be dereferenced
        // here.
        if (at) {
            EXPECT_EQ(std::pair(int(at->unit), int(at->port)), *c.unitAndLocal) << c.port;
        }
    }
    // Input 5 is 2 x 2 + 1, the second input of unit 2.
    EXPECT_EQ(t.ResolveInput(5).unit, 2);
    EXPECT_EQ(t.ResolveInput(5).port, 1);
    // The senders' fallback: unit 0 and the unchanged number.
    EXPECT_EQ(t.ResolveOrUnitZero(16).unit, 0);
    EXPECT_EQ(t.ResolveOrUnitZero(16).port, 16);
    // Inputs end at 5, so 6 gets the same fallback.
    EXPECT_EQ(t.ResolveInput(6).unit, 0);
    EXPECT_EQ(t.ResolveInput(6).port, 6);
    // Replies: unit 1 starts at output 4.
    EXPECT_EQ(t.ToGlobalPortIndex(false, 2, 1), 6);
    // An input counts two per unit before it: 1 x 2 + 1 = 3.
    EXPECT_EQ(t.ToGlobalPortIndex(true, 1, 1), 3);
    // Unit 100 never registered, so there is no first output to add to.
    EXPECT_EQ(t.ToGlobalPortIndex(false, 2, 100), std::nullopt);
    const ChainCounts counts = t.counts();
    EXPECT_TRUE(counts.detected);
    EXPECT_EQ(counts.unitOutputs, (std::vector<int>{4, 8, 4}));
    EXPECT_EQ(counts.portCount, 16);
}

TEST(ChainTable, PortTwoHundredFiftyFourIsEveryUnitEvenWhenEmpty) {
    ChainTable t;
    const std::optional<ChainPort> at = t.ResolveChainPort(254);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->unit, 255);
    EXPECT_EQ(at->port, 254);
    EXPECT_FALSE(t.ResolveChainPort(0));
    // The start-up table: the saved unit count with empty records resolves nothing.
    t.count = 3;
    // A record without outputs covers no port, so a count of 3 alone does not make output 0
    // resolvable.
    EXPECT_FALSE(t.ResolveChainPort(0));
}

TEST(ChainTable, RefusesRepliesThatAreNoRegistration) {
    struct Case {
        const char *why;
        QByteArray data;
    } cases[] = {
        {"seven bytes", registration(4, 0).left(7)},
        {"bit 0 of byte 0", registration(4, 0, 16, 0x81)},
        {"byte 1 zero", QByteArray::fromHex("8000011008000400")},
        {"byte 2 zero", QByteArray::fromHex("8001001008000400")},
    };
    for (const Case &c : cases) {
        // A fresh table per case, so a count still at 0 shows that the refused reply left nothing
        // behind.
        ChainTable t;
        EXPECT_FALSE(t.RegisterUnit(0, c.data)) << c.why;
        EXPECT_EQ(t.count, 0) << c.why;
        EXPECT_FALSE(t.detected) << c.why;
    }
}

TEST(ChainTable, RegistersAtMostOneHundredUnitsAndClearsToEmpty) {
    ChainTable t;
    for (int u = 0; u < ChainTable::kMaxUnits; ++u)
        ASSERT_TRUE(t.RegisterUnit(u, registration(1, u))) << u;
    // Units number from 0, so 100 is the first one past the limit; the refusal leaves the count as
    // it was.
    EXPECT_FALSE(t.RegisterUnit(100, registration(1, 100)));
    EXPECT_EQ(t.count, 100);
    // A new table, since unit 0 is already registered in t. The mode count of 8 matches byte 4 of
    // the reply.
    const std::optional<ChainRegistration> first = ChainTable().RegisterUnit(0, registration(4, 0, 16, 0x80));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->firstUnit);
    EXPECT_TRUE(first->pictureOnly);
    EXPECT_EQ(first->modeCount, 8);
    EXPECT_EQ(first->portCount, 16);
    EXPECT_EQ(first->nextUnit, 1);
    t.ClearChainTable();
    EXPECT_EQ(t.count, 0);
    EXPECT_FALSE(t.detected);
    // Unit 5 had registered one output: clearing must empty the records too, not just reset the
    // count.
    EXPECT_EQ(t.units[5].outputCount, 0u);
}

} // namespace
