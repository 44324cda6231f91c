#pragma once
// IO: the extender program's link to an HDBaseT extender pair, a transmitter ("TX") and a
// receiver ("RX") reached through one serial port at 57600 baud, no parity, 8 data bits, 1 stop
// bit.  It holds the parameter table of the 30 device parameters the program polls, shows and
// changes, walks that table one "GET " request per poll tick, builds reply lines from the
// received characters and files each in its row, sends command texts and opens and closes the
// port.
//
// Protocol, one line per command or reply, each ended by CR:
//   request   GET <side> <word>            e.g. "GET TX CPU-TEMP"
//   setting   SET <side> <word> <value>
//   reply     [GET ]<side> <word> <value>   words separated by one or more blanks; the value is
//                                           the rest of the line and may hold blanks or be empty
// Several commands joined by "|" in one text are written one after another.  An LF right after a
// CR is dropped, so a device that ends its lines with CR LF is understood as well.
//
// Everything runs on the user-interface thread; the port's receive event (CommPort::OnComm) is
// handed to ReceiveText by the main window.  Text comparisons against the table are exact.
#include "extender/comm_port.h"
#include "extender/traffic_box.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace IO {

/// Rows of the parameter table.
inline constexpr qint32 kParameterRows = 30;
/// Received characters without a CR that are kept; one more throws all of them away.
inline constexpr qsizetype kMaxPendingCharacters = 200;

/// gLinkState values.
inline constexpr qint32 kLinkAnswering = 0;
inline constexpr qint32 kLinkSilent = 1; // no link, or no answer to the last request
inline constexpr qint32 kLinkError = 2;

struct State {
    // Parameter table: six parallel columns, rows 1..30 (entry 0 of each is a placeholder).
    QStringList gParamWord;     // the device's parameter word
    QStringList gParamSide;     // "TX" or "RX"
    QList<qint32> gParamPoll;   // 1: the poll walk requests the row; 0: it skips it
    QStringList gParamReceived; // value last received; "" until the first reply
    QStringList gParamShown;    // value last copied into the window; "-" at start and after an edit
    QStringList gParamControl;  // Name of the main-window control that shows the value

    qint32 gComPort = 1;  // serial port number, 1..63
    qint32 gLinkOpen = 0; // -1 while the port counts as open, 0 when closed
    qint32 gLinkState = kLinkSilent;
    bool gAwaitingReply = false; // set by the poll tick, cleared by every complete reply line
    QString gRecvBuffer;         // received characters not yet ended by CR
    qint32 gPollIndex = 1;       // row the next poll step requests
    qint32 gPollCycle = 1;       // number of the current poll cycle, 1..256
    bool gLastWasCR = false;     // the last character received was a CR (an LF after it is dropped)

    CommPort MSComm1; // the serial port
    TrafficBox labX;  // the traffic box
};

State &state();
/// A fresh state (closed port, empty table), as at program start.
void ResetState();

/// Empties the table and appends the 30 rows, every one polled.
void BuildParameterTable();
/// Appends one row: the given values, received "", shown "-".
void AddParameterRow(const QString &word, const QString &side, qint32 poll, const QString &control);
/// First row (1 upwards) whose word and side equal the given ones; 0 when none does.
qint32 FindRow(const QString &word, const QString &side);

/// One poll step: sends "GET " side word of the next polled row and moves on.
void PollNext();
/// Adds received characters to the line being built and files every complete line.
void ReceiveText(const QString &received);
/// Stores the value in the first row with that word and side; no such row: nothing happens.
void StoreReply(const QString &word, const QString &side, const QString &value);
/// Marks the row named by a control's Tag ("<word>[ <side>]", side "TX" when missing) as edited.
void MarkEdited(const QString &tag);

/// Sends every "|"-separated part as one line; unless quiet is non-zero, the traffic box then
/// shows the text with every "|" as "; ".
void SendCommands(const QString &text, qint32 quiet);
/// Opens the port when it is closed, then writes the text (one command ending in CR).
void SendLine(const QString &text);
/// (Re)opens port gComPort; on failure the traffic box shows "COM: " and why, gLinkState is 2.
void OpenPort();
/// Closes the port and empties the traffic box; gLinkState becomes 1.
void ClosePort();

} // namespace IO
