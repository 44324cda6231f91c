#include "switcher/network/ipv4_text.h"

std::optional<std::uint32_t> ParseIpv4Text(QStringView text) {
    std::uint32_t address = 0;
    int octets = 0;
    qsizetype i = 0;
    while (octets < 4) {
        if (octets > 0) {
            if (i >= text.size() || text[i] != u'.')
                return std::nullopt;
            ++i;
        }
        unsigned value = 0;
        int digits = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 4; ++i, ++digits)
            value = value * 10 + unsigned(text[i].unicode() - u'0');
        // A leading zero would read as octal elsewhere ("010" is 8 to inet_addr): refused.
        const bool leadingZero = digits > 1 && text[i - digits] == u'0';
        if (digits == 0 || digits > 3 || value > 255 || leadingZero)
            return std::nullopt;
        address = address << 8 | value;
        ++octets;
    }
    if (i != text.size())
        return std::nullopt;
    return address;
}

QString Ipv4Text(std::uint32_t address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}
