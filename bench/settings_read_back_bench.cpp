// The multiviewer's settings read-back on its real path: the program's main window and its settings
// dialog, offscreen, with the serial link on the fake multiviewer over a pseudo-terminal (the main
// window's own poll stopped, as it is while the dialog is open).  The time runs from the dialog being
// shown (its read-back starts as it loads) to the end of the read-back (the buttons that wait for it
// become usable).  The reference is the floor of the dialog's 100 ms poll as its steps are laid out,
// with no time on the wire (a pseudo-terminal): the read-back runs one step per tick, so it takes a
// tick for each of its steps 1 to 3, two for each version query (one sends it, the next takes its
// answer), one for the step that finds no query left, and one for each of the thirteen parameter
// steps 6 to 18, whether the model has the parameter or the step skips it.  A preparing command
// (full-screen view, input switched through) is waited for inside its own tick; the tick that falls
// due meanwhile may be lost, which the floor does not count.  The poll timer may fire a little early
// (Qt's coarse timers), so a round can end just below the floor.
#include "bench/bench_support.h"

#include "multiviewer/frm_main.h"
#include "multiviewer/frm_settings.h"
#include "platform/app_folders.h"
#include "platform/serial_port_list.h"
#include "testkit/fake_multiviewer.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kTickMs = 100;
constexpr double kTarget = 1.05;

/// The ticks of one read-back with the first answer to every request: steps 1 to 3, the empty step
/// 4 and the thirteen parameter steps, and two per version query.
int floorTicks(const QStringList &commands) {
    constexpr int kFixedSteps = 3 + 1 + 13;
    const auto versionQueries = std::count_if(commands.begin(), commands.end(), [](const QString &command) {
        return command.contains(u"VERSION");
    });
    return kFixedSteps + 2 * int(versionQueries);
}

/// Notes when a widget becomes enabled.
class EnabledWatch : public QObject {
  public:
    explicit EnabledWatch(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    double at = -1;
    QElapsedTimer *clock = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::EnabledChange && m_widget->isEnabled() && at < 0)
            at = double(clock->nsecsElapsed()) / 1e6;
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget *m_widget;
};

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;
    QTemporaryDir user;
    AppFolders::setProgramFolder(Bench::programFolder(QStringLiteral("Veltaro_Multiviewer")));
    AppFolders::setUserFolder(user.path());
    FakeMultiviewer fake;
    QString error;
    const QString models = Bench::programFolder(QStringLiteral("Veltaro_Multiviewer")) +
                           QStringLiteral("/Veltaro_Multi_multi.ini");
    if (!fake.configure({"--model", "VMV-44W", "--models", models}, error)) {
        std::printf("settings read-back: %s\n", qPrintable(error));
        return 1;
    }
    qputenv(SerialPortList::kPinsVariable, ("COM3=" + fake.startPty()).toLocal8Bit());
    const QString settings = user.filePath(QStringLiteral("Veltaro_Multi.ini"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("selectedmodel=VMV-44W\r\ncommunicationtype=serial\r\ncomport=3\r\ncombaud=115200\r\n");
    file.close();

    frmMAIN window;
    window.Arguments = QStringList{QStringLiteral("/i:") + settings};
    window.Show();
    window.Timer_POLL->stop();

    std::vector<double> ratios, times;
    double floorMs = 0;
    QStringList commands;
    for (int round = 0; round < rounds; ++round) {
        fake.clearReceived();
        QElapsedTimer clock;
        clock.start();
        frmSETTINGS dialog;
        EnabledWatch done(dialog.cmdEDID);
        done.clock = &clock;
        dialog.Show();
        if (!QTest::qWaitFor([&] { return done.at >= 0; }, 30000)) {
            std::printf("settings read-back: round %d did not finish (step %d, %s; sent %s)\n",
                        round,
                        dialog.ReadBack.ReadStep,
                        qPrintable(dialog.txtSTATE->toPlainText()),
                        qPrintable(fake.received().join(QStringLiteral(" | "))));
            continue;
        }
        commands = fake.received();
        floorMs = double(floorTicks(commands)) * kTickMs;
        times.push_back(done.at);
        ratios.push_back(done.at / floorMs);
        dialog.Unload();
    }
    std::printf(
        "settings read-back of the multiviewer (VMV-44W) over a pseudo-terminal: dialog shown -> read-back "
        "done, median %.1f ms; floor %.0f ms = %d ticks of %d ms (17 steps and two per version query; "
        "nothing on the wire) for the %lld commands sent: %s\n",
        Bench::statsOf(times).median,
        floorMs,
        floorTicks(commands),
        kTickMs,
        static_cast<long long>(commands.size()),
        qPrintable(commands.join(QStringLiteral(" | "))));
    Bench::printRatio("settings read-back multiviewer / floor", Bench::statsOf(ratios), kTarget);
    return 0;
}
