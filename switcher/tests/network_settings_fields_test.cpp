/*
 * Checks the conversion between the module's binary settings and the values the Network Settings
 * page works with. The Show functions turn a record or profile into texts and combo indexes, and
 * the Read functions write these back into an existing one. The target of a read starts as a copy
 * of the source, because whatever the fields cannot express has to stay as it was. The last test
 * derives the link to the module from a profile's work mode.
 */
#include "switcher/network/network_settings_fields.h"

#include <gtest/gtest.h>

namespace {

ModuleRecord SampleRecord() {
    ModuleRecord r;
    r.bytes.fill(0x5A); // bytes no field names must survive a read-back
    r.setIpMode(0x80);
    r.setUpnpPort(1900);
    r.setHttpPort(80);
    r.setStaticIp(0xC0A800F7);
    r.setSubnetMask(0xFFFFFF00);
    r.setGateway(0xC0A80001);
    // The last byte is above 7F, so the name has to pass through QString as Latin-1 in both
    // directions to come back the same.
    r.setDeviceName("ROOM-\xE9");
    r.setDeviceId(513);
    r.setDeviceIdType(1);
    r.setMac({0x00, 0x1C, 0xC2, 0x10, 0x2A, 0xFF});
    SetRecordCredentials(r, {CredentialField(u"qorvu"), CredentialField(u"12345")});
    return r;
}

} // namespace

TEST(NetworkSettingsFields, BasicRecordShowsAndReadsBackUnchanged) {
    const ModuleRecord record = SampleRecord();
    const BasicConfigFields f = ShowBasicConfig(record);
    EXPECT_EQ(f.upnpPort, "1900");
    EXPECT_EQ(f.httpPort, "80");
    EXPECT_EQ(f.deviceId, "513");
    EXPECT_EQ(f.deviceIdType, "1");
    EXPECT_EQ(f.userName, "qorvu");
    EXPECT_EQ(f.password, "12345");
    EXPECT_EQ(f.deviceName, QString::fromLatin1("ROOM-\xE9"));
    EXPECT_EQ(f.mac, "00 1C C2 10 2A FF");
    // IP mode 0x80 is shown as index 1; index 0 reads back as mode 0.
    EXPECT_EQ(f.ipType, 1);
    EXPECT_EQ(f.staticIp, 0xC0A800F7u);

    ModuleRecord back = record;
    ReadBasicConfig(f, back);
    // Compares the whole record, so a 0x5A byte that belongs to no field would give away a stray
    // write.
    EXPECT_EQ(back, record);
}

TEST(NetworkSettingsFields, BasicFieldsAreReadAsTheControlsMean) {
    ModuleRecord r = SampleRecord();
    BasicConfigFields f = ShowBasicConfig(r);
    f.deviceIdType = "7";
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    f.deviceId = "70000";
    // The leading digits count and the rest is ignored; the empty text below gives 0.
    f.upnpPort = "12ab";
    f.httpPort = "";
    f.deviceName = "A-name-longer-than-16";
    // The pairs may be written without the spaces that the page itself shows.
    f.mac = "1A2B3C4D5E6F";
    f.ipType = 0;
    ReadBasicConfig(f, r);
    EXPECT_EQ(r.deviceIdType(), 1) << "any non-zero number";
    EXPECT_EQ(r.deviceId(), 70000 & 0xFFFF);
    EXPECT_EQ(r.upnpPort(), 12);
    EXPECT_EQ(r.httpPort(), 0);
    EXPECT_EQ(r.deviceName(), "A-name-longer-th");
    EXPECT_EQ(r.mac(), (MacAddress{0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F}));
    EXPECT_EQ(r.ipMode(), 0);
}

TEST(NetworkSettingsFields, ProfileComboIndexesFollowTheTable) {
    SocketProfile p;
    p.setBaudRate(57600);
    p.setParity(3);
    p.setDataBits(7);
    p.setStopBits(2);
    p.setFlowControl(5);
    p.setWorkMode(SocketProfile::HttpdClient);
    p.setTcpServer(0x83);
    p.setOptions(0x0C);
    p.setDevicePort(5000);
    p.setPcPort(5001);
    p.setPcAddress("host.example");
    p.setPackageTime(10);
    p.setPackageLength(1024);
    const SocketProfileFields f = ShowSocketProfile(p);
    // The combos hold positions in a list and not the values: 57600 is entry 7, and parity 3 is
    // entry 2.
    EXPECT_EQ(f.baudRate, 7);
    EXPECT_EQ(f.parity, 2);
    EXPECT_EQ(f.dataBits, 2);
    EXPECT_EQ(f.stopBits, 1);
    EXPECT_EQ(f.flowControl, 2);
    EXPECT_EQ(f.workMode, 4);
    EXPECT_EQ(f.tcpConnectCount, 7);
    EXPECT_EQ(f.tcpStyle, 2);
    EXPECT_EQ(f.modbusTcp, 1);
    EXPECT_TRUE(f.syncBaudRate);
    EXPECT_EQ(f.pcAddress, "host.example");

    SocketProfile back = p;
    ReadSocketProfile(f, back);
    // Full equality means that the combined bytes 0x83 and 0x0C have to come back bit for bit from
    // the separate page fields.
    EXPECT_EQ(back, p);
}

TEST(NetworkSettingsFields, ValuesTheCombosLackAreKept) {
    SocketProfile p;
    p.setBaudRate(12345);
    p.setParity(9);
    p.setFlowControl(2);
    p.setTcpServer(0x00);
    const SocketProfileFields f = ShowSocketProfile(p);
    // An index of -1 means that the combo has no entry for the value.
    EXPECT_EQ(f.baudRate, -1) << "the page says \"BaudRate value not supported\"";
    EXPECT_EQ(f.parity, -1);
    EXPECT_EQ(f.flowControl, -1);
    EXPECT_EQ(f.tcpConnectCount, -1);
    SocketProfile back = p;
    // A field at -1 has to be skipped here; writing any entry instead would replace a setting the
    // user did not touch.
    ReadSocketProfile(f, back);
    EXPECT_EQ(back.baudRate(), 12345u);
    EXPECT_EQ(back.parity(), 9);
    EXPECT_EQ(back.flowControl(), 2);
    EXPECT_EQ(back.tcpServer(), 0);
}

TEST(NetworkSettingsFields, WorkModeChoosesTheDeviceLink) {
    SocketProfile p;
    p.setDevicePort(5000);
    p.setPcPort(5001);
    const struct {
        int mode;
        // The pair is TCP and server as seen from this program, so a module in TcpClient mode
        // needs a server here. No value means that the mode gives no device link.
        std::optional<std::pair<bool, bool>> tcpAndServer;
    } cases[] = {
        {SocketProfile::Udp, std::pair(false, false)},
        {SocketProfile::UdpServer, std::pair(false, false)},
        {SocketProfile::TcpClient, std::pair(true, true)},
        {SocketProfile::TcpServer, std::pair(true, false)},
        {SocketProfile::HttpdClient, std::nullopt},
        {SocketProfile::WebToSerial, std::nullopt},
        {SocketProfile::TcpAuto, std::nullopt},
    };
    for (const auto &c : cases) {
        p.setWorkMode(std::uint8_t(c.mode));
        const std::optional<NetworkEndpoint> e = EndpointForProfile(0x0A4D0002, p);
        // Fatal, so that the reads of both optionals below are reached only when the two agree.
        ASSERT_EQ(e.has_value(), c.tcpAndServer.has_value()) << c.mode;
        if (!e)
            continue;
        EXPECT_EQ(std::pair(e->tcp, e->server), *c.tcpAndServer) << c.mode;
        EXPECT_EQ(e->remoteAddress, IpAddress::parse(u"10.77.0.2"));
        // Seen from the program, the module's device port is the remote one and the PC port is the
        // local one.
        EXPECT_EQ(e->remotePort, 5000);
        EXPECT_EQ(e->localPort, 5001);
    }
}
