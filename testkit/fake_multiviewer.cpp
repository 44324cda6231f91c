#include "testkit/fake_multiviewer.h"
#include "testkit/text_command.h"

#include "platform/ansi_codepage.h"

namespace {

constexpr int kPieceGapMs = 5;

// "EDID-USER" or "INn EDID-USER" and the image's bytes.
bool isUserEDIDUpload(const QString &rest) {
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    const int at = !words.isEmpty() && words.first().startsWith(QLatin1String("IN")) ? 1 : 0;
    return words.size() > at && words.at(at) == QLatin1String("EDID-USER");
}

} // namespace

FakeMultiviewer::FakeMultiviewer()
    : m_channel([this](const QByteArray &bytes) { onBytes(bytes); }), m_values(defaultValues()) {}

FakeMultiviewer::~FakeMultiviewer() {
    stop();
}

QString FakeMultiviewer::startPty() {
    return m_channel.startPty();
}

quint16 FakeMultiviewer::startTcpServer(const IpAddress &address) {
    return m_channel.startTcpServer(address);
}

quint16 FakeMultiviewer::startUdp(const IpAddress &address) {
    return m_channel.startUdp(address);
}

void FakeMultiviewer::stop() {
    m_channel.stop();
}

QMap<QString, QString> FakeMultiviewer::defaultValues() {
    QMap<QString, QString> values{
        {"VERSION", "FAKE_V1.4"},
        {"VERSION2", "FAKE_K2.0"},
        {"SUB-VERSION", "FAKE_S1.1"},
        {"EXPAND-VERSION", "FAKE_E1.0"},
        {"BAUDRATE", "9600"},
        {"NETWORK-INFO", "192.168.0.247 23 255.255.255.0 192.168.0.1"},
        {"MATRIX-ROUTE", "0 1 2 3"},
        {"TVWALL-INFO", "4 2 2 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 1 0 0 2 0 0 0 0 2 0 0 3 0 0 0 0 3"},
        {"AUTO SWITCH", "OFF"},
        {"USB ROAMING", "ON"},
        {"KVM-BORDER", "ON"},
        {"KVM-BORDER-COLOR", "RED"},
        {"USB-HDBT", "OFF"},
        {"LONG-REACH", "OFF"},
        {"RS232-PER", "KVM"},
        {"DUCKING", "-6DB"},
        {"KEYBOARD-VERSION", "FAKE_KB1.2"},
        {"OUT 4K-AUTO", "ON"},
        {"RESO-USER", "1920 1080"},
        {"MAIN-AUDIO ONOFF", "ON"},
        {"AUDIO-MUTE", "OFF"},
        {"AUDIO SOURCE", "WIN1"},
        {"KVM", "WIN1"},
        {"USB KVM", "WIN1"},
        // A model without per-input settings asks without the input's number.
        {"IN SOURCE", "HDMI1"},
        {"IN EDIDMODE", "1080P60"},
        {"IN RESOLUTION", "1920x1080p60"},
        {"IN AUDIO-SRC", "EMBEDDED"},
    };
    for (int mic = 1; mic <= 2; ++mic) {
        values.insert(QStringLiteral("MIC%1 ONOFF").arg(mic), "ON");
        values.insert(QStringLiteral("MIC%1 VOL").arg(mic), "0");
    }
    for (int port = 1; port <= 4; ++port) {
        const QString out = QStringLiteral("OUT%1 ").arg(port);
        const QString in = QStringLiteral("IN%1 ").arg(port);
        const QString code = QStringLiteral("HDMI%1").arg(port);
        values.insert(out + "RESOLUTION", "1920x1080p60");
        values.insert(out + "HDCP", "AUTO");
        values.insert(out + "VKA", "BLACKSCREEN");
        values.insert(out + "ITC", "ON");
        values.insert(out + "ROTATION", "0");
        values.insert(out + "MULTIVIEW", "SINGLE");
        values.insert(out + "MULTIVIEW-SYNC", "SINGLE " + code + " HDMI1 HDMI1 HDMI1 NULL NULL NULL");
        values.insert(out + "AUDIO SOURCE", "WIN1");
        values.insert(out + "VERSION", "FAKE_O1.0");
        values.insert(out + "RESO-USER", "1920 1080");
        for (int window = 1; window <= 4; ++window)
            values.insert(out + QStringLiteral("WINDOW%1 IN").arg(window),
                          QStringLiteral("HDMI%1").arg(window));
        values.insert(in + "SOURCE", code);
        values.insert(in + "EDIDMODE", "1080P60");
        values.insert(in + "STATUS", code + " 1080P60 RGB 8BPP");
        values.insert(in + "AUDIO-SRC", "EMBEDDED");
        values.insert(in + "IN RESOLUTION", "1920x1080p60");
    }
    return values;
}

QString FakeMultiviewer::value(const QString &parameter) const {
    std::lock_guard lock(m_lock);
    return m_values.value(parameter);
}

void FakeMultiviewer::setValue(const QString &parameter, const QString &value) {
    std::lock_guard lock(m_lock);
    m_values.insert(parameter, value);
}

void FakeMultiviewer::setReply(const QString &request, const QStringList &replyLines) {
    std::lock_guard lock(m_lock);
    m_replies.insert(request, replyLines);
}

void FakeMultiviewer::setLineEnd(LineEnd lineEnd) {
    std::lock_guard lock(m_lock);
    m_faults.lineEnd = lineEnd;
}

void FakeMultiviewer::setSilent(bool on) {
    std::lock_guard lock(m_lock);
    m_faults.silent = on;
}

void FakeMultiviewer::delayReplies(int ms) {
    std::lock_guard lock(m_lock);
    m_faults.delayMs = ms;
}

void FakeMultiviewer::splitReplies(int pieces) {
    std::lock_guard lock(m_lock);
    m_faults.pieces = qMax(1, pieces);
}

void FakeMultiviewer::replyFromOtherPeer(bool on) {
    std::lock_guard lock(m_lock);
    m_faults.otherPeer = on;
}

void FakeMultiviewer::send(const QByteArray &bytes, int delayMs) {
    m_channel.send(bytes, delayMs);
}

QStringList FakeMultiviewer::received() const {
    std::lock_guard lock(m_lock);
    return m_received;
}

int FakeMultiviewer::receivedCount() const {
    std::lock_guard lock(m_lock);
    return int(m_received.size());
}

QByteArray FakeMultiviewer::receivedBytes() const {
    std::lock_guard lock(m_lock);
    return m_receivedBytes;
}

void FakeMultiviewer::clearReceived() {
    std::lock_guard lock(m_lock);
    m_received.clear();
    m_receivedBytes.clear();
}

QString FakeMultiviewer::userEDID() const {
    std::lock_guard lock(m_lock);
    return m_userEDID;
}

// ---- channel thread ------------------------------------------------------------------------------

void FakeMultiviewer::onBytes(const QByteArray &bytes) {
    {
        std::lock_guard lock(m_lock);
        m_receivedBytes += bytes;
    }
    m_pending += bytes;
    qsizetype end;
    while ((end = m_pending.indexOf('\r')) >= 0) {
        const QString line = Ansi::decode(m_pending.left(end));
        m_pending.remove(0, end + 1);
        QStringList lines;
        ReplyFaults faults;
        {
            std::lock_guard lock(m_lock);
            m_received.append(line);
            lines = answer(line);
            faults = m_faults;
        }
        reply(lines, faults);
    }
}

// Under the lock.
QStringList FakeMultiviewer::answer(const QString &line) {
    if (m_replies.contains(line))
        return m_replies.value(line);
    QString rest = line;
    const QString command = CutCommandWord(rest);
    if (command == QLatin1String("SET") && isUserEDIDUpload(rest))
        return answerUpload(rest);
    if (command == QLatin1String("SET"))
        return answerSet(rest);
    if (command == QLatin1String("GET") && m_values.contains(rest))
        return {rest + u' ' + m_values.value(rest)};
    // An input's parameter asked without the input ("GET AUDIO-SRC") comes back in the input's
    // reply form ("IN AUDIO-SRC EMBEDDED").
    const QString inputParameter = QStringLiteral("IN ") + rest;
    if (command == QLatin1String("GET") && m_values.contains(inputParameter))
        return {inputParameter + u' ' + m_values.value(inputParameter)};
    return {};
}

// Under the lock: a user EDID of 256 byte values is confirmed with "OK", as a device does; any
// other count goes unanswered.
QStringList FakeMultiviewer::answerUpload(const QString &rest) {
    QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    const int bytesAt = words.indexOf(QStringLiteral("EDID-USER")) + 1;
    if (words.size() - bytesAt != kUserEDIDBytes)
        return {};
    m_userEDID = words.mid(bytesAt).join(u' ');
    return {words.mid(0, bytesAt).join(u' ') + QStringLiteral(" OK")};
}

// Under the lock: stores the value under the longest parameter known, and echoes the setting.
QStringList FakeMultiviewer::answerSet(QString rest) {
    rest = rest.trimmed();
    if (rest.isEmpty())
        return {};
    QString parameter = longestKnownParameter(rest);
    if (parameter.isEmpty()) {
        const qsizetype lastBlank = rest.lastIndexOf(u' ');
        parameter = lastBlank < 0 ? rest : rest.left(lastBlank);
    }
    m_values.insert(parameter, rest.mid(parameter.size()).trimmed());
    return {rest};
}

QString FakeMultiviewer::longestKnownParameter(const QString &words) const {
    QString best;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QString &key = it.key();
        const bool wordPrefix =
            words.startsWith(key) && (words.size() == key.size() || words.at(key.size()) == u' ');
        if (wordPrefix && key.size() > best.size())
            best = key;
    }
    return best;
}

void FakeMultiviewer::reply(const QStringList &lines, const ReplyFaults &faults) {
    if (faults.silent)
        return;
    const QByteArray end = faults.lineEnd == LineEnd::CRLF ? QByteArray("\r\n") : QByteArray("\r");
    const qint64 first = nowMs() + faults.delayMs;
    for (const QString &line : lines) {
        const QByteArray bytes = Ansi::encode(line) + end;
        const qsizetype piece = (bytes.size() + faults.pieces - 1) / faults.pieces;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            // Pieces go out in the order made, also those of answers to requests that came at once
            // (unless the thread is held up for longer than the gap between two pieces).
            const qint64 due = qMax(first, m_nextFreeMs);
            m_channel.send(bytes.mid(at, piece), int(qMax<qint64>(0, due - nowMs())), faults.otherPeer);
            m_nextFreeMs = due + (faults.pieces > 1 ? kPieceGapMs : 0);
        }
    }
}

qint64 FakeMultiviewer::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
        .count();
}
