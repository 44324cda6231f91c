/*
 * Checks the reader that turns a module's text report into typed settings. A report is a run of
 * fields, each opened by a type byte from 0 to 8, with commas between the parts of a field. The
 * tests build such data by hand and compare the parsed members, for good input and for unknown
 * words, broken values and an overlong field. The last test puts a report into a frame and checks
 * that the log text masks the login field.
 */
#include "switcher/link/frame_codec.h"
#include "switcher/network/module_settings_report.h"

#include <gtest/gtest.h>

namespace {

// Adds no length and no end mark: the type bytes are control characters, so they stand out from
// the printable text before them.
QByteArray Field(int type, const QByteArray &text) {
    return QByteArray(1, char(type)) + text;
}

using Address = std::array<std::uint8_t, 4>;

TEST(ModuleSettingsReport, ReadsEveryField) {
    const QByteArray data = Field(0, "V2.1") + Field(1, "00A1b2C3d4E5") +
                            Field(2, "STATIC,192.168.1.20,255.255.255.0,192.168.1.1") +
                            Field(3, "admin7,secret") + Field(4, "80") + Field(5, "1900") +
                            Field(6, "TCPS,192.168.1.5,5000") + Field(7, "115200,8,1,EVEN,FC") +
                            Field(8, "Matrix-Room-Number-12");
    const ModuleSettingsReport r = ParseModuleSettingsReport(data);
    EXPECT_EQ(r.version, "V2.1");
    EXPECT_EQ(r.mac, (std::array<std::uint8_t, 6>{0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5}));
    // The letter case of the report is kept, and a space follows each pair, the last one included.
    EXPECT_EQ(r.macText, "00 A1 b2 C3 d4 E5 ");
    EXPECT_EQ(r.ipMode, 0x80);
    EXPECT_EQ(r.ipAddress, (Address{20, 1, 168, 192}));
    EXPECT_EQ(r.subnetMask, (Address{0, 255, 255, 255}));
    EXPECT_EQ(r.gateway, (Address{1, 1, 168, 192}));
    // Only the mode word and the address are kept as text; mask and gateway are left off.
    EXPECT_EQ(r.ipText, "STATIC,192.168.1.20");
    EXPECT_EQ(r.loginName, "admin") << "cut to 5 characters";
    EXPECT_EQ(r.password, "secre");
    EXPECT_EQ(r.httpPort, 80);
    EXPECT_EQ(r.upnpPort, 1900);
    EXPECT_EQ(r.workMode, 3);
    EXPECT_EQ(r.remoteAddress, "192.168.1.5");
    // In server mode the port after the address is the module's own, so it goes to devicePort and
    // pcPort stays 0.
    EXPECT_EQ(r.devicePort, 5000);
    EXPECT_EQ(r.pcPort, 0);
    EXPECT_EQ(r.baudRate, 115200u);
    EXPECT_EQ(r.dataBits, 8);
    EXPECT_EQ(r.stopBits, 1);
    EXPECT_EQ(r.parity, 3);
    EXPECT_EQ(r.flowControl, 3);
    EXPECT_EQ(r.deviceName, "Matrix-Room-Num") << "cut to 15 characters";
}

TEST(ModuleSettingsReport, ClientModesCarryThePcPortAndUnknownWordsStayZero) {
    // The fields come in the order 6, 2, 7 and several are left out, so neither the order nor a
    // full set is required.
    const ModuleSettingsReport r = ParseModuleSettingsReport(
        Field(6, "TCPC,host.example,6000") + Field(2, "AUTO,1.2.3.4") + Field(7, "9600,7,2,ODDISH,XON"));
    EXPECT_EQ(r.workMode, 1);
    EXPECT_EQ(r.pcPort, 6000);
    EXPECT_EQ(r.devicePort, 0);
    EXPECT_EQ(r.ipMode, 0);
    EXPECT_EQ(r.ipAddress, (Address{4, 3, 2, 1}));
    EXPECT_EQ(r.parity, 0);
    EXPECT_EQ(r.flowControl, 0);

    const ModuleSettingsReport unknown = ParseModuleSettingsReport(Field(6, "WEB,x,7000"));
    EXPECT_EQ(unknown.workMode, 0);
    // A mode word that is not known leaves the mode at 0, yet its port is still read, as a PC
    // port.
    EXPECT_EQ(unknown.pcPort, 7000);
}

TEST(ModuleSettingsReport, BrokenFieldsGiveZerosAndALongFieldEndsTheReport) {
    // The text before the first type byte is skipped. An octet of 300, an empty part and an
    // address of three octets each give four zero bytes.
    const ModuleSettingsReport broken =
        ParseModuleSettingsReport(QByteArray("noise") + Field(2, "DHCP,300.1.1.1,,1.2.3") + Field(4, "abc") +
                                  Field(1, "0A") + Field(3, "x"));
    EXPECT_EQ(broken.ipMode, 0);
    EXPECT_EQ(broken.ipAddress, (Address{}));
    EXPECT_EQ(broken.subnetMask, (Address{}));
    EXPECT_EQ(broken.gateway, (Address{}));
    EXPECT_EQ(broken.httpPort, 0);
    EXPECT_EQ(broken.mac[0], 0x0A);
    EXPECT_EQ(broken.macText, "0A ");
    // Without a comma the whole text is the login name and the password stays empty.
    EXPECT_EQ(broken.loginName, "x");
    EXPECT_TRUE(broken.password.isEmpty());

    const ModuleSettingsReport cut =
        ParseModuleSettingsReport(Field(4, "81") + Field(8, QByteArray(260, 'N')) + Field(5, "99"));
    // What came before the overlong field is kept; the field itself is dropped whole, not cut.
    EXPECT_EQ(cut.httpPort, 81);
    EXPECT_TRUE(cut.deviceName.isEmpty());
    EXPECT_EQ(cut.upnpPort, 0) << "nothing after the long field is read";
}

TEST(ModuleSettingsReport, SplitAtCommaEndsTheTextAtTheFirstComma) {
    QByteArray text("ab,cd,ef");
    // The comma at index 2 is overwritten with a zero byte, and the result, 3, is where the next
    // part starts.
    EXPECT_EQ(SplitAtComma(text, int(text.size())), 3);
    EXPECT_EQ(text, QByteArray("ab\0cd,ef", 8));
    QByteArray none("abc");
    EXPECT_EQ(SplitAtComma(none, 3), std::nullopt);
    EXPECT_EQ(SplitAtComma(text, 0), std::nullopt);
    QByteArray late("abc,d");
    EXPECT_EQ(SplitAtComma(late, 3), std::nullopt) << "the comma lies beyond the length";
}

} // namespace

TEST(ModuleSettingsReport, TheLogShowsNoByteOfTheLoginOrThePassword) {
    const QByteArray data = Field(0, "V1.2") + Field(3, "adm1n,s3cr7") + Field(4, "80");
    // The explicit sizes keep the zero byte of the literal, which would otherwise end the text
    // early.
    const QByteArray frame = QByteArray("{{\x9A", 3) + char(data.size()) + data + QByteArray("\x00}}", 3);
    const QString logged = LoggedFrameHexText(frame);
    // The search text is upper-case hex with spaces, the form the log uses, so that a leak would
    // really match.
    EXPECT_FALSE(logged.contains(QString::fromLatin1(QByteArray("adm1n").toHex(' ').toUpper())));
    EXPECT_FALSE(logged.contains(QString::fromLatin1(QByteArray("s3cr7").toHex(' ').toUpper())));
    // Eleven masked bytes are five for the login, one for the comma and five for the password; the
    // type byte 03 and the next field stay readable.
    EXPECT_TRUE(logged.contains("03 ** ** ** ** ** ** ** ** ** ** ** 04 38 30")) << logged.toStdString();
    // The data byte here is 03 as well, but the command byte differs, so it is not taken for a
    // login field.
    EXPECT_EQ(LoggedFrameHexText(QByteArray("{{\x12\x01\x03\x00}}", 8)),
              BytesToHexText(QByteArray("{{\x12\x01\x03\x00}}", 8)))
        << "other frames are logged whole";
}
