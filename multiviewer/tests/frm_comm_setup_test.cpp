// The device link settings dialog against the fake multiviewer: what it asks at opening, what it
// shows of the answers, and what it sends for good and bad input.
#include "multiviewer/frm_comm_setup.h"

#include "multiviewer/tests/device_dialog_test_support.h"
#include "testkit/qstring_printer.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using basTONGUE::gMSG;

// Drives the link settings dialog with a fake device whose replies a test sets, holds back or
// sends by hand. Model lists, the program's own rate and the device's values go in before open(),
// because the dialog fills its rate list and sends its two requests while opening. A test then
// waits until a reply has reached io() and calls tick(), which makes the dialog show it. What goes
// the other way is checked as exact command text, taken from the fake device's record or from the
// log.
class CommSetup : public DialogTest::DeviceDialog<frmCOMMSETUP> {
  protected:
    void SetUp() override {
        DeviceDialog::SetUp();
        // Entry 0 is a blank placeholder and the rates start at index 1, so these four entries
        // give a list of three items.
        model().ComBauds = QStringList{"", "9600", "19200", "115200"};
        model().DefaultComBaud = QStringLiteral("9600");
    }
    frmCOMMSETUP &open() {
        // The base fixture gets the dialog's poll timer together with its handler, so that tick()
        // can stand for the timer's timeouts.
        return DeviceDialog::open(&frmCOMMSETUP::TimerPOLL, &frmCOMMSETUP::TimerPOLL_Timer);
    }
    /// Opens the dialog and ticks once both answers are in.
    frmCOMMSETUP &openAndRead() {
        frmCOMMSETUP &f = open();
        // Both replies must have arrived before the tick; otherwise it would be one more tick of
        // waiting and the boxes would stay unfilled.
        EXPECT_TRUE(replied(io().gReplyBaudrate));
        EXPECT_TRUE(replied(io().gReplyNetIP));
        tick();
        return f;
    }
    static QStringList items(const QComboBox &list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts.append(list.itemText(i));
        return texts;
    }
};

TEST_F(CommSetup, FillsItsBoxesFromTheDevicesNetworkAndBaudRateReplies) {
    device.setValue("NETWORK-INFO", "10.0.0.9 3333 255.255.0.0 10.0.0.1");
    device.setValue("BAUDRATE", "19200");
    // The program's rate differs from the device's 19200, so the test can tell the opening
    // selection from the one made by the reply.
    MAIN::g().gComBaud = QStringLiteral("115200");
    frmCOMMSETUP &f = open();
    EXPECT_EQ(items(*f.lstBAUD), (QStringList{"9600  *", "19200", "115200"}));
    EXPECT_EQ(f.lstBAUD->currentText(), "115200"); // the program's own rate first
    EXPECT_EQ(f.labINFO->text(), gMSG(11));
    EXPECT_FALSE(f.cmdIPAPPLY->isEnabled());
    // The network request is the second of the two, so once it has arrived the whole record can be
    // compared.
    ASSERT_TRUE(deviceGot("GET NETWORK-INFO"));
    EXPECT_EQ(device.received(), (QStringList{"GET BAUDRATE", "GET NETWORK-INFO"}));

    ASSERT_TRUE(replied(io().gReplyBaudrate));
    ASSERT_TRUE(replied(io().gReplyNetIP));
    tick();
    EXPECT_EQ(f.labINFO->text(), gMSG(12));
    EXPECT_EQ(f.txtIPADDR->text(), "10.0.0.9");
    EXPECT_EQ(f.txtIPPORT->text(), "3333");
    EXPECT_EQ(f.txtIPMASK->text(), "255.255.0.0");
    EXPECT_EQ(f.txtIPGATE->text(), "10.0.0.1");
    EXPECT_EQ(f.lstBAUD->currentText(), "19200");
    EXPECT_FALSE(f.labCOMOK->isHidden());
    for (QWidget *control : std::initializer_list<QWidget *>{
             f.txtIPADDR, f.txtIPPORT, f.txtIPMASK, f.txtIPGATE, f.cmdIPAPPLY, f.lstBAUD, f.cmdCOMAPPLY})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    // Shown once: a later answer changes nothing.
    f.txtIPADDR->setText("1.2.3.4");
    io().gReplyNetIP = QStringLiteral("10.0.0.77");
    tick();
    EXPECT_EQ(f.txtIPADDR->text(), "1.2.3.4");
}

TEST_F(CommSetup, ABaudRateTheListLacksKeepsTheFirstSelectionWithoutTheMark) {
    // 57600 is not among 9600, 19200 and 115200. The opening selection therefore stays and
    // labCOMOK remains hidden, but Apply is enabled so that a listed rate can still be sent.
    device.setValue("BAUDRATE", "57600");
    frmCOMMSETUP &f = openAndRead();
    EXPECT_EQ(f.lstBAUD->currentText(), "9600  *");
    EXPECT_TRUE(f.labCOMOK->isHidden());
    EXPECT_TRUE(f.cmdCOMAPPLY->isEnabled());
}

// The order of choice is the program's rate, then the model's default, then the first item. With
// 9600 and 38400 listed and a program rate of 115200, the default 9600 is taken; with 4800 and
// 38400 neither is listed, so 4800 is. A model without rates still gets one item, 9600, without
// the default's star.
TEST_F(CommSetup, TheOpeningSelectionFallsBackToTheModelsDefaultThenTheFirstRate) {
    const struct {
        QStringList bauds;
        const char *defaultBaud;
        const char *programBaud;
        QStringList expectedItems;
        const char *selected;
    } cases[] = {
        {{""}, "9600", "9600", {"9600"}, "9600"},
        {{"", "9600", "38400"}, "9600", "115200", {"9600  *", "38400"}, "9600  *"},
        {{"", "4800", "38400"}, "9600", "115200", {"4800", "38400"}, "4800"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expectedItems.join(u',').toStdString());
        model().ComBauds = c.bauds;
        model().DefaultComBaud = QLatin1String(c.defaultBaud);
        MAIN::g().gComBaud = QLatin1String(c.programBaud);
        // Opened anew for each case, after the model and the program's rate are set, since the
        // list and its selection are made at opening.
        frmCOMMSETUP &f = open();
        EXPECT_EQ(items(*f.lstBAUD), c.expectedItems);
        EXPECT_EQ(f.lstBAUD->currentText(), c.selected);
    }
}

TEST_F(CommSetup, ApplySendsTheBoxesNormalisedInTheDevicesOrder) {
    const struct {
        const char *address;
        const char *port;
        const char *mask;
        const char *gateway;
        const char *sent;
    } cases[] = {
        {"192.168.0.247",
         "23",
         "255.255.255.0",
         "192.168.0.1",
         "SET NETWORK-INFO 192.168.0.247 23 255.255.255.0 192.168.0.1"},
        {"300.1.2.3",
         "0",
         "255.255.255.0",
         "192.168.0.1",
         "SET NETWORK-INFO 255.1.2.3 1 255.255.255.0 192.168.0.1"},
        {"0.0.0.0",
         "99999",
         "255.255.x",
         " 10.0.0.1 ",
         "SET NETWORK-INFO 1.0.0.0 65535 255.255.0.0 10.0.0.1"},
        {"10.1.1.1", "8080.6abc", "", "", "SET NETWORK-INFO 10.1.1.1 8081 1.0.0.0 1.0.0.0"},
    };
    // One dialog serves all the cases; its Apply buttons work only after the replies have been
    // read.
    frmCOMMSETUP &f = openAndRead();
    for (const auto &c : cases) {
        // Emptied for each case, so that the wait below cannot be met by a command from the case
        // before.
        device.clearReceived();
        f.txtIPADDR->setText(QLatin1String(c.address));
        f.txtIPPORT->setText(QLatin1String(c.port));
        f.txtIPMASK->setText(QLatin1String(c.mask));
        f.txtIPGATE->setText(QLatin1String(c.gateway));
        QTest::mouseClick(f.cmdIPAPPLY, Qt::LeftButton);
        ASSERT_TRUE(deviceGot(QLatin1String(c.sent))) << device.received().join(u'|').toStdString();
        EXPECT_EQ(f.txtIPADDR->text(), QLatin1String(c.address)); // the boxes keep what was typed
    }

    device.clearReceived();
    f.lstBAUD->setCurrentIndex(0); // "9600  *": the mark is not sent
    QTest::mouseClick(f.cmdCOMAPPLY, Qt::LeftButton);
    ASSERT_TRUE(deviceGot("SET BAUDRATE 9600"));
    // Index 2 is the third rate, 115200, because the blank placeholder of ComBauds is not in the
    // list.
    f.lstBAUD->setCurrentIndex(2);
    QTest::mouseClick(f.cmdCOMAPPLY, Qt::LeftButton);
    ASSERT_TRUE(deviceGot("SET BAUDRATE 115200"));
    // Two clicks must give exactly two SET commands, so a selection change alone sends nothing.
    EXPECT_EQ(receivedStarting("SET").size(), 2);
}

TEST_F(CommSetup, ASilentDeviceIsReportedAfterFiftyTicksAndALateAnswerIsStillShown) {
    device.setSilent(true);
    frmCOMMSETUP &f = open();
    ASSERT_TRUE(deviceGot("GET NETWORK-INFO"));
    // The limit is checked from both sides: after 49 ticks the waiting text still stands, and the
    // 50th brings the error.
    tick(49);
    EXPECT_EQ(f.labINFO->text(), gMSG(11));
    tick();
    EXPECT_EQ(f.labINFO->text(), gMSG(3));
    // The info line takes its background from labWARNING, so the two colours are compared with
    // each other and not with a fixed value.
    EXPECT_EQ(f.labINFO->palette().color(QPalette::Window), f.labWARNING->palette().color(QPalette::Window));
    // Further ticks must leave the error as it is. The boxes stay locked, while the defaults
    // button works without a device.
    tick(10);
    EXPECT_EQ(f.labINFO->text(), gMSG(3));
    EXPECT_FALSE(f.txtIPADDR->isEnabled());
    EXPECT_FALSE(f.lstBAUD->isEnabled());
    EXPECT_TRUE(f.cmdIPDEFAULTS->isEnabled());

    // Sent by hand, since the silent fake answers no request. The dialog must go on polling after
    // the error for this late reply to be shown.
    device.send("NETWORK-INFO 192.168.0.20 23 255.255.255.0 192.168.0.1\r");
    ASSERT_TRUE(replied(io().gReplyNetIP));
    tick();
    EXPECT_EQ(f.labINFO->text(), gMSG(12));
    EXPECT_EQ(f.txtIPADDR->text(), "192.168.0.20");
    EXPECT_EQ(f.labINFO->palette().color(QPalette::Window), f.palette().color(QPalette::Window));
}

/// The text's pixels on a label: the smallest rectangle holding every pixel much darker than the
/// label's background.
QRect inkOf(QLabel *label) {
    // The label is drawn into an image, so the result covers what is really painted, including the
    // font's own margins.
    const QImage picture = label->grab().toImage();
    const int background = qGray(label->palette().color(QPalette::Window).rgb());
    // Starts as a null rectangle, which a union ignores. Dark pixels at (4,5) and (20,9) give
    // columns 4 to 20 and rows 5 to 9; a label without text gives an empty result.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The margin of 96 grey levels leaves out the pale edge pixels of smoothed text. It
            // also needs a background lighter than 96, or no pixel could count.
            if (qGray(picture.pixel(x, y)) < background - 96)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The warning band and the no-link line are coloured: their text keeps clear of their edges.
TEST_F(CommSetup, TheTextsOfTheColouredBandsKeepClearOfTheirEdges) {
    device.setSilent(true);
    frmCOMMSETUP &f = open();
    // Fifty ticks without an answer bring up the coloured error text that is to be measured.
    tick(50);
    ASSERT_EQ(f.labINFO->text(), gMSG(3));
    for (QLabel *band : {f.labWARNING, f.labINFO}) {
        const QRect ink = inkOf(band);
        // A band without any text must fail here, before its position is judged.
        ASSERT_FALSE(ink.isEmpty()) << band->objectName().toStdString();
        // Three pixels are taken off each side: a band 200 pixels wide leaves columns 3 to 196 for
        // the text.
        const QRect clear = band->rect().adjusted(3, 3, -3, -3);
        EXPECT_TRUE(clear.contains(ink)) << band->objectName().toStdString() << ": text at " << ink.left()
                                         << ".." << ink.right() << " of " << band->width() << " px";
    }
}

TEST_F(CommSetup, DefaultsFillTheFactorySettingsAndTheFirstRateWithoutSending) {
    device.setSilent(true);
    // The model's string has the order address, mask, gateway, port, unlike the SET command, where
    // the port comes second. The blanks around the mask must be trimmed away.
    model().DefaultIPParameters = QStringLiteral("192.168.0.247, 255.255.255.0 ,192.168.0.1,23");
    // This makes the list open at 115200, so index 0 below proves that the button moved the
    // selection.
    MAIN::g().gComBaud = QStringLiteral("115200");
    // Started before opening, so that the log also holds the two requests the dialog sends by
    // itself.
    const QString log = startLog();
    frmCOMMSETUP &f = open();
    QTest::mouseClick(f.cmdIPDEFAULTS, Qt::LeftButton);
    EXPECT_EQ(f.txtIPADDR->text(), "192.168.0.247");
    EXPECT_EQ(f.txtIPMASK->text(), "255.255.255.0");
    EXPECT_EQ(f.txtIPGATE->text(), "192.168.0.1");
    EXPECT_EQ(f.txtIPPORT->text(), "23");
    EXPECT_EQ(f.lstBAUD->currentIndex(), 0);
    // Apply waits for the device's reply, not for filled boxes, so it stays disabled here.
    EXPECT_FALSE(f.cmdIPAPPLY->isEnabled());
    EXPECT_EQ(IoTest::logTexts(log), (QStringList{"GET BAUDRATE", "GET NETWORK-INFO"}));
}

} // namespace
