/*
 * Imitates a network module that is found and configured over UDP, with scripted answers and a
 * record of what it was sent. start() launches a thread that owns the socket; run() hands
 * datagrams to onDatagram(), which checks the frame, records it, lets answer() read or change the
 * settings and sends the replies. m_lock guards the state shared with calling threads, and
 * answer() and the reply builders rely on onDatagram() holding it. m_changed signals both the
 * outcome of start() and new commands. stop() wakes the thread through an eventfd and joins it.
 */
#include "testkit/fake_net_module.h"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>

#include <chrono>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t kSearch = 1;
constexpr std::uint8_t kReadConfig = 3;
constexpr std::uint8_t kTransmission = 5;
constexpr std::uint8_t kConfigPort0 = 6;
// Offsets inside a command's data (after FF and L): operation, MAC, login, password, payload.
constexpr int kDataMac = 1;
constexpr int kDataLogin = 7;
constexpr int kDataPassword = 13;
constexpr int kDataPayload = 19;

// Overwrites bytes in place, keeping the low 8 bits of each value; the array must already reach
// past the last offset written.
void Put(QByteArray &bytes, int offset, std::initializer_list<int> values) {
    for (const int value : values)
        bytes[offset++] = char(value);
}

void PutText(QByteArray &bytes, int offset, int size, const QByteArray &text) {
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = i < text.size() ? text[i] : '\0';
}

// Takes five characters at most, so the sixth byte stays zero: "abcdef" becomes "abcde" and a
// zero. Commands are compared with this padded form, all six bytes.
QByteArray LoginField(const QByteArray &text) {
    QByteArray field(6, '\0');
    PutText(field, 0, 5, text.left(5));
    return field;
}

QByteArray DefaultProfile(int k) {
    QByteArray p(FakeNetModule::kProfileSize, '\0');
    Put(p, 0, {0x00, 0xC2, 0x01, 0x00}); // 115200 baud
    Put(p, 4, {8, 1, 1, 1});             // 8 data bits, no parity, 1 stop bit, no flow control
    Put(p, 12, {0x88, 0x13 + k});        // device port 5000 + 256 k
    Put(p, 14, {0x89, 0x13});            // PC port 5001
    PutText(p, 16, 30, "10.77.0.1");
    Put(p, 50, {0x08, 3});                // sync baud rate; TCP server
    Put(p, 52, {0x00, 0x02, 0x00, 0x00}); // package length 512
    Put(p, 56, {10});                     // package time 10 ms
    Put(p, 58, {0x81});                   // 8 connections, transparent
    return p;
}

} // namespace

FakeNetModule::FakeNetModule() : m_record(kRecordSize, '\0') {
    setIdentity(0x0A4D0002, {0x00, 0x1C, 0xC2, 0x10, 0x20, 0x30}, 263, "MATRIX-NET");
    Put(m_record, 3, {0x80});              // static address
    Put(m_record, 4, {0x6C, 0x07, 80, 0}); // UPNP port 1900, HTTP port 80
    Put(m_record, 9, {2, 0, 77, 10});      // 10.77.0.2, last octet first
    Put(m_record, 13, {254, 0, 77, 10});   // gateway 10.77.0.254
    Put(m_record, 17, {0, 255, 255, 255}); // mask 255.255.255.0
    PutText(m_record, 21, 16, "MATRIX-NET");
    m_record.replace(37, 6, LoginField(m_login));
    m_record.replace(43, 6, LoginField(m_password));
    Put(m_record, 50, {1, 0, 0});    // device ID 1, type 0
    Put(m_record, 59, {0xA5, 0x5A}); // bytes nobody interprets, sent back unchanged
    setProfileCount(2);
}

FakeNetModule::~FakeNetModule() {
    stop();
}

void FakeNetModule::setIdentity(std::uint32_t ip,
                                const Mac &mac,
                                std::uint16_t version,
                                const QByteArray &name) {
    std::lock_guard lock(m_lock);
    m_ip = ip;
    m_mac = mac;
    m_version = version;
    m_name = name;
    for (int i = 0; i < 6; ++i)
        m_record[53 + i] = char(mac[std::size_t(i)]);
}

// Changes what later commands are checked against; the login fields inside m_record stay as they
// are.
void FakeNetModule::setLogin(const QByteArray &login, const QByteArray &password) {
    std::lock_guard lock(m_lock);
    m_login = login;
    m_password = password;
}

void FakeNetModule::setProfileCount(int count) {
    std::lock_guard lock(m_lock);
    m_profiles.clear();
    for (int k = 0; k < count; ++k)
        m_profiles << DefaultProfile(k);
}

void FakeNetModule::setDevicePort(int k, quint16 port) {
    std::lock_guard lock(m_lock);
    // The port is stored low byte first: 5256 is 0x1488 and becomes 88 14. A k without a profile
    // is ignored.
    if (k >= 0 && k < m_profiles.size())
        Put(m_profiles[k], 12, {port & 0xFF, port >> 8});
}

QByteArray FakeNetModule::record() const {
    std::lock_guard lock(m_lock);
    return m_record;
}

QList<QByteArray> FakeNetModule::profiles() const {
    std::lock_guard lock(m_lock);
    return m_profiles;
}

void FakeNetModule::setRecord(const QByteArray &record) {
    std::lock_guard lock(m_lock);
    // Padded with zeros or cut to kRecordSize, so that the MAC bytes written by setIdentity() and
    // settingsReply() exist.
    m_record = record.leftJustified(kRecordSize, '\0', true);
}

// Alters just the MAC inside the settings reply; commands must still carry m_mac to be answered.
void FakeNetModule::answerReadConfigWithMac(const Mac &mac) {
    std::lock_guard lock(m_lock);
    m_replyMac = mac;
}

void FakeNetModule::corruptSearchChecksum(bool on) {
    std::lock_guard lock(m_lock);
    m_corruptSearch = on;
}

// The status replaces the normal handling of the operation, login check included, so nothing is
// stored even when the letter is 'K'. A search is answered before this is looked up.
void FakeNetModule::answerWithStatus(std::uint8_t operation, char status) {
    std::lock_guard lock(m_lock);
    m_statusFor[operation] = status;
}

void FakeNetModule::replyByUnicast(bool on) {
    std::lock_guard lock(m_lock);
    m_unicast = on;
}

void FakeNetModule::answerNothing(bool on) {
    std::lock_guard lock(m_lock);
    m_silent = on;
}

QList<QByteArray> FakeNetModule::received() const {
    std::lock_guard lock(m_lock);
    return m_received;
}

QList<qint64> FakeNetModule::receivedAtMs() const {
    std::lock_guard lock(m_lock);
    return m_receivedAt;
}

bool FakeNetModule::waitForCommands(int count, int timeoutMs) const {
    std::unique_lock lock(m_lock);
    // The count is cumulative and includes commands that got no answer. Replies are sent after the
    // wake-up, so true does not mean that the reply has left.
    return m_changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

// ---- encoding -----------------------------------------------------------------------------------

std::uint8_t FakeNetModule::commandChecksum(const QByteArray &data) {
    // The length byte is summed too, the leading FF is not: data of the single byte 01 gives 1 + 1
    // = 2, so the whole datagram is FF 01 01 02.
    unsigned sum = unsigned(data.size());
    for (const char byte : data)
        sum += std::uint8_t(byte);
    return std::uint8_t(sum);
}

QByteArray FakeNetModule::searchReply() const {
    QByteArray reply(36, '\0');
    Put(reply, 0, {0xFF, '$', 0x01, 0x00, 0x00});
    Put(reply, 5, {int(m_ip >> 24), int((m_ip >> 16) & 0xFF), int((m_ip >> 8) & 0xFF), int(m_ip & 0xFF)});
    for (int i = 0; i < 6; ++i)
        reply[9 + i] = char(m_mac[std::size_t(i)]);
    Put(reply, 15, {m_version & 0xFF, m_version >> 8});
    PutText(reply, 19, 16, m_name);
    unsigned sum = 0;
    for (int i = 0; i < 35; ++i)
        sum += std::uint8_t(reply[i]);
    // Makes the 36 bytes add up to 0 modulo 256: a sum ending in 0x34 gives 0xCC. The corrupted
    // form is one higher.
    reply[35] = char(std::uint8_t(0x100 - (sum & 0xFF)) + (m_corruptSearch ? 1 : 0));
    return reply;
}

QByteArray FakeNetModule::status(std::uint8_t operation, char letter) const {
    return QByteArray("\xFF\x01", 2) + char(operation) + letter;
}

QByteArray FakeNetModule::settingsReply() const {
    QByteArray reply = m_record;
    if (m_replyMac)
        for (int i = 0; i < 6; ++i)
            reply[53 + i] = char((*m_replyMac)[std::size_t(i)]);
    for (const QByteArray &profile : m_profiles)
        reply += profile;
    return reply;
}

// ---- the module's behaviour ---------------------------------------------------------------------

QList<QByteArray> FakeNetModule::answer(const QByteArray &data) {
    // There is at least one data byte, since onDatagram() drops datagrams shorter than four. A
    // search needs neither MAC nor login.
    const auto operation = std::uint8_t(data[0]);
    if (operation == kSearch)
        return {searchReply()};
    if (data.size() < kDataPayload)
        return {};
    const QByteArray mac = data.mid(kDataMac, 6);
    if (mac != QByteArray(reinterpret_cast<const char *>(m_mac.data()), 6))
        return {}; // addressed to another module
    if (auto refusal = m_statusFor.find(operation); refusal != m_statusFor.end())
        return {status(operation, refusal->second)};
    if (data.mid(kDataLogin, 6) != LoginField(m_login) ||
        data.mid(kDataPassword, 6) != LoginField(m_password))
        return {status(operation, 'P')};
    const QByteArray payload = data.mid(kDataPayload);
    if (operation == kReadConfig)
        return {settingsReply()};
    // Storing the record leaves m_ip, m_mac and m_login alone, so the next command still needs the
    // same MAC and login as this one.
    if (operation == kTransmission && payload.size() == kRecordSize)
        m_record = payload;
    // Operations 6, 7 and 8 select profiles 0, 1 and 2; a lower operation makes k negative, which
    // the test below rejects.
    const int k = operation - kConfigPort0;
    if (k >= 0 && k < 3 && payload.size() == kProfileSize && k < m_profiles.size())
        m_profiles[k] = payload;
    return {status(operation, 'K')};
}

void FakeNetModule::onDatagram(const QByteArray &datagram, std::uint32_t fromIp, quint16 fromPort) {
    // FF, L, L data bytes, checksum.  Replies of other modules fail this test and are ignored.
    if (datagram.size() < 4 || std::uint8_t(datagram[0]) != 0xFF ||
        std::uint8_t(datagram[1]) != datagram.size() - 3)
        return;
    const QByteArray data = datagram.mid(2, datagram.size() - 3);
    QList<QByteArray> replies;
    {
        // Held while the state is read and changed, and released before sending, so that callers
        // do not wait on network output.
        std::lock_guard lock(m_lock);
        if (commandChecksum(data) != std::uint8_t(datagram.back()))
            return;
        m_received << datagram;
        m_receivedAt << std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
        // While silent, the command is recorded but answer() is not run, so it changes no settings
        // either.
        if (!m_silent)
            replies = answer(data);
    }
    m_changed.notify_all();
    const bool unicast = [this] {
        std::lock_guard lock(m_lock);
        return m_unicast;
    }();
    // A broadcast reply still goes to the sender's port. Both addresses are in host byte order
    // here; send() converts them.
    for (const QByteArray &reply : replies)
        send(reply, unicast ? fromIp : INADDR_BROADCAST, fromPort);
}

void FakeNetModule::send(const QByteArray &bytes, std::uint32_t toIp, quint16 toPort) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(toIp);
    to.sin_port = htons(toPort);
    ::sendto(
        m_socket, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
}

// ---- thread -------------------------------------------------------------------------------------

bool FakeNetModule::start(int ns, quint16 port) {
    // Assigning to m_thread while it is joinable would terminate the program, so an earlier run is
    // ended first. This also means that no thread reads the flags or m_wake while they are set.
    stop();
    m_ready = m_failed = false;
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread(&FakeNetModule::run, this, ns, port);
    std::unique_lock lock(m_lock);
    // Waits until run() has bound its socket or failed, so datagrams sent after a true result find
    // the port open. After a failure the thread is still joinable, and stop() cleans up.
    m_changed.wait(lock, [this] { return m_ready || m_failed; });
    return m_ready;
}

void FakeNetModule::stop() {
    if (!m_thread.joinable())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
    // Joined before the eventfd is closed, because run() may still be polling it.
    m_thread.join();
    ::close(m_wake);
    m_wake = -1;
}

void FakeNetModule::run(int ns, quint16 port) {
    const int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    // The order matters: setns() moves just this thread into the namespace, and the socket belongs
    // to the namespace in which it is created. A negative ns stays in the current one.
    // SO_BROADCAST is required for sending to the broadcast address, and the zero address in any
    // accepts datagrams on all interfaces. The first failure skips the remaining calls.
    const bool ok = (ns < 0 || ::setns(ns, CLONE_NEWNET) == 0) &&
                    (m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) >= 0 &&
                    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                    ::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
                    ::bind(m_socket, reinterpret_cast<sockaddr *>(&any), sizeof any) == 0;
    {
        std::lock_guard lock(m_lock);
        (ok ? m_ready : m_failed) = true;
    }
    m_changed.notify_all();
    while (ok) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        // An interrupted poll() leaves revents at the zeros set above, so the loop simply goes
        // round again.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        // Looked at before the socket, so a stop takes precedence over datagrams still queued.
        if (fds[1].revents & POLLIN)
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        // A valid frame has at most 255 + 3 = 258 bytes. A datagram cut off at 2048 fails the
        // length test in onDatagram().
        QByteArray buffer(2048, '\0');
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t count = ::recvfrom(
            m_socket, buffer.data(), size_t(buffer.size()), 0, reinterpret_cast<sockaddr *>(&from), &length);
        if (count > 0)
            onDatagram(buffer.left(count), ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
    }
    // Also reached when an option or bind() failed after the socket was opened.
    if (m_socket >= 0)
        ::close(m_socket);
    // A later run that fails in setns() opens no socket and must not close this old descriptor
    // number again.
    m_socket = -1;
}
