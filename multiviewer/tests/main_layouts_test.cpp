/*
 * Checks the layout table that MAIN::BuildLayouts puts together: entry 0 as a placeholder, then
 * the user's picture-in-picture layouts of the selected model, then the layouts of the file. A
 * test first selects a model and sets the user entries if it needs them, then calls build(), since
 * both are read during the building. The entries are compared through window(), which gathers the
 * four numbers of one window into a Box.
 */
#include "multiviewer/main_layouts.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"
#include "multiviewer/tests/main_test_support.h"

#include <gtest/gtest.h>

namespace {

using MAIN::g;
using MAIN::LayoutEntry;

// The defaulted comparison lets a single EXPECT_EQ check all four numbers of a window.
struct Box {
    int x, y, w, h;
    bool operator==(const Box &) const = default;
};

Box window(const LayoutEntry &entry, int w) {
    return {entry.WinX[w], entry.WinY[w], entry.WinW[w], entry.WinH[w]};
}

class Layouts : public MainTest::FreshMain {
  protected:
    /// Selects a model with the given command set and number of PIP user layouts.
    void selectModel(int id, int pipUserModes) {
        g().gModels.append(MAIN::DeviceModel{});
        MAIN::DefaultModel(g().gModels.last(), 2);
        g().gModels.last().Id = id;
        g().gModels.last().PIPUserModes = pipUserModes;
        // The new entry is the last of the table and becomes the current model, so a second call
        // in one test moves the selection on.
        g().gCurModel = int(g().gModels.size()) - 1;
    }
    // Without lines no file is written, and the table is built from what is in the program folder:
    // nothing, or the fixture that the caller put there.
    void build(const QStringList &fileLines = {}) {
        if (!fileLines.isEmpty())
            writeProgramFile(MAIN::kLayoutsFileName, MainTest::utf8File(fileLines));
        MAIN::BuildLayouts();
    }
    const LayoutEntry &layout(int index) const { return g().gLayouts.at(index); }
};

class LayoutsFixture : public Layouts, public ::testing::WithParamInterface<const char *> {};

TEST_P(LayoutsFixture, LoadsTheExpectedTable) {
    writeProgramFile(MAIN::kLayoutsFileName, MainTest::fixture(GetParam()));
    build();

    ASSERT_EQ(g().gLayouts.size(), 4);
    EXPECT_EQ(layout(0).Id, u"");
    const LayoutEntry &full = layout(1);
    EXPECT_EQ(full.Id, u"1-1");
    // Elements 1 and 2 belong to the listed languages, English and Russian here; element 0 repeats
    // the Russian name.
    EXPECT_EQ(full.LocalNames, (QStringList{"Полный экран", "Full screen", "Полный экран"}));
    EXPECT_EQ(full.Commands[0], u"");
    // One command given for set 0 fills the sets 1 to 10, while element 0 itself stays empty.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(full.Commands[n], u"SET MULTIVIEW SINGLE");
    EXPECT_EQ(full.SyncString, u"SINGLE");
    EXPECT_EQ(full.Image, u"scr1-1.bmp");
    EXPECT_EQ(window(full, 1), (Box{60, 60, 4650, 2610}));
    // A window that the layout does not have stays at width 0.
    EXPECT_EQ(full.WinW[2], 0);

    const LayoutEntry &pip = layout(2);
    EXPECT_EQ(pip.Id, u"2-8-M");
    EXPECT_EQ(pip.LocalNames.value(2), u"Картинка в картинке «справа внизу»");
    EXPECT_EQ(pip.Commands[1], u"SET MULTIVIEW PIP|SET PIP POS RightBottom|SET PIP SIZE MIDDLE");
    EXPECT_EQ(pip.Commands[2],
              u"SET OUT% MULTIVIEW PIP|SET OUT% PIP POS RightBottom|SET OUT% PIP SIZE MIDDLE");
    EXPECT_EQ(pip.Commands[3], u"");
    EXPECT_EQ(pip.SyncString, u"PIP RightBottom MIDDLE");
    EXPECT_EQ(window(pip, 2), (Box{3052, 1584, 1550, 870}));
    EXPECT_EQ(pip.Mode, 1);

    const LayoutEntry &quad = layout(3); // keys in upper case
    EXPECT_EQ(quad.Id, u"4-1");
    EXPECT_EQ(quad.LocalNames.value(2), u"Четыре окна");
    EXPECT_EQ(quad.Commands[2], u"SET OUT% MULTIVIEW 4xWIN");
    EXPECT_EQ(window(quad, 4), (Box{2384, 1364, 2324, 1304}));
    EXPECT_EQ(quad.Mode, 4);
}

INSTANTIATE_TEST_SUITE_P(Encodings,
                         LayoutsFixture,
                         ::testing::Values("layouts_utf8.ini", "layouts_cp1251.ini"));

// Four entries result: the placeholder, user layouts 1 and 3, and the one from the file. Slots 2,
// 4 and 5 give none, each for another reason.
TEST_F(Layouts, PIPUserLayoutsComeFirst) {
    selectModel(3, 4);
    g().gPIPUserMode[1] = "1,10 10 50 50 Camera";
    g().gPIPUserMode[2] = "0,20 20 30 30 Off";        // switched off
    g().gPIPUserMode[3] = "1,0 0 200 200";            // clamped to the full output, default name
    g().gPIPUserMode[4] = "1,";                       // nothing after the flag
    g().gPIPUserMode[5] = "1,5 5 5 5 Past the model"; // beyond PIPUserModes
    build({"layout=1-1"});

    ASSERT_EQ(g().gLayouts.size(), 4);
    const LayoutEntry &camera = layout(1);
    EXPECT_EQ(camera.Id, u"2-USER-1");
    EXPECT_EQ(camera.SyncString, u"PIP USER USER NULL");
    EXPECT_EQ(window(camera, 1), (Box{60, 60, 4650, 2610}));
    // Positions are percentages counted from 1, sizes plain percentages of the full window 4650 x
    // 2610 at 60,60. For "10 10 50 50", x is 60 + 9 * 46.5 = 478.5, which comes out as 478; y is
    // 60 + 9 * 26.1 = 294.9, so 295; the size is half of each side.
    EXPECT_EQ(window(camera, 2), (Box{478, 295, 2325, 1305}));
    EXPECT_EQ(camera.WinW[3], 0);
    // The command stands in the set numbered like the model's Id, 3 here; the others stay empty.
    EXPECT_EQ(camera.Commands[3], u"SET MULTIVIEW PIP|SET PIP USER 10 10 50 50");
    EXPECT_EQ(camera.Commands[1], u"");
    EXPECT_EQ(camera.LocalNames, (QStringList{"Camera", "Camera", "Camera"}));
    EXPECT_EQ(camera.Image, u"scrPIPUser-1.bmp");
    EXPECT_EQ(camera.Mode, 1);

    // The index closes up over the slot that is switched off, but the id keeps the slot number:
    // entry 2 is "2-USER-3".
    const LayoutEntry &clamped = layout(2);
    EXPECT_EQ(clamped.Id, u"2-USER-3");
    EXPECT_EQ(window(clamped, 2), (Box{60, 60, 4650, 2610}));
    // The command is built from the clamped numbers, so the device never gets the 0 and 200 of the
    // setting.
    EXPECT_EQ(clamped.Commands[3], u"SET MULTIVIEW PIP|SET PIP USER 1 1 100 100");
    EXPECT_EQ(clamped.LocalNames.value(1), u"PIP User3");

    EXPECT_EQ(layout(3).Id, u"1-1");
}

TEST_F(Layouts, NoSelectedModelMeansNoPIPUserLayouts) {
    g().gPIPUserMode[1] = "1,10 10 50 50 Camera";
    build({"layout=1-1"});
    ASSERT_EQ(g().gLayouts.size(), 2);
    EXPECT_EQ(layout(1).Id, u"1-1");
}

TEST_F(Layouts, WithoutAFileOnlyThePIPUserLayoutsRemain) {
    selectModel(1, 2);
    g().gPIPUserMode[2] = "1,50 50 25 25";
    build();
    ASSERT_EQ(g().gLayouts.size(), 2);
    EXPECT_EQ(layout(1).Id, u"2-USER-2");
}

// Set 0 stands for the sets 1 to 10, and a number above 10 falls to 10. Blanks at the ends of the
// number and of the command are dropped, those around the bar stay. A line without a command
// leaves its set empty.
TEST_F(Layouts, CommandSets) {
    build({"layout=a",
           "command=0,X",
           "layout=b",
           "command=3,X",
           "layout=c",
           "command=12,X",
           "layout=d",
           "command= 4 , SET A | SET B ",
           "layout=e",
           "command=5"});
    const auto commands = [this](int index) { return layout(index).Commands; };
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(commands(1)[n], u"X") << n;
    EXPECT_EQ(commands(1)[0], u"");
    EXPECT_EQ(commands(2)[3], u"X");
    EXPECT_EQ(commands(2)[2], u"");
    EXPECT_EQ(commands(3)[10], u"X");
    EXPECT_EQ(commands(4)[4], u"SET A | SET B");
    EXPECT_EQ(commands(5)[5], u"");
}

TEST_F(Layouts, DrawingScalesToThePreview) {
    build({"layout=1-1", "drawing=30,30,2325,1305", "layout=2-x", "drawing=0.25,1.5,10,20,100,200"});
    // The numbers of the file are doubled: 30 becomes 60 and 2325 becomes 4650.
    EXPECT_EQ(window(layout(1), 1), (Box{60, 60, 4650, 2610}));
    for (int w = 2; w <= 4; ++w)
        EXPECT_EQ(window(layout(1), w), (Box{0, 0, 0, 0}));
    EXPECT_EQ(window(layout(2), 1), (Box{0, 3, 20, 40})); // 0.5 rounds to the even 0
    // The second window has only a position in the file, and the missing size reads as 0.
    EXPECT_EQ(window(layout(2), 2), (Box{200, 400, 0, 0}));
}

TEST_F(Layouts, KeysBeforeTheFirstLayoutGoToTheLastPIPUserLayoutOrEntryZero) {
    build({"syncstring=LOST", "image=lost.bmp", "layout=1-1"});
    EXPECT_EQ(layout(0).SyncString, u"LOST");

    // Now a user layout stands before the file's entries. Lines above the first "layout=" go to
    // the last entry made so far, so they land in entry 1 and entry 0 stays empty.
    selectModel(1, 1);
    g().gPIPUserMode[1] = "1,10 10 20 20";
    build({"image=pip.bmp", "name=EN,Renamed", "layout=1-1"});
    EXPECT_EQ(layout(0).Image, u"");
    EXPECT_EQ(layout(1).Image, u"pip.bmp");
    EXPECT_EQ(layout(1).LocalNames.value(1), u"Renamed");
}

TEST_F(Layouts, NamesOnlyForListedLanguages) {
    build({"layout=1-1", "name=ru,  Полный экран", "name=DE,Vollbild", "name=EN"});
    // The blanks before the Russian name are dropped, DE is not listed and leaves no trace, and
    // "name=EN" without a text gives an empty name.
    EXPECT_EQ(layout(1).LocalNames, (QStringList{"Полный экран", "", "Полный экран"}));
}

TEST_F(Layouts, FindLayoutIgnoresCaseAndTakesTheFirst) {
    selectModel(1, 1);
    g().gPIPUserMode[1] = "1,10 10 20 20";
    build({"layout=1-1", "layout=4-1", "layout=4-1"});
    EXPECT_EQ(MAIN::FindLayout("2-user-1"), 1);
    // The entries are the placeholder, the user layout, 1-1 and twice 4-1 at 3 and 4; the first
    // one wins. 0 means that nothing was found.
    EXPECT_EQ(MAIN::FindLayout("4-1"), 3);
    EXPECT_EQ(MAIN::FindLayout("9-9"), 0);
    EXPECT_EQ(MAIN::FindLayout(""), 0); // entry 0 is never found
}

TEST_F(Layouts, RebuildingStartsFromScratch) {
    build({"layout=1-1", "layout=4-1"});
    ASSERT_EQ(g().gLayouts.size(), 3);
    build({"layout=1-1"});
    // Entries added to the old table would make 4 here.
    EXPECT_EQ(g().gLayouts.size(), 2);
}

} // namespace
