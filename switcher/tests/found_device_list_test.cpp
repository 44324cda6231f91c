/*
 * Checks the path of a found device from the search reply to the row shown, and from the row to
 * the web address opened for it. Rows enter a list that recognises repeated devices and sorts by
 * column while following the selected row. The text parsers are tested apart, since they differ in
 * strictness: MAC text is read leniently, an IPv4 address is taken exactly or refused. The web
 * address depends on that strict reading.
 */
#include "switcher/network/found_device_list.h"
#include "switcher/network/ipv4_text.h"

#include <gtest/gtest.h>

namespace {

FoundDeviceRow Row(const char *name, const char *ip, const char *mac, const char *version = "1") {
    return {QString::fromUtf8(name),
            QString::fromLatin1(ip),
            QString::fromLatin1(mac),
            QString::fromLatin1(version)};
}

QStringList Column(const FoundDeviceList &list, int column) {
    QStringList texts;
    for (const FoundDeviceRow &row : list.rows())
        texts << row.column(column);
    return texts;
}

} // namespace

// A row is known by IP and MAC together, and adding returns the index of the new row or of the one
// already there. A repeat changes nothing in the stored row, not even its name.
TEST(FoundDeviceList, SameDeviceTwiceIsOneRow) {
    FoundDeviceList list;
    EXPECT_EQ(list.AddDeviceListRows(Row("A", "10.0.0.2", "aa bb cc dd ee ff")), 0);
    EXPECT_EQ(list.AddDeviceListRows(Row("B", "10.0.0.3", "11 22 33 44 55 66")), 1);
    EXPECT_EQ(list.AddDeviceListRows(Row("A again", "10.0.0.2", "AA BB CC DD EE FF")), 0)
        << "same IP, MAC differing in case only";
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.rows()[0].name, "A") << "the first row stays as it was";
    EXPECT_EQ(list.AddDeviceListRows(Row("A moved", "10.0.0.9", "aa bb cc dd ee ff")), 2)
        << "the same MAC at another address is a new row";
}

TEST(FoundDeviceList, HeaderClicksSortAndKeepTheSelectedDevice) {
    FoundDeviceList list;
    list.AddDeviceListRows(Row("beta", "10.0.0.3", "02"));
    list.AddDeviceListRows(Row("alpha", "10.0.0.2", "03"));
    list.AddDeviceListRows(Row("gamma", "10.0.0.1", "01"));
    // The state must be kept between clicks: it remembers the last column and direction, which is
    // how a second click on the same column reverses the order.
    DeviceListSortState state;

    // The index passed in is the selected row before sorting, the one returned is its place after:
    // beta goes from 0 to 2 as the highest address, then back to 0 when the order is reversed.
    int selected = list.SortByColumn(FoundDeviceRow::Ip, state, 0); // "beta" was selected
    EXPECT_EQ(Column(list, FoundDeviceRow::Ip), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    EXPECT_EQ(list.row(selected)->name, "beta");
    selected = list.SortByColumn(FoundDeviceRow::Ip, state, selected);
    EXPECT_EQ(Column(list, FoundDeviceRow::Ip), (QStringList{"10.0.0.3", "10.0.0.2", "10.0.0.1"}));
    EXPECT_EQ(list.row(selected)->name, "beta");
    list.SortByColumn(FoundDeviceRow::Name, state, -1);
    EXPECT_EQ(Column(list, FoundDeviceRow::Name), (QStringList{"alpha", "beta", "gamma"}))
        << "another column sorts ascending";
    // With nothing selected, -1 comes back as -1.
    EXPECT_EQ(list.SortByColumn(FoundDeviceRow::Mac, state, -1), -1);
}

// Digits are taken in pairs, six bytes at most, and missing bytes stay 0. A character that is no
// hex digit counts as 0, so "1g" gives 0x10, while a single digit at the end is a value of its
// own: "3" gives 0x03, not 0x30.
TEST(FoundDeviceList, MacTextParsesWithAndWithoutBlanks) {
    const MacAddress mac{0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F};
    const struct {
        const char16_t *text;
        MacAddress bytes;
    } cases[] = {
        {u"1A 2B 3C 4D 5E 6F", mac},
        {u"1A2B3C4D5E6F", mac},
        {u"1a 2b 3c 4d 5e 6f ", mac},
        {u"1A2B3C4D5E6F7788", mac},
        {u"1A 2B 3", {0x1A, 0x2B, 0x03, 0, 0, 0}},
        {u"zz 1g", {0x00, 0x10, 0, 0, 0, 0}},
        {u"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseMacText(c.text), c.bytes) << QString::fromUtf16(c.text).toStdString();
}

TEST(Ipv4Text, OnlyFourDottedOctetsAreAnAddress) {
    const struct {
        const char *text;
        std::optional<std::uint32_t> address;
    } cases[] = {
        {"192.168.0.247", 0xC0A800F7},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xFFFFFFFF},
        {"10.1.1.1", 0x0A010101},
        {"010.1.1.1", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1..3.4", std::nullopt},
        {"1.2.3.0004", std::nullopt},
        {"-1.2.3.4", std::nullopt},
        {"1.2.3.4/evil", std::nullopt},
        {"example.com", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseIpv4Text(QString::fromLatin1(c.text)), c.address) << c.text;
    EXPECT_EQ(Ipv4Text(0xC0A800F7), "192.168.0.247");
}

TEST(FoundDeviceList, WebAddressHoldsOnlyAValidAddress) {
    EXPECT_EQ(BuildDeviceWebAddress(Row("", "192.168.0.247", "")), "http://192.168.0.247");
    EXPECT_EQ(BuildDeviceWebAddress(Row("", "STATIC,192.168.0.247", "")), "http://192.168.0.247")
        << "a row from the device's own report";
    for (const char *bad : {"",
                            "DHCP",
                            "DHCP,010.0.0.1",
                            "evil.example/x",
                            "1.2.3.4@evil.example",
                            "1.2.3.4:8080",
                            "javascript:x"})
        EXPECT_FALSE(BuildDeviceWebAddress(Row("", bad, ""))) << bad;
}

TEST(FoundDeviceList, SearchReplyRowShowsNameAddressMacAndVersion) {
    ModuleProtocol::SearchReply reply;
    reply.ip = 0x0A4D0002;
    reply.mac = {0x00, 0x1C, 0xC2, 0x10, 0x2A, 0xFF};
    reply.version = 263;
    // The name comes as Windows-1251, one byte for each Cyrillic letter, and must be converted;
    // read as UTF-8 these bytes would be invalid.
    reply.name = QByteArray("\xCF\xF0\xE8\xE1\xEE\xF0", 6);
    const FoundDeviceRow row = SearchReplyRow(reply);
    EXPECT_EQ(row.name, QString::fromUtf8("Прибор"));
    // The address number has its first octet in the highest byte: 0A 4D 00 02 is 10.77.0.2.
    EXPECT_EQ(row.ip, "10.77.0.2");
    EXPECT_EQ(row.mac, "00 1C C2 10 2A FF");
    EXPECT_EQ(row.version, "263");
}
