/*
 * Tests the path from control descriptions to placed widgets. AllocControlGroup loads templates
 * into groups, a solver works out rectangles from anchors, gaps and distances, possibly across
 * groups, and the results become widgets that can later be moved or renamed. The groups carry the
 * state between these steps, so a test solves before it creates. The first part checks the
 * solver's numbers without widgets; the fixture part adds a parent widget and recorded message
 * boxes.
 */
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/control_layout.h"

#include "platform/dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One control of a test description: placement fields and template rectangle.
struct Row {
    int32_t id;
    // Id of the control to measure from; 0 takes the preceding control of the group, as the size
    // test shows.
    int32_t anchorId;
    int32_t relation;
    // Left, top, width, height, two values the tests leave at zero, then the extra distances dx
    // and dy.
    ControlRect rect;
    // Zero-based position of the control whose size fills in a width or height of 0; a non-zero
    // size is kept.
    int32_t sizeSource = 0;
    // Counted from one, unlike sizeSource: 1 is the first control, and 0 copies no distances.
    int32_t offsetSource = 0;
    // Measures from the anchor's own corner instead of its row and column origins.
    bool useAnchorPosition = false;
};

// Builds one unsolved group. Gaps default to 0, so in tests that pass none the expected
// coordinates are sums of rectangles and distances only.
ControlGroup MakeGroup(const std::vector<Row> &rows, int32_t hGap = 0, int32_t vGap = 0) {
    std::vector<ControlTemplate> templates;
    for (const Row &s : rows) {
        ControlTemplate t;
        t.placement.id = s.id;
        t.placement.anchorId = s.anchorId;
        t.placement.relation = s.relation;
        t.placement.sizeSource = s.sizeSource;
        t.placement.offsetSource = s.offsetSource;
        t.placement.useAnchorPosition = s.useAnchorPosition;
        t.rect = s.rect;
        templates.push_back(t);
    }
    ControlGroup group;
    AllocControlGroup(group, templates);
    group.horizontalGap = hGap;
    group.verticalGap = vGap;
    return group;
}

struct Placed {
    int left, top, width, height;
};

Placed At(const ControlGroup &group, int i) {
    const ControlRect &r = group.rects[std::size_t(i)];
    return {r.left, r.top, r.width, r.height};
}

// Failures are reported from inside this helper, so the message carries the control's position in
// the group. The EXPECT checks do not stop at the first difference, so one run shows which of the
// four values are wrong.
void ExpectAt(const ControlGroup &group, int i, Placed expected) {
    const Placed got = At(group, i);
    EXPECT_EQ(got.left, expected.left) << "control " << i;
    EXPECT_EQ(got.top, expected.top) << "control " << i;
    EXPECT_EQ(got.width, expected.width) << "control " << i;
    EXPECT_EQ(got.height, expected.height) << "control " << i;
}

// A: absolute at (10, 10, 80, 20); B: the rule under test against A, width 50 height 20,
// template offset (3, 4) and extra distance (dx 2, dy 1); gaps 5 and 6.
struct RuleCase {
    // Becomes part of the test's name, so it must be unique in the table and hold no spaces or
    // dashes.
    const char *name;
    int32_t relation;
    bool useAnchorPosition;
    Placed expected;
};

class SolverRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SolverRules, PlacesTheControlAgainstItsAnchor) {
    const RuleCase &c = GetParam();
    ControlGroup group =
        MakeGroup({{1, 0, Relation::kAbsolute, {10, 10, 80, 20, 0, 0, 0, 0}},
                   {2, 1, c.relation, {3, 4, 50, 20, 0, 0, 2, 1}, 0, 0, c.useAnchorPosition}},
                  5,
                  6);
    // The solver takes a whole set of groups, because an anchor may lie in another group; the
    // result is read from this copy, not from group.
    std::vector<ControlGroup> groups{group};
    ASSERT_TRUE(SolveControlPositions(groups));
    ExpectAt(groups[0], 1, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         SolverRules,
                         ::testing::Values(
                             // left: 3 + 10 + 5 + 80 + 2; top: 4 + 10 + 1
                             RuleCase{"RightOfTopAligned", 0x42, false, {100, 15, 50, 20}},
                             RuleCase{"ZeroMeansRightOfTopAligned", 0, false, {100, 15, 50, 20}},
                             // top: 4 + 10 + 6 + 20 + 1; left: 3 + 10 + 2
                             RuleCase{"BelowLeftAligned", 0x24, false, {15, 41, 50, 20}},
                             // top: 4 + 10 - 6 - 1 - 20; left: 3 + 10 - 5 - 2 - 50
                             RuleCase{"AboveLeftOf", 0x11, false, {-44, -13, 50, 20}},
                             // absolute: template + extra distance only
                             RuleCase{"Absolute", 0x88, false, {5, 5, 50, 20}},
                             // an unknown nibble keeps the template coordinate
                             RuleCase{"UnknownNibblesKeepTheTemplate", 0x33, false, {3, 4, 50, 20}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ControlLayout, SingleAbsoluteControlKeepsItsTemplatePlusOffsets) {
    std::vector<ControlGroup> groups{MakeGroup({{7, 0, 0x88, {10, 20, 100, 24, 0, 0, 4, 6}}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    // Only the distances are added: 10 + 4 = 14 and 20 + 6 = 26.
    ExpectAt(groups[0], 0, {14, 26, 100, 24});
    EXPECT_TRUE(groups[0].done);
    EXPECT_EQ(groups[0].progress, 1);
}

TEST(ControlLayout, RightOfAnchorWithGapsMatchesTheWorkedExample) {
    // A at (10, 10, 80, 20); B right of A with gaps 5/5: left 10 + 5 + 80 = 95, top 10.
    std::vector<ControlGroup> groups{
        MakeGroup({{1, 0, 0x88, {10, 10, 80, 20}}, {2, 1, 0x42, {0, 0, 50, 20}}}, 5, 5)};
    ASSERT_TRUE(SolveControlPositions(groups));
    ExpectAt(groups[0], 1, {95, 10, 50, 20});
}

TEST(ControlLayout, RowsAndColumnsFollowTheOriginsNotTheAnchorsPosition) {
    // A grid: a label, a field right of it, a second label below the first, a field right of that.
    // The second row's controls take their row from the second label and their columns from the
    // first row's.
    std::vector<ControlGroup> groups{MakeGroup({{1, 0, 0x88, {20, 30, 60, 18}},
                                                {2, 1, 0x42, {0, 0, 100, 18}},
                                                {3, 1, 0x24, {0, 0, 60, 18}},
                                                {4, 3, 0x42, {0, 0, 100, 18}}},
                                               8,
                                               4)};
    ASSERT_TRUE(SolveControlPositions(groups));
    // First field: 20 + 8 + 60 = 88. Second label: 30 + 4 + 18 = 52. The last control combines
    // both, 88 from its label's column and 52 from its label's row.
    ExpectAt(groups[0], 1, {88, 30, 100, 18});
    ExpectAt(groups[0], 2, {20, 52, 60, 18});
    ExpectAt(groups[0], 3, {88, 52, 100, 18});
    EXPECT_EQ(groups[0].rects[3].rowOrigin, 52);
    EXPECT_EQ(groups[0].rects[1].columnOrigin, 88);
}

TEST(ControlLayout, TopAlignedControlKeepsItsAnchorsRowOrigin) {
    // B top-aligned with A takes A's row origin, so C top-aligned with B lines up with A's row
    // even when B itself sits lower (dy).
    std::vector<ControlGroup> groups{MakeGroup({{1, 0, 0x88, {0, 40, 10, 10}},
                                                {2, 1, 0x42, {0, 0, 10, 10, 0, 0, 0, 7}},
                                                {3, 2, 0x42, {0, 0, 10, 10}}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    // 40 + 7 = 47: dy moves the control itself but not the row origin it hands on.
    EXPECT_EQ(groups[0].rects[1].top, 47);
    EXPECT_EQ(groups[0].rects[1].rowOrigin, 40);
    EXPECT_EQ(groups[0].rects[2].top, 40);
}

TEST(ControlLayout, UseAnchorPositionMeasuresFromTheAnchorsOwnCorner) {
    // B is top-aligned with A (inherits A's row origin 40) but sits at 47; C below B measures
    // from B's own top when useAnchorPosition is set.
    std::vector<ControlGroup> groups{MakeGroup({{1, 0, 0x88, {0, 40, 10, 10}},
                                                {2, 1, 0x42, {0, 0, 10, 10, 0, 0, 0, 7}},
                                                {3, 2, 0x24, {0, 0, 10, 10}, 0, 0, true},
                                                {4, 2, 0x24, {0, 0, 10, 10}, 0, 0, false}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    // From B's own top 47 + 10 = 57; from the row origin it inherited 40 + 10 = 50.
    EXPECT_EQ(groups[0].rects[2].top, 57);
    EXPECT_EQ(groups[0].rects[3].top, 50);
}

TEST(ControlLayout, ControlAnchoredInALaterGroupIsPlacedInALaterPass) {
    // The first group is met before its anchor is placed, so it has to wait for a further pass.
    // The gap of 2 comes from the dependent control's own group: 200 + 2 + 12 = 214.
    std::vector<ControlGroup> groups{MakeGroup({{1, 20, 0x24, {0, 0, 30, 10}}}, 0, 2),
                                     MakeGroup({{20, 0, 0x88, {100, 200, 40, 12}}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    ExpectAt(groups[0], 0, {100, 214, 30, 10});
    EXPECT_TRUE(groups[0].done);
    EXPECT_TRUE(groups[1].done);
}

TEST(ControlLayout, SizeComesFromThePlacedSizeSource) {
    // The last two controls have no size of their own. The second takes 70 × 22 from position 0;
    // the third takes it from position 1, which works only once the second has its size. With
    // anchor 0 they line up in a row: 0 + 70 = 70, then 70 + 70 = 140.
    std::vector<ControlGroup> groups{MakeGroup(
        {{1, 0, 0x88, {0, 0, 70, 22}}, {2, 0, 0x42, {0, 0, 0, 0}, 0}, {3, 0, 0x42, {0, 0, 0, 0}, 1}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    ExpectAt(groups[0], 1, {70, 0, 70, 22});
    ExpectAt(groups[0], 2, {140, 0, 70, 22});
}

TEST(ControlLayout, OffsetSourceCopiesDistancesAndIgnoresOutOfRangePositions) {
    // Offset source 1 is the first control (dx 5, dy 3); a source equal to the count is ignored.
    std::vector<ControlGroup> groups{MakeGroup({{1, 0, 0x88, {0, 0, 10, 10, 0, 0, 5, 3}},
                                                {2, 0, 0x42, {0, 0, 10, 10}, 0, 1},
                                                {3, 0, 0x42, {0, 0, 10, 10}, 0, 3}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    EXPECT_EQ(groups[0].rects[1].dx, 5);
    EXPECT_EQ(groups[0].rects[1].dy, 3);
    // The first control sits at (5, 3). The second adds the copied distances again: 5 + 10 + 5 =
    // 20 and 3 + 3 = 6.
    ExpectAt(groups[0], 1, {20, 6, 10, 10});
    EXPECT_EQ(groups[0].rects[2].dx, 0);
    // 20 + 10 = 30 without a distance; the top is the row origin 3, not the second control's 6.
    ExpectAt(groups[0], 2, {30, 3, 10, 10});
}

TEST(ControlLayout, StylesAreCopiedFromTheStyleSource) {
    // The second template sets no style, so both styles come from its default style source, the
    // first control.
    std::vector<ControlTemplate> templates(2);
    templates[0].placement = {1, 0, 0x88};
    templates[0].style = 0x50000001;
    templates[0].extendedStyle = 0x200;
    templates[0].rect = {0, 0, 10, 10};
    templates[1].placement = {2, 0, 0x42};
    templates[1].rect = {0, 0, 10, 10};
    std::vector<ControlGroup> groups(1);
    AllocControlGroup(groups[0], templates);
    ASSERT_TRUE(SolveControlPositions(groups));
    EXPECT_EQ(groups[0].styles[1], 0x50000001u);
    EXPECT_EQ(groups[0].extendedStyles[1], 0x200u);
}

TEST(ControlLayout, UnsolvableDescriptionsGiveUpAndKeepTheTemplates) {
    // A control whose width comes from itself, and one anchored to an id nobody has.
    for (const Row &broken : {Row{2, 0, 0x42, {1, 2, 0, 10}, 1}, Row{2, 99, 0x42, {1, 2, 10, 10}}}) {
        std::vector<ControlGroup> groups{MakeGroup({{1, 0, 0x88, {0, 0, 10, 10}}, broken})};
        // Neither row can ever be placed, so the solver has to end by itself and return false
        // instead of waiting for them. The first control depends on neither and stays placed.
        EXPECT_FALSE(SolveControlPositions(groups));
        EXPECT_FALSE(groups[0].placements[1].placed);
        EXPECT_EQ(groups[0].rects[1].left, 1);
        EXPECT_EQ(groups[0].rects[1].top, 2);
        EXPECT_FALSE(groups[0].done);
        EXPECT_TRUE(groups[0].placements[0].placed);
    }
}

TEST(ControlLayout, CyclesOfAnchorsGiveUp) {
    // Each control waits for the other, so no first one can be placed.
    std::vector<ControlGroup> groups{MakeGroup({{1, 2, 0x42, {0, 0, 10, 10}}, {2, 1, 0x42, {0, 0, 10, 10}}})};
    EXPECT_FALSE(SolveControlPositions(groups));
}

TEST(ControlLayout, SolvingAgainLeavesASolvedCopyAlone) {
    std::vector<ControlGroup> groups{
        MakeGroup({{1, 0, 0x88, {10, 10, 10, 10}}, {2, 1, 0x42, {0, 0, 10, 10}}})};
    ASSERT_TRUE(SolveControlPositions(groups));
    // Template and solved coordinates share the same fields, so placing the second control twice
    // would add the anchor again: 20 + 10 + 10 = 40. Controls already placed must be skipped.
    ASSERT_TRUE(SolveControlPositions(groups));
    ExpectAt(groups[0], 1, {20, 10, 10, 10});
}

TEST(ControlLayout, FindControlByIdOnlyFindsPlacedControls) {
    std::vector<ControlGroup> groups{MakeGroup({{5, 0, 0x88, {1, 2, 3, 4}}})};
    // The id is in the group already, but an unplaced rectangle still holds template values, so
    // the search gives null.
    EXPECT_EQ(FindControlById(groups, 5), nullptr);
    ASSERT_TRUE(SolveControlPositions(groups));
    ASSERT_NE(FindControlById(groups, 5), nullptr);
    EXPECT_EQ(FindControlById(groups, 5)->width, 3);
    EXPECT_EQ(FindControlById(groups, 6), nullptr);
}

TEST(ControlLayout, AllocControlGroupAddsZeroedEntriesAfterTheTemplates) {
    std::vector<ControlTemplate> templates(1);
    templates[0].placement = {1, 0, 0x88};
    templates[0].rect = {1, 2, 3, 4};
    ControlGroup group;
    // Stale values, set to show that allocation resets a reused group.
    group.done = true;
    group.progress = 9;
    AllocControlGroup(group, templates, 3);
    // One template plus three extra entries; the parallel vectors grow together, so one position
    // means the same control in rects, placements and windows.
    EXPECT_EQ(group.count, 4);
    EXPECT_EQ(group.rects.size(), 4u);
    EXPECT_EQ(group.windows.size(), 4u);
    EXPECT_EQ(group.rects[0].width, 3);
    EXPECT_EQ(group.placements[3].id, 0);
    EXPECT_FALSE(group.done);
    EXPECT_EQ(group.progress, 0);
}

// ---- widgets -----------------------------------------------------------------------------------

class ControlGroupsTest : public ::testing::Test {
  protected:
    QWidget parent;
    // Records the message boxes, so tests read their titles and prompts from requests().
    Forms::ScriptedDialogs dialogs;
};

TEST_F(ControlGroupsTest, ControlsAreCreatedAtTheirSolvedRectangles) {
    std::vector<ControlTemplate> labels(2);
    labels[0].placement = {100, 0, 0x88};
    labels[0].rect = {10, 10, 80, 20};
    labels[0].style = ControlStyle::kChild | ControlStyle::kVisible;
    labels[0].text = [] { return QStringLiteral("Name"); };
    labels[1].placement = {101, 100, 0x24};
    labels[1].rect = {0, 0, 80, 20};
    labels[1].text = [] { return QStringLiteral("Port"); };
    std::vector<ControlTemplate> buttons(1);
    // Anchored to a label of the other group; the gap of 6 is the button group's own: 10 + 6 + 80
    // = 96.
    buttons[0].placement = {200, 100, 0x42};
    buttons[0].rect = {0, 0, 60, 20};
    buttons[0].style = ControlStyle::kChild | ControlStyle::kVisible | ControlStyle::kDefPushButton;
    buttons[0].text = [] { return QStringLiteral("Apply"); };

    std::vector<ControlGroup> groups(2);
    AllocControlGroup(groups[0], labels);
    AllocControlGroup(groups[1], buttons);
    groups[0].className = QStringLiteral("Static");
    groups[0].verticalGap = 4;
    groups[1].className = QStringLiteral("Button");
    groups[1].horizontalGap = 6;
    std::vector<int> clicked;
    for (ControlGroup &g : groups) {
        g.parent = &parent;
        // Packs id and code into one number: a click on control 200 with code 0 gives 200 × 10 + 0
        // = 2000.
        g.commandSink = [&clicked](int32_t id, int32_t code) { clicked.push_back(id * 10 + code); };
    }
    ASSERT_TRUE(SolveControlLayout(groups));
    ASSERT_TRUE(CreateControlGroups(groups));

    auto *name = qobject_cast<QLabel *>(groups[0].windows[0].data());
    auto *port = qobject_cast<QLabel *>(groups[0].windows[1].data());
    auto *apply = qobject_cast<QPushButton *>(groups[1].windows[0].data());
    ASSERT_TRUE(name && port && apply);
    EXPECT_EQ(name->geometry(), QRect(10, 10, 80, 20));
    EXPECT_EQ(port->geometry(), QRect(10, 34, 80, 20));
    EXPECT_EQ(apply->geometry(), QRect(96, 10, 60, 20));
    EXPECT_EQ(port->text(), "Port");
    EXPECT_TRUE(apply->isDefault());
    EXPECT_EQ(apply->property("controlId").toInt(), 200);
    apply->click();
    EXPECT_EQ(clicked, std::vector<int>{2000});
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(ControlGroupsTest, UnknownClassShowsTheBoxAndLaterGroupsAreStillMade) {
    std::vector<ControlTemplate> one(2);
    one[0].placement = {1, 0, 0x88};
    one[0].rect = {0, 0, 10, 10};
    one[0].text = [] { return QStringLiteral("Knob"); };
    one[1].placement = {2, 0, 0x42};
    one[1].rect = {0, 0, 10, 10};
    std::vector<ControlGroup> groups(2);
    AllocControlGroup(groups[0], one);
    AllocControlGroup(groups[1], one);
    groups[0].className = QStringLiteral("NoSuchClass");
    groups[1].className = QStringLiteral("Edit");
    groups[0].parent = groups[1].parent = &parent;
    SolveControlLayout(groups);

    EXPECT_FALSE(CreateControlGroups(groups));
    // One box for a group of two controls: the group is given up at its first failure, and the box
    // names that control's text and the class.
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, "ERROR");
    EXPECT_EQ(dialogs.requests()[0].prompt, "Create window error:Knob @ERROR CODE:1407\r\nNoSuchClass");
    EXPECT_EQ(groups[0].windows[0], nullptr);
    EXPECT_EQ(groups[0].windows[1], nullptr);
    EXPECT_NE(groups[1].windows[1], nullptr);

    // Moving and renaming stop at the group without windows and report it.
    EXPECT_FALSE(MoveControlGroups(groups));
    EXPECT_FALSE(SetControlGroupTexts(groups));
    EXPECT_EQ(qobject_cast<QWidget *>(groups[1].windows[0].data())->geometry(), QRect(0, 0, 10, 10));
}

TEST_F(ControlGroupsTest, GivingUpShowsThePositionErrorBox) {
    std::vector<ControlTemplate> broken(1);
    broken[0].placement = {1, 42, 0x42};
    std::vector<ControlGroup> groups(1);
    AllocControlGroup(groups[0], broken);
    // True although nothing could be placed, unlike SolveControlPositions: the failure is told by
    // the box alone, so this result does not mean the rectangles are usable.
    EXPECT_TRUE(SolveControlLayout(groups));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Calculate window postion error");
    EXPECT_EQ(dialogs.requests()[0].icon, Forms::MsgIcon::Critical);
}

TEST_F(ControlGroupsTest, TextsFollowTheirSourceAfterALanguageChange) {
    QString word = QStringLiteral("Save");
    std::vector<ControlTemplate> one(1);
    one[0].placement = {1, 0, 0x88};
    one[0].rect = {0, 0, 50, 20};
    // Captures word by reference, so the source yields the new text once word changes.
    one[0].text = [&word] { return word; };
    std::vector<ControlGroup> groups(1);
    AllocControlGroup(groups[0], one);
    groups[0].className = QStringLiteral("Button");
    groups[0].parent = &parent;
    SolveControlLayout(groups);
    ASSERT_TRUE(CreateControlGroups(groups));
    word = QStringLiteral("Сохранить");
    EXPECT_TRUE(SetControlGroupTexts(groups));
    EXPECT_EQ(qobject_cast<QPushButton *>(groups[0].windows[0].data())->text(), word);
}

} // namespace
