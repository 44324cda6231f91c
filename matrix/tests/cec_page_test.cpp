// The CEC Control page against the fake matrix over loopback TCP: its rows, the id of every button,
// the frames each button sends (their CEC messages made by the kernel's own builders), the
// automatic power-on state, and a picture of the page.
#include "matrix/tests/switching_test_support.h"

#include "matrix/cec_page.h"

#include "switcher/toolkit/page_scroll_area.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>

#include <cstring>
#include <linux/cec-funcs.h>
#include <linux/cec.h>

namespace {

/// A CEC message from initiator to destination, completed by one of the kernel's builders.
template <typename Build> QByteArray CecMessage(int initiator, int destination, Build build) {
    cec_msg msg;
    cec_msg_init(&msg, std::uint8_t(initiator), std::uint8_t(destination));
    build(&msg);
    return QByteArray(reinterpret_cast<const char *>(msg.msg), int(msg.len));
}

QByteArray UserControl(std::uint8_t command) {
    return CecMessage(CEC_LOG_ADDR_PLAYBACK_1, CEC_LOG_ADDR_TV, [command](cec_msg *m) {
        cec_op_ui_command ui{};
        ui.ui_cmd = command;
        cec_msg_user_control_pressed(m, &ui);
    });
}

/// The frames of a row button: P (0: the port selector stays hidden), the port, the side byte, then
/// each CEC message.
QList<QByteArray> CecFrames(int port, bool input, const QList<QByteArray> &messages) {
    QList<QByteArray> frames;
    for (const QByteArray &m : messages) {
        QByteArray data;
        data.append(char(0)).append(char(port)).append(char(input ? 0x40 : 0x00)).append(m);
        frames << FakeMatrix::frame(0xD5, data);
    }
    return frames;
}

class CecPageTest : public SwitchingTest {
  protected:
    CecPage &cec() {
        auto *page = dynamic_cast<CecPage *>(app->page(MatrixWindow::Cec));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    QString stateText() { return qobject_cast<QLabel *>(cec().control(CecPage::AutoPowerState))->text(); }
    /// The CEC frames (0xD5, 0xD6) the fake received.
    QList<QByteArray> cecFrames() {
        QList<QByteArray> frames;
        for (const QByteArray &f : fake.received())
            if (std::uint8_t(f.at(2)) == 0xD5 || std::uint8_t(f.at(2)) == 0xD6)
                frames << f;
        return frames;
    }
    /// Presses a button and returns the CEC frames the fake received for it.
    QList<QByteArray> pressAndReceive(int id, int frames) {
        auto *button = qobject_cast<QAbstractButton *>(cec().control(id));
        if (!button)
            return {};
        const qsizetype before = cecFrames().size();
        button->click();
        if (!QTest::qWaitFor([&] { return cecFrames().size() >= before + frames; }, 5000))
            return {};
        return cecFrames().mid(before);
    }
};

TEST(CecButtons, IdsMapToRowsByArithmetic) {
    const struct {
        int id;
        CecButton button;
    } cases[] = {
        {7210, {true, 0, CecButton::PowerOn}},
        {7211, {true, 0, CecButton::PowerOff}},
        {7217, {true, 3, CecButton::PowerOff}},
        {7218, {false, 0, CecButton::PowerOn}},
        {7222, {false, 0, CecButton::Mute}},
        {7223, {false, 1, CecButton::PowerOn}},
        {7235, {false, 3, CecButton::VolumeUp}},
        {7237, {false, 3, CecButton::Mute}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CecPage::ButtonOf(c.id, 4, 4), c.button);
        EXPECT_EQ(CecPage::ButtonId(c.button, 4), c.id);
    }
    EXPECT_EQ(CecPage::ButtonOf(7209, 4, 4), std::nullopt);
    EXPECT_EQ(CecPage::ButtonOf(7238, 4, 4), std::nullopt);
}

TEST_F(CecPageTest, EveryButtonSendsTheKernelsCecMessageBehindPortAndSide) {
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    ASSERT_EQ(cec().rowCount(), 8);
    EXPECT_EQ(qobject_cast<QLabel *>(cec().control(CecPage::FirstRowLabel))->text(), "Input 1");
    EXPECT_EQ(qobject_cast<QLabel *>(cec().control(CecPage::FirstRowLabel + 7))->text(), "Output 4");

    const QByteArray streamPath =
        CecMessage(CEC_LOG_ADDR_TV, CEC_LOG_ADDR_TV, [](cec_msg *m) { cec_msg_set_stream_path(m, 0x3000); });
    const QByteArray broadcastStandby = CecMessage(CEC_LOG_ADDR_TV, CEC_LOG_ADDR_BROADCAST, cec_msg_standby);
    const QByteArray textViewOn = CecMessage(CEC_LOG_ADDR_TV, CEC_LOG_ADDR_TV, cec_msg_text_view_on);
    const QByteArray activeSource =
        CecMessage(CEC_LOG_ADDR_TV, CEC_LOG_ADDR_TV, [](cec_msg *m) { cec_msg_active_source(m, 0x2000); });
    const QByteArray standby = CecMessage(CEC_LOG_ADDR_TV, CEC_LOG_ADDR_TV, cec_msg_standby);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pressAndReceive(CecPage::ButtonId({true, i, CecButton::PowerOn}, 4), 1),
                  CecFrames(i, true, {streamPath}));
        EXPECT_EQ(pressAndReceive(CecPage::ButtonId({true, i, CecButton::PowerOff}, 4), 1),
                  CecFrames(i, true, {broadcastStandby}));
    }
    const struct {
        CecButton::Kind kind;
        QList<QByteArray> messages;
    } outputButtons[] = {
        {CecButton::PowerOn, {textViewOn, activeSource}},
        {CecButton::PowerOff, {standby}},
        {CecButton::VolumeUp, {UserControl(CEC_OP_UI_CMD_VOLUME_UP)}},
        {CecButton::VolumeDown, {UserControl(CEC_OP_UI_CMD_VOLUME_DOWN)}},
        {CecButton::Mute, {UserControl(CEC_OP_UI_CMD_MUTE)}},
    };
    for (int j = 0; j < 4; ++j)
        for (const auto &b : outputButtons) {
            SCOPED_TRACE(QStringLiteral("output %1 button %2").arg(j).arg(int(b.kind)).toStdString());
            EXPECT_EQ(pressAndReceive(CecPage::ButtonId({false, j, b.kind}, 4), int(b.messages.size())),
                      CecFrames(j, false, b.messages));
        }

    // Written out once by hand, as the device's manual gives them.
    EXPECT_EQ(pressAndReceive(7218, 2),
              QList<QByteArray>({FakeMatrix::frame(0xD5, QByteArray::fromHex("000000000D")),
                                 FakeMatrix::frame(0xD5, QByteArray::fromHex("0000000F822000"))}));
    EXPECT_EQ(pressAndReceive(7211, 1),
              QList<QByteArray>({FakeMatrix::frame(0xD5, QByteArray::fromHex("0000400F36"))}));
    EXPECT_EQ(pressAndReceive(7222, 1),
              QList<QByteArray>({FakeMatrix::frame(0xD5, QByteArray::fromHex("000000404443"))}));
}

TEST_F(CecPageTest, AutoPowerFollowsTheButtonsAndTheDevicesReport) {
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    EXPECT_EQ(stateText(), "---Disabled");
    EXPECT_EQ(pressAndReceive(CecPage::AutoPowerOn, 1),
              QList<QByteArray>({FakeMatrix::frame(0xD6, QByteArray(1, 1))}));
    sync(); // the device's report of the flag handled too: it must agree with the button
    EXPECT_EQ(stateText(), "---Enabled");
    EXPECT_TRUE(app->state.cecAutoPower);
    EXPECT_EQ(pressAndReceive(CecPage::AutoPowerOff, 1),
              QList<QByteArray>({FakeMatrix::frame(0xD6, QByteArray(1, 0))}));
    sync();
    EXPECT_EQ(stateText(), "---Disabled");

    fake.send(FakeMatrix::frame(0xD4, QByteArray::fromHex("04040404000001")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return stateText() == "---Enabled"; }, 5000));
    fake.send(FakeMatrix::frame(0xD4, QByteArray::fromHex("04040404000000")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return stateText() == "---Disabled"; }, 5000));

    // A page made afresh shows the flag as it stands.
    app->state.cecAutoPower = true;
    window().RebuildPages();
    EXPECT_EQ(stateText(), "---Enabled");
    app->state.cecAutoPower = false;
    window().ToggleAdvancedMode();
    EXPECT_EQ(stateText(), "---Disabled");
}

// The page scrolls its rows itself, its vertical bar always shown: no bar of the page or of the
// area around it scrolls beyond the page's controls, and scrolled to its ends the page still shows
// its last row and its last button.
TEST_F(CecPageTest, TheScrollBarsEndAtThePagesControls) {
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    activate();
    clickTab(MatrixTab::Cec);
    const QScrollBar *outerBars[] = {window().pageArea()->verticalScrollBar(),
                                     window().pageArea()->horizontalScrollBar()};
    for (const QScrollBar *bar : outerBars)
        EXPECT_EQ(bar->maximum(), 0) << "the area around the page does not scroll it";
    EXPECT_TRUE(cec().verticalScrollBar()->isVisible());
    const QWidget *viewport = cec().viewport();
    EXPECT_TRUE(window().pageArea()->viewport()->rect().contains(
        QRect(viewport->mapTo(window().pageArea()->viewport(), QPoint(0, 0)), viewport->size())))
        << "the page's view lies inside the window";
    for (QScrollBar *bar : {cec().verticalScrollBar(), cec().horizontalScrollBar()})
        bar->setValue(bar->maximum());
    // The lowest row's last button and the auto-power buttons below the rows.
    const int lastButton = CecPage::ButtonId({false, 3, CecButton::Mute}, 4);
    for (const int id : {lastButton, int(CecPage::AutoPowerOff)}) {
        const QWidget *control = cec().control(id);
        const QRect shown(control->mapTo(viewport, QPoint(0, 0)), control->size());
        EXPECT_TRUE(viewport->rect().contains(shown)) << id << ": " << shown.x() << "," << shown.y();
    }
}

TEST_F(CecPageTest, PictureOfThePage) {
    startOnTcp(4, 4);
    ASSERT_TRUE(connectAndRead());
    QWidget *page = &cec();
    page->resize(1000, 480);
    page->show();
    // Every caption fits its button.
    for (int id = CecPage::FirstRowButton; id < CecPage::FirstRowButton + 28; ++id) {
        auto *button = qobject_cast<QAbstractButton *>(cec().control(id));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 6) << id;
    }
    EXPECT_TRUE(page->grab().save(picturePath(QStringLiteral("cec_page.png"))));
}

} // namespace
