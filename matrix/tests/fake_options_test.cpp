// The matrix program against the fake matrix made from a command line, as a person starts
// veltaro_fake_matrix: for each device option and each fault, what the program makes of it (the
// device as the option describes it, an error shown, the link recovered, or the designed fallback);
// and the fake's program started as scripts/run starts it, found where its start line says.
#include "matrix/tests/switching_test_support.h"

#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"

#include "switcher/link/frame_codec.h"
#include "switcher/link/send_command.h"

#include "testkit/fake_matrix_device.h"
#include "testkit/fake_matrix_session.h"
#include "testkit/fake_program.h"
#include "testkit/started_processes.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimer>

#include <functional>

namespace {

constexpr std::uint8_t kOsdSettingsRead = 0x84;

class FakeOptionsTest : public SwitchingTest {
  public:
    // What the cases of the tables below check.
    using MatrixProgramTest::app;
    using MatrixProgramTest::dialogTexts;
    using MatrixProgramTest::window;

    QList<std::uint8_t> ports(std::uint8_t command) {
        QList<std::uint8_t> found;
        for (const QByteArray &f : session.fake().received())
            if (FrameCommand(f) == command)
                found << std::uint8_t(FrameData(f).at(0));
        return found;
    }
    SignalPage &signal() { return *app->signalPages->page(); }
    QString shown(int id) { return qobject_cast<QComboBox *>(signal().control(id))->currentText(); }

  protected:
    void TearDown() override {
        endProgram();
        ticks.stop();
    }

    /// The fake from these command-line words (the mode words left out), its faults driven every
    /// 100 ms on the fake's clock as the fake program drives them, unless the test drives them.
    void makeFake(QStringList words, bool ticking = true) {
        QString error;
        ASSERT_TRUE(session.configure(words, error)) << error.toStdString();
        ASSERT_TRUE(words.isEmpty()) << words.join(u' ').toStdString();
        QObject::connect(&ticks, &QTimer::timeout, [this] { session.tick(session.fake().elapsedMs()); });
        if (ticking)
            ticks.start(100);
    }

    /// The program connects at start over COM7 to the fake on a pseudo-terminal.
    void startOnSerial() {
        realSignalPage = true;
        pin = std::make_unique<PinnedPort>(session.fake().startPty());
        writeConfig("g_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\ng_iIndex_"
                    "BaudRate=8\r\n");
        start();
    }

    /// The read-all is over: its last read was answered (count answers of that command: by
    /// default the first output's OSD settings) and the link has nothing left to send.
    bool readAllDone(int timeoutMs = 15000, std::uint8_t lastRead = kOsdSettingsRead, int count = 1) {
        return QTest::qWaitFor(
            [&] {
                const QList<QByteArray> answers = session.fake().sent();
                return app->state.gb_DeviceIdentified && app->links.serialLink().queuedCommands() == 0 &&
                       std::count_if(answers.begin(), answers.end(), [&](const QByteArray &f) {
                           return f.size() > 2 && FrameCommand(f) == lastRead;
                       }) >= count;
            },
            timeoutMs);
    }
    bool noFrameTwice() {
        const QList<QByteArray> frames = session.fake().received();
        return QSet<QByteArray>(frames.begin(), frames.end()).size() == frames.size();
    }
    FakeMatrixSession session;
    QTimer ticks;
    std::unique_ptr<PinnedPort> pin;
};

// ---- device options ----------------------------------------------------------------------------

struct OptionCase {
    const char *name;
    QStringList words;
    std::function<void(FakeOptionsTest &)> check;
    std::uint8_t lastRead = kOsdSettingsRead; ///< the read-all's last read, answered count times
    int count = 1;
};

class DeviceOption : public FakeOptionsTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DeviceOption, TheProgramShowsTheDeviceItDescribes) {
    makeFake(GetParam().words);
    startOnSerial();
    ASSERT_TRUE(readAllDone(15000, GetParam().lastRead, GetParam().count));
    EXPECT_TRUE(noFrameTwice());
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Options,
    DeviceOption,
    ::testing::Values(
        OptionCase{"Size",
                   {"--size", "8x8"},
                   [](FakeOptionsTest &t) {
                       EXPECT_EQ(t.app->tables.gi_OutputNum, 8);
                       EXPECT_EQ(t.window().captionTitle(), "Matrix Switcher - Veltaro Modular Matrix 8 x 8");
                   }},
        OptionCase{"BoardModel",
                   {"--board-model", "6"},
                   [](FakeOptionsTest &t) {
                       // Output format 7 is 1920x1080p60 in the list of model 0, 1920x1080p50 in model 6's.
                       EXPECT_EQ(t.app->tables.output(0)->boardModel, 6);
                       EXPECT_EQ(t.shown(SignalPage::OutputFormatId(0)), "1920x1080p50");
                   }},
        OptionCase{
            "OptionBits",
            {"--option-bits", "00030003"},
            [](FakeOptionsTest &t) {
                EXPECT_EQ(t.ports(0xB0), QList<std::uint8_t>({0, 1, 2, 3})) << "inputs of boards 0 and 1";
                EXPECT_EQ(t.ports(0xB7), QList<std::uint8_t>({0, 1, 2, 3})) << "outputs of boards 0 and 1";
                EXPECT_EQ(t.shown(SignalPage::OutputTypeId(3)), "HDMI");
                EXPECT_EQ(t.shown(SignalPage::OutputTypeId(4)), "") << "a board not present is not read";
            },
            0xC4, // no OSD read: the last output is not read
            4},
        OptionCase{"SilentOutputs",
                   {"--silent-outputs", "3"},
                   [](FakeOptionsTest &t) {
                       // Output 3's status read waits its time-out once; the rows around it fill.
                       EXPECT_EQ(t.ports(0xB7).count(2), 1);
                       EXPECT_EQ(t.shown(SignalPage::OutputTypeId(2)), "");
                       EXPECT_EQ(t.shown(SignalPage::OutputTypeId(1)), "HDMI");
                       EXPECT_EQ(t.shown(SignalPage::OutputTypeId(3)), "HDMI");
                       EXPECT_TRUE(t.dialogTexts().isEmpty());
                   }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeOptionsTest, PlainChecksumsRefuseTheMatrixFormOf0xC6AndTheLinkGoesOn) {
    makeFake({"--size", "4x4", "--plain-checksums"});
    startOnSerial();
    ASSERT_TRUE(readAllDone());
    const int before = session.fake().receivedCount();
    ASSERT_TRUE(app->links.SendRequest(REQ_C6, 1)); // audio apart from video, as the Switch page sends it
    ASSERT_TRUE(app->links.SendRequest(REQ_READ_ALL, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.fake().receivedCount() >= before + 2; }, 5000));
    const QList<QByteArray> refused = session.fake().device().refusedFrames();
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(refused.last(), QByteArray::fromHex("7B7BC60101B97D7D")) << "0xC6 with its checksum one above";
    EXPECT_TRUE(std::all_of(
        refused.begin(), refused.end(), [](const QByteArray &f) { return FrameCommand(f) == 0xC6; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameCommand(session.fake().sent().last()) == 0x11; }, 3000))
        << "the status query after it is answered";
    EXPECT_TRUE(dialogTexts().isEmpty());
}

TEST_F(FakeOptionsTest, AScriptedErrorAnswerShowsTheNetworkModuleBox) {
    QTemporaryDir folder;
    QFile script(folder.filePath(QStringLiteral("module-fails.txt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("# the network module does not answer the device\n9A: FF 00 9A 01\n");
    script.close();
    makeFake({"--script", script.fileName()});
    startOnSerial();
    ASSERT_TRUE(readAllDone());
    clickPage(SwitchPage::FindViaRs232);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogTexts().isEmpty(); }, 5000));
    EXPECT_TRUE(dialogTexts().last().startsWith("Network module operation failed."))
        << dialogTexts().last().toStdString();
}

TEST_F(FakeOptionsTest, TraceNamesACommandTheDeviceDoesNotKnowAndTheLinkGoesOn) {
    makeFake({"--trace"});
    startOnSerial();
    ASSERT_TRUE(readAllDone());
    session.takeLines();
    ASSERT_TRUE(app->links.SendCommand(FakeMatrix::frame(0x30, QByteArray(1, '\x01')), nullptr, 300));
    ASSERT_TRUE(app->links.SendRequest(REQ_READ_ALL, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FrameCommand(session.fake().sent().last()) == 0x11; }, 3000));
    const QStringList lines = session.takeLines();
    EXPECT_TRUE(lines.contains("RX 7B 7B 30 01 01 22 7D 7D")) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains("-- command 30 unknown: no answer to 7B 7B 30 01 01 22 7D 7D"));
    EXPECT_TRUE(std::any_of(
        lines.begin(), lines.end(), [](const QString &l) { return l.startsWith("TX 7B 7B 11 10"); }));
}

// ---- faults ------------------------------------------------------------------------------------

struct FaultCase {
    const char *name;
    QStringList words;
};

class Fault : public FakeOptionsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Fault, TheReadAllStillEndsWithEveryPortRead) {
    makeFake(GetParam().words);
    startOnSerial();
    // 79 reads, each answered late: well within the link's wait, but the read-all takes its time.
    ASSERT_TRUE(readAllDone(60000));
    EXPECT_TRUE(noFrameTwice()) << "nothing timed out and went again";
    EXPECT_EQ(ports(0xB7).size(), 16);
    EXPECT_EQ(shown(SignalPage::OutputTypeId(7)), "HDMI");
    const QPlainTextEdit *status = page().statusBox();
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->toPlainText().contains("All Information"); }, 3000));
    EXPECT_TRUE(status->toPlainText().endsWith("Reading: All Information Succeeded!"))
        << status->toPlainText().toStdString();
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults,
                         Fault,
                         ::testing::Values(FaultCase{"Slow", {"--slow", "150"}},
                                           FaultCase{"Partial", {"--partial", "4"}},
                                           FaultCase{"PauseInside", {"--pause-inside", "300,5"}},
                                           FaultCase{"Garbage", {"--garbage", "1"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeOptionsTest, ASilentDeviceEndsTheReadingWithItsSizeNamedFailedWithoutABox) {
    makeFake({"--silent"});
    startOnSerial();
    // The size request waits its 4 s; nothing follows it, and the Switch page says what failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.fake().receivedCount() >= 1; }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return session.fake().receivedCount() > 1; }, 4500));
    EXPECT_FALSE(app->state.gb_DeviceIdentified);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page().statusBox()->toPlainText().contains("All Information"); }, 1000));
    EXPECT_EQ(page().statusBox()->toPlainText(),
              "Reading...\nReading: Matrix Size failed\nReading: All Information failed!");
    EXPECT_TRUE(dialogTexts().isEmpty());
}

TEST_F(FakeOptionsTest, AHangUpOverTcpIsRecoveredByTheNextCommand) {
    makeFake({"--hang-up", "3"}, false);
    const quint16 port = session.fake().startTcpServer();
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    start();
    reportFoundDevice(port);
    ASSERT_TRUE(connectAndRead());
    session.tick(2999);
    EXPECT_TRUE(session.fake().isConnected());
    session.tick(3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.fake().isConnected(); }, 5000))
        << "the device went away";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->links.isNetworkOpen(); }, 5000))
        << "the program saw it go";
    const int reads = int(session.fake().receivedCommands().count(0x95));
    clickCell(1, 2);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return session.fake().receivedCommands().count(0x95) == reads + 1; }, 10000))
        << "the link opened again and read the device";
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.fake().device().route(1) == 2; }, 10000));
}

// scripts/run matrix --fake: the fake's program in its pseudo-terminal mode, its start line read by
// the script's own reader, and the program started with the settings the script writes reads the
// 16 x 16 matrix there.
class ScriptsRunFake : public MatrixProgramTest {};

TEST_F(ScriptsRunFake, TheMatrixIsFoundWhereItsStartLineSays) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    RunningFake fake(QStringLiteral(VELTARO_BIN_DIR "/veltaro_fake_matrix"), {QStringLiteral("pty")});
    const QString pin = fake.serialPin();
    ASSERT_TRUE(pin.startsWith(QStringLiteral("COM1=/"))) << fake.log().toStdString();
    const struct Unpin {
        ~Unpin() { qunsetenv(SerialPortList::kPinsVariable); }
    } unpin;
    qputenv(SerialPortList::kPinsVariable, pin.toUtf8());
    writeConfig("matrix_info.ctrl_mode=0\r\ng_AppAutoConnectFlag=1\r\ng_wcsCOMPort_Last=COM1\r\n");
    start();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return app->state.gb_DeviceIdentified && app->tables.gi_InputNum == 16 &&
                   app->tables.gi_OutputNum == 16;
        },
        15000))
        << fake.log().toStdString();
    endProgram(); // before its device goes
}

} // namespace
