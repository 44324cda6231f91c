/*
 * Converts text to and from its stored hex form by XOR with one position-dependent mask, so
 * decoding undoes encoding only under the same key, which DecodeText takes from the shared state
 * and EncodeText from its argument.
 */
#include "common/bas_dunce2.h"

#include "platform/ansi_codepage.h"

#include <QByteArray>

namespace basDunce2 {

namespace {

constexpr qsizetype kGroupDigits = 4;

quint8 maskOf(qsizetype i, QStringView key) {
    const quint8 keyByte = key.isEmpty() ? 0 : quint8(key[i % key.size()].unicode() & 0xFF);
    return quint8(keyByte ^ quint8((i * 29 + 7) & 0xFF));
}

} // namespace

State &state() {
    static State s;
    return s;
}

void ResetState() {
    state() = State();
}

QString DecodeText(QStringView stored) {
    const QStringView key = state().gDecodeKey;
    QByteArray bytes;
    bytes.reserve(stored.size() / kGroupDigits);
    for (qsizetype i = 0; (i + 1) * kGroupDigits <= stored.size(); ++i) {
        bool ok = false;
        const uint value = stored.mid(i * kGroupDigits, kGroupDigits).toUInt(&ok, 16);
        // A bad group still yields one byte, so the characters after it keep their positions.
        bytes.append(ok ? char(quint8((value >> 4) & 0xFF) ^ maskOf(i, key)) : '?');
    }
    return Ansi::decode(bytes);
}

QString EncodeText(QStringView plain, QStringView key) {
    const QByteArray bytes = Ansi::encode(plain);
    QString stored;
    stored.reserve(bytes.size() * kGroupDigits);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Without a key, "A" (0x41) at i = 0 becomes 0x41 ^ 7 = 0x46 and is stored as "5460";
        // decoding drops the outer two digits.
        const uint value = (uint(quint8(bytes[i]) ^ maskOf(i, key)) << 4) | uint((i * 7) & 0xF) |
                           (uint((i * 3 + 5) & 0xF) << 12);
        stored += QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    }
    return stored;
}

} // namespace basDunce2
