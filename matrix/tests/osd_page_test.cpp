// The OSD page in the running matrix program against the fake matrix over loopback TCP: the reads of
// the first output's OSD settings after the last output's status, and the time sync after the
// device is identified.
#include "matrix/osd_page.h"
#include "matrix/signal_page.h"
#include "matrix/tests/switching_test_support.h"
#include "switcher/files/osd_config_file.h"
#include "switcher/toolkit/file_dialogs.h"

#include "platform/dialogs.h"
#include "platform/file_layer.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

class OsdPageTest : public SwitchingTest {
  protected:
    /// The frames of one command the fake received, as their data bytes.
    QList<QByteArray> receivedData(std::uint8_t command) {
        QList<QByteArray> data;
        for (const QByteArray &frame : fake.received())
            if (frame.size() > 6 && std::uint8_t(frame[2]) == command)
                data << frame.mid(4, frame.size() - 7);
        return data;
    }

    /// Ticks the OSD page's clock a second at a time until done holds (a minute of ticks at most).
    bool tickUntil(const std::function<bool()> &done) {
        for (int tick = 0; tick < 60 && !done(); ++tick)
            uiClock.advance(OsdPageHost::kClockMs);
        return done();
    }
};

/// The device's status of an output: the board type and model; parts byte 0x04 carries the type.
QByteArray OutputStatus(int output, int boardType, int boardModel) {
    QByteArray d(8, '\0');
    d[0] = char(output);
    d[1] = char(0x80);
    d[2] = char(boardType >= 0 ? 0x04 : 0);
    d[4] = char(std::max(boardType, 0));
    d[7] = char(boardModel);
    return FakeMatrix::frame(0xB7, d);
}

class OsdPageBoards : public OsdPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(OsdPageBoards, LastOutputStatusReadsACapableFirstOutputAndTheClockIsSentThreeTimes) {
    {
        const int boardModel = GetParam();
        startOnTcp(16, 16);
        ASSERT_TRUE(connectAndRead());
        fake.send(OutputStatus(0, 7, boardModel));
        fake.send(OutputStatus(15, -1, 2));
        // The device's frames are handled in order: once a route report sent after them shows
        // (output 2 on input 6), both statuses were handled.
        fake.send(FakeMatrix::frame(0x01, QByteArray::fromHex("0501")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->tables.output(1)->routedInput == 5; }, 5000));

        const QStringList reads = {"87 00 80 00",
                                   "80 00 80 00",
                                   "89 00 80 00 00",
                                   "82 00 80 00 00",
                                   "86 00 80 00",
                                   "81 00 80 00 00 00 00",
                                   "83 00 80 00 00 00",
                                   "83 00 81 00 00 00",
                                   "84 00 80 00 00 00 00 00 00 00 00 00 00 00 00"};
        const auto osdReads = [this] {
            QStringList frames;
            for (const QByteArray &frame : fake.received()) {
                const int command = std::uint8_t(frame[2]);
                if (command >= 0x80 && command <= 0x89 && command != 0x85)
                    frames << QString::fromLatin1(
                        (frame.mid(2, 1) + frame.mid(4, frame.size() - 7)).toHex(' ').toUpper());
            }
            return frames;
        };
        // The page's clock: the reply wait counts down, then a time sync goes out each second.
        ASSERT_TRUE(tickUntil([&] { return app->state.gi_OsdTimeSyncCount == 0; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return receivedData(0x85).size() >= 3; }, 15000));
        const QDateTime sentBy = QDateTime::currentDateTime();
        if (boardModel == 2)
            EXPECT_TRUE(QTest::qWaitFor([&] { return osdReads() == reads; }, 3000))
                << osdReads().join(u'|').toStdString();
        else
            EXPECT_TRUE(osdReads().isEmpty());

        const QList<QByteArray> syncs = receivedData(0x85);
        ASSERT_EQ(syncs.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QByteArray &d = syncs[i];
            ASSERT_EQ(d.size(), 18);
            EXPECT_EQ(d.left(4), QByteArray::fromHex(i < 2 ? "fe000000" : "fe230000"));
            const auto two = [&d](int at) { return d[at] * 10 + d[at + 1]; };
            const QDateTime sent(QDate(two(4) * 100 + two(6), two(8), two(10)),
                                 QTime(two(12), two(14), two(16)));
            EXPECT_LE(std::abs(sent.secsTo(sentBy)), 4) << sent.toString().toStdString();
        }

        // A second connection in the same run reads the device again but sends no time.
        const int before = fake.receivedCount();
        clickPage(SwitchPage::Connect); // closes the link
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->commandLinkOpen(); }, 5000));
        clickPage(SwitchPage::Connect);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return fake.receivedCount() > before + 3 && app->state.gb_DeviceIdentified; }, 10000));
        ASSERT_TRUE(tickUntil([&] { return app->state.gi_OsdBusyTicks == 0; }));
        uiClock.advance(5 * OsdPageHost::kClockMs); // seconds in which a time sync would go out
        sync();
        EXPECT_EQ(receivedData(0x85).size(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(BoardModels, OsdPageBoards, ::testing::Values(2, 9));

TEST_F(OsdPageTest, TheTimeSyncWaitsWhileTheSwitchingLoopSends) {
    startOnTcp(8, 4);
    ASSERT_TRUE(connectAndRead());
    settle();
    ASSERT_TRUE(tickUntil([&] { return app->state.gi_OsdBusyTicks == 0; }));
    ASSERT_EQ(app->state.gi_OsdTimeSyncCount, 3);
    app->gb_LoopRunning = true; // the Advanced Switching page's loop
    uiClock.advance(5 * OsdPageHost::kClockMs);
    sync();
    EXPECT_TRUE(receivedData(0x85).isEmpty());
    EXPECT_EQ(app->state.gi_OsdTimeSyncCount, 3);
    app->gb_LoopRunning = false;
    uiClock.advance(OsdPageHost::kClockMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedData(0x85).size() == 1; }, 5000));
    EXPECT_EQ(receivedData(0x85).first().left(4), QByteArray::fromHex("fe000000"));
}

/// The OSD page's commands against the fake device: the model acts on the controls' ids.
class OsdPageCommandsTest : public OsdPageTest {
  protected:
    void TearDown() override {
        setFileDialogRunner({});
        OsdPageTest::TearDown();
    }

    OsdPageModel &osd() {
        auto *page = dynamic_cast<OsdPage *>(app->page(MatrixWindow::Osd));
        EXPECT_NE(page, nullptr);
        return page->model();
    }

    /// An ".osd" file of a Normal OSD with one line of text, chosen in every later file dialog.
    void chooseOsdFile() {
        OsdSettings settings;
        settings.gbSyncTime = 0;
        settings.OSD_ALPHA = 0x40;
        ASSERT_TRUE(FileLayer::writeWholeFile(folder.filePath("wall.osd"),
                                              OsdConfigFile::serialize(settings, "English", {"Hello"})));
        setFileDialogRunner([path = folder.filePath("wall.osd")](const FileDialogRequest &) { return path; });
    }

    /// The OSD writes (commands 0x80-0x89 without the read flag) the fake received since `from`, as
    /// (command, port).
    QList<QPair<int, int>> osdWrites(int from) {
        QList<QPair<int, int>> writes;
        const QList<QByteArray> frames = fake.received();
        for (qsizetype i = from; i < frames.size(); ++i) {
            const QByteArray &f = frames[i];
            const int command = std::uint8_t(f[2]), port = std::uint8_t(f[4]);
            if (command >= 0x80 && command <= 0x89 && !(std::uint8_t(f[5]) & 0x80) && port < 0xFE)
                writes << qMakePair(command, port);
        }
        return writes;
    }

    QTemporaryDir folder;
};

TEST_F(OsdPageCommandsTest, AllOutputImportRunsOneSetSequencePerOutputInTurn) {
    startOnTcp(8, 4);
    ASSERT_TRUE(connectAndRead());
    settle(); // the read-all has ended
    chooseOsdFile();
    osd().Command(OsdPageModel::PortList, 5);
    ASSERT_TRUE(tickUntil([&] { return app->state.gi_OsdBusyTicks == 0; }));
    const int from = fake.receivedCount();

    osd().Command(OsdPageModel::AllOutputImport);
    EXPECT_EQ(osd().gi_OsdPort, 5);
    const auto lines = [&] {
        QList<int> ports;
        for (const auto &[command, port] : osdWrites(from))
            if (command == 0x85)
                ports << port;
        return ports;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 8; }, 20000)) << lines().size();
    EXPECT_EQ(lines(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Each output's whole sequence before the next one's: display off, transparency, alpha, two
    // colours, display off, font, position, size, configuration, display on, its line.
    const QList<int> sequence = {0x87, 0x80, 0x86, 0x83, 0x83, 0x87, 0x82, 0x81, 0x89, 0x84, 0x87, 0x85};
    const QList<QPair<int, int>> writes = osdWrites(from);
    ASSERT_EQ(writes.size(), 8 * sequence.size());
    for (int i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].first, sequence[i % sequence.size()]) << i;
        EXPECT_EQ(writes[i].second, i / sequence.size()) << i;
    }
    EXPECT_TRUE(
        fake.received().contains(FakeMatrix::frame(0x85, QByteArray::fromHex("072300") + '\0' + "Hello")));
}

TEST_F(OsdPageCommandsTest, ACancelledImportAndAChosenColourSendNothing) {
    startOnTcp(8, 4);
    ASSERT_TRUE(connectAndRead());
    settle(); // the read-all has ended
    ASSERT_TRUE(tickUntil([&] { return app->state.gi_OsdBusyTicks == 0; }));
    app->state.gi_OsdTimeSyncCount = 0;
    const OsdSettings before = app->store.osd;
    const int from = fake.receivedCount();
    setFileDialogRunner([](const FileDialogRequest &) { return QString(); });
    Forms::ScriptedDialogs dialogs;
    dialogs.answerColourDialog(qRgb(0x10, 0x20, 0x30));
    dialogs.answerColourDialog(std::nullopt);

    osd().Command(OsdPageModel::AllOutputImport);
    osd().Command(OsdPageModel::ImportButton);
    osd().Command(OsdPageModel::TextColourList, 1);
    osd().Command(OsdPageModel::BackColourList, 1);
    EXPECT_EQ(osd().g_OsdSwatchColours[1], 0x302010u);
    EXPECT_EQ(osd().g_OsdSwatchColours[6], OsdPageModel::kSwatchColours[6]);
    sync();
    EXPECT_EQ(receivedSince(from), QList<QByteArray>());
    EXPECT_EQ(app->store.osd, before);
}

TEST_F(OsdPageCommandsTest, SignalSettingsForwardsSaveFactoryData) {
    realSignalPage = true;
    startOnTcp(8, 4);
    ASSERT_TRUE(connectAndRead());
    const QByteArray saveFactory = FakeMatrix::frame(0x88, QByteArray::fromHex("fe0008"));
    waitForGate();
    app->page(MatrixWindow::Signal)->Command(SignalPage::SaveFactoryData, SignalPage::kFromControl);
    EXPECT_TRUE(received(saveFactory, 30000)) << fake.receivedCount();
    // Within the busy gate the forwarded command is dropped.
    waitForGate();
    ASSERT_TRUE(window().BusyGate());
    const int count = framesOf(0x88).size();
    app->page(MatrixWindow::Signal)->Command(SignalPage::SaveFactoryData, SignalPage::kFromControl);
    sync();
    EXPECT_EQ(framesOf(0x88).size(), count);
}

} // namespace
