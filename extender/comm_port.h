#pragma once
// The serial control of the extender's main window (MSComm1): the termios port of platform/,
// driven by events on the user-interface thread.  A QSocketNotifier watches the port; whatever
// has arrived is read at once into the receive buffer and announced by OnComm(comEvReceive), so
// the receive event fires as soon as one character is there (receive threshold 1).
//
// Texts cross the port in the ANSI code page (Windows-1251), one byte per character.
#include "platform/io_status.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class SerialPort;

class CommPort : public QObject {
    Q_OBJECT
public:
    /// Event code of OnComm: characters have arrived.
    static constexpr int comEvReceive = 2;
    /// Longest time one Output() may wait for room in the line's buffer.
    static constexpr int kWriteTimeoutMs = 250;

    CommPort();
    ~CommPort() override;

    /// Opens the device at 57600 baud, no parity, 8 data bits, 1 stop bit (closing an open one
    /// first).  On failure the port stays closed and LastErrorText() says why.
    bool Open(const QString& path);
    /// Closes the port; closing a closed port does nothing.
    void Close();
    bool PortOpen() const;

    /// Writes the text; false on failure (LastErrorText() says why).  The port stays open.
    bool Output(const QString& text);
    /// The characters received and not yet taken; the buffer is emptied.
    QString Input();

    /// Description of the last failure of Open() or Output().
    QString LastErrorText() const { return m_lastError; }

signals:
    void OnComm(int CommEvent);

private:
    void readWaiting();
    static QString describeFailure(const SerialPort& port, IoStatus status);

    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_input;
    QString m_lastError;
};
