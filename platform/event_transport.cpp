#include "platform/event_transport.h"

#include "platform/ansi_codepage.h"
#include "platform/serial_port.h"
#include "platform/transport.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <utility>

EventTransport::EventTransport() = default;

EventTransport::~EventTransport() {
    close();
}

IoStatus EventTransport::open(std::unique_ptr<Transport> transport) {
    close();
    m_transport = std::move(transport);
    const IoStatus status = m_transport->open();
    if (status != IoStatus::Ok)
        return failed(status);
    if (const auto *serial = dynamic_cast<const SerialPort *>(m_transport.get());
        serial && !serial->unsupportedSettings().isEmpty()) {
        const QString what = serial->unsupportedSettings().join(QStringLiteral(", "));
        m_lastError = serial->peerName() + QStringLiteral(": ") + describe(IoStatus::Unsupported) +
                      QStringLiteral(" (") + what + QStringLiteral(")");
        close();
        return IoStatus::Unsupported;
    }
    // A serial port or UDP socket needs no connection and is watched from now on; a TCP client
    // starts connecting here and is watched once pollConnected() finds it connected.
    const IoStatus connected = pollConnected();
    return connected == IoStatus::Timeout ? IoStatus::Ok : connected;
}

IoStatus EventTransport::pollConnected() {
    if (!m_transport)
        return IoStatus::NotOpen;
    if (m_connected)
        return IoStatus::Ok;
    const IoStatus status = m_transport->connectToPeer(QDeadlineTimer(0));
    if (status == IoStatus::Timeout)
        return status;
    if (status != IoStatus::Ok)
        return failed(status);
    return startWatching();
}

IoStatus EventTransport::startWatching() {
    m_connected = true;
    m_notifier = new QSocketNotifier(m_transport->handle(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EventTransport::readWaiting);
    const QByteArray kept = std::exchange(m_pendingWrites, {});
    return kept.isEmpty() ? IoStatus::Ok : writeBytes(kept);
}

void EventTransport::close() {
    dropNotifier();
    m_transport.reset();
    m_connected = false;
    m_input.clear();
    m_pendingWrites.clear();
}

// The notifier may be the sender of the signal being handled (a receive handler that closes the
// link): it is switched off at once, so it never watches a closed descriptor, and deleted later.
void EventTransport::dropNotifier() {
    if (!m_notifier)
        return;
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
}

IoStatus EventTransport::writeText(const QString &text) {
    const QByteArray bytes = Ansi::encode(text);
    if (m_transport && !m_connected) {
        m_pendingWrites += bytes;
        return IoStatus::Ok;
    }
    return writeBytes(bytes);
}

IoStatus EventTransport::writeBytes(const QByteArray &bytes) {
    if (!m_transport) {
        m_lastError = QStringLiteral("port not open");
        return IoStatus::NotOpen;
    }
    const IoStatus status = m_transport->write(bytes, QDeadlineTimer(kWriteTimeoutMs));
    if (status == IoStatus::Ok)
        return status;
    return failed(status, false);
}

IoStatus EventTransport::failed(IoStatus status, bool dropTransport) {
    m_lastError = m_transport->peerName() + QStringLiteral(": ") + describe(status);
    const int error = m_transport->lastError();
    if (status != IoStatus::Timeout && status != IoStatus::Closed && error != 0)
        m_lastError += QStringLiteral(" (") + qt_error_string(error) + QStringLiteral(")");
    if (dropTransport)
        close();
    return status;
}

QString EventTransport::takeText() {
    return Ansi::decode(std::exchange(m_input, {}));
}

void EventTransport::readWaiting() {
    if (!m_transport)
        return;
    const qsizetype before = m_input.size();
    // What is left for now is read when the notifier fires again, after the other events.
    while (m_input.size() - before < kMaxReadPerEvent) {
        QByteArray chunk;
        const IoStatus status = m_transport->read(chunk, QDeadlineTimer(0));
        if (status == IoStatus::Ok) {
            m_input += chunk;
            continue;
        }
        if (status != IoStatus::Timeout) {
            // A line that hung up stays readable for ever: stop watching it, or the event loop
            // would spin.  The next write finds the fault and the owner reopens the link.
            m_notifier->setEnabled(false);
        }
        break;
    }
    if (m_input.size() > before)
        emit received();
}
