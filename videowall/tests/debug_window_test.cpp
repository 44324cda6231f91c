// The string-debug window of the video-wall program: shown with the advanced mode, its controls
// placed with this program's sizes, and a typed hexadecimal line sent to the device as those bytes.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/videowall_tool_pages.h"

#include "switcher/toolkit/gui_resources.h"

#include "platform/caption_fit.h"
#include "platform/serial_port_list.h"

#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class VideoWallDebugWindowTest : public VideoWallProgramTest {
  protected:
    VideoWallDebugWindowTest() {
        qputenv(SerialPortList::kPinsVariable, "COM1=" + fake.startPty().toUtf8());
        writeConfig("matrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM1\r\n");
    }
    ~VideoWallDebugWindowTest() override {
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }
    QRect at(int id) const { return app->toolPages->debugWindow()->control(id)->geometry(); }
    /// The program started, then advanced mode turned on from the keyboard, which shows the window.
    DebugWindow *startAndShowDebugWindow() {
        start();
        activate();
        pressCtrlShift(Qt::Key_F2);
        return app->toolPages->debugWindow();
    }

    FakeMatrix fake;
};

TEST_F(VideoWallDebugWindowTest, ControlsTakeThisProgramsSizesAndTypedHexReachesTheDevice) {
    DebugWindow *debug = startAndShowDebugWindow();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->isVisible());

    const CharMetrics m = MeasureFont(CreateSmallFont());
    EXPECT_EQ(at(DebugWindow::NoteLabel), QRect(20, 20, 6 * m.cxChar + 304, m.cyChar + 4));
    // The port column is 76 wide, or as wide as the list's longest entry needs.
    const int portWidth = std::max(76, Forms::ListWidthForEntries(debug->portList()));
    EXPECT_EQ(at(DebugWindow::PortLabel).width(), portWidth);
    EXPECT_EQ(at(DebugWindow::PortList).width(), portWidth);
    EXPECT_EQ(at(DebugWindow::DeviceAddressEdit).size(), QSize(76, m.cyChar + 4));
    EXPECT_EQ(at(DebugWindow::ReadButton).size(), QSize(43, m.cyChar + 8));
    EXPECT_GT(at(DebugWindow::WriteButton).left(), at(DebugWindow::ReadButton).right());
    EXPECT_EQ(at(DebugWindow::ReceiveLabel).width(), 152);
    EXPECT_EQ(at(DebugWindow::ReceiveLog).size(), QSize(450, 150));
    EXPECT_GT(at(DebugWindow::ReceiveLog).top(), at(DebugWindow::ReceiveLabel).bottom());
    EXPECT_EQ(at(DebugWindow::ClearReceived).right(), at(DebugWindow::ReceiveLog).right());
    EXPECT_EQ(at(DebugWindow::SendButton).right(), at(DebugWindow::SendLog).right());
    EXPECT_LT(at(DebugWindow::ClearSent).right(), at(DebugWindow::SendButton).left());
    for (int id :
         {DebugWindow::NoteLabel, DebugWindow::ReceiveLog, DebugWindow::SendLog, DebugWindow::SendButton})
        EXPECT_TRUE(debug->rect().contains(at(id))) << id;

    ASSERT_TRUE(QTest::qWaitFor([&] { return app->links.isSerialOpen(); }, 3000));
    const int before = fake.receivedCount();
    debug->log(DebugWindow::Sent)->setPlainText(QStringLiteral("7B 7B 12 02 01 00 9E 7D 7D"));
    QTest::mouseClick(qobject_cast<QPushButton *>(debug->control(DebugWindow::SendButton)), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake.received().contains(QByteArray::fromHex("7B7B120201009E7D7D")); }, 3000))
        << fake.receivedCount() - before;
    debug->grab().save(QStringLiteral("videowall_debug_window.png"));
}

// The window's title is a text of the language in use: after a language chosen while the program
// runs, as at a start in that language.  Its controls are laid out for the new words then too:
// "Read" and "Write" widen for theirs and the window with them, so that "Write" keeps the margin
// the note keeps on the left, nothing shows cut, and the grown window stays on the screen.
TEST_F(VideoWallDebugWindowTest, ItsTitleAndLayoutTakeALanguageChosenWhileTheProgramRuns) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    DebugWindow *debug = startAndShowDebugWindow();
    ASSERT_NE(debug, nullptr);
    ASSERT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->windowTitle(), "String_Debug");
    chooseLanguage(QStringLiteral("Русский"));
    EXPECT_EQ(debug->windowTitle(), "Отладка");
    EXPECT_GE(debug->width() - (at(DebugWindow::WriteButton).right() + 1), at(DebugWindow::NoteLabel).left());
    EXPECT_EQ(FitCheck::Check(debug, QStringLiteral("String_Debug [Русский]")), QStringList());
    EXPECT_EQ(FitCheck::BeyondScreen(debug, QStringLiteral("String_Debug [Русский]")), QStringList());
}

} // namespace
