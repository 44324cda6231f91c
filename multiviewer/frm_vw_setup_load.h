#pragma once
// What "load the video walls" sends, worked out without a window: the walls' rectangles, anchors
// and sizes, each member output's place in its wall, the wall edges its cell lies on and the
// bezel values it must apply, and from those the commands in the order the device takes them:
//
//   "SET IN" i " VIDEO OUT" a "," b ...      once per input that some output shows in window 1
//   "SET OUT" n " WALLPORT " rows cols row col L R T B   (every number followed by a blank)
//   "SET TVWALL-INFO " cells rows cols, then per output: flag anchor-1 n-1 L R T B input-1
//
// A wall's virtual rotation decides which output stands at which position of the wall: 90 wires
// the field's columns right to left, each from top to bottom; 180 the cells in reverse; any other
// value (270 included) the natural order.
#include "multiviewer/main_device_model.h"

#include <QList>
#include <QString>

#include <array>

namespace VWLoad {

/// The reply that confirms a command of the load.
enum class Reply { InVideo, Wallport, TVWallInfo };

struct Command {
    QString text; ///< without the CR
    Reply reply;
    bool operator==(const Command &) const = default;
};

/// Position order of a columns x rows field: entry d (1-based, row by row) is the output that
/// stands at position d for this virtual rotation; entries 1..outputs, those beyond the field 0.
QList<int> PositionOrder(int columns, int rows, int outputs, int virtualRotation);

/// The bezel text "L R T B " an output sends for its edge code: a side on the wall's outline
/// sends 0, except in a one-output wall ("LRTB"), which sends all four.
QString BezelText(const QString &edgeCode, const MAIN::VideoWallSlot &wall);

/// Works out the walls of the model (anchor, rectangle, size text; slot 0 "0 0 ") and its outputs'
/// edge codes, cell positions and bezel texts, and returns the commands of the load in order.
/// virtualRotations: entries 1..4, one per wall.  An output outside the field, or in a wall with
/// no member inside it, is sent as a free output.
QList<Command> PlanWallLoad(MAIN::DeviceModel &model, const std::array<int, 5> &virtualRotations);

} // namespace VWLoad
