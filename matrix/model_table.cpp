/*
 * Holds the built-in model rows and searches a table of such rows, one after another, for the one
 * that equals what a device reports.
 */
#include "matrix/model_table.h"

#include <array>

namespace {

constexpr int kMaxRows = 100;
constexpr int kMinPorts = 2;
constexpr int kMaxPorts = 140;

// inputs, outputs, board id, small matrix, name, supported, hide size
constexpr std::array kModels{
    ModelRow{4, 4, 0, true, "Compact Matrix", true, false},
    ModelRow{8, 8, 0, true, "Video Wall Matrix", true, false},
    ModelRow{8, 8, 0, false, "Modular Matrix", true, false},
    ModelRow{16, 16, 0x10, false, "Modular Matrix", true, false},
    ModelRow{36, 36, 0x24, false, "Modular Matrix", true, false},
    ModelRow{72, 72, 0x48, false, "Modular Matrix", true, false},
    ModelRow{}, // end of the table
};

} // namespace

std::span<const ModelRow> BuiltInModels() {
    return kModels;
}

ModelMatch
FindModel(std::span<const ModelRow> table, int inputs, int outputs, bool smallMatrix, int boardId) {
    int row = 0;
    for (; row < int(table.size()) && row < kMaxRows && table[std::size_t(row)].inputs != 0; ++row) {
        const ModelRow &m = table[std::size_t(row)];
        if (m.inputs == inputs && m.outputs == outputs && m.smallMatrix == smallMatrix &&
            m.boardId == boardId)
            return {row, true};
    }
    // The built-in walk stops at index 6, so an unlisted 10 by 12 matrix gives {6, false} and a 1
    // by 8 gives {-2, false}. Test found, not the sign of the index. A table without an end row
    // can give its own size, which is no valid row.
    const bool plausible =
        inputs >= kMinPorts && inputs <= kMaxPorts && outputs >= kMinPorts && outputs <= kMaxPorts;
    return {plausible ? row : -2, false};
}
