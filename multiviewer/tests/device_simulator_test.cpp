// The device simulator, driven through the command sender in simulator mode, so that every answer
// passes through the real reply parser.
#include "multiviewer/device_simulator.h"

#include "multiviewer/tests/io_test_support.h"
#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Checks the simulated device from three sides: the command and answer lines in the log, the reply
// slots and device model that the parser fills, and the simulator's own key table. The fixture
// switches simulation on and starts a log, and its helpers send commands, read a stored value or
// fetch the lines logged since the last fetch. Because that fetch moves a cursor, each test
// depends on when it last asked for the traffic. A derived fixture changes the lists of the model,
// rebuilds the table from them and compares the answers alone.
class Simulator : public IoTest::FreshIO {
  protected:
    void SetUp() override {
        FreshIO::SetUp();
        MAIN::g().gSimulate = 1;
        m_log = startLog();
    }

    // Takes one command or several joined by "|", which are answered in order. The tests read
    // slots and log straight after this call without waiting, so they rely on the answers being in
    // place when it returns.
    static void send(const QString &commands) { IO::SendCommandList(commands, 0); }
    // Reads the stored value directly instead of through a GET, so it adds no lines to the log and
    // leaves the next traffic() result undisturbed.
    static QString sim(const QString &key) { return IO::SimGetValue(key, QString()); }
    /// The lines logged since the last call: commands and the simulator's answers.
    QStringList traffic() {
        // The whole log is read again on each call and the lines already handed out are cut off.
        // After a first query with its answer, m_seen is 2, so the next call starts at index 2.
        const QStringList texts = IoTest::logTexts(m_log);
        const QStringList fresh = texts.mid(m_seen);
        m_seen = int(texts.size());
        return fresh;
    }

    QString m_log;
    int m_seen = 0;
};

TEST_F(Simulator, TheDefaultTableHoldsItsEntriesInOrder) {
    const IO::State &s = io();
    // The highest entry number is kSimTableEntries itself, hence one element more than that: entry
    // 0 holds the answer to unknown queries. The two size checks must stop the test on failure,
    // because the loop below indexes both lists.
    ASSERT_EQ(s.gSimKeys.size(), IO::kSimTableEntries + 1);
    ASSERT_EQ(s.gSimValues.size(), IO::kSimTableEntries + 1);
    const struct {
        int entry;
        const char *key;
        const char *value;
    } samples[] = {
        {0, "Invalid query", "?"},
        {1, "VERSION", "SIM_V1.0"},
        {3, "MAIN VERSION", "SIM_21.0"},
        {11, "OUT4 VERSION", "SIM_O1.0"},
        {22, "4xWIN ASPECT", "FULL"},
        {23, "OUT1 MULTIVIEW", "SINGLE"},
        {27, "OUT1 PBP ASPECT", "16:9"},
        {62, "OUT4 4xWIN ASPECT", "FULL"},
        {64, "NETWORK-INFO", "192.168.0.247 3333 255.255.255.0 192.168.0.1"},
        {71, "RS232-PER", "KVM"},
        {72, "WINDOW1 IN", "HDMI1"},
        {79, "FREEZE-WIN4", "OFF"},
        {80, "OUT1 WINDOW1 IN", "HDMI1"},
        {111, "OUT4 FREEZE-WIN4", "OFF"},
        {123, "RESO-USER", "1920 1080"},
        {128, "IN STATUS", "HDMI1 4K60-2.0 YUV 8BPP"},
        {136, "IN4 IN RESOLUTION", "4K60-2.0"},
        {144, "OUT TSP-TIMING", "1080p60"},
        {150, "OUT1 ROTATION", "0"},
        {172, "OUT4 AUDIO SOURCE", "WIN1"},
        {173, "IN AUDIO-SRC", "EMBEDDED"},
        {177, "IN4 EDIDMODE", "4K60-2.0"},
    };
    for (const auto &sample : samples) {
        EXPECT_EQ(s.gSimKeys[sample.entry], QLatin1String(sample.key)) << sample.entry;
        EXPECT_EQ(s.gSimValues[sample.entry], QLatin1String(sample.value)) << sample.entry;
    }
}

TEST_F(Simulator, FindsAKeyExtendedByTheLeadingWordsOfTheRest) {
    // Runs of blanks between the words of the rest count as one; blanks alone add no word; a key
    // not found leaves key and rest as they were.
    const struct {
        const char *key;
        const char *rest;
        // 0 stands for "not found"; it is also the index of the "Invalid query" entry, so a failed
        // search points at the answer to give.
        qint32 entry;
        const char *keyAfter;
        // Only the blanks around the words moved into the key are consumed. In the second case
        // "IN" goes to the key with the blanks on both sides of it, while the double blank between
        // "HDMI2" and "x" stays.
        const char *restAfter;
    } cases[] = {
        {"OUT1 WINDOW1", "IN HDMI2 extra", 80, "OUT1 WINDOW1 IN", "HDMI2 extra"},
        {"OUT1 WINDOW1", "  IN   HDMI2  x", 80, "OUT1 WINDOW1 IN", "HDMI2  x"},
        {"PIP", "COLOR RED", 0, "PIP", "COLOR RED"},
        {"OUT1", "   ", 0, "OUT1", "   "},
    };
    for (const auto &c : cases) {
        // Fresh copies for each case, because SimFindKey rewrites both of its arguments when it
        // finds a longer key.
        QString key = c.key;
        QString rest = c.rest;
        EXPECT_EQ(IO::SimFindKey(key, rest), c.entry) << c.key << "|" << c.rest;
        EXPECT_EQ(key, c.keyAfter) << c.key << "|" << c.rest;
        EXPECT_EQ(rest, c.restAfter) << c.key << "|" << c.rest;
    }
}

TEST_F(Simulator, AnswersQueriesFromTheTableThroughTheParser) {
    send("GET VERSION");
    EXPECT_EQ(traffic(), (QStringList{"GET VERSION", "VERSION SIM_V1.0"}));
    EXPECT_EQ(io().gVersionText[IO::kMainVersion], "SIM_V1.0");
    EXPECT_EQ(io().gLinkState, IO::kLinkAnswering); // without any link
    EXPECT_EQ(io().gLinkOpen, 0);
    EXPECT_FALSE(io().MSComm1.isOpen());
    EXPECT_FALSE(io().Winsock1.isOpen());

    send("GET OUT1 RESOLUTION|GET OUT1 WINDOW1 IN|GET MULTIVIEW-SYNC|GET MATRIX-ROUTE");
    EXPECT_EQ(traffic(),
              (QStringList{"GET OUT1 RESOLUTION",
                           "OUT1 RESOLUTION 4096x2160p60",
                           "GET OUT1 WINDOW1 IN",
                           "OUT1 WINDOW1 IN HDMI1",
                           "GET MULTIVIEW-SYNC",
                           "MULTIVIEW-SYNC SINGLE HDMI1 HDMI1 HDMI1 HDMI1 NULL NULL NULL",
                           "GET MATRIX-ROUTE",
                           "MATRIX-ROUTE 0 0 0 0"}));
    EXPECT_EQ(io().gReplyResolution, "4096x2160p60");
    EXPECT_EQ(io().gReplyWindow, "HDMI1");
    // The answer line carries the layout, four inputs and three parameters, but this slot keeps
    // neither the inputs nor the NULL parameters, so only "SINGLE" is left.
    EXPECT_EQ(io().gReplyMultiviewSync, "SINGLE");
    // One number for each output: the input shown in its window 1, counted from 0. HDMI1
    // everywhere therefore gives four zeros.
    EXPECT_EQ(io().gReplyMatrixRoute, "0 0 0 0");
    // The echo of the commands replaces the echo of the answers.
    EXPECT_EQ(io().mainWindow.labX(),
              "GET OUT1 RESOLUTION| GET OUT1 WINDOW1 IN| GET MULTIVIEW-SYNC| GET MATRIX-ROUTE");

    // An input's parameter asked without the input is answered in the input's reply form; each
    // input reports its EDID mode.
    send("GET AUDIO-SRC|GET IN3 EDIDMODE|GET IN EDIDMODE");
    EXPECT_EQ(traffic(),
              (QStringList{"GET AUDIO-SRC",
                           "IN AUDIO-SRC EMBEDDED",
                           "GET IN3 EDIDMODE",
                           "IN3 EDIDMODE 4K60-2.0",
                           "GET IN EDIDMODE",
                           "IN EDIDMODE 4K60-2.0"}));
    EXPECT_EQ(io().gReplyInAudioSrc, "EMBEDDED");
    EXPECT_EQ(io().gReplyEDIDMode, "4K60-2.0");

    // Every query is answered, whatever its first word; the table's lack gives "Invalid query".
    send("ASK VERSION2|GET NO-SUCH-THING");
    EXPECT_EQ(traffic(),
              (QStringList{"ASK VERSION2", "VERSION2 SIM_21.0", "GET NO-SUCH-THING", "Invalid query ?"}));
}

TEST_F(Simulator, EchoesAndStoresSettings) {
    send("SET OUT2 WINDOW3 IN HDMI2");
    EXPECT_EQ(traffic(), (QStringList{"SET OUT2 WINDOW3 IN HDMI2", "OUT2 WINDOW3 IN HDMI2"}));
    // The echoed line goes through the parser like a real answer, which turns the code HDMI2 into
    // input number 2. Outputs and windows are both indexed from 1 here.
    EXPECT_EQ(model().Outputs[2].WindowInput[3], 2);
    EXPECT_EQ(sim("OUT2 WINDOW3 IN"), "HDMI2");

    send("SET PIP SIZE LARGE");
    EXPECT_EQ(traffic(), (QStringList{"SET PIP SIZE LARGE", "PIP SIZE LARGE"}));
    EXPECT_EQ(sim("PIP SIZE"), "LARGE");

    send("SET RESO-USER 1280 720|GET RESO-USER");
    EXPECT_EQ(
        traffic(),
        (QStringList{"SET RESO-USER 1280 720", "RESO-USER 1280 720", "GET RESO-USER", "RESO-USER 1280 720"}));
    // The table stores "1280 720" as one value under RESO-USER; the parser splits the echo into
    // width and height.
    EXPECT_EQ(MAIN::g().gUserResH, "1280");
    EXPECT_EQ(MAIN::g().gUserResV, "720");

    // A parameter outside the stored ones is not answered at all.
    send("SET FOO 1|SET");
    EXPECT_EQ(traffic(), (QStringList{"SET FOO 1", "SET"}));

    send("SET OUT2 WINDOW1 IN HDMI3|GET MATRIX-ROUTE");
    // Output 2 now shows HDMI3 in window 1, so the second number is 3 - 1 = 2 and the others stay
    // 0.
    EXPECT_EQ(io().gReplyMatrixRoute, "0 2 0 0");

    // Initialising the table again discards the settings stored so far, which the three defaults
    // below confirm.
    IO::SimInitTable();
    EXPECT_EQ(sim("OUT2 WINDOW3 IN"), "HDMI1");
    EXPECT_EQ(sim("PIP SIZE"), "SMALL");
    EXPECT_EQ(sim("RESO-USER"), "1920 1080");
}

TEST_F(Simulator, ReportsTheLayoutOfAnOutputWithItsOwnWindowsTheSameOnEveryQuery) {
    // Output 2 gets a different input in window 1 so that a report mixing up the outputs would
    // show: output 1 must still report HDMI1 there.
    send("SET OUT1 MULTIVIEW PIP|SET OUT1 WINDOW2 IN HDMI2|SET OUT2 WINDOW1 IN HDMI3");
    EXPECT_EQ(io().gReplyMultiview, "PIP");
    // Asked twice because the answer is composed from stored values and also parsed back into the
    // model; neither step may change what the next query reports.
    for (int query = 0; query < 2; ++query) {
        send("GET OUT1 MULTIVIEW-SYNC");
        EXPECT_EQ(io().gReplyMultiview, "PIP HDMI1 HDMI2 HDMI1 HDMI1 RightBottom SMALL NULL") << query;
        EXPECT_EQ(io().gReplyMultiviewSync, "PIP RightBottom SMALL") << query;
        EXPECT_EQ(model().Outputs[1].WindowInput[2], 2) << query;
    }
    send("SET OUT2 MULTIVIEW 3xWIN|GET OUT2 MULTIVIEW-SYNC");
    EXPECT_EQ(io().gReplyMultiview, "3xWIN HDMI3 HDMI1 HDMI1 HDMI1 FULL 1 4");
    // A device without outputs reports the windows without an output number.
    send("SET WINDOW3 IN HDMI4|SET MULTIVIEW PBP|GET MULTIVIEW-SYNC");
    // The keys without an output number are stored apart from those of the outputs: window 2
    // reports HDMI1 here although OUT1 WINDOW2 was set to HDMI2.
    EXPECT_EQ(io().gReplyMultiview, "PBP HDMI1 HDMI1 HDMI4 HDMI1 16:9 1 3");
    // Of the three parameters "16:9 1 3" this slot takes the first two, after the layout.
    EXPECT_EQ(io().gReplyMultiviewSync, "PBP 16:9 1");
    // Its source shows in full screen, in window 1, and stays there in the next layout.
    traffic();
    send("SET MULTIVIEW SINGLE|SET IN SOURCE HDMI3");
    // Skips the command and echo of SET MULTIVIEW SINGLE, leaving the pair for the source.
    EXPECT_EQ(traffic().mid(2), (QStringList{"SET IN SOURCE HDMI3", "IN SOURCE HDMI3"}));
    send("GET MULTIVIEW-SYNC");
    EXPECT_EQ(
        traffic(),
        (QStringList{"GET MULTIVIEW-SYNC", "MULTIVIEW-SYNC SINGLE HDMI3 HDMI1 HDMI4 HDMI1 NULL NULL NULL"}));
    EXPECT_EQ(io().gReplyMultiviewSync, "SINGLE");
    // A report without an output number is entered in the model under output 1.
    EXPECT_EQ(model().Outputs[1].WindowInput[1], 3);
    send("SET MULTIVIEW 4xWIN|GET MULTIVIEW-SYNC");
    EXPECT_EQ(io().gReplyMultiview, "4xWIN HDMI3 HDMI1 HDMI4 HDMI1 FULL 1 2");
}

TEST_F(Simulator, ConfirmsUserEDIDUploads) {
    send("SET EDID-USER 00FFFFFFFFFFFF00");
    EXPECT_EQ(io().gReplyEDIDUser, "OK");
    // The first upload left "OK" in the slot; without clearing it the next check would pass even
    // if the second upload were never confirmed.
    io().gReplyEDIDUser.clear();
    send("SET IN2 EDID-USER 00FFFFFFFFFFFF00");
    EXPECT_EQ(io().gReplyEDIDUser, "OK");
    // The upload is answered with "OK" in place of the data, unlike other settings, whose value is
    // echoed. The first two lines belong to the upload without an input.
    EXPECT_EQ(traffic().mid(2), (QStringList{"SET IN2 EDID-USER 00FFFFFFFFFFFF00", "IN2 EDID-USER OK"}));
}

TEST_F(Simulator, DescribesAWallFieldWithoutWalls) {
    model().Outputs[2].WallGroup = 0;
    send("GET TVWALL-INFO");
    EXPECT_EQ(io().gReplyTVWallInfo, QLatin1String(IO::kSimWallDescription));
    EXPECT_EQ(model().WallRows, 2);
    EXPECT_EQ(model().WallColumns, 2);
    for (int output = 1; output <= IoTest::kOutputs; ++output)
        EXPECT_EQ(model().Outputs[output].WallGroup, 0) << output;
    // The description gives a field of 2 by 2 but no wall in it, so no output joins a group and
    // each of the four walls keeps the anchor -1.
    for (int wall = 1; wall <= 4; ++wall)
        EXPECT_EQ(model().Walls[wall].Anchor, -1) << wall;
}

TEST_F(Simulator, MatrixRouteReadsTheLastDigitOfEachCode) {
    // Writes to the table directly, so neither echo nor parser takes part and a code such as "SDI"
    // can be tried.
    IO::SimSetValue("OUT3 WINDOW1 IN", "HDMI4");
    IO::SimSetValue("OUT4 WINDOW1 IN", "SDI");
    // HDMI4 gives 4 - 1 = 3. "SDI" has no digit, which counts as 0 and so gives -1.
    EXPECT_EQ(IO::SimMatrixRoute(), "0 0 3 -1");
}

} // namespace

namespace {

class SimulatedModel : public Simulator {
  protected:
    /// The answer lines to the queries, one after the other.
    QStringList answers(const QStringList &queries) {
        // Drops lines logged earlier, such as those of a SET sent by the test, so that the first
        // query's lines start at index 0.
        traffic();
        QStringList lines;
        for (const QString &query : queries) {
            send(query);
            // The first new line is the command itself; what follows is its answer. A query left
            // unanswered would add nothing to the list.
            lines << traffic().mid(1);
        }
        return lines;
    }
};

TEST_F(SimulatedModel, AnswersWithValuesFromTheModelsOwnLists) {
    MAIN::DeviceModel &m = model();
    // Index 0 of these lists is an empty placeholder and the real entries start at 1. The table's
    // own 4096x2160p60 is missing here, so the model's default resolution takes its place.
    m.Resolutions = QStringList{"", "USER", "3840x2160p30", "1920x1080p60"};
    m.DefaultResolution = "1920x1080p60";
    m.EDIDModes = QStringList{"", "1080P-2CH", "1080P-6CH"};
    m.DefaultEDID = "1080P-6CH";
    m.Duckings = QStringList{"", "OFF", "6DB", "12DB"};
    m.DefaultDucking = "12DB";
    m.ComBauds = QStringList{"", "19200", "115200"};
    m.DefaultComBaud = "115200";
    m.TestPatterns = QStringList{"", "COLORBAR", "WHITE"}; // no default: the first
    m.TestTimings = QStringList{"", "720p60"};
    m.OutputRotations = QStringList{"", "90", "270"};
    m.InputCodes = QStringList{"", "SDI1", "SDI2", "SDI3", "SDI4"};
    // The lists are consulted while the table is being built, so this call has to follow the
    // changes to the model.
    IO::SimInitTable();
    EXPECT_EQ(answers({"GET OUT2 RESOLUTION",
                       "GET OUT RESOLUTION",
                       "GET IN3 EDIDMODE",
                       "GET IN IN RESOLUTION",
                       "GET IN STATUS",
                       "GET DUCKING",
                       "GET BAUDRATE",
                       "GET OUT TSP-COLOR",
                       "GET OUT TSP-TIMING",
                       "GET OUT3 ROTATION",
                       "GET OUT1 WINDOW2 IN",
                       "GET IN SOURCE"}),
              (QStringList{"OUT2 RESOLUTION 1920x1080p60",
                           "OUT RESOLUTION 1920x1080p60",
                           "IN3 EDIDMODE 1080P-6CH",
                           "IN IN RESOLUTION 1080P-6CH", // the source sends what the EDID offers
                           "IN STATUS SDI1 1080P-6CH YUV 8BPP",
                           "DUCKING 12DB",
                           "BAUDRATE 115200",
                           "OUT TSP-COLOR COLORBAR",
                           "OUT TSP-TIMING 720p60",
                           "OUT3 ROTATION 90",
                           "OUT1 WINDOW2 IN SDI1",
                           "IN SOURCE SDI1"}));
}

TEST_F(SimulatedModel, KeepsItsOwnValueWhereTheModelListsItOrListsNothing) {
    // The table's value is on the model's list, or the list holds only a mode: nothing changes.
    MAIN::DeviceModel &m = model();
    // Contains the table's own 4096x2160p60, which therefore wins over the model's different
    // default.
    m.Resolutions = QStringList{"", "1280x720p60", "4096x2160p60"};
    m.DefaultResolution = "1280x720p60";
    m.EDIDModes = QStringList{"", "USER"};
    IO::SimInitTable();
    EXPECT_EQ(answers({"GET OUT1 RESOLUTION", "GET IN1 EDIDMODE", "GET DUCKING"}),
              (QStringList{"OUT1 RESOLUTION 4096x2160p60", "IN1 EDIDMODE 4K60-2.0", "DUCKING MUTE"}));
    ASSERT_EQ(io().gSimKeys.size(), IO::kSimTableEntries + 1);
}

TEST_F(SimulatedModel, HasEveryOutputAndInputOfTheModel) {
    MAIN::DeviceModel &m = model();
    // Seven elements make six outputs, since index 0 is not an output.
    m.Outputs = QList<MAIN::ModelOutput>(7);
    MAIN::ResetOutputs(m);
    m.DefaultInputNames = QStringList{"", "1", "2", "3", "4", "5", "6", "7"};
    m.InputCodes = QStringList{"", "HDMI1", "HDMI2", "HDMI3", "HDMI4", "HDMI5", "HDMI6", "HDMI7"};
    IO::SimInitTable();
    send("SET OUT6 WINDOW1 IN HDMI7");
    // Six outputs give six route numbers; the last is 7 - 1 = 6, from the HDMI7 just set on output
    // 6.
    EXPECT_EQ(answers({"GET OUT6 RESOLUTION", "GET OUT5 WINDOW3 IN", "GET IN7 EDIDMODE", "GET MATRIX-ROUTE"}),
              (QStringList{"OUT6 RESOLUTION 4096x2160p60",
                           "OUT5 WINDOW3 IN HDMI1",
                           "IN7 EDIDMODE 4K60-2.0",
                           "MATRIX-ROUTE 0 0 0 0 0 6"}));
    EXPECT_EQ(model().Outputs[6].WindowInput[1], 7);
}

} // namespace
