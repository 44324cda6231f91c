/*
 * Pins the byte layout of the 67-byte module record, the 63-byte socket profile and the settings
 * reply that joins them, by setting or reading fields and comparing raw bytes. One hand-written
 * record is the reference for the accessor checks and for the reply parser, so a shifted offset
 * shows up in both. Numbers of several bytes lie low byte first in both layouts. The later tests
 * go from a device's text report to the same two types, and from a record to AT command text.
 */
#include "switcher/network/module_record.h"
#include "switcher/network/module_settings_report.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

// A 67-byte record written out by hand: static address 10.77.0.2 (stored 02 00 4D 0A), UPNP port
// 1900, HTTP port 80, gateway 10.77.0.254, mask 255.255.255.0, name "MATRIX-NET", login "qorvu" and
// "qorvu", device ID 513, type 1, MAC 00 1C C2 10 20 30, and opaque bytes that must survive.
const QByteArray kRecord = Hex("a1a2a3"
                               "80"
                               "6c07"
                               "5000"
                               "b4"
                               "02004d0a"
                               "fe004d0a"
                               "00ffffff"
                               "4d41545249582d4e4554000000000000"
                               "716f72767500"
                               "716f72767500"
                               "c5"
                               "0102"
                               "01"
                               "001cc2102030"
                               "0102030405060708");

} // namespace

TEST(ModuleRecord, FieldsSitAtTheirOffsets) {
    // Fatal on purpose: with a literal of the wrong length the offsets below would mean nothing.
    ASSERT_EQ(kRecord.size(), ModuleRecord::kSize);
    ModuleRecord r;
    ASSERT_TRUE(r.assign(kRecord));
    EXPECT_TRUE(r.isStatic());
    EXPECT_EQ(r.upnpPort(), 1900);
    EXPECT_EQ(r.httpPort(), 80);
    // The stored bytes 02 00 4D 0A read low byte first give 0x0A4D0002, so the first octet, 10,
    // ends up in the top byte of the number.
    EXPECT_EQ(r.staticIp(), 0x0A4D0002u);
    EXPECT_EQ(r.gateway(), 0x0A4D00FEu);
    EXPECT_EQ(r.subnetMask(), 0xFFFFFF00u);
    EXPECT_EQ(r.deviceName(), "MATRIX-NET");
    EXPECT_EQ(r.loginName(), "qorvu");
    EXPECT_EQ(r.password(), "qorvu");
    // The bytes 01 02 read low byte first are 0x0201, which is 513.
    EXPECT_EQ(r.deviceId(), 513);
    EXPECT_EQ(r.deviceIdType(), 1);
    EXPECT_EQ(r.mac(), (MacAddress{0x00, 0x1C, 0xC2, 0x10, 0x20, 0x30}));

    // Writing every field back with its own value changes nothing, the opaque bytes included.
    ModuleRecord copy = r;
    copy.setIpMode(copy.ipMode());
    copy.setStaticIp(copy.staticIp());
    copy.setGateway(copy.gateway());
    copy.setSubnetMask(copy.subnetMask());
    copy.setDeviceName(copy.deviceName());
    copy.setMac(copy.mac());
    SetRecordCredentials(copy, RecordCredentials(copy));
    EXPECT_EQ(copy.toByteArray(), kRecord);
    // One byte short of 67 is refused, so a partial record is not taken.
    EXPECT_FALSE(r.assign(kRecord.left(66)));
}

TEST(ModuleRecord, TextFieldsArePaddedAndCut) {
    ModuleRecord r;
    // Marks every byte, so that a name written past its 16 bytes at offsets 21 to 36 would change
    // the marker at 37, where the login begins.
    r.bytes.fill(0xEE);
    r.setDeviceName("ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(r.deviceName(), "ABCDEFGHIJKLMNOP") << "16 bytes, no terminator";
    EXPECT_EQ(r.bytes[37], 0xEE) << "the next field is untouched";
    // A short name goes over the long one: without zero padding the letters from C onward would
    // still follow AB.
    r.setDeviceName("AB");
    EXPECT_EQ(r.toByteArray().mid(21, 16), QByteArray("AB") + QByteArray(14, '\0'));
}

TEST(ModuleCredentials, TakeFiveLowBytesAndPadWithZeros) {
    // Six raw bytes are compared so that the closing zero is checked along with the five letters.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(CredentialField(u"administrator").data()), 6),
              QByteArray("admin") + '\0')
        << "a login of more than five characters is cut to five";
    EXPECT_EQ(CredentialField(u"ab")[2], 0);
    // U+0441 keeps only 0x41, so a letter outside Latin-1 becomes an unrelated ASCII letter
    // instead of an error.
    EXPECT_EQ(CredentialField(u"\u0441")[0], 0x41) << "the low byte of a UTF-16 unit";
    ModuleCredentials login{CredentialField(u"qorvu"), CredentialField(u"12345")};
    // Login first, then password, six bytes each and 12 in all.
    EXPECT_EQ(login.bytes(), Hex("716f72767500313233343500"));
}

TEST(SocketProfile, FieldsSitAtTheirOffsets) {
    SocketProfile p;
    p.setBaudRate(115200);
    p.setDataBits(8);
    p.setParity(3);
    p.setStopBits(2);
    p.setFlowControl(5);
    p.setDevicePort(5000);
    p.setPcPort(5001);
    p.setPcAddress("host.example");
    p.setOptions(0x0C);
    p.setWorkMode(SocketProfile::TcpServer);
    p.setPackageLength(0x01020304);
    p.setPackageTime(10);
    p.setTcpServer(0x83);
    const QByteArray wire = p.toByteArray();
    // 115200 is 0x0001C200, stored as 00 C2 01 00; data bits, parity, stop bits and flow control
    // follow in bytes 4 to 7, an order that differs from the setter calls above only in having
    // distinct values to tell them apart.
    EXPECT_EQ(wire.left(8), Hex("00c2010008030205"));
    // 5000 is 0x1388 and 5001 is 0x1389; the device port comes before the PC port.
    EXPECT_EQ(wire.mid(12, 4), Hex("88138913"));
    EXPECT_EQ(wire.mid(16, 13), QByteArray("host.example") + '\0');
    // Byte 50 holds the options, 51 the work mode (TcpServer is 3), 52 to 55 the package length,
    // and the package time starts at 56.
    EXPECT_EQ(wire.mid(50, 7), Hex("0c03040302010a"));
    EXPECT_EQ(std::uint8_t(wire[58]), 0x83);
}

TEST(ModuleSettings, ReplyLengthGivesTheProfileCount) {
    // A reply is the 67-byte record followed by whole 63-byte profiles, so 67 + 2 * 63 = 193 bytes
    // means two profiles.
    const struct {
        int length;
        int profiles;
    } cases[] = {{130, 1}, {193, 2}, {256, 3}};
    for (const auto &c : cases) {
        QByteArray reply = kRecord;
        // Each profile is filled with its own value, 0x10, 0x11 or 0x12, so the check of byte 62
        // shows that the last one was copied from the right place and to its end.
        for (int k = 0; reply.size() < c.length; ++k)
            reply += QByteArray(63, char(0x10 + k));
        const std::optional<ModuleSettings> settings = ParseSettingsReply(reply);
        ASSERT_TRUE(settings) << c.length;
        EXPECT_EQ(settings->profileCount, c.profiles);
        EXPECT_EQ(settings->module.toByteArray(), kRecord);
        EXPECT_EQ(settings->profiles[std::size_t(c.profiles - 1)].bytes[62], 0x10 + c.profiles - 1);
    }
    // 67 + 62 bytes is one short of a whole profile, and a record with no profile at all is
    // refused too.
    EXPECT_FALSE(ParseSettingsReply(kRecord + QByteArray(62, '\1')));
    EXPECT_FALSE(ParseSettingsReply(kRecord));
}

TEST(ModuleSettings, DeviceReportFillsRecordAndFirstProfile) {
    ModuleSettingsReport report;
    report.mac = {1, 2, 3, 4, 5, 6};
    report.ipMode = 0x80;
    // The report holds addresses last octet first, the order of the record's bytes: {2, 0, 77, 10}
    // is 10.77.0.2.
    report.ipAddress = {2, 0, 77, 10};
    report.subnetMask = {0, 255, 255, 255};
    report.gateway = {254, 0, 77, 10};
    report.loginName = "admin";
    report.password = "pw";
    report.httpPort = 80;
    report.upnpPort = 1900;
    report.workMode = 1;
    report.remoteAddress = "10.77.0.1";
    report.pcPort = 6000;
    report.baudRate = 9600;
    report.dataBits = 8;
    report.stopBits = 1;
    report.parity = 1;
    report.flowControl = 3;
    report.deviceName = "ROOM-1";

    ModuleSettings s = SettingsFromReport(report);
    EXPECT_EQ(s.profileCount, 1);
    EXPECT_EQ(s.module.mac(), report.mac);
    EXPECT_EQ(s.module.staticIp(), 0x0A4D0002u);
    EXPECT_EQ(s.module.subnetMask(), 0xFFFFFF00u);
    EXPECT_EQ(s.module.gateway(), 0x0A4D00FEu);
    EXPECT_EQ(s.module.loginName(), "admin");
    EXPECT_EQ(s.module.password(), "pw");
    EXPECT_EQ(s.module.deviceName(), "ROOM-1");
    EXPECT_EQ(s.module.deviceId(), 0);
    EXPECT_EQ(s.profiles[0].workMode(), 1);
    EXPECT_EQ(s.profiles[0].pcAddress(), "10.77.0.1");
    EXPECT_EQ(s.profiles[0].pcPort(), 6000);
    EXPECT_EQ(s.profiles[0].flowControl(), 3);
    EXPECT_EQ(s.profiles[0].tcpServer(), 0);

    // The report type is given no device ID or TCP server value, so the conversion leaves both at
    // 0; this separate step puts in 1 and 0x81 and sets the option that syncs the baud rate.
    CompleteReportedSettings(s);
    EXPECT_EQ(s.module.deviceId(), 1);
    EXPECT_EQ(s.profiles[0].tcpServer(), 0x81);
    EXPECT_EQ(s.profiles[0].options(), SocketProfile::kOptionSyncBaudRate);
}

TEST(WannAtCommand, NamesModeAndTheThreeAddresses) {
    ModuleRecord r;
    r.setStaticIp(0xC0A801F7);
    r.setSubnetMask(0xFFFFFF00);
    r.setGateway(0xC0A80101);
    // The text gives address, mask, gateway, while the record stores the gateway before the mask.
    // A new record has IP mode 0, which is written as DHCP.
    EXPECT_EQ(BuildWannAtCommand(r), "AT+WANN=DHCP,192.168.1.247,255.255.255.0,192.168.1.1\r");
    r.setIpMode(ModuleRecord::kStaticIp);
    EXPECT_EQ(BuildWannAtCommand(r), "AT+WANN=STATIC,192.168.1.247,255.255.255.0,192.168.1.1\r");
    EXPECT_FALSE(BuildWannAtCommand(r).contains('\0'));
}
