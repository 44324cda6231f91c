#pragma once
// The serial ports of this machine under the numbers the programs store ("COM5" is port 5).
//
// Present ports (see systemPortsIn) are numbered 1, 2, 3 ... in a stable order: ttyUSB*, then
// ttyACM*, then ttyS*, then the rest, each group by the number in the device name (ttyUSB2 before
// ttyUSB10).  The environment variable VELTARO_SERIAL_PORTS pins numbers to any
// path and wins over that numbering:
//
//     VELTARO_SERIAL_PORTS="COM5=/dev/pts/7,COM6=/dev/serial/by-id/usb-FTDI-if00"
//
// A pinned path is taken out of the automatic numbering (also when it is a link to a present
// port), and the automatic numbering skips the pinned numbers, so every present port keeps a
// number.  A pinned port is listed while its path exists; pathOf answers it even when it does not
// (opening it then fails with a clear error).
//
// Any thread may call these.  The system's list is read afresh on every call, except on the
// user-interface thread, which reads it once per pass of its event loop; its first read takes the
// list StartReading read in the background while the program built its windows.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace SerialPortList {

inline constexpr const char *kPinsVariable = "VELTARO_SERIAL_PORTS";

struct Port {
    int number = 0;     ///< the n of "COMn", 1 and up
    QString path;       ///< device path, e.g. "/dev/ttyUSB0"
    QString deviceName; ///< path without "/dev/", e.g. "ttyUSB0", "pts/7"
};

/// Starts reading the system's port list on a worker thread, for the first read on the
/// user-interface thread to take (it waits for the worker when that has not finished).  A program
/// whose windows list the ports while they are built calls it first thing in its start-up, so that
/// listing them does not hold up the first paint.  The list read is that of the start-up: the first
/// pass of the event loop drops it when no read took it.  Does nothing without an application
/// object, or while a list read so is waiting to be taken.
void StartReading();

/// Present ports, in rising number order.
QList<Port> presentPorts();

/// Device path of port `number`, or an empty text when there is none.
QString pathOf(int number);

/// Number of the port with this path (a link to it counts; pins first), or 0 when it has none.
int numberOf(const QString &path);

/// The n of a port name "COMn" (any letter case, blanks around ignored); 0 when not a port name.
int numberFromName(const QString &name);

/// The text after "/dev/", or the whole path for a path elsewhere.
QString deviceNameOf(const QString &path);

/// Parses the pin list of VELTARO_SERIAL_PORTS.  Entries that are not "COMn=<absolute path>" with
/// n in 1..255 are ignored (and logged); for a number pinned twice the first entry counts.
QMap<int, QString> parsePins(const QString &pinList);

/// The serial devices of a folder laid out as /sys/class/tty, as "/dev/<name>" paths in name
/// order: the terminals with a device behind them (consoles and pseudo-terminals have none), an
/// 8250 UART slot only when a UART is fitted in it, and, without a device, Bluetooth RFCOMM
/// (rfcomm*), null-modem (tnt*) and USB gadget (ttyGS*) terminals.  The system's list is that of
/// "/sys/class/tty".
QStringList systemPortsIn(const QString &ttyClassFolder);

/// The numbering itself: `present` as the system lists the ports (any order), `pins` from
/// parsePins, `exists` tells whether a pinned path is there, `sameFile` whether two paths name the
/// same device.  Result in rising number order.
QList<Port> numberPorts(const QStringList &present,
                        const QMap<int, QString> &pins,
                        const std::function<bool(const QString &)> &exists,
                        const std::function<bool(const QString &, const QString &)> &sameFile);

} // namespace SerialPortList
