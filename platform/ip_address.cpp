// Why our own address, interface list, name look-up and sockets (this folder) and not Qt Network:
// measured side by side, the programs without Qt Network map 1.4 to 1.5 MB less and reach their
// first drawing tens of milliseconds sooner.
#include "platform/ip_address.h"

#include <arpa/inet.h>

#include <optional>

namespace {

// One part of the text: an unsigned number in C notation, at most max.
std::optional<std::uint32_t> parsePart(QStringView part, std::uint32_t max) {
    if (part.startsWith(u'+'))
        part = part.mid(1);
    int base = 10;
    if (part.size() > 1 && part[0] == u'0' && (part[1] == u'x' || part[1] == u'X')) {
        base = 16;
        part = part.mid(2);
    } else if (part.size() > 1 && part[0] == u'0') {
        base = 8;
        part = part.mid(1);
    }
    if (part.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        int digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        if (digit >= base)
            return std::nullopt;
        value = value * std::uint64_t(base) + std::uint64_t(digit);
        if (value > max)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

} // namespace

IpAddress IpAddress::parse(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    std::uint32_t address = 0;
    int parts = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype dot = text.indexOf(u'.', start);
        const bool last = dot < 0;
        if (++parts > 4)
            return {};
        // The last part fills the bytes the earlier ones left.
        const std::uint32_t max = last ? std::uint32_t(0xFFFFFFFFull >> (8 * (parts - 1))) : 0xFFu;
        const auto value = parsePart(text.mid(start, last ? -1 : dot - start), max);
        if (!value)
            return {};
        if (last)
            return IpAddress(parts == 1 ? *value : address << (8 * (5 - parts)) | *value);
        address = address << 8 | *value;
        start = dot + 1;
    }
}

QString IpAddress::toString() const {
    if (m_null)
        return {};
    in_addr raw{};
    raw.s_addr = htonl(m_value);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &raw, text, sizeof text);
    return QString::fromLatin1(text);
}
