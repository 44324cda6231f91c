// What the user's command on a closed link does to the program, against the fake matrix: the link
// opens as the status button opens it, and the program is then on the port it opened (the Switch
// page's list shows it through every page build, config.ini keeps it for the next start, and
// "Connected" closes it); the command waits for the read-all's size read, as a route does, so that it
// goes out behind the reads the size answer asks for and no read the device answered is named
// failed.
#include "matrix/tests/switching_test_support.h"

#include "switcher/link/frame_codec.h"
#include "switcher/tests/save_load_dialog_input.h"
#include "switcher/wall/save_load_dialog.h"

#include "testkit/fake_matrix_device.h"
#include "testkit/user_input.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>

#include <atomic>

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
    // The list is filled afresh each time it drops down (a port plugged in since shows).
    ClickAt(ports(), ports()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports()->view()->isVisible(); }, 2000));
    TypeKey(Qt::Key_Escape);
    ASSERT_EQ(ports()->currentText(), "COM5") << "the user's choice stays when the list drops down again";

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

// "Recall preset" after a Disconnect: the recall opens the link and waits for the size as a route
// does, going out after the reads the size answer asks for (the option bits, the input-select mask,
// the routes).  The read-all names no read failed and closes "Succeeded", and the routes shown are
// the device's, those of the preset.
TEST_F(CommandOpensLinkTest, APresetRecalledOnAClosedLinkGoesOutBehindTheReadAllsReads) {
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    settle();
    clickCell(3, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(3, 5).lit; }, 5000));
    waitForGate();
    UseDialogOpenedBy(page().control(SwitchPage::SavePreset), [](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, dialog.idList()->itemText(0), QStringLiteral("Day"));
    });
    ASSERT_TRUE(received(FakeMatrix::frame(0x02, Hex("00"))));
    clickCell(3, 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(3, 8).lit; }, 5000));
    settle();
    clickPage(SwitchPage::Connect);
    ASSERT_FALSE(app->links.isNetworkOpen());
    ASSERT_EQ(fake.device().route(3), 8);

    const int before = fake.receivedCount();
    waitForGate();
    UseDialogOpenedBy(page().control(SwitchPage::RecallPreset), [](SaveLoadDialog &dialog) {
        ChooseListEntry(dialog.idList(), QStringLiteral("1  Day"));
        ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center());
    });
    const QString closing = QStringLiteral("Reading: All Information Succeeded!");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains(QStringLiteral("All Information")); }, 15000));
    settle();
    EXPECT_TRUE(status().endsWith(closing)) << status().toStdString();
    EXPECT_FALSE(status().contains(QStringLiteral("failed"))) << status().toStdString();
    QList<std::uint8_t> sent;
    for (const QByteArray &frame : receivedSince(before))
        sent << std::uint8_t(frame.at(2));
    EXPECT_EQ(sent.mid(0, 5), QList<std::uint8_t>({0x95, 0x46, 0x45, 0x12, 0x03}));
    EXPECT_EQ(sent.count(0x03), 1);
    EXPECT_EQ(fake.device().route(3), 5) << "the preset's routes";
    for (int output = 0; output < 16; ++output)
        EXPECT_EQ(context().records.output(output)->routedInput, fake.device().route(output)) << output;
    EXPECT_TRUE(view().gridCell(3, 5).lit);
}

// "Save preset" after a Disconnect, the device silent to its size this time: the save waits for the
// size, and when the read-all ends without it a box says the preset was not saved; nothing is saved.
TEST_F(CommandOpensLinkTest, APresetSavedOnAClosedLinkIsRefusedWhenTheSizeIsNotRead) {
    std::atomic<bool> sizeWithheld{false};
    fake.setAnswerer([&](const QByteArray &frame) -> QList<QByteArray> {
        if (sizeWithheld && FrameCommand(frame) == 0x95)
            return {};
        return fake.device().answer(frame).value_or(QList<QByteArray>());
    });
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    settle();
    clickPage(SwitchPage::Connect);
    ASSERT_FALSE(app->links.isNetworkOpen());

    sizeWithheld = true;
    waitForGate();
    UseDialogOpenedBy(page().control(SwitchPage::SavePreset), [](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, dialog.idList()->itemText(0), QStringLiteral("Day"));
    });
    EXPECT_TRUE(dialogTexts().isEmpty()) << "the save waits";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status().contains(QStringLiteral("All Information failed!")); }, 15000))
        << status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogTexts().isEmpty(); }, 2000));
    EXPECT_EQ(dialogTexts(),
              QStringList{"The matrix size could not be read, so the preset was not saved; the status box "
                          "names what failed."});
    EXPECT_TRUE(framesOf(0x02).isEmpty());
}

} // namespace
