// Routing inputs to a window, to a whole output and to every output of a video wall, and swapping
// the inputs of the selected window and window 1, driven on the simulator.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/frm_main_test_support.h"

#include "multiviewer/frm_main_pictures.h"
#include "testkit/qstring_printer.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

class WindowRouting : public MainTest::MainWindow {
  protected:
    /// Starts the model with the layout drawn (not sent) and the inputs windows 1..4 show.
    frmMAIN &
    startWith(const char *modelName, const char *layout, std::array<int, 5> inputs = {0, 1, 2, 3, 4}) {
        writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(modelName)});
        frmMAIN &f = start();
        readBack();
        for (int o = 1; o <= model().outputCount(); ++o)
            for (int w = 1; w <= 4; ++w)
                model().Outputs[o].setInput(w, inputs[std::size_t(w)]); // as the device reports them
        f.ApplyLayout(layoutIndex(layout), 1);
        sent();
        return f;
    }
    static void makeWall(std::initializer_list<int> outputs) {
        for (int o : outputs)
            model().Outputs[o].WallGroup = 1;
    }
};

TEST_F(WindowRouting, EachShapeOfModelAndLayoutHasItsCommand) {
    struct Case {
        const char *name;
        const char *model;
        const char *layout;
        int output;
        int window;
        std::initializer_list<int> wall;
        int input;
        QString expected;
    };
    const Case cases[] = {
        {"one output, full screen", "VMV-41", "1-1", 1, 1, {}, 2, "SET IN SOURCE HDMI2"},
        {"one output, four windows", "VMV-41", "4-1", 1, 3, {}, 4, "SET WINDOW3 IN HDMI4"},
        {"two outputs, two windows", "VMV-42MK", "2-1", 2, 2, {}, 1, "SET OUT2 WINDOW2 IN HDMI1"},
        {"four outputs, full screen", "VMV-44W", "1-1", 3, 1, {}, 4, "SET IN4 VIDEO OUT3"},
        {"four outputs, a wall of 1, 2, 4", "VMV-44W", "1-1", 2, 1, {1, 2, 4}, 3, "SET IN3 VIDEO OUT1,2,4"},
    };
    for (const Case &c : cases) {
        frmMAIN &f = startWith(c.model, c.layout);
        makeWall(c.wall);
        g().gCurOutput = c.output;
        f.ApplyLayout(layoutIndex(c.layout), 1);
        f.boxWIN_Click(c.window - 1);
        f.cmdSRC(c.input - 1)->click();
        EXPECT_EQ(sent(), QStringList{c.expected}) << c.name;
        EXPECT_EQ(model().Outputs[c.output].WindowInput[c.window], c.input) << c.name;
        for (int o : c.wall)
            EXPECT_EQ(model().Outputs[o].WindowInput[1], c.input) << c.name << " output " << o;
        EXPECT_EQ(MainPictures::BackColor(f.cmdSRC(c.input - 1)), f.SelectedColor) << c.name;
        form.reset();
    }
}

TEST_F(WindowRouting, AWindowKeepsItsInputWhenItsOutputIsReadBackAgain) {
    // The device reports each output's own windows: the input routed to window 2 of output 1 is
    // still shown after output 2 was chosen and output 1 read back again.
    frmMAIN &f = startWith("VMV-44W", "2-1");
    f.ApplyLayout(layoutIndex("2-1"), 0); // sent: the device shows two windows on output 1
    f.boxWIN_Click(1);
    f.cmdSRC(2)->click();
    ASSERT_EQ(f.labNUM(1)->text(), "3");
    f.cmdOUT(1)->click();
    readBack();
    ASSERT_EQ(g().gCurOutput, 2);
    f.cmdOUT(0)->click();
    readBack();
    EXPECT_EQ(window().gCurLayout, layoutIndex("2-1"));
    EXPECT_EQ(f.labNUM(1)->text(), "3");
    EXPECT_EQ(model().Outputs[1].WindowInput[2], 3);
}

TEST_F(WindowRouting, TheBadgeShowsTheNewInputAndTheFlashEnds) {
    frmMAIN &f = startWith("VMV-41", "4-1", {0, 1, 2, 3, 4});
    f.boxWIN_Click(2);
    f.cmdSRC(0)->click();
    EXPECT_EQ(f.labNUM(2)->text(), "1");
    f.Timer_BLINK_Timer();
    EXPECT_EQ(MainPictures::BackColor(f.cmdSRC(0)), f.NormalColor);
}

TEST_F(WindowRouting, NothingIsRoutedWithoutAWindowOrBeyondTheModelsInputs) {
    frmMAIN &f = startWith("VMV-41", "4-1");
    f.cmdSRC_Click(0); // no window selected
    f.boxWIN_Click(0);
    f.cmdSRC_Click(4); // input 5 of four
    f.cmdSRC_Click(8);
    EXPECT_TRUE(sent().isEmpty());
    // A model of eight inputs: button 9 does nothing.
    model().InputCodes.append(QStringList{"HDMI5", "HDMI6", "HDMI7", "HDMI8"});
    f.cmdSRC_Click(8);
    EXPECT_TRUE(sent().isEmpty());
    f.cmdSRC_Click(7);
    EXPECT_EQ(sent(), QStringList{"SET WINDOW1 IN HDMI8"});
}

TEST_F(WindowRouting, TheMenuSelectsWindow1WhenNoneIsSelected) {
    frmMAIN &f = startWith("VMV-91K", "4-1");
    ASSERT_EQ(window().gCurWindow, 0);
    f.mnuIN(6)->trigger();
    EXPECT_EQ(window().gCurWindow, 1);
    EXPECT_EQ(sent(), QStringList{"SET WINDOW1 IN HDMI6"});
}

TEST_F(WindowRouting, SwapOnOneOutputExchangesTheInputsOfWindow1AndTheSelectedWindow) {
    frmMAIN &f = startWith("VMV-91K", "4-1", {0, 2, 0, 7, 0});
    f.boxWIN_Click(2);
    ASSERT_FALSE(f.cmdSRC(100)->isHidden());
    f.cmdSRC(100)->click();
    EXPECT_EQ(sent(), (QStringList{"SET WINDOW3 IN HDMI2", "SET WINDOW1 IN HDMI7"}));
    EXPECT_EQ(f.labNUM(0)->text(), "7");
    EXPECT_EQ(f.labNUM(2)->text(), "2");
}

TEST_F(WindowRouting, SwapSendsNothingWhereThereIsNothingToExchange) {
    frmMAIN &f = startWith("VMV-91K", "4-1", {0, 2, 5, 0, 0});
    f.boxWIN_Click(0); // window 1 itself
    f.cmdSRC_Click(100);
    f.boxWIN_Click(2); // window 3 shows no input
    f.cmdSRC_Click(100);
    EXPECT_TRUE(sent().isEmpty());
    f.ApplyLayout(layoutIndex("1-1"), 1); // full screen
    f.cmdSRC_Click(100);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(WindowRouting, SwapOnSeveralOutputsWaitsForEachReplyAndKeepsItsOutput) {
    frmMAIN &f = startWith("VMV-44W", "4-1", {0, 1, 2, 3, 4});
    g().gCurOutput = 2;
    f.ApplyLayout(layoutIndex("4-1"), 1);
    f.boxWIN_Click(3);
    // A click on output 3 lands while the swap waits for its first reply.
    int pauses = 0;
    basPOLLTIMER::state().pause = [&](int) {
        if (pauses++ == 0)
            f.SelectOutput(3);
    };
    f.cmdSRC_Click(100);
    const QStringList commands = sent();
    ASSERT_GE(commands.size(), 2);
    EXPECT_EQ(commands.at(0), "SET OUT2 WINDOW4 IN HDMI1");
    EXPECT_TRUE(commands.contains("SET OUT2 WINDOW1 IN HDMI4")) << commands.join('|').toStdString();
    EXPECT_EQ(model().Outputs[2].WindowInput[4], 1);
    EXPECT_EQ(model().Outputs[2].WindowInput[1], 4);
    EXPECT_EQ(model().Outputs[3].WindowInput[4], 4); // untouched
    EXPECT_EQ(model().Outputs[3].WindowInput[1], 1);
}

} // namespace
