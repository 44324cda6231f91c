// The Switch page in the running program against the fake matrix: connecting over TCP and over a
// pseudo-terminal, the crosspoint view lit from the device's report, a cell click's route frame on
// the wire, the answer lighting the new cell, paging, the audio mode, the link type, the status
// text, and a picture of the page for a person to look at.
#include "matrix/tests/switching_test_support.h"

#include "matrix/port_button_layout.h"
#include "matrix/tool_pages.h"

#include "platform/serial_port_list.h"
#include "switcher/pages/edid_window.h"
#include "switcher/tests/save_load_dialog_input.h"
#include "switcher/toolkit/page_scroll_area.h"
#include "testkit/fake_matrix_device.h"
#include "testkit/pty_pair.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

QList<QPair<int, int>> Diagonal(int count) {
    QList<QPair<int, int>> cells;
    for (int k = 0; k < count; ++k)
        cells << qMakePair(k, k);
    return cells;
}

QString ButtonText(QWidget *control) {
    const auto *button = qobject_cast<QAbstractButton *>(control);
    return button ? button->text() : QStringLiteral("<no button>");
}

TEST_F(SwitchingTest, ASixteenBySixteenDeviceIsReadAndPictured) {
    startOnTcp(16, 16);
    EXPECT_TRUE(litCells().isEmpty());
    ASSERT_TRUE(connectAndRead());
    EXPECT_EQ(fake.receivedCommands().first(), 0x95) << "the read starts with the matrix size";
    // The fake reports output k on input k.
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000));
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Connect)), "Connected");
    EXPECT_EQ(page().statusBox()->toPlainText(),
              "Adjust UI for matrix Succeeded\nReading: Matrix Size 16x16 Succeeded\nReading: Matrix Route "
              "Succeeded");
    const auto *title = qobject_cast<QLabel *>(page().control(SwitchPage::TitleLabel));
    EXPECT_EQ(title->text(), "Veltaro Matrix v" + app->gui.versionText);

    // The page as the user sees it: the main window, sized for the page, with the Switch tab current.
    EXPECT_EQ(window().width(), 1070);
    const QString path = picturePath(QStringLiteral("switch_page_16x16.png"));
    ASSERT_TRUE(window().grab().save(path)) << path.toStdString();
}

// On a screen of 900 lines the window of a sixteen by sixteen device fits whole: the page needs no
// scroll bar, which would lie over the title and version lines, and both show whole.
TEST_F(SwitchingTest, ASixteenBySixteenDeviceFitsItsScreenWithoutScrolling) {
    if (!ScreenChild::On(
            QSize(1600, 900),
            QStringLiteral("SwitchingTest.ASixteenBySixteenDeviceFitsItsScreenWithoutScrolling")))
        return;
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_LT(window().height(), window().screen()->availableGeometry().height());
    const PageScrollArea *area = window().pageArea();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    for (int id : {SwitchPage::TitleLabel, SwitchPage::VersionLabel}) {
        const QWidget *line = page().control(id);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisibleTo(&page())) << id;
        const QRect inArea(line->mapTo(area->viewport(), QPoint(0, 0)), line->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inArea)) << id << " shows whole";
    }
}

// What the first drawing does not show is not built for it: before any device the page shows eight
// by eight cells; a sixteen by sixteen device brings the rest, which a user then reaches on the page.
TEST_F(SwitchingTest, CellsTheFirstDrawingDoesNotShowAreBuiltWhenTheDeviceNeedsThem) {
    startOnTcp(16, 16);
    const auto cellsOnThePage = [this] { return page().findChildren<CrosspointCellButton *>().size(); };
    EXPECT_EQ(cellsOnThePage(), 8 * 8 + 2 * 8) << "cells and headers";
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000));
    EXPECT_EQ(cellsOnThePage(), 16 * 16 + 2 * 16);

    // The last cell, where the user sees it on the page, routes output 16 to input 15.
    const QWidget *grid = page().control(SwitchPage::CrosspointViewId);
    ASSERT_NE(grid, nullptr);
    const QPoint at = grid->mapTo(&page(), Crosspoint::CellRect(15, 14).center());
    QWidget *cell = page().childAt(at);
    ASSERT_NE(qobject_cast<CrosspointCellButton *>(cell), nullptr);
    EXPECT_TRUE(cell->isVisible());
    click(cell);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CommandData(fake.received(), 0x01).contains(QByteArray::fromHex("0e0f")); }, 5000))
        << "the route frame: input, then output";
}

// ---- a cell click on the wire, over both transports ---------------------------------------------

struct RouteCase {
    const char *name;
    bool serial;
    int size;
    int row;
    int column;
    const char *frame; ///< the route frame as the device must receive it
};

class CellRoute : public SwitchingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CellRoute, AClickSendsTheRouteFrameAndOnlyTheAnswerLightsTheCell) {
    const RouteCase &c = GetParam();
    std::unique_ptr<PinnedPort> pin;
    if (c.serial) {
        fake.setMatrixSize(c.size, c.size);
        pin = std::make_unique<PinnedPort>(fake.startPty());
        writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
        start();
        ASSERT_EQ(qobject_cast<QComboBox *>(page().control(SwitchPage::ComPortList))->currentText(), "COM7");
    } else {
        startOnTcp(c.size, c.size);
    }
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(c.size); }, 5000));

    fake.setAnswer(0x01, {}); // the device takes the route silently
    clickCell(c.row, c.column);
    const QByteArray expected = QByteArray::fromHex(c.frame);
    ASSERT_TRUE(received(expected));
    sync();
    EXPECT_FALSE(view().gridCell(c.row, c.column).lit) << "a click lights nothing by itself";

    fake.send(expected); // the device reports the route it took
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(c.row, c.column).lit; }, 5000));
    EXPECT_FALSE(view().gridCell(c.row, c.row).lit);
    EXPECT_EQ(context().records.output(c.row)->routedInput, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Transports,
    CellRoute,
    ::testing::Values(
        // 16 outputs: input, then the output number; the checksum is the low byte of the sum.
        RouteCase{"Tcp16x16",
                  false,
                  16,
                  2,
                  5,
                  "7b7b010205"
                  "02"
                  "fa7d7d"},
        // 8 outputs: input, then the output as a bit mask.
        RouteCase{"Pty8x8",
                  true,
                  8,
                  4,
                  6,
                  "7b7b010206"
                  "10"
                  "097d7d"}),
    [](const auto &info) { return std::string(info.param.name); });

// A reply whose length byte is damaged (255 data bytes announced, 3 sent) comes right before the
// device's answer to a cell click: the damaged frame is given up once the line has been quiet a
// moment, and the answer behind it lights the cell well inside the route's reply time-out; the
// clicks after it work as ever.
TEST_F(SwitchingTest, ARouteAnswerBehindADamagedReplyLightsItsCell) {
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000));
    const QByteArray damaged = QByteArray::fromHex("7b7b01ff0001007d7d");
    const QByteArray route = FakeMatrix::frame(0x01, QByteArray::fromHex("0502")); // input 6 to output 3
    fake.setAnswer(0x01, {damaged, route});
    clickCell(2, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view().gridCell(2, 5).lit; }, 4000))
        << "the answer behind the damaged reply is shown";

    const QByteArray next = FakeMatrix::frame(0x01, QByteArray::fromHex("0703")); // input 8 to output 4
    fake.setAnswer(0x01, {next});
    clickCell(3, 7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view().gridCell(3, 7).lit; }, 4000));
    EXPECT_EQ(context().records.output(2)->routedInput, 5);
    EXPECT_EQ(context().records.output(3)->routedInput, 7);
}

// A network module sends what it holds when its package length is reached and the rest after its
// package time: a reply can reach the program in two parts a second apart.  The route report of the
// read-all, held a second after its tenth byte, shows the 16 routes and the read-all succeeds; a
// route click whose echo pauses a second inside its frame lights its cell.
TEST_F(SwitchingTest, AReplyThatArrivesInTwoPartsASecondApartIsShown) {
    startOnTcp(16, 16);
    fake.pauseInsideReplies(1000, 0x12, 1, 10);
    ASSERT_TRUE(connectAndRead());
    EXPECT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page().statusBox()->toPlainText().contains("Reading: All Information"); }, 10000));
    EXPECT_TRUE(page().statusBox()->toPlainText().endsWith("Reading: All Information Succeeded!"))
        << page().statusBox()->toPlainText().toStdString();

    fake.pauseInsideReplies(1000, 0x01);
    clickCell(2, 5);
    const auto lit = [&] { return view().gridCell(2, 5).lit; };
    EXPECT_FALSE(QTest::qWaitFor(lit, 500)) << "the echo's second part is still on its way";
    EXPECT_TRUE(QTest::qWaitFor(lit, 4000));
    EXPECT_EQ(context().records.output(2)->routedInput, 5);
    EXPECT_EQ(framesOf(0x01).size(), 1) << "sent once";
}

// A device of 16 outputs whose size answer is lost: the view stays at the 8 x 8 it starts with, whose
// route frames carry the output as a bit, which this device reads as an output number (output 4 from
// input 5 would switch output 9).  Until the size is read a click on the open link sends no route: a
// box says why, no output of the device changes and no cell lights.  The click asks for the size
// again, and once it comes the view is the device's, and a click switches the output clicked, that
// one alone.
TEST_F(SwitchingTest, UntilTheDeviceSizeIsReadAClickSwitchesNoOutput) {
    const QString why =
        "The matrix size is not known yet, so nothing was switched: a route sent for a matrix "
        "of another size could switch another output. ";
    fake.setAnswerer([this](const QByteArray &frame) {
        if (FrameCommand(frame) == 0x95)
            return QList<QByteArray>();
        return fake.device().answer(frame).value_or(QList<QByteArray>());
    });
    startOnTcp(16, 16);
    clickPage(SwitchPage::Connect);
    const auto status = [&] { return page().statusBox()->toPlainText(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("All Information failed!"); }, 15000));
    EXPECT_TRUE(status().contains("Reading: Matrix Size failed")) << status().toStdString();
    const auto deviceRoutes = [&] {
        QList<int> routes;
        for (int output = 0; output < 16; ++output)
            routes << fake.device().route(output);
        return routes;
    };
    const QList<int> before = deviceRoutes();

    fake.setAnswerer({}); // the device answers its size again, unasked as yet
    clickCell(3, 4);
    EXPECT_EQ(dialogTexts(),
              QStringList{why + "The size is being read; try again once the status box shows it."});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status().contains("Reading: All Information Succeeded!"); }, 15000))
        << status().toStdString();
    EXPECT_TRUE(status().contains("Reading: Matrix Size 16x16 Succeeded")) << status().toStdString();
    EXPECT_TRUE(framesOf(0x01).isEmpty()) << "no route went out";
    EXPECT_EQ(deviceRoutes(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000)) << "the device's routes";

    clickCell(3, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(3, 4).lit; }, 4000));
    QList<int> expected = before;
    expected[3] = 4;
    EXPECT_EQ(deviceRoutes(), expected) << "output 4 alone takes input 5";
    EXPECT_EQ(framesOf(0x01), QList<QByteArray>{FakeMatrix::frame(0x01, QByteArray::fromHex("0403"))});
    EXPECT_EQ(dialogTexts().size(), 1);
}

TEST_F(SwitchingTest, ConnectOnTheOpenSerialPortClosesIt) {
    fake.setMatrixSize(8, 8);
    PinnedPort pin(fake.startPty());
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM7\r\n");
    start();
    ASSERT_TRUE(connectAndRead());
    EXPECT_EQ(app->store.userData.g_wcsCOMPort_Last, "COM7");
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(8); }, 5000));
    const auto reads = [this] { return fake.receivedCommands().count(0x95); };
    const auto readsBefore = reads();
    clickPage(SwitchPage::Connect);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ButtonText(page().control(SwitchPage::Connect)) == "Disconnected"; }, 5000));
    EXPECT_TRUE(litCells().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->links.isSerialOpen()) << "a closed link sends nothing";
    EXPECT_EQ(reads(), readsBefore) << "closing reads nothing";
}

TEST_F(SwitchingTest, ConnectingOverTheNetworkWithoutAFoundDeviceAsksToFindOneFirst) {
    fake.setMatrixSize(8, 8);
    fake.startTcpServer();
    writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n");
    start();
    clickPage(SwitchPage::Connect);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Please find a device first");
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Connect)), "Disconnected");
    EXPECT_FALSE(app->links.isNetworkOpen());
    const auto *status = qobject_cast<QPlainTextEdit *>(page().control(SwitchPage::StatusBox));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->toPlainText().contains("Reading")) << status->toPlainText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->links.isNetworkOpen()) << "a closed link sends nothing";
    EXPECT_EQ(fake.receivedCount(), 0) << "nothing is sent";
}

TEST_F(SwitchingTest, HeaderLightsShowSignalsOnlyOnceTheDeviceIsIdentified) {
    start();
    app->tables.output(1)->signalValid = 1;
    app->tables.input(2)->signalValid = 1;
    const int outputHeader = Crosspoint::kFirstHeaderId + 1;
    const int inputHeader = Crosspoint::kFirstHeaderId + Crosspoint::kPageSize + 2;
    EXPECT_FALSE(view().FindCrosspointCell(outputHeader)->lit);
    app->state.gb_DeviceIdentified = true;
    EXPECT_TRUE(view().FindCrosspointCell(outputHeader)->lit);
    EXPECT_TRUE(view().FindCrosspointCell(inputHeader)->lit);
    EXPECT_FALSE(view().FindCrosspointCell(outputHeader + 1)->lit);

    // The port buttons take their copies when the tables' setters report a change.
    app->tables.hooks.UpdatePortSignalFlag(2, true);
    EXPECT_EQ(context().records.input(2)->signalValid, 1);
    app->tables.input(2)->boardType = BoardType::kVga;
    app->tables.hooks.UpdatePortFormat(2, true);
    EXPECT_EQ(PortKindIconId(*context().records.input(2)), 136);
}

// ---- paging -------------------------------------------------------------------------------------

// Back on the Switch tab, the arrows turn the crosspoint's pages as soon as the tab is clicked
// (each key, as each click, once the busy gate has opened again).
TEST_F(SwitchingTest, ArrowKeysTurnTheCrosspointPagesRightAfterTheTabIsClicked) {
    startOnTcp(20, 20);
    ASSERT_TRUE(connectAndRead());
    activate();
    clickTab(MatrixTab::Signal);
    clickTab(MatrixTab::Switch);
    const auto press = [this](Qt::Key key) {
        waitForGate();
        typeKey(key);
    };
    press(Qt::Key_Right);
    EXPECT_EQ(context().gi_InputPage, 1);
    press(Qt::Key_Down);
    EXPECT_EQ(context().gi_OutputPage, 1);
    press(Qt::Key_Up);
    press(Qt::Key_Left);
    EXPECT_EQ(context().gi_InputPage, 0);
    EXPECT_EQ(context().gi_OutputPage, 0);
}

// Return and Space press only a button the user chose.  The program gives the page the keyboard:
// there they press nothing and send nothing.  Tab to a button, and Space presses it, once.
TEST_F(SwitchingTest, ReturnAndSpacePressOnlyAButtonTheUserChose) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    activate();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), &page());
    const int frames = int(fake.received().size());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        waitForGate();
        typeKey(key);
    }
    sync();
    EXPECT_EQ(receivedSince(frames), QList<QByteArray>());
    EXPECT_EQ(context().gi_LayoutMode, LayoutMode::kCrosspoint);

    ASSERT_NO_FATAL_FAILURE(TabTo(page().control(SwitchPage::SwitchUi)));
    waitForGate();
    typeKey(Qt::Key_Space);
    EXPECT_EQ(context().gi_LayoutMode, LayoutMode::kIcons) << "the button Tab reached";
}

// Return presses a button the user chose, as Space does, though Qt presses none of the page's on
// Return: "Save preset" clicked and its dialog closed, Return opens the dialog again; "EDID" reached
// with Tab, Return opens the EDID window.
TEST_F(SwitchingTest, ReturnPressesAButtonTheUserClickedOrReachedWithTab) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    activate();
    settle();
    QWidget *save = page().control(SwitchPage::SavePreset);
    waitForGate();
    UseDialogOpenedBy(save, [](SaveLoadDialog &dialog) {
        ClickAt(dialog.cancelButton(), dialog.cancelButton()->rect().center());
    });
    activate(); // as a desktop gives the window back the keyboard
    ASSERT_EQ(QApplication::focusWidget(), save);
    waitForGate();
    UseDialogOpenedBy([] { TypeKey(Qt::Key_Return); }, [](SaveLoadDialog &) {});
    activate();

    ASSERT_NO_FATAL_FAILURE(TabTo(page().control(SwitchPage::Edid)));
    waitForGate();
    typeKey(Qt::Key_Return);
    const EdidWindow *edidWindow = app->tools->edid().window();
    ASSERT_NE(edidWindow, nullptr);
    EXPECT_TRUE(edidWindow->isVisible());
}

// While "Switch UI" shows the port buttons, the crosspoint is hidden and the arrows leave its
// blocks alone; back on the crosspoint they turn it again.
TEST_F(SwitchingTest, ArrowKeysLeaveTheCrosspointPagesAloneWhileThePortButtonsShow) {
    startOnTcp(20, 20);
    ASSERT_TRUE(connectAndRead());
    activate();
    clickPage(SwitchPage::SwitchUi);
    ASSERT_EQ(context().gi_LayoutMode, LayoutMode::kIcons);
    // Every name is its port's label: the small buttons, the large ones, then the crosspoint again.
    for (int layouts = 0; context().gi_LayoutMode != LayoutMode::kCrosspoint; ++layouts) {
        ASSERT_LT(layouts, LayoutMode::kCount);
        ASSERT_TRUE(panel().isVisible());
        const int mode = context().gi_LayoutMode;
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            waitForGate();
            typeKey(key);
            const std::string typed =
                "layout " + std::to_string(mode) + ", key " + QKeySequence(key).toString().toStdString();
            EXPECT_EQ(std::pair(context().gi_InputPage, context().gi_OutputPage), std::pair(0, 0)) << typed;
            EXPECT_EQ(window().currentPage(), MatrixTab::Switch) << typed;
        }
        clickPage(SwitchPage::SwitchUi);
    }
    waitForGate();
    typeKey(Qt::Key_Right);
    EXPECT_EQ(context().gi_InputPage, 1);
}

TEST_F(SwitchingTest, PagesWrapAndARouteOnAnotherPageWaitsForItsPage) {
    startOnTcp(20, 20);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(16); }, 5000));
    for (int id : {SwitchPage::ScrollNote, SwitchPage::PreviousOutputPage, SwitchPage::NextInputPage})
        EXPECT_TRUE(page().control(id)->isVisible()) << id;
    // Each paging button shows the arrow of the key that turns the same pages.
    for (const auto &[id, arrow] : {std::pair{SwitchPage::PreviousOutputPage, QStyle::SP_ArrowUp},
                                    std::pair{SwitchPage::NextOutputPage, QStyle::SP_ArrowDown},
                                    std::pair{SwitchPage::PreviousInputPage, QStyle::SP_ArrowLeft},
                                    std::pair{SwitchPage::NextInputPage, QStyle::SP_ArrowRight}}) {
        auto *button = qobject_cast<QPushButton *>(page().control(id));
        ASSERT_NE(button, nullptr);
        const QSize size = button->iconSize();
        EXPECT_EQ(button->icon().pixmap(size).toImage(),
                  button->style()->standardIcon(arrow).pixmap(size).toImage())
            << "button " << id;
    }

    clickPage(SwitchPage::NextOutputPage);
    EXPECT_EQ(context().gi_OutputPage, 1);
    EXPECT_EQ(view().header(3).output, 19);
    EXPECT_TRUE(view().header(3).window->isVisible());
    EXPECT_FALSE(view().header(4).window->isVisible()) << "outputs 21 to 32 do not exist";
    EXPECT_FALSE(view().gridCell(4, 0).window->isVisible());
    EXPECT_TRUE(litCells().isEmpty()) << "outputs 17 to 20 take inputs of the second input page";
    clickPage(SwitchPage::NextInputPage);
    EXPECT_EQ(litCells(), Diagonal(4));

    clickPage(SwitchPage::NextOutputPage);
    EXPECT_EQ(context().gi_OutputPage, 0) << "forward from the last page wraps to the first";
    clickPage(SwitchPage::PreviousOutputPage);
    EXPECT_EQ(context().gi_OutputPage, 1) << "back from the first page wraps to the last";

    // Output 2 is on the page not shown: its route is kept for later, no cell changes.
    fake.send(FakeMatrix::frame(0x01, QByteArray::fromHex("1101")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return context().records.output(1)->routedInput == 17; }, 5000));
    EXPECT_EQ(litCells(), Diagonal(4));
    clickPage(SwitchPage::PreviousOutputPage);
    EXPECT_TRUE(view().gridCell(1, 1).lit) << "input 18 on the second input page";

    // The wheel pages the outputs, with Ctrl the inputs.
    const auto turn = [this](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent wheel(
            QPointF(5, 5), QPointF(5, 5), {}, {0, delta}, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&page(), &wheel);
    };
    turn(-120, Qt::NoModifier);
    EXPECT_EQ(context().gi_OutputPage, 1);
    turn(120, Qt::ControlModifier);
    EXPECT_EQ(context().gi_InputPage, 0);
}

// Wheel notches over "All Outputs to", a list the user has not chosen, turn the crosspoint's pages
// as over the page (the outputs beyond 16 outputs, else the inputs) and send nothing; once an
// input is chosen in the list, a notch over it chooses the next input for every output.
class WheelOverAllOutputsTo : public SwitchingTest, public ::testing::WithParamInterface<int> {};

TEST_P(WheelOverAllOutputsTo, TurnsThePagesUntilTheListIsChosen) {
    const int ports = GetParam();
    startOnTcp(ports, ports);
    ASSERT_TRUE(connectAndRead());
    activate();
    auto *list = qobject_cast<QComboBox *>(page().control(SwitchPage::InputList));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->hasFocus());
    settle();
    const int before = int(fake.received().size());
    TurnWheel(list, list->rect().center(), 3);
    sync();
    EXPECT_EQ(receivedSince(before), QList<QByteArray>{});
    EXPECT_EQ(list->currentText(), "Input 1");
    EXPECT_FALSE(list->hasFocus());
    EXPECT_EQ(context().gi_OutputPage, ports > Crosspoint::kPageSize ? 1 : 0) << "three pages turned";

    ChooseListEntry(list, "Input 2");
    ASSERT_TRUE(received(FakeMatrix::frame(0x01, QByteArray::fromHex("01ff"))));
    TurnWheel(list, list->rect().center(), 1);
    EXPECT_EQ(list->currentText(), "Input 3");
    EXPECT_TRUE(received(FakeMatrix::frame(0x01, QByteArray::fromHex("02ff"))));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WheelOverAllOutputsTo, ::testing::Values(16, 24));

TEST_F(SwitchingTest, AnEightByEightDeviceShowsNoPagingAndNoAudioControls) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    for (int id : std::initializer_list<int>{SwitchPage::ScrollNote,
                                             SwitchPage::PreviousOutputPage,
                                             SwitchPage::NextOutputPage,
                                             SwitchPage::PreviousInputPage,
                                             SwitchPage::NextInputPage,
                                             SwitchPage::AudioFollowsVideo,
                                             SwitchPage::ControlTheAudio,
                                             SwitchPage::RoutingModeWord,
                                             SwitchPage::FactoryReset})
        EXPECT_FALSE(page().control(id)->isVisible()) << id;
    // The eight rows and columns and their headers show, nothing beyond them.
    const auto shown = [](const CrosspointCell &cell) { return cell.window && cell.window->isVisible(); };
    EXPECT_TRUE(shown(view().gridCell(7, 7)));
    EXPECT_FALSE(shown(view().gridCell(0, 8)));
    EXPECT_FALSE(shown(view().gridCell(8, 0)));
    int shownCells = 0;
    for (const CrosspointCellButton *cell : view().findChildren<CrosspointCellButton *>())
        shownCells += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(shownCells, 8 * 8 + 2 * 8) << "cells and headers";
    EXPECT_EQ(view().size(), QSize(8 * 56 + 143, 8 * 24 + 45));
}

// ---- audio mode ---------------------------------------------------------------------------------

TEST_F(SwitchingTest, AFourByFourDeviceLetsAudioBeRoutedOnItsOwn) {
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    QWidget *follows = page().control(SwitchPage::AudioFollowsVideo);
    QWidget *control = page().control(SwitchPage::ControlTheAudio);
    const auto *word = qobject_cast<QLabel *>(page().control(SwitchPage::RoutingModeWord));
    ASSERT_TRUE(QTest::qWaitFor([&] { return follows->isVisible(); }, 5000));
    EXPECT_FALSE(control->isVisible());

    click(follows); // unchecked: audio no longer follows video
    // 0xC6 takes a checksum one above the plain rule.
    EXPECT_TRUE(received(QByteArray::fromHex("7b7bc60101b97d7d")));
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(word->isVisible());
    EXPECT_EQ(word->text().trimmed(), "Video");

    click(control);
    EXPECT_TRUE(app->state.gb_AudioControl);
    EXPECT_EQ(word->text(), "    Audio control");
    clickCell(1, 2);
    EXPECT_TRUE(received(FakeMatrix::frame(0xD3, QByteArray::fromHex("0202")))) << "audio routes use 0xD3";

    click(follows);
    EXPECT_TRUE(received(QByteArray::fromHex("7b7bc60100b87d7d")));
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(app->state.gb_AudioControl);
    EXPECT_FALSE(word->isVisible());
}

// ---- link type and "All outputs to" -------------------------------------------------------------

TEST_F(SwitchingTest, ChoosingTheConnectedLinkAgainReadsTheDeviceAtOnce) {
    startOnTcp(8, 8);
    const auto chooseInput = [this](int index) {
        auto *inputs = qobject_cast<QComboBox *>(page().control(SwitchPage::InputList));
        inputs->setCurrentIndex(index);
        emit inputs->activated(index);
    };
    ASSERT_TRUE(connectAndRead()); // the first identification builds the pages again
    chooseInput(2);
    EXPECT_TRUE(received(FakeMatrix::frame(0x01, QByteArray::fromHex("02ff")))) << "input 3 to all outputs";

    clickPage(SwitchPage::Rs232);
    EXPECT_EQ(app->store.userData.matrix_info.ctrl_mode, 0);
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Connect)), "Disconnected");
    EXPECT_TRUE(page().control(SwitchPage::FindViaRs232)->isVisible());
    EXPECT_FALSE(page().control(SwitchPage::FindViaLan)->isVisible());
    EXPECT_TRUE(page().control(SwitchPage::ComPortList)->isEnabled());
    EXPECT_TRUE(litCells().isEmpty());

    const int reads = int(fake.receivedCommands().count(0x95));
    clickPage(SwitchPage::Network);
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Connect)), "Connected");
    EXPECT_FALSE(page().control(SwitchPage::ComPortList)->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.receivedCommands().count(0x95) == reads + 1; }, 5000));
    QList<QPair<int, int>> input3Everywhere;
    for (int output = 0; output < 8; ++output)
        input3Everywhere << qMakePair(output, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return litCells() == input3Everywhere; }, 5000))
        << "the device kept input 3 on every output";
}

// A click on an option button's mark chooses that link type, in either language: no neighbour's box
// lies over the mark, at the left edge of "RS-232" or of "Network".
TEST_F(SwitchingTest, AClickOnTheMarkOfALinkTypeChoosesIt) {
    installShippedLanguages();
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    for (const char *language : {"Русский", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(QString::fromUtf8(language)));
        auto *rs232 = qobject_cast<QRadioButton *>(page().control(SwitchPage::Rs232));
        auto *network = qobject_cast<QRadioButton *>(page().control(SwitchPage::Network));
        ASSERT_TRUE(rs232 && network);
        ASSERT_TRUE(network->isChecked());
        waitForGate();
        ClickAt(rs232, QPoint(3, rs232->height() / 2));
        EXPECT_TRUE(rs232->isChecked());
        EXPECT_EQ(app->store.userData.matrix_info.ctrl_mode, 0);
        EXPECT_TRUE(page().control(SwitchPage::FindViaRs232)->isVisible());

        waitForGate();
        ClickAt(network, QPoint(3, network->height() / 2));
        EXPECT_TRUE(network->isChecked());
        EXPECT_EQ(app->store.userData.matrix_info.ctrl_mode, 1);
    }
}

TEST_F(SwitchingTest, ConnectAgainClosesTheNetworkLinkAndDarkensTheView) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(8); }, 5000));
    const auto reads = [this] { return fake.receivedCommands().count(0x95); };
    const auto readsBefore = reads();
    clickPage(SwitchPage::Connect);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ButtonText(page().control(SwitchPage::Connect)) == "Disconnected"; }, 5000));
    EXPECT_TRUE(litCells().isEmpty());
    EXPECT_FALSE(app->state.gb_DeviceIdentified);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->links.isNetworkOpen()) << "a closed link sends nothing";
    EXPECT_EQ(reads(), readsBefore) << "closing reads nothing";
}

// The size read over a link is that device's: once the link closes (the device went away) or the
// user chooses the other link type, it is not known until a read-all reads it again, for the device
// on the line may now be another.  Here an 8 x 8 one: a click on the crosspoint, still drawn for the
// 16 x 16 device, switches no output of it but the one clicked (a route built for 16 outputs carries
// the output as a number, which the 8 x 8 device takes as a mask: output 4 would switch 1 and 2).
class SizeOfTheLastLink : public SwitchingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SizeOfTheLastLink, IsNotTakenForTheNextDevices) {
    const bool deviceGone = GetParam();
    FakeMatrix serial; // the device on the serial line
    serial.setMatrixSize(8, 8);
    PinnedPort pin(serial.startPty());
    startOnTcp(16, 16, "g_wcsCOMPort_Last=COM7\r\ng_iIndex_BaudRate=8\r\n");
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page().statusBox()->toPlainText().contains("Reading: All Information"); }, 15000));
    FakeMatrix &next = deviceGone ? fake : serial;
    if (deviceGone) {
        fake.setMatrixSize(8, 8); // the device that answers the next connection
        fake.hangUp();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return ButtonText(page().control(SwitchPage::Connect)) == "Disconnected"; }, 5000));
    } else {
        clickPage(SwitchPage::Rs232);
    }
    const auto routes = [&] {
        QList<int> inputs;
        for (int output = 0; output < 8; ++output)
            inputs << next.device().route(output);
        return inputs;
    };
    const QList<int> before = routes();
    clickCell(3, 4);
    (void)QTest::qWaitFor([&] { return routes() != before; }, 3000); // a route that goes out is there by then
    const QList<int> after = routes();
    for (int output = 0; output < 8; ++output) {
        if (output != 3) {
            EXPECT_EQ(after[output], before[output]) << "output " << output + 1;
        }
    }
    EXPECT_TRUE(after[3] == before[3] || after[3] == 4) << "output 4 shows input " << after[3] + 1;
    endProgram(); // before the serial device goes
}

INSTANTIATE_TEST_SUITE_P(Link, SizeOfTheLastLink, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "DeviceGone" : "OtherLinkTypeChosen");
});

// ---- language change and factory reset ----------------------------------------------------------

TEST_F(SwitchingTest, ALanguageChangeRelabelsDefaultNamesAndKeepsTheUsersOwn) {
    QFile language(programFile(QStringLiteral("Language-Deutsch.ini")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Matrix-Ctrl]\r\nString_Output=Ausgang\r\nString_Input=Eingang\r\n"
                   "String_Connected=Verbunden\r\nString_Disconnected=Getrennt\r\n");
    language.close();
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    QLineEdit *edit = view().nameEdit(1);
    edit->selectAll();
    QTest::keyClicks(edit, "Stage");
    activate();
    auto *allOutputsTo = qobject_cast<QComboBox *>(page().control(SwitchPage::InputList));
    ChooseListEntry(allOutputsTo, "Input 3");
    const QByteArray allToInput3 = FakeMatrix::frame(0x01, QByteArray::fromHex("02ff"));
    ASSERT_TRUE(received(allToInput3));

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    EXPECT_EQ(allOutputsTo->currentText(), "Eingang 3") << "the input the user sent every output to";
    sync();
    EXPECT_EQ(fake.received().count(allToInput3), 1) << "the language sends no route";
    EXPECT_EQ(context().records.output(0)->name, "Ausgang 1");
    EXPECT_EQ(context().records.output(1)->name, "Stage");
    EXPECT_EQ(context().records.input(7)->name, "Eingang 8");
    EXPECT_EQ(view().nameEdit(0)->text(), "Ausgang 1");
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Connect)), "Verbunden");
    EXPECT_EQ(qobject_cast<QComboBox *>(page().control(SwitchPage::InputList))->itemText(0), "Eingang 1");
    EXPECT_EQ(qobject_cast<QLabel *>(page().control(SwitchPage::TitleLabel))->text(),
              "Veltaro Matrix v" + app->gui.versionText);
    EXPECT_EQ(page().statusBox()->toPlainText(), "") << "the status text starts afresh";
}

TEST_F(SwitchingTest, TheShippedRussianLanguageIsListedAndRelabelsTheSwitchPage) {
    installShippedLanguages();
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    ASSERT_GE(window().languageCombo()->findText(QStringLiteral("Русский")), 0)
        << "listed beside the English file the program wrote";
    ASSERT_GE(window().languageCombo()->findText(QStringLiteral("English")), 0);

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    EXPECT_EQ(app->store.userData.CurrentLanguage, QStringLiteral("Русский"));
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Connect)), QStringLiteral("Подключено"));
    EXPECT_EQ(qobject_cast<QComboBox *>(page().control(SwitchPage::InputList))->itemText(0),
              QStringLiteral("Вход 1"));
    EXPECT_EQ(context().records.output(7)->name, QStringLiteral("Выход 8"));
    EXPECT_EQ(tabs().first(), QStringLiteral("Коммутация"));
    EXPECT_EQ(ButtonText(page().control(SwitchPage::Edid)), QStringLiteral("EDID"));

    // Every text of the built-in table has a Russian text of its own: none falls back to English.
    QFile file(QStringLiteral(VELTARO_MATRIX_DATA_DIR "/Language-Русский.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString shipped = QString::fromUtf8(file.readAll());
    LanguageTable english(app->store.language.definition());
    QStringList untranslated;
    for (const IniSection &section : english.sections())
        for (const IniKey &key : section.textKeys)
            if (!shipped.contains(QRegularExpression(
                    QStringLiteral("\\n%1=\\S").arg(QRegularExpression::escape(key.name)))))
                untranslated << key.name;
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SwitchingTest, TheFactoryResetNeedsAYesAndForgetsTheDevicesState) {
    startOnTcp(8, 8);
    page().Command(SwitchPage::FactoryReset, SwitchPage::kFromProgram);
    EXPECT_TRUE(dialogs.requests().isEmpty()) << "no device identified: nothing happens";

    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return litCells() == Diagonal(8); }, 5000));
    dialogs.answerMsgBox(Forms::MsgAnswer::No);
    waitForGate();
    page().Command(SwitchPage::FactoryReset, SwitchPage::kFromProgram);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Are you sure to reset?");
    EXPECT_EQ(litCells(), Diagonal(8));

    dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
    waitForGate();
    page().Command(SwitchPage::FactoryReset, SwitchPage::kFromProgram);
    EXPECT_TRUE(received(QByteArray::fromHex("7b7baa0201019e7d7d")));
    EXPECT_TRUE(app->state.gb_FactoryResetPending);
    EXPECT_TRUE(litCells().isEmpty());
}

} // namespace

// ---- the serial port chosen at start -------------------------------------------------------------

struct StoredPortCase {
    const char *name;
    const char *stored; ///< g_wcsCOMPort_Last of config.ini
    const char *chosen; ///< nullptr: the last port the machine lists (COM7, or a port of its own)
};

class StoredPort : public SwitchingTest, public ::testing::WithParamInterface<StoredPortCase> {};

TEST_P(StoredPort, ThePortUsedLastIsChosenElseTheLastTheMachineLists) {
    const StoredPortCase &c = GetParam();
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.isOpen() && second.isOpen());
    qputenv(SerialPortList::kPinsVariable,
            "COM3=" + first.slavePath().toUtf8() + ",COM7=" + second.slavePath().toUtf8());
    writeConfig(QByteArray("g_AppAutoConnectFlag=0\r\n") +
                (*c.stored ? QByteArray("g_wcsCOMPort_Last=") + c.stored + "\r\n" : QByteArray()));
    start();
    qunsetenv(SerialPortList::kPinsVariable);
    const auto *ports = qobject_cast<QComboBox *>(page().control(SwitchPage::ComPortList));
    ASSERT_NE(ports, nullptr);
    ASSERT_LT(ports->findText("COM3"), ports->findText("COM7"));
    EXPECT_EQ(ports->currentText(),
              c.chosen ? QString::fromLatin1(c.chosen) : ports->itemText(ports->count() - 1));
    EXPECT_EQ(context().selectedComPort, ports->currentText());
    EXPECT_EQ(app->store.userData.matrix_info.ctrl_mode, 1) << "the network link is the link chosen first";
}

INSTANTIATE_TEST_SUITE_P(FirstStart,
                         StoredPort,
                         ::testing::Values(StoredPortCase{"NoneStored", "", nullptr},
                                           StoredPortCase{"StoredOneGone", "COM9", nullptr},
                                           StoredPortCase{"StoredOnePresent", "COM3", "COM3"}),
                         [](const auto &info) { return std::string(info.param.name); });
