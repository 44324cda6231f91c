/*
 * Fills gComPortList from the values of the registry's serial-port key: ListComPorts empties the
 * list, reads each value and lets AddPort decide whether its text names a usable port.
 */
#include "common/com_port_detect.h"

#include "common/qvo_add.h"
#include "common/windows_registry.h"

namespace COMPortDetect {

namespace {
constexpr qint32 kHighestPort = 63;
}

State &state() {
    static State s;
    return s;
}

void ResetState() {
    state() = State();
}

QString DevicePart(const QString &valueName) {
    // "\Device\Serial0" gives "Serial0"; the colon counts only in a name without a backslash.
    const qsizetype backslash = valueName.lastIndexOf(QLatin1Char('\\'));
    if (backslash >= 0)
        return valueName.mid(backslash + 1);
    const qsizetype colon = valueName.indexOf(QLatin1Char(':'));
    return colon >= 0 ? valueName.mid(colon + 1) : valueName;
}

bool AddPort(const QString &valueName, const QString &valueText) {
    if (valueText.left(3).toUpper() != QLatin1String("COM"))
        return false;
    const qint32 number = Qvo_add::ValLong(QStringView(valueText).mid(3));
    // COM1 to COM63 pass; COM0 and COM64 are refused and leave the list as it was.
    if (number < 1 || number > kHighestPort)
        return false;
    state().gComPortList.append({number, DevicePart(valueName)});
    return true;
}

void ListComPorts() {
    ResetState();
    const QString key = QString::fromLatin1(Windows_Registry::kSerialCommKey);
    Windows_Registry::EnumValues(Windows_Registry::RootKey::LocalMachine, key);
    // A copy of the list, so the loop does not depend on what ReadValue does to the registry
    // module's state.
    const QStringList names = Windows_Registry::state().gRegValueNames;
    for (qsizetype i = 1; i < names.size(); ++i)
        AddPort(names[i],
                Windows_Registry::ReadValue(Windows_Registry::RootKey::LocalMachine, key, names[i]));
}

} // namespace COMPortDetect
