#pragma once
// One device channel: a serial port, a TCP client, a TCP server holding one device connection, or
// a UDP peer.  Code above this interface never asks which of them it has.
//
// Threads: open(), connectToPeer() and close() run on the thread that owns the transport.  Once it
// is open, one thread may read while another writes; wake() may be called from any thread.  close()
// must only be called when no other thread is inside read(), write() or connectToPeer().
//
// Event-driven use (no worker threads): put handle() in a QSocketNotifier and call read() with a
// deadline of 0 when it fires; every descriptor is non-blocking.
#include "platform/io_status.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

class Transport {
  public:
    Transport() = default;
    Transport(const Transport &) = delete;
    Transport &operator=(const Transport &) = delete;
    virtual ~Transport() = default;

    /// Opens the device or creates (and, where the kind needs it, binds) the socket.  Never waits for
    /// the peer.  Clears an earlier wake().
    virtual IoStatus open() = 0;

    /// Serial port and UDP: Ok at once.  TCP client: connects.  TCP server: waits for the configured
    /// device to connect (connections from any other address are closed).
    virtual IoStatus connectToPeer(QDeadlineTimer until) = 0;

    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /// Writes every byte or fails: Ok, Timeout, Woken, Closed, NotOpen or Error.
    virtual IoStatus write(const QByteArray &bytes, QDeadlineTimer until) = 0;

    /// Replaces into with the bytes that arrived (at least one) or returns why there are none:
    /// Timeout, Woken, Closed, NotOpen or Error.
    virtual IoStatus read(QByteArray &into, QDeadlineTimer until) = 0;

    /// Any thread: makes a blocked read, write or connectToPeer return Woken, and every later one
    /// too, until the next open().
    virtual void wake() = 0;

    /// The descriptor to watch for readability; -1 when closed.  A TCP server's handle changes when
    /// the device connects or hangs up.
    virtual int handle() const = 0;

    /// The port path or the peer's address, for messages ("/dev/ttyUSB0", "10.1.2.3:5000").
    virtual QString peerName() const = 0;

    /// The system's error code (errno) of the last failure, for the "Error Code" of messages.
    virtual int lastError() const = 0;
};
