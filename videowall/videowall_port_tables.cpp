/*
 * Stores what is reported or chosen for each port and translates between format indexes and device
 * format codes. A setter looks up the record, drops the call if the port does not exist, writes
 * the fields and, for board types and output signals, then calls a hook so that the display can
 * follow. The board type decides how later format values are read, so it should be stored before
 * them. The field bit selects which of two fields a value goes to, and its meaning differs between
 * inputs and outputs.
 */
#include "videowall/videowall_port_tables.h"

#include <algorithm>
#include <array>

namespace VideoWallProgram {

namespace {

constexpr std::array<int, kFormatCodeCount> kFormatCodes = {
    255, 1, 255, 255, 255, 255, 255, 5, 6, 0, 2, 255, 3, 4};
constexpr int kUhdFormats = 16;

} // namespace

int FormatCodeOf(int formatIndex) {
    // The remainder of a negative number is negative in C++, so 14 is added before the second
    // modulo to keep the array index in 0 to 13. Index 21 becomes 7 and gives code 5.
    const int k = ((formatIndex % kFormatCodeCount) + kFormatCodeCount) % kFormatCodeCount;
    return kFormatCodes[std::size_t(k)];
}

int FormatIndexOf(int code) {
    // Several table slots hold 255, so a search for it would return the first of them, index 0, as
    // if it were a real format.
    if (code == kNoFormatCode)
        return -1;
    const auto it = std::find(kFormatCodes.begin(), kFormatCodes.end(), code);
    return it == kFormatCodes.end() ? -1 : int(it - kFormatCodes.begin());
}

// ---- table management ------------------------------------------------------------------------

int PortTables::GetInputBoardType(int n) const {
    // The empty test also prevents a modulo by zero. With 4 inputs, n = 5 reads record 1.
    if (inputRecords.empty() || n < 0)
        return -1;
    return inputRecords[std::size_t(n % inputCount())].boardType;
}

int PortTables::OutputBoardTypeModulo(int n) const {
    if (outputRecords.empty() || n < 0)
        return -1;
    return outputRecords[std::size_t(n % outputCount())].boardType;
}

bool PortTables::AnyUhd(bool isInput) const {
    if (isInput)
        return std::any_of(inputRecords.begin(), inputRecords.end(), [](const auto &r) {
            return BoardType::IsUhd(r.boardType);
        });
    return std::any_of(outputRecords.begin(), outputRecords.end(), [](const auto &r) {
        return BoardType::IsUhd(r.boardType);
    });
}

// ---- setters ---------------------------------------------------------------------------------

void PortTables::SetInputAudioSelect(int port, int value) {
    if (InputPortRecord *r = input(port))
        r->audioSelect = value;
}

void PortTables::SetPortBoardType(int port, int value, bool fieldBit, bool isInput) {
    if (isInput) {
        InputPortRecord *r = input(port);
        if (!r)
            return;
        // For inputs the set bit marks the board type that is shown, while for outputs below it is
        // the clear bit. The other value is put aside and returns early, so the hook does not run
        // for it.
        if (!fieldBit) {
            r->secondType = value;
            return;
        }
        r->boardType = value;
        r->boardTypeKnown = 1;
    } else {
        OutputPortRecord *r = output(port);
        if (!r)
            return;
        if (fieldBit) {
            r->reportedType = value;
            return;
        }
        r->boardType = value;
        r->boardTypeKnown = 1;
    }
    call(hooks.UpdatePortFormat, port, isInput);
}

void PortTables::SetPortSignalInfo(int port, const SignalInfo &signal, bool present, bool isInput) {
    if (!present)
        return;
    if (isInput) {
        InputPortRecord *r = input(port);
        if (!r)
            return;
        r->signal = signal;
        r->signalValid = signal.isValid() ? 1 : 0;
    } else {
        OutputPortRecord *r = output(port);
        if (!r)
            return;
        r->signal = signal;
        r->signalValid = signal.isValid() ? 1 : 0;
        // A new timing puts the output format back to entry 0, the one entry that boards 0 and 8
        // have in their list.
        r->outputFormat = 0;
    }
    call(hooks.UpdatePortSignalFlag, port, isInput);
    if (OutputPortRecord *r = isInput ? nullptr : output(port))
        if (r->boardType == BoardType::kFiber || r->boardType == BoardType::kHdmiDirect)
            r->formatKnown = 1;
}

void PortTables::setInputFormat(int port, int value, bool fieldBit) {
    InputPortRecord *r = input(port);
    if (!r || fieldBit)
        return;
    // A 4K board uses one number as both index and code, and a value outside 0 to 15 leaves the
    // record untouched. On an ordinary board the value is a code: 5 is stored with index 7, and an
    // unknown code clears both fields to -1.
    if (BoardType::IsUhd(r->boardType)) {
        if (value < 0 || value >= kUhdFormats)
            return;
        r->formatIndex = r->formatCode = value;
        r->formatKnown = 1;
        return;
    }
    const int index = FormatIndexOf(value);
    if (index < 0) {
        r->formatIndex = r->formatCode = -1;
        return;
    }
    r->formatIndex = index;
    r->formatCode = value;
    r->formatKnown = 1;
}

void PortTables::setSignalFormat(OutputPortRecord &r, int value) {
    r.formatIndex = value;
    r.formatCode = BoardType::IsUhd(r.boardType) ? value : FormatCodeOf(value);
}

void PortTables::markOutputSignal(int port) {
    // The pointer is used unchecked, so callers must have found the record first, as both setters
    // below do. Boards 0 and 8 are left out because their signal state comes from
    // SetPortSignalInfo.
    OutputPortRecord *r = output(port);
    if (r->boardType != BoardType::kFiber && r->boardType != BoardType::kHdmiDirect) {
        r->signalValid = 1;
        r->formatKnown = 1;
    }
    call(hooks.UpdatePortSignalFlag, port, false);
}

void PortTables::SetOutputResolution(int port, int value, bool fieldBit, bool isInput) {
    if (isInput) {
        setInputFormat(port, value, fieldBit);
        return;
    }
    OutputPortRecord *r = output(port);
    if (!r)
        return;
    if (fieldBit)
        setSignalFormat(*r, value);
    else {
        r->outputFormat = value;
        // Needed here although markOutputSignal sets it too, because that method skips boards 0
        // and 8.
        r->formatKnown = 1;
    }
    markOutputSignal(port);
}

// Differs from SetOutputResolution in one case: with the field bit clear, the value for a 4K board
// goes to mirror and outputFormat stays as it was.
void PortTables::SetOutputFormatField(int port, int value, bool fieldBit, bool isInput) {
    if (isInput) {
        setInputFormat(port, value, fieldBit);
        return;
    }
    OutputPortRecord *r = output(port);
    if (!r)
        return;
    if (fieldBit)
        setSignalFormat(*r, value);
    else {
        (BoardType::IsUhd(r->boardType) ? r->mirror : r->outputFormat) = value;
        r->formatKnown = 1;
    }
    markOutputSignal(port);
}

// The value is kept as received, because its numbering depends on the board type; OutputHdcpList
// interprets it.
void PortTables::SetOutputTerminalType(int port, int value) {
    if (OutputPortRecord *r = output(port)) {
        r->terminalKnown = 1;
        r->terminalType = value;
    }
}

} // namespace VideoWallProgram
