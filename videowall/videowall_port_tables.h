#pragma once
// The state of every input and output of the video-wall chain as the units last reported it: board
// type, signal timing, format, output format and a few per-port options.  The reply dispatcher
// fills it through the setters below (ports already turned into the program's numbers); the
// Settings page stores a user's type or format choice through the same setters with the field bit
// clear; every page reads it.  Board types and the timing record are the switcher's.
//
// Ports are numbered from 0.  Every setter and accessor ignores a port that is negative or not
// below its side's count; a count of 0 is an empty table.  User-interface thread only.
#include "switcher/device/port_tables.h"

#include <cstdint>
#include <vector>

namespace VideoWallProgram {

/// The timing a unit reports for a port; text() is "1920x1080p60".
using SignalInfo = SignalTiming;

struct InputPortRecord {
    std::int32_t boardType = BoardType::kDvi;
    std::int32_t secondType = 0; ///< a type report with the field bit clear; kept, never shown
    SignalInfo signal;
    std::int32_t formatIndex = 0; ///< -1 none
    std::int32_t formatCode = 0;  ///< -1 none
    std::uint8_t signalValid = 0;
    std::uint8_t boardTypeKnown = 0;
    std::uint8_t formatKnown = 0;
    std::int32_t audioSelect = 255; ///< 0 "Auto", 1 "L/R", 255 none reported

    friend bool operator==(const InputPortRecord &, const InputPortRecord &) = default;
};

struct OutputPortRecord {
    std::int32_t reportedType = 0; ///< a type report with the field bit set; kept, never shown
    std::int32_t boardType = BoardType::kHdmi;
    SignalInfo signal;
    std::int32_t formatIndex = 0; ///< -1 none
    std::int32_t formatCode = 0;
    std::int32_t outputFormat = 0; ///< entry of the board type's format list; -1 none
    std::int32_t mirror = 0;       ///< 4K output boards
    std::int32_t testPattern = 0;
    std::int32_t wallInput = 0;
    std::uint8_t signalValid = 0;
    std::uint8_t boardTypeKnown = 0;
    std::uint8_t formatKnown = 0; ///< outputFormat holds a reported value
    std::uint8_t terminalKnown = 0;
    /// HDBST boards: 0 "HDBST-HDMI", 1 "HDBST-DVI"; HDMI-Direct boards: 1 "HDCP-OFF", 2 "HDCP-ON".
    std::int32_t terminalType = 0;

    friend bool operator==(const OutputPortRecord &, const OutputPortRecord &) = default;
};

/// The device format code (entry of list L7) of a format index of an ordinary board; 255 none.
/// Index taken modulo 14.
int FormatCodeOf(int formatIndex);
/// The format index whose code is code; -1 when no entry has it (or code is 255).
int FormatIndexOf(int code);
inline constexpr int kFormatCodeCount = 14;
inline constexpr int kNoFormatCode = 255;

/// Port buttons repaint through the hooks (UpdatePortFormat: the board type).
class PortTables : public PortRecordTables<PortTables, InputPortRecord, OutputPortRecord> {
  public:
    /// Fresh records for these counts (negative counts are 0); everything stored before is lost.
    void AllocPortTables(int inputs, int outputs) { allocRecords(inputs, outputs); }

    int inputCount() const { return int(inputRecords.size()); }
    int outputCount() const { return int(outputRecords.size()); }
    /// boardType of input n modulo the input count; -1 when there are no inputs.
    int GetInputBoardType(int n) const;
    /// boardType of output n modulo the output count; -1 when there are no outputs.
    int OutputBoardTypeModulo(int n) const;
    /// Any port of the side has a 4K board (9 to 12).
    bool AnyUhd(bool isInput) const;

    // Setters of the replies (fieldBit, isInput: bits 5 and 6 of the reply's flag byte).
    void SetInputAudioSelect(int port, int value);
    void SetPortBoardType(int port, int value, bool fieldBit, bool isInput);
    void SetPortSignalInfo(int port, const SignalInfo &signal, bool present, bool isInput);
    void SetOutputResolution(int port, int value, bool fieldBit, bool isInput);
    void SetOutputFormatField(int port, int value, bool fieldBit, bool isInput);
    /// A terminal-type report of an output (0xB9, and 0xB0 for an HDBST output).
    void SetOutputTerminalType(int port, int value);

  private:
    void setInputFormat(int port, int value, bool fieldBit);
    /// The format of the signal an output sends (a report with the field bit set).
    static void setSignalFormat(OutputPortRecord &r, int value);
    void markOutputSignal(int port);
};

} // namespace VideoWallProgram
