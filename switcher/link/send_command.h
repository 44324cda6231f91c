#pragma once
// Pure pieces of sending: the frames of the request ids and the packets of typed hexadecimal text.
// SwitcherLinks (switcher_links.h) sends them.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

enum RequestId : int {
    REQ_FACTORY_RESET = 2000,
    REQ_READ_ALL = 2001,
    REQ_C6 = 2025,
    REQ_ROUTE_TO_ALL = 2046,
    REQ_RECALL_PRESET = 2047,
    REQ_SAVE_PRESET = 2048,
};

/// Time-out of the matrix-size request that starts the read-all sequence: twice the default.
inline constexpr int kReadAllTimeoutMs = 4000;

/// The matrix-size request 0x95 with the data 0x00 0x00 0x00 (read the chain setting): the first
/// command after every connection.
QByteArray ReadAllRequestFrame();

/// The frame of a request id with its parameter; none for an unknown id (and for REQ_READ_ALL,
/// whose parameter 0 starts the read-all sequence instead, any parameter other than 0 and 1).
std::optional<QByteArray> RequestFrame(int id, int parameter);

/// Typed hexadecimal text to raw packets, one per line: blanks are skipped, any other character
/// but CR and LF is a digit (one that is not hexadecimal counts as 0), two digits make a byte and
/// a lone last digit of a line makes one more.  A packet holds at most 260 bytes.
QList<QByteArray> HexTextPackets(const QString &text);
