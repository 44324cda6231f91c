#include "platform/typed_address.h"

#include <QList>

IpAddress ParseTypedAddress(QStringView text) {
    const QList<QStringView> parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return {};
    std::uint32_t address = 0;
    for (const QStringView part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return {};
        std::uint32_t value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return {};
            value = value * 10 + std::uint32_t(c.unicode() - u'0');
        }
        if (value > 255)
            return {};
        address = address << 8 | value;
    }
    return IpAddress(address);
}
