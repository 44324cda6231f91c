// The multiviewer program against each option and each fault of the fake multiviewer's command
// line, given as a person types them: what the main window shows in answer.  The settings
// read-back of each model against the fake playing it is in multiviewer_program_test.cpp.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/main_window_over_serial.h"

#include "platform/picture_box.h"
#include "testkit/fake_program.h"
#include "testkit/qstring_printer.h"
#include "testkit/user_input.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 5000;
const QString kModelsFile = QStringLiteral(VELTARO_PROGRAM_DIR "/Veltaro_Multi_multi.ini");

class FakeOptions : public MainTest::MainWindowOverSerial {
  protected:
    /// The fake takes the options, then the program starts with its poll running.
    frmMAIN &startWith(const QStringList &options) {
        QString error;
        EXPECT_TRUE(device.configure(options, error)) << error.toStdString();
        return startRunning();
    }
    static bool linkStateBecomes(qint32 state) {
        return QTest::qWaitFor([state] { return IO::state().gLinkState == state; }, kWaitMs);
    }
    static bool lightShows(const frmMAIN &f, const Forms::PictureBox *holder) {
        return f.pictCOMM->Picture().toImage() == holder->Picture().toImage();
    }
    /// The window shows output 1's two windows with inputs 2 and 4, as the device reports them.
    bool showsTheDevicesLayout(const frmMAIN &f) {
        return QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("2-1"); }, kWaitMs) &&
               f.labNUM(0)->text() == u"2" && f.labNUM(1)->text() == u"4";
    }
    /// The numbers on the badges of the windows shown ("[3]", "[]" on a badge without one), and the
    /// input the Inputs panel marks as the full screen's ("-" for none): "[3][4] marked -".
    static QString inputsShown(const frmMAIN &f) {
        QString shown;
        for (int i = 0; i <= 3; ++i) {
            if (f.labNUM(i)->isVisible())
                shown += u'[' + f.labNUM(i)->text() + u']';
        }
        QString marked = QStringLiteral("-");
        for (const auto &[index, button] : f.cmdSRC) {
            if (f.red_box_input->isVisible() && button->isVisible() &&
                f.red_box_input->geometry().contains(button->geometry().center()))
                marked = button->text();
        }
        return shown + QStringLiteral(" marked ") + marked;
    }
    /// Whether the window's inputs come to be these, and stay so until the poll has ended its read.
    bool inputsBecome(const frmMAIN &f, const char *inputs) {
        const bool shown = QTest::qWaitFor(
            [&] { return f.Poll.PollStep == 0 && window().gCurLayout != 0 && inputsShown(f) == inputs; },
            kWaitMs);
        EXPECT_EQ(inputsShown(f), inputs);
        return shown;
    }
    /// A left click on the control, as a user clicks it.
    static void click(QWidget *control) { ClickAt(control, control->rect().center()); }
};

class EveryWorkingStyle : public FakeOptions, public ::testing::WithParamInterface<QStringList> {};

TEST_P(EveryWorkingStyle, TheWindowShowsTheDevicesLayoutAndAGreenLight) {
    // Lines ended by CR LF, answers in pieces or late within the poll's waits: all understood.
    frmMAIN &f = startWith(GetParam());
    EXPECT_TRUE(showsTheDevicesLayout(f));
    ASSERT_TRUE(linkStateBecomes(IO::kLinkAnswering));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lightShows(f, f.picLEDGreenBase); }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(FakeMultiviewer,
                         EveryWorkingStyle,
                         ::testing::Values(QStringList{},
                                           QStringList{"--crlf"},
                                           QStringList{"--partial", "5"},
                                           QStringList{"--slow", "150"},
                                           QStringList{"--crlf", "--partial", "3", "--slow", "100"}),
                         [](const auto &info) {
                             QString name = info.param.join(QString()).remove('-');
                             return name.isEmpty() ? std::string("Plain") : name.toStdString();
                         });

TEST_F(FakeOptions, AValueGivenOnTheCommandLineIsWhatTheWindowShows) {
    frmMAIN &f = startWith({"--value", "OUT1 WINDOW2 IN=HDMI3"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().gCurLayout == layoutIndex("2-1"); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.labNUM(1)->text() == u"3"; }, kWaitMs));
}

TEST_F(FakeOptions, ASilentDeviceLeavesTheLinkGreyAndTheLayoutUnknown) {
    frmMAIN &f = startWith({"--silent"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Poll.LinkLost == 1; }, kWaitMs));
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkSilent);
    EXPECT_TRUE(lightShows(f, f.picLEDGrayBase));
    EXPECT_TRUE(f.FrameWIN->isHidden()); // no layout came: the routing panels wait for one
}

TEST_F(FakeOptions, GarbageShowsOnTheTrafficLineAndChangesNothingShown) {
    frmMAIN &f = startWith({"--garbage", "1"});
    EXPECT_TRUE(showsTheDevicesLayout(f));
    ASSERT_TRUE(QTest::qWaitFor([] { return IO::state().mainWindow.labX().contains("?? NOISE"); }, kWaitMs));
    EXPECT_EQ(window().gCurLayout, layoutIndex("2-1"));
    EXPECT_EQ(f.labNUM(1)->text(), "4");
    // The link is still taken as answering: the next version answer keeps the light green.
    EXPECT_TRUE(linkStateBecomes(IO::kLinkAnswering));
}

TEST_F(FakeOptions, ADeviceThatHangsUpTurnsTheLightRedWithTheReason) {
    // Whether the line goes before or after the first answers (the program may take longer than
    // a second to start), the next write fails.
    frmMAIN &f = startWith({"--hang-up", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !device.isConnected(); }, kWaitMs));
    ASSERT_TRUE(linkStateBecomes(IO::kLinkError));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lightShows(f, f.picLEDRedBase); }, kWaitMs));
    EXPECT_FALSE(f.labX->text().isEmpty()); // why the line failed
}

TEST_F(FakeOptions, AOneOutputDeviceThatWithholdsItsLayoutReportShowsNoInputsOnItsWindows) {
    // A VMV-41 whose four windows hold inputs 3, 4, 2 and 1 and which does not answer its layout
    // report: after a layout click its windows show no input, neither on their badges nor as the
    // full screen's mark, rather than inputs the device may not hold; once the device reports, its
    // own inputs.
    writeSettings({"selectedmodel=VMV-41", "communicationtype=serial", "comport=3", "combaud=9600"});
    frmMAIN &f = startWith({"--model",
                            "VMV-41",
                            "--models",
                            kModelsFile,
                            "--reply",
                            "GET MULTIVIEW-SYNC=",
                            "--value",
                            "WINDOW1 IN=HDMI3",
                            "--value",
                            "WINDOW2 IN=HDMI4",
                            "--value",
                            "WINDOW3 IN=HDMI2",
                            "--value",
                            "WINDOW4 IN=HDMI1"});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().contains("GET MULTIVIEW-SYNC"); }, kWaitMs));
    click(f.cmdLAYOUT(3));
    EXPECT_TRUE(inputsBecome(f, "[][][][] marked -"));
    EXPECT_EQ(window().gCurLayout, layoutIndex("4-1"));
    // Nor does a window's input menu mark one.
    QWidget *window2 = f.boxWIN(1);
    QTest::mouseClick(
        f.windowHandle(), Qt::RightButton, Qt::NoModifier, window2->mapTo(&f, window2->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.mnuINSWITCH->isVisible(); }, kWaitMs));
    for (const auto &[input, item] : f.mnuIN)
        EXPECT_FALSE(item->isChecked()) << input;
    f.mnuINSWITCH->close();
    // Nor is a swap with window 1 built on inputs the device has not reported.
    device.clearReceived();
    TypeKey(Qt::Key_F2);
    TypeKey(Qt::Key_0);
    QTest::qWait(300);
    EXPECT_EQ(device.received().filter(QStringLiteral("WINDOW")).join(QLatin1Char('|')), QString());
    click(f.cmdLAYOUT(0));
    EXPECT_TRUE(inputsBecome(f, "[] marked -"));

    device.clearReply(QStringLiteral("GET MULTIVIEW-SYNC"));
    click(f.cmdLAYOUT(3));
    EXPECT_TRUE(inputsBecome(f, "[3][4][2][1] marked -"));
    click(f.cmdLAYOUT(0));
    EXPECT_TRUE(inputsBecome(f, "[3] marked 3"));
}

/// A one-output device's layout report as the fake gives it, and what the window shows for it.
struct LayoutReportCase {
    const char *name;
    const char *model;
    const char *language;
    const char *report;      // the answer to "GET MULTIVIEW-SYNC"; null: the device's own report
    const char *atStart;     // the inputs shown once the start's read is over (full screen)
    const char *fourWindows; // the same after a click on slot R (four windows)
    const char *told;        // the one box's text; null: no box
};

void PrintTo(const LayoutReportCase &c, std::ostream *os) {
    *os << c.name;
}

class LayoutReports : public FakeOptions, public ::testing::WithParamInterface<LayoutReportCase> {};

TEST_P(LayoutReports, TheWindowsShowTheLayoutSetWithTheInputsReportedAndAnUnreadReportIsToldOnce) {
    // The start, a route on the full screen, slot R, a route in window 3: the windows and inputs
    // stay drawn in the layout the program set and route as they are shown, whether or not the
    // program can read the device's report.
    const LayoutReportCase &c = GetParam();
    writeProgramFile(
        "Veltaro Multiviewer_EN.lng",
        MainTest::readFile(QStringLiteral(VELTARO_SOURCE_DIR "/resources/Veltaro Multiviewer_EN.lng")));
    writeSettings({QStringLiteral("selectedmodel=") + c.model,
                   "communicationtype=serial",
                   "comport=3",
                   "combaud=9600",
                   QStringLiteral("Tongue=") + c.language});
    QStringList options{"--model", c.model, "--models", kModelsFile};
    if (c.report)
        options << "--reply" << QStringLiteral("GET MULTIVIEW-SYNC=") + c.report;
    frmMAIN &f = startWith(options);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto routed = [this](const char *command) {
        return QTest::qWaitFor([&] { return device.received().contains(QLatin1String(command)); }, kWaitMs);
    };

    EXPECT_TRUE(inputsBecome(f, c.atStart));
    EXPECT_EQ(window().gCurLayout, layoutIndex("1-1"));
    EXPECT_TRUE(f.FrameWIN->isVisible());
    EXPECT_TRUE(f.FrameSRC->isVisible());
    click(f.cmdSRC(1));
    EXPECT_TRUE(routed("SET IN SOURCE HDMI2"));
    EXPECT_EQ(inputsShown(f), "[2] marked 2");

    click(f.cmdLAYOUT(3));
    EXPECT_TRUE(routed("SET MULTIVIEW 4xWIN"));
    EXPECT_TRUE(inputsBecome(f, c.fourWindows));
    EXPECT_EQ(window().gCurLayout, layoutIndex("4-1"));
    ClickAt(f.boxWIN(2), QPoint(5, 5));
    click(f.cmdSRC(0));
    EXPECT_TRUE(routed("SET WINDOW3 IN HDMI1"));

    const QList<Forms::DialogRequest> &boxes = dialogs.requests();
    ASSERT_EQ(boxes.size(), c.told ? 1 : 0);
    if (c.told)
        EXPECT_EQ(boxes.first().prompt, QString::fromUtf8(c.told));
}

INSTANTIATE_TEST_SUITE_P(
    OneOutputDevices,
    LayoutReports,
    ::testing::Values(
        LayoutReportCase{"Read", "VMV-41", "RU", nullptr, "[1] marked 1", "[2][2][3][4] marked -", nullptr},
        LayoutReportCase{"CutShort",
                         "VMV-41",
                         "RU",
                         "MULTIVIEW-SYNC 4xWIN HDMI3 HDMI4",
                         "[3] marked 3",
                         "[3][4][][] marked -",
                         "Не удалось прочитать отчёт прибора о раскладке: «4xWIN HDMI3 HDMI4».\r\n"
                         "Окна показаны в раскладке, заданной программой."},
        LayoutReportCase{
            "OfNoLayoutKnown",
            "VMV-91K",
            "EN",
            "MULTIVIEW-SYNC MOSAIC HDMI5 HDMI6 HDMI7 HDMI8 NULL NULL NULL",
            "[5] marked 5",
            "[5][6][7][8] marked -",
            "The device's layout report could not be read: \"MOSAIC HDMI5 HDMI6 HDMI7 HDMI8 NULL "
            "NULL NULL\".\r\nThe windows show the layout the program set."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FakeOptions, APresetRecalledWhileTheDeviceWithholdsItsReportShowsNoInputs) {
    // A device of several outputs: its output's panels wait hidden for the report after the output's
    // selection.  A preset recalled changes the device's routes while the window shows them: until
    // the device's report, the windows show no input, not those the device held before.
    frmMAIN &f = startWith({});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(showsTheDevicesLayout(f));
    device.setReply(QStringLiteral("GET OUT1 MULTIVIEW-SYNC"), {});
    device.clearReceived();
    ChooseListEntry(f.lstPRESETS, f.lstPRESETS->itemText(0));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device.received().contains("GET OUT1 MULTIVIEW-SYNC"); }, kWaitMs));
    EXPECT_TRUE(inputsBecome(f, "[][] marked -"));

    device.clearReply(QStringLiteral("GET OUT1 MULTIVIEW-SYNC"));
    click(f.cmdOUT(0));
    EXPECT_TRUE(inputsBecome(f, "[2][4] marked -"));
}

TEST_F(FakeOptions, AModelFileWithoutTheModelIsRefusedWithTheReason) {
    QString error;
    EXPECT_FALSE(device.configure({"--model", "VMV-99", "--models", kModelsFile}, error));
    EXPECT_EQ(error, "the models file " + kModelsFile + " has no model VMV-99");
    EXPECT_FALSE(device.configure({"--model", "VMV-41", "--models", "/no/such/file.ini"}, error));
    EXPECT_EQ(error, "cannot read the models file /no/such/file.ini");
    EXPECT_FALSE(device.configure({"--partial"}, error));
    EXPECT_EQ(error, "--partial needs a number of 1 or more");
}

/// The program over UDP to the fake, with the settings that point it there.
class FakeOverUdp : public MainTest::MainWindow {
  protected:
    void TearDown() override {
        MainWindow::TearDown();
        device.stop();
    }
    FakeMultiviewer device;
};

TEST_F(FakeOverUdp, AnswersFromAnotherAddressAreNotTakenAndTheLinkStaysGrey) {
    QString error;
    ASSERT_TRUE(device.configure({"--other-peer"}, error)) << error.toStdString();
    const quint16 port = device.startUdp();
    writeSettings({"selectedmodel=VMV-44W",
                   "communicationtype=udp",
                   "ipaddr=" + FakeMultiviewer::kUdpDevice.toString(),
                   QStringLiteral("ipport=%1").arg(port)});
    frmMAIN &f = start({});
    f.Timer_POLL->setInterval(10);
    f.Timer_POLL->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().contains("GET VERSION"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Poll.LinkLost == 1; }, kWaitMs));
    EXPECT_EQ(IO::state().gLinkState, IO::kLinkSilent);
    EXPECT_TRUE(IO::state().gVersionText[IO::kMainVersion].isEmpty());
}

TEST(FakeMultiviewerProgram, TheBuiltFakeListsItsOptionsAndRefusesAWrongOne) {
    const QString program = QStringLiteral(VELTARO_BIN_DIR "/veltaro_fake_multiviewer");
    const FakeProgramRun help = FakeProgramRun::run(program, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--model",
                               "--models",
                               "--value",
                               "--reply",
                               "--crlf",
                               "--other-peer",
                               "--silent",
                               "--slow",
                               "--partial",
                               "--garbage",
                               "--hang-up"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    const FakeProgramRun wrong = FakeProgramRun::run(program, {"pty", "--model", "VMV-99"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("has no model VMV-99")) << wrong.err.toStdString();
}

} // namespace
