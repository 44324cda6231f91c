// Why our own list and not Qt's serial-port module: measured side by side, a listing read from
// /sys takes about 6 ms where the module's took 150 ms, and the programs map 0.3 to 0.4 MB less.
#include "platform/serial_port_list.h"

#include "platform/posix_fd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

Q_LOGGING_CATEGORY(lcPortList, "veltaro.platform.serialports")

namespace SerialPortList {

namespace {

constexpr int kHighestPinnedNumber = 255;

// Sort key of a device: group (ttyUSB, ttyACM, ttyS, rest), name stem, number at its end, name.
struct DeviceOrder {
    int group;
    QString stem;
    long long number;
    QString name;

    bool operator<(const DeviceOrder &other) const {
        return std::tie(group, stem, number, name) <
               std::tie(other.group, other.stem, other.number, other.name);
    }
};

// The length of the run of decimal digits that ends text.
qsizetype trailingDigits(QStringView text) {
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n].isDigit())
        ++n;
    return n;
}

DeviceOrder orderOf(const QString &path) {
    const QString name = deviceNameOf(path);
    const qsizetype digitCount = trailingDigits(name);
    const QString stem = name.left(name.size() - digitCount);
    const QString digits = name.right(std::min<qsizetype>(digitCount, 15)); // keeps the number inside 64 bits
    const long long number = digits.isEmpty() ? -1 : digits.toLongLong();
    int group = 3;
    if (stem == QLatin1String("ttyUSB"))
        group = 0;
    else if (stem == QLatin1String("ttyACM"))
        group = 1;
    else if (stem == QLatin1String("ttyS"))
        group = 2;
    return {group, stem, number, name};
}

// A legacy 8250 UART slot is a port only when a UART answers in it: an empty slot reports its type
// as unknown.
bool isFitted8250(const QString &path) {
    const Posix::UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    serial_struct info{};
    return fd.valid() && ::ioctl(fd.get(), TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
}

// Terminals without a device behind them that are serial links all the same: Bluetooth RFCOMM,
// tty0tty null-modem pairs and USB gadget serial functions.
bool isDevicelessSerial(const QString &name) {
    return name.startsWith(QLatin1String("rfcomm")) || name.startsWith(QLatin1String("tnt")) ||
           name.startsWith(QLatin1String("ttyGS"));
}

QStringList listSystemPorts() {
    return systemPortsIn(QStringLiteral("/sys/class/tty"));
}

// The list StartReading reads in the background.  The worker runs in the global thread pool, which
// the application object waits for when it goes, so no read outlives the libraries it uses.
struct EarlyRead {
    std::mutex lock;
    std::future<QStringList> list;          // valid while a list read so waits to be taken
    std::packaged_task<QStringList()> task; // the read, until the worker takes it
};

EarlyRead &earlyRead() {
    static EarlyRead read;
    return read;
}

// The worker's part: the read is taken through the lock, the one thing both threads share.
void readEarly() {
    std::packaged_task<QStringList()> task;
    {
        const std::lock_guard lock(earlyRead().lock);
        task = std::move(earlyRead().task);
    }
    if (task.valid())
        task();
}

// The list read in the background (waiting for the worker if need be), once; nothing when none was
// started or it was taken or dropped.
std::optional<QStringList> takeEarlyRead() {
    std::future<QStringList> list;
    {
        const std::lock_guard lock(earlyRead().lock);
        list = std::exchange(earlyRead().list, {});
    }
    if (!list.valid())
        return std::nullopt;
    return list.get();
}

// The system's serial devices.  Listing them reads the whole device tree, and a window that fills
// its port lists asks several times in a row: on the user-interface thread the list is read once
// per pass of its event loop, the first time from the background read of the start-up when there
// is one.
QStringList systemPorts() {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return listSystemPorts();
    static QStringList listed;
    static bool fresh = false;
    if (!fresh) {
        std::optional<QStringList> early = takeEarlyRead();
        listed = early ? std::move(*early) : listSystemPorts();
        fresh = true;
        QMetaObject::invokeMethod(
            application, [] { fresh = false; }, Qt::QueuedConnection);
    }
    return listed;
}

bool pathExists(const QString &path) {
    return QFileInfo::exists(path);
}

bool sameDevice(const QString &a, const QString &b) {
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QList<Port> currentPorts() {
    return numberPorts(systemPorts(), parsePins(qEnvironmentVariable(kPinsVariable)), pathExists, sameDevice);
}

} // namespace

QString deviceNameOf(const QString &path) {
    const QString dev = QStringLiteral("/dev/");
    return path.startsWith(dev) ? path.mid(dev.size()) : path;
}

int numberFromName(const QString &name) {
    // "COM" in any case and one to nine digits.  Plain string tests: the regular-expression engine
    // would be paged in for this one test at every start.
    const QString text = name.trimmed();
    const QLatin1String com("COM");
    const qsizetype digitCount = text.size() - com.size();
    if (digitCount < 1 || digitCount > 9 || !text.startsWith(com, Qt::CaseInsensitive) ||
        trailingDigits(text) != digitCount)
        return 0;
    return text.mid(com.size()).toInt();
}

QStringList systemPortsIn(const QString &ttyClassFolder) {
    QStringList paths;
    const QDir ttys(ttyClassFolder);
    for (const QString &name :
         ttys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = QStringLiteral("/dev/") + name;
        const QFileInfo device(ttys.filePath(name + QStringLiteral("/device")));
        if (!device.exists()) {
            if (isDevicelessSerial(name))
                paths.append(path);
            continue;
        }
        const QString driver = QFileInfo(device.filePath() + QStringLiteral("/driver")).symLinkTarget();
        if (QFileInfo(driver).fileName() == QLatin1String("serial8250") && !isFitted8250(path))
            continue;
        paths.append(path);
    }
    return paths;
}

QMap<int, QString> parsePins(const QString &pinList) {
    QMap<int, QString> pins;
    for (const QString &entry : pinList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const int number = eq < 0 ? 0 : numberFromName(entry.left(eq));
        const QString path = eq < 0 ? QString() : entry.mid(eq + 1).trimmed();
        if (number < 1 || number > kHighestPinnedNumber || !path.startsWith(QLatin1Char('/'))) {
            qCWarning(lcPortList) << kPinsVariable << "entry ignored:" << entry.trimmed();
            continue;
        }
        if (!pins.contains(number))
            pins.insert(number, path);
    }
    return pins;
}

QList<Port> numberPorts(const QStringList &present,
                        const QMap<int, QString> &pins,
                        const std::function<bool(const QString &)> &exists,
                        const std::function<bool(const QString &, const QString &)> &sameFile) {
    QStringList automatic;
    for (const QString &path : present) {
        const bool pinned =
            std::any_of(pins.begin(), pins.end(), [&](const QString &p) { return sameFile(p, path); });
        if (!pinned && !automatic.contains(path))
            automatic.append(path);
    }
    std::sort(automatic.begin(), automatic.end(), [](const QString &a, const QString &b) {
        return orderOf(a) < orderOf(b);
    });

    QList<Port> ports;
    for (auto it = pins.begin(); it != pins.end(); ++it) {
        if (exists(it.value()))
            ports.append({it.key(), it.value(), deviceNameOf(it.value())});
    }
    int number = 0;
    for (const QString &path : automatic) {
        do
            ++number;
        while (pins.contains(number));
        ports.append({number, path, deviceNameOf(path)});
    }
    std::sort(ports.begin(), ports.end(), [](const Port &a, const Port &b) { return a.number < b.number; });
    return ports;
}

void StartReading() {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    {
        const std::lock_guard lock(earlyRead().lock);
        if (earlyRead().list.valid())
            return;
        earlyRead().task = std::packaged_task<QStringList()>(listSystemPorts);
        std::future<QStringList> list = earlyRead().task.get_future();
        if (!QThreadPool::globalInstance()->tryStart([] { readEarly(); })) {
            earlyRead().task = {};
            return; // no worker to be had: the first read lists the ports itself
        }
        earlyRead().list = std::move(list);
    }
    // A list still untaken when the event loop runs is older than what a read then expects.
    // Dropping it does not wait for the worker.
    QMetaObject::invokeMethod(
        application,
        [] {
            const std::lock_guard lock(earlyRead().lock);
            earlyRead().list = {};
        },
        Qt::QueuedConnection);
}

QList<Port> presentPorts() {
    return currentPorts();
}

QString pathOf(int number) {
    const QMap<int, QString> pins = parsePins(qEnvironmentVariable(kPinsVariable));
    if (pins.contains(number))
        return pins.value(number);
    for (const Port &port : currentPorts()) {
        if (port.number == number)
            return port.path;
    }
    return {};
}

int numberOf(const QString &path) {
    const QMap<int, QString> pins = parsePins(qEnvironmentVariable(kPinsVariable));
    for (auto it = pins.begin(); it != pins.end(); ++it) {
        if (sameDevice(it.value(), path))
            return it.key();
    }
    for (const Port &port : currentPorts()) {
        if (sameDevice(port.path, path))
            return port.number;
    }
    return 0;
}

} // namespace SerialPortList
