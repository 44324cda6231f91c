// What the running program does while the device's size is not known, against the fake matrix over
// loopback TCP.  A matrix route frame carries its output as a bit on a matrix of up to 8 outputs and
// as a number on a larger one, so a route built for another size switches another output.  On a
// closed link a route the user starts opens the link, as any command does, and goes out once the
// size is read, in that size's form, or is refused with a box when the size read fails or the device
// lacks a port it names.  On the open link every route the user starts sends nothing and says why,
// and the size is read again, once.  What needs the size besides ("Switch UI", the presets, "EDID")
// says why it does nothing, and a list shows no choice that was not carried out.
#include "matrix/tests/switching_test_support.h"

#include "matrix/advanced_switching_page.h"
#include "matrix/video_wall_page.h"
#include "matrix/video_wall_seams.h"

#include "switcher/link/frame_codec.h"
#include "switcher/tests/save_load_dialog_input.h"
#include "switcher/wall/save_load_dialog.h"
#include "switcher/wall/wall_canvas.h"

#include "testkit/fake_matrix_device.h"
#include "testkit/user_input.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTreeWidget>

#include <atomic>

namespace {

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

const QString kNotKnown =
    "The matrix size is not known yet, so nothing was switched: a route sent for a matrix "
    "of another size could switch another output.";
const QString kNotConfirmed =
    "The matrix size shown (16 x 16) was read earlier and the device has not confirmed "
    "it since, so nothing was switched: a route sent for a matrix of another size could "
    "switch another output.";
const QString kBeingRead = "The size is being read; try again once the status box shows it.";
const QString kConnect = "Connect to the device to read its size.";

class SizeUnknownTest : public SwitchingTest {
  public:
    enum class Size { Answered, Withheld, Refused };

    // What the table's actions use.
    using SwitchingTest::click;
    using SwitchingTest::clickCell;
    using SwitchingTest::clickPage;
    using SwitchingTest::context;
    using SwitchingTest::page;
    using SwitchingTest::panel;
    using SwitchingTest::portInfo;

    /// The fake answers its size request as told, everything else as the device does.
    void SetUp() override {
        fake.setAnswerer([this](const QByteArray &frame) -> QList<QByteArray> {
            if (FrameCommand(frame) == 0x95 && m_size != Size::Answered) {
                if (m_size == Size::Withheld)
                    return {};
                return {FakeMatrix::frame(0xFF, Hex("009501"))}; // the device's error answer
            }
            return fake.device().answer(frame).value_or(QList<QByteArray>());
        });
    }
    void answerSize(Size size) { m_size = size; }

    QString status() { return page().statusBox()->toPlainText(); }
    /// Waits for the read-all's closing line.
    bool readAllEnded(const char *outcome, int timeoutMs = 15000) {
        return QTest::qWaitFor(
            [&] { return status().contains(QStringLiteral("All Information %1!").arg(outcome)); }, timeoutMs);
    }
    /// The input each output of the device takes.
    QList<int> deviceRoutes(int outputs = 16) {
        QList<int> routes;
        for (int output = 0; output < outputs; ++output)
            routes << fake.device().route(output);
        return routes;
    }
    qsizetype routeFrames() const { return framesOf(0x01).size() + framesOf(0x94).size(); }

    /// The device read in full, then the link closed and opened again from the Switch page, the
    /// device refusing its size this time: the window shows the size it read before.
    void reconnectWithoutTheSize() {
        answerSize(Size::Refused);
        ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
        clickPage(SwitchPage::Connect);
        ASSERT_FALSE(app->links.isNetworkOpen());
        clickPage(SwitchPage::Connect);
        ASSERT_TRUE(readAllEnded("failed")) << status().toStdString();
        ASSERT_FALSE(app->state.sizeKnown);
    }

    // ---- the Video Wall page ----
    VideoWallPage &wallPage() { return *dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall)); }
    VideoWall &wall() { return app->videoWall->wall(); }
    /// The Video Wall tab, and "Set" for a wall of rows x columns screens, the question answered Yes.
    void buildWall(int rows, int columns) {
        ASSERT_TRUE(window().selectPage(MatrixTab::Wall));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wallPage()));
        qobject_cast<QSlider *>(wallPage().control(VideoWallPage::RowsBar))->setValue(rows);
        qobject_cast<QSlider *>(wallPage().control(VideoWallPage::ColumnsBar))->setValue(columns);
        qobject_cast<QSlider *>(wallPage().control(VideoWallPage::AvailableBar))->setValue(rows * columns);
        dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
        click(wallPage().control(VideoWallPage::Build));
        ASSERT_EQ(wall().panelCount(), rows * columns);
    }
    /// A right click on a screen, and the entry of the menu's submenu chosen.
    void chooseScreenMenuEntry(int panel, const QString &submenu, const QString &entry) {
        ASSERT_TRUE(window().selectPage(MatrixTab::Wall));
        const PanelRecord &p = wall().panels()[std::size_t(panel)];
        QTest::mouseClick(wallPage().canvas(),
                          Qt::RightButton,
                          Qt::NoModifier,
                          {(p.cellLeft + p.cellRight) / 2, (p.cellTop + p.cellBottom) / 2});
        QMenu *menu = wallPage().contextMenu();
        ASSERT_NE(menu, nullptr);
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->menu() && a->text() == submenu)
                for (QAction *item : a->menu()->actions())
                    if (item->text() == entry)
                        chosen = item;
        ASSERT_NE(chosen, nullptr) << entry.toStdString();
        menu->close();
        chosen->trigger();
    }
    /// The wall page's "Save Layout" or "Load Layout": the dialog's first slot.
    void useLayout(bool save) {
        ASSERT_TRUE(window().selectPage(MatrixTab::Wall));
        UseDialogOpenedBy(wallPage().control(save ? VideoWallPage::SaveLayout : VideoWallPage::LoadLayout),
                          [save](SaveLoadDialog &dialog) {
                              if (save) {
                                  SaveUnderName(
                                      dialog, dialog.idList()->itemText(0), QStringLiteral("Lobby"));
                                  return;
                              }
                              ChooseListEntry(dialog.idList(), dialog.idList()->itemText(0));
                              ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center());
                          });
    }

    // ---- the Advanced Switching page ----
    AdvancedSwitchingPage &advanced() {
        return *dynamic_cast<AdvancedSwitchingPage *>(app->page(MatrixWindow::AdvancedSwitching));
    }
    /// Output 1 switched in turn to input 4, checked for the loop.
    void setUpLoop() {
        const auto select = [](QTreeWidget *list, int port) {
            list->clearSelection();
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                list->topLevelItem(r)->setSelected(AdvancedSwitchingPage::rowPort(list->topLevelItem(r)) ==
                                                   port);
        };
        select(advanced().inputList(), 3);
        select(advanced().outputList(), 0);
        qobject_cast<QAbstractButton *>(advanced().control(AdvancedSwitchingPage::Assign))->click();
        advanced().outputList()->selectedItems().constFirst()->setCheckState(0, Qt::Checked);
    }

    using SwitchingTest::fake;

  private:
    std::atomic<Size> m_size{Size::Answered};
};

// ---- every route the user starts, on the open link without the size -----------------------------

struct RouteAction {
    const char *name;
    void (*prepare)(SizeUnknownTest &t); ///< on the device read in full
    void (*act)(SizeUnknownTest &t);     ///< on the link opened again, the size not read
};

class RouteWithoutTheSize : public SizeUnknownTest, public ::testing::WithParamInterface<RouteAction> {};

// Each route the user starts, on a 16 x 16 device read once whose size answer was then lost: no route
// frame goes out and no output of the device changes; a box says the size shown is not confirmed, and
// the size is read again; once it is read, nothing of the refused route goes out after it.
TEST_P(RouteWithoutTheSize, SendsNoRouteAndSaysWhy) {
    const RouteAction &c = GetParam();
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    settle();
    c.prepare(*this);
    ASSERT_NO_FATAL_FAILURE(reconnectWithoutTheSize());
    const QList<int> before = deviceRoutes();
    const qsizetype frames = routeFrames();
    const qsizetype reads = fake.receivedCommands().count(0x95);
    const qsizetype boxes = dialogTexts().size();

    answerSize(Size::Answered);
    c.act(*this);
    EXPECT_EQ(dialogTexts().mid(boxes), QStringList{kNotConfirmed + " " + kBeingRead});
    EXPECT_TRUE(readAllEnded("Succeeded")) << status().toStdString();
    settle();
    EXPECT_EQ(fake.receivedCommands().count(0x95), reads + 1) << "the size is read again";
    EXPECT_EQ(routeFrames(), frames) << "no route went out";
    EXPECT_EQ(deviceRoutes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Actions,
    RouteWithoutTheSize,
    ::testing::Values(
        RouteAction{
            "CrosspointCell", [](SizeUnknownTest &) {}, [](SizeUnknownTest &t) { t.clickCell(3, 4); }},
        RouteAction{"PortPanelSwitch",
                    [](SizeUnknownTest &t) { t.clickPage(SwitchPage::SwitchUi); },
                    [](SizeUnknownTest &t) {
                        PortRecords &records = t.context().records;
                        t.click(t.panel().button(records.indexOf(false, 2)));
                        t.click(t.panel().button(records.indexOf(true, 4)));
                        t.click(t.portInfo().control(PortInfoWindow::SwitchButton));
                    }},
        RouteAction{"AllOutputsTo",
                    [](SizeUnknownTest &) {},
                    [](SizeUnknownTest &t) {
                        ChooseListEntry(qobject_cast<QComboBox *>(t.page().control(SwitchPage::InputList)),
                                        "Input 5");
                    }},
        RouteAction{"VideoWallScreen",
                    [](SizeUnknownTest &t) { t.buildWall(4, 4); },
                    [](SizeUnknownTest &t) { t.chooseScreenMenuEntry(2, "Input Select", "Input 5"); }},
        RouteAction{"LayoutFile",
                    [](SizeUnknownTest &t) {
                        t.buildWall(2, 2);
                        // The device reports input 10 on the wall's outputs: the layout saved keeps it.
                        t.fake.send(FakeMatrix::frame(
                            0x11, Hex("09090909") + Hex("040506070809") + Hex("0a0b0c0d0e0f")));
                        ASSERT_TRUE(QTest::qWaitFor(
                            [&] { return t.context().records.output(3)->routedInput == 9; }, 5000));
                        t.useLayout(true);
                    },
                    [](SizeUnknownTest &t) { t.useLayout(false); }},
        RouteAction{
            "SwitchingLoop",
            [](SizeUnknownTest &t) { t.setUpLoop(); },
            [](SizeUnknownTest &t) {
                qobject_cast<QAbstractButton *>(t.advanced().control(AdvancedSwitchingPage::Start))->click();
            }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- a route on a closed link -------------------------------------------------------------------

// Before the link is open the view shows 8 x 8, whose routes carry the output as a bit; the device
// has 16 outputs.  A click opens the link, the size is read first, and the route goes out in the
// 16-output form for the output clicked: output 4 takes input 5, that output alone.
TEST_F(SizeUnknownTest, AClickOnAClosedLinkConnectsAndSwitchesTheOutputClicked) {
    startOnTcp(16, 16);
    QList<int> expected = deviceRoutes();
    clickCell(3, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !framesOf(0x01).isEmpty(); }, 10000)) << status().toStdString();
    EXPECT_EQ(fake.receivedCommands().first(), 0x95) << "the size is read first";
    EXPECT_EQ(framesOf(0x01), QList<QByteArray>{FakeMatrix::frame(0x01, Hex("0403"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().gridCell(3, 4).lit; }, 5000));
    expected = QList<int>(16);
    for (int output = 0; output < 16; ++output)
        expected[output] = output == 3 ? 4 : output;
    EXPECT_EQ(deviceRoutes(), expected);
    EXPECT_TRUE(dialogTexts().isEmpty()) << dialogTexts().join('|').toStdString();
}

struct RefusedCase {
    const char *name;
    int size;          ///< the device's outputs and inputs
    bool sizeWithheld; ///< the device never answers its size
    int row;           ///< the cell clicked on the 8 x 8 view shown before the link opened
    int column;
    const char *box;
};

class RefusedOnceRead : public SizeUnknownTest, public ::testing::WithParamInterface<RefusedCase> {};

// The route a click on a closed link started waits for the size: when the read-all ends without it,
// or the device lacks the output or input clicked, a box says so and no route goes out.
TEST_P(RefusedOnceRead, SendsNoRouteAndSaysWhy) {
    const RefusedCase &c = GetParam();
    if (c.sizeWithheld)
        answerSize(Size::Withheld);
    startOnTcp(c.size, c.size);
    const QList<int> before = deviceRoutes(c.size);
    clickCell(c.row, c.column);
    EXPECT_TRUE(dialogTexts().isEmpty()) << "the route waits";
    ASSERT_TRUE(readAllEnded(c.sizeWithheld ? "failed" : "Succeeded")) << status().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogTexts().isEmpty(); }, 2000));
    EXPECT_EQ(dialogTexts(), QStringList{QString::fromUtf8(c.box)});
    if (!c.sizeWithheld)
        settle();
    EXPECT_EQ(routeFrames(), 0);
    EXPECT_EQ(deviceRoutes(c.size), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RefusedOnceRead,
    ::testing::Values(
        RefusedCase{"SizeNeverRead",
                    16,
                    true,
                    3,
                    4,
                    "The matrix size could not be read, so nothing was switched; the status box names what "
                    "failed."},
        RefusedCase{
            "OutputTheDeviceLacks", 4, false, 6, 1, "The device has no output 7, so nothing was switched."},
        RefusedCase{
            "InputTheDeviceLacks", 4, false, 1, 5, "The device has no input 6, so nothing was switched."},
        // The first port past the device's last.
        RefusedCase{
            "OutputJustPastTheLast", 4, false, 4, 1, "The device has no output 5, so nothing was switched."},
        RefusedCase{
            "InputJustPastTheLast", 4, false, 1, 4, "The device has no input 5, so nothing was switched."}),
    [](const auto &info) { return std::string(info.param.name); });

// A click while the connection's read-all runs starts no second read-all: neither one at once after
// "Connect", nor one later while the size is on its way.
TEST_F(SizeUnknownTest, AClickWhileTheReadAllRunsStartsNoSecondOne) {
    startOnTcp(16, 16);
    fake.pauseInsideReplies(1500, 0x95); // the size comes slowly
    clickPage(SwitchPage::Connect);
    clickCell(3, 4); // before the program took the read-all's start
    QCoreApplication::processEvents();
    ASSERT_TRUE(app->dispatcher.readAllRunning());
    clickCell(3, 5);
    EXPECT_EQ(dialogTexts(), QStringList({kNotKnown + " " + kBeingRead, kNotKnown + " " + kBeingRead}));
    ASSERT_TRUE(readAllEnded("Succeeded")) << status().toStdString();
    settle();
    EXPECT_EQ(fake.receivedCommands().count(0x95), 1);
    EXPECT_EQ(routeFrames(), 0);
}

// ---- "All Outputs to" ---------------------------------------------------------------------------

// The list shows the input every output was sent to, never a choice that was not carried out: refused
// on the open link without the size it goes back to the input sent before; chosen on a closed link it
// goes back while the route waits, and shows once the route went out.
TEST_F(SizeUnknownTest, AllOutputsToShowsOnlyAnInputItSent) {
    startOnTcp(16, 16);
    // The page is laid out anew for the device's size: the list is looked up each time.
    const auto list = [this] { return qobject_cast<QComboBox *>(page().control(SwitchPage::InputList)); };
    ChooseListEntry(list(), "Input 5");
    EXPECT_EQ(list()->currentText(), "Input 1") << "the route waits for the size";
    ASSERT_TRUE(received(FakeMatrix::frame(0x01, Hex("04ff"))));
    EXPECT_EQ(list()->currentText(), "Input 5");
    EXPECT_TRUE(dialogTexts().isEmpty());
    settle();

    ASSERT_NO_FATAL_FAILURE(reconnectWithoutTheSize());
    QString behindTheBox;
    dialogs.whileShown([&](const Forms::DialogRequest &) { behindTheBox = list()->currentText(); });
    ChooseListEntry(list(), "Input 7");
    EXPECT_EQ(dialogTexts(), QStringList{kNotConfirmed + " " + kBeingRead});
    dialogs.whileShown({});
    EXPECT_EQ(behindTheBox, "Input 5") << "the box saying nothing was switched shows over the input sent";
    EXPECT_EQ(list()->currentText(), "Input 5");
    EXPECT_FALSE(fake.received().contains(FakeMatrix::frame(0x01, Hex("06ff"))));
}

// ---- what else needs the size -------------------------------------------------------------------

// Before any size is known "Switch UI", "Save preset", "Recall preset" and "EDID" do nothing and say
// why: on a closed link the box asks to connect; on the open link the size is being read.
TEST_F(SizeUnknownTest, WhatNeedsTheSizeSaysWhyBeforeAnySizeIsKnown) {
    const QString view =
        "The matrix size is not known yet, so the view was not switched: the port buttons are "
        "laid out for the device's size.";
    const QString presets =
        "The matrix size is not known yet, so the presets were not shown: the device tells "
        "how many presets it keeps with its size.";
    const QString edid = "The matrix size is not known yet, so the EDID window was not opened: it lists "
                         "the device's inputs and outputs.";
    answerSize(Size::Withheld);
    startOnTcp(16, 16);
    for (int id : {int(SwitchPage::SwitchUi),
                   int(SwitchPage::SavePreset),
                   int(SwitchPage::RecallPreset),
                   int(SwitchPage::Edid)})
        clickPage(id);
    EXPECT_EQ(dialogTexts(),
              QStringList({view + " " + kConnect,
                           presets + " " + kConnect,
                           presets + " " + kConnect,
                           edid + " " + kConnect}));
    EXPECT_EQ(fake.receivedCount(), 0) << "the link stays closed";

    clickPage(SwitchPage::Connect);
    QCoreApplication::processEvents();
    clickPage(SwitchPage::SwitchUi);
    clickPage(SwitchPage::Edid);
    EXPECT_EQ(dialogTexts().mid(4), QStringList({view + " " + kBeingRead, edid + " " + kBeingRead}));
    EXPECT_EQ(context().gi_LayoutMode, LayoutMode::kCrosspoint);
    EXPECT_EQ(SaveLoadDialog::current(), nullptr);
    EXPECT_EQ(app->window(MatrixWindow::Edid), nullptr);
}

} // namespace
