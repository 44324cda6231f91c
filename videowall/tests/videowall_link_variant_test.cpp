// The video-wall program's link pieces: the pause before a long wall configuration, the serial
// rate, the local address of its sockets, and a command whose attempts run out.
#include "videowall/videowall_commands.h"
#include "videowall/videowall_link_variant.h"

#include "switcher/link/link_message_box.h"
#include "switcher/tests/device_sync.h"

#include "testkit/fake_matrix.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

TEST(VideoWallLinkVariant, PausesOnlyBeforeALongWallConfiguration) {
    const struct {
        QByteArray frame;
        int pauseMs;
    } cases[] = {
        {VideoWallCommands::WallConfig(hex("000000000000")).frame, 0}, // the short form, 6 bytes
        {VideoWallCommands::WallConfig(hex("01008500000000")).frame, 500},
        {VideoWallCommands::WallConfig(QByteArray(200, '\1')).frame, 500},
        {VideoWallCommands::ReadAll().frame, 0},
        {hex("7B7B93"), 0}, // too short to be a frame
    };
    for (const auto &c : cases)
        EXPECT_EQ(VideoWallSerialPauseBeforeMs(c.frame), c.pauseMs) << c.frame.toHex().constData();
}

TEST(VideoWallLinkVariant, TheSerialLineAlwaysRunsAt57600) {
    SerialLinkSettings stored{QStringLiteral("/dev/null"), 2, 4, 0, 0};
    const SerialSettings line = VideoWallConfigureComPort(stored);
    EXPECT_EQ(stored.g_iIndex_BaudRate, 7);
    EXPECT_EQ(line.baudRate, 57600);
}

TEST(VideoWallLinkVariant, SocketsTakeTheInterfaceOnTheDevicesNetwork) {
    const IpAddress any = IpAddress::any();
    const struct {
        const char *device;
        QList<IpAddress> interfaces;
        const char *local;
    } cases[] = {
        {"192.168.1.20", {IpAddress::parse(u"10.0.0.5"), IpAddress::parse(u"192.168.1.7")}, "192.168.1.7"},
        {"192.168.1.20", {IpAddress::parse(u"192.168.2.7"), IpAddress::parse(u"192.168.9.9")}, "192.168.2.7"},
        {"10.1.2.3", {IpAddress::parse(u"192.168.2.7"), IpAddress::parse(u"10.9.9.9")}, "10.9.9.9"},
        {"172.16.0.1", {IpAddress::parse(u"192.168.2.7")}, "0.0.0.0"}, // none: the any-address
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseLocalAddress(IpAddress::parse(QString::fromLatin1(c.device)), c.interfaces, any),
                  IpAddress::parse(QString::fromLatin1(c.local)))
            << c.device;
}

// A command awaiting a reply that never comes, twice, with clear-on-failure: it is written twice,
// what was queued behind it is dropped, and the user hears of it.
TEST(VideoWallLinkVariant, ACommandThatRunsOutOfAttemptsEmptiesTheQueue) {
    FakeMatrix fake;
    fake.answerNothing();
    ScaledLinkClock clock(20);
    QList<LinkMessage> messages;
    SwitcherLinkSeams seams;
    seams.messageBox = [&](const LinkMessage &m) { messages << m; };
    LinkTexts texts;
    texts.Hint_DeviceResponseTimeout = QStringLiteral("device response timeout");
    SwitcherLinks links(seams, VideoWallLinkVariant(), clock);
    links.setTexts(texts);
    links.setSerialSettings({fake.startPty(), 7, 4, 0, 0});
    links.setCtrlMode(0);
    ASSERT_TRUE(links.OpenSerialLink());
    const ChainTable chain;
    const DeviceCommand picture = VideoWallCommands::InputPicture(chain, 1, true, true, 2, -1);
    ASSERT_EQ(picture.reply->attempts, 2);
    ASSERT_TRUE(picture.reply->clearOnFailure);
    ASSERT_TRUE(links.SendCommand(picture));
    ASSERT_TRUE(links.SendCommand(VideoWallCommands::StatusQuery(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    EXPECT_EQ(messages.first().text, "device response timeout");
    ASSERT_TRUE(DeviceSync::Sync(links, fake)); // anything still queued would go out before it
    EXPECT_EQ(DeviceSync::WithoutMarkers(fake.received()), (QList<QByteArray>{picture.frame, picture.frame}));
    EXPECT_EQ(links.serialLink().queuedCommands(), 0);
    links.CloseSerialLink();
}

} // namespace
