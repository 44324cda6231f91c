// The detection of the installation and its model, as a table of chains and previous states.
#include "videowall/installation_detection.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using Kind = DetectionOutcome::Kind;

// Runs each row through DetectInstallation, which gets the chain, the previous state and two link
// flags as arguments, so the rows don't depend on one another's order.
TEST(InstallationDetection, ChainsAndPreviousStatesGiveTheirModelRebuildAndQueries) {
    const InstallationState fresh;                     // nothing detected yet: 9 outputs, 2 inputs
    // The fields are model, outputs, inputs and units, in that order: model 1 with 9 outputs and 2
    // inputs on 1 unit.
    const InstallationState oneUnitOfNine{1, 9, 2, 1}; // after the first case
    // A chain is given as a found flag, the outputs of each unit and a total. Two units of 4 make
    // 8 outputs and, at 2 inputs a unit, 4 inputs; no known row has these counts, so the model
    // falls back to 9. A rebuild follows changed counts or a newly matched model, but not the
    // fallback to 9 alone: with {4} and total 5 the counts stay 4 and 2.
    const struct {
        const char *what;
        ChainCounts chain;
        InstallationState previous;
        bool answered;
        bool linkOpen;
        Kind kind;
        InstallationState next;
        bool rebuild;
        std::vector<int> queried;
    } cases[] = {
        {"1 unit of 9 outputs", {true, {9}, 9}, fresh, true, true, Kind::Detected, {1, 9, 2, 1}, true, {0}},
        {"2 units of 4 outputs match no row",
         {true, {4, 4}, 8},
         fresh,
         true,
         true,
         Kind::Detected,
         {9, 8, 4, 2},
         true,
         {0, 1}},
        {"the same installation again",
         {true, {9}, 9},
         oneUnitOfNine,
         true,
         true,
         Kind::Detected,
         oneUnitOfNine,
         false,
         {0}},
        {"a new model with the same counts",
         {true, {4}, 4},
         {1, 4, 2, 1},
         true,
         true,
         Kind::Detected,
         {0, 4, 2, 1},
         true,
         {0}},
        {"no row matches, same counts: not a new model",
         {true, {4}, 5},
         {0, 4, 2, 1},
         true,
         true,
         Kind::Detected,
         {9, 4, 2, 1},
         false,
         {0}},
        {"a unit without outputs",
         {true, {0}, 0},
         fresh,
         true,
         true,
         Kind::Detected,
         {9, 0, 2, 1},
         true,
         {0}},
        {"an open link without an answer",
         {true, {9}, 9},
         fresh,
         false,
         true,
         Kind::DeviceSilent,
         fresh,
         false,
         {}},
        {"nothing detected", {false, {}, 0}, fresh, true, true, Kind::NoResult, fresh, false, {}},
        {"a closed link without an answer",
         {false, {}, 0},
         fresh,
         false,
         false,
         Kind::NoResult,
         fresh,
         false,
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const DetectionOutcome outcome = DetectInstallation(c.chain, c.previous, c.answered, c.linkOpen);
        EXPECT_EQ(outcome.kind, c.kind);
        // Without a detection the previous state has to come back unchanged.
        EXPECT_EQ(outcome.next, c.next);
        EXPECT_EQ(outcome.rebuild, c.rebuild);
        // One 0-based index for each unit of a detected chain, also when nothing needs a rebuild;
        // none otherwise.
        EXPECT_EQ(outcome.queriedUnits, c.queried);
    }
}

TEST(InstallationDetection, KnownModelsAreFoundByTheirCountsAndNamedReadably) {
    EXPECT_EQ(MatchKnownModel(2, 4, 4), 0);
    // Several rows share these counts, so the order of the table decides the model.
    EXPECT_EQ(MatchKnownModel(8, 8, 8), 3) << "the first of the six rows with these counts";
    EXPECT_EQ(MatchKnownModel(2, 999, 999), 9);
    // No match is an empty optional, since 0 is a valid row.
    EXPECT_EQ(MatchKnownModel(4, 8, 8), std::nullopt) << "two units of four outputs";
    EXPECT_EQ(KnownModelName(1), "VWC-209");
    EXPECT_EQ(KnownModelName(9), "VWC-Chain");
    EXPECT_EQ(KnownModelName(10), "") << "the end row has no name";
    // The line break comes first, so the text starts a line of its own when appended; inputs stand
    // before outputs.
    EXPECT_EQ(MatrixSizeLine("Reading", "Matrix Size", 2, 9, "OK"), "\r\nReading: Matrix Size 2x9 OK");
}

} // namespace
