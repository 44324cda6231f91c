/*
 * Checks the geometry of the main window as plain numbers, without opening a window. The tests
 * fill the MAIN globals with a made-up model, and Decide turns these into yes-or-no decisions from
 * which PlacePanels works out positions and widths. The other functions under test place buttons
 * in grids, merge the outputs of a video wall into one button and scale wall cells and layout
 * windows into a given box. WallCells also leaves its scale in the shared VWPaint state, where the
 * tests read it.
 */
#include "multiviewer/main_window_geometry.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_messages.h"
#include "multiviewer/main_models.h"
#include "multiviewer/tests/main_test_support.h"
#include "multiviewer/vw_paint.h"

#include <gtest/gtest.h>

namespace {

using MAIN::g;
namespace Geo = MainWindowGeometry;

// Adds to the fresh MAIN state a reset of the VWPaint state, which holds the wall scale between
// calls, and the message texts.
class Geometry : public MainTest::FreshMain {
  protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base's has to be called here, and
        // first, because it resets the globals the rest builds on.
        FreshMain::SetUp();
        VWPaint::ResetState();
        MAIN::InitMessages();
    }
    // Appends a model and makes it the current one. The returned reference points into gModels, so
    // it must not be used after another model is appended.
    MAIN::DeviceModel &selectModel(int outputs, int inputs) {
        g().gModels.append(MAIN::DeviceModel{});
        MAIN::DeviceModel &m = g().gModels.last();
        MAIN::DefaultModel(m, 2);
        // One more than the number of outputs, because outputs are numbered from 1 and entry 0
        // stands unused.
        m.Outputs = QList<MAIN::ModelOutput>(outputs + 1);
        MAIN::ResetOutputs(m);
        for (int i = 1; i <= inputs; ++i)
            m.DefaultInputNames.append(QStringLiteral("In %1").arg(i));
        g().gCurModel = int(g().gModels.size()) - 1;
        return m;
    }
};

TEST_F(Geometry, NoModelDecidesNothingAndKeepsTheLayoutPanelWidth) {
    const Geo::Decisions d = Geo::Decide();
    EXPECT_FALSE(d.model);
    EXPECT_FALSE(d.severalOutputs || d.audio || d.microphones || d.kvm || d.testPatterns);
    const Geo::Placement p = Geo::PlacePanels(d, Geo::Measures{});
    EXPECT_EQ(p.windowsLeft, 0);
    EXPECT_EQ(p.inputsLeft, 4095);
    // The first term is the right end of the contents, here the layout panel's width of 8295,
    // since the panels above it end earlier. The settings are placed from the same end, so their
    // left can be negative: 8295 - 8895 + 195 = -405.
    EXPECT_EQ(p.windowWidth, 8295 + 255);
    EXPECT_EQ(p.settingsLeft, 8295 - 8895 + 195);
    EXPECT_EQ(p.testLeft, 8295);
}

TEST_F(Geometry, EveryPanelSideBySideOnALargeModel) {
    MAIN::DeviceModel &m = selectModel(4, 9);
    m.ShowInputsInARow = 4;
    m.AudioSupport = 1;
    m.MicsNumber = 2;
    m.KVM = 1;
    m.TestPatterns.append(QStringLiteral("RED"));
    const Geo::Decisions d = Geo::Decide();
    EXPECT_TRUE(d.severalOutputs && d.wideInputs && d.audio && d.volume && d.microphones && d.kvm &&
                d.testPatterns);

    const Geo::Placement p = Geo::PlacePanels(d, Geo::Measures{});
    // The upper panels form a chain: the inputs start at 2235 + 4095 = 6330, the audio panel at
    // 6330 + 4695 + 30 = 11055 and the microphones at 11055 + 1815 + 30 = 12900. A change of one
    // width moves everything to its right.
    EXPECT_EQ(p.windowsLeft, 2235);
    EXPECT_EQ(p.inputsLeft, 6330);
    EXPECT_EQ(p.inputsWidth, 4695);
    EXPECT_EQ(p.audioLeft, 11055);
    EXPECT_EQ(p.audioWidth, 1815);
    EXPECT_EQ(p.microphonesLeft, 12900);
    EXPECT_EQ(p.volumeLeft, 14325);
    EXPECT_EQ(p.kvmLeft, 15390);
    EXPECT_EQ(p.layoutLeft, 2235);
    // The upper row decides the width here: the test panel starts at 2235 + 8295 = 10530 and ends
    // well before 16515.
    EXPECT_EQ(p.windowWidth, 16515 + 255);
    EXPECT_EQ(p.settingsLeft, 16515 - 8895 + 195);
    EXPECT_EQ(p.testLeft, 2235 + 8295);
}

TEST_F(Geometry, RightsAndSetupModeDecideKVMAndTestPatterns) {
    MAIN::DeviceModel &m = selectModel(1, 4);
    m.KVM = 2;
    m.AudioSupport = 3; // audio without the volume panel
    m.TestPatterns.append(QStringLiteral("RED"));
    // Outside setup mode the test patterns stay hidden although the model has one, and KVM depends
    // on the user's right to see it.
    g().gSetupMode = 0;
    g().gUserShowKVM = 0;
    Geo::Decisions d = Geo::Decide();
    EXPECT_FALSE(d.kvm);
    EXPECT_FALSE(d.testPatterns);
    EXPECT_TRUE(d.audio);
    EXPECT_FALSE(d.volume);
    EXPECT_FALSE(d.wideInputs); // 4 inputs fit a column of 4
    g().gUserShowKVM = 1;
    EXPECT_TRUE(Geo::Decide().kvm);

    // The KVM-sound button stands beside window 1's: the audio panel takes its wide width.
    EXPECT_TRUE(d.kvmSound);
    // The decisions in d were taken before the right was granted, so d.kvm is still false: the
    // sound button and the wide audio panel do not depend on it.
    EXPECT_EQ(Geo::PlacePanels(d, Geo::Measures{}).audioWidth, 1815);
    m.KVM = 1;
    EXPECT_FALSE(Geo::Decide().kvmSound);
    EXPECT_EQ(Geo::PlacePanels(Geo::Decide(), Geo::Measures{}).audioWidth, 1095);
}

TEST_F(Geometry, TheWindowHoldsTheTestPanelBesideTheLayoutPanel) {
    MAIN::DeviceModel &m = selectModel(1, 4);
    m.TestPatterns.append(QStringLiteral("RED"));
    g().gSetupMode = 1;
    Geo::Decisions d = Geo::Decide();
    ASSERT_TRUE(d.testPatterns);
    const Geo::Measures measures;
    Geo::Placement p = Geo::PlacePanels(d, measures);
    EXPECT_EQ(p.testLeft, 8295);
    // The test panel now reaches furthest right: 8295 + 3615 + 30 = 11940, and the window is 255
    // wider, 12195.
    EXPECT_EQ(p.windowWidth, 8295 + 3615 + 30 + 255);
    EXPECT_EQ(p.settingsLeft, 8295 + 3615 + 30 - 8895 + 195);

    // Changed in the decisions only, while the model keeps its pattern: PlacePanels has to follow
    // the decisions it is given.
    d.testPatterns = false; // the panel hidden: the window keeps the layout panel's width
    p = Geo::PlacePanels(d, measures);
    EXPECT_EQ(p.windowWidth, 8295 + 255);
}

TEST_F(Geometry, NineInputsInColumnsOfFour) {
    // A spot is row, then column, and columns are filled first: button n, counted from 0, stands
    // at row n % 4 and column n / 4, so the ninth (n = 8) is at {0, 2}.
    const QList<Geo::GridSpot> spots = Geo::InputButtonSpots(9, 4);
    const QList<Geo::GridSpot> expected{
        {0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}};
    EXPECT_EQ(spots, expected);
    EXPECT_TRUE(Geo::InputButtonSpots(0, 4).isEmpty());
}

TEST_F(Geometry, LineInputTakesTheNextPlaceOfTheLastAudioColumn) {
    Geo::AudioSpots spots = Geo::AudioButtonSpots(8, 4);
    EXPECT_EQ(spots.inputs.size(), 8);
    EXPECT_EQ(spots.inputs.at(4), (Geo::GridSpot{0, 1}));
    // The second column is full: the line input goes below it all the same.
    EXPECT_EQ(spots.lineInput, (Geo::GridSpot{4, 1}));
    EXPECT_EQ(spots.lineList, (Geo::GridSpot{5, 1}));

    // Two inputs take rows 0 and 1 of the only column, so the line input gets row 2 and its list
    // row 3.
    spots = Geo::AudioButtonSpots(2, 4);
    EXPECT_EQ(spots.lineInput, (Geo::GridSpot{2, 0}));
    EXPECT_EQ(spots.lineList, (Geo::GridSpot{3, 0}));
}

TEST_F(Geometry, OneButtonPerWallOnItsFirstOutput) {
    MAIN::DeviceModel &m = selectModel(4, 4);
    m.Outputs[2].WallGroup = 1;
    m.Outputs[3].WallGroup = 1;
    const QList<Geo::OutputButton> buttons = Geo::OutputButtons(false);
    // Four outputs give three buttons, since 2 and 3 share a wall; from here on a button's index
    // is no longer its output's number less one.
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0].output, 1);
    EXPECT_EQ(buttons[0].caption, u"Выход1");
    EXPECT_EQ(buttons[0].toolTip, u"Выход1");
    EXPECT_EQ(buttons[1].output, 2);
    EXPECT_TRUE(buttons[1].wall);
    EXPECT_EQ(buttons[1].caption, u"Видеостена1");
    EXPECT_EQ(buttons[1].toolTip, u"Видеостена организована на выходах: 2 3");
    EXPECT_EQ(buttons[2].output, 4);
    EXPECT_EQ(buttons[2].caption, u"Выход4");

    // Leads from any output to the one whose button stands for it: 3 belongs to the wall shown on
    // output 2, and 4 has its own.
    EXPECT_EQ(Geo::ButtonOutput(3), 2);
    EXPECT_EQ(Geo::ButtonOutput(4), 4);
}

TEST_F(Geometry, NamesAndLayoutsOfTheOutputButtons) {
    writeProgramFile(
        MAIN::kLayoutsFileName,
        MainTest::utf8File({"layout=1-1", "image=scr1-1.bmp", "layout=2-1", "image=scr2-1.bmp"}));
    MAIN::BuildLayouts();
    MAIN::DeviceModel &m = selectModel(2, 4);
    // A wall of a single output still takes the wall's name, found in gVWName under the group
    // number.
    m.Outputs[1].WallGroup = 3;
    m.Outputs[2].LayoutId = QStringLiteral("2-1");
    g().gVWName[3] = QStringLiteral("Hall");
    // Indexed by output number, so "Stage" names output 2; the tool tip keeps the standard name.
    g().gUserOutputName = QStringList{QString(), QString(), QStringLiteral("Stage")};

    QList<Geo::OutputButton> buttons = Geo::OutputButtons(false);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0].caption, u"Hall");
    EXPECT_EQ(buttons[1].caption, u"Stage");
    EXPECT_EQ(buttons[1].toolTip, u"Выход2");
    // The index in gLayouts, not the id: "2-1" is the second layout in the file written above.
    EXPECT_EQ(buttons[1].layout, 2);

    // With true the buttons carry no caption, the tool tip is the bare output number, and the wall
    // on output 1 is not marked.
    buttons = Geo::OutputButtons(true);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0].caption, u"");
    EXPECT_EQ(buttons[0].toolTip, u"1");
    EXPECT_FALSE(buttons[0].wall);
}

TEST_F(Geometry, WallPreviewOfTheDesignBox) {
    MAIN::DeviceModel &m = selectModel(4, 4);
    m.WallColumns = 2;
    m.WallRows = 2;
    for (int k = 1; k <= 4; ++k)
        m.Outputs[k].WallGroup = 1;
    g().gCurOutput = 1;
    const QList<Geo::WallCell> cells = Geo::WallCells(QRect(240, 960, 3855, 2205));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_NEAR(VWPaint::state().gWallScale, 0.82375, 1e-9);
    // The places are products of a fractional scale, so they are compared side by side with a
    // tolerance.
    const auto near = [](const QRectF &a, const QRectF &b) {
        return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6 &&
               std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
    };
    // A cell is 1920 x 1080 times the scale: 1920 * 0.82375 = 1581.6. The next column starts 2000
    // * 0.82375 = 1647.5 further right, and the next row 1160 * 0.82375 = 955.55 lower.
    EXPECT_TRUE(near(cells[0].place, QRectF(320, 1040, 1581.6, 889.65)));
    EXPECT_TRUE(near(cells[1].place, QRectF(1967.5, 1040, 1581.6, 889.65)));
    EXPECT_TRUE(near(cells[2].place, QRectF(320, 1995.55, 1581.6, 889.65)));
    EXPECT_EQ(cells[3].group, 1);
}

TEST_F(Geometry, WallPreviewMarksTheCurrentWallAndRotatedCells) {
    MAIN::DeviceModel &m = selectModel(4, 4);
    m.WallColumns = 2;
    m.WallRows = 2;
    m.Outputs[1].WallGroup = 2;
    m.Outputs[2].WallGroup = 2;
    m.Outputs[3].WallGroup = 1;
    m.Outputs[3].Rotation = 90;
    m.Outputs[4].Rotation = 270;
    g().gCurOutput = 2;
    const QList<Geo::WallCell> cells = Geo::WallCells(QRect(240, 960, 3855, 2205));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0].group, 2);
    EXPECT_EQ(cells[1].group, 2);
    // Output 3 is in wall 1, but the current output 2 is in wall 2, so only that wall's cells keep
    // their group and the others give 0.
    EXPECT_EQ(cells[2].group, 0);
    EXPECT_EQ(cells[3].group, 0);
    EXPECT_EQ(cells[2].rotation, 90);
    EXPECT_EQ(cells[3].rotation, 180);
    // Read after WallCells, which sets it for the box it was given.
    const double scale = VWPaint::state().gWallScale;
    // Turned by 90 degrees, the cell has its width and height exchanged.
    EXPECT_NEAR(cells[2].place.width(), 1080 * scale, 1e-9);
    EXPECT_NEAR(cells[2].place.height(), 1920 * scale, 1e-9);
}

TEST_F(Geometry, WallPreviewDrawsNoCellWithoutAnOutputAndNothingForAnEmptyField) {
    MAIN::DeviceModel &m = selectModel(2, 4);
    m.WallColumns = 3;
    m.WallRows = 2; // six cells, two outputs
    m.Outputs[1].WallGroup = 1;
    g().gCurOutput = 1;
    const QList<Geo::WallCell> cells = Geo::WallCells(QRect(240, 960, 3855, 2205));
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[1].output, 2);

    m.WallRows = 0;
    EXPECT_TRUE(Geo::WallCells(QRect(240, 960, 3855, 2205)).isEmpty());
}

TEST_F(Geometry, LayoutWindowsAreFittedIntoTheBackground) {
    writeProgramFile(MAIN::kLayoutsFileName,
                     MainTest::utf8File({"layout=1-1",
                                         "drawing=30,30,2325,1305",
                                         "layout=2-1",
                                         "drawing=30,356,1162,652,1192,356,1162,652"}));
    // Reads the file written just above, so the order matters; "1-1" becomes layout 1 and "2-1"
    // layout 2.
    MAIN::BuildLayouts();
    const QRect background(240, 960, 4770, 2730); // the grid at its own size
    // At this size a drawing unit counts double: left 240 + 2 * 30 = 300, top 960 + 2 * 30 = 1020,
    // width 2 * 2325 = 4650 and height 2 * 1305 = 2610.
    EXPECT_EQ(Geo::WindowBox(1, 1, background), QRect(300, 1020, 4650, 2610));
    // Layout 1 has no second window, which gives an empty rectangle.
    EXPECT_EQ(Geo::WindowBox(1, 2, background), QRect());
    EXPECT_EQ(Geo::LayoutWindows(2), 2);
    EXPECT_EQ(Geo::LayoutWindows(0), 0);

    // The designed box is smaller than the grid: the full output stays inside it.
    const QRect design(240, 960, 3855, 2205);
    const QRect full = Geo::WindowBox(1, 1, design);
    EXPECT_TRUE(design.contains(full))
        << full.x() << "," << full.y() << " " << full.width() << "x" << full.height();
    const QRect right = Geo::WindowBox(2, 2, design);
    EXPECT_TRUE(design.contains(right));
    // Window 2 is drawn from 1192 = 30 + 1162, where window 1 ends, and must stay to the right of
    // it after scaling.
    EXPECT_GT(right.left(), Geo::WindowBox(2, 1, design).left());
}

} // namespace
