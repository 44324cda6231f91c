// The Firmware upgrade page in the running program against the fake matrix over a pseudo-terminal:
// connecting with the page's own settings, a file sent as echoed blocks with their header and the
// bar, a transfer the link drops, "Program" while a transfer runs, and the files refused.
#include "matrix/tests/switching_test_support.h"

#include "matrix/tool_pages.h"

#include "switcher/pages/firmware_upload.h"
#include "switcher/toolkit/file_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include <sys/stat.h>

namespace {

QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 13 + 7);
    return bytes;
}

class FirmwarePageTest : public SwitchingTest {
  protected:
    void TearDown() override {
        setFileDialogRunner({});
        SwitchingTest::TearDown();
    }

    /// The program on the serial link, not connected yet; the page made by the shell.
    void startOnPty(int outputs, int inputs) {
        fake.setMatrixSize(outputs, inputs);
        pin = std::make_unique<PinnedPort>(fake.startPty());
        writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
        start();
        ASSERT_NE(page(), nullptr);
    }

    FirmwarePage *page() { return app->tools->firmwarePage(); }
    FirmwareSession &session() { return app->tools->firmware(); }
    void press(int id) {
        auto *button = qobject_cast<QAbstractButton *>(page()->control(id));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    void choose(int listId, int index) {
        QComboBox *list = page()->list(listId);
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    /// "Connect", then waits until the device identified itself.
    bool connectPage() {
        press(FirmwarePage::ConnectButton);
        return QTest::qWaitFor([this] { return app->state.gb_DeviceIdentified; }, 10000);
    }

    /// A firmware file of this size, chosen with "Load File" for a target and card.
    QString loadFile(qint64 size, int target, int card = 0) {
        const QString path = folder.filePath(QStringLiteral("firmware.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        if (size <= 1 << 20)
            file.write(Pattern(int(size)));
        else
            EXPECT_TRUE(file.resize(size)); // sparse: the disk keeps nothing
        file.close();
        choose(FirmwarePage::TargetList, target);
        choose(FirmwarePage::CardList, card);
        setFileDialogRunner([path](const FileDialogRequest &) { return path; });
        press(FirmwarePage::LoadFileButton);
        return path;
    }

    QList<QByteArray> firmwareFrames() const { return framesOf(0xFE); }

    std::unique_ptr<PinnedPort> pin;
    QTemporaryDir folder;
};

TEST_F(FirmwarePageTest, ConnectsWithItsOwnSettingsAndSendsAFileAsEchoedBlocks) {
    startOnPty(8, 8);
    choose(FirmwarePage::BaudList, 8); // 115200
    ASSERT_TRUE(connectPage());
    EXPECT_EQ(dialogTexts(), QStringList({"Open Succeeded!"}));
    EXPECT_EQ(app->store.userData.g_iIndex_BaudRate, 8) << "the Switch page's setting too";
    EXPECT_EQ(app->links.serialSettings().g_iIndex_BaudRate, 8);
    EXPECT_EQ(fake.receivedCommands().first(), 0x95);

    const QString path = loadFile(300, Firmware::OutputBoard, 1);
    EXPECT_EQ(qobject_cast<QLabel *>(page()->control(FirmwarePage::PathLabel))->text(), path);
    EXPECT_TRUE(page()->control(FirmwarePage::CardList)->isVisibleTo(page()));
    QList<int> bar;
    QObject::connect(page()->progressBar(), &QProgressBar::valueChanged, [&bar](int v) { bar << v; });
    fake.delayReplies(150); // the transfer lasts long enough for a second press
    press(FirmwarePage::ProgramButton);
    EXPECT_TRUE(session().transfer.gb_FirmwareUpgradeRunning);
    press(FirmwarePage::ProgramButton);
    EXPECT_EQ(dialogTexts().last(), "The operation is in progress, please wait");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !session().transfer.gb_FirmwareUpgradeRunning; }, 10000));
    const QByteArray file = Pattern(300);
    // Output board, card 1 of 8 outputs: card byte 2; three blocks in all.
    const QList<QByteArray> expected = {
        FakeMatrix::frame(0xFE, QByteArray::fromHex("020200030000") + file.mid(0, 128)),
        FakeMatrix::frame(0xFE, QByteArray::fromHex("020200030001") + file.mid(128, 128)),
        FakeMatrix::frame(0xFE, QByteArray::fromHex("020200030002") + file.mid(256, 44)),
    };
    EXPECT_EQ(firmwareFrames(), expected) << "the file once, block after block";
    EXPECT_EQ(bar, QList<int>({42, 85, 100}));

    // An output board's version: the board list offers the outputs; the answer shows its date.
    fake.setAnswer(0x96, {FakeMatrix::frame(0x96, QByteArray::fromHex("010220240615093045"))});
    choose(FirmwarePage::VersionKindList, 2);
    ASSERT_EQ(page()->list(FirmwarePage::VersionBoardList)->count(), 8);
    choose(FirmwarePage::VersionBoardList, 3);
    EXPECT_TRUE(received(FakeMatrix::frame(0x96, QByteArray::fromHex("030200000000000000"))));
    const auto *version = qobject_cast<QLabel *>(page()->control(FirmwarePage::VersionLabel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return version->text() == "2024-06-15 09:30:45"; }, 5000))
        << version->text().toStdString();

    page()->resize(900, 400);
    const QString picture = picturePath(QStringLiteral("firmware_page_after_upload.png"));
    ASSERT_TRUE(page()->grab().save(picture)) << picture.toStdString();
}

TEST_F(FirmwarePageTest, ADroppedEchoEndsTheTransferAndTellsTheUser) {
    fake.dropReply(0xFE, 2);
    startOnPty(8, 8);
    ASSERT_TRUE(connectPage());
    loadFile(1000, Firmware::MainBoard, 5);
    press(FirmwarePage::ProgramButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session().transfer.gb_FirmwareUpgradeRunning; }, 6000));
    EXPECT_EQ(firmwareFrames().size(), 2) << "the rest of the file is dropped";
    EXPECT_EQ(std::uint8_t(firmwareFrames().first().at(5)), 0) << "main board: card byte 0";
    EXPECT_EQ(page()->progressBar()->value(), 12);
    bool told = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w);
                    box && box->text() == "device response timeout")
                    told = true;
            return told;
        },
        3000));
}

TEST_F(FirmwarePageTest, FilesThatCannotBeSentAreRefused) {
    startOnPty(8, 8);
    press(FirmwarePage::ProgramButton);
    EXPECT_EQ(dialogTexts(), QStringList({"COM port closed!"})) << "Program needs the open serial link";
    ASSERT_TRUE(connectPage());

    press(FirmwarePage::ProgramButton);
    EXPECT_EQ(dialogTexts().last(), "Please load firmware");

    loadFile(0, Firmware::KeyBoard);
    press(FirmwarePage::ProgramButton);
    EXPECT_FALSE(session().transfer.gb_FirmwareUpgradeRunning) << "an empty file queues nothing";

    // More blocks than 16 bits can count: refused when chosen, and at "Program" if it grew since.
    const QString big = loadFile(65536LL * Firmware::kBlockSize, Firmware::InputBoard);
    EXPECT_EQ(qobject_cast<QLabel *>(page()->control(FirmwarePage::PathLabel))->text(), "Invalid Firmware!");
    EXPECT_TRUE(session().transfer.g_FirmwarePath.isEmpty());
    session().transfer.g_FirmwarePath = big;
    press(FirmwarePage::ProgramButton);
    EXPECT_EQ(dialogTexts().last(), "Invalid Firmware!");
    EXPECT_FALSE(session().transfer.gb_FirmwareUpgradeRunning);
    sync();
    EXPECT_TRUE(firmwareFrames().isEmpty());

    // A pipe in the file's place: refused at once, never waited on.
    const QString pipe = folder.filePath(QStringLiteral("pipe-MAIN.bin"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    session().transfer.g_FirmwarePath = pipe;
    press(FirmwarePage::ProgramButton);
    EXPECT_EQ(dialogTexts().last(), "Firmware open failed");
    EXPECT_FALSE(session().transfer.gb_FirmwareUpgradeRunning);

    press(FirmwarePage::DisconnectButton);
    EXPECT_EQ(dialogTexts().last(), "COM port closed!");
    press(FirmwarePage::DisconnectButton);
    EXPECT_EQ(dialogTexts().last(), "COM port not opened!");
}

} // namespace
