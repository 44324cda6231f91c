#pragma once
// The device link and the command sender of module IO (see io.h).
//
// The link is opened lazily: the first command sent finds it closed and opens it by
// gCommunicationType: 0 the serial port COMn (gComPort) at gComBaud with no parity, 8 data bits
// and 1 stop bit; 1 a TCP connection to gIPAddr:gIPPort, waited for at most ten passes of 20 ms;
// 2 a UDP socket bound to the device's port number gIPPort, taking datagrams only from gIPAddr.
// With the simulator switch nothing is opened and every command goes to the simulator.
//
// Protocol log (command-line switch p, gLogPath): one line per command sent and per line
// received, "YYYY-MM-DD HH:MM:SS text" CR LF, appended; no direction mark.
#include <QString>

namespace IO {

/// The link's wait for a TCP connection: passes of kTcpWaitPassMs, at most kTcpWaitPasses.
inline constexpr int kTcpWaitPasses = 10;
inline constexpr int kTcpWaitPassMs = 20;

/// Sends every "|"-separated command of the text as one line, in order, without waiting for any
/// reply: empty commands are dropped, blanks after a "|" too.  Unless quiet is non-zero, the
/// traffic line then shows the commands joined by "| " (an empty text empties it).
void SendCommandList(const QString &text, qint32 quiet);

/// Logs one command, then hands it to the simulator or writes it, followed by CR, opening the
/// link first when it is closed.  A write error closes the link with state 2 and shows why; the
/// next command opens it again.  A command holding CR or LF is refused: it would put a second
/// line on the wire.  Returns whether the command was taken (logged and sent or dropped as the
/// link allows).
bool SendCommand(const QString &command);

/// Closes and reopens the link with the current settings; the outcome is in gLinkOpen,
/// gLinkState and the traffic line.  Also called by the settings dialog when the user changes the
/// link.
void OpenLink();

/// Closes both link controls, empties the traffic line; gLinkOpen 0, gLinkState 1.
void CloseLink();

/// Shows gLinkState with the link light and its text (messages 2, 3 and 4 of the catalogue).
void ShowLinkState();

/// Appends one time-stamped line to the protocol log gLogPath; a log that cannot be written costs
/// nothing but the line.
void LogLine(const QString &text);

} // namespace IO
