// What loading the video walls sends, worked out from the model: the commands byte for byte, the
// places and edges of the members under each virtual rotation, and the outputs sent as free.
#include "multiviewer/frm_vw_setup_load.h"

#include "multiviewer/tests/io_test_support.h"
#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using VWLoad::Command;
using VWLoad::Reply;

// Planning does two things: it returns the commands and writes anchors, size texts, edge codes and
// cell positions into the model. The tests check both, so anything read from the model must follow
// the planning call.
class WallLoad : public IoTest::FreshIO {
  protected:
    /// A columns x rows field over `outputs` outputs, each output in the wall of `walls` (free for
    /// 0), every output showing input 1.
    void field(int columns, int rows, const QList<int> &walls, int outputs = 4) {
        // Outputs count from 1, so the list gets one unused entry at index 0. The list is replaced
        // on each call, which drops edge codes left by an earlier plan; the wall slots are not
        // touched here.
        MAIN::DeviceModel &m = model();
        m.Outputs = QList<MAIN::ModelOutput>(outputs + 1);
        MAIN::ResetOutputs(m);
        m.WallColumns = columns;
        m.WallRows = rows;
        for (int n = 1; n <= walls.size(); ++n)
            m.Outputs[n].WallGroup = walls.at(n - 1);
    }
    void bezels(int wall, int left, int right, int top, int bottom) {
        MAIN::VideoWallSlot &slot = model().Walls[wall];
        slot.BezelLeft = left;
        slot.BezelRight = right;
        slot.BezelTop = top;
        slot.BezelBottom = bottom;
    }
    // The rotations are indexed by wall number, with index 0 unused; the default leaves each wall
    // unturned.
    QStringList plan(std::array<int, 5> rotations = {}) {
        QStringList texts;
        for (const Command &c : VWLoad::PlanWallLoad(model(), rotations))
            texts.append(c.text);
        return texts;
    }
    /// Edge code and cell position of each output, "LT 1 1 " ...
    static QStringList places() {
        QStringList texts;
        for (int n = 1; n <= model().outputCount(); ++n)
            texts.append(model().Outputs.at(n).EdgeCode + u' ' + model().Outputs.at(n).CellPosition);
        return texts;
    }
};

TEST_F(WallLoad, AFourDisplayWallSendsTheRoutingTheWallPortsAndTheWallInformationInOrder) {
    field(2, 2, {1, 1, 1, 1});
    bezels(1, 10, 10, 10, 10);
    const QList<Command> commands = VWLoad::PlanWallLoad(model(), {});
    // WALLPORT carries the wall's rows and columns, the output's row and column in it, then the
    // left, right, top and bottom bezels. TVWALL-INFO starts with the number of cells, rows and
    // columns, then gives eight values per output: 1 if in a wall, anchor, output, the four bezels
    // and the input, with anchor, output and input counted from 0. Output 2 thus reads 1 0 1 10 0
    // 0 10 0.
    const QList<Command> expected{
        {"SET IN1 VIDEO OUT1,2,3,4", Reply::InVideo},
        {"SET OUT1 WALLPORT 2 2 1 1 0 10 0 10 ", Reply::Wallport},
        {"SET OUT2 WALLPORT 2 2 1 2 10 0 0 10 ", Reply::Wallport},
        {"SET OUT3 WALLPORT 2 2 2 1 0 10 10 0 ", Reply::Wallport},
        {"SET OUT4 WALLPORT 2 2 2 2 10 0 10 0 ", Reply::Wallport},
        {"SET TVWALL-INFO 4 2 2 1 0 0 0 10 0 10 0 1 0 1 10 0 0 10 0 1 0 2 0 10 10 0 0 1 0 3 10 0 10 0 0",
         Reply::TVWallInfo},
    };
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(model().Walls.at(1).Anchor, 1);
    EXPECT_EQ(model().Walls.at(1).SizeText, "2 2 ");
    EXPECT_EQ(model().Walls.at(0).SizeText, "0 0 ");
    // A wall without members has no anchor, marked by -1.
    EXPECT_EQ(model().Walls.at(2).Anchor, -1);
    EXPECT_EQ(places(), (QStringList{"LT 1 1 ", "RT 1 2 ", "LB 2 1 ", "RB 2 2 "}));
}

TEST_F(WallLoad, TheVirtualRotationDecidesWhichOutputStandsWhere) {
    struct Case {
        int rotation;
        QList<int> order;
        QStringList places;
    };
    // The order is indexed by position, row by row from 1, and holds the output standing there. At
    // 90 position 1 holds output 2, so output 2 gets "LT 1 1 " and output 1, at position 3, gets
    // "LB 2 1 ". At 270 the outputs stand as they do unturned.
    const QList<Case> cases{
        {90, {0, 2, 4, 1, 3}, {"LB 2 1 ", "LT 1 1 ", "RB 2 2 ", "RT 1 2 "}},
        {180, {0, 4, 3, 2, 1}, {"RB 2 2 ", "LB 2 1 ", "RT 1 2 ", "LT 1 1 "}},
        {270, {0, 1, 2, 3, 4}, {"LT 1 1 ", "RT 1 2 ", "LB 2 1 ", "RB 2 2 "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(VWLoad::PositionOrder(2, 2, 4, c.rotation), c.order);
        field(2, 2, {1, 1, 1, 1});
        plan({0, c.rotation});
        EXPECT_EQ(places(), c.places);
    }
}

TEST_F(WallLoad, AColumnWiredRightToLeftAcrossAThreeByTwoField) {
    // Outputs 1 2 3 above 4 5 6, turned a quarter counterclockwise, read 3 6, then 2 5, then 1 4.
    EXPECT_EQ(VWLoad::PositionOrder(3, 2, 6, 90), (QList<int>{0, 3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(VWLoad::PositionOrder(3, 2, 6, 180), (QList<int>{0, 6, 5, 4, 3, 2, 1}));
}

TEST_F(WallLoad, EveryEdgeOnTheWallsOutlineSendsNoBezelExceptInAOneDisplayWall) {
    MAIN::VideoWallSlot wall;
    // Four different widths, so that two sides exchanged by mistake would show in the text.
    wall.BezelLeft = 1;
    wall.BezelRight = 2;
    wall.BezelTop = 3;
    wall.BezelBottom = 4;
    const QList<std::pair<const char *, const char *>> cases{
        {"LT", "0 2 0 4 "},
        {"T", "1 2 0 4 "},
        {"RT", "1 0 0 4 "},
        {"L", "0 2 3 4 "},
        {"R", "1 0 3 4 "},
        {"LB", "0 2 3 0 "},
        {"B", "1 2 3 0 "},
        {"RB", "1 0 3 0 "},
        {"LRT", "0 0 0 4 "},
        {"LRB", "0 0 3 0 "},
        {"LR", "0 0 3 4 "},
        {"LTB", "0 2 0 0 "},
        {"RTB", "1 0 0 0 "},
        {"TB", "1 2 0 0 "},
        {"", "1 2 3 4 "},
        {"LRTB", "1 2 3 4 "},
    };
    // Each letter in the edge code zeroes its own side: "LT" turns 1 2 3 4 into 0 2 0 4. All four
    // letters together mean a single display, which keeps its bezels.
    for (const auto &[edges, text] : cases)
        EXPECT_EQ(VWLoad::BezelText(QLatin1String(edges), wall), QLatin1String(text)) << "edges " << edges;
}

TEST_F(WallLoad, AWallStartingInTheSecondRowIsAnchoredAtItsTopLeftCell) {
    // 3 columns, 2 rows; wall 2 takes row 2, columns 1 and 2 (outputs 4 and 5).
    field(3, 2, {0, 0, 0, 2, 2, 0}, 6);
    bezels(2, 7, 7, 7, 7);
    // All outputs show input 1, so one routing command comes first and the WALLPORT of output n
    // stands at index n.
    const QStringList commands = plan();
    EXPECT_EQ(model().Walls.at(2).Anchor, 4);
    // The wall is one row high, so top and bottom lie on its outline for both members; only the 7
    // on the edge between outputs 4 and 5 remains.
    EXPECT_EQ(commands.at(4), "SET OUT4 WALLPORT 1 2 1 1 0 7 0 0 ");
    EXPECT_EQ(commands.at(5), "SET OUT5 WALLPORT 1 2 1 2 7 0 0 0 ");
    EXPECT_EQ(commands.at(1), "SET OUT1 WALLPORT 0 0 0 0 0 0 0 0 ");
    EXPECT_TRUE(
        commands.last().startsWith("SET TVWALL-INFO 6 2 3 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 2 0 0 0 0 0 "
                                   "1 3 3 0 7 0 0 0 1 3 4 7 0 0 0 0"))
        << commands.last().toStdString();
}

TEST_F(WallLoad, AOneDisplayWallSendsAllFourBezels) {
    field(2, 2, {0, 3, 0, 0});
    bezels(3, 5, 6, 7, 8);
    EXPECT_EQ(plan().at(2), "SET OUT2 WALLPORT 1 1 1 1 5 6 7 8 ");
    EXPECT_EQ(model().Outputs.at(2).EdgeCode, "LRTB");
}

TEST_F(WallLoad, OutputsOutsideTheFieldAndWallsWithoutAMemberInsideGoOutAsFreeOutputs) {
    // A 2 x 1 field on four outputs: outputs 3 and 4 lie outside.  Wall 1 holds output 1 (inside)
    // and output 3 (outside, with an edge code of an earlier load); wall 2 only output 4.
    field(2, 1, {1, 0, 1, 2});
    // Set by hand to stand for the earlier load; planning must clear it, or output 3 would still
    // count as a wall corner.
    model().Outputs[3].EdgeCode = QStringLiteral("RB");
    model().Outputs[3].CellPosition = QStringLiteral("2 2 ");
    bezels(1, 9, 9, 9, 9);
    const QStringList commands = plan();
    EXPECT_EQ(model().Walls.at(2).Anchor, -1);
    EXPECT_EQ(model().Walls.at(2).SizeText, "0 0 ");
    // Output 1 is the only member inside the field, so wall 1 is planned as a one-display wall and
    // keeps all four bezels.
    EXPECT_EQ(commands.at(1), "SET OUT1 WALLPORT 1 1 1 1 9 9 9 9 ");
    EXPECT_EQ(commands.at(3), "SET OUT3 WALLPORT 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(commands.at(4), "SET OUT4 WALLPORT 0 0 0 0 0 0 0 0 ");
    // The leading 2 counts the cells of the field, yet all four outputs follow, the two outside it
    // as free ones.
    EXPECT_EQ(commands.last(),
              "SET TVWALL-INFO 2 1 2 1 0 0 9 9 9 9 0 0 0 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0 3 0 0 0 0 0");
    EXPECT_EQ(model().Outputs.at(3).EdgeCode, "");
}

TEST_F(WallLoad, OnlyInputsThatSomeOutputShowsAreRouted) {
    field(2, 2, {0, 0, 0, 0});
    model().Outputs[1].WindowInput[1] = 3;
    model().Outputs[2].WindowInput[1] = 1;
    model().Outputs[3].WindowInput[1] = 3;
    model().Outputs[4].WindowInput[1] = 1;
    const QStringList commands = plan();
    // Routing goes by input number, not by output: input 1 comes first although output 1 shows
    // input 3, and input 2, shown nowhere, gets no command.
    EXPECT_EQ(commands.mid(0, 2), (QStringList{"SET IN1 VIDEO OUT2,4", "SET IN3 VIDEO OUT1,3"}));
    EXPECT_EQ(commands.last(),
              "SET TVWALL-INFO 4 2 2 0 0 0 0 0 0 0 2 0 0 1 0 0 0 0 0 0 0 2 0 0 0 0 2 0 0 3 0 0 0 0 0");
}

} // namespace
