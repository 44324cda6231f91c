#pragma once
// An IPv4 host address: the value the sockets, the settings pages and the device search pass
// around.  A default-made address is null (no address), which differs from the any-address
// 0.0.0.0.
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>

class IpAddress {
  public:
    constexpr IpAddress() = default;
    constexpr explicit IpAddress(std::uint32_t ipv4) : m_value(ipv4), m_null(false) {}

    static constexpr IpAddress any() { return IpAddress(0u); }
    static constexpr IpAddress localHost() { return IpAddress(0x7F000001u); }
    static constexpr IpAddress broadcast() { return IpAddress(0xFFFFFFFFu); }

    /// The address a text names; null when it names none.  Blanks around it are ignored.  The
    /// text is one to four parts split by ".", each an unsigned number in C notation (decimal,
    /// octal after a leading 0, hexadecimal after 0x, an optional "+"); every part but the last
    /// is one byte and the last fills the remaining bytes, so "127.1" is 127.0.0.1 and
    /// "010.0.0.1" is 8.0.0.1.  IPv6 texts are refused.
    static IpAddress parse(QStringView text);

    bool isNull() const { return m_null; }
    /// The address in host byte order; 0 when null.
    std::uint32_t toIPv4() const { return m_value; }
    /// 127.0.0.0/8.
    bool isLoopback() const { return !m_null && (m_value >> 24) == 127; }
    /// Whether both are addresses with the same bits under mask (e.g. 0xFFFFFF00).
    bool sameSubnet(IpAddress other, std::uint32_t mask) const {
        return !m_null && !other.m_null && (m_value & mask) == (other.m_value & mask);
    }

    /// "10.1.2.3"; empty when null.
    QString toString() const;

    friend constexpr bool operator==(IpAddress, IpAddress) = default;
    /// Null first, then by the address's number.
    friend constexpr std::strong_ordering operator<=>(IpAddress a, IpAddress b) {
        if (a.m_null != b.m_null)
            return a.m_null ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.m_value <=> b.m_value;
    }

  private:
    std::uint32_t m_value = 0;
    bool m_null = true;
};
