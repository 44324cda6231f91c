#pragma once
// The set-up protocol of the device's serial-to-network module: UDP datagrams on port 1901, apart
// from the device's own frame protocol.
//
// Command, program to module (one datagram):
//   0      0xFF
//   1      L = number of data bytes
//   2      operation code
//   3..8   MAC address of the target module
//   9..14  login name, 15..20 password (ModuleCredentials)
//   21..   payload: none, a ModuleRecord (67) or a SocketProfile (63)
//   L + 2  checksum = low byte of (L + the sum of the L data bytes)
// The search request alone is FF 01 01 02 (L = 1, data = operation 1).
//
// Replies, module to program (one datagram each):
//   4 bytes    status: FF 01, operation code, 'K' done, 'E' failed, 'P' login refused
//   36 bytes   search reply: FF '$', 3 bytes, IPv4 (first octet first), MAC, version (16-bit LE),
//              2 bytes, device name (16 bytes), checksum (the 36 bytes sum to 0 modulo 256)
//   130, 193, 256 bytes  settings: ModuleRecord and 1 to 3 SocketProfiles
//
// Pure builders and parsers: no sockets, no widgets.  Any thread.
#include "switcher/link/expected_reply.h"
#include "switcher/network/module_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace ModuleProtocol {

/// The module listens on this port; requests always go there, whatever port the program listens on.
inline constexpr quint16 kModulePort = 1901;

enum Operation : std::uint8_t {
    Search = 1,
    ResetDevice = 2, ///< named in messages, never sent
    ReadConfig = 3,
    SaveConfig = 4,
    Transmission = 5, ///< writes the ModuleRecord
    ConfigPort0 = 6,  ///< writes socket profile 0; 7 and 8 write profiles 1 and 2
    LoadDefaults = 11,
};

/// Length of the fixed part of an addressed command (FF, L, operation, MAC, credentials, checksum).
inline constexpr int kCommandHeader = 22;
inline constexpr int kStatusLength = 4;
inline constexpr int kSearchReplyLength = 36;

/// How long each request waits for its answer and how often it is sent: by default 2000 ms and 3
/// times; programs built on the framework may choose their own.
struct RequestPolicy {
    int timeoutMs = 2000;
    int attempts = 3;
};

/// A request ready for the module link's queue.
struct Request {
    QByteArray frame;
    ExpectedReply reply;
};

/// Low byte of (L + the sum of the data bytes); data is the L bytes from the operation code on.
std::uint8_t Checksum(QByteArrayView data);

/// An addressed command: FF, L, operation, MAC, credentials, payload, checksum.
QByteArray BuildCommand(std::uint8_t operation,
                        const MacAddress &mac,
                        const ModuleCredentials &credentials,
                        QByteArrayView payload = {});

/// What a request of this operation waits for: a status of that operation (4 bytes beginning
/// FF 01 and the code), the search reply (36 bytes beginning FF 24) or, for Read Config, a settings
/// reply of any content.  Pending, cleared queue when every attempt failed.
ExpectedReply ExpectedReplyFor(std::uint8_t operation, const RequestPolicy &policy);

Request SearchRequest(const RequestPolicy &policy);
Request ReadConfigRequest(const MacAddress &mac, const ModuleCredentials &login, const RequestPolicy &policy);
Request SaveConfigRequest(const MacAddress &mac, const ModuleCredentials &login, const RequestPolicy &policy);
Request TransmissionRequest(const MacAddress &mac,
                            const ModuleCredentials &login,
                            const ModuleRecord &record,
                            const RequestPolicy &policy);
/// Profile k (0 to 2) with operation 6 + k; an empty frame for any other k.
Request ConfigPortRequest(int k,
                          const MacAddress &mac,
                          const ModuleCredentials &login,
                          const SocketProfile &profile,
                          const RequestPolicy &policy);
Request
LoadDefaultsRequest(const MacAddress &mac, const ModuleCredentials &login, const RequestPolicy &policy);

/// The operation code and target MAC of an addressed command frame; none for the search request or
/// anything shorter than a command header.
struct CommandTarget {
    std::uint8_t operation = 0;
    MacAddress mac{};
};
std::optional<CommandTarget> TargetOf(QByteArrayView frame);

// ---- replies ----

struct StatusReply {
    std::uint8_t operation = 0; ///< 2 to 8 or 11
    char status = 0;            ///< 'K', 'E' or 'P'
};

struct SearchReply {
    std::uint32_t ip = 0; ///< first octet in the most significant byte
    MacAddress mac{};
    std::uint16_t version = 0;
    QByteArray name; ///< up to the first zero byte, at most 16 bytes
};

struct Reply {
    enum class Kind { Dropped, Status, Search, Settings };
    Kind kind = Kind::Dropped;
    StatusReply status;
    SearchReply search;
    ModuleSettings settings;
};

/// Classifies one datagram.  Dropped: any length but 4, 36, 130, 193 and 256; only zero bytes; a
/// status not beginning FF 01, of another operation or with another status letter; a search reply
/// not beginning FF '$' or whose bytes do not sum to 0 modulo 256.
Reply ParseReply(QByteArrayView datagram);

/// Whether the 36 bytes of a search reply sum to 0 modulo 256.
bool SearchChecksumHolds(QByteArrayView datagram);

// ---- logs ----

/// The hex text of a datagram (as BytesToHexText writes it) for the logs, with every byte of a
/// login name or a password shown as "**": bytes 9 to 20 of a command the program sends and the
/// credentials of the ModuleRecord a "Transmission" command carries or a settings reply holds.
/// Whole fields are masked, padding included, so the log does not tell a credential's length.
QString LoggedHexText(QByteArrayView datagram, bool sentByProgram);

} // namespace ModuleProtocol
