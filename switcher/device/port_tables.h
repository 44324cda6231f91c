#pragma once
// The state record of every input and output of the connected matrix: the board serving the port, the
// timing of the signal it sees, the chosen format and a few settings.  Filled only from the device's
// answers (the reply dispatcher) and from the Signal Settings page; every page reads it.  User-interface
// thread only.
//
// Ports are numbered from 0 here and on the wire; texts show number + 1.  Every accessor and setter
// ignores a port that is negative or not below the side's count, and a count of 0 is an empty table.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

/// Board-type codes (field boardType): the interface the port's board offers.
namespace BoardType {
inline constexpr int kFiber = 0;
inline constexpr int kSdi = 1;
inline constexpr int kHdbt = 2;
inline constexpr int kDvi = 3;
inline constexpr int kCvbs = 4;
inline constexpr int kYPbPr = 5;
inline constexpr int kVga = 6;
inline constexpr int kHdmi = 7;
inline constexpr int kHdmiDirect = 8;
inline constexpr int kUhdHdmi = 9;
inline constexpr int kUhdDvi = 10;
inline constexpr int kUhdHdmi14 = 11;
inline constexpr int kUhdHdmi22 = 12;
inline constexpr int kHdmiDirectAuto = 13;
inline constexpr int kHdmiDirectPass = 14;
inline constexpr int kHdmiDirect420 = 15;
inline constexpr int kHdmiDirect1080p = 16;
inline constexpr int kCount = 17; ///< a type answer of 17 or more is ignored

/// The port passes its signal through and its format is fixed: 8 and 13 to 16.
inline bool IsDirect(int type) {
    return type == kHdmiDirect || (type >= kHdmiDirectAuto && type <= kHdmiDirect1080p);
}
/// The UHD boards: 9 to 12.
inline bool IsUhd(int type) {
    return type >= kUhdHdmi && type <= kUhdHdmi22;
}
/// The name of each type as the wall menus and the Picture page show it, 0 to 16 (13 to 16 are
/// "UHD-HDMI").
const QStringList &Names();
} // namespace BoardType

struct SignalTiming {
    std::int32_t reserved0 = 0;
    std::int32_t refreshHz = 0;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t progressive = 0; ///< 0 = interlaced

    bool isValid() const { return width != 0 && height != 0 && refreshHz != 0; }
    /// "1920x1080p60"
    QString text() const;
    friend bool operator==(const SignalTiming &, const SignalTiming &) = default;
};

struct InputPortRecord {
    std::int32_t boardModel = 0;
    std::int32_t boardType = BoardType::kDvi;
    std::int32_t auxType = 0; ///< type reported with the alternate flag clear; stored only
    SignalTiming timing;
    std::int32_t format = 0; ///< -1 = none
    std::int32_t formatCopy = 0;
    std::uint8_t signalValid = 0;
    std::uint8_t typeKnown = 0;
    std::uint8_t formatKnown = 0;
    std::int32_t edidMode = 255; ///< 0 "Auto", 1 "External", 255 none reported
    std::int32_t mirrorMode = 255;
    std::uint8_t audioSelect = 0;

    friend bool operator==(const InputPortRecord &, const InputPortRecord &) = default;
};

struct OutputPortRecord {
    std::int32_t boardModel = 0;
    std::int32_t auxType = 0; ///< type reported with the alternate flag set; stored only
    std::int32_t boardType = BoardType::kHdmi;
    SignalTiming timing;
    std::int32_t signalFormat = 0; ///< format of the signal itself (alternate flag set)
    std::int32_t signalFormatCopy = 0;
    std::int32_t outputFormat = 0; ///< chosen output format; -1 while a new type is pending
    std::int32_t mirror = 0;
    std::int32_t testPattern = 0;
    std::int32_t routedInput = 0;
    std::uint8_t signalValid = 0;
    std::uint8_t typeKnown = 0;
    std::uint8_t formatKnown = 0;
    std::uint8_t terminalKnown = 0;
    /// On a direct output 1 "HDCP-OFF", 2 "HDCP-ON"; on an HDBT output 0 "HDBT-HDMI", 1 "HDBT-DVI".
    std::int32_t terminalType = 0;
    std::int32_t mirrorMode = 255;

    friend bool operator==(const OutputPortRecord &, const OutputPortRecord &) = default;
};

/// Repaints the setters ask for; each is optional (an absent page paints nothing).
struct PortTableHooks {
    std::function<void(int port, bool isInput)> InvalidatePortCell;   ///< crosspoint header cell
    std::function<void(int port, bool isInput)> UpdatePortSignalFlag; ///< port button: signalValid
    std::function<void(int port, bool isInput)> UpdatePortFormat;     ///< port button: boardType
    std::function<void()> InvalidateSwitchPage;
};

/// What the port tables of both switcher programs share: a record per input and output, the repaint
/// hooks, the resets and the accessors that check the port.  Table is the program's table, which
/// says how many of the records count (inputCount, outputCount).
template <typename Table, typename Input, typename Output> class PortRecordTables {
  public:
    PortTableHooks hooks;

    void ResetInputPortTable() { std::fill(inputRecords.begin(), inputRecords.end(), Input{}); }
    void ResetOutputPortTable() { std::fill(outputRecords.begin(), outputRecords.end(), Output{}); }
    /// Both resets, then the Switch page repaints.
    void ResetPortTables() {
        ResetInputPortTable();
        ResetOutputPortTable();
        if (hooks.InvalidateSwitchPage)
            hooks.InvalidateSwitchPage();
    }

    /// The record of a port, or nullptr when there is no such port.
    Input *input(int port) {
        return hasPort(port, table().inputCount()) ? &inputRecords[std::size_t(port)] : nullptr;
    }
    const Input *input(int port) const {
        return hasPort(port, table().inputCount()) ? &inputRecords[std::size_t(port)] : nullptr;
    }
    Output *output(int port) {
        return hasPort(port, table().outputCount()) ? &outputRecords[std::size_t(port)] : nullptr;
    }
    const Output *output(int port) const {
        return hasPort(port, table().outputCount()) ? &outputRecords[std::size_t(port)] : nullptr;
    }

  protected:
    /// Fresh records (start values) for these counts (a negative count is 0); everything stored
    /// before is lost.
    void allocRecords(int inputs, int outputs) {
        inputRecords.assign(std::size_t(std::max(0, inputs)), Input{});
        outputRecords.assign(std::size_t(std::max(0, outputs)), Output{});
    }
    void call(const std::function<void(int, bool)> &hook, int port, bool isInput) const {
        if (hook)
            hook(port, isInput);
    }

    std::vector<Input> inputRecords;
    std::vector<Output> outputRecords;

  private:
    static bool hasPort(int port, int count) { return port >= 0 && port < count; }
    const Table &table() const { return static_cast<const Table &>(*this); }
};

class PortTables : public PortRecordTables<PortTables, InputPortRecord, OutputPortRecord> {
  public:
    static constexpr int kDefaultPortCount = 8;

    /// Counts of the device; 8 each until the device reports its size.  A new count takes effect for
    /// the records at the next AllocPortTables.
    std::int32_t gi_InputNum = kDefaultPortCount;
    std::int32_t gi_OutputNum = kDefaultPortCount;
    using PortRecordTables::inputRecords;
    using PortRecordTables::outputRecords;

    PortTables() { AllocPortTables(); }

    /// Fresh records (start values) for the current counts; everything stored before is lost.
    void AllocPortTables() { allocRecords(gi_InputNum, gi_OutputNum); }

    int inputCount() const;
    int outputCount() const;

    /// boardType of input n modulo the input count; -1 when there are no inputs.
    int GetInputBoardType(int n) const;
    void SetInputEdidMode(int input, std::uint32_t mode);
    void SetPortFormat(int port, std::uint32_t value, bool alternate, bool isInput);
    void SetPortSignalInfo(int port, const SignalTiming &timing, bool present, bool isInput);
    void SetPortBoardType(int port, std::uint32_t type, bool alternate, bool isInput);

  private:
    void setInputFormat(InputPortRecord &r, std::uint32_t value);
};
