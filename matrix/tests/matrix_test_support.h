#pragma once
// The matrix program started as main() starts it, but on temporary folders, offscreen, with its
// message boxes answered by a script and its end counted instead of ending the test program.
#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "matrix/placeholder_page.h"

#include "switcher/main_tab_control.h"

#include "platform/dialogs.h"

#include "testkit/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

    /// Makes the program without starting it (to change its parts first).
    MatrixApp &make() {
        app = std::make_unique<MatrixApp>(folders());
        app->store.systemLanguageIsRussian = false;
        app->quit = [this] { ++quits; };
        return *app;
    }

    /// The Switch page and the port information window as placeholders, for the tests of what the
    /// shell itself gives and sends them.
    void usePlaceholderSwitchPage() {
        if (!app)
            make();
        for (int descriptor : {MatrixWindow::Switch, MatrixWindow::PortInfo})
            app->setPageFactory(descriptor, [](QWidget *parent) -> QWidget * { return new PlaceholderPage(parent); });
    }

    /// Makes and starts the program; a config.ini without auto-connect unless one was written.
    MatrixApp &start() {
        if (!QFile::exists(userFile(QStringLiteral("config.ini"))))
            writeConfig("g_AppAutoConnectFlag=0\r\n");
        if (!app)
            make();
        EXPECT_TRUE(app->WinMain());
        return *app;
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
    void pressCtrlShift(Qt::Key key) {
        QTest::keyClick(&window(), key, Qt::ControlModifier | Qt::ShiftModifier);
    }

    /// The texts of the boxes the program asked for, oldest first.
    QStringList dialogTexts() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }

    ~MatrixProgramTest() override { app.reset(); }

    QTemporaryDir m_user;
    QTemporaryDir m_program;
    Forms::ScriptedDialogs dialogs;
    std::unique_ptr<MatrixApp> app;
    int quits = 0;
};
