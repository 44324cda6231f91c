/*
 * Table-driven checks of the pure steps before a command leaves for the device: building a request
 * frame, turning typed hex text into packets, choosing the local address and decoding the stored
 * serial settings. No link is opened; inputs and expected results stand side by side in each
 * table.
 */
#include "switcher/link/frame_codec.h"
#include "switcher/link/network_link.h"
#include "switcher/link/send_command.h"
#include "switcher/link/serial_link.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

TEST(RequestFrame, BuildsTheFrameOfEachRequestId) {
    struct Case {
        int id;
        int parameter;
        const char *frame; // nullptr: nothing is sent
    } cases[] = {
        {REQ_FACTORY_RESET, 0, "7B7BAA020101"},
        {REQ_READ_ALL, 0, "7B7B9503000000"},
        {REQ_READ_ALL, 1, "7B7B120100"},
        {REQ_READ_ALL, 2, nullptr},
        {REQ_C6, 1, "7B7BC60101"},
        {REQ_ROUTE_TO_ALL, 3, "7B7B010203FF"},
        {REQ_RECALL_PRESET, 5, "7B7B030105"},
        {REQ_SAVE_PRESET, 5, "7B7B020105"},
        {1999, 0, nullptr},
    };
    // Compares the start and the closing 7D7D, so the checksum byte between them is left to the
    // two exact comparisons below. The has_value check comes first and ends the test on a
    // mismatch, so hex() does not receive a null frame.
    for (const auto &c : cases) {
        const auto frame = RequestFrame(c.id, c.parameter);
        ASSERT_EQ(frame.has_value(), c.frame != nullptr) << c.id;
        if (frame) {
            EXPECT_TRUE(frame->startsWith(hex(c.frame)) && frame->endsWith("}}"))
                << c.id << frame->toHex().constData();
        }
    }
    // The checksum is the low byte of the sum over the other bytes, closing braces included:
    // 7B+7B+01+02+03+FF+7D+7D = 2F5, which gives F5.
    EXPECT_EQ(*RequestFrame(REQ_ROUTE_TO_ALL, 3), hex("7B7B010203FFF57D7D"));
    // The plain sum is 2B8, so B8 would be expected without the extra 1.
    EXPECT_EQ(*RequestFrame(REQ_C6, 1), hex("7B7BC60101B97D7D")); // the device's +1 checksum rule
}

TEST(HexTextPackets, MakesOneRawPacketPerLine) {
    // Blanks are dropped before digits are paired, so "1 2" is the one byte 12, while a lone digit
    // becomes a byte of its own. Empty lines give no packet. The 600 digits would make 300 bytes.
    struct Case {
        QString text;
        QList<QByteArray> packets;
    } cases[] = {
        {"7B 7B 12 01 00 03 7D 7D", {hex("7B7B120100037D7D")}},
        {"1 2", {hex("12")}},
        {"5", {hex("05")}},
        {"0a\r\n0B\n\n", {hex("0A"), hex("0B")}},
        {"zz 1g", {hex("0010")}}, // characters that are not digits count as 0
        {"  \r\n", {}},
        {QString(600, 'A'), {QByteArray(260, char(0xAA))}}, // an overlong line keeps 260 bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexTextPackets(c.text), c.packets) << c.text.left(20).toStdString();
}

TEST(ChooseLocalAddress, PrefersTheNarrowestCommonSubnetInListOrder) {
    // In the second case the match on three bytes wins although it is listed later. In the fourth
    // both addresses share two bytes with the device, and the first one listed is taken.
    struct Case {
        const char *device;
        QList<IpAddress> interfaces;
        const char *chosen;
    } cases[] = {
        {"10.1.2.3", {IpAddress::parse(u"192.168.0.5"), IpAddress::parse(u"10.1.7.9")}, "10.1.7.9"},
        {"10.1.2.3", {IpAddress::parse(u"10.1.7.9"), IpAddress::parse(u"10.1.2.200")}, "10.1.2.200"},
        {"192.168.1.20", {IpAddress::parse(u"10.0.0.5"), IpAddress::parse(u"192.168.1.7")}, "192.168.1.7"},
        {"192.168.1.20", {IpAddress::parse(u"192.168.2.7"), IpAddress::parse(u"192.168.9.9")}, "192.168.2.7"},
        {"172.16.0.1", {IpAddress::parse(u"10.0.0.5")}, "0.0.0.0"}, // no common subnet: the fallback
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseLocalAddress(
                      IpAddress::parse(QString::fromLatin1(c.device)), c.interfaces, IpAddress::any()),
                  IpAddress::parse(QString::fromLatin1(c.chosen)))
            << c.device;
}

TEST(ConfigureComPort, TurnsTheStoredIndexesIntoLineSettings) {
    // The numbers are positions in lists of choices, not values: 8, 4, 2 and 1 come out as 115200
    // baud, 8 data bits, even parity and one and a half stop bits.
    SerialLinkSettings stored{"/dev/ttyUSB0", 8, 4, 2, 1};
    SerialSettings line = ConfigureComPort(stored);
    EXPECT_EQ(line.path, "/dev/ttyUSB0");
    EXPECT_EQ(line.baudRate, 115200);
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_EQ(line.parity, SerialParity::Even);
    EXPECT_EQ(line.stopBits, SerialStopBits::OneAndHalf);

    // A position outside its list falls back to that setting's default, whether it is too large or
    // negative.
    SerialLinkSettings broken{"/dev/ttyS0", 42, -1, 9, 3}; // values out of a damaged config.ini
    line = ConfigureComPort(broken);
    EXPECT_EQ(line.baudRate, 9600);
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_EQ(line.parity, SerialParity::None);
    EXPECT_EQ(line.stopBits, SerialStopBits::One);
}

} // namespace
