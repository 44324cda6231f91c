/*
 * Stores what is reported about a port in that port's record, then calls the hooks that repaint
 * it. Each setter gets the record through input() or output(), which return nullptr outside the
 * clamped counts, so a report for such a port changes nothing and calls no hook. How a format is
 * judged depends on the boardType already in the record, so a format that arrives before
 * SetPortBoardType has run is judged by the start value of that field.
 */
#include "switcher/device/port_tables.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kNoFormat = 255;
constexpr std::uint32_t kSdiFormatCount = 29;

/// Length of an input's format list on the boards whose formats are checked against it.
int InputFormatListLength(int boardModel) {
    if (boardModel == 7 || boardModel == 8)
        return 12;
    return boardModel == 10 ? 18 : 16;
}

bool HasCheckedFormatList(int boardType) {
    return boardType == BoardType::kFiber || boardType == BoardType::kHdbt || BoardType::IsUhd(boardType);
}

// Works for both record types. A timing with a zero width, height or refresh rate is still stored,
// but clears signalValid. False means only that there was no record.
template <typename Record> bool storeTiming(Record *r, const SignalTiming &timing) {
    if (!r)
        return false;
    r->timing = timing;
    r->signalValid = timing.isValid() ? 1 : 0;
    return true;
}

/// Stores a type report; true when it was the port's own board type.
template <typename Record> bool storeBoardType(Record *r, std::uint32_t type, bool ownType) {
    if (!r)
        return false;
    // The other report goes to auxType and leaves boardType and typeKnown alone; false then keeps
    // the caller from repainting.
    if (!ownType) {
        r->auxType = std::int32_t(type);
        return false;
    }
    r->boardType = std::int32_t(type);
    r->typeKnown = 1;
    return true;
}

} // namespace

const QStringList &BoardType::Names() {
    // The position is the board-type code, so the order must follow the BoardType constants: entry
    // 6 is "VGA" for kVga.
    static const QStringList names = {QStringLiteral("Fiber"),
                                      QStringLiteral("SDI"),
                                      QStringLiteral("HDBT"),
                                      QStringLiteral("DVI"),
                                      QStringLiteral("CVBS"),
                                      QStringLiteral("YPbPr"),
                                      QStringLiteral("VGA"),
                                      QStringLiteral("HDMI"),
                                      QStringLiteral("HDMI-Direct"),
                                      QStringLiteral("UHD-HDMI"),
                                      QStringLiteral("UHD-DVI"),
                                      QStringLiteral("UHD-HDMI-1.4"),
                                      QStringLiteral("UHD-HDMI-2.2"),
                                      QStringLiteral("UHD-HDMI"),
                                      QStringLiteral("UHD-HDMI"),
                                      QStringLiteral("UHD-HDMI"),
                                      QStringLiteral("UHD-HDMI")};
    return names;
}

QString SignalTiming::text() const {
    return QString::asprintf("%dx%d%s%d", width, height, progressive ? "p" : "i", refreshHz);
}

int PortTables::inputCount() const {
    // gi_InputNum can change before AllocPortTables resizes the records, so the count is limited
    // to the records that exist: 16 with 8 records gives 8, a negative number 0.
    return std::clamp(gi_InputNum, 0, int(inputRecords.size()));
}

int PortTables::outputCount() const {
    return std::clamp(gi_OutputNum, 0, int(outputRecords.size()));
}

int PortTables::GetInputBoardType(int n) const {
    const int count = inputCount();
    // Without this check the modulo below would divide by zero.
    if (count == 0)
        return -1;
    // The second modulo brings negative numbers into range: with 8 inputs, -1 gives 7 and 9 gives
    // 1.
    return inputRecords[std::size_t(((n % count) + count) % count)].boardType;
}

void PortTables::SetInputEdidMode(int port, std::uint32_t mode) {
    if (InputPortRecord *r = input(port))
        r->edidMode = std::int32_t(mode);
}

void PortTables::setInputFormat(InputPortRecord &r, std::uint32_t value) {
    if (HasCheckedFormatList(r.boardType)) {
        // On these boards a value past the list is dropped and the former format stays: model 10
        // accepts 17 and ignores 18. 255 is dropped here too, not taken as "none".
        if (value >= std::uint32_t(InputFormatListLength(r.boardModel)))
            return;
    } else if (value == kNoFormat || (r.boardType == BoardType::kSdi && value >= kSdiFormatCount)) {
        // "None" replaces the stored format but leaves formatKnown as it was.
        r.format = r.formatCopy = -1;
        return;
    }
    r.format = r.formatCopy = std::int32_t(value);
    r.formatKnown = 1;
}

void PortTables::SetPortFormat(int port, std::uint32_t value, bool alternate, bool isInput) {
    if (isInput) {
        // An input keeps only the format chosen for it, not the one its signal reports.
        if (InputPortRecord *r = input(port); r && !alternate)
            setInputFormat(*r, value);
        return;
    }
    OutputPortRecord *r = output(port);
    if (!r)
        return;
    if (alternate) {
        r->signalFormat = r->signalFormatCopy = std::int32_t(value);
    } else {
        r->outputFormat = std::int32_t(value);
        r->formatKnown = 1;
    }
    // On boards that convert the signal a format report proves there is a signal.
    if (!BoardType::IsDirect(r->boardType))
        r->signalValid = r->formatKnown = 1;
    // The hooks run after the record is updated, so a repaint that reads it finds the new values.
    call(hooks.InvalidatePortCell, port, false);
    call(hooks.UpdatePortSignalFlag, port, false);
}

void PortTables::SetPortSignalInfo(int port, const SignalTiming &timing, bool present, bool isInput) {
    if (!present)
        return;
    OutputPortRecord *out = isInput ? nullptr : output(port);
    if (isInput ? !storeTiming(input(port), timing) : !storeTiming(out, timing))
        return;
    // A timing report for an output also resets its chosen format to 0.
    if (out)
        out->outputFormat = 0;
    call(hooks.InvalidatePortCell, port, isInput);
    call(hooks.UpdatePortSignalFlag, port, isInput);
    if (out && BoardType::IsDirect(out->boardType))
        out->formatKnown = 1;
}

void PortTables::SetPortBoardType(int port, std::uint32_t type, bool alternate, bool isInput) {
    // Inputs report their own board with the alternate flag set, outputs with it clear; the other
    // report is only stored.
    const bool ownType = isInput == alternate;
    const bool stored =
        isInput ? storeBoardType(input(port), type, ownType) : storeBoardType(output(port), type, ownType);
    if (stored)
        call(hooks.UpdatePortFormat, port, isInput);
}
