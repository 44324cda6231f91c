/*
 * Turns the entry picked in a type list into a type or terminal value, the reverse of how the row
 * painters place a type in its list.
 */
#include "matrix/signal_row_actions.h"

using namespace BoardType;

std::optional<int> InputTypeValue(const InputPortRecord &input, int index) {
    if (IsUhd(input.boardType))
        return std::nullopt;
    return input.boardType >= kDvi ? index + kDvi : index;
}

OutputTypeChoice OutputTypeValue(const OutputPortRecord &output, int index) {
    const int t = output.boardType;
    const int b = output.boardModel;
    // Terminal types count from 1 here: entry 0 gives 1, which OutputHdcpList shows as entry 0
    // again.
    if (t == kHdmiDirect)
        return {OutputTypeChoice::Kind::Terminal, index + 1, false};
    int value = index + kDvi;
    if (t < kDvi)
        value = index;
    else if (IsUhd(t))
        value = index + kUhdHdmi;
    else if (t >= kHdmiDirectAuto && t <= kHdmiDirect1080p)
        value = index + kHdmiDirectAuto;
    else if ((t == kDvi || t == kHdmi) && (b == 0 || b == 5 || b == 9))
        value = index == 0 ? kDvi : kHdmi;
    return {OutputTypeChoice::Kind::Type, value, t >= kDvi};
}

OutputTypeChoice AllOutputsTypeValue(bool inputSide, int index) {
    if (inputSide)
        return {OutputTypeChoice::Kind::Type, index + kDvi, false};
    // Entries 5 and 6 become terminal types 1 and 2.
    if (index == 5 || index == 6)
        return {OutputTypeChoice::Kind::Terminal, index - 4, false};
    if (index <= 4)
        return {OutputTypeChoice::Kind::Type, index + kDvi, false};
    // Entries 7 and 8 become types 0 and 1; from 9 on the entry is itself the type.
    if (index <= 8)
        return {OutputTypeChoice::Kind::Type, index - 7, false};
    return {OutputTypeChoice::Kind::Type, index, false};
}
