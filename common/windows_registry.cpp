/*
 * Answers registry queries for a single key, the one kSerialCommKey names under LocalMachine, from
 * the serial ports present at that moment. OpenKey stores the ports as values under a new handle,
 * QueryValue reads from that snapshot, and CloseKey drops it. EnumValues and ReadValue do the
 * opening and closing themselves. Other keys are reported as not found.
 */
#include "common/windows_registry.h"

#include "platform/serial_port_list.h"

#include <QMap>

namespace Windows_Registry {

namespace {

struct Value {
    QString name;
    qint32 type = kTypeNone;
    QVariant data;
};

// Open keys and the values they held when opened.
QMap<KeyHandle, QList<Value>> &openKeys() {
    static QMap<KeyHandle, QList<Value>> keys;
    return keys;
}

QString normalisedKey(QString subkey) {
    while (subkey.endsWith(QLatin1Char('\\')))
        subkey.chop(1);
    return subkey.toUpper();
}

QList<Value> serialCommValues() {
    QList<Value> values;
    for (const SerialPortList::Port &port : SerialPortList::presentPorts()) {
        // Port 3 gives the data "COM3" followed by a NUL, which StripNul later cuts off.
        values.append({QStringLiteral("\\Device\\") + port.deviceName,
                       kTypeString,
                       QStringLiteral("COM%1").arg(port.number) + QChar(u'\0')});
    }
    return values;
}

// The result points into the list kept for the open key, so it must not be used after that key is
// closed.
const Value *findValue(KeyHandle key, const QString &name) {
    const auto it = openKeys().constFind(key);
    if (it == openKeys().constEnd())
        return nullptr;
    for (const Value &value : *it) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

} // namespace

State &state() {
    static State s;
    return s;
}

void ResetState() {
    state() = State();
}

qint32 OpenKey(RootKey root, const QString &subkey, KeyHandle &key) {
    key = 0;
    if (root != RootKey::LocalMachine || normalisedKey(subkey) != normalisedKey(kSerialCommKey))
        return kErrorFileNotFound;
    static KeyHandle lastHandle = 0;
    // Numbering starts again at 1, so 0 is never handed out and can stand for "no key".
    lastHandle = lastHandle >= 0x7fff0000 ? 1 : lastHandle + 1;
    key = lastHandle;
    openKeys().insert(key, serialCommValues());
    return 0;
}

void CloseKey(KeyHandle key) {
    openKeys().remove(key);
}

qint32 EnumValues(RootKey root, const QString &subkey) {
    QStringList &names = state().gRegValueNames;
    // Set before the key is opened, so a failure leaves just the empty entry at index 0 and no
    // names from an earlier call.
    names = QStringList{QString()};
    KeyHandle key = 0;
    const qint32 status = OpenKey(root, subkey, key);
    if (status != 0)
        return status;
    for (const Value &value : openKeys().value(key))
        names.append(value.name.left(kValueNameBuffer - 1));
    CloseKey(key);
    return 0;
}

QString ReadValue(RootKey root, const QString &subkey, const QString &valueName) {
    KeyHandle key = 0;
    if (OpenKey(root, subkey, key) != 0)
        return {};
    QVariant result;
    const qint32 status = QueryValue(key, valueName, result);
    CloseKey(key);
    if (status != 0)
        return {};
    // Only a string carries a terminating NUL; a number's text keeps all its digits.
    return result.typeId() == QMetaType::QString ? StripNul(result.toString()) : result.toString();
}

qint32 QueryValue(KeyHandle key, const QString &valueName, QVariant &result) {
    // findValue returns null for an unknown handle as well as for an absent name, so the handle is
    // tested first to tell them apart. On failure result is left untouched.
    if (!openKeys().contains(key))
        return kErrorInvalidHandle;
    const Value *value = findValue(key, valueName);
    if (!value)
        return kErrorFileNotFound;
    switch (value->type) {
    case kTypeString:
    case kTypeExpandString:
    case kTypeNumber:
        result = value->data;
        return 0;
    default:
        return -1;
    }
}

QString StripNul(const QString &text) {
    // Cuts the last character without looking at it: "COM3" plus NUL gives "COM3", but a bare
    // "COM3" would give "COM".
    return text.isEmpty() ? text : text.left(text.size() - 1);
}

} // namespace Windows_Registry
