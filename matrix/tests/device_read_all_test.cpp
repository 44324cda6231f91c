// The matrix program started as a person starts it, on its serial link to the fake matrix at the
// fake's defaults (a modular matrix of 16 x 16): the read-all runs to its end without a read sent
// twice or left unanswered, and then every page shows the device: the Signal Settings page's rows,
// the Picture Settings page's values, the Video Wall page's panels, the network module's report; a
// wall written is the wall the next start reads, and a firmware file goes out to its end.  The
// arrow keys typed then, before any click, work on the page shown.
#include "matrix/tests/switching_test_support.h"

#include "matrix/picture_page.h"
#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"
#include "matrix/tool_pages.h"
#include "matrix/video_wall_page.h"
#include "matrix/video_wall_seams.h"

#include "switcher/link/frame_codec.h"
#include "switcher/network/network_settings_page.h"
#include "switcher/pages/firmware_upload.h"
#include "switcher/tests/save_load_dialog_input.h"
#include "switcher/tests/wall_screens.h"
#include "switcher/toolkit/file_dialogs.h"
#include "switcher/wall/wall_canvas.h"
#include "switcher/wall/wall_menus.h"
#include "switcher/wall/wall_state.h"

#include "testkit/fake_matrix_device.h"
#include "testkit/shown_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>
#include <QSlider>
#include <QTreeWidget>

namespace {

constexpr std::uint8_t kOsdSettingsRead = 0x84;

class DeviceReadAllTest : public SwitchingTest {
  protected:
    void TearDown() override {
        setFileDialogRunner({});
        SwitchingTest::TearDown();
    }

    /// Starts the program as its saved settings make it connect at start over COM7 to the fake
    /// (the real Signal Settings page among its pages).
    void startOnSerial() {
        realSignalPage = true;
        if (!pin)
            pin = std::make_unique<PinnedPort>(fake.startPty());
        writeConfig("g_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\ng_iIndex_"
                    "BaudRate=8\r\n");
        start();
    }

    /// The same, and waits until the read-all is over.
    void startConnected() {
        m_answersBefore = fake.sent().size();
        startOnSerial();
        ASSERT_TRUE(QTest::qWaitFor([this] { return readAllDone(); }, 20000)) << fake.receivedCount();
        // The last answers may still be on their way to the pages.
        sync();
    }

    /// The read-all's last read is the OSD settings of the first output, read after the last
    /// output's status; it is over once that read is answered and its closing line is shown.
    bool readAllDone() {
        const QList<QByteArray> answers = fake.sent().mid(m_answersBefore); // of this start
        return app->state.gb_DeviceIdentified && app->links.serialLink().queuedCommands() == 0 &&
               std::any_of(answers.begin(),
                           answers.end(),
                           [](const QByteArray &f) { return FrameCommand(f) == kOsdSettingsRead; }) &&
               page().statusBox()->toPlainText().contains("Reading: All Information");
    }

    /// The frames of the last read-all: from its size request to the OSD settings read.
    QList<QByteArray> readAllFrames() const {
        QList<QByteArray> frames = fake.received();
        frames = frames.mid(frames.lastIndexOf(FakeMatrix::frame(0x95, QByteArray(3, '\0'))));
        const auto last = std::find_if(frames.begin(), frames.end(), [](const QByteArray &f) {
            return FrameCommand(f) == kOsdSettingsRead;
        });
        return frames.mid(0, last - frames.begin() + 1);
    }

    SignalPage &signal() { return *app->signalPages->page(); }
    QString shown(int id) { return qobject_cast<QComboBox *>(signal().control(id))->currentText(); }
    PicturePage &picture() { return *qobject_cast<PicturePage *>(app->window(MatrixWindow::Picture)); }
    VideoWall &wall() { return app->videoWall->wall(); }

    std::unique_ptr<PinnedPort> pin;
    qsizetype m_answersBefore = 0; ///< the fake's answers before the program's last start
    QTemporaryDir folder;
};

TEST_F(DeviceReadAllTest, EveryReadIsAnsweredOnceAndEveryPageShowsTheDevice) {
    startConnected();
    const QList<QByteArray> frames = readAllFrames();
    EXPECT_EQ(frames.size(), 79) << "size, option bits, input-select mask, routes, scenarios, 16 inputs, 16 "
                                    "outputs with their options, wall, 16 EDID modes, the OSD of output 1";
    EXPECT_EQ(QSet<QByteArray>(frames.begin(), frames.end()).size(), frames.size()) << "no read sent twice";
    EXPECT_TRUE(DeviceSync::WithoutMarkers(fake.device().unknownFrames()).isEmpty());
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();

    // Signal Settings: the first page of rows of both sides, as the boards report them.
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    for (int row = 0; row < SignalPage::kRows; ++row) {
        EXPECT_EQ(shown(SignalPage::InputTypeId(row)), "HDMI") << "input row " << row;
        EXPECT_EQ(shown(SignalPage::InputFormatId(row)), "1920x1080p60") << "input row " << row;
        EXPECT_EQ(shown(SignalPage::OutputTypeId(row)), "HDMI") << "output row " << row;
        EXPECT_EQ(shown(SignalPage::OutputFormatId(row)), "1920x1080p60") << "output row " << row;
    }

    // Picture Settings: the first input's source, and output 1's quality values inside their ranges.
    ASSERT_TRUE(window().selectPage(MatrixTab::Picture));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture().sourceEdit()->text() == "HDMI"; }, 3000))
        << picture().sourceEdit()->text().toStdString();
    waitForGate();
    QTest::mouseClick(picture().button(PicturePage::QualityReadAll), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture().valueEdit(3)->text() == "5"; }, 5000));
    for (int bar = 0; bar < PicturePage::kQualityBars; ++bar) {
        const QSlider *slider = picture().trackBar(bar);
        EXPECT_EQ(slider->value(), bar == 3 ? 5 : 50) << "bar " << bar;
        EXPECT_LE(slider->value(), slider->maximum()) << "bar " << bar;
    }

    // Video Wall: the device's wall, every output a screen of its own.
    EXPECT_EQ(std::tuple(wall().rows(), wall().columns(), wall().panelCount()), std::tuple(4, 4, 16));
    for (int k = 0; k < wall().panelCount(); ++k)
        EXPECT_EQ(wall().panels()[std::size_t(k)].outputPort, k);
}

// A device of 8 x 8, whose routes go as bits: its read-all asks for each thing once, in the frames
// of its size, and succeeds.
TEST_F(DeviceReadAllTest, AnEightByEightDeviceIsReadOnceAndTheReadAllSucceeds) {
    fake.setMatrixSize(8, 8);
    startConnected();
    const QList<QByteArray> frames = readAllFrames();
    EXPECT_EQ(frames.size(), 47) << "size, option bits, input-select mask, routes, scenarios, 8 inputs, 8 "
                                    "outputs with their options, wall, 8 EDID modes, the OSD of output 1";
    EXPECT_EQ(QSet<QByteArray>(frames.begin(), frames.end()).size(), frames.size()) << "no read sent twice";
    EXPECT_TRUE(page().statusBox()->toPlainText().endsWith("Reading: All Information Succeeded!"))
        << page().statusBox()->toPlainText().toStdString();
}

// A device whose output 3 answers no read: after its status read's time-out the status box names
// it failed, between outputs 2 and 4, the outputs after it are read, and the read-all ends without
// saying it succeeded.  The frames are those of a read-all answered in full.
TEST_F(DeviceReadAllTest, AnOutputThatAnswersNoReadIsNamedFailedAndTheReadAllDoesNotSucceed) {
    fake.device().setSilentOutputs({2});
    startConnected();
    const QString text = page().statusBox()->toPlainText();
    const QStringList lines = text.split('\n');
    // The first and the last line starting so (-1 for none).
    const auto lineRange = [&](const QString &start) {
        QList<int> found;
        for (int k = 0; k < lines.size(); ++k)
            if (lines[k].startsWith(start))
                found << k;
        return found.isEmpty() ? std::pair(-1, -1) : std::pair(found.first(), found.last());
    };
    const int failedAt = int(lines.indexOf("Reading: Output Board3 failed"));
    ASSERT_GE(failedAt, 0) << text.toStdString();
    EXPECT_EQ(lineRange("Reading: Output Board3 "), std::pair(failedAt, failedAt))
        << "nothing was read of it";
    EXPECT_GT(failedAt, lineRange("Reading: Output Board2 ").second) << text.toStdString();
    EXPECT_LT(failedAt, lineRange("Reading: Output Board4 ").first) << "the outputs after it are read";
    EXPECT_GE(lineRange("Reading: Output Board16 ").first, 0);
    EXPECT_FALSE(text.contains("All Information Succeeded")) << text.toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"Reading: Screen Combine Succeeded", "Reading: All Information failed!"}))
        << text.toStdString();

    const QList<QByteArray> frames = readAllFrames();
    EXPECT_EQ(frames.size(), 79) << "the reads of a device answering all, output 3's sent once";
    EXPECT_EQ(QSet<QByteArray>(frames.begin(), frames.end()).size(), frames.size());
    EXPECT_TRUE(dialogTexts().isEmpty()) << "the read-all says it in its status box, no box";
}

// The link closes while the read-all runs, by the user's click on "Connect" or because the device
// went away: the read-all ends on its closing line "All Information failed!", not on "Reading..." or
// a line of its middle.
class LinkClosedWhileReading : public DeviceReadAllTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkClosedWhileReading, EndsTheReadAllFailed) {
    const bool byTheUser = GetParam();
    fake.pauseInsideReplies(1000, 0x49); // the outputs' options come slowly
    startOnSerial();
    const auto status = [&] { return page().statusBox()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("Reading: Output Board1 "); }, 20000))
        << status().toStdString();
    if (byTheUser)
        clickPage(SwitchPage::Connect); // the open port: closes the link
    else
        fake.hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("Reading: All Information"); }, 5000))
        << status().toStdString();
    EXPECT_TRUE(status().endsWith("Reading: All Information failed!")) << status().toStdString();
    EXPECT_EQ(status().count("Reading: All Information"), 1);
}

INSTANTIATE_TEST_SUITE_P(Link, LinkClosedWhileReading, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "ByTheUser" : "ByTheDevice");
});

// The route report stops inside its frame until the read-all has given it up, named the routes
// failed and ended.  The late report lights the device's routes and marks the device as read,
// as a report in time does, but it asks for nothing more and writes no line: the closing line stays
// the box's last.  The routes stay lit through "Switch UI" there and back, and the keep-alive asks
// for them after its 10 minutes.
TEST_F(DeviceReadAllTest, ARouteReportThatComesLateStillMarksTheDeviceRead) {
    fake.holdInsideReply(0x12);
    startOnSerial();
    const auto status = [&] { return page().statusBox()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("Reading: All Information"); }, 10000))
        << status().toStdString();
    EXPECT_TRUE(status().contains("Reading: Matrix Route failed")) << status().toStdString();
    EXPECT_TRUE(litCells().isEmpty()) << "the routes are not here yet";
    fake.releaseHeldReply();
    QList<QPair<int, int>> deviceRoutes; // the fake's: output k shows input k
    for (int k = 0; k < 16; ++k)
        deviceRoutes << qMakePair(k, k);
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == deviceRoutes; }, 10000)) << "the late report";
    const int before = fake.receivedCount();
    sync();
    EXPECT_TRUE(receivedSince(before).isEmpty()) << "no read of the read-all after it";
    EXPECT_TRUE(status().endsWith("Reading: All Information failed!")) << status().toStdString();
    EXPECT_EQ(status().count("Reading: All Information"), 1);
    EXPECT_FALSE(status().contains("Matrix Route Succeeded")) << status().toStdString();

    for (int layout = 1; layout <= 3; ++layout) // the port buttons, the large ones, the crosspoint
        clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, 0);
    EXPECT_EQ(litCells(), deviceRoutes) << "the device's routes stay lit";

    const qsizetype queries = fake.receivedCommands().count(FrameCodec::kCmdStatus);
    uiClock.advance(MatrixApp::kKeepAliveMs);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return fake.receivedCommands().count(FrameCodec::kCmdStatus) == queries + 1; }, 5000))
        << "the keep-alive asks for the routes";
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

// The size answer stops inside its frame until the read-all has given it up, named the size failed
// and ended.  The late answer lays the window out for the device it reports, and the new
// Switch page still shows the read-all's lines, its closing line last.
TEST_F(DeviceReadAllTest, ASizeAnswerThatComesLateLeavesTheReadAllsLinesShown) {
    fake.holdInsideReply(0x95);
    startOnSerial();
    const auto status = [&] { return page().statusBox()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("Reading: All Information"); }, 10000))
        << status().toStdString();
    const QString report = status();
    EXPECT_TRUE(report.contains("Reading: Matrix Size failed")) << report.toStdString();
    fake.releaseHeldReply();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.sizeKnown; }, 10000)) << "the late answer";
    sync();
    EXPECT_EQ(app->tables.gi_OutputNum, 16);
    EXPECT_EQ(status(), report);
}

// A device of 8 x 8 that writes late: output 7's status answer stops inside its frame, and every
// answer behind it waits, until the wall read is under way; then the line runs on up to output 8's
// status, which stops the same way until the read-all has closed.  The late answers that come
// while the wall read waits are not its answer: every read ends named, the wall's failed, and the
// closing line stays the box's last.  The answers after it (output 8's status, the wall) are shown
// but write no line and ask for nothing: no frame goes out because of them.  The inputs keep a
// fixed EDID mode, so that no read follows the wall's.
TEST_F(DeviceReadAllTest, LateAnswersEndNoOtherReadAndNothingFollowsTheClosingLine) {
    fake.setMatrixSize(8, 8);
    for (int input = 0; input < 8; ++input) {
        FakePorts::Port vga = fake.device().port(true, input);
        vga.boardType = BoardType::kVga;
        fake.device().setPort(true, input, vga);
    }
    WallGroupTable oneRow{1, 8, {}}; // the wall the device keeps: one row of eight screens
    for (int output = 0; output < 8; ++output)
        oneRow.entries.push_back({0, std::uint8_t(output), std::uint8_t(output), 0, 0, 0, 0, 0});
    ASSERT_TRUE(fake.device().answer(FakeMatrix::frame(0x93, *PackWallState(oneRow, {}))));
    fake.holdInsideReply(0xB7, 7);
    startOnSerial();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedCommands().contains(0x93); }, 20000));
    fake.holdInsideReply(0xB7);
    fake.releaseHeldReply(); // output 7's status and option, up to output 8's status
    const auto status = [&] { return page().statusBox()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("Reading: All Information"); }, 20000))
        << status().toStdString();
    const QString closed = status();
    const QStringList lines = closed.split('\n');
    for (const char *failed :
         {"Reading: Output Board7 failed", "Reading: Output Board8 failed", "Reading: Screen Combine failed"})
        EXPECT_EQ(lines.count(QString::fromLatin1(failed)), 1) << failed << "\n" << closed.toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information failed!") << closed.toStdString();
    EXPECT_NE(std::pair(wall().rows(), wall().columns()), std::pair(1, 8)) << "the wall is not read yet";

    const int before = fake.receivedCount();
    fake.releaseHeldReply(); // output 8's status and option, and the wall
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::pair(wall().rows(), wall().columns()) == std::pair(1, 8); }, 5000))
        << "the late wall is shown";
    sync();
    EXPECT_TRUE(receivedSince(before).isEmpty()) << "no read after the closing line";
    EXPECT_EQ(status(), closed) << "no line after the closing line";
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

struct RecallCase {
    const char *name;
    bool linkOpen;    ///< the recall goes out right after the size request; else it opens the link
    bool slowAnswers; ///< the answers of the option bits and the input-select mask come slowly
};

void PrintTo(const RecallCase &c, std::ostream *out) {
    *out << c.name;
}

// "Recall preset" while the read-all's size answer is on its way, the link open (the recall goes
// out among the read-all's reads, and the device answers it with its routes ahead of the answers of
// the reads the size answer asks for, then each read in turn, slowly or not), or closed (the recall
// opens it).  No read is named failed, and the read-all succeeds.
class RecallDuringTheReadAll : public DeviceReadAllTest, public ::testing::WithParamInterface<RecallCase> {
  protected:
    /// "Recall preset", the second preset chosen in the dialog, "Load".
    void recallAPreset() {
        waitForGate();
        UseDialogOpenedBy(page().control(SwitchPage::RecallPreset), [](SaveLoadDialog &dialog) {
            ChooseListEntry(dialog.idList(), dialog.idList()->itemText(1));
            ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center());
        });
    }
};

TEST_P(RecallDuringTheReadAll, NamesNoReadTheDeviceAnsweredFailed) {
    const RecallCase &c = GetParam();
    fake.setMatrixSize(8, 8);
    startConnected();
    clickPage(SwitchPage::Connect); // disconnects
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->links.isSerialOpen(); }, 5000));
    const int before = fake.receivedCount();
    const auto sentSince = [&](std::uint8_t command) {
        const QList<QByteArray> frames = receivedSince(before);
        return std::any_of(
            frames.begin(), frames.end(), [&](const QByteArray &f) { return FrameCommand(f) == command; });
    };
    if (c.linkOpen) {
        fake.holdInsideReply(0x95);
        clickPage(SwitchPage::Connect);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.holdingReply(); }, 5000));
        recallAPreset();
        if (c.slowAnswers)
            fake.holdInsideReply(0x46);
        fake.releaseHeldReply();
    } else {
        recallAPreset();
    }
    if (c.slowAnswers) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.holdingReply() && sentSince(0x12); }, 5000));
        fake.holdInsideReply(0x45);
        fake.releaseHeldReply(); // the option bits come, the input-select mask stops inside its frame
        EXPECT_FALSE(QTest::qWaitFor([&] { return sentSince(0x99); }, 300))
            << "the route query waits for its own report";
        fake.releaseHeldReply();
    }
    const auto status = [&] { return page().statusBox()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("Reading: All Information"); }, 20000))
        << status().toStdString();
    const QByteArray recall = FakeMatrix::frame(0x03, QByteArray(1, '\1'));
    const QList<QByteArray> sent = receivedSince(before);
    ASSERT_TRUE(sent.contains(recall));
    if (c.linkOpen)
        EXPECT_EQ(sent.indexOf(recall), 1) << "the recall goes out right after the size request";
    EXPECT_FALSE(status().contains("failed")) << status().toStdString();
    EXPECT_TRUE(status().endsWith("Reading: All Information Succeeded!")) << status().toStdString();
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Link,
                         RecallDuringTheReadAll,
                         ::testing::Values(RecallCase{"Closed", false, false},
                                           RecallCase{"Open", true, false},
                                           RecallCase{"OpenWithSlowAnswers", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeviceReadAllTest, TheWallWrittenIsTheWallTheNextStartReads) {
    startConnected();
    ASSERT_TRUE(window().selectPage(MatrixTab::Wall));
    auto &page = *dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall));
    const auto centre = [this](int i) {
        const PanelRecord &p = wall().panels()[std::size_t(i)];
        return QPoint((p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2);
    };
    ASSERT_EQ(wall().SelectWallRectangle(centre(0), centre(5)), 4);
    wall().SelectWallScreen(0);
    const int before = fake.receivedCount();
    page.MenuCommand(WallMenuId::kSplice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedCommands().mid(before).contains(0x93); }, 5000));
    const QList<QByteArray> writes = CommandData(fake.received().mid(before), 0x93);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(fake.device().wallBody(), writes[0].mid(2)) << "the device keeps the wall the program wrote";
    const QStringList written = WallScreens(wall());

    endProgram();
    startConnected();
    EXPECT_EQ(WallScreens(wall()), written);
    EXPECT_TRUE(wall().panels()[5].spliced);
}

TEST_F(DeviceReadAllTest, FindViaRs232ShowsTheDevicesNetworkModule) {
    startConnected();
    clickPage(SwitchPage::FindViaRs232);
    auto *list = qobject_cast<QTreeWidget *>(page().control(SwitchPage::DeviceList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }, 5000));
    const QTreeWidgetItem *row = list->topLevelItem(0);
    EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}),
              QStringList({"MATRIX-NET", "STATIC,10.77.0.2", "00 1C C2 10 20 30 ", "263"}));

    // The Network Settings page shows the same report's serial settings, the baud rate among them.
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    auto &network = *dynamic_cast<NetworkSettingsPage *>(app->window(MatrixWindow::Network));
    qobject_cast<QAbstractButton *>(network.control(NetworkSettingsPage::IDC_FIND_VIA_RS232))->click();
    auto *baud = qobject_cast<QComboBox *>(network.control(NetworkSettingsPage::IDC_BAUD_RATE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return baud->currentText() == "115200"; }, 5000))
        << baud->currentText().toStdString();
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

TEST_F(DeviceReadAllTest, AFirmwareFileOf300BytesGoesOutTo100Percent) {
    startConnected();
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(MatrixTab::Firmware));
    FirmwarePage &page = *app->tools->firmwarePage();
    const QString path = folder.filePath(QStringLiteral("firmware.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300, '\x5A'));
    file.close();
    setFileDialogRunner([path](const FileDialogRequest &) { return path; });
    qobject_cast<QAbstractButton *>(page.control(FirmwarePage::LoadFileButton))->click();
    qobject_cast<QAbstractButton *>(page.control(FirmwarePage::ProgramButton))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.progressBar()->value() == 100; }, 5000))
        << page.progressBar()->value();
    EXPECT_EQ(framesOf(0xFE).size(), 3);
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

// The CEC Control, Signal Settings, Picture Settings, Video Wall, Firmware Upgrade and Advanced
// Switching pages opened after the read-all show what they show when the replies find them built
// (every waiting page built before the first reply), down to the reports that came meanwhile (the
// CEC auto-power flag the device sent, a board's version asked from another page), the ports and
// boards the read-all found, and the wall and the scenarios the device keeps.  The device receives
// the same frames in the same order either way.
TEST_F(DeviceReadAllTest, APageOpenedAfterTheReadAllShowsWhatItShowsWhenRepliesFoundItBuilt) {
    const int pages[] = {MatrixWindow::Cec,
                         MatrixWindow::Signal,
                         MatrixWindow::Picture,
                         MatrixWindow::Firmware,
                         MatrixWindow::AdvancedSwitching,
                         MatrixWindow::Wall};
    ASSERT_TRUE(fake.device().answer(FakeMatrix::frame(0x97, QByteArray(1, 3)))); // 4 scenarios kept
    QList<QImage> walls;
    QList<QList<QByteArray>> received;
    const auto readAllThenOpen = [&](bool builtByReplies) {
        const int before = fake.receivedCount();
        make();
        if (builtByReplies)
            app->program.filledFromState.clear(); // every waiting page is built before a reply
        startConnected();
        fake.send(FakeMatrix::frame(0xD4, QByteArray::fromHex("00010203000001")));
        EXPECT_TRUE(app->commands.RequestBoardVersion(2, 0));
        sync();
        EXPECT_TRUE(app->state.cecAutoPower);
        window().ToggleAdvancedMode();
        // The Signal Settings tab: its rows, turned a page on and back as a user does.
        EXPECT_TRUE(window().selectPage(MatrixTab::Signal));
        const QStringList signalShown = ShownControls(app->window(MatrixWindow::Signal));
        app->signalPages->page()->Command(SignalPage::NextOutputPage, SignalPage::kFromControl);
        const QStringList signalTurned = ShownControls(app->window(MatrixWindow::Signal));
        app->signalPages->page()->Command(SignalPage::PreviousOutputPage, SignalPage::kFromControl);
        // The Video Wall tab: the wall as drawn, and its scenario lists (kept hidden by the page).
        EXPECT_TRUE(window().selectPage(MatrixTab::Wall));
        auto *wall = dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall));
        EXPECT_NE(wall, nullptr);
        if (wall == nullptr)
            return QList<QStringList>();
        QStringList wallShown = ShownControls(wall);
        for (int list : {VideoWallPage::SaveCombo, VideoWallPage::LoadCombo}) {
            const auto *box = qobject_cast<QComboBox *>(wall->control(list));
            wallShown << QStringLiteral("list %1: %2").arg(list).arg(box->count());
        }
        wallShown << QStringLiteral("wall at %1,%2 %3x%4")
                         .arg(wall->canvas()->x())
                         .arg(wall->canvas()->y())
                         .arg(wall->canvas()->width())
                         .arg(wall->canvas()->height());
        walls << wall->canvas()->grab().toImage();
        // The Picture Settings tab asks for the input source as it opens: shown with its answer.
        EXPECT_TRUE(window().selectPage(MatrixTab::Picture));
        sync();
        const QStringList picture = ShownControls(app->window(MatrixWindow::Picture));
        EXPECT_TRUE(window().selectPage(MatrixTab::Firmware));
        QList<QStringList> shown;
        for (int page : pages)
            shown << (page == MatrixWindow::Picture  ? picture
                      : page == MatrixWindow::Wall   ? wallShown
                      : page == MatrixWindow::Signal ? signalShown
                                                     : ShownControls(app->window(page)));
        shown << signalTurned;
        sync();
        received << fake.received().mid(before);
        endProgram();
        return shown;
    };
    const QList<QStringList> built = readAllThenOpen(true);
    const QList<QStringList> opened = readAllThenOpen(false);
    ASSERT_EQ(opened.size(), 7);
    for (qsizetype k = 0; k < opened.size(); ++k)
        EXPECT_EQ(opened[k], built[k]) << k;
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1], received[0]) << "the frames the device receives";
    ASSERT_EQ(walls.size(), 2);
    EXPECT_EQ(walls[1], walls[0]) << "the wall drawn alike";
    EXPECT_TRUE(opened[0].join(u'\n').contains(QStringLiteral("---Enabled")))
        << opened[0].join(u'\n').toStdString();
    EXPECT_TRUE(opened[1].join(u'\n').contains(QStringLiteral("ComboBox 1920x1080p60|")))
        << opened[1].join(u'\n').toStdString();
    EXPECT_TRUE(opened[2].join(u'\n').contains(QStringLiteral("QLineEdit HDMI")))
        << opened[2].join(u'\n').toStdString();
    EXPECT_TRUE(opened[3].join(u'\n').contains(QStringLiteral("2024-06-15 09:30:45")))
        << opened[3].join(u'\n').toStdString();
    EXPECT_TRUE(opened[5].contains(QStringLiteral("list %1: 4").arg(VideoWallPage::LoadCombo)))
        << opened[5].join(u'\n').toStdString();
}

// ---- a device that leaves a read of the read-all unanswered, or refuses one ----------------------

struct ReadAllFaultCase {
    const char *name;
    /// Whether the fake leaves this frame unanswered (or answers it with frameAnswer).
    std::function<bool(const QByteArray &frame)> struck;
    QByteArray frameAnswer;    ///< what a struck frame is answered with (nothing when empty)
    int pauseInsideSelectMask; ///< ms the input-select mask's answer pauses inside its frame
    const char *failedLine;    ///< the status line that names the failure
    bool goesOn;               ///< the reads after it are sent: the wall is read
};

bool Is(const QByteArray &frame, std::uint8_t command, int port = -1) {
    return FrameCommand(frame) == command && (port < 0 || FrameData(frame).at(0) == char(port));
}

class ReadAllFault : public DeviceReadAllTest, public ::testing::WithParamInterface<ReadAllFaultCase> {
  protected:
    /// Starts the program connected at start over COM7, the fake answering as the case says, and
    /// waits for the read-all's closing line.
    void startStruck() {
        const ReadAllFaultCase &c = GetParam();
        fake.setAnswerer([this, c](const QByteArray &frame) {
            if (!c.struck(frame))
                return fake.device().answer(frame).value_or(QList<QByteArray>());
            return c.frameAnswer.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{c.frameAnswer};
        });
        if (c.pauseInsideSelectMask > 0)
            fake.pauseInsideReplies(c.pauseInsideSelectMask, 0x45);
        startOnSerial();
        ASSERT_TRUE(closingLineShown(25000)) << statusText().toStdString();
    }

    QString statusText() { return page().statusBox()->toPlainText(); }
    bool closingLineShown(int timeoutMs) {
        return QTest::qWaitFor([&] { return statusText().contains("Reading: All Information"); }, timeoutMs);
    }
};

// The read left unanswered (or refused) is named in the status box, the read-all goes on where it
// can, and it ends "All Information failed!" and never claims success; nothing stays "Reading..."
// and no box opens.  Then the device answers again: a route click is shown, and a new read-all (the
// link closed and opened again from the Switch page) ends "All Information Succeeded!".
TEST_P(ReadAllFault, IsNamedAndTheReadAllEndsFailedThenTheProgramWorksOn) {
    const ReadAllFaultCase &c = GetParam();
    startStruck();
    sync(); // what the reads under way when it closed still bring
    QStringList lines = statusText().split('\n');
    EXPECT_TRUE(lines.contains(QString::fromLatin1(c.failedLine))) << statusText().toStdString();
    EXPECT_EQ(lines.last(), "Reading: All Information failed!") << statusText().toStdString();
    EXPECT_EQ(lines.count("Reading: All Information failed!"), 1);
    EXPECT_FALSE(statusText().contains("Succeeded!")) << statusText().toStdString();
    EXPECT_EQ(lines.contains("Reading: Screen Combine Succeeded"), c.goesOn) << statusText().toStdString();
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();

    fake.setAnswerer({});
    fake.pauseInsideReplies(0);
    sync();
    clickPage(SwitchPage::Connect); // the open port: closes the link
    clickPage(SwitchPage::Connect); // and opens it again: a new read-all
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText().contains("All Information Succeeded!"); }, 25000))
        << statusText().toStdString();
    EXPECT_FALSE(statusText().contains("failed")) << statusText().toStdString();
    sync();
    clickCell(2, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view().gridCell(2, 5).lit; }, 4000)) << "input 6 to output 3";
    EXPECT_EQ(fake.device().route(2), 5);
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

const QByteArray kOutput3Refused = FakeMatrix::frame(0xFF, QByteArray::fromHex("02B701"));

// Two ways a read-all ends before any route report: the route read unanswered, or an error answer
// to a read ahead of it, which empties the queue.
const ReadAllFaultCase kRoutesUnanswered{
    "Routes", [](const QByteArray &f) { return Is(f, 0x12); }, {}, 0, "Reading: Matrix Route failed", false};
// Sent without a wait, ahead of the route query: named all the same.
const ReadAllFaultCase kInputSelectMaskRefused{"ErrorAnswerToTheInputSelectMask",
                                               [](const QByteArray &f) { return Is(f, 0x45); },
                                               FakeMatrix::frame(0xFF, QByteArray::fromHex("004501")),
                                               0,
                                               "Reading: Input Select failed",
                                               false};

INSTANTIATE_TEST_SUITE_P(
    Reads,
    ReadAllFault,
    ::testing::Values(ReadAllFaultCase{"MatrixSize",
                                       [](const QByteArray &f) { return Is(f, 0x95); },
                                       {},
                                       0,
                                       "Reading: Matrix Size failed",
                                       false},
                      kRoutesUnanswered,
                      // The answer sent ahead of the route query ends that query's wait: its failure is found
                      // once the link has sent all it was asked to.
                      ReadAllFaultCase{"RoutesWhileAnotherAnswerCame",
                                       [](const QByteArray &f) { return Is(f, 0x12); },
                                       {},
                                       300,
                                       "Reading: Matrix Route failed",
                                       false},
                      ReadAllFaultCase{"InputSelectMask",
                                       [](const QByteArray &f) { return Is(f, 0x45); },
                                       {},
                                       0,
                                       "Reading: Input Select failed",
                                       true},
                      ReadAllFaultCase{"Scenarios",
                                       [](const QByteArray &f) { return Is(f, 0x99); },
                                       {},
                                       0,
                                       "Reading: Scenario failed",
                                       true},
                      ReadAllFaultCase{"OutputOption",
                                       [](const QByteArray &f) { return Is(f, 0x49, 4); },
                                       {},
                                       0,
                                       "Reading: Output Board5 failed",
                                       true},
                      ReadAllFaultCase{"InputEdidMode",
                                       [](const QByteArray &f) { return Is(f, 0xC4, 6); },
                                       {},
                                       0,
                                       "Reading: Input Board7 failed",
                                       true},
                      ReadAllFaultCase{"ErrorAnswerToAnOutputsStatus",
                                       [](const QByteArray &f) { return Is(f, 0xB7, 2); },
                                       kOutput3Refused,
                                       0,
                                       "Reading: Output Board3 failed",
                                       false},
                      kInputSelectMaskRefused,
                      ReadAllFaultCase{"ErrorAnswerToAnOutputsOption",
                                       [](const QByteArray &f) { return Is(f, 0x49, 4); },
                                       FakeMatrix::frame(0xFF, QByteArray::fromHex("044901")),
                                       0,
                                       "Reading: Output Board5 failed",
                                       false},
                      ReadAllFaultCase{"ErrorAnswerToTheScenarios",
                                       [](const QByteArray &f) { return Is(f, 0x99); },
                                       FakeMatrix::frame(0xFF, QByteArray::fromHex("009901")),
                                       0,
                                       "Reading: Scenario failed",
                                       false},
                      ReadAllFaultCase{"ErrorAnswerToTheWall",
                                       [](const QByteArray &f) { return Is(f, 0x93); },
                                       FakeMatrix::frame(0xFF, QByteArray::fromHex("009301")),
                                       0,
                                       "Reading: Screen Combine failed",
                                       false}),
    [](const auto &info) { return std::string(info.param.name); });

// With no route report read, the device is not identified; the routes it confirms after a click
// are the device's all the same, and stay lit through "Switch UI" there and back.
class RoutesNeverReported : public ReadAllFault {};

TEST_P(RoutesNeverReported, ARouteTheDeviceConfirmsStaysLitThroughThePages) {
    startStruck();
    sync();
    clickCell(2, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(2, 5).lit; }, 4000)) << "input 6 to output 3";
    EXPECT_EQ(fake.device().route(2), 5);
    for (int layout = 1; layout <= 3; ++layout) // the port buttons, the large ones, the crosspoint
        clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, 0);
    const QList<QPair<int, int>> confirmed{qMakePair(2, 5)};
    EXPECT_EQ(litCells(), confirmed);
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reads,
                         RoutesNeverReported,
                         ::testing::Values(kRoutesUnanswered, kInputSelectMaskRefused),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the keyboard after start -------------------------------------------------------------------

struct FirstKeysCase {
    const char *name;
    int size;      ///< inputs and outputs of the device
    int nextBlock; ///< the crosspoint's block shown after one step forward (one block: it wraps)
};

class FirstKeysAfterStart : public DeviceReadAllTest, public ::testing::WithParamInterface<FirstKeysCase> {
  protected:
    /// The Switch page holds the keyboard, and Right, Left, Down and Up typed to the widget with the
    /// keyboard turn the crosspoint to the next block of inputs and back, then of outputs and back;
    /// the Switch tab stays, and so does the language.  Right comes first: a key the tab strip
    /// would take for itself, where a first Down would reach the page through the window and hand
    /// it the keyboard.  The holder is looked at before any key: arrows that the main window or
    /// the language list leave reach the page through the window all the same.
    void expectArrowsTurnTheCrosspoint(const char *when, const QString &language) {
        const QWidget *holder = QApplication::focusWidget();
        EXPECT_TRUE(holder == &page() || page().isAncestorOf(holder))
            << when << ": the keyboard is with " << (holder ? holder->metaObject()->className() : "nothing");
        const int next = GetParam().nextBlock;
        const struct {
            Qt::Key key;
            int inputBlock;
            int outputBlock;
        } steps[] = {
            {Qt::Key_Right, next, 0}, {Qt::Key_Left, 0, 0}, {Qt::Key_Down, 0, next}, {Qt::Key_Up, 0, 0}};
        for (const auto &step : steps) {
            waitForGate();
            typeKey(step.key);
            const std::string typed =
                std::string(when) + ", key " + QKeySequence(step.key).toString().toStdString();
            EXPECT_EQ(window().currentPage(), MatrixTab::Switch) << typed;
            EXPECT_EQ(std::pair(context().gi_InputPage, context().gi_OutputPage),
                      std::pair(step.inputBlock, step.outputBlock))
                << typed;
            EXPECT_EQ(window().languageCombo()->currentText(), language) << typed;
        }
    }
};

TEST_P(FirstKeysAfterStart, TurnTheCrosspointFromTheStartAndAfterEachRebuildOrList) {
    installShippedLanguages();
    fake.setMatrixSize(GetParam().size, GetParam().size);
    startConnected(); // the read-all of a device larger than the 8 x 8 start builds the pages again
    ASSERT_EQ(window().currentPage(), MatrixTab::Switch);
    expectArrowsTurnTheCrosspoint("after the read-all, before any click", QStringLiteral("English"));

    window().RebuildPages(); // as a read of a device of another size does
    expectArrowsTurnTheCrosspoint("after a page build", QStringLiteral("English"));

    const QString russian = QStringLiteral("Русский");
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(russian));
    expectArrowsTurnTheCrosspoint("after a language was chosen in its list", russian);

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(russian));
    expectArrowsTurnTheCrosspoint("after the list closed on the language already chosen", russian);

    // Advanced mode ends while its Firmware tab is current: the tab list is filled again without
    // that tab, and the Switch page shows.
    const auto toggleAdvancedMode = [] { TypeKey(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier); };
    ASSERT_NO_FATAL_FAILURE(toggleAdvancedMode());
    ASSERT_NO_FATAL_FAILURE(clickTab(MatrixTab::Firmware));
    ASSERT_NO_FATAL_FAILURE(toggleAdvancedMode());
    ASSERT_EQ(window().currentPage(), MatrixTab::Switch);
    expectArrowsTurnTheCrosspoint("after the tab list was filled again without the tab shown", russian);
}

INSTANTIATE_TEST_SUITE_P(Devices,
                         FirstKeysAfterStart,
                         ::testing::Values(FirstKeysCase{"OneBlock", 16, 0},
                                           FirstKeysCase{"TwoBlocks", 24, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
