// The matrix program from start-up to shut-down: its main window, tabs, accelerators, timers,
// auto-connect and the identification of a fake device over loopback TCP.
#include "matrix/tests/matrix_test_support.h"

#include "matrix/crosspoint_view.h"
#include "matrix/switch_page.h"
#include "matrix/switching_context.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/frame_codec.h"
#include "switcher/link/send_command.h"
#include "switcher/toolkit/window_classes.h"
#include "switcher/wall/save_load_dialog.h"

#include "testkit/fake_matrix.h"
#include "testkit/window_size_watch.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QStringList kTabsBeforeIdentification{"Switch", "Network Settings"};

TEST_F(MatrixProgramTest, StartsWithTheSwitchAndNetworkTabsAndEveryPageBuilt) {
    usePlaceholderSwitchPage();
    start();
    EXPECT_EQ(tabs(), kTabsBeforeIdentification);
    EXPECT_EQ(window().captionTitle(), "Matrix Switcher");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().size(), QSize(1920, 1080));

    using namespace MatrixWindow;
    for (int page :
         {Cec, Osd, Picture, Debug, Wall, Firmware, Network, Signal, Switch, AdvancedSwitching, PortInfo})
        EXPECT_NE(app->window(page), nullptr) << page;
    EXPECT_EQ(app->window(Edid), nullptr) << "the EDID window waits for the Switch page's command";
    EXPECT_TRUE(app->window(Switch)->isVisible());
    EXPECT_FALSE(app->window(PortInfo)->isVisible()) << "made on demand: the program shows it";
    EXPECT_EQ(app->window(PortInfo)->parentWidget(), app->window(Switch));
    EXPECT_FALSE(app->window(Network)->isVisible());
    EXPECT_FALSE(app->window(Osd)->isVisible());
    EXPECT_FALSE(app->window(Debug)->isVisible());
    EXPECT_TRUE(app->window(Debug)->isWindow());
    // Pages lie below the tab strip at their registry size.
    const QRect switchPage = app->window(Switch)->geometry();
    EXPECT_EQ(switchPage.topLeft(), QPoint(0, window().tabControl()->pageTop()));
    EXPECT_GT(window().tabControl()->pageTop(), 10);
    EXPECT_EQ(switchPage.size(), QSize(1920, 1080));
    EXPECT_TRUE(window().languageCombo()->isVisible());
    EXPECT_EQ(window().languageCombo()->currentText(), "English");
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(MatrixProgramTest, FromEmptyFoldersItShowsItsCaptionAndTheSwitchPagesTexts) {
    make();
    ASSERT_TRUE(program->start()); // no config.ini: the program's own defaults
    EXPECT_EQ(window().captionTitle(), "Matrix Switcher");
    EXPECT_EQ(tabs().first(), "Switch");
    auto *page = qobject_cast<SwitchPage *>(app->window(MatrixWindow::Switch));
    ASSERT_NE(page, nullptr);
    const auto text = [page](int id) {
        QWidget *control = page->control(id);
        if (const auto *button = qobject_cast<QAbstractButton *>(control))
            return button->text();
        const auto *label = qobject_cast<QLabel *>(control);
        return label ? label->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(text(SwitchPage::Connect), "Disconnected");
    EXPECT_EQ(text(SwitchPage::Rs232), "RS-232");
    EXPECT_EQ(text(SwitchPage::Network), "Network");
    EXPECT_EQ(text(SwitchPage::SwitchUi), "Switch UI");
    EXPECT_EQ(text(SwitchPage::Edid), "EDID");
    EXPECT_EQ(text(SwitchPage::StatusLabel), "Status");
}

TEST_F(MatrixProgramTest, ItsFirstDrawingIsItsFinalSize) {
    const WindowSizeWatch sizes;
    start(); // through the first drawing and what follows it
    const QWidget *main = app->mainWindow.get();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(sizes.shownSize(main).isEmpty());
    EXPECT_TRUE(sizes.laterSizes(main).isEmpty()) << sizes.story(main).toStdString();
}

TEST_F(MatrixProgramTest, ClassNamesAreTheTextsOfTheLanguageLoadedAtStartUp) {
    QFile language(programFile(QStringLiteral("Language-Русский.ini")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write(
        "[Matrix-Ctrl]\r\nString_AppNameMatrix=Матричный коммутатор\r\nString_MatrixSwitch=Коммутация\r\n");
    language.close();
    writeConfig("g_AppAutoConnectFlag=0\r\nCurrentLanguage=Русский\r\n");
    start();
    EXPECT_EQ(app->program.descriptors[MatrixWindow::Switch].className, "Коммутация");
    EXPECT_EQ(app->program.descriptors[MatrixWindow::Crosspoint].className, "оммутация");
    EXPECT_EQ(tabs().first(), "Коммутация");
    EXPECT_EQ(window().captionTitle(), "Матричный коммутатор");
    EXPECT_NE(app->window(MatrixWindow::Switch), nullptr);
}

TEST_F(MatrixProgramTest, AMainClassThatCannotBeRegisteredEndsTheProgram) {
    // A class name holds at most 255 characters; the title is cut to the 259 of its buffer.
    QFile language(programFile(QStringLiteral("Language-English.ini")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Matrix-Ctrl]\r\nString_AppNameMatrix=" + QByteArray(300, 'M') + "\r\n");
    language.close();
    writeConfig("g_AppAutoConnectFlag=0\r\nCurrentLanguage=English\r\n");
    make();
    EXPECT_FALSE(app->WinMain());
    EXPECT_EQ(app->mainWindow, nullptr);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, kClassRegistrationError);
    EXPECT_EQ(dialogs.requests()[0].icon, Forms::MsgIcon::Critical);
}

// ---- identification over loopback TCP -----------------------------------------------------------

struct DeviceCase {
    const char *name;
    int size;
    QStringList tabs;
    QString caption;
};

class IdentifiedDevice : public MatrixProgramTest, public ::testing::WithParamInterface<DeviceCase> {
  protected:
    // The program goes before the device, so that no link sees its device hang up.
    void TearDown() override { endProgram(); }

    FakeMatrix fake;

    /// Connects the network link to the fake and reads the device, as the Switch page's connect
    /// command does; true once the device identified itself.
    bool identify() {
        reportFoundDevice(fake.startTcpServer());
        if (!app->links.OpenNetworkLink() || !app->links.SendRequest(REQ_READ_ALL, 0))
            return false;
        return QTest::qWaitFor([this] { return app->state.gb_DeviceIdentified; }, 15000);
    }
};

TEST_P(IdentifiedDevice, ShowsItsTabsAndAdvancedModeAddsTheAdvancedOnes) {
    const DeviceCase &c = GetParam();
    fake.setMatrixSize(c.size, c.size);
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    usePlaceholderPage(MatrixWindow::Signal);
    start();
    // The page built at start-up is marked, so that a new page is told from it by something other
    // than its address (which a new page may reuse).
    ASSERT_NE(app->window(MatrixWindow::Switch), nullptr);
    app->window(MatrixWindow::Switch)->setProperty("builtAtStartUp", true);
    app->store.userData.g_iIndex_BaudRate = 7; // changed since start-up, not saved yet

    ASSERT_TRUE(identify());
    EXPECT_EQ(tabs(), c.tabs);
    EXPECT_EQ(window().captionTitle(), c.caption);
    EXPECT_EQ(app->store.userData.g_iIndex_BaudRate, 7) << "a rebuild keeps the settings in memory";
    if (c.size != 8) {
        EXPECT_FALSE(app->window(MatrixWindow::Switch)->property("builtAtStartUp").isValid())
            << "a new matrix size rebuilds the pages";
    }
    EXPECT_EQ(app->store.names.outputCount(), c.size);

    activate();
    pressCtrlShift(Qt::Key_F2);
    EXPECT_TRUE(window().advancedMode());
    EXPECT_EQ(tabs(), c.tabs + QStringList({"Firmware upgrade", "String_Debug"}));
    EXPECT_TRUE(placeholder(MatrixWindow::Signal)->advancedMode());
    pressCtrlShift(Qt::Key_F2);
    EXPECT_FALSE(window().advancedMode());
    EXPECT_EQ(tabs(), c.tabs);
    EXPECT_FALSE(placeholder(MatrixWindow::Signal)->advancedMode());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes,
    IdentifiedDevice,
    ::testing::Values(
        DeviceCase{"Matrix8x8",
                   8,
                   {"Switch", "Signal Settings", "Picture Settings", "Video Wall", "Network Settings"},
                   "Matrix Switcher - Veltaro Modular Matrix 8 x 8"},
        DeviceCase{"Matrix4x4",
                   4,
                   {"Switch",
                    "CEC Control",
                    "Signal Settings",
                    "Picture Settings",
                    "Video Wall",
                    "Network Settings"},
                   "Matrix Switcher - Veltaro Compact Matrix 4 x 4"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IdentifiedDevice, AdvancedTabThatGoesAwayHandsTheWindowBackToTheSwitchPage) {
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    start();
    ASSERT_TRUE(identify());
    window().ToggleAdvancedMode();
    ASSERT_TRUE(window().selectPage(MatrixTab::Firmware));
    EXPECT_TRUE(app->window(MatrixWindow::Firmware)->isVisible());
    window().ToggleAdvancedMode();
    EXPECT_EQ(window().currentPage(), MatrixTab::Switch);
    EXPECT_EQ(window().tabControl()->tabBar()->currentIndex(), 0);
    EXPECT_TRUE(app->window(MatrixWindow::Switch)->isVisible());
    EXPECT_FALSE(app->window(MatrixWindow::Firmware)->isVisible());
    EXPECT_TRUE(window().languageCombo()->isVisible());
}

TEST_F(IdentifiedDevice, ANewLanguageRenamesTheTabsAndRereadsEveryPort) {
    QFile russian(programFile(QStringLiteral("Language-Русский.ini")));
    ASSERT_TRUE(russian.open(QIODevice::WriteOnly));
    russian.write("[Matrix-Ctrl]\r\nString_MatrixSwitch=Коммутация\r\nString_SettingNetwork=Сеть\r\n");
    russian.close();
    fake.setMatrixSize(8, 8);
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    start();
    ASSERT_TRUE(identify());
    // The read-all reads every port once: each input's board type and each output's status.
    const auto portReads = [this](int from) {
        const QList<std::uint8_t> commands = fake.receivedCommands().mid(from);
        return std::pair(int(commands.count(Commands::kCmdPortType)),
                         int(commands.count(Commands::kCmdOutputStatus)));
    };
    const auto idle = [this] { return app->links.networkLink().queuedCommands() == 0; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return portReads(0) == std::pair(8, 8) && idle(); }, 15000))
        << portReads(0).first << " " << portReads(0).second;

    LanguageCombo *combo = window().languageCombo();
    combo->showPopup(); // the list is filled when it drops down
    combo->hidePopup();
    const int english = combo->findText(QStringLiteral("English"));
    const int russianItem = combo->findText(QStringLiteral("Русский"));
    ASSERT_GE(english, 0);
    ASSERT_GE(russianItem, 0);
    emit combo->activated(english); // the language in use: nothing is read again
    EXPECT_TRUE(idle());

    const int before = fake.receivedCount();
    emit combo->activated(russianItem);
    EXPECT_EQ(tabs().first(), "Коммутация");
    EXPECT_EQ(tabs().last(), "Сеть");
    EXPECT_TRUE(QTest::qWaitFor([&] { return portReads(before) == std::pair(8, 8); }, 15000))
        << portReads(before).first << " " << portReads(before).second;
    EXPECT_TRUE(window().isPageWaiting(MatrixWindow::Signal)) << "the Signal Settings tab was not opened";
    EXPECT_EQ(app->store.userData.CurrentLanguage, "Русский");
}

TEST_F(IdentifiedDevice, SaveLoadDialogSavesAndRecallsRoutePresetsByNumberAndName) {
    fake.setMatrixSize(8, 8);
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    usePlaceholderPage(MatrixWindow::Signal);
    start();
    ASSERT_TRUE(identify());
    const auto presetFrames = [this](std::uint8_t command) {
        QList<int> indexes;
        for (const QByteArray &frame : fake.received())
            if (std::uint8_t(frame.at(2)) == command)
                indexes << int(std::uint8_t(frame.at(4)));
        return indexes;
    };
    const auto run = [this](bool save, int index, const QString &name) {
        SaveLoadDialog dialog(app->store,
                              app->saveLoadActions,
                              app->saveLoadMemory,
                              save,
                              SaveLoadKind::RoutePreset,
                              0,
                              window().charMetrics().cyChar + 6,
                              &window());
        dialog.show();
        dialog.idList()->setCurrentIndex(index);
        emit dialog.idList()->activated(index);
        if (save) {
            dialog.nameEdit()->clear();
            QTest::keyClicks(dialog.nameEdit(), name);
        }
        QStringList items;
        for (int i = 0; i < dialog.idList()->count(); ++i)
            items << dialog.idList()->itemText(i);
        QTest::mouseClick(dialog.saveLoadButton(), Qt::LeftButton);
        return items;
    };

    EXPECT_EQ(run(true, 2, QString()).size(), 8) << "a device of the 3-byte size answer has 8 presets";
    EXPECT_EQ(run(true, 0, QStringLiteral("Stage")).first(), "1  Preset 1");
    const QStringList names = run(false, 2, QString());
    EXPECT_EQ(names[0], "1  Stage");
    EXPECT_EQ(names[2], "3  Preset 3");

    EXPECT_TRUE(QTest::qWaitFor([&] { return presetFrames(0x03) == QList<int>{2}; }, 5000));
    EXPECT_EQ(presetFrames(0x02), (QList<int>{2, 0}));
    const QByteArray config = fileBytes(userFile(QStringLiteral("config.ini")));
    EXPECT_TRUE(config.contains("RouteMode 1=Stage"));
    EXPECT_TRUE(config.contains("RouteMode 3=Preset 3"));
}

TEST_F(MatrixProgramTest, RebuildingThePagesKeepsTheCurrentPageShown) {
    start();
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    QPointer<QWidget> before = app->window(MatrixWindow::Network);
    window().RebuildPages();
    QWidget *after = app->window(MatrixWindow::Network);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(before.isNull()) << "the old page is gone, not only hidden";
    EXPECT_TRUE(after->isVisible());
    EXPECT_FALSE(app->window(MatrixWindow::Switch)->isVisible());
    EXPECT_EQ(window().currentPage(), MatrixTab::Network);
}

// A rebuild for a new matrix size never holds the old pages beside the new ones: each old page is
// deleted before the first new one is made.
TEST_F(MatrixProgramTest, ARebuildDeletesTheOldPagesBeforeItMakesTheNewOnes) {
    make();
    QList<QPointer<QWidget>> old;
    QList<int> oldPagesAtBuild;
    app->setPageFactory(MatrixWindow::Network, [&](QWidget *parent) -> QWidget * {
        oldPagesAtBuild << int(std::count_if(
            old.begin(), old.end(), [](const QPointer<QWidget> &page) { return !page.isNull(); }));
        return new PlaceholderPage(parent);
    });
    start(); // drawn: the Network page is built with every page build from now on
    for (const PageDescriptor &page : app->program.descriptors) {
        if (page.window != nullptr && page.window != &window())
            old << page.window;
    }
    ASSERT_GE(old.size(), 3); // Switch, Network, Debug
    oldPagesAtBuild.clear();
    window().RebuildPages();
    EXPECT_EQ(oldPagesAtBuild, QList<int>{0});
}

// The pages a device of another size replaces while a box or list is open wait for it, and go once
// nothing of theirs can be running any more.
class PagesReplacedUnderABox : public IdentifiedDevice {
  protected:
    void SetUp() override {
        fake.setMatrixSize(8, 8);
        writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    }
    /// Started as the other tests start it: its window drawn and the device read from outside the
    /// application's loop.
    void startAndIdentify() {
        start();
        ASSERT_TRUE(identify());
        ASSERT_NO_FATAL_FAILURE(markOldPages());
    }
    /// The pages of the window now, to be told apart from those a rebuild makes.
    void markOldPages() {
        oldPages.clear();
        for (const PageDescriptor &page : app->program.descriptors) {
            if (page.window != nullptr && page.window != &window())
                oldPages << page.window;
        }
        ASSERT_GE(oldPages.size(), 3); // Switch, Network, Debug
    }
    /// The device reports another size, as after a change of its boards: the pages are rebuilt.
    bool rebuildForAnotherSize() {
        QPointer<QWidget> switchPage = app->window(MatrixWindow::Switch);
        const int size = app->tables.gi_OutputNum == 16 ? 8 : 16;
        fake.setMatrixSize(size, size);
        // The old page is replaced, or already gone (a new one may take its place in memory).
        return app->links.SendRequest(REQ_READ_ALL, 0) &&
               QTest::qWaitFor(
                   [&] {
                       return switchPage.isNull() || app->window(MatrixWindow::Switch) != switchPage.data();
                   },
                   15000);
    }
    qsizetype oldPagesLeft() const {
        return std::count_if(
            oldPages.begin(), oldPages.end(), [](const QPointer<QWidget> &page) { return !page.isNull(); });
    }
    /// Clicks the language list on the tab strip open.
    void dropDownTheLanguages() {
        QComboBox *languages = window().languageCombo();
        QTest::mouseClick(languages, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return languages->view()->isVisible(); }, 5000))
            << "the list dropped down";
    }

    QList<QPointer<QWidget>> oldPages;
};

TEST_F(PagesReplacedUnderABox, TheyGoOnceTheLanguageListThatWasOpenHasClosed) {
    ASSERT_NO_FATAL_FAILURE(startAndIdentify());
    QComboBox *languages = window().languageCombo();
    ASSERT_NO_FATAL_FAILURE(dropDownTheLanguages());
    ASSERT_TRUE(rebuildForAnotherSize());
    ASSERT_TRUE(languages->view()->isVisible()) << "the list is still open";

    typeKey(Qt::Key_Escape);
    ASSERT_FALSE(languages->view()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return oldPagesLeft() == 0; }, 5000)) << oldPagesLeft() << " left";
}

// The Switch page's "Save preset" waits for its answer in the dialog's own event loop, the page's
// code below it: the page outlives the dialog and goes once that code has ended.
TEST_F(PagesReplacedUnderABox, APageWhoseDialogIsOpenGoesOnceTheDialogHasClosed) {
    ASSERT_NO_FATAL_FAILURE(startAndIdentify());
    QPointer<QWidget> switchPage = app->window(MatrixWindow::Switch);
    bool rebuilt = false;
    qsizetype leftWhileOpen = 0;
    QTimer::singleShot(0, [&] {
        // In the dialog's loop.
        if (!QTest::qWaitFor([] { return SaveLoadDialog::current() != nullptr; }, 5000))
            return;
        rebuilt = rebuildForAnotherSize();
        leftWhileOpen = oldPagesLeft();
        typeKey(Qt::Key_Escape);
    });
    QWidget *save = app->switching->switchPage->control(SwitchPage::SavePreset);
    QTest::mouseClick(save, Qt::LeftButton, Qt::NoModifier, save->rect().center());
    EXPECT_EQ(SaveLoadDialog::current(), nullptr) << "the dialog has closed";
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(leftWhileOpen, oldPages.size()) << "no old page goes while the dialog is open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return oldPagesLeft() == 0; }, 5000)) << oldPagesLeft() << " left";
}

// The program as main() runs it (RunMatrix): started, then its window drawn, the device read and
// the pages rebuilt inside the application's loop, which is the window's own.  Pages a rebuild
// replaced with nothing open go at once; those it replaced while a list was open stay while it is
// open, and go once it has closed.
TEST_F(PagesReplacedUnderABox, InTheApplicationsLoopTheyGoOnceNothingOpenAtTheRebuildIsOpen) {
    make();
    ASSERT_TRUE(program->start());
    bool ran = false;
    QTimer::singleShot(0, [&] {
        const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
        ASSERT_TRUE(WaitUntilFirstDrawn(&window()));
        ASSERT_TRUE(identify());
        ASSERT_NO_FATAL_FAILURE(markOldPages());
        ASSERT_TRUE(rebuildForAnotherSize());
        EXPECT_TRUE(QTest::qWaitFor([&] { return oldPagesLeft() == 0; }, 5000))
            << oldPagesLeft() << " left of a rebuild with nothing open";

        ASSERT_NO_FATAL_FAILURE(markOldPages());
        ASSERT_NO_FATAL_FAILURE(dropDownTheLanguages());
        ASSERT_TRUE(rebuildForAnotherSize());
        QCoreApplication::processEvents(); // what the rebuild left queued
        EXPECT_EQ(oldPagesLeft(), oldPages.size()) << "no old page goes while the list is open";
        typeKey(Qt::Key_Escape);
        ASSERT_FALSE(window().languageCombo()->view()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return oldPagesLeft() == 0; }, 5000))
            << oldPagesLeft() << " left once the list has closed";
        ran = true;
    });
    QApplication::exec();
    EXPECT_TRUE(ran);
}

TEST_F(IdentifiedDevice, KeepAliveAsksForTheStatusOnlyOnceTheDeviceIsIdentified) {
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    usePlaceholderPage(MatrixWindow::Signal);
    start();
    EXPECT_TRUE(window().isTimerRunning(MatrixApp::IDT_KEEP_ALIVE));
    window().OnTimer(MatrixApp::IDT_KEEP_ALIVE);
    EXPECT_EQ(fake.receivedCount(), 0);

    ASSERT_TRUE(identify());
    const auto statusQueries = [this] { return fake.receivedCommands().count(FrameCodec::kCmdStatus); };
    const qsizetype before = statusQueries(); // the read-all sequence asks once
    window().OnTimer(MatrixApp::IDT_KEEP_ALIVE);
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusQueries() == before + 1; }, 5000));
    EXPECT_TRUE(window().isTimerRunning(MatrixApp::IDT_KEEP_ALIVE));
}

TEST_F(IdentifiedDevice, ScreenshotOfTheMainWindowForAPersonToLookAt) {
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    start();
    ASSERT_TRUE(identify());
    window().resize(1280, 720);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/matrix_main_window.png");
    QFile::remove(path);
    const QImage picture = window().grab().toImage();
    ASSERT_TRUE(picture.save(path));
    // The window's own frame on the left; output 1 takes input 1 (the device's report): its cell is
    // lit green, the cell of input 2 is not.
    EXPECT_EQ(picture.pixelColor(1, picture.height() / 2), QColor(186, 186, 186));
    CrosspointView *view = app->switching->crosspoint;
    ASSERT_NE(view, nullptr);
    const auto cellColour = [&](int row, int column) {
        QWidget *cell = view->gridCell(row, column).window;
        return picture.pixelColor(cell->mapTo(&window(), cell->rect().center()));
    };
    EXPECT_EQ(cellColour(0, 0), QColor(128, 255, 0));
    EXPECT_NE(cellColour(0, 1), QColor(128, 255, 0));
}

// ---- the busy gate, tabs and keys ----------------------------------------------------------------

TEST_F(MatrixProgramTest, BusyGateDropsClicksForAQuarterSecond) {
    start();
    EXPECT_TRUE(window().BusyGate());
    EXPECT_FALSE(window().BusyGate());
    uiClock.advance(MainWindow::kBusyGateMs - 1);
    EXPECT_FALSE(window().BusyGate());
    uiClock.advance(1);
    EXPECT_FALSE(window().isTimerRunning(MainWindow::IDT_BUSY_GATE));
    EXPECT_TRUE(window().BusyGate());
}

TEST_F(MatrixProgramTest, TabChangesAreRefusedWhileTheSwitchingLoopSends) {
    start();
    app->gb_LoopRunning = true;
    EXPECT_FALSE(window().selectPage(MatrixTab::Network));
    EXPECT_EQ(window().currentPage(), MatrixTab::Switch);
    EXPECT_EQ(window().tabControl()->tabBar()->currentIndex(), 0);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Please stop sending first!");
    EXPECT_EQ(dialogs.requests()[0].title, "Info");

    app->gb_LoopRunning = false;
    EXPECT_TRUE(window().selectPage(MatrixTab::Network));
    EXPECT_TRUE(app->window(MatrixWindow::Network)->isVisible());
    EXPECT_FALSE(app->window(MatrixWindow::Switch)->isVisible());
    EXPECT_FALSE(window().languageCombo()->isVisible()) << "the language list shows on the Switch page only";
}

TEST_F(MatrixProgramTest, SwitchPageGetsBackItsDefaultSizeUnlessTheUserSizedTheWindow) {
    usePlaceholderSwitchPage();
    start();
    window().showMaximized();
    window().resize(1000, 700);
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
    EXPECT_EQ(window().size(), QSize(1920, 1080));

    window().CheckMainWindowSize(QSize(1000, 700)); // a sizing drag
    window().resize(1000, 700);
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
    EXPECT_EQ(window().size(), QSize(1000, 700));
}

TEST_F(MatrixProgramTest, AcceleratorsActOnlyOnTheirPages) {
    // A placeholder in place of the Network Settings page records what the shell hands it.
    make();
    app->setPageFactory(MatrixWindow::Network,
                        [](QWidget *parent) -> QWidget * { return new PlaceholderPage(parent); });
    start();
    activate();
    pressCtrlShift(Qt::Key_F12);
    pressCtrlShift(Qt::Key_F11);
    pressCtrlShift(Qt::Key_F3);
    EXPECT_TRUE(placeholder(MatrixWindow::Network)->commands().isEmpty());
    EXPECT_FALSE(app->gbInputFormatEdit);
    EXPECT_EQ(tabs(), kTabsBeforeIdentification);

    bool combosEnabled = false;
    app->pageHooks.EnableInputFormatCombos = [&](bool on) { combosEnabled = on; };
    ASSERT_TRUE(window().selectPage(MatrixTab::Network));
    pressCtrlShift(Qt::Key_F12);
    EXPECT_EQ(placeholder(MatrixWindow::Network)->commands(), (QList<QPair<int, int>>{{40001, 0}}));

    app->state.gi_ModelIndex = 2; // identified: the Signal Settings tab is there
    window().FillMainTabItems();
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    pressCtrlShift(Qt::Key_F11);
    EXPECT_TRUE(app->gbInputFormatEdit);
    EXPECT_TRUE(combosEnabled);
}

TEST_F(MatrixProgramTest, ArrowKeysBecomePageCommands) {
    usePlaceholderSwitchPage();
    usePlaceholderPage(MatrixWindow::Signal);
    start();
    const auto press = [this](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &event);
    };
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_A})
        press(key);
    EXPECT_EQ(placeholder(MatrixWindow::Switch)->commands(),
              (QList<QPair<int, int>>{{2014, 255}, {2015, 255}, {2016, 255}, {2017, 255}}));

    app->store.userData.XInt_route_switch_mode = 2; // the port buttons, not the crosspoint view
    press(Qt::Key_Left);
    EXPECT_EQ(placeholder(MatrixWindow::Switch)->commands().size(), 4);

    app->state.gi_ModelIndex = 2;
    window().FillMainTabItems();
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    press(Qt::Key_Down);
    EXPECT_EQ(placeholder(MatrixWindow::Signal)->commands(), (QList<QPair<int, int>>{{7036, 255}}));

    // A page that ignores what it is handed does not get it again and again.
    ASSERT_TRUE(window().selectPage(MatrixTab::Wall));
    press(Qt::Key_Left);
}

TEST_F(MatrixProgramTest, ChipTestTimerReportsTheResultOnce) {
    start();
    app->state.gb_ChipTestRunning = true;
    window().SetTimer(MatrixApp::IDT_CHIP_TEST);
    window().OnTimer(MatrixApp::IDT_CHIP_TEST);
    EXPECT_FALSE(window().isTimerRunning(MatrixApp::IDT_CHIP_TEST));
    EXPECT_FALSE(app->state.gb_ChipTestRunning);
    window().OnTimer(MatrixApp::IDT_CHIP_TEST);
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Matrix Chip is Ok-> ");
    EXPECT_EQ(dialogs.requests()[0].title, "Switch");
    EXPECT_EQ(dialogs.requests()[0].icon, Forms::MsgIcon::None);
    EXPECT_EQ(dialogs.requests()[1].prompt, "Matrix Chip is erratic-> ");
    EXPECT_EQ(dialogs.requests()[1].icon, Forms::MsgIcon::Critical);
}

// ---- auto-connect ----------------------------------------------------------------------------------

struct AutoConnectCase {
    const char *name;
    QByteArray config;
    QList<QPair<int, int>> switchCommands;
    int searches;
};

class AutoConnect : public MatrixProgramTest, public ::testing::WithParamInterface<AutoConnectCase> {};

TEST_P(AutoConnect, StartsWhatTheLinkTypeNeeds) {
    const AutoConnectCase &c = GetParam();
    writeConfig(c.config);
    make();
    usePlaceholderSwitchPage();
    int searches = 0;
    // The search itself belongs to the network module; here it is only counted.
    app->discovery.StartDeviceSearch = [&] { ++searches; };
    start();
    EXPECT_EQ(placeholder(MatrixWindow::Switch)->commands(), c.switchCommands);
    EXPECT_EQ(searches, c.searches);
    EXPECT_EQ(app->gb_AutoConnectPending, c.searches > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flags,
    AutoConnect,
    ::testing::Values(
        AutoConnectCase{"Off", "g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n", {}, 0},
        AutoConnectCase{
            "SerialLink", "g_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=0\r\n", {{2001, -1}}, 0},
        AutoConnectCase{"NetworkLink", "g_AppAutoConnectFlag=1\r\nmatrix_info.ctrl_mode=1\r\n", {}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- shut-down -------------------------------------------------------------------------------------

class ShutDown : public MatrixProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShutDown, ClosingWritesConfigIniOnce) {
    start();
    const QString config = userFile(QStringLiteral("config.ini"));
    ASSERT_TRUE(QFile::remove(config));
    app->store.userData.XInt_route_switch_mode = 3;
    int powerOnRecords = 0;
    app->pageHooks.RecordPowerOnAutoRead = [&](int argument) { powerOnRecords += argument; };

    if (GetParam()) {
        // The caption's close button.
        const QPoint close = CaptionButtonRect(window().width(), 0).center();
        QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, close);
    } else {
        window().close(); // Alt+F4
    }
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(powerOnRecords, 1);
    ASSERT_TRUE(QFile::exists(config));
    EXPECT_TRUE(QString::fromUtf8(fileBytes(config)).contains("XInt_route_switch_mode=3"));

    // The end of the program destroys the window: nothing is written again.
    ASSERT_TRUE(QFile::remove(config));
    window().close();
    endProgram();
    EXPECT_FALSE(QFile::exists(config));
    EXPECT_EQ(quits, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShutDown, ::testing::Values(true, false), [](const auto &info) {
    return std::string(info.param ? "CaptionCloseButton" : "AltF4");
});

} // namespace
