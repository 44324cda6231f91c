// The string-debug console in the running program against the fake matrix over loopback TCP: the
// traffic of the link in both logs, a full log, "Send" with typed and logged lines, the port list
// and closing the window.
#include "matrix/tests/switching_test_support.h"

#include "matrix/tool_pages.h"

#include "switcher/link/frame_codec.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

QStringList Lines(const QPlainTextEdit *log) {
    QStringList lines = log->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString HexLine(const QByteArray &frame) {
    return BytesToHexText(frame).trimmed();
}

class DebugWindowTest : public SwitchingTest {
  protected:
    DebugWindow &console() { return *app->tools->debugWindow(); }
    QPlainTextEdit *log(int side) { return console().log(side); }
    /// Connects and waits until the read has ended (its last answer, the scenario list, logged).
    void connectAndSettle() {
        ASSERT_TRUE(connectAndRead());
        // The read-all ends with the wall state's answer.
        const auto wallAnswered = [this] {
            const QStringList lines = Lines(log(DebugWindow::Received));
            return std::any_of(
                lines.begin(), lines.end(), [](const QString &l) { return l.startsWith("7B 7B 93"); });
        };
        ASSERT_TRUE(QTest::qWaitFor(wallAnswered, 5000));
        ASSERT_TRUE(sentLogShowsTheWire(3)) << Lines(log(DebugWindow::Sent)).join("|").toStdString();
    }
    /// The send log holds the last frames the device received, each once, in order (a new matrix
    /// size rebuilds the pages, the console with them, so the first frames are not there).
    bool sentLogShowsTheWire(int atLeast) {
        return QTest::qWaitFor(
            [&] {
                const QStringList lines = Lines(log(DebugWindow::Sent));
                const QList<QByteArray> frames = fake.received();
                if (lines.size() < atLeast || lines.size() > frames.size())
                    return false;
                for (qsizetype i = 0; i < lines.size(); ++i)
                    if (lines[i] != HexLine(frames[frames.size() - lines.size() + i]))
                        return false;
                return true;
            },
            5000);
    }
    void press(int id) {
        QWidget *button = console().control(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
};

TEST_F(DebugWindowTest, EveryFrameIsOneHexLineOnItsSideInOrder) {
    startOnTcp(16, 16);
    connectAndSettle();
    // The device's route report (output k on input k) is among the frames received.
    QByteArray routes;
    for (int k = 0; k < 16; ++k)
        routes.append(char(k));
    EXPECT_TRUE(Lines(log(DebugWindow::Received)).contains(HexLine(FakeMatrix::frame(0x11, routes))));

    // A route: its frame on the send side, the device's echo on the receive side, last.
    press(DebugWindow::ClearReceived);
    press(DebugWindow::ClearSent);
    const QByteArray route = FakeMatrix::frame(0x01, QByteArray::fromHex("0203"));
    ASSERT_TRUE(app->links.SendCommand(route));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines(log(DebugWindow::Received)).size() == 1; }, 5000));
    EXPECT_EQ(Lines(log(DebugWindow::Sent)), QStringList({HexLine(route)}));
    EXPECT_EQ(Lines(log(DebugWindow::Received)), QStringList({"7B 7B 01 02 02 03 F8 7D 7D"}));
    const QString picture = picturePath(QStringLiteral("debug_console_after_route.png"));
    ASSERT_TRUE(console().grab().save(picture)) << picture.toStdString();

    QComboBox *ports = console().portList();
    ASSERT_EQ(ports->count(), 32);
    EXPECT_EQ(ports->itemText(0), "Input 1");
    EXPECT_EQ(ports->itemText(16), "Output 1");
    EXPECT_EQ(ports->itemText(31), "Output 16");
}

// The audio mode goes out with its checksum one above the plain rule; the device answers with the
// plain one, and that answer is taken (logged) like any other.
TEST_F(DebugWindowTest, AFourByFourDevicesAnswerToTheAudioModeIsTaken) {
    startOnTcp(4, 4);
    connectAndSettle();
    const QStringList sent = Lines(log(DebugWindow::Sent));
    const QStringList received = Lines(log(DebugWindow::Received));
    EXPECT_TRUE(sent.contains("7B 7B C6 01 00 B8 7D 7D")) << sent.join('|').toStdString();
    EXPECT_TRUE(received.contains("7B 7B C6 01 00 B7 7D 7D")) << received.join('|').toStdString();
}

TEST_F(DebugWindowTest, AFullLogIsEmptiedAndKeepsTheNewestLine) {
    startOnTcp(8, 8);
    const QString line = QString(99, QLatin1Char('A')) + QStringLiteral("\r\n");
    for (int k = 0; k < DebugWindow::kLogLimit / 100; ++k)
        console().AppendDebugLog(DebugWindow::Received, line);
    EXPECT_EQ(log(DebugWindow::Received)->toPlainText().size(), DebugWindow::kLogLimit);
    console().AppendDebugLog(DebugWindow::Received, QStringLiteral("7B 7B 12 01 00 03 7D 7D\r\n"));
    EXPECT_EQ(Lines(log(DebugWindow::Received)), QStringList({"7B 7B 12 01 00 03 7D 7D"}));
}

TEST_F(DebugWindowTest, EachClearButtonEmptiesItsOwnLogOnly) {
    startOnTcp(8, 8);
    const struct {
        int button;
        int emptied;
        int kept;
    } cases[] = {{DebugWindow::ClearReceived, DebugWindow::Received, DebugWindow::Sent},
                 {DebugWindow::ClearSent, DebugWindow::Sent, DebugWindow::Received}};
    const QString lines[] = {QStringLiteral("7B 7B 11 02 00 01 8E 7D 7D"),
                             QStringLiteral("7B 7B 12 01 00 03 7D 7D")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        for (int side : {DebugWindow::Received, DebugWindow::Sent})
            console().AppendDebugLog(side, lines[side] + QStringLiteral("\r\n"));
        press(c.button);
        EXPECT_TRUE(log(c.emptied)->toPlainText().isEmpty());
        EXPECT_EQ(Lines(log(c.kept)), QStringList{lines[c.kept]});
        press(c.button == DebugWindow::ClearSent ? DebugWindow::ClearReceived : DebugWindow::ClearSent);
    }
}

TEST_F(DebugWindowTest, ALongFrameStaysOnOneShownLine) {
    startOnTcp(8, 8);
    console().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console()));
    const QByteArray frame = FakeMatrix::frame(0x11, QByteArray(19, '\x01'));
    ASSERT_EQ(frame.size(), 26);
    console().AppendDebugLog(DebugWindow::Received, BytesToHexText(frame));
    QPlainTextEdit *received = log(DebugWindow::Received);
    QCoreApplication::processEvents();
    const QTextBlock block = received->document()->firstBlock();
    ASSERT_NE(block.layout(), nullptr);
    EXPECT_EQ(block.layout()->lineCount(), 1)
        << "the frame's last bytes do not wrap onto a line of their own";
    EXPECT_EQ(Lines(received), QStringList({HexLine(frame)}));
}

TEST_F(DebugWindowTest, SendSendsEachLineAsOneRawPacketAndLoggedLinesGoOutAgain) {
    startOnTcp(8, 8);
    connectAndSettle();
    press(DebugWindow::ClearSent);
    press(DebugWindow::ClearReceived);
    EXPECT_TRUE(log(DebugWindow::Sent)->toPlainText().isEmpty());
    EXPECT_TRUE(log(DebugWindow::Received)->toPlainText().isEmpty());

    press(DebugWindow::SendButton); // an empty log sends nothing
    const QByteArray status = QByteArray::fromHex("7b7b120100037d7d");
    log(DebugWindow::Sent)->setPlainText(QStringLiteral("7B 7B 12 01 00 03 7D 7D\n1 2"));
    const QByteArray before = fake.receivedBytes();
    press(DebugWindow::SendButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedBytes().size() >= before.size() + 9; }, 5000));
    EXPECT_EQ(fake.receivedBytes().mid(before.size()), status + QByteArray(1, '\x12'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines(log(DebugWindow::Sent)).size() == 4; }, 5000));
    EXPECT_EQ(Lines(log(DebugWindow::Sent)),
              QStringList({"7B 7B 12 01 00 03 7D 7D", "1 2", "7B 7B 12 01 00 03 7D 7D", "12"}))
        << "the link logs each packet on its own line after the typed text";
}

TEST_F(DebugWindowTest, ClosingHidesTheConsoleAndLeavesAdvancedMode) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    activate();
    pressCtrlShift(Qt::Key_F2);
    ASSERT_TRUE(window().advancedMode());
    ASSERT_TRUE(window().selectPage(MatrixTab::Debug));
    ASSERT_TRUE(QTest::qWaitFor([&] { return console().isVisible(); }, 2000));
    const QRect available = window().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(console().geometry())) << "opened inside the screen's available area";
    EXPECT_NE(console().geometry().topLeft(), available.topLeft())
        << "beside the main window, not at the corner";
    EXPECT_TRUE(app->window(MatrixWindow::Switch)->isVisible())
        << "the page shown before stays under the console's tab";
    const QStringList tabsBefore = tabs();
    console().close();
    EXPECT_FALSE(console().isVisible());
    EXPECT_EQ(window().currentPage(), MatrixTab::Switch) << "no empty page left under the console's tab";
    EXPECT_TRUE(app->window(MatrixWindow::Switch)->isVisible());
    EXPECT_FALSE(window().advancedMode());
    EXPECT_EQ(tabs(), tabsBefore) << "the pages keep their layout until the mode is toggled again";
    EXPECT_NE(app->tools->debugWindow(), nullptr) << "hidden, not destroyed";
}

// On a laptop's screen, with a window manager that frames a window when it first shows, the
// console opens with its whole frame on the screen: its title bar with the close button too, also
// where the main window fills the screen's height.
class ConsoleOnALaptop : public DebugWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConsoleOnALaptop, OpensWithItsWholeFrameOnTheScreen) {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!ScreenChild::OnDisplay(QSize(1366, 768),
                                QStringLiteral("%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                            QString::fromLatin1(info->name()))))
        return;
    startOnTcp(GetParam(), GetParam());
    ASSERT_TRUE(connectAndRead());
    activate();
    pressCtrlShift(Qt::Key_F2);
    clickTab(MatrixTab::Debug);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return console().frameGeometry() != console().geometry(); }, 5000))
        << "the window manager framed the console";
    const QRect frame = console().frameGeometry();
    const QRect available = console().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " on a screen of " << available.width() << "x" << available.height();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConsoleOnALaptop, ::testing::Values(4, 8, 16));

// The port list is as wide as its longest entry needs, in the language the program starts in and in
// one chosen while it runs whose words are longer: the register fields and buttons make room beside
// it, and the column narrows back with the shorter words again.
TEST_F(DebugWindowTest, ThePortColumnFollowsTheLongestEntryOfTheLanguageInUse) {
    QFile language(programFile(QStringLiteral("Language-Deutsch.ini")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Matrix-Ctrl]\r\nString_Input=Eingang\r\nString_Output=Ausgangsanschluss\r\n");
    language.close();
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    const QComboBox *ports = console().portList();
    const int english = ports->width();
    EXPECT_EQ(FitCheck::Check(&console(), QStringLiteral("String_Debug [English]")), QStringList());

    chooseLanguage(QStringLiteral("Deutsch"));
    ASSERT_EQ(ports->itemText(31), "Ausgangsanschluss 16");
    EXPECT_EQ(FitCheck::Check(&console(), QStringLiteral("String_Debug [Deutsch]")), QStringList());
    EXPECT_GT(ports->width(), english);

    chooseLanguage(QStringLiteral("English"));
    EXPECT_EQ(ports->width(), english);
    EXPECT_EQ(FitCheck::Check(&console(), QStringLiteral("String_Debug [English again]")), QStringList());
}

// The console's title is a text of the language in use: after a language chosen while the program
// runs, as at a start in that language.
TEST_F(DebugWindowTest, ItsTitleTakesALanguageChosenWhileTheProgramRuns) {
    installShippedLanguages();
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    activate();
    pressCtrlShift(Qt::Key_F2);
    clickTab(MatrixTab::Debug);
    ASSERT_TRUE(QTest::qWaitFor([&] { return console().isVisible(); }, 2000));
    EXPECT_EQ(console().windowTitle(), "String_Debug");
    clickTab(MatrixTab::Switch);
    chooseLanguage(QStringLiteral("Русский"));
    clickTab(MatrixTab::Debug);
    ASSERT_TRUE(QTest::qWaitFor([&] { return console().isVisible(); }, 2000));
    EXPECT_EQ(console().windowTitle(), "Отладка");
}

} // namespace
