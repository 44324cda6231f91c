#pragma once
// The serial-port lists of the pages that open the serial link (the Switch page, the Firmware
// upgrade page): present ports as "COMn", and the device path of a chosen name.
//
// User-interface thread only, except ChosenPortPath.
#include <QString>

class QComboBox;

/// FillComPortList: the present ports as "COMn"; the last opened one is selected when it is among
/// them, else the last listed.  Without any port the list offers COM1 to COM10, selects none and
/// shows noPortText.  Returns the selected name, empty without a port.
QString FillComPortList(QComboBox *combo, const QString &lastOpened, const QString &noPortText);

/// The device path of a port name ("COM7"), or the name itself when it has none.
QString ComPortPath(const QString &name);

/// Any thread: the name of a device path as the lists show it ("COM7"), or the path itself when
/// the machine gives it no number.
QString ComPortName(const QString &path);

/// Any thread: the device path of the port the serial link opens when none was selected: the one
/// opened last (a path) while the machine has it, else the last listed, as FillComPortList
/// selects; empty when the machine has no serial port.
QString ChosenPortPath(const QString &lastOpenedPath);
