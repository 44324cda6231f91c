#include "platform/serial_port_list.h"

#include "testkit/pty_pair.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>

namespace {

using SerialPortList::Port;

QString describe(const QList<Port> &ports) {
    QStringList parts;
    for (const Port &p : ports)
        parts << QString("%1=%2").arg(p.number).arg(p.deviceName);
    return parts.join(' ');
}

QList<Port>
number(const QStringList &present, const QMap<int, QString> &pins, const QSet<QString> &existing = {}) {
    return SerialPortList::numberPorts(
        present,
        pins,
        [&](const QString &p) { return existing.contains(p); },
        [](const QString &a, const QString &b) { return a == b; });
}

TEST(SerialPortList, PresentPortsAreNumberedUsbThenAcmThenSerialThenTheRestEachByNumber) {
    const QStringList present{"/dev/ttyS1",
                              "/dev/ttyUSB10",
                              "/dev/ttyS0",
                              "/dev/ttyACM0",
                              "/dev/ttyUSB2",
                              "/dev/rfcomm0",
                              "/dev/ttyAMA0",
                              "/dev/ttyS10",
                              "/dev/ttyS2"};
    EXPECT_EQ(describe(number(present, {})).toStdString(),
              "1=ttyUSB2 2=ttyUSB10 3=ttyACM0 4=ttyS0 5=ttyS1 6=ttyS2 7=ttyS10 8=rfcomm0 9=ttyAMA0");
    EXPECT_EQ(describe(number({}, {})), "");
    // Names without a number sort before the numbered ones of their stem; a number of more than
    // fifteen digits is ordered by its last fifteen.
    EXPECT_EQ(
        describe(number({"/dev/ttyS12", "/dev/ttyS", "/dev/ttyS3", "/dev/x9999999999999999", "/dev/x7"}, {}))
            .toStdString(),
        "1=ttyS 2=ttyS3 3=ttyS12 4=x7 5=x9999999999999999");
}

TEST(SerialPortList, PinsWinTakeTheirPathOutOfTheNumberingAndListOnlyWhenPresent) {
    const QStringList present{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"};
    const QMap<int, QString> pins{{2, "/dev/pts/7"}, {9, "/dev/pts/99"}, {4, "/dev/ttyS0"}};
    EXPECT_EQ(describe(number(present, pins, {"/dev/pts/7", "/dev/ttyS0"})).toStdString(),
              "1=ttyUSB0 2=pts/7 3=ttyS1 4=ttyS0");
}

TEST(SerialPortList, PinListAcceptsOnlyComNumbersWithAbsolutePaths) {
    const auto pins = SerialPortList::parsePins(
        " COM5=/dev/pts/7 ,com6=/dev/ttyUSB3,COM0=/dev/a,COM256=/dev/b,COM7=relative,COMX=/dev/c,"
        "LPT1=/dev/d,COM8,COM5=/dev/other,COM12 = /dev/ttyS4");
    EXPECT_EQ(pins, (QMap<int, QString>{{5, "/dev/pts/7"}, {6, "/dev/ttyUSB3"}, {12, "/dev/ttyS4"}}));
}

// A folder laid out as /sys/class/tty: each terminal a folder, its device a link to a device
// folder, the device's driver a link to a driver folder.
TEST(SerialPortList, SystemPortsAreTheTerminalsWithASerialDeviceBehindThem) {
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    QDir root(sys.path());
    for (const char *driver : {"drivers/serial8250", "drivers/ftdi_sio", "drivers/uart-pl011"})
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(driver)));
    const auto terminal = [&](const QString &name, const char *driver) {
        ASSERT_TRUE(root.mkpath("class/tty/" + name));
        if (driver == nullptr)
            return;
        const QString device = root.filePath("devices/" + name);
        ASSERT_TRUE(root.mkpath(device));
        ASSERT_TRUE(QFile::link(root.filePath(QString::fromLatin1(driver)), device + "/driver"));
        ASSERT_TRUE(QFile::link(device, root.filePath("class/tty/" + name + "/device")));
    };
    terminal("tty1", nullptr);
    terminal("ptmx", nullptr);
    terminal("rfcomm0", nullptr);
    terminal("ttyGS0", nullptr);
    terminal("ttyUSB0", "drivers/ftdi_sio");
    terminal("ttyAMA0", "drivers/uart-pl011");
    // No such device node here: a slot whose UART cannot be asked is an empty slot.
    terminal("ttyS99", "drivers/serial8250");

    EXPECT_EQ(SerialPortList::systemPortsIn(root.filePath("class/tty")),
              (QStringList{"/dev/rfcomm0", "/dev/ttyAMA0", "/dev/ttyGS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(SerialPortList::systemPortsIn(root.filePath("no-such-folder")), QStringList());
}

TEST(SerialPortList, PortNamesGiveTheirNumber) {
    EXPECT_EQ(SerialPortList::numberFromName("COM3"), 3);
    EXPECT_EQ(SerialPortList::numberFromName(" com12 "), 12);
    EXPECT_EQ(SerialPortList::numberFromName("COM"), 0);
    EXPECT_EQ(SerialPortList::numberFromName("COM1x"), 0);
    EXPECT_EQ(SerialPortList::numberFromName("/dev/ttyS0"), 0);
    EXPECT_EQ(SerialPortList::numberFromName("CoM999999999"), 999999999);
    EXPECT_EQ(SerialPortList::numberFromName("COM1234567890"), 0);
    EXPECT_EQ(SerialPortList::numberFromName("COM 3"), 0);
    EXPECT_EQ(SerialPortList::numberFromName("XCOM3"), 0);
    EXPECT_EQ(SerialPortList::numberFromName("COM-3"), 0);
    EXPECT_EQ(SerialPortList::numberFromName(""), 0);
}

// A pseudo-terminal pinned as COM5 through the environment, as the tests of the links use it.
TEST(SerialPortList, PinnedPseudoTerminalIsListedUnderItsNumber) {
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->isOpen());
    const QString slave = pty->slavePath();
    const QByteArray old = qgetenv(SerialPortList::kPinsVariable);
    qputenv(SerialPortList::kPinsVariable, ("COM5=" + slave).toLocal8Bit());

    bool listed = false;
    for (const Port &port : SerialPortList::presentPorts()) {
        if (port.number == 5) {
            listed = true;
            EXPECT_EQ(port.path, slave);
            EXPECT_EQ(port.deviceName, slave.mid(5));
        }
        EXPECT_TRUE(port.number == 5 || port.path != slave);
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(SerialPortList::pathOf(5), slave);
    EXPECT_EQ(SerialPortList::numberOf(slave), 5);

    pty.reset();
    EXPECT_EQ(SerialPortList::pathOf(5), slave); // still answered once gone; opening it will fail
    qputenv(SerialPortList::kPinsVariable, old);
}

// The list read in the background at start-up is what the first read on the user-interface thread
// gets: the same ports as a read of its own (another thread always reads afresh), with the pins
// applied when it is taken.  Starting twice, from any thread, and a pass of the event loop between
// start and read change nothing.
TEST(SerialPortList, ListReadAtStartUpIsTheListOfADirectRead) {
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    const QByteArray old = qgetenv(SerialPortList::kPinsVariable);
    const auto direct = [] {
        return describe(std::async(std::launch::async, SerialPortList::presentPorts).get()).toStdString();
    };
    struct Case {
        const char *what;
        bool passBetween;
    };
    for (const Case &c : {Case{"taken at once", false}, Case{"after a pass of the event loop", true}}) {
        SCOPED_TRACE(c.what);
        QCoreApplication::processEvents(); // a pass of its own: the next read on this thread lists anew
        qputenv(SerialPortList::kPinsVariable, "COM2=/dev/no-such-port");
        SerialPortList::StartReading();
        std::async(std::launch::async, SerialPortList::StartReading).get();
        SerialPortList::StartReading();
        qputenv(SerialPortList::kPinsVariable, ("COM2=" + pty.slavePath()).toLocal8Bit());
        if (c.passBetween)
            QCoreApplication::processEvents();
        const QList<Port> ports = SerialPortList::presentPorts();
        EXPECT_EQ(describe(ports).toStdString(), direct());
        EXPECT_TRUE(std::any_of(ports.begin(), ports.end(), [&](const Port &p) {
            return p.number == 2 && p.path == pty.slavePath();
        })) << describe(ports).toStdString();
    }
    qputenv(SerialPortList::kPinsVariable, old);
}

} // namespace
