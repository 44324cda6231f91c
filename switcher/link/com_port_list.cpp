/*
 * Lists the present serial ports as "COMn" names in a combo box and converts between those names
 * and device paths. SerialPortList supplies the ports and the conversions, and no state is kept
 * here between calls.
 */
#include "switcher/link/com_port_list.h"

#include "platform/serial_port_list.h"

#include <QComboBox>

namespace {

constexpr int kNoPortNumbers = 10; // "COM1" to "COM10" when no port is found

} // namespace

QString FillComPortList(QComboBox *combo, const QString &lastOpened, const QString &noPortText) {
    if (!combo)
        return QString();
    combo->clear();
    const QList<SerialPortList::Port> ports = SerialPortList::presentPorts();
    if (ports.isEmpty()) {
        for (int n = 1; n <= kNoPortNumbers; ++n)
            combo->addItem(QStringLiteral("COM%1").arg(n));
        // Adding the first item to an empty combo box makes it current, so the selection is taken
        // back; the placeholder shows only while the index is -1.
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(noPortText);
        return QString();
    }
    for (const SerialPortList::Port &port : ports)
        combo->addItem(QStringLiteral("COM%1").arg(port.number));
    // MatchFixedString ignores case. With COM3 and COM7 listed, a lastOpened of "COM5" gives -1
    // and so index 1, COM7.
    const int opened = combo->findText(lastOpened, Qt::MatchFixedString);
    // A port the machine no longer has (or none stored yet) leaves the last port listed chosen.
    combo->setCurrentIndex(opened >= 0 ? opened : combo->count() - 1);
    return combo->currentText();
}

QString ComPortPath(const QString &name) {
    const QString path = SerialPortList::pathOf(SerialPortList::numberFromName(name));
    return path.isEmpty() ? name : path;
}

QString ComPortName(const QString &path) {
    const int number = SerialPortList::numberOf(path);
    return number > 0 ? QStringLiteral("COM%1").arg(number) : path;
}

QString ChosenPortPath(const QString &lastOpenedPath) {
    const QList<SerialPortList::Port> ports = SerialPortList::presentPorts();
    for (const SerialPortList::Port &port : ports) {
        if (port.path == lastOpenedPath)
            return port.path;
    }
    return ports.isEmpty() ? QString() : ports.last().path;
}
