#pragma once
// COMPortDetect: the list of serial ports with the device behind each, read through the
// registry readers (Windows_Registry), for the port choices of the settings.  User-interface
// thread only.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace COMPortDetect {

struct ComPortEntry {
    qint32 Number = 0; ///< the n of "COMn", 1..63
    QString Device;    ///< last part of the registry value's name
};

struct State {
    QList<ComPortEntry> gComPortList{ComPortEntry()}; ///< element 0 empty, ports in 1..n
};
State &state();
void ResetState();

/// Rebuilds gComPortList from the serial-port key, in the order the key lists its values.
void ListComPorts();

/// Appends the port a registry value names, when its text is "COM" (any case) and a number in
/// 1..63; returns whether it did.
bool AddPort(const QString &valueName, const QString &valueText);

/// The device part of a value name: after its last "\", else after its first ":", else the whole
/// name.
QString DevicePart(const QString &valueName);

} // namespace COMPortDetect
