// The extender program against each option and each fault of the fake extender pair's command line,
// given as a person types them: what the window shows in answer; and the fake's program started as
// scripts/run starts it, found where its start line says.
#include "main_window_fixture.h"

#include "platform/picture_box.h"
#include "testkit/fake_program.h"
#include "testkit/started_processes.h"

#include <QLabel>
#include <QScrollBar>

namespace {

bool showsPicture(const Forms::PictureBox *light, const Forms::PictureBox *holder) {
    return !light->Picture().isNull() && light->Picture().toImage() == holder->Picture().toImage();
}

} // namespace

class FakeDeviceOptions : public MainWindowTest {
  protected:
    /// One whole poll cycle, each request answered before the next tick, and the tick that copies
    /// the last answer.
    void pollCycle() {
        for (int row = 1; row <= IO::kParameterRows; ++row)
            ASSERT_TRUE(tickAndAwaitReply()) << "row " << row;
        window->Timer_POLL_Timer();
    }

    /// The values the status page shows for the fake's defaults.
    void expectDefaultStatus() {
        EXPECT_EQ(window->txtTEMP_CURRENT_TX->text(), "47°C");
        EXPECT_EQ(window->txtPOWER_POC_RX->text(), "48");
        EXPECT_EQ(window->txtCONNECTION_TX->text(), "Есть");
        EXPECT_EQ(window->txtSIGNAL_PARAMETERS->text(), "1920x1080p60 rgb 8bit hdcp1.4");
        EXPECT_EQ(window->txtVERSION_TX->text(), "V1.2.7");
        EXPECT_EQ(window->txtVERSION_RX->text(), "V1.2.5");
        EXPECT_EQ(frmMAIN::SelectedToken(window->lstTEST_RESOLUTION), "1080P60");
        EXPECT_EQ(window->lstPOC_RX->currentIndex(), 3);
    }
};

class EveryReplyStyle : public FakeDeviceOptions, public ::testing::WithParamInterface<QStringList> {};

TEST_P(EveryReplyStyle, FillsTheWholeWindow) {
    // Answers with the "GET " echo, ended by CR LF, or cut in pieces are filed as plain ones.
    connectDevice(GetParam());
    openWindow();
    pollCycle();
    expectDefaultStatus();
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkAnswering);
}

INSTANTIATE_TEST_SUITE_P(FakeExtender,
                         EveryReplyStyle,
                         ::testing::Values(QStringList{},
                                           QStringList{"--get-prefix"},
                                           QStringList{"--crlf"},
                                           QStringList{"--partial", "4"},
                                           QStringList{"--crlf", "--get-prefix", "--partial", "7"}),
                         [](const auto &info) {
                             QString name = info.param.join(QString()).remove('-');
                             return name.isEmpty() ? std::string("Plain") : name.toStdString();
                         });

TEST_F(FakeDeviceOptions, AValueGivenOnTheCommandLineIsWhatTheWindowShows) {
    connectDevice({"--value",
                   "TX CPU-TEMP=85C",
                   "--value",
                   "RX SAFE-TEMP-VALUE=90 85 60",
                   "--value",
                   "RX LINK-STATUS=OFF"});
    openWindow();
    pollCycle();
    EXPECT_EQ(window->txtTEMP_CURRENT_TX->text(), "85°C");
    EXPECT_EQ(window->scrPROTECT_SHUTDOWN_RX->value(), 90);
    EXPECT_EQ(window->scrPROTECT_WARN_RX->value(), 85);
    EXPECT_EQ(window->scrPROTECT_REPOWER_RX->value(), 60);
    EXPECT_EQ(window->txtCONNECTION_RX->text(), "Нет");
}

TEST_F(FakeDeviceOptions, AParameterTheFirmwareLacksStaysUnshownAndGreysTheLightForItsRequest) {
    connectDevice({"--lacks", "RX SW-VERSION"});
    openWindow();
    for (int row = 1; row < IO::kParameterRows; ++row)
        ASSERT_TRUE(tickAndAwaitReply()) << "row " << row;
    window->Timer_POLL_Timer(); // asks for the receiver's version, which gets no answer
    ASSERT_TRUE(deviceReceives("GET RX SW-VERSION"));
    EXPECT_EQ(window->txtVERSION_RX->text(), ""); // the row's value is still the empty one
    EXPECT_EQ(window->txtVERSION_TX->text(), "V1.2.7");
    // The tick after the unanswered request counts the link as silent; the next answer counts it
    // as answering again.
    window->Timer_POLL_Timer();
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkSilent);
    ASSERT_TRUE(QTest::qWaitFor([] { return !IO::state().gAwaitingReply; }, kWaitMs));
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkAnswering);
}

TEST_F(FakeDeviceOptions, ASilentDeviceLeavesTheValuesUnshownAndTheLightGrey) {
    connectDevice({"--silent"});
    openWindow();
    ticks(8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->receivedCount() == 8; }, kWaitMs));
    ticks(1);
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDGrayBase));
    EXPECT_EQ(window->txtCOMM->text(), "Нет связи с прибором");
    EXPECT_EQ(window->txtTEMP_CURRENT_TX->text(), ""); // the rows' values are still the empty ones
    EXPECT_EQ(window->lstEDID->currentIndex(), -1);
}

TEST_F(FakeDeviceOptions, LateAnswersStillReachTheirRowsWhileTheLightTurnsGrey) {
    // Each answer comes after the next request has gone out: the tick finds its request unanswered,
    // yet every answer is filed in its own row when it comes.
    connectDevice({"--slow", "300"});
    openWindow();
    ticks(4);
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDGrayBase));
    ASSERT_TRUE(QTest::qWaitFor([] { return !IO::state().gParamReceived[4].isEmpty(); }, kWaitMs));
    window->Timer_POLL_Timer();
    EXPECT_EQ(frmMAIN::SelectedToken(window->lstEDID), "1080P60-2.0");
    EXPECT_EQ(frmMAIN::SelectedToken(window->lstHDCP_IN), "AUTO");
    EXPECT_EQ(frmMAIN::SelectedToken(window->lstHDCP_OUT), "FOLLOW-INPUT");
    EXPECT_EQ(frmMAIN::SelectedToken(window->lst4K), "AUTO");
}

TEST_F(FakeDeviceOptions, GarbageShowsInTheTrafficBoxAndChangesNoValue) {
    connectDevice({"--garbage", "1"});
    openWindow();
    pollCycle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTraffic().contains("?? NOISE"); }, kWaitMs));
    EXPECT_TRUE(IO::state().gRecvBuffer.isEmpty()); // the noise ends with CR: nothing is left over
    // The next cycle reads every row as before.
    pollCycle();
    expectDefaultStatus();
    EXPECT_EQ(IO::state().gParamShown, IO::state().gParamReceived);
}

TEST_F(FakeDeviceOptions, ADeviceThatHangsUpTurnsTheLightRedAndSaysWhy) {
    // Whether the line goes before or after the first answers (the window may take longer than a
    // second to start), the writes after it fail.
    connectDevice({"--hang-up", "1"});
    openWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !device->isConnected(); }, kWaitMs));
    ticks(5); // the light is refreshed at the first and the fifth tick
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkError);
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDRedBase));
    EXPECT_EQ(window->txtCOMM->text(), "Ошибка связи, проверьте настройки");
    // The box shows why the last request could not go out, or the request the reopened port took.
    EXPECT_FALSE(shownTraffic().isEmpty());
}

TEST_F(FakeDeviceOptions, ASettingTheDeviceRefusesIsShownAsTheDeviceKeptIt) {
    // A token that this pair's firmware does not know (as a newer program's): the pair keeps its
    // value and says so, and once the hold has run out the list shows the device's value again.
    connectDevice();
    openWindow();
    pollCycle();
    ASSERT_EQ(frmMAIN::SelectedToken(window->lstPOC_TX), "AUTO");
    window->lstPOC_TX->addItem("WARM");
    choose(window->lstPOC_TX, window->lstPOC_TX->count() - 1);
    window->cmdAPPLY(7)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTraffic().endsWith("TX HDBTPOC AUTO"); }, kWaitMs));
    EXPECT_EQ(device->value("TX", "HDBTPOC"), "AUTO");
    EXPECT_EQ(frmMAIN::SelectedToken(window->lstPOC_TX), "WARM") << "held while the user looks";
    ticks(frmMAIN::kRefreshHoldTicks + 1);
    EXPECT_EQ(frmMAIN::SelectedToken(window->lstPOC_TX), "AUTO");
}

TEST_F(FakeDeviceOptions, AControlCommandIsAnsweredWithoutTouchingAnyValue) {
    connectDevice();
    openWindow();
    pollCycle();
    const QStringList before = IO::state().gParamReceived;
    window->cmdCEC_OFF->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTraffic().endsWith("\nTX DISPLAY-OFF"); }, kWaitMs));
    EXPECT_TRUE(shownTraffic().contains("SET TX DISPLAY-OFF\n"));
    EXPECT_EQ(IO::state().gParamReceived, before);
}

TEST(FakeExtenderProgram, TheBuiltFakeListsItsOptionsAndRefusesAWrongOne) {
    const QString program = QStringLiteral(VELTARO_BIN_DIR "/veltaro_fake_extender");
    const FakeProgramRun help = FakeProgramRun::run(program, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--value",
                               "--lacks",
                               "--get-prefix",
                               "--crlf",
                               "--silent",
                               "--slow",
                               "--partial",
                               "--garbage",
                               "--hang-up"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    const FakeProgramRun wrong = FakeProgramRun::run(program, {"--slow"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("--slow needs a number")) << wrong.err.toStdString();
}

// scripts/run extender --fake: the fake's program, its start line read by the script's own reader,
// and the program started with the settings the script writes (port 1) polls the pair there.
TEST_F(FakeDeviceOptions, TheBuiltFakeIsFoundWhereItsStartLineSays) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    RunningFake fake(QStringLiteral(VELTARO_BIN_DIR "/veltaro_fake_extender"), {});
    const QString pin = fake.serialPin();
    ASSERT_TRUE(pin.startsWith(QStringLiteral("COM1=/"))) << fake.log().toStdString();
    qputenv(SerialPortList::kPinsVariable, pin.toUtf8());
    writeSettings("ComPort=1\r\n");
    openWindow();
    pollCycle();
    expectDefaultStatus();
    window.reset(); // before its device goes
}
