/*
 * Builds the command frames of the module's set-up protocol together with the reply each one waits
 * for, and turns received datagrams into classified replies. The addressed request makers pass one
 * operation code to both BuildCommand and ExpectedReplyFor, so a frame and its expected answer
 * cannot drift apart. On the way back ParseReply chooses a parser by length alone, and that parser
 * then checks what markers or sums its kind of reply has. Nothing here keeps state between calls.
 */
#include "switcher/network/module_protocol.h"

#include "switcher/link/frame_codec.h"

#include <algorithm>
#include <vector>

namespace ModuleProtocol {

namespace {

constexpr std::uint8_t kStart = 0xFF;
constexpr std::uint8_t kStatusMarker = 0x01;
constexpr std::uint8_t kSearchMarker = '$';
constexpr int kMacOffset = 3;
// The name sits at bytes 19 to 34 of a search reply, which leaves byte 35, the last of the 36, for
// the checksum.
constexpr int kNameOffset = 19;
constexpr int kNameSize = 16;

// Accepts 2 to 8 and 11. Search (1) is left out because it is answered by a search reply and not
// by a status.
bool IsStatusOperation(std::uint8_t operation) {
    return (operation >= ResetDevice && operation <= ConfigPort0 + 2) || operation == LoadDefaults;
}

bool IsStatusLetter(char status) {
    return status == 'K' || status == 'E' || status == 'P';
}

Request MakeRequest(QByteArray frame, std::uint8_t operation, const RequestPolicy &policy) {
    return {std::move(frame), ExpectedReplyFor(operation, policy)};
}

// Reads four bytes without a length check, so the caller must have tested the length first, as
// ParseReply does.
std::optional<Reply> StatusFrom(QByteArrayView d) {
    const StatusReply status{std::uint8_t(d[2]), char(d[3])};
    if (std::uint8_t(d[0]) != kStart || std::uint8_t(d[1]) != kStatusMarker ||
        !IsStatusOperation(status.operation) || !IsStatusLetter(status.status))
        return std::nullopt;
    Reply reply;
    reply.kind = Reply::Kind::Status;
    reply.status = status;
    return reply;
}

// Needs exactly 36 bytes. The two marker bytes are read before SearchChecksumHolds tests the
// length, so ParseReply's length test has to come first.
std::optional<Reply> SearchFrom(QByteArrayView d) {
    if (std::uint8_t(d[0]) != kStart || std::uint8_t(d[1]) != kSearchMarker || !SearchChecksumHolds(d))
        return std::nullopt;
    Reply reply;
    reply.kind = Reply::Kind::Search;
    SearchReply &s = reply.search;
    // Bytes 01 02 03 04 become 0x01020304. The cast to an unsigned byte matters: a plain char of
    // 0x80 or more may be negative and would set all the higher bits.
    for (int i = 5; i < 9; ++i)
        s.ip = s.ip << 8 | std::uint8_t(d[i]);
    std::copy_n(d.begin() + 9, s.mac.size(), s.mac.begin());
    s.version = std::uint16_t(std::uint8_t(d[15]) | std::uint8_t(d[16]) << 8);
    const QByteArrayView name = d.sliced(kNameOffset, kNameSize);
    // A name that fills all 16 bytes has no terminating zero, so the search for one is bounded by
    // the field size. The result is a copy and outlives the datagram.
    s.name = name.first(qstrnlen(name.data(), kNameSize)).toByteArray();
    return reply;
}

} // namespace

// The sum starts at the length, so L is covered although it is not part of the data. For the
// search request the single data byte 1 gives 1 + 1 = 2, its last byte.
std::uint8_t Checksum(QByteArrayView data) {
    unsigned sum = unsigned(data.size());
    for (const char byte : data)
        sum += std::uint8_t(byte);
    return std::uint8_t(sum);
}

// L is a single byte, so the data may not exceed 255 bytes. The largest command here carries a
// ModuleRecord: 1 + 6 + 12 + 67 = 86 data bytes, in a frame of 89.
QByteArray BuildCommand(std::uint8_t operation,
                        const MacAddress &mac,
                        const ModuleCredentials &credentials,
                        QByteArrayView payload) {
    QByteArray data;
    data.append(char(operation));
    data.append(reinterpret_cast<const char *>(mac.data()), qsizetype(mac.size()));
    data.append(credentials.bytes());
    data.append(payload);
    QByteArray frame;
    frame.append(char(kStart));
    frame.append(char(data.size()));
    frame.append(data);
    frame.append(char(Checksum(data)));
    return frame;
}

ExpectedReply ExpectedReplyFor(std::uint8_t operation, const RequestPolicy &policy) {
    ExpectedReply reply;
    reply.pending = true;
    reply.clearOnFailure = true;
    reply.timeoutMs = policy.timeoutMs;
    reply.attempts = policy.attempts;
    reply.compareOffset = 0;
    // A settings reply starts directly with the record and has no marker to compare, so only its
    // length can identify it: 256, 193 or 130 bytes for three, two or one profiles.
    if (operation == ReadConfig) {
        reply.acceptedLengths = {ModuleRecord::kSize + 3 * SocketProfile::kSize,
                                 ModuleRecord::kSize + 2 * SocketProfile::kSize,
                                 ModuleRecord::kSize + SocketProfile::kSize,
                                 -1};
        return reply;
    }
    reply.matchPatterns = true;
    reply.patternCount = 1;
    if (operation == Search) {
        reply.patterns[0] = QByteArray("\xFF\x24", 2);
        reply.acceptedLengths[0] = kSearchReplyLength;
    } else {
        // The pattern stops before the status letter, so a refusal ends the wait just as a success
        // does. Including the operation code keeps a late status of another command from answering
        // this one.
        reply.patterns[0] = QByteArray("\xFF\x01", 2) + char(operation);
        reply.acceptedLengths[0] = kStatusLength;
    }
    return reply;
}

Request SearchRequest(const RequestPolicy &policy) {
    return MakeRequest(QByteArray("\xFF\x01\x01\x02", 4), Search, policy);
}

Request
ReadConfigRequest(const MacAddress &mac, const ModuleCredentials &login, const RequestPolicy &policy) {
    return MakeRequest(BuildCommand(ReadConfig, mac, login), ReadConfig, policy);
}

Request
SaveConfigRequest(const MacAddress &mac, const ModuleCredentials &login, const RequestPolicy &policy) {
    return MakeRequest(BuildCommand(SaveConfig, mac, login), SaveConfig, policy);
}

Request TransmissionRequest(const MacAddress &mac,
                            const ModuleCredentials &login,
                            const ModuleRecord &record,
                            const RequestPolicy &policy) {
    return MakeRequest(BuildCommand(Transmission, mac, login, record.toByteArray()), Transmission, policy);
}

Request ConfigPortRequest(int k,
                          const MacAddress &mac,
                          const ModuleCredentials &login,
                          const SocketProfile &profile,
                          const RequestPolicy &policy) {
    // Without this test k = 5 would produce operation 11, which is LoadDefaults. The rejected case
    // returns a request with an empty frame, which the caller has to notice before queueing it.
    if (k < 0 || k >= FoundDeviceRecord::kMaxProfiles)
        return {};
    const auto operation = std::uint8_t(ConfigPort0 + k);
    return MakeRequest(BuildCommand(operation, mac, login, profile.toByteArray()), operation, policy);
}

Request
LoadDefaultsRequest(const MacAddress &mac, const ModuleCredentials &login, const RequestPolicy &policy) {
    return MakeRequest(BuildCommand(LoadDefaults, mac, login), LoadDefaults, policy);
}

// Neither L nor the checksum is verified, as this is meant for frames built above. The four-byte
// search request falls under the header length and so has no target.
std::optional<CommandTarget> TargetOf(QByteArrayView frame) {
    if (frame.size() < kCommandHeader || std::uint8_t(frame[0]) != kStart)
        return std::nullopt;
    CommandTarget target;
    target.operation = std::uint8_t(frame[2]);
    std::copy_n(frame.begin() + kMacOffset, target.mac.size(), target.mac.begin());
    return target;
}

// The checksum byte is part of the sum. If the other 35 bytes add up to 0x1234, it must be 0xCC,
// since 0x34 + 0xCC = 0x100.
bool SearchChecksumHolds(QByteArrayView datagram) {
    unsigned sum = 0;
    for (const char byte : datagram)
        sum += std::uint8_t(byte);
    return datagram.size() == kSearchReplyLength && std::uint8_t(sum) == 0;
}

Reply ParseReply(QByteArrayView datagram) {
    // This test matters for settings replies, which have no marker: 130 zero bytes would otherwise
    // parse as a record with one profile. An empty datagram also counts as all zero and is dropped
    // here.
    const bool allZero = std::all_of(datagram.begin(), datagram.end(), [](char b) { return b == 0; });
    if (allZero)
        return {};
    std::optional<Reply> reply;
    if (datagram.size() == kStatusLength) {
        reply = StatusFrom(datagram);
    } else if (datagram.size() == kSearchReplyLength) {
        reply = SearchFrom(datagram);
    } else if (std::optional<ModuleSettings> settings = ParseSettingsReply(datagram)) {
        reply = Reply{Reply::Kind::Settings, {}, {}, *settings};
    }
    return reply.value_or(Reply{});
}

QString LoggedHexText(QByteArrayView datagram, bool sentByProgram) {
    constexpr int kCommandCredentials = 9;
    constexpr int kCommandPayload = kCommandCredentials + 2 * ModuleCredentials::kFieldSize;
    constexpr int kRecordCredentials = 37; // login name, then password, in a ModuleRecord
    constexpr int kCredentialBytes = 2 * ModuleCredentials::kFieldSize;
    std::vector<int> masked; // offsets of the first byte of each masked run
    if (sentByProgram) {
        masked.push_back(kCommandCredentials);
        // A Transmission frame holds credentials twice: its own at bytes 9 to 20 and those of the
        // record, which starts at 21, at bytes 58 to 69.
        if (datagram.size() > 2 && std::uint8_t(datagram[2]) == Transmission)
            masked.push_back(kCommandPayload + kRecordCredentials);
    } else if (IsSettingsReplyLength(datagram.size())) {
        masked.push_back(kRecordCredentials);
    }
    QString text = BytesToHexText(datagram.toByteArray());
    for (const int start : masked) {
        // The bound on the datagram size lets short frames pass, such as the search request, which
        // ends before byte 9. The index 3 * i relies on BytesToHexText writing two digits and one
        // separator for each byte.
        for (qsizetype i = start; i < std::min<qsizetype>(datagram.size(), start + kCredentialBytes); ++i) {
            text[3 * i] = u'*';
            text[3 * i + 1] = u'*';
        }
    }
    return text;
}

} // namespace ModuleProtocol
