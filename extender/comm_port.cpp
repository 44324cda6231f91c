#include "extender/comm_port.h"

#include "platform/ansi_codepage.h"
#include "platform/serial_port.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

CommPort::CommPort() = default;

CommPort::~CommPort()
{
    Close();
}

bool CommPort::Open(const QString& path)
{
    Close();
    SerialSettings settings;
    settings.path = path;
    settings.baudRate = 57600;
    settings.dataBits = 8;
    settings.parity = SerialParity::None;
    settings.stopBits = SerialStopBits::One;
    auto port = std::make_unique<SerialPort>(settings);
    const IoStatus status = port->open();
    if (status != IoStatus::Ok) {
        m_lastError = describeFailure(*port, status);
        return false;
    }
    m_port = std::move(port);
    m_notifier = std::make_unique<QSocketNotifier>(m_port->handle(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CommPort::readWaiting);
    return true;
}

void CommPort::Close()
{
    // The notifier must go before the descriptor it watches.
    m_notifier.reset();
    m_port.reset();
    m_input.clear();
}

bool CommPort::PortOpen() const
{
    return m_port && m_port->isOpen();
}

bool CommPort::Output(const QString& text)
{
    if (!PortOpen()) {
        m_lastError = QStringLiteral("port not open");
        return false;
    }
    const IoStatus status = m_port->write(Ansi::encode(text), QDeadlineTimer(kWriteTimeoutMs));
    if (status == IoStatus::Ok)
        return true;
    m_lastError = describeFailure(*m_port, status);
    return false;
}

QString CommPort::Input()
{
    const QString text = Ansi::decode(m_input);
    m_input.clear();
    return text;
}

void CommPort::readWaiting()
{
    const qsizetype before = m_input.size();
    for (;;) {
        QByteArray chunk;
        const IoStatus status = m_port->read(chunk, QDeadlineTimer(0));
        if (status == IoStatus::Ok) {
            m_input += chunk;
            continue;
        }
        if (status != IoStatus::Timeout) {
            // A line that hung up stays readable for ever: stop watching it, or the event loop
            // would spin.  The next Output() finds the fault and the link reopens the port.
            m_notifier->setEnabled(false);
        }
        break;
    }
    if (m_input.size() > before)
        emit OnComm(comEvReceive);
}

QString CommPort::describeFailure(const SerialPort& port, IoStatus status)
{
    QString text = port.peerName() + QStringLiteral(": ") + describe(status);
    const int error = port.lastError();
    if (status != IoStatus::Timeout && status != IoStatus::Closed && error != 0)
        text += QStringLiteral(" (") + qt_error_string(error) + QStringLiteral(")");
    return text;
}
