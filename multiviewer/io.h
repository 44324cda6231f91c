#pragma once
// IO: the multiviewer's only way to the device.  It holds the link (a serial port, a TCP client
// or a UDP socket), the command sender every window, dialog and poll step uses, the reply parser
// that files what the device says in the reply slots, and the device simulator that answers in
// place of a device when the program runs with the simulator switch.
//
// The text protocol, in both directions on every transport: one line per request or reply, ended
// by CR (13).  Requests are "GET " parameter or "SET " parameter and value, where the parameter
// may begin with a port prefix ("OUT2 ", "IN3 ").  A reply names its kind by its first words;
// nothing matches a reply to its request.  Text on the wire is in the ANSI code page
// (Windows-1251), one byte per character.
//
// The module's globals live in one state object (IO::state()) under the names the rest of the
// program knows them by.  Everything runs on the user-interface thread: the link is watched with
// socket notifiers and received text is parsed in the notifier's event; the waits (the TCP
// connect, the send-and-wait of basPOLLTIMER) process events meanwhile.
#include "multiviewer/device_simulator.h"
#include "multiviewer/io_link.h"
#include "multiviewer/io_parser.h"
#include "multiviewer/link_controls.h"

#include "platform/event_transport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace IO {

/// gLinkState values.
inline constexpr qint32 kLinkAnswering = 0; // the device answers
inline constexpr qint32 kLinkSilent = 1;    // no link, or no answer
inline constexpr qint32 kLinkError = 2;     // the link failed; check the settings

/// Received characters without a CR that are kept; one more throws all of them away.
inline constexpr qsizetype kMaxPendingCharacters = 2000;

/// gVersionText entries.
inline constexpr int kMainVersion = 1;      // "VERSION"
inline constexpr int kSecondVersion = 2;    // "VERSION2", "KEYBOARD-VERSION"
inline constexpr int kOutputVersion = 3;    // "SUB-VERSION", "OUT VERSION"
inline constexpr int kExpansionVersion = 4; // "EXPAND-VERSION"

/// The reply slots: the value of the last reply of each kind.  Empty = no reply since the reader
/// emptied the slot before asking; a single blank = the poll skipped a parameter the model lacks
/// (the parser never stores a value beginning with a blank); anything else = the device's value as
/// received.
struct ReplySlots {
    QString gReplyBaudrate;
    QString gReplyOutportEDID; // EDID of an output's display, as hexadecimal text
    QString gReplyMultiview;
    QString gReplyMatrixRoute;
    QString gReplyTVWallInfo;
    QString gReplyAutoSwitch;
    QString gReplyResolution;
    QString gReplyHDCP;
    QString gReplyVKA;
    QString gReplyRotation;
    QString gReplyITC;
    QString gReplyOutSource;
    QString gReplyMultiviewSync; // layout mode and its two parameters ("PIP RightBottom SMALL")
    QString gReplyAudioSource;
    QString gReply4KAuto;
    QString gReplyTSP;
    QString gReplyTSPColor;
    QString gReplyTSPTiming;
    QString gReplyWallport;
    QString gReplyInSource;
    QString gReplyEDIDMode;
    QString gReplyInResolution;
    QString gReplyInStatus;
    QString gReplyEDIDUser; // "OK" confirms a user-EDID upload
    QString gReplyInAudioSrc;
    QString gReplyWindow;
    QString gReplyInVideo;
    QString gReplyNetIP;
    qint32 gReplyNetPort = 0;
    QString gReplyNetMask;
    QString gReplyNetGateway;
    QString gReplyUSBRoaming;
    QString gReplyLongReach;
    QString gReplyKVMBorder;
    QString gReplyKVMBorderColor;
    QString gReplyUSBHDBT;
    QString gReplyRS232Per;
};

struct State : ReplySlots {
    State();
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    // Link flags
    qint32 gLinkOpen = 0; // -1: the link counts as open; 0: closed
    qint32 gLinkState = kLinkSilent;
    qint32 gAwaitingVersion = 0; // 1 while a keep-alive round waits for a "VERSION" reply

    // Reply parser
    QString gRecvBuffer;                   // the unfinished line: what arrived after the last CR
    bool gLastWasCR = false;               // the last character received was a CR (an LF after it is dropped)
    std::array<QString, 5> gVersionText{}; // entries 1..4, see kMainVersion ...
    QString gLastVersionText;              // the value of the last version reply of any kind

    // Device simulator: parallel key and value tables, entry 0 the answer to an unknown query
    QStringList gSimKeys;
    QStringList gSimValues;

    // The two link controls and what the link shows on the main window
    EventTransport MSComm1;  // serial port
    EventTransport Winsock1; // TCP or UDP socket
    LinkControls mainWindow;

    // Counts the opens of the link, so that a wait inside OpenLink sees when an event handler
    // that ran inside it has opened the link anew.
    quint64 openCount = 0;

    // One pass of the TCP connect wait: lets events run for the given milliseconds
    // (Forms::DoEventsFor).  Tests put one of their own here that counts the passes.
    std::function<void(int milliseconds)> connectPause;
};

/// The program's one IO state.
State &state();
/// A fresh state (link closed, slots empty, the simulator's default table), as at program start.
void ResetState();

} // namespace IO
