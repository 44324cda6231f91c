/*
 * Checks the wall-preview arithmetic against figures worked out by hand. A test builds a wall
 * model and makes it current, ComputeScale reads that model, and the test compares the column
 * widths, row heights and factor left in the shared VWPaint state. One table of cases covers
 * fields that have cells, while two separate tests cover fields with nothing to fit.
 */
#include "multiviewer/vw_paint.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"
#include "multiviewer/tests/main_test_support.h"

#include <gtest/gtest.h>

namespace {

using MAIN::g;

class WallScale : public MainTest::FreshMain {
  protected:
    void SetUp() override {
        FreshMain::SetUp();
        // The state is one static object, so without this a scale from an earlier test would
        // survive wherever ComputeScale returns early.
        VWPaint::ResetState();
    }
    /// Selects a model with a columns x rows wall field over `outputs` outputs with these rotations.
    void wall(int columns, int rows, int outputs, const QList<int> &rotations = {}) {
        g().gModels.append(MAIN::DeviceModel{});
        MAIN::DeviceModel &m = g().gModels.last();
        MAIN::DefaultModel(m, 2);
        // Outputs are numbered from 1, so the list needs one element more than there are outputs.
        m.Outputs = QList<MAIN::ModelOutput>(outputs + 1);
        // The first rotation belongs to output 1. The list must not be longer than `outputs`, or k
        // + 1 runs past the end.
        for (int k = 0; k < rotations.size(); ++k)
            m.Outputs[k + 1].Rotation = rotations.at(k);
        m.WallColumns = columns;
        m.WallRows = rows;
        g().gCurModel = int(g().gModels.size()) - 1;
    }
    const VWPaint::State &result() const { return VWPaint::state(); }
};

// The expected lists include the unused element 0, so a wall of two columns lists three widths.
struct ScaleCase {
    const char *what;
    int columns, rows, outputs;
    QList<int> rotations;
    int marginX, marginY, gap, width, height;
    QList<int> columnWidths, rowHeights;
    double scale;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const ScaleCase &c, std::ostream *os) {
    *os << c.what;
}

class WallScaleCases : public WallScale, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(WallScaleCases, GivesTheColumnsRowsAndScale) {
    const ScaleCase &c = GetParam();
    wall(c.columns, c.rows, c.outputs, c.rotations);
    VWPaint::ComputeScale(c.marginX, c.marginY, c.gap, c.width, c.height);
    EXPECT_EQ(result().gWallColWidth, c.columnWidths) << c.what;
    EXPECT_EQ(result().gWallRowHeight, c.rowHeights) << c.what;
    EXPECT_NEAR(result().gWallScale, c.scale, 1e-9) << c.what;
}

// In "main 2x2" the width gives (3455 - 160) / (2 * 2000) = 0.82375 and the height (2205 - 160) /
// (2 * 1160) = 0.881, so the width decides. Test names use the index because `what` contains
// spaces, which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples,
    WallScaleCases,
    ::testing::Values(
        // The editor's call on a 2 x 2 field is capped: 8175 / 3920 = 2.085...
        ScaleCase{"editor 2x2", 2, 2, 4, {}, 60, 240, 40, 8295, 8055, {0, 1920, 1920}, {0, 1080, 1080}, 2.0},
        ScaleCase{"editor 4x2",
                  4,
                  2,
                  8,
                  {},
                  60,
                  240,
                  40,
                  8295,
                  8055,
                  {0, 1920, 1920, 1920, 1920},
                  {0, 1080, 1080},
                  8175.0 / 7840},
        // The main window's preview: the designed box less 400, margins and gap 80.
        ScaleCase{"main 2x2", 2, 2, 4, {}, 80, 80, 80, 3455, 2205, {0, 1920, 1920}, {0, 1080, 1080}, 0.82375},
        ScaleCase{"portrait 1x1 capped", 1, 1, 1, {90}, 60, 240, 40, 8295, 8055, {0, 1080}, {0, 1920}, 2.0},
        // widest 1080 + 40 + 1920 + 40 = 3080; height 1920 + 40
        ScaleCase{"mixed 2x1", 2, 1, 2, {90, 0}, 0, 0, 40, 3080, 3920, {0, 1080, 1920}, {0, 1920}, 1.0},
        ScaleCase{"270 is landscape", 1, 1, 1, {270}, 0, 0, 0, 1920, 1080, {0, 1920}, {0, 1080}, 1.0},
        // A field larger than the outputs: cell 2 has no output and counts as portrait.
        ScaleCase{
            "cell past the outputs", 2, 1, 1, {0}, 0, 0, 0, 3000, 10000, {0, 1920, 1080}, {0, 1920}, 1.0}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(WallScale, AFieldWithoutColumnsOrRowsKeepsThePreviousScale) {
    wall(2, 2, 4);
    VWPaint::ComputeScale(80, 80, 80, 3455, 2205);
    // The loop below compares against this value, so the test stops here if it is wrong.
    ASSERT_NEAR(result().gWallScale, 0.82375, 1e-9);

    for (auto [columns, rows] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{0, 0}}) {
        g().gModels[g().gCurModel].WallColumns = columns;
        g().gModels[g().gCurModel].WallRows = rows;
        VWPaint::ComputeScale(80, 80, 80, 3455, 2205);
        EXPECT_NEAR(result().gWallScale, 0.82375, 1e-9) << columns << "x" << rows;
        // The lists are resized even when the scale is kept: 2 x 0 gives three widths and one
        // height.
        EXPECT_EQ(result().gWallColWidth.size(), columns + 1);
        EXPECT_EQ(result().gWallRowHeight.size(), rows + 1);
    }
}

TEST_F(WallScale, NoModelSelectedUsesTheEmptyRecord) {
    g().gCurModel = 0;
    VWPaint::ComputeScale(80, 80, 80, 3455, 2205);
    EXPECT_EQ(result().gWallColWidth, QList<int>{0});
    // Nothing has written a scale since SetUp, so the initial 0 remains.
    EXPECT_EQ(result().gWallScale, 0.0);
}

} // namespace
