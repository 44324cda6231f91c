#include "testkit/fake_extender.h"
#include "testkit/text_command.h"

#include <QSocketNotifier>

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace {

QString keyOf(const QString& side, const QString& word)
{
    return side + u' ' + word;
}

// Writes every byte to the non-blocking master, waiting briefly for room.
void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0)
            return;
    }
}

} // namespace

FakeExtender::FakeExtender(int masterFd) : m_fd(masterFd), m_values(defaultValues())
{
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FakeExtender::readWaiting);
}

FakeExtender::~FakeExtender() = default;

QMap<QString, QString> FakeExtender::defaultValues()
{
    return {
        {"TX PREDEFINE-EDID", "1080P60-2.0"},
        {"TX INPUT-HDCP-CONFIG", "AUTO"},
        {"TX HDCP-OPTION", "FOLLOW-INPUT"},
        {"TX 4K-HANDLE", "AUTO"},
        {"TX TEST-PATTERN", "RED_RAMP 1080P60"},
        {"TX NO-SIGNAL-HANDLE", "NO-TIMING"},
        {"TX VKA-TIMEOUT", "5"},
        {"TX AUTO-ONOFF-CONFIG", "ON"},
        {"TX AUTO-OFF-TIMER", "30"},
        {"TX HDBTPOC", "AUTO"},
        {"RX HDBTPOC", "iPOC"},
        {"TX SAFE-TEMP-ONOFF", "ON"},
        {"TX SAFE-TEMP-VALUE", "75 70 65"},
        {"RX SAFE-TEMP-ONOFF", "OFF"},
        {"RX SAFE-TEMP-VALUE", "80 75 70"},
        {"TX CPU-TEMP", "47C"},
        {"RX CPU-TEMP", "52C"},
        {"TX SUPPOC-VOLTAGE", "12 0"},
        {"RX SUPPOC-VOLTAGE", "0 48"},
        {"TX SIGNAL-ERROR", "97"},
        {"RX SIGNAL-ERROR", "95"},
        {"TX LINK-STATUS", "ON"},
        {"RX LINK-STATUS", "ON"},
        {"TX CABLE-LENGTH", "35"},
        {"RX CABLE-LENGTH", "36"},
        {"TX SIGNAL-STATUS", "ON"},
        {"RX SIGNAL-STATUS", "OFF"},
        {"TX INPUT-HDMISIGNALS", "1920X1080P60 RGB 8BIT HDCP1.4"},
        {"TX SW-VERSION", "V1.2.7 2023-11-02"},
        {"RX SW-VERSION", "V1.2.5 2023-06-19"},
    };
}

QString FakeExtender::value(const QString& side, const QString& word) const
{
    return m_values.value(keyOf(side, word));
}

void FakeExtender::setValue(const QString& side, const QString& word, const QString& value)
{
    m_values.insert(keyOf(side, word), value);
}

void FakeExtender::removeValue(const QString& side, const QString& word)
{
    m_values.remove(keyOf(side, word));
}

void FakeExtender::readWaiting()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_pending.append(buffer, n);
            continue;
        }
        // The pty pair keeps a slave descriptor of its own, so the master only fails when the
        // pair itself is going away: stop listening then.
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            m_notifier->setEnabled(false);
        break;
    }
    qsizetype end;
    while ((end = m_pending.indexOf('\r')) >= 0) {
        const QString line = QString::fromLatin1(m_pending.left(end));
        m_pending.remove(0, end + 1);
        handleLine(line);
    }
}

void FakeExtender::handleLine(const QString& line)
{
    m_received.append(line);
    emit lineReceived(line);
    QString rest = line;
    const QString command = CutCommandWord(rest);
    const QString side = CutCommandWord(rest);
    const QString word = CutCommandWord(rest);
    if (command == QLatin1String("GET")) {
        answer(side, word);
    } else if (command == QLatin1String("SET") && !rest.isEmpty()) {
        setValue(side, word, rest);
        answer(side, word);
    }
}

void FakeExtender::answer(const QString& side, const QString& word)
{
    const QString key = keyOf(side, word);
    if (m_silent || !m_values.contains(key))
        return;
    QString reply = (m_getPrefix ? QStringLiteral("GET ") : QString()) + key + u' ' + m_values.value(key);
    reply += m_lineEnd == LineEnd::CRLF ? QStringLiteral("\r\n") : QStringLiteral("\r");
    writeAll(m_fd, reply.toLatin1());
}
