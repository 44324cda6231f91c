#pragma once
// The video-wall program started as main() starts it, but on temporary folders, offscreen, with
// its message boxes answered by a script, its end counted instead of ending the test program, and
// its user-interface timers (the model detection, the busy gate, the OSD page's clock) on a clock
// the test turns.  Outside a network lab it finds no interface to search on.
#include "videowall/videowall_app.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_pages.h"
#include "videowall/videowall_switch_page.h"

#include "matrix/placeholder_page.h"

#include "switcher/shell/main_tab_control.h"
#include "switcher/tests/device_sync.h"
#include "switcher/tests/main_window_input.h"

#include "platform/app_folders.h"
#include "platform/dialogs.h"
#include "platform/serial_port_list.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/pty_pair.h"

#include "testkit/first_drawn_wait.h"
#include "testkit/manual_ui_clock.h"
#include "testkit/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class VideoWallProgramTest : public ::testing::Test {
  protected:
    SettingsFolders folders() const { return {m_user.path(), m_program.path()}; }
    QString userFile(const QString &name) const { return m_user.filePath(name); }
    QString programFile(const QString &name) const { return m_program.filePath(name); }

    /// config.ini in the per-user folder: [USER-DATA] with these lines.
    void writeConfig(const QByteArray &lines) {
        writeFile(userFile(QStringLiteral("config.ini")), "[USER-DATA]\r\n" + lines);
    }

    /// From now on the program finds its folders as main() does: its per-user folder under this
    /// per-user settings folder (~/.config), beside the test's program folder.
    void findFoldersAsMainDoes(const QString &userSettingsFolder) {
        AppFolders::setUserFolder(userSettingsFolder);
        AppFolders::setProgramFolder(m_program.path());
        m_foldersAsMainFindsThem = true;
    }

    /// Makes the program without starting it (to change its parts first).  Unless a test pins its
    /// own, the serial port list holds a pseudo-terminal of the fixture's as COM1, listed first: a
    /// serial auto-connect without a stored port opens it, never a port of this machine.
    VideoWallApp &make(bool inLab = false) {
        if (qEnvironmentVariableIsEmpty(SerialPortList::kPinsVariable)) {
            qputenv(SerialPortList::kPinsVariable, "COM1=" + m_spareLine.slavePath().toUtf8());
            m_pinnedSpare = true;
        }
        app = std::make_unique<VideoWallApp>(
            m_foldersAsMainFindsThem ? SettingsFolders::forProgram(kVideoWallUserFolder) : folders());
        app->store.systemLanguageIsRussian = false;
        app->quit = [this] { ++quits; };
        app->program.clock = &uiClock;
        for (int page : standIns)
            app->setPageFactory(page, [](QWidget *parent) { return new PlaceholderPage(parent); });
        if (!inLab)
            app->network->link().setInterfaceList([] { return QList<IpAddress>(); });
        return *app;
    }

    /// The same with a stand-in for the Switch page, for tests that drive the links themselves,
    /// and stand-ins for the Settings and Picture pages, which record the commands they get.
    VideoWallApp &makeWithoutSwitchPage() {
        standIns = {VideoWallWindow::Switch, VideoWallWindow::Settings, VideoWallWindow::Picture};
        return make();
    }

    VideoWallApp &start() {
        if (!app)
            make();
        EXPECT_TRUE(app->WinMain());
        waitUntilDrawn();
        return *app;
    }
    /// Lets the program run until its main window has been drawn and what follows the first
    /// drawing (the auto-connect) has run, as a person sees it start.
    void waitUntilDrawn() {
        if (app->mainWindow) {
            EXPECT_TRUE(WaitUntilFirstDrawn(app->mainWindow.get()));
        }
    }

    /// Makes the program on a serial link to the fake, which answers as the chain: started, it
    /// connects at start-up as a user's saved settings make it.
    void makeOnChain(FakeMatrix &fake, FakeChain &chain) {
        fake.setAnswerer(chain.answerer());
        const QString path = fake.startPty();
        ASSERT_FALSE(path.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        m_pinnedSpare = true; // unpinned when the test ends
        writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n");
        make();
    }
    void startOnChain(FakeMatrix &fake, FakeChain &chain) {
        makeOnChain(fake, chain);
        start();
    }

    /// The chain walk asked the unit past the last of units (which stays silent, so every answer
    /// before it has been handled): the model-detect time passes and the program applies what the
    /// walk found.
    /// The walk is looked for in the frames after the first from.
    void detectChain(const FakeMatrix &fake, int units, int from = 0) {
        const QByteArray pastTheLast = VideoWallCommands::ChainSetting(true, 0, 0, std::uint8_t(units)).frame;
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().mid(from).contains(pastTheLast); }, 15000))
            << "the walk";
        uiClock.advance(VideoWallApp::kModelDetectMs);
    }
    /// Waits until the link has sent what was queued so far and those commands have ended, and
    /// their answers were handled (DeviceSync).  The link must be open.
    void sync(const FakeMatrix &fake) { ASSERT_TRUE(DeviceSync::Sync(app->links, fake)); }
    /// The same until the answers' follow-ups have gone out too.
    void settle(const FakeMatrix &fake) { ASSERT_TRUE(DeviceSync::Settle(app->links, fake)); }
    /// The busy gate's time passes, as it has for a person's next click.
    void passBusyGate() { uiClock.advance(MainWindow::kBusyGateMs); }

    MainWindow &window() { return *app->mainWindow; }
    /// The text the Switch page's status box shows (empty without the page).
    QString statusBoxText() const {
        auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
        auto *box =
            page ? qobject_cast<QPlainTextEdit *>(page->control(VideoWallSwitchPage::StatusBox)) : nullptr;
        return box ? box->toPlainText() : QString();
    }
    QStringList tabs() { return window().tabControl()->tabTexts(); }
    PlaceholderPage *placeholder(int descriptor) {
        return qobject_cast<PlaceholderPage *>(app->window(descriptor));
    }

    /// Gives the main window the keyboard, as a person clicking it would.
    void activate() {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    /// The key with Ctrl and Shift held, as a user presses them: to the widget that has the keyboard.
    static void pressCtrlShift(Qt::Key key) { TypeKey(key, Qt::ControlModifier | Qt::ShiftModifier); }
    /// A left click on a page's tab, as a user clicks the tab strip.
    void clickTab(int page) { ClickPageTab(window(), page); }
    /// The language chosen in the list on the Switch tab, as a user picks it there.
    void chooseLanguage(const QString &language) { ChooseLanguage(window(), language); }

    /// The chain walk found these units (their output counts) and unit 0 reported portCount.
    void chainFound(std::vector<int> unitOutputs, int portCount) {
        app->state.chain.ClearChainTable();
        int first = 0;
        for (std::size_t u = 0; u < unitOutputs.size(); ++u) {
            const char registration[] = {0, 1, 1, char(portCount), 8, 0, char(unitOutputs[u]), char(first)};
            app->state.chain.RegisterUnit(int(u), QByteArray(registration, sizeof registration));
            first += unitOutputs[u];
        }
        app->state.gb_DeviceAnswered = true;
    }

    ~VideoWallProgramTest() override {
        app.reset();
        if (m_pinnedSpare)
            qunsetenv(SerialPortList::kPinsVariable);
        if (m_foldersAsMainFindsThem) {
            AppFolders::setUserFolder(QString());
            AppFolders::setProgramFolder(QString());
        }
    }

    /// Pages that make() replaces by stand-ins recording the commands they get (tests of the
    /// links and the shell, whose frames the pages' own reads would mix with).
    QList<int> standIns;
    PtyPair m_spareLine;
    bool m_pinnedSpare = false;
    QTemporaryDir m_user;
    QTemporaryDir m_program;
    bool m_foldersAsMainFindsThem = false;
    Forms::ScriptedDialogs dialogs;
    /// The time of the main window's timers and the pages' clocks: it moves only by advance().
    ManualUiClock uiClock;
    std::unique_ptr<VideoWallApp> app;
    int quits = 0;
};
