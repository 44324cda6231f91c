/*
 * Checks how the port tables take in what is reported about a port: format, timing, board type and
 * EDID mode. The setters find the record by port number and side, weigh the value against the
 * board type stored there, and call the repaint hooks. So a test that depends on a board sets its
 * type before calling a setter. Changing the port counts alone does not resize the records;
 * AllocPortTables() does that.
 */
#include "switcher/device/port_tables.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

/// Tables with repaint hooks that log "Hook(port,side)".
struct LoggedTables {
    PortTables tables;
    QStringList log;

    LoggedTables() {
        // The hooks hold a pointer to this object and write to its log. A copy of the tables, such
        // as the "before" copies below, would still log here.
        auto logger = [this](const char *name) {
            return [this, name](int port, bool isInput) {
                log << QStringLiteral("%1(%2,%3)").arg(name).arg(port).arg(isInput ? "in" : "out");
            };
        };
        tables.hooks.InvalidatePortCell = logger("Cell");
        tables.hooks.UpdatePortSignalFlag = logger("Signal");
        tables.hooks.UpdatePortFormat = logger("Format");
    }
};

TEST(PortTables, StartValuesAfterAllocationAndReset) {
    PortTables t;
    // The counts come first, because AllocPortTables() sizes the records from them.
    t.gi_InputNum = 3;
    t.gi_OutputNum = 2;
    t.AllocPortTables();
    ASSERT_EQ(t.inputRecords.size(), 3u);
    ASSERT_EQ(t.outputRecords.size(), 2u);

    t.input(1)->boardType = 9;
    t.input(1)->edidMode = 0;
    t.output(1)->boardType = 2;
    t.output(1)->mirrorMode = 1;
    // Inputs return to board type 3 and outputs to 7, so the two sides have different start
    // values. 255 is the start value of both EDID mode and mirror mode.
    t.ResetInputPortTable();
    EXPECT_EQ(t.input(1)->boardType, 3);
    EXPECT_EQ(t.input(1)->edidMode, 255);
    EXPECT_EQ(t.input(1)->mirrorMode, 255);
    EXPECT_EQ(t.output(1)->boardType, 2) << "only the inputs were reset";

    bool repainted = false;
    t.hooks.InvalidateSwitchPage = [&] { repainted = true; };
    t.ResetPortTables();
    EXPECT_EQ(t.output(1)->boardType, 7);
    EXPECT_EQ(t.output(1)->mirrorMode, 255);
    EXPECT_TRUE(repainted);
}

TEST(PortTables, InputFormatFollowsTheBoardsFormatList) {
    // Two outcomes look alike but differ. A value beyond the board's list is dropped and the
    // record keeps its start format 0, whereas a "no format" value is stored as -1. Neither counts
    // as known.
    struct Case {
        int type, model;
        std::uint32_t value;
        int format, formatKnown;
    } cases[] = {
        {0, 10, 17, 17, 1},  // 18 formats on board model 10
        {0, 10, 18, 0, 0},   // dropped
        {0, 7, 12, 0, 0},    // 12 formats on board model 7
        {9, 0, 15, 15, 1},   // UHD: 16 formats
        {2, 0, 16, 0, 0},    // HDBT: dropped at 16
        {1, 0, 29, -1, 0},   // SDI: 29 and above mean no format
        {1, 0, 255, -1, 0},  //
        {1, 0, 28, 28, 1},   //
        {7, 0, 255, -1, 0},  // other boards: only 255 means none
        {7, 0, 100, 100, 1}, //
        {14, 0, 40, 40, 1},  //
    };
    for (const Case &c : cases) {
        PortTables t;
        // Type and model must be in the record first, since they decide how the value is judged:
        // 17 is the last valid one of 18 formats on model 10, while model 7 already drops 12.
        t.input(2)->boardType = c.type;
        t.input(2)->boardModel = c.model;
        t.SetPortFormat(2, c.value, false, true);
        EXPECT_EQ(t.input(2)->format, c.format) << c.type << "/" << c.model << "/" << c.value;
        EXPECT_EQ(t.input(2)->formatCopy, c.format);
        EXPECT_EQ(t.input(2)->formatKnown, c.formatKnown);
    }
}

TEST(PortTables, InputIgnoresTheSignalsOwnFormat) {
    LoggedTables l;
    const PortTables before = l.tables;
    // The third argument says that the value is the signal's own format. Inputs ignore such a
    // report completely, without even a repaint.
    l.tables.SetPortFormat(2, 5, true, true);
    EXPECT_EQ(l.tables.inputRecords, before.inputRecords);
    EXPECT_TRUE(l.log.isEmpty());
}

TEST(PortTables, OutputFormatMarksTheSignalUnlessTheBoardIsDirect) {
    LoggedTables l;
    // For an output the same flag selects the field: true fills signalFormat and its copy, false
    // fills outputFormat.
    l.tables.SetPortFormat(1, 6, true, false);
    const OutputPortRecord &o = *l.tables.output(1);
    EXPECT_EQ(o.signalFormat, 6);
    EXPECT_EQ(o.signalFormatCopy, 6);
    EXPECT_EQ(o.outputFormat, 0);
    EXPECT_EQ(o.signalValid, 1);
    EXPECT_EQ(o.formatKnown, 1);
    EXPECT_EQ(l.log, QStringList({"Cell(1,out)", "Signal(1,out)"}));

    // Type 15 belongs to the direct boards. The format is stored and known, but signalValid stays
    // 0.
    l.tables.output(3)->boardType = 15;
    l.tables.SetPortFormat(3, 4, false, false);
    EXPECT_EQ(l.tables.output(3)->outputFormat, 4);
    EXPECT_EQ(l.tables.output(3)->formatKnown, 1);
    EXPECT_EQ(l.tables.output(3)->signalValid, 0);
}

TEST(PortTables, TimingIsStoredWholeAndValidOnlyWhenComplete) {
    LoggedTables l;
    SignalTiming timing;
    timing.width = 1920;
    timing.height = 1080;
    // Set beforehand to show that a timing report clears the output format back to 0.
    l.tables.output(2)->outputFormat = 5;
    l.tables.SetPortSignalInfo(2, timing, true, false);
    EXPECT_EQ(l.tables.output(2)->timing, timing);
    EXPECT_EQ(l.tables.output(2)->signalValid, 0);
    EXPECT_EQ(l.tables.output(2)->outputFormat, 0);
    EXPECT_EQ(l.tables.output(2)->formatKnown, 0);

    // Width and height alone were stored but not valid; with the refresh rate added the same
    // timing counts as a signal.
    timing.refreshHz = 60;
    timing.progressive = 1;
    EXPECT_EQ(timing.text(), "1920x1080p60");
    l.tables.output(2)->boardType = 8;
    l.tables.SetPortSignalInfo(2, timing, true, false);
    EXPECT_EQ(l.tables.output(2)->signalValid, 1);
    EXPECT_EQ(l.tables.output(2)->formatKnown, 1) << "a direct output's format is fixed";

    l.tables.SetPortSignalInfo(0, timing, false, true);
    EXPECT_EQ(l.tables.input(0)->signalValid, 0) << "not present: nothing stored";
    l.tables.SetPortSignalInfo(0, timing, true, true);
    EXPECT_EQ(l.tables.input(0)->signalValid, 1);
}

TEST(PortTables, BoardTypeGoesToTheOwnOrTheAuxiliaryField) {
    LoggedTables l;
    // The third argument names the side the type belongs to. Where it matches the port's own side
    // the type goes to boardType, otherwise to auxType. Four calls lead to only two hook calls,
    // one per port.
    l.tables.SetPortBoardType(1, 9, true, true);
    l.tables.SetPortBoardType(1, 4, false, true);
    l.tables.SetPortBoardType(2, 2, false, false);
    l.tables.SetPortBoardType(2, 5, true, false);
    EXPECT_EQ(l.tables.input(1)->boardType, 9);
    EXPECT_EQ(l.tables.input(1)->auxType, 4);
    EXPECT_EQ(l.tables.input(1)->typeKnown, 1);
    EXPECT_EQ(l.tables.output(2)->boardType, 2);
    EXPECT_EQ(l.tables.output(2)->auxType, 5);
    EXPECT_EQ(l.log, QStringList({"Format(1,in)", "Format(2,out)"}));
}

TEST(PortTables, PortsOutsideTheTablesChangeNothing) {
    LoggedTables l;
    const PortTables before = l.tables;
    SignalTiming timing{0, 60, 0, 0, 1920, 1080, 1};
    // The tables start with 8 records, so 8 is the first number past the end.
    for (const int port : {-1, 8, 200}) {
        for (const bool isInput : {true, false}) {
            l.tables.SetPortFormat(port, 1, false, isInput);
            l.tables.SetPortSignalInfo(port, timing, true, isInput);
            l.tables.SetPortBoardType(port, 1, isInput, isInput);
        }
        l.tables.SetInputEdidMode(port, 1);
    }
    EXPECT_EQ(l.tables.inputRecords, before.inputRecords);
    EXPECT_EQ(l.tables.outputRecords, before.outputRecords);
    EXPECT_TRUE(l.log.isEmpty());
}

TEST(PortTables, CountsBeyondTheAllocatedRecordsAreNeverIndexed) {
    PortTables t;
    // The count now claims more ports than there are records. inputCount() and input() go by the
    // records.
    t.gi_InputNum = 40; // not yet reallocated
    EXPECT_EQ(t.inputCount(), 8);
    EXPECT_EQ(t.input(20), nullptr);
    t.SetInputEdidMode(20, 1);
    // Unlike input(), which gives null, this getter wraps the number: 20 % 8 = 4.
    EXPECT_EQ(t.GetInputBoardType(20), t.input(4)->boardType) << "20 modulo the 8 records";

    // With no records there is nothing to wrap by, so the getter must answer -1 before taking a
    // modulo.
    t.gi_InputNum = 0;
    t.gi_OutputNum = 0;
    t.AllocPortTables();
    EXPECT_EQ(t.GetInputBoardType(3), -1) << "an empty table has no board";
    EXPECT_EQ(t.input(0), nullptr);
    EXPECT_EQ(t.output(0), nullptr);
    t.SetPortFormat(0, 1, false, false);

    // A negative count is treated as zero and does not reach the vector as a huge size.
    t.gi_InputNum = -5;
    t.AllocPortTables();
    EXPECT_TRUE(t.inputRecords.empty());
}

TEST(PortTables, BoardGroups) {
    for (int type = 0; type < BoardType::kCount; ++type) {
        EXPECT_EQ(BoardType::IsDirect(type), type == 8 || type >= 13) << type;
        EXPECT_EQ(BoardType::IsUhd(type), type >= 9 && type <= 12) << type;
    }
}

} // namespace
