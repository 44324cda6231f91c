/*
 * Turns the wall assignment held in the device model into the ordered command texts that load it.
 * PlanWallLoad first plans each wall, which stores rectangle, anchor and size text in the wall's
 * slot, and edge codes and cell positions in its outputs. The routing commands come next, then one
 * wall-port command per output, built from those stored results while a shared text collects the
 * records for the closing wall-information command. The walls must therefore be planned before the
 * first wall-port command is built. The model is both input and result; sending is left to the
 * caller.
 */
#include "multiviewer/frm_vw_setup_load.h"

#include "multiviewer/main_globals.h"

#include "common/qvo_add.h"

namespace VWLoad {

namespace {

using MAIN::DeviceModel;
using MAIN::VideoWallSlot;

const QString kBlank = QStringLiteral(" ");
const QString kNoSize = QStringLiteral("0 0 ");

// The last number gets its blank too, so results can be joined without a separator: numbers({2,
// 3}) gives "2 3 ".
QString numbers(std::initializer_list<int> values) {
    QString text;
    for (int value : values)
        text += QString::number(value) + kBlank;
    return text;
}

/// A wall's rectangle over the field while it is worked out (empty: LastRow < 1).
struct Rect {
    // The minimums start high and the maximums low, so that the first cell given to widen() sets
    // all four. Rows count from 1, so a single cell makes empty() false.
    int FirstColumn = 1000;
    int LastColumn = -1;
    int FirstRow = 1000;
    int LastRow = -1;
    void widen(int column, int row) {
        Qvo_add::KeepMin(FirstColumn, column);
        Qvo_add::KeepMax(LastColumn, column);
        Qvo_add::KeepMin(FirstRow, row);
        Qvo_add::KeepMax(LastRow, row);
    }
    bool empty() const { return LastRow < 1; }
};

int wallOf(const DeviceModel &m, int output) {
    // Position orders use 0 for "no output"; the range check turns that into -1, which matches no
    // planned wall, and keeps it from indexing Outputs.
    return output >= 1 && output <= m.outputCount() ? m.Outputs.at(output).WallGroup : -1;
}

/// The wall's rectangle with the outputs where the order puts them; with the natural order (each
/// position its own output) this is where the wall's cells lie.
Rect rectangle(const DeviceModel &m, const QList<int> &order, int wall) {
    Rect rect;
    const int columns = m.WallColumns;
    for (int row = 1; row <= m.WallRows; ++row) {
        for (int col = 1; col <= columns; ++col) {
            const int d = (row - 1) * columns + col;
            if (d < order.size() && wallOf(m, order.at(d)) == wall)
                rect.widen(col, row);
        }
    }
    return rect;
}

/// Anchor, rectangle and size text of one wall, and the places of its members.
void planWall(DeviceModel &m, int w, int virtualRotation) {
    const int columns = m.WallColumns;
    const int outputs = m.outputCount();
    const Rect natural = rectangle(m, PositionOrder(columns, m.WallRows, outputs, 0), w);
    const QList<int> order = PositionOrder(columns, m.WallRows, outputs, virtualRotation);
    const Rect rect = rectangle(m, order, w);
    VideoWallSlot &wall = m.Walls[w];
    // The anchor is taken from the natural order, so a virtual rotation does not move it. In a
    // 3-column field, a wall starting at row 2, column 2 gets (2 - 1) * 3 + 2 = 5.
    wall.Anchor = natural.empty() ? -1 : (natural.FirstRow - 1) * columns + natural.FirstColumn;
    wall.FirstColumn = rect.FirstColumn;
    wall.LastColumn = rect.LastColumn;
    wall.FirstRow = rect.FirstRow;
    wall.LastRow = rect.LastRow;
    wall.SizeText = rect.empty()
                        ? kNoSize
                        : numbers({rect.LastRow - rect.FirstRow + 1, rect.LastColumn - rect.FirstColumn + 1});
    for (int row = 1; row <= m.WallRows; ++row) {
        for (int col = 1; col <= columns; ++col) {
            const int d = (row - 1) * columns + col;
            const int o = d < order.size() ? order.at(d) : 0;
            if (wallOf(m, o) != w)
                continue;
            MAIN::ModelOutput &output = m.Outputs[o];
            // The letters must be joined in the order L, R, T, B, because BezelText recognises a
            // one-cell wall by the exact text "LRTB". In a wall three cells wide and one high, the
            // middle cell gets "TB".
            output.EdgeCode = QString(col == rect.FirstColumn ? "L" : "") +
                              (col == rect.LastColumn ? "R" : "") + (row == rect.FirstRow ? "T" : "") +
                              (row == rect.LastRow ? "B" : "");
            output.CellPosition = numbers({row - rect.FirstRow + 1, col - rect.FirstColumn + 1});
        }
    }
}

int windowInput(const DeviceModel &m, int n) {
    return m.Outputs.at(n).WindowInput[1];
}

QList<Command> routingCommands(const DeviceModel &m) {
    QList<Command> commands;
    for (int i = 1; i <= m.inputCount(); ++i) {
        QStringList outputs;
        for (int n = 1; n <= m.outputCount(); ++n) {
            if (windowInput(m, n) == i)
                outputs.append(QString::number(n));
        }
        // If outputs 1 and 3 show input 2, the text is "SET IN2 VIDEO OUT1,3".
        if (!outputs.isEmpty())
            commands.append(
                {QStringLiteral("SET IN%1 VIDEO OUT%2").arg(i).arg(outputs.join(u',')), Reply::InVideo});
    }
    return commands;
}

/// Output n's wall when it is sent as a member; 0 when it goes out as a free output: no wall, a
/// wall with no member inside the field, or a place outside the field (which has no cell position).
int sentWall(const DeviceModel &m, int n) {
    const int w = m.Outputs.at(n).WallGroup;
    if (w < 1 || w > MAIN::kVideoWalls || m.Walls.at(w).Anchor == -1)
        return 0;
    return n <= m.WallColumns * m.WallRows ? w : 0;
}

/// The wall-port command of output n; appends its record to the wall information.
Command wallPortCommand(DeviceModel &m, int n, QString &wallInfo) {
    MAIN::ModelOutput &output = m.Outputs[n];
    const int w = sentWall(m, n);
    QString size = kNoSize;
    if (w == 0) {
        wallInfo += numbers({0, 0, n - 1});
        // planWall passes over free outputs, so values left from an earlier plan would survive
        // without this reset.
        output.CellPosition = kNoSize;
        output.BezelText = numbers({0, 0, 0, 0});
        output.EdgeCode.clear();
    } else {
        wallInfo += numbers({1, m.Walls.at(w).Anchor - 1, n - 1});
        output.BezelText = BezelText(output.EdgeCode, m.Walls.at(w));
        size = m.Walls.at(w).SizeText;
    }
    wallInfo += output.BezelText + numbers({windowInput(m, n) - 1});
    return {QStringLiteral("SET OUT%1 WALLPORT ").arg(n) + size + output.CellPosition + output.BezelText,
            Reply::Wallport};
}

} // namespace

QList<int> PositionOrder(int columns, int rows, int outputs, int virtualRotation) {
    QList<int> order(qMax(0, outputs) + 1, 0);
    int d = 1;
    const auto put = [&](int cell) {
        // Cells past the last output are counted but not stored. A stored cell may still exceed
        // the output count; wallOf answers -1 for it.
        if (d < order.size())
            order[d] = cell;
        ++d;
    };
    // With 3 columns, 2 rows and 6 outputs, 90 gives 3, 6, 2, 5, 1, 4 and 180 gives 6, 5, 4, 3, 2,
    // 1.
    if (virtualRotation == 90) {
        for (int col = columns; col >= 1; --col)
            for (int r = 0; r < rows; ++r)
                put(r * columns + col);
    } else if (virtualRotation == 180) {
        for (int r = rows - 1; r >= 0; --r)
            for (int col = columns; col >= 1; --col)
                put(r * columns + col);
    } else {
        for (int cell = 1; cell <= columns * rows; ++cell)
            put(cell);
    }
    return order;
}

QString BezelText(const QString &edgeCode, const VideoWallSlot &wall) {
    const bool alone = edgeCode == QLatin1String("LRTB");
    const auto side = [&](char letter, int value) {
        return !alone && edgeCode.contains(QLatin1Char(letter)) ? 0 : value;
    };
    // Edge code "LT" with bezels 5, 6, 7, 8 (left, right, top, bottom) gives "0 6 0 8 ".
    return numbers({side('L', wall.BezelLeft),
                    side('R', wall.BezelRight),
                    side('T', wall.BezelTop),
                    side('B', wall.BezelBottom)});
}

QList<Command> PlanWallLoad(DeviceModel &m, const std::array<int, 5> &virtualRotations) {
    m.Walls[0].SizeText = kNoSize;
    for (int w = 1; w <= MAIN::kVideoWalls; ++w)
        planWall(m, w, virtualRotations.at(w));

    QList<Command> commands = routingCommands(m);
    QString wallInfo = numbers({m.WallColumns * m.WallRows, m.WallRows, m.WallColumns});
    for (int n = 1; n <= m.outputCount(); ++n)
        commands.append(wallPortCommand(m, n, wallInfo));
    // Trimming drops the blank after the last record; the wall-port texts keep theirs.
    commands.append({QStringLiteral("SET TVWALL-INFO ") + wallInfo.trimmed(), Reply::TVWallInfo});
    return commands;
}

} // namespace VWLoad
