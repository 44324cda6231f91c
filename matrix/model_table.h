#pragma once
// The device models the matrix program knows, identified from the matrix-size answer (0x95): port
// counts, board id (the answer's fourth data byte, 0 when the answer has only three) and whether it is
// one of the two small-matrix models.  The last row (input count 0) ends the table and stands for a
// matrix the table does not list.
#include <cstdint>
#include <span>

struct ModelRow {
    int inputs = 0;
    int outputs = 0;
    int boardId = 0;
    bool smallMatrix = false;
    const char *name = ""; ///< shown in the window title
    bool supported = false;
    bool hideSize = false; ///< the title leaves out the matrix size
};

/// The built-in rows, the end row included.
std::span<const ModelRow> BuiltInModels();

/// The walk of the matrix-size answer: the first row whose counts, small-matrix flag and board id
/// equal the device's.  Without one, the row where the walk stopped (the end row, at most row 100)
/// when both counts lie between 2 and 140, else -2 (not supported).
struct ModelMatch {
    int index = -2;
    bool found = false;
};
ModelMatch FindModel(std::span<const ModelRow> table, int inputs, int outputs, bool smallMatrix, int boardId);
