/*
 * Drives a tty as a byte transport with deadlines. Opening takes an exclusive lock and then runs
 * applySettings, which starts from the line's present termios state, makes it raw, adds the
 * framing bits from fillLineBits and sets the rate, through the constant table or else
 * setCustomBaudRate. What could not be had collects in m_unsupported and does not make opening
 * fail. Reads wait in poll before they touch the descriptor, so the deadline and m_wake can end
 * them.
 */
#include "platform/serial_port.h"

#include "platform/serial_custom_baud.h"

#include <QLoggingCategory>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSerial, "veltaro.platform.serial")

namespace {

struct BaudConstant {
    int rate;
    speed_t constant;
};

constexpr BaudConstant kBaudConstants[] = {
    {50, B50},         {75, B75},         {110, B110},         {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},         {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};

speed_t baudConstant(int rate) {
    for (const auto &entry : kBaudConstants)
        if (entry.rate == rate)
            return entry.constant;
    // B0 marks a rate without a constant, such as 14400. It must not reach cfsetspeed, since B0
    // asks the line to hang up.
    return B0;
}

} // namespace

QStringList fillLineBits(termios &tio, const SerialSettings &s) {
    QStringList unsupported;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // 7 picks kSizes[2], which is CS7. A size outside 5 to 8 leaves the bits in tio alone; after
    // the cfmakeraw in applySettings that means eight.
    if (s.dataBits >= 5 && s.dataBits <= 8) {
        tio.c_cflag &= ~tcflag_t(CSIZE);
        tio.c_cflag |= kSizes[s.dataBits - 5];
    } else {
        unsupported << QStringLiteral("%1 data bits").arg(s.dataBits);
    }

    // All three are cleared first because tio holds the line's earlier state: a leftover CMSPAR
    // would turn Even into Space.
    tio.c_cflag &= ~tcflag_t(PARENB | PARODD | CMSPAR);
    switch (s.parity) {
    case SerialParity::None:
        break;
    case SerialParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case SerialParity::Even:
        tio.c_cflag |= PARENB;
        break;
    case SerialParity::Mark:
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SerialParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }

    // One and a half runs as one stop bit, besides being reported.
    if (s.stopBits == SerialStopBits::Two)
        tio.c_cflag |= CSTOPB;
    else
        tio.c_cflag &= ~tcflag_t(CSTOPB);
    if (s.stopBits == SerialStopBits::OneAndHalf)
        unsupported << QStringLiteral("1.5 stop bits");

    // Both kinds are cleared here, so DtrDsr ends up with no flow control at all.
    tio.c_cflag &= ~tcflag_t(CRTSCTS);
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (s.flow == SerialFlowControl::RtsCts)
        tio.c_cflag |= CRTSCTS;
    else if (s.flow == SerialFlowControl::XonXoff)
        tio.c_iflag |= IXON | IXOFF;
    else if (s.flow == SerialFlowControl::DtrDsr)
        unsupported << QStringLiteral("DTR/DSR flow control");
    return unsupported;
}

SerialPort::SerialPort(SerialSettings settings) : m_settings(std::move(settings)) {}

SerialPort::~SerialPort() {
    close();
}

IoStatus SerialPort::open() {
    // Reopening must drop the old descriptor first, or its flock would make the new one Busy.
    close();
    m_wake.reset();
    const QByteArray path = m_settings.path.toLocal8Bit();
    if (path.isEmpty())
        return fail(IoStatus::NotFound, ENOENT);
    // O_NONBLOCK keeps open from waiting for carrier, and O_NOCTTY keeps the port from becoming
    // the program's controlling terminal.
    Posix::UniqueFd fd(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return fail(errno);
    if (!::isatty(fd.get()))
        return fail(IoStatus::NotFound, ENOTTY);
    // The port is not shared: two of our programs on one port would steal each other's replies.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return fail(IoStatus::Busy, errno);
    m_fd = std::move(fd);
    // Unsupported still leaves the port open and returns Ok.
    if (applySettings(m_settings) == IoStatus::Error) {
        close();
        return IoStatus::Error;
    }
    return IoStatus::Ok;
}

void SerialPort::close() {
    m_fd.reset();
}

IoStatus SerialPort::applySettings(const SerialSettings &settings) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    // The path is not taken over, since the open descriptor stays on the old device.
    m_settings.baudRate = settings.baudRate;
    m_settings.dataBits = settings.dataBits;
    m_settings.parity = settings.parity;
    m_settings.stopBits = settings.stopBits;
    m_settings.flow = settings.flow;
    m_unsupported.clear();

    termios tio{};
    if (::tcgetattr(m_fd.get(), &tio) != 0)
        return fail(errno);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = baudConstant(settings.baudRate);
    if (speed != B0)
        ::cfsetspeed(&tio, speed);
    // Must follow cfmakeraw, which sets eight bits and clears parity.
    m_unsupported = fillLineBits(tio, settings);
    if (::tcsetattr(m_fd.get(), TCSANOW, &tio) != 0)
        return fail(errno);
    // Comes after tcsetattr, because that call writes the whole termios and would undo a custom
    // rate.
    if (speed == B0 && !setCustomBaudRate(m_fd.get(), settings.baudRate))
        m_unsupported << QStringLiteral("%1 baud").arg(settings.baudRate);

    if (m_unsupported.isEmpty())
        return IoStatus::Ok;
    qCWarning(lcSerial) << m_settings.path << "does not support" << m_unsupported;
    return IoStatus::Unsupported;
}

void SerialPort::purge() {
    if (m_fd.valid())
        ::tcflush(m_fd.get(), TCIOFLUSH);
}

IoStatus SerialPort::write(const QByteArray &bytes, QDeadlineTimer until) {
    return writeAll(m_fd.get(), bytes, until, false);
}

IoStatus SerialPort::read(QByteArray &into, QDeadlineTimer until) {
    if (!m_fd.valid())
        return IoStatus::NotOpen;
    char buffer[kReadChunk];
    for (;;) {
        const IoStatus ready = Posix::waitFor(m_fd.get(), POLLIN, m_wake, until);
        if (ready != IoStatus::Ok)
            return ready == IoStatus::Error ? fail(errno) : ready;
        const ssize_t count = ::read(m_fd.get(), buffer, sizeof buffer);
        if (count > 0) {
            // Replaces what into held; the other outcomes leave it untouched.
            into = QByteArray(buffer, count);
            return IoStatus::Ok;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A tty that reads 0 bytes after poll said "readable", or fails with EIO, has gone away
        // (a USB adapter pulled out, the far end of a pseudo-terminal closed).
        return fail(IoStatus::Closed, count < 0 ? errno : EIO);
    }
}
