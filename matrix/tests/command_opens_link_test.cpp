// What the user's command on a closed link does to the program, against the fake matrix: the link
// opens as the status button opens it, and the program is then on the port it opened (the Switch
// page's list shows it through every page build, config.ini keeps it for the next start, and
// "Connected" closes it).
#include "matrix/tests/switching_test_support.h"

#include "testkit/fake_matrix_device.h"
#include "testkit/user_input.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

class CommandOpensLinkTest : public SwitchingTest {
  protected:
    QComboBox *ports() { return qobject_cast<QComboBox *>(page().control(SwitchPage::ComPortList)); }
    QString connectText() {
        return qobject_cast<QAbstractButton *>(page().control(SwitchPage::Connect))->text();
    }
    QString status() { return page().statusBox()->toPlainText(); }
    /// The program ended as a user ends it: its window closed (config.ini is written).
    void endThroughTheWindow() {
        const int before = quits;
        window().windowHandle()->close();
        ASSERT_EQ(quits, before + 1);
        endProgram();
    }
};

// A 16 x 16 device on COM5, a 4 x 4 one on COM7, the port stored.  The user chooses COM5 in the list
// and clicks a cell with the link closed: the route goes to the device on COM5, and the program stays
// there.  The list shows COM5 after the page was laid out for that device, "Connected" closes COM5
// (rather than opening COM7), and the next start connects to COM5.  Nothing ever reaches COM7.
TEST_F(CommandOpensLinkTest, ARouteOnAnotherPortThanTheStoredOneKeepsTheProgramOnIt) {
    FakeMatrix stored;
    stored.setMatrixSize(4, 4);
    fake.setMatrixSize(16, 16);
    const PinnedPort pins({{5, fake.startPty()}, {7, stored.startPty()}});
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
    start();
    ASSERT_EQ(ports()->currentText(), "COM7");
    ChooseListEntry(ports(), QStringLiteral("COM5"));

    clickCell(3, 4);
    ASSERT_TRUE(received(FakeMatrix::frame(0x01, Hex("0403")), 10000)) << status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(3, 4).lit; }, 5000));
    EXPECT_EQ(app->tables.gi_OutputNum, 16) << "the page was laid out for the device on COM5";
    EXPECT_EQ(ports()->currentText(), "COM5");
    EXPECT_EQ(app->store.userData.g_wcsCOMPort_Last, "COM5");
    EXPECT_EQ(connectText(), "Connected");

    clickPage(SwitchPage::Connect);
    EXPECT_FALSE(app->links.isSerialOpen()) << "\"Connected\" closes the port in use";
    EXPECT_TRUE(QTest::qWaitFor([&] { return connectText() == "Disconnected"; }, 5000));
    EXPECT_EQ(ports()->currentText(), "COM5");
    endThroughTheWindow();
    QByteArray config = fileBytes(userFile(QStringLiteral("config.ini")));
    EXPECT_TRUE(config.contains("\r\ng_wcsCOMPort_Last=COM5\r\n")) << config.toStdString();

    // The next start, which connects on its own, connects to COM5.
    const int before = fake.receivedCount();
    QFile file(userFile(QStringLiteral("config.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(config.replace("g_AppAutoConnectFlag=0", "g_AppAutoConnectFlag=1"));
    file.close();
    start();
    EXPECT_EQ(ports()->currentText(), "COM5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gb_DeviceIdentified; }, 10000));
    EXPECT_GT(fake.receivedCount(), before);
    EXPECT_EQ(stored.receivedCount(), 0);
}

} // namespace
