// The reply parser: building lines from chunks, the reply keywords and what each stores.
#include "multiviewer/io_parser.h"

#include "multiviewer/main_layouts.h"
#include "multiviewer/tests/io_test_support.h"
#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using IO::ParseReceived;
using Slot = QString IO::ReplySlots::*;

// Runs each test on the state FreshIO prepares and adds shortcuts for the two places where a
// parsed reply shows up besides its slot: the simulator's key table and the current model. The
// expectations below rely on a model with four inputs and four outputs whose windows start on
// input 1.
class ReplyParser : public IoTest::FreshIO {
  protected:
    static QString sim(const char *key) { return IO::SimGetValue(QLatin1String(key), QString()); }
    // Outputs and windows count from 1, as in the protocol. Element 0 of both lists is a
    // placeholder, so the numbers of a reply index them without an offset.
    static int windowInput(int output, int window) { return model().Outputs[output].WindowInput[window]; }
    // Takes lines without their terminator and adds the CR, since the parser files nothing until
    // it sees one. Each line is a separate ParseReceived call.
    static void parseLines(const QStringList &lines) {
        for (const QString &line : lines)
            ParseReceived(line + QLatin1Char('\r'));
    }
};

// ---- lines from chunks ---------------------------------------------------------------------------

struct ChunkCase {
    const char *name;
    // Each entry is handed over in its own ParseReceived call, so a boundary between entries is a
    // boundary between reads.
    QStringList chunks;
    QStringList lines; // parsed, in order, as the protocol log records them
};

// Compares the protocol log instead of reply slots, because a line such as "A 1" has no keyword
// and would leave no other exact trace of where it was cut.
TEST_F(ReplyParser, BuildsLinesFromChunksOfAnySize) {
    // Split below into 24 one-character chunks; the last holds only the CR, so the first 23 calls
    // must do nothing but collect.
    const QString byteByByte = QStringLiteral("OUT2 RESOLUTION 1080p60\r");
    QStringList singleCharacters;
    for (const QChar c : byteByByte)
        singleCharacters << QString(c);
    // The CR ends a line, and one LF directly after it belongs to the ending, even when it arrives
    // in the next chunk. In "A\r\n\nB\r" the first LF goes and the second opens the next line,
    // giving "\nB". Blanks are dropped only at the start of a line: "   B  " becomes "B  ".
    const ChunkCase cases[] = {
        {"line in two chunks", {"VERS", "ION 1.0\r"}, {"VERSION 1.0"}},
        {"line in one character per chunk", singleCharacters, {"OUT2 RESOLUTION 1080p60"}},
        {"CR alone ends the line", {"VERSION 1.0", "\r"}, {"VERSION 1.0"}},
        {"CR first in the next chunk",
         {"VERS", "ION 1.0", "\rBAUDRATE 9600\r"},
         {"VERSION 1.0", "BAUDRATE 9600"}},
        {"no CR: nothing yet", {"VERSION 1.0"}, {}},
        {"many lines in one chunk", {"A 1\rB 2\rC 3\r"}, {"A 1", "B 2", "C 3"}},
        {"two CRs make no empty line", {"A\r\r\rB\r"}, {"A", "B"}},
        {"blanks after a CR are dropped", {"A\r   B  \r"}, {"A", "B  "}},
        {"CR LF", {"A\r\nB\r\n"}, {"A", "B"}},
        {"CR LF split between chunks", {"A\r", "\nB\r", "\n"}, {"A", "B"}},
        {"LF not after a CR stays", {"A\nB\r"}, {"A\nB"}},
        {"only the first LF after a CR goes", {"A\r\n\nB\r"}, {"A", "\nB"}},
        {"CR LF then blank", {"A\r\n  B\r"}, {"A", "B"}},
    };
    for (const ChunkCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a CR leaves "VERSION 1.0" in the receive buffer. Without the reset it
        // would be glued to the front of the next case's first line.
        IO::ResetState();
        const QString log = startLog();
        // Removing the file after the log is started leaves only this case's lines to compare. The
        // case that completes no line then expects an empty list.
        QFile::remove(log);
        for (const QString &chunk : c.chunks)
            ParseReceived(chunk);
        EXPECT_EQ(IoTest::logTexts(log), c.lines);
    }
}

// Bounds the receive buffer when a sender never ends its line. The overlong text is thrown away
// whole, not cut to the limit, so no fragment of it can be taken for a reply.
TEST_F(ReplyParser, ALineWithoutCRLongerThan2000CharactersIsDropped) {
    const QString log = startLog();
    ParseReceived(QString(1000, u'x'));
    ParseReceived(QString(1000, u'y'));
    EXPECT_EQ(io().gRecvBuffer.size(), 2000); // exactly 2000 stay
    // Character 2001 crosses the limit and is dropped together with the 2000 before it, leaving an
    // empty buffer for the next line.
    ParseReceived(QStringLiteral("z"));
    EXPECT_EQ(io().gRecvBuffer, QString());
    ParseReceived(QStringLiteral("BAUDRATE 9600\r"));
    // The dropped text never reaches the log, and the line after it is parsed as if nothing had
    // come before.
    EXPECT_EQ(IoTest::logTexts(log), QStringList{"BAUDRATE 9600"});
    EXPECT_EQ(io().gReplyBaudrate, "9600");
}

// The first chunk stops between CR and LF. If the LF at the start of the second chunk stayed, the
// third line would begin with "\nOUT3", match no keyword and leave the rotation unset.
TEST_F(ReplyParser, ADeviceEndingItsLinesWithCRLFIsUnderstoodLineAfterLine) {
    ParseReceived(QStringLiteral("VERSION 1.0\r\nOUT2 HDCP ON\r"));
    ParseReceived(QStringLiteral("\nOUT3 ROTATION 90\r\n"));
    EXPECT_EQ(io().gVersionText[IO::kMainVersion], "1.0");
    EXPECT_EQ(io().gReplyHDCP, "ON");
    EXPECT_EQ(io().gReplyRotation, "90");
    EXPECT_EQ(model().Outputs[3].Rotation, 90);
}

// ---- reply keywords ------------------------------------------------------------------------------

struct SlotCase {
    const char *line;
    // A pointer to member, so that one loop can read a different slot for each row through
    // io().*slot.
    Slot slot;
    const char *value;
    const char *simKey; // where the simulator's table takes the value; null: nowhere
};

// Checks three effects of each reply: the text after the keyword lands in the slot, the
// simulator's table takes it where a key is given, and the line is echoed in the traffic label.
TEST_F(ReplyParser, FilesEachKeywordInItsSlotAndTheSimulatorTable) {
    using S = IO::ReplySlots;
    // Several spellings share a slot: "SOURCE" and "VIDEO IN" both fill gReplyOutSource, and a row
    // with an output prefix fills the same slot as the one without. The simulator key keeps the
    // prefix as received, so "OUT2 RESOLUTION" and "OUT RESOLUTION" are separate entries.
    const SlotCase cases[] = {
        {"BAUDRATE 115200", &S::gReplyBaudrate, "115200", "BAUDRATE"},
        {"BAUDRATE 9600  ", &S::gReplyBaudrate, "9600  ", "BAUDRATE"}, // trailing blanks stay
        {"OUTPORT-EDID 00FFFFFF", &S::gReplyOutportEDID, "00FFFFFF", nullptr},
        {"OUT2 OUTPORT-EDID 00FFFFFE", &S::gReplyOutportEDID, "00FFFFFE", nullptr},
        {"MULTIVIEW PBP", &S::gReplyMultiview, "PBP", nullptr},
        {"MATRIX-ROUTE 0 0 0 0", &S::gReplyMatrixRoute, "0 0 0 0", nullptr},
        {"AUTO SWITCH ON", &S::gReplyAutoSwitch, "ON", "AUTO SWITCH"},
        {"OUT2 RESOLUTION 1080p60", &S::gReplyResolution, "1080p60", "OUT2 RESOLUTION"},
        {"OUT RESOLUTION 720p60", &S::gReplyResolution, "720p60", "OUT RESOLUTION"},
        {"OUT3 HDCP FORCE-ON", &S::gReplyHDCP, "FORCE-ON", "OUT3 HDCP"},
        {"OUT4 VKA BLUESCREEN", &S::gReplyVKA, "BLUESCREEN", "OUT4 VKA"},
        {"OUT1 ITC OFF", &S::gReplyITC, "OFF", "OUT1 ITC"},
        {"OUT2 ROTATION 45", &S::gReplyRotation, "45", "OUT2 ROTATION"},
        {"OUT2 SOURCE HDMI4", &S::gReplyOutSource, "HDMI4", nullptr},
        {"OUT3 VIDEO IN HDMI2", &S::gReplyOutSource, "HDMI2", nullptr},
        {"OUT2 AUDIO SOURCE WIN3", &S::gReplyAudioSource, "WIN3", "OUT2 AUDIO SOURCE"},
        {"AUDIO SOURCE WIN2", &S::gReplyAudioSource, "WIN2", "AUDIO SOURCE"},
        {"OUT1 MULTIVIEW PIP", &S::gReplyMultiview, "PIP", "OUT1 MULTIVIEW"},
        {"OUT2 4K-AUTO OFF", &S::gReply4KAuto, "OFF", nullptr},
        {"OUT TSP ON", &S::gReplyTSP, "ON", nullptr},
        {"OUT TSP-COLOR RED", &S::gReplyTSPColor, "RED", nullptr},
        {"OUT TSP-TIMING 720p60", &S::gReplyTSPTiming, "720p60", nullptr},
        {"OUT2 WALLPORT 1 2 3", &S::gReplyWallport, "1 2 3", nullptr},
        {"IN SOURCE HDMI3", &S::gReplyInSource, "HDMI3", "IN SOURCE"},
        {"IN3 EDIDMODE 1080P60", &S::gReplyEDIDMode, "1080P60", nullptr},
        {"IN RESOLUTION 1080p50", &S::gReplyInResolution, "1080p50", "IN RESOLUTION"},
        {"IN2 IN RESOLUTION 720p60", &S::gReplyInResolution, "720p60", "IN2 IN RESOLUTION"},
        {"IN STATUS HDMI1 NOSIGNAL", &S::gReplyInStatus, "HDMI1 NOSIGNAL", "IN STATUS"},
        {"IN1 EDID-USER OK", &S::gReplyEDIDUser, "OK", nullptr},
        {"EDID-USER OK", &S::gReplyEDIDUser, "OK", nullptr},
        {"IN4 AUDIO-SRC ANALOG", &S::gReplyInAudioSrc, "ANALOG", "IN4 AUDIO-SRC"},
        {"WINDOW2 IN HDMI4", &S::gReplyWindow, "HDMI4", nullptr},
        {"IN2 VIDEO OUT1,OUT3", &S::gReplyInVideo, "OUT1,OUT3", nullptr},
        {"USB ROAMING OFF", &S::gReplyUSBRoaming, "OFF", "USB ROAMING"},
        {"LONG-REACH ON", &S::gReplyLongReach, "ON", "LONG-REACH"},
        {"KVM-BORDER OFF", &S::gReplyKVMBorder, "OFF", "KVM-BORDER"},
        {"KVM-BORDER-COLOR BLUE", &S::gReplyKVMBorderColor, "BLUE", "KVM-BORDER-COLOR"},
        {"USB-HDBT ON", &S::gReplyUSBHDBT, "ON", "USB-HDBT"},
        {"RS232-PER PC", &S::gReplyRS232Per, "PC", "RS232-PER"},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.line);
        // Both EDID-USER rows expect "OK" in the same slot. Without the reset the second would
        // pass on the value left by the first. The reset also empties the label, which otherwise
        // gathers the echoes of all rows.
        IO::ResetState();
        ParseReceived(QLatin1String(c.line) + QLatin1Char('\r'));
        EXPECT_EQ(io().*c.slot, QLatin1String(c.value));
        if (c.simKey) {
            EXPECT_EQ(sim(c.simKey), QLatin1String(c.value));
        }
        // The echo is the whole line, keyword included, behind a middle dot separator.
        EXPECT_EQ(io().mainWindow.labX(), QStringLiteral(" \u00B7 ") + QLatin1String(c.line));
    }
}

TEST_F(ReplyParser, KeysTheSimulatorTableLacksStoreNothingThere) {
    // The output-prefixed test-pattern and 4K rows store under keys without the prefix, which the
    // table does not hold; its own entries keep their values.
    parseLines({"OUT2 4K-AUTO OFF", "OUT TSP ON", "OUT1 VERSION 1.3", "IN3 SOURCE HDMI2"});
    // Each reply carries a value different from the table's own, so an entry that was overwritten
    // by mistake would show.
    EXPECT_EQ(sim("OUT 4K-AUTO"), "ON");
    EXPECT_EQ(sim("OUT TSP"), "OFF");
    EXPECT_EQ(sim("OUT1 VERSION"), "SIM_O1.0");
    EXPECT_EQ(sim("IN SOURCE"), "HDMI1");
    // The size check catches the other mistake, a reply that adds a new key when it finds none to
    // update.
    EXPECT_EQ(io().gSimKeys.size(), IO::kSimTableEntries + 1);
}

// Covers the different spellings of the four version entries. Only the main version settles the
// wait for an answer; the others store their text and leave the link state alone.
TEST_F(ReplyParser, VersionRepliesFillTheVersionTextsAndMarkTheLinkAnsweringWithoutEcho) {
    const struct {
        const char *line;
        int entry;
        bool answers; // the main version marks the link as answering
    } cases[] = {
        {"VERSION 2.1", IO::kMainVersion, true},
        {"VERSION: 2.1", IO::kMainVersion, true},
        {"MAIN VERSION 2.1", IO::kMainVersion, true},
        {"VERSION2 2.1", IO::kSecondVersion, false},
        {"KEYBOARD VERSION 2.1", IO::kSecondVersion, false},
        {"KEYBOARD-VERSION 2.1", IO::kSecondVersion, false},
        {"SUB-VERSION 2.1", IO::kOutputVersion, false},
        {"OUT VERSION 2.1", IO::kOutputVersion, false},
        {"OUT3 VERSION 2.1", IO::kOutputVersion, false},
        {"EXPAND-VERSION 2.1", IO::kExpansionVersion, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        IO::ResetState();
        // Set by hand as if a version query were pending, so that the main version can be seen
        // clearing it to 0 and the others leaving it at 1.
        io().gAwaitingVersion = 1;
        // A known text in the label makes a missing echo visible: it must still read "before"
        // after the reply.
        io().mainWindow.setLabX(QStringLiteral("before"));
        ParseReceived(QLatin1String(c.line) + QLatin1Char('\r'));
        // Looks at all four entries, so a version filed under a second entry as well would fail.
        for (int entry = 1; entry <= 4; ++entry)
            EXPECT_EQ(io().gVersionText[entry], entry == c.entry ? "2.1" : "") << entry;
        // Filled by every version reply, whichever entry it belongs to.
        EXPECT_EQ(io().gLastVersionText, "2.1");
        EXPECT_EQ(io().gLinkState, c.answers ? IO::kLinkAnswering : IO::kLinkSilent);
        EXPECT_EQ(io().gAwaitingVersion, c.answers ? 0 : 1);
        EXPECT_EQ(io().mainWindow.labX(), "before");
    }
}

// An unusable line costs only itself. It is shown in the traffic label, stores nothing, and does
// not disturb the line behind it.
TEST_F(ReplyParser, LinesItCannotFileAreOnlyEchoedAndTheNextLineIsStillParsed) {
    const char *const ignored[] = {
        "OUT9 HDCP ON",     // an output the model lacks
        "OUT0 HDCP ON",     // no output 0
        "OUTX HDCP ON",     // no number
        "IN5 SOURCE HDMI1", // an input the model lacks
        "out2 hdcp on",     // keywords are upper case
        "AUTO MODE ON",     // the second word is not the one the keyword needs
        "USB KVM WIN2",     // likewise
        "PIP SIZE LARGE",   // no reply keyword
        "Invalid query ?",  // the simulator's answer to an unknown query
    };
    for (const char *line : ignored) {
        SCOPED_TRACE(line);
        IO::ResetState();
        // Both lines go in as one chunk, so the parser has to carry on within the same call after
        // the line it could not file.
        ParseReceived(QLatin1String(line) + QStringLiteral("\rBAUDRATE 4800\r"));
        // These four are the slots the near misses would fill if a range, case or second-word
        // check were lost; "AUTO MODE ON", for example, would end up in gReplyAutoSwitch.
        EXPECT_EQ(io().gReplyHDCP, "");
        EXPECT_EQ(io().gReplyInSource, "");
        EXPECT_EQ(io().gReplyAutoSwitch, "");
        EXPECT_EQ(io().gReplyUSBRoaming, "");
        EXPECT_EQ(io().gReplyBaudrate, "4800");
        EXPECT_EQ(io().mainWindow.labX(),
                  QStringLiteral(" \u00B7 ") + QLatin1String(line) + QStringLiteral(" \u00B7 BAUDRATE 4800"));
    }
    // On a model without outputs, "OUT" alone (output 1) is out of range as well.
    MAIN::g().gCurModel = 0;
    // Leaves only the placeholder element 0, so index 1, which a bare "OUT" stands for, is past
    // the end of the list.
    model().Outputs = QList<MAIN::ModelOutput>(1);
    IO::ResetState();
    ParseReceived(QStringLiteral("OUT VERSION 1.3\r"));
    EXPECT_EQ(io().gVersionText[IO::kOutputVersion], "");
    // A version reply that is filed leaves no echo. This one is echoed because its output was
    // refused.
    EXPECT_EQ(io().mainWindow.labX(), QStringLiteral(" \u00B7 OUT VERSION 1.3"));
}

// The label is trimmed before the new echo is added, not after, so it may exceed 100 characters:
// 150 shrink to 100, then 3 for the separator and 12 for the line make 115.
TEST_F(ReplyParser, TheTrafficLineKeepsTheLast100CharactersBeforeEachEcho) {
    io().mainWindow.setLabX(QString(150, u'a'));
    ParseReceived(QStringLiteral("OUT1 HDCP ON\r"));
    EXPECT_EQ(io().mainWindow.labX(), QString(100, u'a') + QStringLiteral(" \u00B7 OUT1 HDCP ON"));
}

// ---- rows with structured values -----------------------------------------------------------------

TEST_F(ReplyParser, RoutingRepliesSetTheWindowsOfTheOutputs) {
    // The words are 0-based inputs, one per output in order, and set window 1. "0 2" gives input 1
    // to output 1 and input 3 to output 2.
    parseLines({"MATRIX-ROUTE 0 2"});
    EXPECT_EQ(windowInput(1, 1), 1);
    EXPECT_EQ(windowInput(2, 1), 3);
    EXPECT_EQ(windowInput(3, 1), 1); // a missing word reads as input 1
    EXPECT_EQ(windowInput(4, 1), 1);
    // A route also updates the simulator's entry for that window, whichever kind of reply caused
    // it.
    EXPECT_EQ(sim("OUT2 WINDOW1 IN"), "HDMI3");

    parseLines({"MATRIX-ROUTE 1 7 3"}); // input 8 is out of range: the rest is left alone
    EXPECT_EQ(windowInput(1, 1), 2);
    EXPECT_EQ(windowInput(2, 1), 3);
    // The 3 in third place would have meant input 4. It is not applied, because reading stopped at
    // the 7 before it; output 1, handled earlier, keeps its new input.
    EXPECT_EQ(windowInput(3, 1), 1);

    // "SOURCE" and "VIDEO IN" name no window and set window 1; the WINDOW rows set the window they
    // name.
    parseLines({"OUT2 SOURCE HDMI4", "OUT3 VIDEO IN HDMI2", "WINDOW2 IN HDMI4", "OUT4 WINDOW3 IN HDMI3"});
    EXPECT_EQ(windowInput(2, 1), 4);
    EXPECT_EQ(windowInput(3, 1), 2);
    EXPECT_EQ(windowInput(1, 2), 4); // no output prefix: output 1
    EXPECT_EQ(sim("WINDOW2 IN"), "HDMI4");
    EXPECT_EQ(windowInput(4, 3), 3);
    EXPECT_EQ(sim("OUT4 WINDOW3 IN"), "HDMI3");

    parseLines({"OUT4 WINDOW3 IN SDI7", "OUT4 WINDOW3 ON HDMI1"}); // an unknown code; a wrong word
    EXPECT_EQ(windowInput(4, 3), 3);
    // The unknown code is stored in the slot although it routes nothing. The second line, with ON
    // where IN belongs, does not even reach the slot, or it would read "HDMI1".
    EXPECT_EQ(io().gReplyWindow, "SDI7");
}

// The reverse of the other routing replies: one input, then a comma-separated list of outputs
// whose window 1 takes it. A blank after a comma is accepted.
TEST_F(ReplyParser, InputVideoRoutesTheInputToTheListedOutputs) {
    parseLines({"IN2 VIDEO OUT1, OUT3"});
    EXPECT_EQ(windowInput(1, 1), 2);
    EXPECT_EQ(windowInput(2, 1), 1);
    EXPECT_EQ(windowInput(3, 1), 2);
    // Empty names do not end the list, and OUT9 becomes output 4 here instead of being refused
    // like an output prefix that is out of range.
    parseLines({"IN3 VIDEO ,,OUT9"}); // clamped to the last output
    EXPECT_EQ(windowInput(4, 1), 3);
    // ALL reaches every output, also when further names follow it.
    parseLines({"IN4 VIDEO ALL,OUT1"});
    for (int output = 1; output <= IoTest::kOutputs; ++output)
        EXPECT_EQ(windowInput(output, 1), 4) << output;
}

TEST_F(ReplyParser, MultiviewSyncGivesTheLayoutAndTheWindowRoutes) {
    // The reply holds the mode, one input code for each of the four windows, then three layout
    // parameters. The first slot keeps everything; the sync slot keeps the mode and the parameters
    // that name the layout, here "PIP RightBottom SMALL" without the NULL.
    parseLines({"OUT2 MULTIVIEW-SYNC PIP HDMI2 HDMI3 SDI9 HDMI1 RightBottom SMALL NULL"});
    EXPECT_EQ(io().gReplyMultiview, "PIP HDMI2 HDMI3 SDI9 HDMI1 RightBottom SMALL NULL");
    EXPECT_EQ(io().gReplyMultiviewSync, "PIP RightBottom SMALL");
    EXPECT_EQ(windowInput(2, 1), 2);
    EXPECT_EQ(windowInput(2, 2), 3);
    EXPECT_EQ(windowInput(2, 3), 1); // an unknown code changes nothing
    EXPECT_EQ(windowInput(2, 4), 1);
    EXPECT_EQ(sim("OUT2 MULTIVIEW"), "PIP"); // the mode, which the simulator reports back

    parseLines({"MULTIVIEW-SYNC SINGLE HDMI4 HDMI4 HDMI4 HDMI4 RightBottom SMALL NULL"});
    // SINGLE has no layout variants, so its parameters are left out.
    EXPECT_EQ(io().gReplyMultiviewSync, "SINGLE");
    EXPECT_EQ(windowInput(1, 4), 4); // no prefix: output 1

    // A PIP user layout is named by all three parameters.
    parseLines({"OUT1 MULTIVIEW-SYNC PIP HDMI1 HDMI2 HDMI1 HDMI1 USER USER NULL"});
    EXPECT_EQ(io().gReplyMultiviewSync, QLatin1String(MAIN::kPIPUserSync));
    parseLines({"MULTIVIEW-SYNC 3xWIN HDMI1 HDMI2 HDMI3 HDMI4 FULL 1 4"});
    // For 3xWIN the first two parameters name the layout and the trailing 4 is dropped.
    EXPECT_EQ(io().gReplyMultiviewSync, "3xWIN FULL 1");
}

TEST_F(ReplyParser, MissingInputCodesRouteNothingEvenWhenAnInputHasNoCode) {
    // A missing word reads as an empty code. With an empty entry in the model's list, a plain
    // comparison would find input 3 and route it to all four windows.
    model().InputCodes[3].clear();
    // Input 2 is neither the starting input nor the one with the empty code, so any route set by
    // the short line would change the array.
    model().Outputs[1].WindowInput = {0, 2, 2, 2, 2};
    parseLines({"MULTIVIEW-SYNC SINGLE"});
    EXPECT_EQ(io().gReplyMultiviewSync, "SINGLE");
    EXPECT_EQ(model().Outputs[1].WindowInput, (std::array<int, 5>{0, 2, 2, 2, 2}));
}

TEST_F(ReplyParser, WallInformationBuildsTheWallsOfTheModel) {
    // Output 4 gets the record with flag 0, so this group has to survive the first reply.
    model().Outputs[4].WallGroup = 3;
    model().Walls[1].BezelTop = 11; // bezels are only ever raised
    // count 4, 2 rows, 2 columns; then flag, anchor, output, bezels L R T B, input (0-based).
    parseLines({"TVWALL-INFO 4 2 2"
                " 1 0 0 5 6 7 8 1"
                " 1 0 1 9 3 250 1 0"
                " 7 2 2 0 0 0 0 3"
                " 0 3 3 9 9 9 9 3"});
    const MAIN::DeviceModel &m = model();
    EXPECT_EQ(m.WallRows, 2);
    EXPECT_EQ(m.WallColumns, 2);
    // Walls are numbered in the order their anchors turn up, while Anchor holds the 1-based
    // output: 0-based anchors 0 and 2 become wall 1 at output 1 and wall 2 at output 3. An anchor
    // of -1 marks an unused wall.
    EXPECT_EQ(m.Walls[1].Anchor, 1);
    EXPECT_EQ(m.Walls[2].Anchor, 3);
    EXPECT_EQ(m.Walls[3].Anchor, -1);
    EXPECT_EQ(m.Outputs[1].WallGroup, 1);
    EXPECT_EQ(m.Outputs[2].WallGroup, 1);
    EXPECT_EQ(m.Outputs[3].WallGroup, 0); // flag 7 reads as 5: in the field, in no group
    EXPECT_EQ(m.Outputs[4].WallGroup, 3); // flag 0: left as it was
    // The last number of a record is the input for window 1 of its output, 0-based in the reply: 1
    // becomes input 2.
    EXPECT_EQ(m.Outputs[1].WindowInput[1], 2);
    EXPECT_EQ(m.Outputs[2].WindowInput[1], 1);
    EXPECT_EQ(m.Outputs[3].WindowInput[1], 4);
    // Each side keeps the largest value among the wall's members and what it held before, capped
    // at 200. Left is the larger of 5 and 9, right of 6 and 3, bottom of 8 and 1; top gets 250
    // over the earlier 11 and stops at 200.
    EXPECT_EQ(m.Walls[1].BezelLeft, 9);
    EXPECT_EQ(m.Walls[1].BezelRight, 6);
    EXPECT_EQ(m.Walls[1].BezelTop, 200);
    EXPECT_EQ(m.Walls[1].BezelBottom, 8);

    // Outputs past the described count leave their walls.
    parseLines({"TVWALL-INFO 2 1 2 1 0 0 0 0 0 0 0 1 0 1 0 0 0 0 0"});
    EXPECT_EQ(m.Outputs[1].WallGroup, 1);
    EXPECT_EQ(m.Outputs[2].WallGroup, 1);
    EXPECT_EQ(m.Outputs[3].WallGroup, 0);
    // This output kept group 3 through the first reply because its record had flag 0. Now it has
    // no record at all, and that clears the group.
    EXPECT_EQ(m.Outputs[4].WallGroup, 0);
    EXPECT_EQ(m.Walls[2].Anchor, -1);
    EXPECT_EQ(m.Walls[1].BezelTop, 200); // never lowered

    // An anchor the model lacks ends the line: the walls are gone, the outputs keep their groups.
    parseLines({"TVWALL-INFO 2 9 1 1 9 0 0 0 0 0 0"});
    EXPECT_EQ(m.WallRows, 4); // clamped to the number of outputs
    EXPECT_EQ(m.WallColumns, 1);
    // The old anchors are cleared before the records are read, so a line that ends early leaves no
    // wall from the previous reply.
    EXPECT_EQ(m.Walls[1].Anchor, -1);
    EXPECT_EQ(m.Outputs[1].WallGroup, 1);
    EXPECT_EQ(io().gReplyTVWallInfo, "2 9 1 1 9 0 0 0 0 0 0");
}

TEST_F(ReplyParser, WallInformationOfAModelWithoutWallsOnlyFillsTheSlot) {
    model().VideoWallSupport = 0;
    // Differs from the 2 rows in the reply, so a wall reply applied despite the missing support
    // would show.
    model().WallRows = 1;
    parseLines({"TVWALL-INFO 4 2 2 1 0 0 5 6 7 8 1"});
    EXPECT_EQ(io().gReplyTVWallInfo, "4 2 2 1 0 0 5 6 7 8 1");
    EXPECT_EQ(model().WallRows, 1);
    EXPECT_EQ(model().Outputs[1].WallGroup, 0);
}

TEST_F(ReplyParser, NetworkInfoFillsFourSlots) {
    parseLines({"NETWORK-INFO 192.168.000.247 3333 255.255.255.0 192.168.0.1"});
    // The slot holds the address without leading zeros, while the simulator's table keeps the text
    // exactly as received.
    EXPECT_EQ(io().gReplyNetIP, "192.168.0.247");
    EXPECT_EQ(io().gReplyNetPort, 3333);
    EXPECT_EQ(io().gReplyNetMask, "255.255.255.0");
    EXPECT_EQ(io().gReplyNetGateway, "192.168.0.1");
    EXPECT_EQ(sim("NETWORK-INFO"), "192.168.000.247 3333 255.255.255.0 192.168.0.1");

    parseLines({"NETWORK-INFO 10.0.0.2 70000 255.0.0.0 10.0.0.1"});
    // 70000 is a number but too large for a port, so it is clamped to 65535.
    EXPECT_EQ(io().gReplyNetPort, 65535);
    parseLines({"NETWORK-INFO 10.0.0.3 23x 255.0.0.0 10.0.0.1"});
    // The bad port does not void the line: the address before it is still taken.
    EXPECT_EQ(io().gReplyNetIP, "10.0.0.3");
    EXPECT_EQ(io().gReplyNetPort, 65535); // no number: unchanged
}

TEST_F(ReplyParser, UserResolutionIsClampedAndStoredInTheSettings) {
    parseLines({"RESO-USER 100 5000"});
    // 100 is raised to the lower bound and 5000 cut to the upper one. The simulator's table keeps
    // the unclamped pair.
    EXPECT_EQ(MAIN::g().gUserResH, "480");
    EXPECT_EQ(MAIN::g().gUserResV, "4096");
    EXPECT_EQ(sim("RESO-USER"), "100 5000");
    parseLines({"OUT2 RESO-USER 1280 720"});
    // The output prefix makes no difference to the settings, which hold a single pair, but it
    // selects a separate simulator entry.
    EXPECT_EQ(MAIN::g().gUserResH, "1280");
    EXPECT_EQ(MAIN::g().gUserResV, "720");
    EXPECT_EQ(sim("OUT2 RESO-USER"), "1280 720");
}

TEST_F(ReplyParser, DeviceStateRepliesUpdateTheModel) {
    parseLines({"MIC2 VOL 80", "MIC1 ONOFF ON", "MIC2 ONOFF OFF", "MIC3 VOL 10", "MIC1 GAIN 5"});
    // The reply said 80, but the model holds 50; the simulator's entry keeps the 80. Microphone 3
    // and the word GAIN leave both lists as they are.
    EXPECT_EQ(model().MicVolume, (QList<int>{0, 25, 50}));
    // On is stored as -1 and off as 0, the same convention as USBRoaming below.
    EXPECT_EQ(model().MicOn, (QList<int>{0, -1, 0}));
    EXPECT_EQ(sim("MIC2 VOL"), "80");
    EXPECT_EQ(sim("MIC1 ONOFF"), "ON");

    // With one microphone the lists end at index 1, so a reply for microphone 2 must neither write
    // past the end nor lengthen them.
    model().MicVolume = {0, 25};
    model().MicOn = {0, 0};
    parseLines({"MIC2 VOL 10"}); // a one-microphone model
    EXPECT_EQ(model().MicVolume, (QList<int>{0, 25}));

    parseLines({"DUCKING -12DB", "USB ROAMING ON", "OUT2 ROTATION 90", "OUT3 ROTATION 45"});
    EXPECT_EQ(model().Ducking, "-12DB");
    EXPECT_EQ(sim("DUCKING"), "-12DB");
    EXPECT_EQ(model().USBRoaming, -1);
    EXPECT_EQ(model().Outputs[2].Rotation, 90);
    EXPECT_EQ(model().Outputs[3].Rotation, 0); // 45 is no rotation of the model
    parseLines({"USB ROAMING OFF"});
    EXPECT_EQ(model().USBRoaming, 0);
}

// ---- routes and input names ----------------------------------------------------------------------

TEST_F(ReplyParser, SetRouteAndFindInputByNameStayInsideTheModel) {
    // The result is a 1-based input number, and 0 means not found. Codes are matched with their
    // case, so "hdmi3" finds nothing.
    EXPECT_EQ(IO::FindInputByName("HDMI3"), 3);
    EXPECT_EQ(IO::FindInputByName("hdmi3"), 0);
    EXPECT_EQ(IO::FindInputByName(""), 0);

    // The arguments are input, output, window. Output 0 stands for a reply without a prefix: it
    // routes output 1 but uses the simulator key without "OUT1".
    IO::SetRoute(3, 0, 4);
    EXPECT_EQ(windowInput(1, 4), 3);
    EXPECT_EQ(sim("WINDOW4 IN"), "HDMI3");
    // One value just outside each end of the ranges: inputs 0 and 5, outputs -1 and 5, windows 0
    // and 5. Output 0 is not among them because it is accepted as output 1.
    const struct {
        int input, output, window;
    } outside[] = {{0, 1, 1}, {5, 1, 1}, {2, -1, 1}, {2, 5, 1}, {2, 1, 0}, {2, 1, 5}};
    for (const auto &route : outside) {
        IO::SetRoute(route.input, route.output, route.window);
        EXPECT_EQ(windowInput(1, 1), 1) << route.input << " " << route.output << " " << route.window;
    }
}

} // namespace
