// The video-wall program's main window as a user meets it: caption, tabs, advanced mode with the
// debug window, the busy gate, the auto-connect on a serial link, the detection of the
// installation applied to the window, the language switch and the page rebuild under an open box.
#include "videowall/tests/videowall_test_support.h"

#include "switcher/toolkit/caption_frame.h"
#include "switcher/toolkit/gui_utils.h"

#include "testkit/fit_check.h"
#include "testkit/pty_pair.h"
#include "testkit/window_size_watch.h"

#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

constexpr const char *kUnsupportedCaption =
    "Video Wall Controller - Veltaro VWC-404 - Device is not supported";

/// The caption strip of the main window as painted, and as it would be painted with `title`.
struct CaptionPictures {
    QImage shown;
    QImage expected;
};

CaptionPictures captionPictures(MainWindow &w, const QString &title) {
    const QSize size = w.size();
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        PaintCaption(p, size, w.gui().frame, title, w.gui().largeFont, w.captionButtons());
    }
    const QRect strip(0, 0, size.width(), CaptionFrame::kCaptionHeight);
    QImage shown = w.grab(strip).toImage().convertToFormat(QImage::Format_RGB32);
    return {shown, expected.copy(strip).convertToFormat(QImage::Format_RGB32)};
}

TEST_F(VideoWallProgramTest, NewUserSeesTheProgramNameOnlyTheSwitchTabAndAdvancedModeOnRequest) {
    makeWithoutSwitchPage(); // the stand-ins record the layout calls
    start();
    EXPECT_EQ(window().captionTitle(), "Video Wall Controller");
    EXPECT_EQ(tabs(), QStringList{"Switch"});
    EXPECT_TRUE(window().languageCombo()->isVisible()) << "the language list shows on the Switch tab";
    EXPECT_TRUE(app->state.gb_RouteByNumber) << "9 outputs before any detection";
    QWidget *debug = app->window(VideoWallWindow::Debug);
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(app->window(VideoWallWindow::Osd)->isVisible()) << "the OSD page has no tab";

    activate();
    pressCtrlShift(Qt::Key_F2);
    EXPECT_EQ(
        tabs(),
        (QStringList{
            "Switch", "Settings", "Picture Settings", "Video Wall", "Network Settings", "UART Settings"}));
    EXPECT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->frameGeometry(),
              BesideRect(window().frameGeometry(),
                         debug->frameGeometry().size(),
                         window().screen()->availableGeometry()))
        << "beside the main window, its frame inside the screen's available area";
    EXPECT_TRUE(placeholder(VideoWallWindow::Settings)->advancedMode());

    pressCtrlShift(Qt::Key_F2);
    EXPECT_EQ(tabs(), QStringList{"Switch"});
    EXPECT_FALSE(debug->isVisible());
    EXPECT_FALSE(placeholder(VideoWallWindow::Settings)->advancedMode());

    // Closing the debug window ends advanced mode without a new layout; the next press sets it again.
    pressCtrlShift(Qt::Key_F2);
    ASSERT_TRUE(window().advancedMode());
    debug->close();
    EXPECT_FALSE(window().advancedMode());
    EXPECT_TRUE(placeholder(VideoWallWindow::Settings)->advancedMode()) << "the pages keep their layout";
    window().OnCommand(VideoWallApp::IDM_ADVANCED_MODE);
    EXPECT_TRUE(window().advancedMode());
    EXPECT_TRUE(debug->isVisible());
}

TEST_F(VideoWallProgramTest, ItsFirstDrawingIsItsFinalSize) {
    const WindowSizeWatch sizes;
    make();
    start(); // through the first drawing and what follows it
    const QWidget *main = app->mainWindow.get();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(sizes.shownSize(main).isEmpty());
    EXPECT_TRUE(sizes.laterSizes(main).isEmpty()) << sizes.story(main).toStdString();
}

TEST_F(VideoWallProgramTest, ASecondUserActionWithinTheBusyGateIsRefused) {
    start();
    EXPECT_TRUE(window().BusyGate());
    EXPECT_FALSE(window().BusyGate());
    uiClock.advance(MainWindow::kBusyGateMs - 1);
    EXPECT_FALSE(window().BusyGate());
    uiClock.advance(1);
    EXPECT_TRUE(window().BusyGate());
}

TEST_F(VideoWallProgramTest, SerialLinkKindConnectsThroughTheSwitchPageOnceTheWindowIsDrawn) {
    writeConfig("matrix_info.ctrl_mode=0\r\n");
    makeWithoutSwitchPage();
    start();
    const QList<QPair<int, int>> connect{{VideoWallApp::CMD_CONNECT, -1}};
    EXPECT_EQ(placeholder(VideoWallWindow::Switch)->commands(), connect);
    EXPECT_FALSE(app->gb_AutoConnectPending);
}

TEST_F(VideoWallProgramTest, DetectedModelRebuildsThePagesAndShowsItsTabsStatusAndCaption) {
    start();
    // Held by a guarded pointer: a rebuilt page may be made at the address the old one freed.
    const QPointer<QWidget> oldSwitch = app->window(VideoWallWindow::Switch);
    ASSERT_FALSE(oldSwitch.isNull());
    chainFound({9}, 9);
    app->DetectModel();
    EXPECT_EQ(app->state.gi_ModelIndex, 1);
    EXPECT_EQ(app->store.settings.gi_SavedDevNUM, 1);
    EXPECT_TRUE(oldSwitch.isNull()) << "the pages were rebuilt";
    EXPECT_EQ(tabs(), (QStringList{"Switch", "Settings", "Picture Settings", "Video Wall"}));
    EXPECT_EQ(statusBoxText(), "Adjust UI for matrix OK\nReading: Matrix Size 2x9 OK");
    EXPECT_GE(app->window(VideoWallWindow::Switch)->width(), window().clientArea()->width())
        << "the Switch page fills the client area (wider where its contents need it)";

    // The same installation again: nothing is rebuilt, the line follows.
    const QPointer<QWidget> rebuilt = app->window(VideoWallWindow::Switch);
    app->state.gb_DeviceAnswered = true; // the units answered their status queries
    app->DetectModel();
    EXPECT_FALSE(rebuilt.isNull());
    EXPECT_EQ(app->window(VideoWallWindow::Switch), rebuilt.data());
    EXPECT_EQ(statusBoxText(),
              "Adjust UI for matrix OK\nReading: Matrix Size 2x9 OK\nReading: Matrix Size 2x9 OK");

    // The caption as painted: no model, a supported one, an unsupported one.
    const struct {
        std::vector<int> units;
        int portCount;
        int modelIndex;
        QString caption;
    } cases[] = {
        {{9}, 9, 1, "Video Wall Controller - Veltaro VWC-209"},
        {{4, 4}, 8, 9, "Video Wall Controller - Veltaro VWC-Chain"},
        {{2, 2}, 4, 2, kUnsupportedCaption},
    };
    app->state.gi_ModelIndex = -1;
    window().PaintCaption();
    CaptionPictures none = captionPictures(window(), "Video Wall Controller");
    EXPECT_EQ(none.shown, none.expected);
    for (const auto &c : cases) {
        chainFound(c.units, c.portCount);
        app->DetectModel();
        EXPECT_EQ(app->state.gi_ModelIndex, c.modelIndex);
        EXPECT_EQ(window().captionTitle(), c.caption);
        CaptionPictures pictures = captionPictures(window(), c.caption);
        EXPECT_EQ(pictures.shown, pictures.expected) << c.caption.toStdString();
        // A picture of the window with a supported model, for a person to look at.
        if (c.modelIndex == 1)
            FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("main_window"));
    }
}

TEST_F(VideoWallProgramTest, ADetectionWithoutOutputsBuildsEmptyPages) {
    start();
    chainFound({0}, 0);
    app->DetectModel();
    EXPECT_EQ(app->state.gi_OutputNum, 0);
    EXPECT_EQ(app->state.gi_ModelIndex, 9);
    EXPECT_EQ(app->store.names.portCount(), 2 * 1 + 0 + 6);
    EXPECT_EQ(statusBoxText(), "Adjust UI for matrix OK\nReading: Matrix Size 2x0 OK");
    window().close();
    EXPECT_EQ(quits, 1);
}

TEST_F(VideoWallProgramTest, ASilentDeviceOnAnOpenLinkReportsTheTimeoutAndNamesTheSizeFailed) {
    writeConfig("matrix_info.ctrl_mode=0\r\n");
    makeWithoutSwitchPage();
    start();
    // No link is open yet: a detection that found nothing changes nothing.
    app->DetectModel();
    EXPECT_TRUE(dialogs.requests().isEmpty());

    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    SerialLinkSettings serial = app->links.serialSettings();
    serial.port = pty.slavePath();
    app->links.setSerialSettings(serial);
    ASSERT_TRUE(app->links.OpenSerialLink());
    chainFound({9}, 9); // even with a result, nothing answered since the connect
    app->state.gb_DeviceAnswered = false;
    // The Switch page is a stand-in here: the lines written for its status box are kept instead.
    auto statusLines = std::make_shared<QStringList>();
    app->pageHooks.AppendStatusText = [statusLines](const QString &text, bool) { *statusLines << text; };
    app->DetectModel();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "device response timeout");
    EXPECT_EQ(dialogs.requests()[0].title, "Video Wall Controller");
    EXPECT_EQ(app->state.gi_ModelIndex, -1);
    EXPECT_EQ(*statusLines, QStringList{"\r\nReading: Matrix Size failed"}) << "and nothing found";
    EXPECT_EQ(tabs(), QStringList{"Switch"});
    app->links.CloseSerialLink();
}

/// A Settings page that asks the user something; while its box is open, the installation is
/// detected and the pages are rebuilt.  It reads its own state after the box.
class AskingPage : public PlaceholderPage {
  public:
    AskingPage(QWidget *parent, std::function<void()> whileAsking)
        : PlaceholderPage(parent), m_whileAsking(std::move(whileAsking)) {}
    void Command(int id, int parameter) override {
        PlaceholderPage::Command(id, parameter);
        QMessageBox box(QMessageBox::Question,
                        QStringLiteral("Settings"),
                        QStringLiteral("Read all ports?"),
                        QMessageBox::Ok,
                        this);
        QTimer::singleShot(0, &box, [&box, this] {
            m_whileAsking();
            box.accept();
        });
        box.exec();
        m_answers.push_back(id); // the page is still here
    }
    std::vector<int> m_answers;

  private:
    std::function<void()> m_whileAsking;
};

TEST_F(VideoWallProgramTest, ARebuildWhileAPageAsksKeepsThatPageUntilItsBoxIsClosed) {
    make();
    app->setPageFactory(VideoWallWindow::Settings, [this](QWidget *parent) -> QWidget * {
        return new AskingPage(parent, [this] {
            chainFound({9}, 9);
            app->DetectModel();
        });
    });
    start();
    QPointer<QWidget> asking = app->window(VideoWallWindow::Settings);
    ASSERT_NE(asking, nullptr);
    static_cast<AskingPage *>(asking.data())->Command(VideoWallApp::CMD_READ_INPUTS, -1);
    ASSERT_FALSE(asking.isNull()) << "deleted under its own box";
    EXPECT_EQ(static_cast<AskingPage *>(asking.data())->m_answers,
              std::vector<int>{VideoWallApp::CMD_READ_INPUTS});
    EXPECT_NE(app->window(VideoWallWindow::Settings), asking.data()) << "its successor is in place";
    EXPECT_FALSE(asking->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return asking.isNull(); }, 2000)) << "it goes once the box is closed";
}

TEST_F(VideoWallProgramTest, ALanguageFileChangesTheTabTextsAndKeepsTheTextsItLacks) {
    writeFile(programFile(QStringLiteral("Language-Русский.ini")),
              QStringLiteral(
                  "[Matrix-Ctrl]\r\nString_MatrixSwitch=Коммутация\r\nString_SettingSignal=Настройки\r\n")
                  .toUtf8());
    start();
    window().OnCommand(VideoWallApp::IDM_ADVANCED_MODE);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    EXPECT_EQ(tabs(),
              (QStringList{"Коммутация",
                           "Настройки",
                           "Picture Settings",
                           "Video Wall",
                           "Network Settings",
                           "UART Settings"}));
    EXPECT_EQ(app->store.settings.CurrentLanguage, "Русский");
    EXPECT_EQ(app->store.LoadLanguageBySelection(QStringLiteral("Русский")), 2);
    EXPECT_EQ(app->store.LoadLanguageBySelection(QStringLiteral("../Русский")), 0);
}

} // namespace

namespace {

/// The program on a serial link that is open (over a pseudo-terminal) with a device that answered.
class AnsweringSerialDevice : public VideoWallProgramTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen());
        writeConfig("matrix_info.ctrl_mode=0\r\n");
        makeWithoutSwitchPage();
        start();
        SerialLinkSettings serial = app->links.serialSettings();
        serial.port = pty.slavePath();
        app->links.setSerialSettings(serial);
        ASSERT_TRUE(app->links.OpenSerialLink());
        app->state.gb_DeviceAnswered = true;
        window().OnCommand(VideoWallApp::IDM_ADVANCED_MODE);
    }
    void TearDown() override { app->links.CloseSerialLink(); }
    PtyPair pty;
};

TEST_F(AnsweringSerialDevice, ANewLanguageMakesTheSettingsPageReadItsRowsAgain) {
    ASSERT_NE(app->window(VideoWallWindow::Settings), nullptr); // built, the page reads its rows
    writeFile(programFile(QStringLiteral("Language-Deutsch.ini")),
              "[Matrix-Ctrl]\r\nString_TVWall=Videowand\r\n");
    // The list is filled as it drops down: the new file is offered.
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    EXPECT_EQ(tabs()[VideoWallTab::Wall], "Videowand");
    const QList<QPair<int, int>> reads{{VideoWallApp::CMD_READ_INPUTS, -1},
                                       {VideoWallApp::CMD_READ_OUTPUTS, -1}};
    EXPECT_EQ(placeholder(VideoWallWindow::Settings)->commands(), reads);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    EXPECT_EQ(placeholder(VideoWallWindow::Settings)->commands(), reads)
        << "the language in use is not read again";
}

TEST_F(AnsweringSerialDevice, TabsAcceleratorsAndKeysReachTheirPagesOnly) {
    activate();
    // Ctrl+Shift+F11 acts on the Settings tab only.
    pressCtrlShift(Qt::Key_F11);
    EXPECT_FALSE(app->state.gbInputFormatEdit);
    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    EXPECT_FALSE(window().languageCombo()->isVisible()) << "the language list belongs to the Switch tab";
    pressCtrlShift(Qt::Key_F11);
    EXPECT_TRUE(app->state.gbInputFormatEdit);
    // Arrow keys page the Settings page's rows.
    QTest::keyClick(&window(), Qt::Key_Left);
    QTest::keyClick(&window(), Qt::Key_Down);
    const QList<QPair<int, int>> arrows{{6027, 255}, {6030, 255}};
    EXPECT_EQ(placeholder(VideoWallWindow::Settings)->commands(), arrows);

    // The Picture Settings page reads its input source when it is shown to a device that answers.
    ASSERT_TRUE(window().selectPage(VideoWallTab::Picture));
    const QList<QPair<int, int>> readSource{{VideoWallApp::CMD_READ_INPUT_SOURCE, -1}};
    EXPECT_EQ(placeholder(VideoWallWindow::Picture)->commands(), readSource);

    // Ctrl+Shift+F4 closes the serial link and opens the chain-mode window.
    pressCtrlShift(Qt::Key_F4);
    EXPECT_FALSE(app->links.isSerialOpen());
    QWidget *chain = app->window(VideoWallWindow::ChainMode);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->isVisible());
    EXPECT_TRUE(chain->isWindow());
    EXPECT_TRUE(window().isTimerRunning(VideoWallApp::IDT_KEEP_ALIVE));
}

} // namespace
