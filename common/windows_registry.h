#pragma once
// Windows_Registry: the registry readers of the programs.  This system has no registry; the one
// key the programs read, the list of serial ports under HKEY_LOCAL_MACHINE
// "HARDWARE\DEVICEMAP\SERIALCOMM\", is answered from the serial-port list of platform/: one string
// value per present port, named "\Device\" and the device name ("\Device\ttyUSB0",
// "\Device\pts/7"), holding "COM" and the port's number with a terminating NUL, in rising number
// order.  Every other key is missing.  Key paths are compared without regard to case and a
// trailing "\" is optional, as in the registry.
//
// User-interface thread only (the module state is not locked).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace Windows_Registry {

enum class RootKey { ClassesRoot, CurrentUser, LocalMachine, Users };

/// An open key: positive when open.
using KeyHandle = qint32;

// Status codes, as the registry functions give them.
inline constexpr qint32 kErrorFileNotFound = 2;
inline constexpr qint32 kErrorInvalidHandle = 6;
inline constexpr qint32 kErrorMoreData = 234;
inline constexpr qint32 kErrorNoMoreItems = 259;

// Value types.
inline constexpr qint32 kTypeNone = 0;
inline constexpr qint32 kTypeString = 1;
inline constexpr qint32 kTypeExpandString = 2;
inline constexpr qint32 kTypeBinary = 3;
inline constexpr qint32 kTypeNumber = 4;

/// Characters a value name may have (longer names are cut).
inline constexpr qint32 kValueNameBuffer = 2000;

/// The serial-port key.
inline constexpr const char *kSerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM\\";

struct State {
    QStringList gRegValueNames{QString()}; ///< element 0 empty, names in 1..n
};
State &state();
void ResetState();

/// Opens a key for reading: 0 and the handle, or an error code.
qint32 OpenKey(RootKey root, const QString &subkey, KeyHandle &key);
void CloseKey(KeyHandle key);

/// Fills gRegValueNames with the names of the key's values; 0, or the error of opening the key
/// (then the list stays empty).
qint32 EnumValues(RootKey root, const QString &subkey);

/// The value as text without its terminating NUL; empty when the key or value cannot be read.
QString ReadValue(RootKey root, const QString &subkey, const QString &valueName);

/// Reads a value of an open key into result: a text (NUL included) for the string types, a
/// number for the number type.  0 on success; the error code (result unchanged) when it cannot be
/// read; -1 for any other type (result unchanged).
qint32 QueryValue(KeyHandle key, const QString &valueName, QVariant &result);

/// The text without its last character (empty stays empty).
QString StripNul(const QString &text);

} // namespace Windows_Registry
