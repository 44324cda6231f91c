#pragma once
// The matrix program started as main() starts it (MatrixProgram), but on temporary folders, offscreen, with
// its message boxes answered by a script, its end counted instead of ending the test program, and its
// user-interface timers (the busy gate, the OSD page's clock) on a clock the test turns.
#include "matrix/matrix_pages.h"
#include "matrix/matrix_program.h"
#include "matrix/placeholder_page.h"

#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_module.h"
#include "switcher/shell/main_tab_control.h"
#include "switcher/tests/main_window_input.h"

#include "platform/app_folders.h"
#include "platform/dialogs.h"

#include "testkit/box_count.h"
#include "testkit/first_drawn_wait.h"
#include "testkit/manual_ui_clock.h"
#include "testkit/qstring_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

inline QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void PrintTo(const QStringList &texts, std::ostream *out) {
    *out << '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i > 0 ? ", " : "");
        PrintTo(texts[i], out);
    }
    *out << ']';
}

class MatrixProgramTest : public ::testing::Test {
  protected:
    SettingsFolders folders() const { return {m_user.path(), m_program.path()}; }
    QString userFile(const QString &name) const { return m_user.filePath(name); }
    QString programFile(const QString &name) const { return m_program.filePath(name); }

    /// config.ini in the per-user folder: [USER-DATA] with these lines.
    void writeConfig(const QByteArray &lines) {
        QFile file(userFile(QStringLiteral("config.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[USER-DATA]\r\n" + lines);
    }

    /// The language files the program ships, beside the program as an installation puts them.
    void installShippedLanguages() {
        const QDir shipped(QStringLiteral(VELTARO_MATRIX_DATA_DIR));
        const QStringList files = shipped.entryList({QStringLiteral("Language-*.ini")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        for (const QString &name : files)
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), programFile(name))) << name.toStdString();
    }

    /// From now on the program finds its folders as main() does: its per-user folder under this
    /// per-user settings folder (~/.config), beside the test's program folder.
    void findFoldersAsMainDoes(const QString &userSettingsFolder) {
        AppFolders::setUserFolder(userSettingsFolder);
        AppFolders::setProgramFolder(m_program.path());
        m_foldersAsMainFindsThem = true;
    }

    /// Makes the program as main() does, without starting it (to change its parts first).
    MatrixApp &make() {
        program = std::make_unique<MatrixProgram>(
            m_foldersAsMainFindsThem ? SettingsFolders::forProgram(kMatrixUserFolder) : folders());
        app = &program->app;
        app->store.systemLanguageIsRussian = false;
        app->quit = [this] { ++quits; };
        app->program.clock = &uiClock;
        return *app;
    }

    /// The Switch page and the port information window as placeholders, for the tests of what the
    /// shell itself gives and sends them.
    void usePlaceholderSwitchPage() {
        for (int descriptor : {MatrixWindow::Switch, MatrixWindow::PortInfo})
            usePlaceholderPage(descriptor);
    }
    /// A page as a placeholder that records what it is given.
    void usePlaceholderPage(int descriptor) {
        if (!app)
            make();
        app->setPageFactory(descriptor,
                            [](QWidget *parent) -> QWidget * { return new PlaceholderPage(parent); });
    }

    /// Makes and starts the program; a config.ini without auto-connect unless one was written.
    MatrixApp &start() {
        if (!QFile::exists(userFile(QStringLiteral("config.ini"))))
            writeConfig("g_AppAutoConnectFlag=0\r\n");
        if (!app)
            make();
        EXPECT_TRUE(program->start());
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

    /// The device at a loopback TCP port, found in the device list of the page shown as its
    /// network module reports itself: the network link connects to it.
    void reportFoundDevice(quint16 port) {
        ModuleSettingsReport module;
        module.ipText = QStringLiteral("127.0.0.1");
        module.ipAddress = {1, 0, 0, 127}; // last octet first
        module.macText = QStringLiteral("02 00 00 00 00 01 ");
        module.workMode = 3; // the module is a TCP server: this PC connects to it
        module.devicePort = port;
        module.deviceName = "Fake matrix";
        program->network.module()->ModuleSettingsReceived(module);
    }

    MainWindow &window() { return *app->mainWindow; }
    QStringList tabs() { return window().tabControl()->tabTexts(); }
    PlaceholderPage *placeholder(int descriptor) {
        return qobject_cast<PlaceholderPage *>(app->window(descriptor));
    }

    /// Gives the main window the keyboard, as a person clicking it would.
    void activate() {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    /// A left click on a page's tab, as a user clicks the tab strip.
    void clickTab(int page) { ClickPageTab(window(), page); }
    /// The language chosen in the list on the tab strip, as a user picks it there.
    void chooseLanguage(const QString &language) { ChooseLanguage(window(), language); }
    /// A key as a user types it: to the widget that has the keyboard.
    static void typeKey(Qt::Key key) { TypeKey(key); }
    /// The key with Ctrl and Shift held, as a user presses them: to the widget that has the keyboard.
    static void pressCtrlShift(Qt::Key key) { TypeKey(key, Qt::ControlModifier | Qt::ShiftModifier); }

    /// The texts of the boxes the program asked for, oldest first.
    QStringList dialogTexts() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }
    qsizetype boxesStartingWith(const QString &start) const { return ::boxesStartingWith(dialogs, start); }

    /// Ends the program (its pages, then its network module).
    void endProgram() {
        app = nullptr;
        program.reset();
    }

    ~MatrixProgramTest() override {
        endProgram();
        if (m_foldersAsMainFindsThem) {
            AppFolders::setUserFolder(QString());
            AppFolders::setProgramFolder(QString());
        }
    }

    QTemporaryDir m_user;
    QTemporaryDir m_program;
    bool m_foldersAsMainFindsThem = false;
    Forms::ScriptedDialogs dialogs;
    /// The time of the main window's timers and the pages' clocks: it moves only by advance().
    ManualUiClock uiClock;
    std::unique_ptr<MatrixProgram> program;
    MatrixApp *app = nullptr; ///< program->app
    int quits = 0;
};
