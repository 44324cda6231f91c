#pragma once
// The serial control of the extender's main window (MSComm1): the termios port of platform/ at
// 57600 baud, no parity, 8 data bits, 1 stop bit, driven by events on the user-interface thread
// (EventTransport).  Whatever has arrived is announced by OnComm(comEvReceive), so the receive
// event fires as soon as one character is there (receive threshold 1).
//
// Texts cross the port in the ANSI code page (Windows-1251), one byte per character.
#include "platform/event_transport.h"

#include <QObject>
#include <QString>

class CommPort : public QObject {
    Q_OBJECT
  public:
    /// Event code of OnComm: characters have arrived.
    static constexpr int comEvReceive = 2;

    CommPort();

    /// Opens the device (closing an open one first).  On failure the port stays closed and
    /// LastErrorText() says why.
    bool Open(const QString &path);
    /// Closes the port; closing a closed port does nothing.
    void Close() { m_port.close(); }
    bool PortOpen() const { return m_port.isOpen(); }

    /// Writes the text; false on failure (LastErrorText() says why).  The port stays open.
    bool Output(const QString &text) { return m_port.writeText(text) == IoStatus::Ok; }
    /// The characters received and not yet taken; the buffer is emptied.
    QString Input() { return m_port.takeText(); }

    /// Description of the last failure of Open() or Output().
    QString LastErrorText() const { return m_port.lastErrorText(); }

  signals:
    void OnComm(int CommEvent);

  private:
    EventTransport m_port;
};
