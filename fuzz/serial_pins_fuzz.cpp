// The pin list of VELTARO_SERIAL_PORTS ("COM3=/dev/ttyUSB0,COM4=/dev/serial/by-id/..."): any text.
// Every pin kept has a number 1..255 and an absolute path, and the first entry of a number wins.
#include "platform/serial_port_list.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false")); // one line per bad entry
        return true;
    }();
    Q_UNUSED(quiet)
    const QString list = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QMap<int, QString> pins = SerialPortList::parsePins(list);
    if (pins.size() > list.count(u'='))
        std::abort();
    for (auto it = pins.begin(); it != pins.end(); ++it) {
        if (it.key() < 1 || it.key() > 255 || !it.value().startsWith(u'/') || !list.contains(it.value()))
            std::abort();
    }
    return 0;
}
