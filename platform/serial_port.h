#pragma once
// A serial port on POSIX termios: any tty path (a USB adapter, a built-in port, a pseudo-terminal).
// The port is opened exclusively (flock) and in raw mode.  Line settings that termios cannot give
// (4 data bits, 1.5 stop bits, DTR/DSR flow control, a baud rate the driver refuses) are reported
// by unsupportedSettings(), never replaced quietly; everything else is applied.
#include "platform/fd_transport.h"

#include <QStringList>

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };
enum class SerialFlowControl { None, RtsCts, XonXoff, DtrDsr };

struct SerialSettings {
    QString path; // e.g. "/dev/ttyUSB0"
    int baudRate = 9600;
    int dataBits = 8;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    SerialFlowControl flow = SerialFlowControl::None;
};

struct termios;

/// Fills the character size, parity, stop-bit and flow-control bits of tio (rate aside) and returns
/// what termios cannot express.  Pure: the port uses it on the line's current settings.
QStringList fillLineBits(termios &tio, const SerialSettings &settings);

class SerialPort final : public FdTransport {
  public:
    /// Bytes one read() returns at most.
    static constexpr int kReadChunk = 10240;

    explicit SerialPort(SerialSettings settings);
    ~SerialPort() override;

    /// NotFound, AccessDenied, Busy (another program holds the port) or Error; otherwise Ok, with the
    /// settings applied as far as possible (see unsupportedSettings()).
    IoStatus open() override;
    IoStatus connectToPeer(QDeadlineTimer) override { return isOpen() ? IoStatus::Ok : IoStatus::NotOpen; }
    void close() override;
    bool isOpen() const override { return m_fd.valid(); }
    IoStatus write(const QByteArray &bytes, QDeadlineTimer until) override;
    IoStatus read(QByteArray &into, QDeadlineTimer until) override;
    int handle() const override { return m_fd.get(); }
    QString peerName() const override { return m_settings.path; }

    /// Owner thread, port open: applies new line settings.  Ok, Unsupported (the rest applied) or
    /// Error.
    IoStatus applySettings(const SerialSettings &settings);

    /// What the last applySettings() (or open()) could not apply, e.g. "4 data bits".
    QStringList unsupportedSettings() const { return m_unsupported; }

    /// Throws away bytes not yet sent and bytes received but not read.
    void purge();

    const SerialSettings &settings() const { return m_settings; }

  private:
    SerialSettings m_settings;
    Posix::UniqueFd m_fd;
    QStringList m_unsupported;
};
