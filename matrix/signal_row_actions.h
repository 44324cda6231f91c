#pragma once
// What a choice in a Signal Settings row asks of the device, decided from the port's record alone:
// the type value a type list's entry stands for, or the terminal type a direct output takes instead.
// Plain functions; the page sends and refuses.
#include "switcher/device/port_tables.h"

#include <optional>

/// The type value for entry index of an input's type list; none when the board takes no type
/// (the UHD boards).
std::optional<int> InputTypeValue(const InputPortRecord &input, int index);

/// A choice in an output's type list.
struct OutputTypeChoice {
    enum class Kind { Type, Terminal } kind = Kind::Type;
    int value = 0;
    /// The output's chosen format becomes unknown and its list is filled again.
    bool resetsFormat = false;
    friend bool operator==(const OutputTypeChoice &, const OutputTypeChoice &) = default;
};
OutputTypeChoice OutputTypeValue(const OutputPortRecord &output, int index);

/// "All outputs to": the thirteen output types of the hidden type list.  Entries 5 and 6 are a
/// terminal type for every port instead of a type.
OutputTypeChoice AllOutputsTypeValue(bool inputSide, int index);
