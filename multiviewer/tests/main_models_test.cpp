/*
 * Checks the model table that MAIN::LoadModels reads from the models file, and the functions that
 * put a model or parts of it back to defaults. The table begins with an entry "Unknown"; each
 * "model=" line opens a further one, and the lines after it fill that entry. Most cases write a
 * small file through load() and look at the entry it gives. The lists of a model count from 1 with
 * an unused element 0, so input or output n stands at index n.
 */
#include "multiviewer/main_models.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/tests/main_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using MAIN::DeviceModel;
using MAIN::g;

class Models : public MainTest::FreshMain {
  protected:
    // Replaces the models file and reads it again, so one test can load many files in turn.
    void load(const QStringList &lines) {
        writeProgramFile(MAIN::kModelsFileName, MainTest::utf8File(lines));
        MAIN::LoadModels();
    }
    const DeviceModel &model(int index) const { return g().gModels.at(index); }
};

// Both encodings of one fixture give the same table.
class ModelsFixture : public Models, public ::testing::WithParamInterface<const char *> {};

TEST_P(ModelsFixture, LoadsTheExpectedTable) {
    writeProgramFile(MAIN::kModelsFileName, MainTest::fixture(GetParam()));
    MAIN::LoadModels();

    ASSERT_EQ(g().gModels.size(), 3);
    // The loading leaves the last entry selected: 2 with two models, 0 when there is just
    // "Unknown".
    EXPECT_EQ(g().gCurModel, 2);
    EXPECT_EQ(model(0).Name, u"Unknown");
    // This query comes from a line above the first "model=", which belongs to entry 0.
    EXPECT_EQ(model(0).VersionQuery, u"VERSION|SUB-VERSION");

    const DeviceModel &first = model(1);
    EXPECT_EQ(first.Name, u"Тест-41");
    EXPECT_EQ(first.LocalNames,
              (QStringList{
                  "Мультивьювер на четыре входа", "Four-input multiviewer", "Мультивьювер на четыре входа"}));
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.DefaultInputNames, (QStringList{"", "Камера 1", "Камера 2", "Ноутбук", "Без кода"}));
    // An input without a code still gets an empty element, so names and codes keep the same index.
    EXPECT_EQ(first.InputCodes, (QStringList{"", "HDMI1", "HDMI2", "HDMI3", ""}));
    EXPECT_EQ(first.ComBauds, (QStringList{"", "9600", "19200", "115200"}));
    EXPECT_EQ(first.DefaultComBaud, u"19200");
    EXPECT_EQ(first.Resolutions, (QStringList{"", "1920x1080p60", "USER"}));
    EXPECT_EQ(first.UserResolutionSupport, 1);
    EXPECT_EQ(first.Duckings, (QStringList{"", "ВЫКЛ", "-6DB", "-12DB"}));
    // Two microphones, each at the default volume 25 and switched off; the leading 0 is the unused
    // element.
    EXPECT_EQ(first.MicVolume, (QList<int>{0, 25, 25}));
    EXPECT_EQ(first.MicOn, (QList<int>{0, 0, 0}));
    EXPECT_EQ(first.outputCount(), 1);
    EXPECT_EQ(first.VersionQuery, u"VERSION");

    const DeviceModel &second = model(2);
    EXPECT_EQ(second.Name, u"Тест-44");
    EXPECT_EQ(second.LocalNames,
              (QStringList{"Матрица «4x4» с видеостеной", "", "Матрица «4x4» с видеостеной"}));
    EXPECT_EQ(second.outputCount(), 4);
    // The mark has three values: "L" for long reach, "N" for normal, and empty for an output
    // without HDBaseT.
    EXPECT_EQ(second.Outputs[3].HDBaseT, u"L");
    EXPECT_EQ(second.Outputs[4].HDBaseT, u"N");
    EXPECT_EQ(second.OutputRotations, (QStringList{"", "0", "90", "180", "270"}));
    EXPECT_EQ(second.VideoWallSupport, 1);
    EXPECT_EQ(second.KVM, 2);
    EXPECT_EQ(second.Presets, 16);
    EXPECT_EQ(second.VersionQuery, u"VERSION"); // the default, not the line before the first model
    // Element 0 is unused; windows 1 to 4 start on input 1.
    EXPECT_EQ(second.Outputs[2].WindowInput, (std::array<int, 5>{0, 1, 1, 1, 1}));
    EXPECT_EQ(second.Walls[1].Anchor, -1);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ModelsFixture, ::testing::Values("models_utf8.ini", "models_cp1251.ini"));

TEST_F(Models, WithoutAFileTheTableHoldsOnlyUnknown) {
    MAIN::LoadModels();
    // The table is never left empty, so the current index 0 still points to an entry.
    ASSERT_EQ(g().gModels.size(), 1);
    EXPECT_EQ(g().gCurModel, 0);
    const DeviceModel &unknown = model(0);
    EXPECT_EQ(unknown.Name, u"Unknown");
    EXPECT_EQ(unknown.Id, 0);
    EXPECT_EQ(unknown.LocalNames.size(), 3);
    EXPECT_EQ(unknown.ComBauds, (QStringList{"", "9600"}));
    EXPECT_EQ(unknown.DefaultIPParameters, u"192.168.0.247,255.255.255.0,192.168.0.1,23");
    EXPECT_EQ(unknown.ShowInputsInARow, 4);
    EXPECT_EQ(unknown.VersionQuery, u"VERSION");
    ASSERT_EQ(unknown.outputCount(), 1);
    EXPECT_EQ(unknown.Outputs[1].WindowInput, (std::array<int, 5>{0, 1, 1, 1, 1}));
    for (int w = 1; w <= 4; ++w)
        EXPECT_EQ(unknown.Walls[w].Anchor, -1);
}

// The models file's edge cases: each case is the lines of one record and what they must give.
TEST_F(Models, EdgeCases) {
    struct Case {
        const char *what;
        QStringList lines;
        std::function<void(const DeviceModel &)> check;
    };
    // Numbers out of range are moved to the nearest limit, not refused: outputs=12 gives 8,
    // outputs=0 gives 1, and presets=500 gives 128. An id that is given is at least 1, so 0
    // remains the sign of a record without an id line. Halves round to the even number, 2.5 to 2.
    const QList<Case> cases{
        {"outputs above 8", {"outputs=12"}, [](const DeviceModel &m) { EXPECT_EQ(m.outputCount(), 8); }},
        {"outputs 0", {"outputs=0"}, [](const DeviceModel &m) { EXPECT_EQ(m.outputCount(), 1); }},
        {"pipusermodes 20", {"pipusermodes=20"}, [](const DeviceModel &m) { EXPECT_EQ(m.PIPUserModes, 12); }},
        {"presets 500", {"presets=500"}, [](const DeviceModel &m) { EXPECT_EQ(m.Presets, 128); }},
        {"id 0", {"id=0"}, [](const DeviceModel &m) { EXPECT_EQ(m.Id, 1); }},
        {"id 2.5 rounds to even", {"id=2.5"}, [](const DeviceModel &m) { EXPECT_EQ(m.Id, 2); }},
        {"no id line", {"kvm=1"}, [](const DeviceModel &m) { EXPECT_EQ(m.Id, 0); }},
        {"a value without a number",
         {"micsnumber=two"},
         [](const DeviceModel &m) { EXPECT_EQ(m.MicsNumber, 0); }},
        {"combauds drops empty pieces",
         {"combauds=9600, 19200,,115200"},
         [](const DeviceModel &m) {
             // Blanks around a piece are dropped and the empty piece between the two commas is
             // skipped, so the rates have no gap.
             EXPECT_EQ(m.ComBauds, (QStringList{"", "9600", "19200", "115200"}));
         }},
        {"a second combauds replaces",
         {"combauds=9600,19200", "combauds=57600"},
         [](const DeviceModel &m) {
             // Each combauds line builds the list anew. The duckings of the next case are added to
             // instead, so a long list may be spread over several lines.
             EXPECT_EQ(m.ComBauds, (QStringList{"", "57600"}));
         }},
        {"a second duckings adds",
         {"duckings=OFF,6DB", "duckings=MUTE"},
         [](const DeviceModel &m) {
             EXPECT_EQ(m.Duckings, (QStringList{"", "OFF", "6DB", "MUTE"}));
         }},
        {"resolution USER",
         {"resolution=USER"},
         [](const DeviceModel &m) {
             EXPECT_EQ(m.Resolutions, (QStringList{"", "USER"}));
             // The entry USER does two things: it stands in the list like any resolution and
             // switches the support for user resolutions on.
             EXPECT_EQ(m.UserResolutionSupport, 1);
         }},
        {"resolution user",
         {"resolution=user"},
         [](const DeviceModel &m) {
             EXPECT_EQ(m.Resolutions, (QStringList{"", "user"}));
             // The value is compared exactly, unlike the keys, so "user" is just another
             // resolution.
             EXPECT_EQ(m.UserResolutionSupport, 0);
         }},
        {"long EDID modes and resolutions are cut to 30",
         {"edidmode=" + QString(40, 'E'),
          "resolution=" + QString(31, 'R'),
          "defaultresolution=" + QString(35, 'D')},
         [](const DeviceModel &m) {
             EXPECT_EQ(m.EDIDModes.value(1), QString(30, 'E'));
             EXPECT_EQ(m.Resolutions.value(1), QString(30, 'R'));
             EXPECT_EQ(m.DefaultResolution, QString(30, 'D'));
         }},
        {"ten input lines give nine inputs",
         {"defaultinputname=In 1,C1",
          "defaultinputname=In 2,C2",
          "defaultinputname=In 3,C3",
          "defaultinputname=In 4,C4",
          "defaultinputname=In 5,C5",
          "defaultinputname=In 6,C6",
          "defaultinputname=In 7,C7",
          "defaultinputname=In 8,C8",
          "defaultinputname=In 9,C9",
          "defaultinputname=In 10,C10"},
         [](const DeviceModel &m) {
             EXPECT_EQ(m.inputCount(), 9);
             EXPECT_EQ(m.InputCodes.size(), 10);
             // The tenth line is ignored and does not overwrite the ninth, so C9 stays last. Ten
             // codes are nine inputs and the unused element 0.
             EXPECT_EQ(m.InputCodes.last(), u"C9");
         }},
        {"hdbtout long reach",
         {"outputs=4", "hdbtout=2,1,LongReach"},
         [](const DeviceModel &m) { EXPECT_EQ(m.Outputs[2].HDBaseT, u"L"); }},
        {"hdbtout normal",
         {"outputs=4", "hdbtout=2,1"},
         [](const DeviceModel &m) { EXPECT_EQ(m.Outputs[2].HDBaseT, u"N"); }},
        {"hdbtout cleared",
         {"outputs=4", "hdbtout=2,1", "hdbtout=2,0,longreach"},
         [](const DeviceModel &m) { EXPECT_EQ(m.Outputs[2].HDBaseT, u""); }},
        {"hdbtout past the last output",
         {"outputs=8", "hdbtout=9,1"},
         [](const DeviceModel &m) {
             // With eight outputs the list ends at index 8. The line for output 9 must neither
             // make the list longer nor mark another output.
             for (int n = 1; n <= 8; ++n)
                 EXPECT_EQ(m.Outputs[n].HDBaseT, u"");
         }},
        {"hdbtout with no number",
         {"outputs=2", "hdbtout=x,1"},
         [](const DeviceModel &m) { EXPECT_EQ(m.Outputs[1].HDBaseT, u""); }},
        {"a later outputs line clears the marks",
         {"outputs=4", "hdbtout=2,1", "outputs=4"},
         [](const DeviceModel &m) { EXPECT_EQ(m.Outputs[2].HDBaseT, u""); }},
        {"a later micsnumber line resets the microphones",
         {"micsnumber=9", "micsnumber=1"},
         [](const DeviceModel &m) {
             // The first line gives four microphones after clamping; the second builds the lists
             // again with one, and nothing of the longer ones remains.
             EXPECT_EQ(m.MicsNumber, 1);
             EXPECT_EQ(m.MicVolume, (QList<int>{0, 25}));
         }},
        {"micsnumber is clamped to 4",
         {"micsnumber=9"},
         [](const DeviceModel &m) { EXPECT_EQ(m.MicVolume.size(), 5); }},
        {"name in a listed language",
         {"name=ru,  Описание, с запятой"},
         [](const DeviceModel &m) { EXPECT_EQ(m.LocalNames.value(2), u"Описание, с запятой"); }},
        {"name in a language without a file",
         {"name=DE,Beschreibung"},
         [](const DeviceModel &m) {
             // DE is not among the listed languages, so the name has no place to go and element 0
             // stays empty too.
             EXPECT_EQ(m.LocalNames, (QStringList{"", "", ""}));
         }},
        {"keys compare in any case",
         {"OutPuts=3", "VersionQuery=VERSION|OUT% VERSION"},
         [](const DeviceModel &m) {
             EXPECT_EQ(m.outputCount(), 3);
             EXPECT_EQ(m.VersionQuery, u"VERSION|OUT% VERSION");
         }},
        {"unknown keys and comments change nothing",
         {"; outputs=5", "colour=blue", "outputs"},
         [](const DeviceModel &m) { EXPECT_EQ(m.outputCount(), 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each record is opened by its own "model=" line, which makes it entry 1 behind "Unknown".
        load(QStringList{"model=M"} + c.lines);
        // Stops before model(1) reads past the end. It also shows that each loading replaces the
        // table, as entries kept from the case before would raise the count.
        ASSERT_EQ(g().gModels.size(), 2);
        c.check(model(1));
    }
}

TEST_F(Models, KeysBeforeTheFirstModelFillUnknown) {
    load({"presets=4", "model=A", "model=B", "presets=8"});
    ASSERT_EQ(g().gModels.size(), 3);
    EXPECT_EQ(model(0).Name, u"Unknown");
    EXPECT_EQ(model(0).Presets, 4);
    // Values read for "Unknown" are not handed on: model A starts from the plain defaults.
    EXPECT_EQ(model(1).Presets, 0);
    EXPECT_EQ(model(2).Presets, 8);
}

// Model A uses up the nine inputs. A count carried on into model B would drop B1 as one too many.
TEST_F(Models, InputCountStartsAgainWithEachModel) {
    QStringList lines{"model=A"};
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("defaultinputname=A%1,A%1").arg(i);
    lines << "model=B"
          << "defaultinputname=B1,B1";
    load(lines);
    EXPECT_EQ(model(1).inputCount(), 9);
    EXPECT_EQ(model(2).DefaultInputNames, (QStringList{"", "B1"}));
}

// Fills a model with values that differ from the defaults and then runs the resets from the
// narrowest to the widest, checking after each what is gone and what stays. The order matters,
// since each step works on what the one before left.
TEST_F(Models, ResetsKeepWhatTheyDoNotOwn) {
    DeviceModel m;
    MAIN::DefaultModel(m, 2);
    m.Id = 7;
    m.Outputs = QList<MAIN::ModelOutput>(3);
    m.Outputs[2].HDBaseT = "L";
    m.Outputs[2].Rotation = 90;
    m.Outputs[2].WallGroup = 2;
    m.Outputs[2].LayoutId = "4-1";
    m.Outputs[2].WindowInput = {0, 3, 4, 2, 2};
    // Filled by position; the check of BezelBottom further down relies on the fifth value, 40.
    m.Walls[2] = {2, 10, 20, 30, 40, 1, 2, 1, 2, "2 2 "};
    m.WallRows = 2;

    // Clears what an output is showing, that is wall group, layout and window inputs, and keeps
    // its HDBaseT mark and rotation.
    MAIN::ResetOutput(m, 2);
    EXPECT_EQ(m.Outputs[2].HDBaseT, u"L");
    EXPECT_EQ(m.Outputs[2].Rotation, 90);
    EXPECT_EQ(m.Outputs[2].WallGroup, 0);
    EXPECT_EQ(m.Outputs[2].LayoutId, u"");
    EXPECT_EQ(m.Outputs[2].WindowInput, (std::array<int, 5>{0, 1, 1, 1, 1}));
    MAIN::ResetOutput(m, 3); // no such output: nothing happens
    // Goes further than ResetOutput and clears the HDBaseT mark as well. Whoever calls it has to
    // set the marks again, as a later "outputs=" line in the file shows.
    MAIN::ResetOutputs(m);
    EXPECT_EQ(m.Outputs[2].HDBaseT, u"");

    // Takes the walls apart but keeps their measures: the anchor returns to -1, while the bezel
    // and the size text stay for the next use.
    MAIN::ResetVideoWallState(m);
    EXPECT_EQ(m.WallRows, 0);
    EXPECT_EQ(m.Walls[2].Anchor, -1);
    EXPECT_EQ(m.Walls[2].BezelBottom, 40);
    EXPECT_EQ(m.Walls[2].SizeText, u"2 2 ");

    // Sets the name and the number of outputs back but leaves the Id alone, so code that uses a
    // model again must set the Id itself.
    MAIN::DefaultModel(m, 2);
    EXPECT_EQ(m.Id, 7);
    EXPECT_EQ(m.Name, u"Unknown");
    EXPECT_EQ(m.outputCount(), 1);
}

} // namespace
