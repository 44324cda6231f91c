#include "platform/ip_address.h"
#include "platform/typed_address.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace {

// A new row must suit Qt as well: TableMatchesQHostAddress expects QHostAddress to accept, refuse
// and format the text just as the row says.
struct ParseCase {
    const char16_t *text;
    const char *address; // the address it names; nullptr: refused
};

// What the settings and the command lines take as an address.
const ParseCase kParseCases[] = {
    {u"10.0.0.1", "10.0.0.1"},
    {u"0.0.0.0", "0.0.0.0"},
    {u"255.255.255.255", "255.255.255.255"},
    // blanks around the address, never inside it
    {u" 10.0.0.1", "10.0.0.1"},
    {u"10.0.0.1 \t\r\n", "10.0.0.1"},
    {u"\u00A01.2.3.4\u2003", "1.2.3.4"},
    {u" 10 .0.0.1", nullptr},
    {u"1.2.3.4 5", nullptr},
    {u"  ", nullptr},
    {u"", nullptr},
    // fewer than four parts: the last fills the remaining bytes
    {u"127.1", "127.0.0.1"},
    {u"1.2.3", "1.2.0.3"},
    {u"1.2.65535", "1.2.255.255"},
    {u"1.2.65536", nullptr},
    {u"1.16777215", "1.255.255.255"},
    {u"1.16777216", nullptr},
    {u"4294967295", "255.255.255.255"},
    {u"4294967296", nullptr},
    {u"0", "0.0.0.0"},
    {u"99999999999999999999", nullptr},
    // leading zeros make a part octal, 0x hexadecimal
    {u"010.000.000.001", "8.0.0.1"},
    {u"192.168.001.010", "192.168.1.8"},
    {u"10.0.0.01", "10.0.0.1"},
    {u"00", "0.0.0.0"},
    {u"08", nullptr},
    {u"08.0.0.1", nullptr},
    {u"0377.0377.0377.0377", "255.255.255.255"},
    {u"0400.0.0.1", nullptr},
    {u"037777777777", "255.255.255.255"},
    {u"0x0a.0.0.1", "10.0.0.1"},
    {u"0X1f", "0.0.0.31"},
    {u"1.2.3.0xff", "1.2.3.255"},
    {u"1.2.3.0xfff", nullptr},
    {u"0x", nullptr},
    {u"00x1", nullptr},
    {u"0xg", nullptr},
    {u"000000000000000000000000000001.1.1.1", "1.1.1.1"},
    // signs
    {u"+1.0.0.0", "1.0.0.0"},
    {u"1.2.3.+4", "1.2.3.4"},
    {u"++1", nullptr},
    {u"+ 1", nullptr},
    {u"-1.0.0.0", nullptr},
    {u"1.2.3.-0", nullptr},
    // malformed
    {u"256.0.0.1", nullptr},
    {u"1.2.3.256", nullptr},
    {u"1.2.3.4.5", nullptr},
    {u"10.0.0.1.", nullptr},
    {u".1.2.3", nullptr},
    {u"10..0.1", nullptr},
    {u".", nullptr},
    {u"1.2.3.4/24", nullptr},
    {u"1.2.3.4:80", nullptr},
    {u"1e1.0.0.1", nullptr},
    {u"a.b.c.d", nullptr},
    {u"localhost", nullptr},
    {u"\uFF11.2.3.4", nullptr}, // a full-width digit
    {u"10_.0__.0__.1__", nullptr},
    // IPv6 is not an IPv4 address
    {u"::1", nullptr},
    {u"::ffff:10.0.0.1", nullptr},
    {u"fe80::1%lo", nullptr},
};

TEST(IpAddress, ParsesAndFormatsAsTheSettingsTakeAddresses) {
    for (const ParseCase &c : kParseCases) {
        const QString text = QString::fromUtf16(c.text);
        const IpAddress address = IpAddress::parse(text);
        // A refused text shows only as a null address. Such a row ends here, since the checks
        // below need an expected text.
        if (!c.address) {
            EXPECT_TRUE(address.isNull()) << text.toStdString() << " -> " << address.toString().toStdString();
            continue;
        }
        EXPECT_FALSE(address.isNull()) << text.toStdString();
        EXPECT_EQ(address.toString(), QString::fromLatin1(c.address)) << text.toStdString();
        // the formatted text reads back as the same address
        EXPECT_EQ(IpAddress::parse(address.toString()), address) << text.toStdString();
    }
}

// Keeps the table honest against Qt's own parser, so a text that one of the two accepts and the
// other refuses fails here or in the test above.
TEST(IpAddress, TableMatchesQHostAddress) {
    for (const ParseCase &c : kParseCases) {
        const QString text = QString::fromUtf16(c.text);
        const QHostAddress qt(text);
        // QHostAddress also reads IPv6, so being non-null is not enough: "::1" is a valid address
        // to Qt but has to count as refused here.
        const bool ipv4 = !qt.isNull() && qt.protocol() == QAbstractSocket::IPv4Protocol;
        EXPECT_EQ(ipv4, c.address != nullptr) << text.toStdString();
        if (ipv4) {
            EXPECT_EQ(qt.toString(), QString::fromLatin1(c.address)) << text.toStdString();
        }
    }
}

TEST(IpAddress, NullDiffersFromTheAnyAddress) {
    const IpAddress null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.toString(), QString());
    EXPECT_EQ(null.toIPv4(), 0u);
    EXPECT_NE(null, IpAddress::any());
    EXPECT_FALSE(IpAddress::any().isNull());
    // Null sorts before the lowest real address, so the two do not fall together in sorted data.
    EXPECT_LT(null, IpAddress::any());
    EXPECT_LT(IpAddress::parse(u"9.255.255.255"), IpAddress::parse(u"10.0.0.0"));
    EXPECT_EQ(IpAddress::localHost().toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(IpAddress::broadcast().toString(), QStringLiteral("255.255.255.255"));
    // The highest byte is the first part: 0x0A, 0x01, 0x02, 0x03 give 10, 1, 2, 3.
    EXPECT_EQ(IpAddress(0x0A010203u).toString(), QStringLiteral("10.1.2.3"));
}

// Stricter than IpAddress::parse in form, as short forms such as 127.1, signs and hexadecimal are
// refused, but leading zeros do not change the base. So 008 is 8 here, though 08 is refused as
// octal there, and 0400 is decimal 400, which is above 255.
TEST(TypedAddress, IsFourDecimalParts) {
    const struct {
        const char16_t *text;
        const char *address; // nullptr: none
    } cases[] = {
        {u"192.168.1.10", "192.168.1.10"},
        {u"192.168.001.010", "192.168.1.10"}, // never octal
        {u"010.000.000.001", "10.0.0.1"},
        {u"008.009.0.1", "8.9.0.1"},
        {u"  10.0.0.1 ", "10.0.0.1"},
        {u"0.0.0.0", "0.0.0.0"},
        {u"255.255.255.255", "255.255.255.255"},
        {u"256.0.0.1", nullptr},
        {u"1.2.3.0400", nullptr},
        {u"0x0a.0.0.1", nullptr},
        {u"+1.2.3.4", nullptr},
        {u"127.1", nullptr},
        {u"1.2.3.4.5", nullptr},
        {u"1..3.4", nullptr},
        {u"1.2.3.", nullptr},
        {u"...", nullptr},
        {u"", nullptr},
        {u"1.2.3.4:80", nullptr},
        {u"\uFF11.2.3.4", nullptr}, // a full-width digit
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const IpAddress address = ParseTypedAddress(text);
        if (!c.address)
            EXPECT_TRUE(address.isNull()) << text.toStdString() << " -> " << address.toString().toStdString();
        else
            EXPECT_EQ(address.toString(), QString::fromLatin1(c.address)) << text.toStdString();
    }
}

TEST(IpAddress, LoopbackAndSubnets) {
    EXPECT_TRUE(IpAddress::parse(u"127.5.5.5").isLoopback());
    EXPECT_FALSE(IpAddress::parse(u"128.0.0.1").isLoopback());
    EXPECT_FALSE(IpAddress().isLoopback());

    const IpAddress device = IpAddress::parse(u"192.168.1.20");
    // The mask is a number with the first part in its highest byte. 0xFFFFFF00 compares the first
    // three parts, so 192.168.1 matches here and differs from 192.168.2 below; 0xFFFF0000 compares
    // only 192.168, and the same pair then matches.
    EXPECT_TRUE(device.sameSubnet(IpAddress::parse(u"192.168.1.7"), 0xFFFFFF00u));
    EXPECT_FALSE(device.sameSubnet(IpAddress::parse(u"192.168.2.7"), 0xFFFFFF00u));
    EXPECT_TRUE(device.sameSubnet(IpAddress::parse(u"192.168.2.7"), 0xFFFF0000u));
    // a null address is on no subnet, not even under an empty mask
    EXPECT_FALSE(device.sameSubnet(IpAddress(), 0u));
    // Under mask 0 any two numbers agree, so null has to be ruled out apart from the masked
    // comparison, even against another null.
    EXPECT_FALSE(IpAddress().sameSubnet(IpAddress(), 0u));
}

} // namespace
