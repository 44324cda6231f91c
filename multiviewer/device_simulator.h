#pragma once
// The device simulator of module IO (see io.h): with the simulator switch every command goes to
// SimHandleCommand, which answers like a device by feeding reply lines into the real reply parser.
// Its whole state is a table of key/value texts (gSimKeys, gSimValues) with default device
// parameters, fitted to the selected model (its ports, and for every parameter the model lists
// values of, one of the model's values); a set stores its value and is echoed back as the device's
// reply, a query is answered from the table.  The reply parser writes most reported values back into the
// table, with or without the simulator, so the table follows the values last reported or set.
//
// Keys are one or more words ("OUT2 PIP SIZE"), compared exactly; entry 0 ("Invalid query", "?")
// answers whatever the table lacks.
#include <QString>

namespace IO {

/// Entries 1..177 of the default table (a model of more than four outputs or inputs adds the
/// entries of its further ports after them).
inline constexpr int kSimTableEntries = 177;

/// The simulator's answer to "TVWALL-INFO": four outputs in a field of 2 rows and 2 columns, none
/// of them in a wall.  Count, rows, columns, then per output: flag (0: in no wall), anchor,
/// output, bezels left, right, top and bottom, input (anchor, output and input 0-based).
inline constexpr char kSimWallDescription[] = "4 2 2"
                                              " 0 0 0 0 0 0 0 0"
                                              " 0 0 1 0 0 0 0 1"
                                              " 0 0 2 0 0 0 0 2"
                                              " 0 0 3 0 0 0 0 3";

/// Rebuilds the table from its defaults, fitted to the selected model.
void SimInitTable();

/// Appends one entry.
void SimAddKey(const QString &key, const QString &value);

/// The first entry whose key equals key, or key extended by one or more leading words of rest
/// (shorter extensions first); key and rest then hold the matched key and the words left.  0 and
/// both unchanged when nothing matches.
qint32 SimFindKey(QString &key, QString &rest);

/// Stores the words of value not used to extend key under the entry found; a key the table lacks
/// stores nothing (the table never grows).
void SimSetValue(const QString &key, const QString &value);

/// The value of the entry found for key and rest; "?" when none.
QString SimGetValue(const QString &key, const QString &rest);

/// Hands key, a blank, value and CR to the reply parser.
void SimInjectReply(const QString &key, const QString &value);

/// The routing the simulated matrix reports: for each output of the model the input shown in its
/// window 1 as a 0-based number (-1 for a code that does not end in a digit), joined by blanks.
QString SimMatrixRoute();

/// Answers one command (its CR and any LF are ignored).
void SimHandleCommand(const QString &command);

} // namespace IO
