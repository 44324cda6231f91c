// The video-wall port tables' setters and what a Settings row shows for a record.
#include "videowall/videowall_port_rows.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using VideoWallProgram::InputPortRecord;
using VideoWallProgram::OutputPortRecord;
using VideoWallProgram::PortTables;
using namespace VideoWallProgram; // the row functions

TEST(VideoWallPortTables, SettersFollowTheBoardAndTheFieldBit) {
    PortTables t;
    t.AllocPortTables(2, 3);
    EXPECT_EQ(t.input(0)->audioSelect, 255);
    EXPECT_EQ(t.input(0)->boardType, 3);
    EXPECT_EQ(t.output(0)->boardType, 7);

    // An input format code without a table entry leaves no format; a 4K input takes 0 to 15 only.
    t.SetOutputResolution(0, 6, false, true);
    EXPECT_EQ(t.input(0)->formatIndex, 8);
    t.SetOutputResolution(0, 7, false, true);
    EXPECT_EQ(t.input(0)->formatIndex, -1);
    EXPECT_EQ(t.input(0)->formatCode, -1);
    EXPECT_EQ(t.input(0)->formatKnown, 1);
    t.SetPortBoardType(1, 10, true, true);
    t.SetOutputResolution(1, 16, false, true);
    EXPECT_EQ(t.input(1)->formatKnown, 0);
    t.SetOutputResolution(1, 15, false, true);
    EXPECT_EQ(t.input(1)->formatIndex, 15);

    // A signal on an output always resets its output format; boards 0 and 8 also know their format.
    t.output(0)->outputFormat = 4;
    t.SetPortSignalInfo(0, SignalInfo{0, 60, 0, 0, 1920, 1080, 1}, true, false);
    EXPECT_EQ(t.output(0)->outputFormat, 0);
    EXPECT_EQ(t.output(0)->formatKnown, 0);
    t.SetPortBoardType(1, 8, false, false);
    t.SetPortSignalInfo(1, SignalInfo{0, 60, 0, 0, 1920, 1080, 1}, true, false);
    EXPECT_EQ(t.output(1)->formatKnown, 1);

    // The third value is the mirror on 4K output boards only.
    t.SetPortBoardType(2, 9, false, false);
    t.SetOutputFormatField(2, 1, false, false);
    EXPECT_EQ(t.output(2)->mirror, 1);
    t.SetOutputFormatField(0, 1, false, false);
    EXPECT_EQ(t.output(0)->mirror, 0);
    EXPECT_EQ(t.output(0)->outputFormat, 1);

    // Ports beyond the table change nothing.
    const PortTables before = t;
    t.SetPortBoardType(3, 5, false, false);
    t.SetOutputResolution(-1, 5, false, true);
    t.SetInputAudioSelect(2, 1);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(*t.output(p), *before.output(p));
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(*t.input(p), *before.input(p));
}

TEST(VideoWallPortRows, InputRows) {
    InputPortRecord in;
    in.boardType = 7;
    in.boardTypeKnown = 1;
    EXPECT_EQ(*InputTypeList(in), (RowList{{"DVI", "CVBS", "YPbPr", "VGA"}, -1, true, false}));
    in.boardType = 9;
    EXPECT_EQ(*InputTypeList(in), (RowList{{"DVI", "HDMI"}, 1, false, true}));
    in.boardType = 13;
    EXPECT_FALSE(InputTypeList(in));

    // A format index of -1, what the setters store for an unknown code, selects nothing.
    in.boardType = 3;
    in.signalValid = 1;
    in.formatIndex = in.formatCode = -1;
    const RowContext context;
    EXPECT_EQ(InputFormatList(in, context).selection, -1);
    in.formatIndex = 8;
    in.formatCode = 6;
    EXPECT_EQ(InputFormatList(in, context),
              (RowList{PortFormatEntries(PortFormatList::L7), 6, false, false}));
    in.signalValid = 0;
    EXPECT_EQ(InputFormatList(in, {false, true}).selection, -1);
    EXPECT_TRUE(InputFormatList(in, {false, true}).enabled);

    in.boardType = 12;
    in.signalValid = 1;
    in.formatIndex = 15;
    const RowList uhd = InputFormatList(in, {true, false});
    ASSERT_EQ(uhd.entries.size(), 16);
    EXPECT_EQ(uhd.entries[15], QString()); // U14 has two blank slots
    EXPECT_EQ(uhd.selection, 15);
    EXPECT_EQ(InputFormatList(in, context).entries[5], QStringLiteral("4K"));
}

TEST(VideoWallPortRows, OutputRows) {
    OutputPortRecord out;
    const RowContext context;
    EXPECT_EQ(OutputHdmiLabel(out), QString());
    EXPECT_EQ(OutputSignalText(out, context), QStringLiteral("No Signal")); // index 0 has no code
    out.formatIndex = 9;
    EXPECT_EQ(OutputSignalText(out, context), QStringLiteral("1024x768p60"));
    out.formatIndex = 3;
    EXPECT_EQ(OutputSignalText(out, context), QStringLiteral("No Signal"));

    // Boards 13 to 16 offer no format; 4K boards their 16 entries.
    out.boardType = 14;
    EXPECT_EQ(OutputFormatList(out, true, context), (RowList{{}, -1, false, false}));
    EXPECT_FALSE(OutputTypeList(out));
    out.boardType = 11;
    out.boardTypeKnown = 1;
    EXPECT_EQ(*OutputTypeList(out),
              (RowList{{"UHD-HDMI", "UHD-DVI", "UHD-HDMI-1.4", "UHD-HDMI-2.2"}, 2, true, true}));
    EXPECT_EQ(OutputFormatList(out, true, context).entries[5], QStringLiteral("4K2Kp30"));

    // The terminal choice replaces the type list once reported.
    out.boardType = 8;
    EXPECT_FALSE(OutputHdcpList(out));
    out.terminalKnown = 1;
    out.terminalType = 2;
    EXPECT_EQ(*OutputHdcpList(out), (RowList{{"HDCP-OFF", "HDCP-ON"}, 1, true, true}));
    out.boardType = 2;
    out.terminalType = 0;
    EXPECT_EQ(*OutputHdcpList(out), (RowList{{"HDBST-HDMI", "HDBST-DVI"}, 0, true, true}));
}

} // namespace
