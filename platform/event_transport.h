#pragma once
// A device transport driven by events on the user-interface thread, as the serial and socket
// controls of the event-driven programs (multiviewer, extender) are: no worker thread.  A
// QSocketNotifier watches the transport; whatever has arrived is read at once into the input
// buffer and announced by received(), so the receive event fires as soon as one character is
// there.  Texts cross the transport in the ANSI code page (Windows-1251), one byte per character,
// so a chunk split anywhere decodes the same.
//
// A TCP client is opened first and connected afterwards: pollConnected() looks, without waiting,
// whether the connection is up.  Writes made while it is still being made are kept and go out,
// in order, once it is up; close() drops them.
//
// User-interface thread only.
#include "platform/io_status.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class Transport;

class EventTransport : public QObject {
    Q_OBJECT
  public:
    /// Longest time one write may wait for room in the line's or the socket's buffer.
    static constexpr int kWriteTimeoutMs = 250;
    /// At most this many bytes are read per event: a peer that sends without pause never keeps the
    /// event loop (timers, the window) waiting, and what is announced at once stays bounded.
    static constexpr qsizetype kMaxReadPerEvent = 64 * 1024;

    EventTransport();
    ~EventTransport() override;

    /// Opens the transport, closing the one held before.  A serial port or UDP socket is watched at
    /// once; a TCP client starts connecting (Ok: connected or still connecting, see
    /// pollConnected()).  A serial setting the port cannot take counts as a failure.  On failure
    /// nothing is held and lastErrorText() says why.
    IoStatus open(std::unique_ptr<Transport> transport);

    /// Ok once the transport is connected (the first time: watching starts and the writes kept
    /// meanwhile go out); Timeout while a TCP connection is still being made; otherwise why it
    /// failed, and nothing is held any more.  NotOpen when nothing is held.
    IoStatus pollConnected();

    /// Drops the transport, its input and the writes not yet sent; closing nothing does nothing.
    void close();

    /// A transport is held (connected, or a TCP connection being made).
    bool isOpen() const { return m_transport != nullptr; }
    bool isConnected() const { return m_transport && m_connected; }

    /// Writes the text in the ANSI code page; kept for later while a TCP connection is being
    /// made.  On failure lastErrorText() says why; the transport stays held.
    IoStatus writeText(const QString &text);

    /// The characters received and not yet taken; the buffer is emptied.
    QString takeText();

    /// Why the last open, connect or write failed: the port or address, the status and the
    /// system's reason ("/dev/ttyUSB0: not found (No such file or directory)").
    QString lastErrorText() const { return m_lastError; }

    /// The transport held, or null.
    const Transport *transport() const { return m_transport.get(); }

  signals:
    /// Characters have arrived (takeText).
    void received();

  private:
    IoStatus startWatching();
    /// Records why the transport failed; dropTransport closes it as well.
    IoStatus failed(IoStatus status, bool dropTransport = true);
    IoStatus writeBytes(const QByteArray &bytes);
    void readWaiting();
    void dropNotifier();

    std::unique_ptr<Transport> m_transport;
    QSocketNotifier *m_notifier = nullptr;
    bool m_connected = false;
    QByteArray m_input;
    QByteArray m_pendingWrites; // written while the TCP connection was being made
    QString m_lastError;
};
