// The port-button panel and the port information window in the running program: the multi-route
// frames of the panel's selections, the device's answer re-marking the panel, the port shown with
// its routes, the signals the buttons show, renaming a port with "Modify", "Restore" and the
// crosspoint's name edits, and how a name too wide for its edit or button is drawn.
#include "matrix/tests/switching_test_support.h"

#include "matrix/firmware_page.h"
#include "matrix/port_button_layout.h"
#include "matrix/tool_pages.h"
#include "switcher/toolkit/name_edit.h"

#include "switcher/tests/save_load_dialog_input.h"
#include "switcher/wall/save_load_dialog.h"

#include "testkit/drawn_text.h"
#include "testkit/fake_matrix_device.h"
#include "testkit/fit_check.h"
#include "testkit/paint_counter.h"
#include "testkit/user_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

class PortPanelTest : public SwitchingTest {
  protected:
    PortButton *button(bool isInput, int n) { return panel().button(context().records.indexOf(isInput, n)); }
    const PortRecord &record(bool isInput, int n) {
        return *context().records.at(context().records.indexOf(isInput, n));
    }
    QString statusText() {
        return qobject_cast<QPlainTextEdit *>(portInfo().control(PortInfoWindow::StatusBox))->toPlainText();
    }
    QLineEdit *nameBox() { return qobject_cast<QLineEdit *>(portInfo().control(PortInfoWindow::NameBox)); }
    void clickInfo(int id) { click(portInfo().control(id)); }

    /// Identifies the device and turns to the small port buttons ("Switch UI" once).
    void startOnButtons(int outputs, int inputs) {
        startOnTcp(outputs, inputs);
        ASSERT_TRUE(connectAndRead());
        clickPage(SwitchPage::SwitchUi);
        ASSERT_EQ(context().gi_LayoutMode, 1);
    }
};

/// What a port button shows on the screen: in the icon layout its connector plate is coloured while
/// the port has a signal and grey without one.
bool ShowsSignal(QWidget *button) {
    QWidget *top = button->window();
    const QPoint at = button->mapTo(top, QPoint(0, 0));
    const QImage shown =
        top->screen()->grabWindow(top->winId(), at.x(), at.y(), button->width(), button->height()).toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QColor c = shown.pixelColor(x, y); c.blue() - c.red() > 80)
                return true;
    return false;
}

// The port information window shows its whole "Port status" box without scrolling, in each layout
// that shows the window, for small and large devices: where the window is lower than the box would
// reach, the box ends inside it (with room for a few lines) and scrolls its own text.
class StatusBoxEnd : public PortPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(StatusBoxEnd, TheWindowShowsTheWholeStatusBoxWithoutScrolling) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(GetParam(), GetParam()));
    for (int layout = 1; layout <= 2; ++layout) {
        if (layout == 2)
            clickPage(SwitchPage::SwitchUi);
        ASSERT_TRUE(portInfo().isVisible());
        EXPECT_FALSE(portInfo().scrollBar()->isVisibleTo(&portInfo()))
            << "layout " << context().gi_LayoutMode;
        const QWidget *box = portInfo().control(PortInfoWindow::StatusBox);
        const QRect shown(box->mapTo(&portInfo(), QPoint(0, 0)), box->size());
        EXPECT_TRUE(portInfo().rect().contains(shown))
            << "layout " << context().gi_LayoutMode << ": box " << shown.y() << "+" << shown.height()
            << " in a window " << portInfo().height() << " high";
        EXPECT_GE(box->height(), 3 * box->fontMetrics().height());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatusBoxEnd, ::testing::Values(4, 8, 16));

// The port buttons are made when a layout first shows them: read while the crosspoint view showed,
// the device's routes are on them all the same.
TEST_F(PortPanelTest, PortButtonsMadeAfterTheReadAllShowTheRoutesItRead) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    sync();
    EXPECT_EQ(app->program.builtWindow(MatrixWindow::PortInfo), nullptr) << "no port button shows yet";
    EXPECT_TRUE(view().isVisible());

    clickPage(SwitchPage::SwitchUi);
    ASSERT_NE(app->program.builtWindow(MatrixWindow::PortInfo), nullptr);
    EXPECT_TRUE(portInfo().isVisible());
    EXPECT_FALSE(view().isVisible());
    ASSERT_NE(button(false, 7), nullptr);
    EXPECT_TRUE(button(false, 7)->isVisible());
    click(button(false, 2));
    EXPECT_EQ(statusText(), "Output 3\n<---\nInput 3\n");
    EXPECT_TRUE(record(true, 2).linked) << "output 3 takes input 3";

    clickPage(SwitchPage::SwitchUi);
    EXPECT_TRUE(portInfo().isVisible()) << "the large buttons";
    clickPage(SwitchPage::SwitchUi);
    EXPECT_EQ(context().gi_LayoutMode, 0) << "the names are the default ones: back to the crosspoint view";
    EXPECT_FALSE(portInfo().isVisible());
    EXPECT_TRUE(view().isVisible());
}

TEST_F(PortPanelTest, SelectionsSendTheMultiRouteFramesAndTheAnswerReMarksThePanel) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(16, 16));
    EXPECT_TRUE(portInfo().isVisible());
    EXPECT_FALSE(view().isVisible());

    click(button(true, 0));
    click(button(false, 1));
    click(button(false, 9));
    clickInfo(PortInfoWindow::SwitchButton);
    // Input 1 to outputs 2 and 10: bit 0x40 of mask bytes 0 and 1.
    EXPECT_TRUE(received(Hex("7b7b94"
                             "04"
                             "02004040"
                             "0a7d7d")));
    // The device's answer restarts the selection from input 1; "Cancel" ends it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return record(false, 9).routedInput == 0; }, 5000));
    EXPECT_TRUE(record(true, 0).chosen);
    EXPECT_TRUE(record(false, 9).linked);
    clickInfo(PortInfoWindow::CancelButton);

    click(button(false, 2));
    EXPECT_TRUE(record(true, 2).linked) << "output 3 takes input 3";
    click(button(true, 4));
    clickInfo(PortInfoWindow::SwitchButton);
    EXPECT_TRUE(received(Hex("7b7b94"
                             "03"
                             "000402"
                             "8d7d7d")));
    EXPECT_TRUE(record(false, 2).chosen) << "the chosen port waits for the device";

    fake.send(FakeMatrix::frame(0x01, Hex("0402"))); // the device reports output 3 on input 5
    ASSERT_TRUE(QTest::qWaitFor([&] { return record(true, 4).linked; }, 5000));
    EXPECT_FALSE(record(true, 2).linked);
    EXPECT_EQ(statusText(), "Output 3\n<---\nInput 5\n");
    ASSERT_TRUE(window().grab().save(picturePath(QStringLiteral("port_buttons_16x16.png"))));

    clickInfo(PortInfoWindow::CancelButton);
    EXPECT_FALSE(record(false, 2).chosen);
    EXPECT_EQ(statusText(), "");
    EXPECT_EQ(portInfo().currentPort(), -1);
    clickInfo(PortInfoWindow::SwitchButton);
    sync();
    EXPECT_EQ(fake.receivedCommands().count(0x94), 2) << "no selection, no route";
}

TEST_F(PortPanelTest, TheMarksOnScreenFollowTheSwitchAndTheClickedOutputsRoute) {
    const QColor green(128, 255, 0);
    const QColor yellow(224, 224, 0);
    fake.setMatrixSize(8, 8);
    PinnedPort pin(fake.startPty());
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
    start();
    ASSERT_TRUE(connectAndRead());
    clickPage(SwitchPage::SwitchUi);
    clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kLabels);
    // Inside the outline, away from the centred name.
    const auto shown = [this](bool isInput, int n) { return ShownColour(button(isInput, n), QPoint(4, 4)); };
    const auto redOnTopEdge = [this](bool isInput, int n) {
        PortButton *b = button(isInput, n);
        for (int x = 1; x < b->width() - 1; ++x)
            if (ShownColour(b, QPoint(x, 1)) == QColor(Qt::red))
                return true;
        return false;
    };

    click(button(false, 0));
    click(button(true, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(true, 4) == yellow; }, 2000)) << "the picked input";
    EXPECT_TRUE(redOnTopEdge(true, 4)) << "the picked input's dotted outline";
    clickInfo(PortInfoWindow::SwitchButton);
    EXPECT_TRUE(received(Hex("7b7b94"
                             "03"
                             "000400"
                             "8b7d7d")))
        << "input 5 to output 1";
    fake.send(FakeMatrix::frame(0x01, Hex("0401"))); // output 1 (mask bit 0) on input 5
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(true, 4) == green; }, 5000))
        << "the input output 1 now takes; shown: " << shown(true, 4).name().toStdString();
    EXPECT_FALSE(redOnTopEdge(true, 4)) << "no outline left on the input";
    EXPECT_EQ(shown(true, 0), QColor(Qt::white)) << "output 1's former input is no longer marked";

    click(button(false, 2)); // output 3 takes input 3
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(true, 2) == green; }, 2000));
    EXPECT_EQ(shown(true, 4), QColor(Qt::white));
    ASSERT_TRUE(window().grab().save(picturePath(QStringLiteral("port_buttons_marks_8x8.png"))));
}

// The device applies a route made on the port buttons and sends the multi-route back: both forms
// show on the port buttons, in the port status and on the crosspoint, as the device took them.
TEST_F(PortPanelTest, RoutesMadeOnThePortButtonsShowAsTheDeviceTookThem) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(16, 16));
    // Input 1, then outputs 2 and 10: one input to a mask of outputs.
    click(button(true, 0));
    click(button(false, 1));
    click(button(false, 9));
    clickInfo(PortInfoWindow::SwitchButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return record(false, 1).routedInput == 0 && record(false, 9).routedInput == 0; }, 5000));
    EXPECT_EQ(fake.device().route(9), 0);
    clickInfo(PortInfoWindow::CancelButton);
    click(button(false, 9));
    EXPECT_EQ(statusText(), "Output 10\n<---\nInput 1\n");

    // Output 3, then input 5: one route.
    click(button(false, 2));
    click(button(true, 4));
    clickInfo(PortInfoWindow::SwitchButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return record(false, 2).routedInput == 4; }, 5000));
    EXPECT_EQ(fake.device().route(2), 4) << "the device took the route";
    EXPECT_EQ(statusText(), "Output 3\n<---\nInput 5\n");
    EXPECT_TRUE(record(true, 4).linked);

    // "Switch UI" until the crosspoint view shows again (the names are the default ones).
    for (int k = 0; k < LayoutMode::kCount && context().gi_LayoutMode != LayoutMode::kCrosspoint; ++k)
        clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kCrosspoint);
    for (const auto &[output, input] : {std::pair{0, 0}, {1, 0}, {2, 4}, {3, 3}, {9, 0}, {10, 10}})
        EXPECT_EQ(litColumns(output), QList<int>{input}) << "output " << output + 1;
}

// At a disconnect the port panel and the port status let the routes go as the crosspoint does, and
// the crosspoint shown again lights none: no view keeps a route of a connection that ended.
TEST_F(PortPanelTest, ADisconnectTakesTheRoutesOffEveryView) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(16, 16));
    click(button(false, 4));
    ASSERT_EQ(statusText(), "Output 5\n<---\nInput 5\n");
    ASSERT_TRUE(record(true, 4).linked);

    clickPage(SwitchPage::Connect); // the open link closes
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusText() == "Output 5\n<---\n"; }, 5000))
        << statusText().toStdString();
    EXPECT_FALSE(record(true, 4).linked);
    for (int output = 0; output < 16; ++output)
        EXPECT_EQ(record(false, output).routedInput, -1) << "output " << output + 1;
    for (int k = 0; k < LayoutMode::kCount && context().gi_LayoutMode != LayoutMode::kCrosspoint; ++k)
        clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kCrosspoint);
    EXPECT_TRUE(litCells().isEmpty());
}

// "All Outputs to" chosen on the Switch page: the device confirms the route of one input to every
// output (by mask up to 8 outputs, by the output number 0xFF beyond), and every view shows all
// outputs on that input at once: the port buttons, the port status and the crosspoint.
class AllOutputsTo : public PortPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(AllOutputsTo, EveryViewShowsEveryOutputOnTheChosenInput) {
    const int outputs = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOnButtons(outputs, outputs));
    clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kLabels);
    click(button(true, 1));
    ASSERT_EQ(statusText(), "Input 2\n--->\nOutput 2\n");

    ChooseListEntry(qobject_cast<QComboBox *>(page().control(SwitchPage::InputList)), "Input 2");
    ASSERT_TRUE(received(FakeMatrix::frame(0x01, Hex("01ff"))));
    QString everyOutput = QStringLiteral("Input 2\n--->\n");
    for (int output = 0; output < outputs; ++output)
        everyOutput += QStringLiteral("Output %1\n").arg(output + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusText() == everyOutput; }, 5000))
        << statusText().toStdString();
    const QColor linked(128, 255, 0);
    for (int output = 0; output < outputs; ++output)
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return ShownColour(button(false, output), QPoint(4, 4)) == linked; }, 2000))
            << "output " << output + 1;

    clickPage(SwitchPage::SwitchUi); // the names are the default ones: back to the crosspoint view
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kCrosspoint);
    QList<QPair<int, int>> input2Everywhere;
    for (int output = 0; output < outputs; ++output)
        input2Everywhere << qMakePair(output, 1);
    EXPECT_EQ(litCells(), input2Everywhere);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AllOutputsTo, ::testing::Values(8, 16));

// On a 4 x 4 device each "Switch UI" clears the routes shown and reads the routes again: the port
// buttons keep the signals the device reported, as the crosspoint's headers show them.
TEST_F(PortPanelTest, OnA4x4DeviceThePortButtonsShowTheSignalsTheHeadersShow) {
    realSignalPage = true;
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    settle();
    for (int port = 0; port < 4; ++port) {
        ASSERT_TRUE(view().FindCrosspointCell(Crosspoint::kFirstHeaderId + port)->lit) << "output " << port;
        ASSERT_TRUE(view().FindCrosspointCell(Crosspoint::kFirstHeaderId + Crosspoint::kPageSize + port)->lit)
            << "input " << port;
    }
    for (int pass = 1; pass <= 2; ++pass) {
        for (int k = 0; k < LayoutMode::kCount && context().gi_LayoutMode != LayoutMode::kIcons; ++k)
            clickPage(SwitchPage::SwitchUi);
        ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kIcons);
        settle(); // the routes read again
        for (const bool isInput : {true, false})
            for (int port = 0; port < 4; ++port)
                EXPECT_TRUE(ShowsSignal(button(isInput, port)))
                    << "pass " << pass << (isInput ? ": input " : ": output ") << port + 1;
        if (pass == 1) {
            ASSERT_TRUE(window().grab().save(picturePath(QStringLiteral("port_buttons_4x4.png"))));
        }
        clickPage(SwitchPage::SwitchUi); // on through the other layouts
    }
}

// "Disconnect" on the Firmware upgrade page forgets the device and empties the port tables: back on
// the Switch page the port buttons show no signal, as the crosspoint's headers show none.  The
// device stays connected over the network, so no report of a closed link clears them instead.
TEST_F(PortPanelTest, AfterTheFirmwarePagesDisconnectThePortButtonsShowNoSignal) {
    realSignalPage = true;
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    settle();
    activate();
    clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kIcons);
    FlushPaints();
    for (const bool isInput : {true, false})
        for (int port = 0; port < 8; ++port)
            ASSERT_TRUE(ShowsSignal(button(isInput, port))) << (isInput ? "input " : "output ") << port + 1;

    pressCtrlShift(Qt::Key_F2); // the advanced mode shows the Firmware upgrade tab
    clickTab(MatrixTab::Firmware);
    FirmwarePage *firmware = app->tools->firmwarePage();
    ASSERT_NE(firmware, nullptr);
    click(firmware->control(FirmwarePage::DisconnectButton));
    EXPECT_EQ(dialogTexts().last(), "COM port not opened!");
    clickTab(MatrixTab::Switch);
    ASSERT_TRUE(button(true, 0)->isVisible());
    FlushPaints();
    for (const bool isInput : {true, false})
        for (int port = 0; port < 8; ++port)
            EXPECT_FALSE(ShowsSignal(button(isInput, port))) << (isInput ? "input " : "output ") << port + 1;

    for (int k = 0; k < LayoutMode::kCount && context().gi_LayoutMode != LayoutMode::kCrosspoint; ++k)
        clickPage(SwitchPage::SwitchUi);
    ASSERT_TRUE(view().isVisible());
    for (int header = 0; header < 8; ++header) {
        EXPECT_FALSE(view().FindCrosspointCell(Crosspoint::kFirstHeaderId + header)->lit)
            << "output " << header + 1;
        EXPECT_FALSE(
            view().FindCrosspointCell(Crosspoint::kFirstHeaderId + Crosspoint::kPageSize + header)->lit)
            << "input " << header + 1;
    }
}

TEST_F(PortPanelTest, ARouteReportRefreshesTheChosenPortOnce) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(16, 16));
    click(button(false, 2));
    auto *status = qobject_cast<QPlainTextEdit *>(portInfo().control(PortInfoWindow::StatusBox));
    int refreshes = 0;
    QObject::connect(status, &QPlainTextEdit::textChanged, [&refreshes] { ++refreshes; });

    // A report of all 16 outputs in which output 3 now shows input 5.
    fake.send(FakeMatrix::frame(0x11, Hex("00010403040506070809000102030405")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return record(true, 4).linked; }, 5000));
    EXPECT_EQ(statusText(), "Output 3\n<---\nInput 5\n");
    EXPECT_EQ(refreshes, 1);

    // The same routes again: the text it shows stays as it is.  Frames are handled in order: once
    // a later report (output 3 on input 6) shows, the two before it were handled.
    fake.send(FakeMatrix::frame(0x11, Hex("00010403040506070809000102030405")));
    fake.send(FakeMatrix::frame(0x01, Hex("0402")));
    fake.send(FakeMatrix::frame(0x01, Hex("0502")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return record(true, 5).linked; }, 5000));
    EXPECT_EQ(statusText(), "Output 3\n<---\nInput 6\n");
    EXPECT_EQ(refreshes, 2) << "only the changed route refreshed the text";
}

// A name config.ini holds shows on its port; an empty one, as a save stores a name the user
// emptied, leaves the port its label.
TEST_F(PortPanelTest, NamesConfigIniHoldsShowOnTheirPortsAndAnEmptyOneLeavesTheLabel) {
    startOnTcp(8, 8, "Output 2=Stage\r\nInput 3=\r\n");
    ASSERT_TRUE(connectAndRead());
    EXPECT_EQ(view().nameEdit(1)->text(), "Stage");
    EXPECT_EQ(view().nameEdit(Crosspoint::kPageSize + 2)->text(), "Input 3");
    EXPECT_EQ(view().nameEdit(Crosspoint::kPageSize + 1)->text(), "Input 2");
}

TEST_F(PortPanelTest, ModifyRestoreAndTheNameEditsRenamePorts) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(8, 8));
    click(button(false, 1));
    EXPECT_EQ(nameBox()->text(), "Output 2");
    EXPECT_EQ(statusText(), "Output 2\n<---\nInput 2\n");

    nameBox()->setText("Stage");
    clickInfo(PortInfoWindow::ModifyButton);
    EXPECT_EQ(record(false, 1).name, "Stage");
    EXPECT_EQ(statusText(), "Output 2 (Stage)\n<---\nInput 2\n");
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().prompt, "Modified");
    EXPECT_EQ(dialogs.requests().last().title, "Modified");

    nameBox()->setText("Other");
    clickInfo(PortInfoWindow::RestoreButton);
    EXPECT_EQ(nameBox()->text(), "Stage");
    EXPECT_EQ(record(false, 1).name, "Stage");

    // With a name of its own the name modes are offered: 1 -> 2 -> 3.
    clickPage(SwitchPage::SwitchUi);
    clickPage(SwitchPage::SwitchUi);
    EXPECT_EQ(context().gi_LayoutMode, 3);
    EXPECT_EQ(PortButtonText(record(false, 1), 3, context().words()), "Stage");

    clickPage(SwitchPage::SwitchUi);
    clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, 0);
    EXPECT_EQ(view().nameEdit(1)->text(), "Stage") << "the crosspoint headers follow";
    EXPECT_EQ(app->store.userData.XInt_route_switch_mode, 0);

    // Every keystroke in a header's edit renames its port; an empty edit leaves an empty name.
    QLineEdit *inputEdit = view().nameEdit(Crosspoint::kPageSize + 2);
    inputEdit->selectAll();
    QTest::keyClicks(inputEdit, "Cam");
    EXPECT_EQ(record(true, 2).name, "Cam");
    EXPECT_EQ(inputEdit->toolTip(), "Cam");
    inputEdit->selectAll();
    QTest::keyClick(inputEdit, Qt::Key_Delete);
    EXPECT_EQ(record(true, 2).name, "");
    EXPECT_EQ(app->store.hooks.GetPortName(true, 1), "Stage")
        << "config.ini takes the names from the records";
}

// Names typed since the last save stay when the program adapts itself to a device of another size:
// the ports both sizes have keep them, in the headers and in what the next save writes.
TEST_F(PortPanelTest, NamesTypedSinceTheLastSaveStayWhenTheDeviceSizeChanges) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    activate();
    ReplaceText(view().nameEdit(1), QStringLiteral("Stage"));
    ReplaceText(view().nameEdit(Crosspoint::kPageSize + 2), QStringLiteral("Camera"));
    ASSERT_EQ(record(false, 1).name, "Stage");

    fake.setMatrixSize(16, 16);
    clickPage(SwitchPage::Connect); // closes the link
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->links.isNetworkOpen(); }, 5000));
    ASSERT_TRUE(connectAndRead());
    ASSERT_EQ(app->tables.gi_OutputNum, 16);
    EXPECT_EQ(view().nameEdit(1)->text(), "Stage");
    EXPECT_EQ(view().nameEdit(Crosspoint::kPageSize + 2)->text(), "Camera");
    EXPECT_EQ(view().nameEdit(10)->text(), "Output 11") << "a port the 8 x 8 device had not";
    EXPECT_EQ(app->store.hooks.GetPortName(true, 1), "Stage") << "what config.ini takes";
}

// A name wider than its crosspoint header's edit or its port button shows its start, shortened at
// its end with "…" (whole while it is typed), centred in the header as a name that fits, which shows
// whole.  What the edit and the button draw says so too: the "…" inside the edit's border and clear
// of the button's outline, and while the name is typed its end with the text cursor after it.
TEST_F(PortPanelTest, ANameTooWideForItsHeaderOrButtonShowsItsStartAndAnEllipsis) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    activate();
    const QString wide = QStringLiteral("Projector Left Wall");
    const QString narrow = QStringLiteral("Cam");
    const auto name = [this](int input, const QString &text) {
        QLineEdit *edit = view().nameEdit(Crosspoint::kPageSize + input);
        ReplaceText(edit, text);
        return static_cast<NameEdit *>(edit);
    };
    NameEdit *wideEdit = name(0, wide);
    EXPECT_EQ(wideEdit->shownText(), wide) << "whole while it is typed";
    ExpectTypedTextWithCaretAtItsEnd(wideEdit);
    NameEdit *narrowEdit = name(1, narrow);
    ASSERT_EQ(record(true, 0).name, wide);
    ASSERT_EQ(record(true, 1).name, narrow);
    const auto startAndEllipsis = [&wide](const QString &shown, const QWidget *where) {
        return shown.size() > 1 && shown.endsWith(QChar(0x2026)) && wide.startsWith(shown.chopped(1)) &&
               where->fontMetrics().horizontalAdvance(shown) < where->width();
    };
    EXPECT_TRUE(startAndEllipsis(wideEdit->shownText(), wideEdit)) << wideEdit->shownText().toStdString();
    EXPECT_EQ(wideEdit->text(), wide) << "the edit still holds the whole name";
    const DrawnText shortened = ReadDrawnText(wideEdit);
    EXPECT_TRUE(shortened.endsWithEllipsis()) << "the edit draws the shortened name";
    EXPECT_GE(shortened.sideMargin(), 1) << "the name keeps clear of the edit's border";
    EXPECT_FALSE(shortened.caret()) << "no text cursor once the keyboard has left";
    TypeKey(Qt::Key_Tab);
    EXPECT_EQ(narrowEdit->shownText(), narrow);
    EXPECT_FALSE(ReadDrawnText(narrowEdit).endsWithEllipsis());
    // A shortened name stands in the middle of its header as a name that fits does: as much room on
    // the left of what it draws as on the right.
    NameEdit *centred = name(2, QStringLiteral("Wall Monitor"));
    TypeKey(Qt::Key_Tab);
    ASSERT_TRUE(centred->shownText().endsWith(QChar(0x2026))) << centred->shownText().toStdString();
    for (NameEdit *edit : {narrowEdit, centred}) {
        const DrawnText drawn = ReadDrawnText(edit);
        const int left = drawn.ink().left() - drawn.inside.left();
        const int right = drawn.inside.right() - drawn.ink().right();
        EXPECT_LE(std::abs(left - right), 2) << edit->shownText().toStdString() << ": " << left
                                             << " px on the left, " << right << " on the right";
    }

    // With names of their own the name modes are offered: 1 -> 2 -> 3, the names alone.
    for (int mode = 1; mode <= 3; ++mode)
        clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, 3);
    EXPECT_TRUE(startAndEllipsis(button(true, 0)->shownText(), button(true, 0)))
        << button(true, 0)->shownText().toStdString();
    EXPECT_EQ(button(true, 1)->shownText(), narrow);
    const DrawnText onButton = ReadDrawnText(button(true, 0));
    EXPECT_TRUE(onButton.endsWithEllipsis());
    EXPECT_GE(onButton.sideMargin(), 1);
}

// Whatever its name, a port button draws its text clear of its outline, black or (chosen) red, in
// the layouts of names and of labels with names: a name that reaches the outline is shortened,
// also where the button itself would hold it, and its "…" keeps clear of the outline too.
TEST_F(PortPanelTest, APortButtonDrawsItsNameClearOfItsOutline) {
    ASSERT_NO_FATAL_FAILURE(startOnButtons(8, 8));
    activate();
    const struct {
        const char *name;
        bool shortened;
    } names[] = {
        {"Training Room", true}, // shortened, its "T" standing at the very start of its room
        {"Test Screen", true},   // as wide as the button
        {"Projector Left Wall", true},
        {"Stage", false},
    };
    for (int k = 0; k < int(std::size(names)); ++k) {
        click(button(true, k));
        ReplaceText(nameBox(), QString::fromUtf8(names[k].name));
        clickInfo(PortInfoWindow::ModifyButton);
    }
    for (const int mode : {3, 4}) {
        while (context().gi_LayoutMode != mode)
            clickPage(SwitchPage::SwitchUi);
        for (int k = 0; k < int(std::size(names)); ++k) {
            for (const bool chosen : {true, false}) {
                if (chosen)
                    click(button(true, k));
                else
                    clickInfo(PortInfoWindow::CancelButton);
                ASSERT_EQ(bool(record(true, k).chosen), chosen);
                const DrawnText drawn = ReadDrawnText(button(true, k));
                SCOPED_TRACE(::testing::Message()
                             << names[k].name << ", layout " << mode << (chosen ? ", chosen" : "") << ": "
                             << button(true, k)->shownText().toStdString());
                EXPECT_GE(drawn.sideMargin(), 1);
                EXPECT_EQ(drawn.endsWithEllipsis(), names[k].shortened);
            }
        }
    }
}

// ---- route presets ------------------------------------------------------------------------------

/// A small matrix that keeps its routes and stores them as presets.
class PresetDevice {
  public:
    QList<QByteArray> answer(const QByteArray &f) {
        std::lock_guard lock(m_lock);
        const std::uint8_t command = std::uint8_t(f.at(2));
        const QByteArray data = f.mid(4, std::uint8_t(f.at(3)));
        switch (command) {
        case 0x95:
            return {FakeMatrix::frame(0x95, Hex("000808"))};
        case 0x12:
            return {FakeMatrix::frame(0x11, m_routes)};
        case 0x01: // input, output mask
            for (int k = 0; k < 8; ++k)
                if (std::uint8_t(data.at(1)) & (1 << k))
                    m_routes[k] = data.at(0);
            return {f};
        case 0x02:
            m_presets[data.at(0)] = m_routes;
            return {f};
        case 0x03:
            if (m_presets.count(data.at(0)))
                m_routes = m_presets[data.at(0)];
            return {FakeMatrix::frame(0x11, m_routes)};
        default:
            return {f};
        }
    }

  private:
    std::mutex m_lock;
    QByteArray m_routes = Hex("0001020304050607");
    std::map<char, QByteArray> m_presets;
};

class RoutePresets : public PortPanelTest {
  protected:
    /// Presses "Save preset" or "Recall preset" and, in the dialog it opens, picks the preset with
    /// that index and presses its button.
    void usePreset(int pageButton, int index) {
        waitForGate();
        QTimer::singleShot(0, [index] {
            SaveLoadDialog *dialog = SaveLoadDialog::current();
            ASSERT_NE(dialog, nullptr);
            dialog->idList()->setCurrentIndex(index);
            emit dialog->idList()->activated(index);
            dialog->saveLoadButton()->click();
        });
        QWidget *b = page().control(pageButton);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }

    PresetDevice device;
};

TEST_F(RoutePresets, APresetSavedAndRecalledBringsBackTheSameRoutes) {
    fake.setAnswerer([this](const QByteArray &f) { return device.answer(f); });
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    clickCell(1, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(1, 3).lit; }, 5000));

    usePreset(SwitchPage::SavePreset, 1);
    EXPECT_TRUE(received(FakeMatrix::frame(0x02, Hex("01"))));
    EXPECT_EQ(app->store.names.GetRoutePresetName(1), "Preset 2") << "a preset saved without a name";

    clickCell(1, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(1, 5).lit; }, 5000));

    usePreset(SwitchPage::RecallPreset, 1);
    EXPECT_TRUE(received(FakeMatrix::frame(0x03, Hex("01"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(1, 3).lit; }, 5000));
    EXPECT_FALSE(view().gridCell(1, 5).lit);
}

// A first day: no config.ini yet, the program as it is installed (the English language file is
// written at its start).  The name a user types for a preset goes into config.ini, and from then on
// the dialog offers it, as it would after a restart.
TEST_F(RoutePresets, ANameTypedOnTheFirstDayIsOfferedAtOnce) {
    installShippedLanguages();
    fake.setAnswerer([this](const QByteArray &f) { return device.answer(f); });
    fake.setMatrixSize(8, 8);
    const quint16 port = fake.startTcpServer();
    usePlaceholderPage(MatrixWindow::Signal);
    ASSERT_TRUE(program->start());
    waitUntilDrawn();
    reportFoundDevice(port);
    ASSERT_TRUE(connectAndRead());

    QWidget *save = page().control(SwitchPage::SavePreset);
    waitForGate();
    UseDialogOpenedBy(save, [](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, QStringLiteral("2  Preset 2"), QStringLiteral("Morning"));
    });
    ASSERT_TRUE(received(FakeMatrix::frame(0x02, Hex("01"))));
    ASSERT_TRUE(fileBytes(userFile(QStringLiteral("config.ini"))).contains("\r\nRouteMode 2=Morning\r\n"));

    QString offered;
    waitForGate();
    UseDialogOpenedBy(
        save, [&](SaveLoadDialog &dialog) { offered = OfferedName(dialog, QStringLiteral("2  Morning")); });
    EXPECT_EQ(offered, "Morning");
}

// The closed list shows its entry's start shortened with "…", drawn clear of the field's edge,
// rather than cut off there mid-letter.
void ExpectShortenedInTheClosedList(ElidingComboBox *list) {
    const QString whole = list->currentText();
    const QString shown = list->shownText();
    EXPECT_TRUE(shown.size() > 1 && shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)))
        << shown.toStdString();
    const DrawnText drawn = ReadDrawnText(list, list->textField());
    EXPECT_TRUE(drawn.endsWithEllipsis()) << "the list draws the \"…\" of " << whole.toStdString();
    EXPECT_GE(drawn.inside.right() - drawn.ink().right(), 1) << "the \"…\" keeps clear of the field's edge";
}

// Names of 30 and of 40 characters: in either language the dialog keeps its ID list and the label
// before it as they are laid out, shows the list's entries shortened with "…" at its edge (whole
// when it drops down), and shows a name from its start in the name field, read-only there and
// shortened with "…" at its edge too.
TEST_F(RoutePresets, LongNamesLeaveTheListItsWidthAndShowFromTheirStart) {
    const QString names[] = {QStringLiteral("Conference room A evening show"),
                             QStringLiteral("Большой зал, вечерний концерт!"),
                             QStringLiteral("Conference room A evening show, 2nd part")};
    ASSERT_EQ(names[0].size(), 30);
    ASSERT_EQ(names[1].size(), 30);
    ASSERT_EQ(names[2].size(), 40);
    installShippedLanguages();
    startOnTcp(
        8,
        8,
        ("RouteMode 1=" + names[0] + "\r\nRouteMode 2=" + names[1] + "\r\nRouteMode 3=" + names[2] + "\r\n")
            .toUtf8());
    ASSERT_TRUE(connectAndRead());
    // The list keeps its text out of the fit check: the user's names are shortened at its edge on
    // purpose.
    const FitCheck::Exception cutNames[] = {
        {"Load dialog of presets", "ElidingComboBox 204", "the user's names"}};
    for (const QString &language : {QStringLiteral("English"), QStringLiteral("Русский")}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(language));
        waitForGate();
        UseDialogOpenedBy(page().control(SwitchPage::RecallPreset), [&](SaveLoadDialog &dialog) {
            const SaveLoadLayout designed = CalcSaveLoadLayout(dialog.idList()->height());
            EXPECT_EQ(dialog.idList()->geometry(), designed.controls[SaveLoadDialog::IdList - 200]);
            const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
            const auto idLabel = std::find_if(labels.begin(), labels.end(), [](const QLabel *label) {
                return label->property("controlId").toInt() == SaveLoadDialog::IdLabel;
            });
            ASSERT_NE(idLabel, labels.end());
            EXPECT_EQ((*idLabel)->geometry(), designed.controls[SaveLoadDialog::IdLabel - 200])
                << "its text keeps clear of the list: " << (*idLabel)->text().toStdString();
            EXPECT_EQ(dialog.idList()->currentText(), "1  " + names[0]);
            ExpectShortenedInTheClosedList(dialog.idList());
            EXPECT_FALSE(dialog.nameEdit()->isEnabled()) << "read-only when loading";
            EXPECT_EQ(dialog.nameEdit()->text(), names[0]);
            EXPECT_EQ(dialog.nameEdit()->cursorPosition(), 0) << "the name shows from its start";
            EXPECT_TRUE(dialog.nameEdit()->shownText().endsWith(QChar(0x2026)))
                << dialog.nameEdit()->shownText().toStdString();
            // Dropped down, the list is as wide as its longest entry.
            QTest::mouseClick(dialog.idList(), Qt::LeftButton);
            QAbstractItemView *dropped = dialog.idList()->view();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dropped->isVisible(); }, 5000));
            EXPECT_GE(dropped->viewport()->width(), dropped->sizeHintForColumn(0));
            TypeKey(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dropped->isVisible(); }, 5000));
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_EQ(OfferedName(dialog, "2  " + names[1]), names[1]);
            EXPECT_EQ(dialog.nameEdit()->cursorPosition(), 0);
            ExpectShortenedInTheClosedList(dialog.idList());
            EXPECT_EQ(OfferedName(dialog, "3  " + names[2]), names[2]);
            ExpectShortenedInTheClosedList(dialog.idList());
            EXPECT_EQ(dialog.idList()->geometry(), designed.controls[SaveLoadDialog::IdList - 200]);
            const QString name = QStringLiteral("Load dialog of presets [%1]").arg(language);
            EXPECT_EQ(FitCheck::Check(&dialog, name, cutNames), QStringList());
            FitCheck::SavePicture(&dialog, QStringLiteral("matrix"), "load_dialog_long_names_" + language);
        });
    }
}

// Saving again under a long name: the dialog opens with the name in its field selected, to be typed
// over, and shown from its start, as it is when another slot is chosen in the list; what the user
// types then takes its place.
TEST_F(RoutePresets, ALongNameOfferedForSavingShowsFromItsStartSelected) {
    const QString names[] = {QStringLiteral("Conference room A evening show"),
                             QStringLiteral("Conference room B morning news")};
    fake.setAnswerer([this](const QByteArray &f) { return device.answer(f); });
    startOnTcp(8, 8, ("RouteMode 1=" + names[0] + "\r\nRouteMode 2=" + names[1] + "\r\n").toUtf8());
    ASSERT_TRUE(connectAndRead());
    waitForGate();
    UseDialogOpenedBy(page().control(SwitchPage::SavePreset), [&](SaveLoadDialog &dialog) {
        QLineEdit *field = dialog.nameEdit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 5000))
            << "the name field has the keyboard as the dialog opens";
        EXPECT_EQ(field->selectedText(), names[0]);
        EXPECT_EQ(field->cursorPosition(), 0) << "the name shows from its start";

        EXPECT_EQ(OfferedName(dialog, "2  " + names[1]), names[1]);
        EXPECT_EQ(field->cursorPosition(), 0);

        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ClickAt(field, field->rect().center());
        TypeKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(QStringLiteral("Late show"));
        EXPECT_EQ(field->text(), "Late show");
    });
}

TEST_F(RoutePresets, PresetsWaitForAnIdentifiedDevice) {
    startOnTcp(8, 8);
    clickPage(SwitchPage::SavePreset);
    clickPage(SwitchPage::RecallPreset);
    EXPECT_EQ(SaveLoadDialog::current(), nullptr);
    EXPECT_EQ(fake.receivedCount(), 0);
}

} // namespace
