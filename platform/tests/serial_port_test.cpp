/*
 * Drives SerialPort against a pseudo-terminal: the port opens the slave path, and the test plays
 * the device at the other end. Line settings are checked at two levels, first as bits that
 * fillLineBits puts into a plain termios, then as what the slave reports after open or
 * applySettings. Where a test uses a pair, it declares it before the port, so the port is
 * destroyed first.
 */
#include "platform/serial_port.h"

#include "testkit/pty_pair.h"

#include <gtest/gtest.h>

#include <future>

#include <termios.h>

namespace {

// Sets the path alone; the other fields keep the defaults of SerialSettings until a test changes
// them.
SerialSettings settingsFor(const PtyPair &pty) {
    SerialSettings s;
    s.path = pty.slavePath();
    return s;
}

// Asks through the pair's own slave descriptor, so the answer is what the terminal holds, not what
// SerialPort believes it has set. If tcgetattr fails, the zeroed struct comes back and its speed,
// B0, matches no rate expected here.
termios lineOf(const PtyPair &pty) {
    termios tio{};
    tcgetattr(pty.fd(PtyPair::Side::Slave), &tio);
    return tio;
}

TEST(SerialPort, CarriesBytesBothWaysOverAPseudoTerminal) {
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialPort port(settingsFor(pty));
    ASSERT_EQ(port.open(), IoStatus::Ok);
    EXPECT_TRUE(port.unsupportedSettings().isEmpty());

    // Bytes a cooked tty would translate (CR, 0x7F, ^C, ^D) pass unchanged.
    const QByteArray frame = QByteArray::fromHex("7B7B0D0A7F03047D7D");
    // Going out, the frame meets output processing: with ONLCR left on, a 0D would be put before
    // the 0A and the 9 bytes would arrive as 10.
    ASSERT_EQ(port.write(frame, QDeadlineTimer(1000)), IoStatus::Ok);
    EXPECT_EQ(pty.read(frame.size(), 2000), frame);

    ASSERT_TRUE(pty.write(frame));
    QByteArray got;
    // A read may hand over part of the frame, so chunks are joined until all 9 bytes are in. A
    // read that times out ends the test rather than the loop going round again.
    while (got.size() < frame.size()) {
        QByteArray chunk;
        ASSERT_EQ(port.read(chunk, QDeadlineTimer(2000)), IoStatus::Ok);
        got += chunk;
    }
    EXPECT_EQ(got, frame);

    QByteArray none;
    EXPECT_EQ(port.read(none, QDeadlineTimer(20)), IoStatus::Timeout);
}

TEST(SerialPort, ReportsMissingAndBusyPorts) {
    SerialSettings missing;
    missing.path = "/dev/veltaro-no-such-port";
    SerialPort absent(missing);
    EXPECT_EQ(absent.open(), IoStatus::NotFound);
    EXPECT_FALSE(absent.isOpen());

    SerialSettings notATty;
    notATty.path = "/dev/null";
    // This path exists and can be opened but is no terminal; it gives the same status as a missing
    // one.
    EXPECT_EQ(SerialPort(notATty).open(), IoStatus::NotFound);

    PtyPair pty;
    SerialPort first(settingsFor(pty));
    ASSERT_EQ(first.open(), IoStatus::Ok);
    SerialPort second(settingsFor(pty));
    // The refused open leaves the object usable: the same one succeeds once the first port has let
    // go.
    EXPECT_EQ(second.open(), IoStatus::Busy);
    first.close();
    EXPECT_EQ(second.open(), IoStatus::Ok);
}

TEST(SerialPort, MapsLineSettingsToTermiosAndNamesWhatItCannotDo) {
    using P = SerialParity;
    using S = SerialStopBits;
    using F = SerialFlowControl;
    struct Case {
        int dataBits;
        SerialParity parity;
        SerialStopBits stopBits;
        SerialFlowControl flow;
        tcflag_t cflag; // CSIZE, parity and stop bits
        QStringList unsupported;
    } cases[] = {
        {8, P::None, S::One, F::None, CS8, {}},
        {7, P::Even, S::Two, F::None, CS7 | PARENB | CSTOPB, {}},
        {5, P::Odd, S::One, F::RtsCts, CS5 | PARENB | PARODD | CRTSCTS, {}},
        {6, P::Mark, S::One, F::None, CS6 | PARENB | PARODD | CMSPAR, {}},
        {8, P::Space, S::One, F::None, CS8 | PARENB | CMSPAR, {}},
        // What termios cannot do is named; the rest of the line is still set.
        {4, P::Even, S::OneAndHalf, F::None, CS8 | PARENB, {"4 data bits", "1.5 stop bits"}},
        {8, P::None, S::One, F::DtrDsr, CS8, {"DTR/DSR flow control"}},
    };
    // Limits the comparison to the bits the table speaks of. Mark and Space both use CMSPAR and
    // differ in PARODD. DTR/DSR expects CRTSCTS clear, so no other flow control is put in its
    // place.
    const tcflag_t mask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    for (const auto &c : cases) {
        termios tio{};
        // The case with 4 data bits expects this CS8. A struct left zeroed would start at CS5,
        // whose bits are zero on Linux.
        cfmakeraw(&tio); // CS8, as a port starts
        SerialSettings s;
        s.dataBits = c.dataBits;
        s.parity = c.parity;
        s.stopBits = c.stopBits;
        s.flow = c.flow;
        EXPECT_EQ(fillLineBits(tio, s), c.unsupported) << c.dataBits;
        EXPECT_EQ(tio.c_cflag & mask, c.cflag) << c.dataBits;
    }
}

TEST(SerialPort, EveryStandardRateReachesTheLineAsItsOwnConstant) {
    const struct {
        int rate;
        speed_t constant;
    } rates[] = {
        {1200, B1200},
        {2400, B2400},
        {4800, B4800},
        {9600, B9600},
        {19200, B19200},
        {38400, B38400},
        {57600, B57600},
        {115200, B115200},
        {230400, B230400},
        {460800, B460800},
        {921600, B921600},
        {50, B50},
        {300, B300},
        {600, B600},
        {1800, B1800},
        {500000, B500000},
        {576000, B576000},
        {1000000, B1000000},
    };
    PtyPair pty;
    SerialSettings s = settingsFor(pty);
    SerialPort port(s);
    ASSERT_EQ(port.open(), IoStatus::Ok);
    for (const auto &r : rates) {
        s.baudRate = r.rate;
        ASSERT_EQ(port.applySettings(s), IoStatus::Ok) << r.rate;
        // Read back after each change on the same open port. Termios keeps input and output speeds
        // apart, so both are compared.
        const termios tio = lineOf(pty);
        EXPECT_EQ(cfgetospeed(&tio), r.constant) << r.rate;
        EXPECT_EQ(cfgetispeed(&tio), r.constant) << r.rate;
    }
}

TEST(SerialPort, AppliesTheLineToTheDevice) {
    // A pseudo-terminal keeps the rate, stop bits and parity kind, and forces 8 data bits without
    // parity: those are checked through the mapping above.
    PtyPair pty;
    SerialSettings s = settingsFor(pty);
    s.baudRate = 115200;
    s.stopBits = SerialStopBits::Two;
    s.parity = SerialParity::Mark;
    SerialPort port(s);
    ASSERT_EQ(port.open(), IoStatus::Ok);
    termios tio = lineOf(pty);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B115200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    // PARENB is left out because the pseudo-terminal clears it; PARODD together with CMSPAR still
    // tells Mark from Space.
    EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR), tcflag_t(PARODD | CMSPAR));

    s.baudRate = 9600;
    s.dataBits = 4;
    s.stopBits = SerialStopBits::One;
    // Unsupported is a report, not a refusal: the new rate and the single stop bit must reach the
    // line although 4 data bits cannot.
    EXPECT_EQ(port.applySettings(s), IoStatus::Unsupported);
    EXPECT_EQ(port.unsupportedSettings(), QStringList({"4 data bits"}));
    tio = lineOf(pty);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
}

TEST(SerialPort, OpensAtRatesWithoutATermiosConstant) {
    PtyPair pty;
    SerialSettings s = settingsFor(pty);
    s.baudRate = 14400;
    SerialPort port(s);
    ASSERT_EQ(port.open(), IoStatus::Ok);
    // A pseudo-terminal takes any rate; a driver that refuses one makes it "unsupported".
    EXPECT_TRUE(port.unsupportedSettings().isEmpty()) << port.unsupportedSettings().join(", ").toStdString();
}

TEST(SerialPort, WakeEndsABlockedReadAndHangUpIsReported) {
    PtyPair pty;
    SerialPort port(settingsFor(pty));
    ASSERT_EQ(port.open(), IoStatus::Ok);

    // The read has no deadline, so wake has to end it. The future is declared after the port, and
    // its destructor waits for the thread, so the port outlives the read.
    auto blocked = std::async(std::launch::async, [&] {
        QByteArray into;
        return port.read(into, QDeadlineTimer(QDeadlineTimer::Forever));
    });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    port.wake();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), IoStatus::Woken);
    QByteArray into;
    EXPECT_EQ(port.read(into, QDeadlineTimer(1000)), IoStatus::Woken); // latched until reopened

    // Opening again clears the latched wake; without it the next read would answer Woken and the
    // hang-up would not be seen.
    ASSERT_EQ(port.open(), IoStatus::Ok);
    pty.closeMaster();
    EXPECT_EQ(port.read(into, QDeadlineTimer(2000)), IoStatus::Closed);
}

} // namespace
