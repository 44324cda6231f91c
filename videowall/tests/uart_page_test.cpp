// The UART Settings page in the running program, over a pseudo-terminal pinned as COM5 to a fake
// chain of two units: Connect and Disconnect, Load File's "-MAIN" rule, and "Program" sending a
// file in 0xFE blocks, each after the unit's acknowledgement of the one before.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/uart_page.h"
#include "videowall/videowall_tool_pages.h"

#include "platform/serial_port_list.h"

#include "switcher/toolkit/file_dialogs.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Each test runs the whole program against a fake chain at the far end of a pseudo-terminal and
// presses the page's real buttons. Frames the program writes reach fake, which answers through
// chain and keeps them for blocks() to filter. The tests check those frames, the dialogs' prompts
// and the program's state. The constructor prepares the port and configuration, and open() must
// come first in a test, because page is null until then.
class UartPageTest : public VideoWallProgramTest {
  protected:
    UartPageTest() {
        fake.setAnswerer(chain.answerer());
        m_pty = fake.startPty();
        // Set before open() starts the program, so that its port list can offer the
        // pseudo-terminal as COM5.
        qputenv(SerialPortList::kPinsVariable, "COM5=" + m_pty.toUtf8());
        writeConfig("matrix_info.ctrl_mode=0\r\n");
    }
    // The program has to go while fake and chain still exist: app belongs to the base class and
    // would otherwise outlive these members. The dialog runner and the environment variable are
    // process-wide, so they are cleared for the next test.
    ~UartPageTest() override {
        setFileDialogRunner({});
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    UartPage &open() {
        start();
        activate();
        window().ToggleAdvancedMode();
        EXPECT_TRUE(window().selectPage(VideoWallTab::Uart));
        page = qobject_cast<UartPage *>(app->window(VideoWallWindow::Uart));
        EXPECT_NE(page, nullptr);
        // findText gives -1 if COM5 is not listed, which would leave the list without a selection.
        page->list(UartPage::PortList)->setCurrentIndex(page->list(UartPage::PortList)->findText("COM5"));
        return *page;
    }
    void click(int id) { QTest::mouseClick(qobject_cast<QPushButton *>(page->control(id)), Qt::LeftButton); }
    QStringList prompts() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }
    /// The output speed the pseudo-terminal was set to.
    speed_t ptySpeed() const {
        // Terminal settings belong to the device, not to a descriptor, so a second descriptor
        // reads the speed the program set. On failure the result is B0, which cannot pass for
        // B57600.
        const int fd = ::open(m_pty.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        termios t{};
        const bool ok = fd >= 0 && ::tcgetattr(fd, &t) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok ? ::cfgetospeed(&t) : B0;
    }
    QList<QByteArray> blocks() const {
        QList<QByteArray> found;
        for (const QByteArray &f : fake.received())
            if (std::uint8_t(f[2]) == 0xFE)
                found << f;
        return found;
    }
    /// The file the open dialog answers with.
    void chooseFile(const QString &path) {
        // The path is captured by value because the runner outlives this call; it answers every
        // later dialog until replaced.
        setFileDialogRunner([path](const FileDialogRequest &) { return path; });
    }
    QString firmwareFile(const QString &name, int size) {
        const QString path = userFile(name);
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        writeFile(path, bytes);
        return path;
    }

    // Declared before fake, so it is destroyed after the fake that holds its answerer.
    FakeChain chain{{4, 4}};
    FakeMatrix fake;
    QString m_pty;
    UartPage *page = nullptr;
};

TEST_F(UartPageTest, ConnectOpensAt57600AndDisconnectCloses) {
    open();
    EXPECT_EQ(page->list(UartPage::BaudList)->currentText(), "57600");
    click(UartPage::ConnectButton);
    ASSERT_TRUE(app->links.isSerialOpen());
    EXPECT_EQ(ptySpeed(), speed_t(B57600));
    EXPECT_EQ(prompts().last(), "Open Succeeded!");
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->control(UartPage::ConnectedButton)->isVisible(); }, 1000));
    click(UartPage::DisconnectButton);
    EXPECT_FALSE(app->links.isSerialOpen());
    EXPECT_EQ(prompts().last(), "COM port closed!");
    // A second Disconnect finds the port already closed and gets a different prompt.
    click(UartPage::DisconnectButton);
    EXPECT_EQ(prompts().last(), "COM port not opened!");
}

TEST_F(UartPageTest, ConnectAndDisconnectForgetThePortTypesOfTheChainKnownBefore) {
    open();
    click(UartPage::ConnectButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gb_DeviceAnswered; }, 10000));
    ASSERT_GT(app->state.ports.outputCount(), 0);
    // Traffic from connecting has to die down first, or a late reply could alter the record
    // planted below.
    settle(fake);
    // Plants values that differ from a default record, so a reset shows in the comparison.
    const auto stale = [&] {
        VideoWallProgram::OutputPortRecord *out = app->state.ports.output(0);
        out->boardType = BoardType::kUhdHdmi;
        out->boardTypeKnown = 1;
        out->outputFormat = 5;
    };
    stale();
    click(UartPage::DisconnectButton);
    EXPECT_EQ(*app->state.ports.output(0), VideoWallProgram::OutputPortRecord{});

    // Another chain may answer the next Connect: nothing of the old one stays until it reports.
    stale();
    click(UartPage::ConnectButton);
    ASSERT_TRUE(app->links.isSerialOpen());
    // Compared right after the click, without waiting for the chain to report its boards again.
    EXPECT_EQ(*app->state.ports.output(0), VideoWallProgram::OutputPortRecord{});
}

TEST_F(UartPageTest, ProgramSendsTheFileBlockAfterBlock) {
    open();
    click(UartPage::ConnectButton);
    ASSERT_TRUE(app->links.isSerialOpen());

    // The name lacks "-MAIN", so the file is refused and no path is stored.
    chooseFile(firmwareFile(QStringLiteral("x.bin"), 10));
    click(UartPage::LoadFileButton);
    EXPECT_EQ(qobject_cast<QLabel *>(page->control(UartPage::FileLine))->text(), "Invalid Firmware!");
    EXPECT_TRUE(app->toolPages->upload().g_FirmwarePath.isEmpty());

    // 257 bytes make blocks of 128, 128 and 1.
    chooseFile(firmwareFile(QStringLiteral("x-MAIN.bin"), 257));
    click(UartPage::LoadFileButton);
    click(UartPage::ProgramButton);
    EXPECT_TRUE(app->toolPages->upload().gb_FirmwareUpgradeRunning);
    // The flag is already set when the first click returns, so this one is refused; the final
    // count shows it queued nothing more.
    click(UartPage::ProgramButton);
    EXPECT_EQ(prompts().last(), "The operation is in progress, please wait");

    ASSERT_TRUE(QTest::qWaitFor([&] { return blocks().size() == 3; }, 5000));
    const QList<QByteArray> sent = blocks();
    for (int k = 0; k < 3; ++k) {
        // Bytes 4 to 10 of the frame: the 03 equals the number of blocks, and the last byte is the
        // block's index from 0.
        EXPECT_EQ(sent[k].mid(4, 7), QByteArray::fromHex("000000000300") + char(k)) << "block " << k;
        // Each frame carries 14 bytes besides its data: 142, 142 and 15 in all.
        EXPECT_EQ(sent[k].size(), (k < 2 ? 128 : 1) + 14) << "block " << k;
    }
    settle(fake);
    EXPECT_EQ(blocks().size(), 3) << "the file went out once";
}

TEST_F(UartPageTest, MissingEchoEmptiesTheQueueAndClearsTheFlag) {
    open();
    // The count is from 1, so the second 0xFE reply is the one for block 1.
    fake.dropReply(0xFE, 2); // the unit does not acknowledge block 1
    click(UartPage::ConnectButton);
    chooseFile(firmwareFile(QStringLiteral("y-MAIN.bin"), 3 * 128));
    click(UartPage::LoadFileButton);
    click(UartPage::ProgramButton);
    EXPECT_TRUE(app->toolPages->upload().gb_FirmwareUpgradeRunning);
    // No reply ends the upload here, so the wait has to outlast the program's own timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->toolPages->upload().gb_FirmwareUpgradeRunning; }, 8000));
    EXPECT_EQ(blocks().size(), 2) << "block 1 went out after block 0's echo; block 2 never";
}

TEST_F(UartPageTest, RefusalsOfProgram) {
    open();
    click(UartPage::DisconnectButton);
    click(UartPage::ProgramButton);
    EXPECT_EQ(prompts().last(), "COM port closed!");
    click(UartPage::ConnectButton);
    click(UartPage::ProgramButton);
    EXPECT_EQ(prompts().last(), "Please load firmware");
    chooseFile(firmwareFile(QStringLiteral("empty-MAIN.bin"), 0));
    // The name passes the "-MAIN" rule; only the size of zero keeps the upload from starting.
    click(UartPage::LoadFileButton);
    click(UartPage::ProgramButton);
    EXPECT_FALSE(app->toolPages->upload().gb_FirmwareUpgradeRunning) << "an empty file steps nothing";
    // Set directly, past Load File, so that Program itself meets a path where no file was written.
    app->toolPages->upload().g_FirmwarePath = userFile(QStringLiteral("gone-MAIN.bin"));
    click(UartPage::ProgramButton);
    EXPECT_EQ(prompts().last(), "Firmware open failed");
    EXPECT_FALSE(app->toolPages->upload().gb_FirmwareUpgradeRunning);
    page->grab().save(QStringLiteral("videowall_uart_page.png"));
}

} // namespace
