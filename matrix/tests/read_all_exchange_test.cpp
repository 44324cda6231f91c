// The command set and the reply dispatcher on a real link: a loopback TCP connection to the fake
// matrix, with the dispatcher on the user-interface thread.
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/link/link_command_queue.h"
#include "switcher/link/switcher_links.h"
#include "testkit/fake_matrix.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ReadAllExchange, TheFirstCommandReadsTheDeviceAndTheAnswersAskForTheRest) {
    FakeMatrix fake;
    fake.setMatrixSize(8, 8);
    const quint16 port = fake.startTcpServer();

    MatrixState state;
    PortTables tables;
    CommandSet commands{state, tables};
    ReplyDispatcher dispatcher{state, tables, commands};
    QStringList status;
    dispatcher.hooks.switchPage.AppendStatusText = [&status](const QString &text, bool clear) {
        status << (clear ? "[clear]" : "") + text;
    };
    SwitcherLinkSeams seams;
    seams.frameReceived = [&dispatcher](LinkKind kind, const QByteArray &frame) {
        if (kind == LinkKind::Network)
            dispatcher.DispatchReply(frame);
    };
    seams.readAllStarted = [&dispatcher] { dispatcher.ReadAllStarted(); };
    SwitcherLinks links(seams);
    links.setCtrlMode(1);
    links.setNetworkEndpoint({IpAddress::localHost(), port, 0, false, true});
    commands.setQueue(LinkCommandQueue(links));

    ASSERT_TRUE(commands.SendRoute(1, 2));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state.gb_DeviceIdentified && fake.receivedCount() >= 6; }, 10000));
    // The size request comes before the command that opened the link; the size answer asks for the
    // option bits, the input-select mask and the routes; the first route report for the scenarios.
    EXPECT_EQ(fake.receivedCommands().mid(0, 6), QList<std::uint8_t>({0x95, 0x01, 0x46, 0x45, 0x12, 0x99}));
    EXPECT_EQ(fake.received().at(1), FakeMatrix::frame(0x01, QByteArray::fromHex("0202")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.portOptionBitsValid; }, 5000));
    EXPECT_EQ(state.portOptionBits, 0x000F000Fu) << "four boards of two inputs, four of two outputs";
    EXPECT_GE(state.gi_ModelIndex, 0);
    EXPECT_EQ(status,
              QStringList({"[clear]Reading...",
                           "[clear]Adjust UI for matrix Succeeded",
                           "\r\nReading: Matrix Size 8x8 Succeeded",
                           "\r\nReading: Matrix Route Succeeded"}));
    links.CloseNetworkSocket();
}

} // namespace
