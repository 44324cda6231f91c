#pragma once
// The matrix program with its real routing views against the fake matrix: connecting from the Switch
// page, clicking its controls as a person does (one click per opening of the busy gate), and reading
// what the views show.
#include "matrix/tests/matrix_test_support.h"

#include "matrix/crosspoint_view.h"
#include "matrix/port_button_panel.h"
#include "matrix/port_info_window.h"
#include "matrix/switch_page.h"
#include "matrix/switching_context.h"

#include "switcher/tests/device_sync.h"

#include "platform/serial_port_list.h"
#include "testkit/fake_matrix.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QRadioButton>
#include <QScreen>

/// Pins COM7 to a path while it lives; or each port number given to its path.
class PinnedPort {
  public:
    explicit PinnedPort(const QString &path) : PinnedPort({{7, path}}) {}
    explicit PinnedPort(const QList<QPair<int, QString>> &pins) {
        QStringList entries;
        for (const auto &[number, path] : pins)
            entries << QStringLiteral("COM%1=%2").arg(number).arg(path);
        qputenv(SerialPortList::kPinsVariable, entries.join(QLatin1Char(',')).toUtf8());
    }
    ~PinnedPort() { qunsetenv(SerialPortList::kPinsVariable); }
};

/// The colour a widget shows at a point on the screen (what was last painted there, not a fresh
/// rendering of its state).
inline QColor ShownColour(QWidget *widget, QPoint point) {
    QWidget *top = widget->window();
    const QPoint at = widget->mapTo(top, point);
    return top->screen()->grabWindow(top->winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

class SwitchingTest : public MatrixProgramTest {
  protected:
    // The program goes before the device, so that no link sees its device hang up.
    void TearDown() override { endProgram(); }

    SwitchingContext &context() { return *app->switching; }
    SwitchPage &page() { return *context().switchPage; }
    CrosspointView &view() { return *context().crosspoint; }
    PortInfoWindow &portInfo() { return *context().portInfo; }
    PortButtonPanel &panel() { return *context().panel; }

    /// Starts the program on the network link to the fake device (a loopback TCP server), found
    /// in the Switch page's device list as its network module reports itself; config.ini holds
    /// the lines given besides.
    void startOnTcp(int outputs, int inputs, const QByteArray &configLines = {}) {
        fake.setMatrixSize(outputs, inputs);
        const quint16 port = fake.startTcpServer();
        writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n" + configLines);
        start();
        reportFoundDevice(port);
    }

    /// Starts the program, the Signal Settings page a placeholder unless realSignalPage.
    MatrixApp &start() {
        if (!realSignalPage)
            usePlaceholderPage(MatrixWindow::Signal);
        return MatrixProgramTest::start();
    }

    /// Lets the busy gate's time pass, as it has for a person's next click.
    void waitForGate() {
        if (window().isTimerRunning(MainWindow::IDT_BUSY_GATE))
            uiClock.advance(MainWindow::kBusyGateMs);
        ASSERT_FALSE(window().isTimerRunning(MainWindow::IDT_BUSY_GATE));
    }

    /// A left click on a control of a view, after the busy gate opened: on a check box's or option
    /// button's box, elsewhere in the middle.
    void click(QWidget *control) {
        ASSERT_NE(control, nullptr);
        waitForGate();
        const bool boxed = qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control);
        const QPoint at = boxed ? QPoint(8, control->height() / 2) : control->rect().center();
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    }
    void clickPage(int id) { click(page().control(id)); }
    void clickCell(int row, int column) { click(view().gridCell(row, column).window); }

    /// "Connect" on the Switch page, then waits until the device identified itself.
    bool connectAndRead() {
        clickPage(SwitchPage::Connect);
        return QTest::qWaitFor([this] { return app->state.gb_DeviceIdentified; }, 10000);
    }

    /// The grid cells lit on the page shown, as (row, column).
    QList<QPair<int, int>> litCells() {
        QList<QPair<int, int>> lit;
        for (int row = 0; row < Crosspoint::kPageSize; ++row)
            for (int column = 0; column < Crosspoint::kPageSize; ++column)
                if (view().gridCell(row, column).lit)
                    lit << qMakePair(row, column);
        return lit;
    }

    /// Waits until the link has sent what was queued so far and those commands have ended, and
    /// their answers were handled (DeviceSync).  The link must be open.
    void sync() { ASSERT_TRUE(DeviceSync::Sync(app->links, fake)); }
    /// The same until the answers' follow-ups have gone out too.
    void settle() { ASSERT_TRUE(DeviceSync::Settle(app->links, fake)); }
    /// The frames the fake received after the first count, without the markers of sync().
    QList<QByteArray> receivedSince(int count) const {
        return DeviceSync::WithoutMarkers(fake.received().mid(count));
    }

    /// The columns lit in one row of the page shown.
    QList<int> litColumns(int row) {
        QList<int> columns;
        for (const QPair<int, int> &cell : litCells())
            if (cell.first == row)
                columns << cell.second;
        return columns;
    }

    /// Waits until the fake received a frame equal to expected; false after the deadline.
    bool received(const QByteArray &expected, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return fake.received().contains(expected); }, timeoutMs);
    }

    /// The frames of one command the fake received, oldest first.
    QList<QByteArray> framesOf(std::uint8_t command) const {
        QList<QByteArray> frames;
        for (const QByteArray &f : fake.received())
            if (std::uint8_t(f.at(2)) == command)
                frames << f;
        return frames;
    }

    /// The data of every frame of one command among these frames, oldest first.
    static QList<QByteArray> CommandData(const QList<QByteArray> &frames, std::uint8_t command) {
        QList<QByteArray> out;
        for (const QByteArray &f : frames) {
            if (f.size() >= 4 && std::uint8_t(f[2]) == command)
                out.append(f.mid(4, std::uint8_t(f[3])));
        }
        return out;
    }

    /// A place in the build tree for pictures a person looks at.
    static QString picturePath(const QString &name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }

    FakeMatrix fake;
    /// The Signal Settings page reads every port after the first route report; the routing tests
    /// leave it out so that their frames are not queued behind those reads.
    bool realSignalPage = false;
};
