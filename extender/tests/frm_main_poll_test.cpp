// The extender's main window polling the scripted extender pair: start-up, the values on the
// pages, the link light, the display hold and the choice of the port.
#include "main_window_fixture.h"

#include "extender/form_look.h"
#include "platform/picture_box.h"
#include "testkit/paint_counter.h"

#include <QLabel>
#include <QScrollBar>

namespace {

// Compares the device's own token rather than the entry's caption, so the checks do not depend on
// the window's language.
QString selectedToken(const QComboBox *list) {
    return frmMAIN::SelectedToken(list);
}

// The pictures are compared pixel by pixel as images. The null check comes first, so that a light
// with no picture does not match an empty holder.
bool showsPicture(const Forms::PictureBox *light, const Forms::PictureBox *holder) {
    return !light->Picture().isNull() && light->Picture().toImage() == holder->Picture().toImage();
}

} // namespace

TEST_F(MainWindowTest, StartsOnTheStatusPageWithEmptyListsAndThePortOfTheSettings) {
    installLanguageFiles();
    connectDevice();
    // The ports are fixed before the window opens, because it fills its port list at the start.
    pinPorts({{1, devicePath}, {5, temp.path() + "/other"}});
    writeSettings("ComPort=5\r\nTongue=RU\r\n");
    openWindow();

    EXPECT_TRUE(window->page_STATUS->isVisible());
    for (QWidget *page :
         {window->page_SETTINGS, window->page_CONTROL, window->page_OVERHEATING, window->page_COMM})
        EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(FormLook::BackColor(window->cmdGO_STATUS), frmMAIN::kSelectedColour);
    EXPECT_EQ(FormLook::BackColor(window->cmdGO_SETTINGS), frmMAIN::kWindowColour);

    // Value lists: filled in the start-up language, nothing selected.
    EXPECT_EQ(window->lstEDID->count(), 22);
    EXPECT_EQ(window->lstEDID->itemText(20), "Из памяти");
    EXPECT_EQ(window->lstTEST_TYPE->count(), 12);
    EXPECT_EQ(window->lstPOC_RX->itemText(3), "Режим iPOC");
    for (QComboBox *list :
         {window->lstEDID, window->lstHDCP_IN, window->lstTEST_RESOLUTION, window->lstPROTECT_RX})
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();

    // 63 ports, each with its device where the system has one; the stored port is selected.
    ASSERT_EQ(window->lstCOMPORT->count(), 63);
    // Entries count from 0 and ports from 1, so entry 0 is port 1. Port 5 is pinned to a path
    // where no device exists and shows its bare number.
    EXPECT_EQ(window->lstCOMPORT->itemText(0), "1. " + SerialPortList::deviceNameOf(devicePath));
    EXPECT_EQ(window->lstCOMPORT->currentText(), "5");
    EXPECT_EQ(IO::state().gComPort, 5);

    EXPECT_EQ(window->lstTONGUE->count(), 2);
    EXPECT_EQ(window->lstTONGUE->currentText(), "RU Русский");
    EXPECT_FALSE(window->cmdAPPLY_TONGUE->isVisible());

    EXPECT_EQ(window->txtCOMM->text(), "-");
    EXPECT_EQ(window->txtVERSION_RX->text(), "-");
    // The bar already stands at 1, but its label keeps the dash until a value from the device is
    // shown.
    EXPECT_EQ(window->txtTEST->text(), "-");
    EXPECT_EQ(window->scrTEST->value(), 1);
    EXPECT_EQ(window->labX->toPlainText(), "");
    EXPECT_EQ(window->RefreshHold, 0);
    EXPECT_EQ(IO::state().gParamWord.size(), 31);
    EXPECT_TRUE(device->received().isEmpty()) << "the port opens with the first tick";
}

TEST_F(MainWindowTest, TheStatusPageShowsTheDevicesValuesWithinOnePollCycle) {
    connectDevice();
    openWindow();
    for (int tick = 1; tick <= IO::kParameterRows; ++tick)
        ASSERT_TRUE(tickAndAwaitReply()) << "tick " << tick;
    // The answer to the cycle's last request is copied by the next tick.
    window->Timer_POLL_Timer();

    // Requests reach the device through the pseudo-terminal a little later than the tick that
    // sends them, so the test waits for the count before it reads the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->received().size() == 31; }, kWaitMs));
    const QStringList requests = device->received();
    ASSERT_EQ(requests.size(), 31);
    EXPECT_EQ(requests.first(), "GET TX PREDEFINE-EDID");
    EXPECT_EQ(requests[15], "GET TX CPU-TEMP");
    EXPECT_EQ(requests[29], "GET RX SW-VERSION");

    const struct {
        QLabel *label;
        const char *shown;
    } status[] = {
        {window->txtTEMP_CURRENT_TX, "47°C"},
        {window->txtTEMP_CURRENT_RX, "52°C"},
        {window->txtPOWER_TX, "12"},
        {window->txtPOWER_POC_TX, "0"},
        {window->txtPOWER_RX, "0"},
        {window->txtPOWER_POC_RX, "48"},
        {window->txtQUALITY_TX, "97"},
        {window->txtQUALITY_RX, "95"},
        {window->txtCONNECTION_TX, "Есть"},
        {window->txtCONNECTION_RX, "Есть"},
        {window->txtLENGTH_TX, "35"},
        {window->txtLENGTH_RX, "36"},
        {window->txtSIGNAL_TX, "Есть"},
        {window->txtSIGNAL_RX, "Нет"},
        {window->txtSIGNAL_PARAMETERS, "1920x1080p60 rgb 8bit hdcp1.4"},
        {window->txtVERSION_TX, "V1.2.7"},
        {window->txtVERSION_RX, "V1.2.5"},
    };
    // The expected texts hold a degree sign and Cyrillic letters, so they are decoded from UTF-8;
    // the label's name tells which row failed.
    for (const auto &row : status)
        EXPECT_EQ(row.label->text(), QString::fromUtf8(row.shown)) << row.label->objectName().toStdString();

    // The setting controls show the device's settings.
    EXPECT_EQ(selectedToken(window->lstEDID), "1080P60-2.0");
    EXPECT_EQ(selectedToken(window->lstTEST_TYPE), "RED_RAMP");
    EXPECT_EQ(selectedToken(window->lstTEST_RESOLUTION), "1080P60");
    EXPECT_EQ(window->lstPOC_RX->currentIndex(), 3);
    EXPECT_EQ(window->scrTEST->value(), 5);
    EXPECT_EQ(window->txtTEST->text(), "5");
    // A temperature reply gives shutdown, warning and re-power in that order, here 75, 70 and 65.
    EXPECT_EQ(window->scrPROTECT_SHUTDOWN_TX->value(), 75);
    EXPECT_EQ(window->scrPROTECT_WARN_TX->value(), 70);
    EXPECT_EQ(window->scrPROTECT_REPOWER_TX->value(), 65);
    EXPECT_EQ(window->txtPROTECT_REPOWER_RX->text(), "70");
    // Showing the device's values is no edit: nothing held, nothing marked.
    EXPECT_EQ(window->RefreshHold, 0);
    // An edit marks its row in gParamShown with "-". Equal lists therefore prove that setting the
    // controls from code was not taken for an edit.
    EXPECT_EQ(IO::state().gParamShown, IO::state().gParamReceived);
}

TEST_F(MainWindowTest, ThePollTimerFillsTheStatusPageOnItsOwn) {
    connectDevice();
    openWindow();
    // Here the timer itself drives the polling; the short interval lets a whole cycle fit well
    // inside the 10 seconds allowed.
    window->Timer_POLL->setInterval(10);
    window->Timer_POLL->start();
    // The receiver's version is the 30th of the 31 requests, so its arrival shows that nearly the
    // whole cycle ran without a tick called by hand.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->txtVERSION_RX->text() == "V1.2.5"; }, 10000));
    EXPECT_EQ(window->txtTEMP_CURRENT_TX->text(), "47°C");
}

TEST_F(MainWindowTest, TheLinkLightShowsWhetherTheDeviceAnswers) {
    connectDevice();
    openWindow();
    // Tick 1 opens the port and refreshes the light before any answer can have come.
    ASSERT_TRUE(tickAndAwaitReply());
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDGrayBase));
    // The light is refreshed at ticks 1, 5, 9 and 13, so tick 5 is the first refresh that can know
    // of an answer.
    for (int tick = 2; tick <= 5; ++tick)
        ASSERT_TRUE(tickAndAwaitReply());
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDGreenBase));
    EXPECT_EQ(window->txtCOMM->text(), "Связь в норме  (1)");

    // While an Apply holds the display the light is blue.
    window->cmdAPPLY(5)->click();
    for (int tick = 6; tick <= 9; ++tick)
        ASSERT_TRUE(tickAndAwaitReply());
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDBlueBase));

    // A device that stops answering turns it grey at the next refresh.
    device->setSilent(true);
    // Ticks 10 to 13 contain exactly one refresh. They do not wait for replies, since none will
    // come.
    ticks(4);
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDGrayBase));
    EXPECT_EQ(window->txtCOMM->text(), "Нет связи с прибором");
    // Thirteen ticks are less than one pass over the parameters, so the cycle count has not moved.
    EXPECT_EQ(IO::state().gPollCycle, 1);
}

TEST_F(MainWindowTest, WithinAPollCycleUnchangedValuesRepaintNothingButTheTraffic) {
    connectDevice();
    openWindow();
    // Widgets are painted only once the window is exposed; without this wait the count below could
    // be zero for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // A whole cycle shows every value once.
    const qint32 first = IO::state().gPollCycle;
    // Stops at the tick that begins a new cycle; the upper limit keeps the loop from running on if
    // the count never changes.
    for (int tick = 0; tick <= IO::kParameterRows && IO::state().gPollCycle == first; ++tick)
        ASSERT_TRUE(tickAndAwaitReply());
    // The light's text counts the cycles: let it show the new one (it is refreshed every 4th tick).
    const qint32 cycle = IO::state().gPollCycle;
    ASSERT_NE(cycle, first);
    // Five ticks in a row contain at least one refresh of the light, whichever tick the cycle
    // changed on.
    for (int tick = 0; tick < 5; ++tick)
        ASSERT_TRUE(tickAndAwaitReply());
    ASSERT_EQ(IO::state().gPollCycle, cycle);
    // Paints still pending from the earlier ticks are carried out now, so that they are not
    // counted below.
    FlushPaints();

    PaintCounter paints;
    // The traffic box changes with each request, so it is left out together with the widgets
    // inside it.
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget != window->labX && !window->labX->isAncestorOf(widget))
            paints.watch(widget);
    // Twelve ticks take in three refreshes of the light, which must not repaint it while its
    // picture and text stay the same.
    for (int tick = 0; tick < 12; ++tick) {
        ASSERT_TRUE(tickAndAwaitReply());
        FlushPaints();
    }
    // A new cycle would change the count in the link text and repaint it rightly, so the test
    // holds only within one cycle.
    ASSERT_EQ(IO::state().gPollCycle, cycle);
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDGreenBase));
    EXPECT_EQ(paints.total(), 0) << paints.painted().toStdString();
}

TEST_F(MainWindowTest, APortThatCannotBeOpenedShowsTheRedLightAndTheFailedRequest) {
    openWindow();
    // No device is connected, so the ticks do not wait for replies. The fifth brings the refresh
    // that shows the error.
    ticks(5);
    EXPECT_TRUE(showsPicture(window->pictCOMM, window->picLEDRedBase));
    EXPECT_EQ(window->txtCOMM->text(), "Ошибка связи, проверьте настройки");
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkError);
    EXPECT_EQ(shownTraffic(), "GET TX TEST-PATTERN");
}

TEST_F(MainWindowTest, EachRowIsShownByTheRuleOfItsControl) {
    openWindow();
    // The replies are stored directly, without a device, so that odd values can be tried; a single
    // tick then shows them all.
    const struct {
        const char *side;
        const char *word;
        const char *value;
    } replies[] = {
        {"TX", "SAFE-TEMP-VALUE", "80 75"},    // two numbers: re-power reads 0, limited to 55
        {"RX", "SAFE-TEMP-VALUE", "60 70 65"}, // out of order: shown as the device has it
        {"TX", "SUPPOC-VOLTAGE", "150 20"},
        {"RX", "SUPPOC-VOLTAGE", ""},
        {"TX", "CPU-TEMP", "45C"},
        {"TX", "INPUT-HDMISIGNALS", "3840X2160P30 YUV420"},
        {"TX", "LINK-STATUS", "ON"},
        {"RX", "LINK-STATUS", "OFF"},
        {"TX", "SIGNAL-STATUS", "UNSTABLE 3"},
        {"RX", "SW-VERSION", "V2.0 beta"},
        {"TX", "HDBTPOC", "ipoc"},
        {"RX", "HDBTPOC", "iPOC"},
        {"TX", "TEST-PATTERN", "BLUE 720P60"},
        {"TX", "PREDEFINE-EDID", "MANUAL"},
        {"TX", "VKA-TIMEOUT", "none"},
        {"TX", "AUTO-OFF-TIMER", "500"},
        {"TX", "NO-SIGNAL-HANDLE", "NO-TIMING"},
    };
    for (const auto &reply : replies)
        IO::StoreReply(reply.word, reply.side, QString::fromUtf8(reply.value));
    window->Timer_POLL_Timer();

    EXPECT_EQ(window->scrPROTECT_SHUTDOWN_TX->value(), 80);
    EXPECT_EQ(window->scrPROTECT_WARN_TX->value(), 75);
    EXPECT_EQ(window->scrPROTECT_REPOWER_TX->value(), 55);
    EXPECT_EQ(window->txtPROTECT_SHUTDOWN_TX->text(), "80");
    EXPECT_EQ(window->scrPROTECT_SHUTDOWN_RX->value(), 60);
    EXPECT_EQ(window->scrPROTECT_WARN_RX->value(), 70);
    EXPECT_EQ(window->scrPROTECT_REPOWER_RX->value(), 65);
    // The first number is limited to 100, so 150 is shown as 100, while 20 passes unchanged.
    EXPECT_EQ(window->txtPOWER_TX->text(), "100");
    EXPECT_EQ(window->txtPOWER_POC_TX->text(), "20");
    // An empty reply empties both labels; it is shown neither as 0 nor as the dash of the start.
    EXPECT_EQ(window->txtPOWER_RX->text(), "");
    EXPECT_EQ(window->txtPOWER_POC_RX->text(), "");
    EXPECT_EQ(window->txtTEMP_CURRENT_TX->text(), "45°C");
    EXPECT_EQ(window->txtSIGNAL_PARAMETERS->text(), "3840x2160p30 yuv420");
    EXPECT_EQ(window->txtCONNECTION_TX->text(), "Есть");
    EXPECT_EQ(window->txtCONNECTION_RX->text(), "Нет");
    // A status that is neither ON nor OFF is shown as the device sent it, but only its first word;
    // the version below is cut in the same way.
    EXPECT_EQ(window->txtSIGNAL_TX->text(), "UNSTABLE");
    EXPECT_EQ(window->txtVERSION_RX->text(), "V2.0");
    EXPECT_EQ(window->lstPOC_TX->currentIndex(), -1) << "tokens are compared exactly";
    EXPECT_EQ(window->lstPOC_RX->currentIndex(), 3);
    EXPECT_EQ(selectedToken(window->lstTEST_TYPE), "BLUE");
    EXPECT_EQ(selectedToken(window->lstTEST_RESOLUTION), "720P60");
    EXPECT_EQ(window->lstEDID->currentText(), "Из памяти");
    EXPECT_EQ(window->lstVKA->currentText(), "Отключение сигнала");
    // A timeout without a number reads as 0, which the label shows as the word for "no".
    EXPECT_EQ(window->scrTEST->value(), 0);
    EXPECT_EQ(window->txtTEST->text(), "Нет");
    // 500 is beyond the bar's range and stops at its maximum, 240.
    EXPECT_EQ(window->scrCEC_AUTOONOFF_TIMEOUT->value(), 240);
    // The display raised the controls' events without counting them as edits.
    EXPECT_EQ(window->RefreshHold, 0);
    EXPECT_EQ(IO::state().gParamShown, IO::state().gParamReceived);
}

TEST_F(MainWindowTest, AnEditHoldsTheDisplayAndTheRowIsShownAgainAfterTheHold) {
    openWindow();
    const qint32 row = IO::FindRow("HDBTPOC", "TX");
    IO::StoreReply("HDBTPOC", "TX", "AUTO");
    window->Timer_POLL_Timer();
    ASSERT_EQ(selectedToken(window->lstPOC_TX), "AUTO");

    choose(window->lstPOC_TX, 1);
    // The dash differs from the value received, and that difference is what brings the row back to
    // the display after the hold.
    EXPECT_EQ(IO::state().gParamShown[row], "-");
    EXPECT_EQ(window->RefreshHold, frmMAIN::kRefreshHoldTicks);

    // The device still reports AUTO: the user's choice stays for the 50 ticks of the hold ...
    ticks(frmMAIN::kRefreshHoldTicks);
    EXPECT_EQ(window->RefreshHold, 0);
    EXPECT_EQ(selectedToken(window->lstPOC_TX), "OFF");
    // ... and the next tick shows the device's value again, although it did not change.
    window->Timer_POLL_Timer();
    EXPECT_EQ(selectedToken(window->lstPOC_TX), "AUTO");
    EXPECT_EQ(IO::state().gParamShown[row], "AUTO");
}

TEST_F(MainWindowTest, ChoosingAnotherPortClosesTheLinkAndTheNextTickOpensTheNewPort) {
    connectDevice();
    FakeExtender secondDevice;
    const QString secondPath = secondDevice.startPty();
    pinPorts({{1, devicePath}, {2, secondPath}});
    openWindow();
    ASSERT_TRUE(tickAndAwaitReply());
    ASSERT_FALSE(shownTraffic().isEmpty());

    // Entry 1 is port 2. The choice itself closes the link and empties the traffic box; no tick is
    // needed for that.
    choose(window->lstCOMPORT, 1);
    EXPECT_EQ(IO::state().gComPort, 2);
    EXPECT_EQ(shownTraffic(), "");
    EXPECT_EQ(IO::state().gLinkOpen, 0);

    ASSERT_TRUE(tickAndAwaitReply());
    // Polling goes on with the next parameter on the new port instead of starting over, so each
    // device has received one request.
    EXPECT_EQ(secondDevice.received(), QStringList{"GET TX INPUT-HDCP-CONFIG"});
    EXPECT_EQ(device->received(), QStringList{"GET TX PREDEFINE-EDID"});
    window.reset(); // the window goes before the second device's pseudo-terminal
    // The second device is local to this test and is destroyed when the body ends, so the link
    // state is reset while its pseudo-terminal still exists.
    IO::ResetState();
}

TEST_F(MainWindowTest, ClosingTheWindowStoresItsPlaceLanguageAndPort) {
    installLanguageFiles();
    pinPorts({{1, temp.path() + "/no-such-port"}, {4, temp.path() + "/other"}});
    openWindow({"/l:en"});
    Forms::Move(window.get(), 1500, 1200);
    // Entry 3 is port 4, the one expected in the file.
    choose(window->lstCOMPORT, 3);
    ASSERT_TRUE(window->Unload());

    QFile file(basMAIN::SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The expected place is read back from the window, so the test does not rely on Move reaching
    // exactly 1500. The line breaks around each entry make the whole line match: "ComPort=4" would
    // otherwise also be found in "ComPort=40".
    EXPECT_TRUE(text.contains(QString("\r\nMainX=%1\r\n").arg(Forms::Left(window.get()))))
        << text.toStdString();
    // The language given on the command line is stored too, in capitals although it was typed in
    // small letters.
    EXPECT_TRUE(text.contains("\r\nTongue=EN\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nComPort=4\r\n")) << text.toStdString();
}
