#pragma once
// The main window started as the program starts it, on the shipped models and layouts, with a
// settings file and a protocol log of the test's own.  Ticks of the poll timer are given by hand
// (tick()), so that a test sees each step; the simulator answers within the tick.
#include "multiviewer/bas_polltimer.h"
#include "multiviewer/frm_main.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/multiviewer_program.h"
#include "multiviewer/tests/main_test_support.h"
#include "multiviewer/vw_paint.h"
#include "multiviewer/window_state.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>

namespace MainTest {

/// While it lives, closes every modal dialog as soon as it shows, so a click that opens one
/// returns.
class ModalDialogCloser {
  public:
    ModalDialogCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                closed << dialog->objectName();
                dialog->close();
            }
        });
        m_timer.start(10);
    }
    QStringList closed; ///< the names of the dialogs closed, in order

  private:
    QTimer m_timer;
};

/// While it lives, hands each modal dialog of type D to the handler as soon as it shows, and closes
/// it when the handler returns.
template <class D> class OnModal {
  public:
    explicit OnModal(std::function<void(D &)> handler) : m_handler(std::move(handler)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = dynamic_cast<D *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            m_handler(*dialog);
            ++handled;
            dialog->close();
            m_timer.start();
        });
        m_timer.start(10);
    }
    int handled = 0;

  private:
    std::function<void(D &)> m_handler;
    QTimer m_timer;
};

class MainWindow : public FreshMain {
  protected:
    void SetUp() override {
        FreshMain::SetUp();
        WindowState::ResetGlobals();
        VWPaint::ResetState();
        IO::ResetState();
        basPOLLTIMER::ResetState();
        for (const char *name : {"Veltaro_Multi_multi.ini", "Veltaro_Multi_layouts.ini"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/") + QLatin1String(name),
                                    programFolder() + QLatin1Char('/') + QLatin1String(name)));
        // The Russian language is listed, so that layouts have names.
        writeProgramFile("Veltaro Multiviewer_RU.lng",
                         utf8File({"Product=Veltaro Multiviewer", "Language=Русский"}));
    }
    void TearDown() override {
        form.reset();
        IO::ResetState();
        basPOLLTIMER::ResetState();
        WindowState::ResetGlobals();
        FreshMain::TearDown();
    }

    QString settingsPath() const { return m_folder.path() + QStringLiteral("/Veltaro_Multi.ini"); }
    QString logPath() const { return m_folder.path() + QStringLiteral("/protocol.log"); }

    /// Writes the settings file the window reads: key=value lines.
    void writeSettings(const QStringList &lines) { writeFile(settingsPath(), utf8File(lines)); }

    /// Starts the program as main() does, with the settings file, the protocol log and these
    /// switches; the poll timer is then driven by tick().
    frmMAIN &start(const QStringList &switches = {QStringLiteral("/s")}) {
        form = StartMultiviewer(
            QStringList{QStringLiteral("/i:") + settingsPath(), QStringLiteral("/p:") + logPath()} +
            switches);
        form->Timer_POLL->stop();
        return *form;
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            form->Timer_POLL_Timer();
    }
    /// Ticks until the read-back of the current output is over.
    void readBack() {
        for (int i = 0; i < 200 && (i == 0 || form->Poll.PollStep != 0); ++i)
            tick();
        tick(); // the layout report that the last answer left
    }

    /// The commands sent since the last call ("GET ..." and "SET ..." lines of the protocol log),
    /// without the keep-alive's version queries.
    QStringList sent() {
        QStringList commands = sentAll();
        commands.removeIf([](const QString &command) { return command.endsWith(QStringLiteral("VERSION")); });
        return commands;
    }
    /// The same with the version queries.
    QStringList sentAll() {
        QFile file(logPath());
        QStringList commands;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
                const QString text = line.mid(20); // after "YYYY-MM-DD HH:MM:SS "
                if (text.startsWith(QStringLiteral("GET ")) || text.startsWith(QStringLiteral("SET ")))
                    commands.append(text);
            }
            file.close();
            file.remove();
        }
        return commands;
    }

    /// The window's client height in twips (the heights the window sets).
    int height() const { return Forms::toTwips(form->height()); }
    static int layoutIndex(const char *id) { return MAIN::FindLayout(QLatin1String(id)); }
    static MAIN::DeviceModel &model() { return MAIN::CurrentModel(); }
    static WindowState::Globals &window() { return WindowState::g(); }

    Forms::ScriptedDialogs dialogs;
    std::unique_ptr<frmMAIN> form;
};

} // namespace MainTest
