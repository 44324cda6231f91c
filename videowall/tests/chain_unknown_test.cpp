// The Switch page of the video-wall program before the units of its chain are known, against the
// fake chain of three units with 4, 8 and 4 outputs, as a user meets it: the route buttons of the
// three sections on an open link (the units stayed silent to the first read) and on a closed one
// (after a Disconnect), and "All Outputs to" chosen on a closed link, which opens it and goes out
// before the chain is read.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/route_grid.h"
#include "videowall/videowall_switch_page.h"

#include "switcher/link/frame_codec.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/user_input.h"

#include <QComboBox>

namespace {

constexpr int kUnits = 3;
const QString kChainUnknown = QStringLiteral(
    "The units of the chain are not known yet, so nothing was switched: a route goes to the unit that "
    "holds its output.");

QByteArray walkStart() {
    return VideoWallCommands::ChainSetting(true, 0, 0, 0).frame;
}

class ChainUnknownTest : public VideoWallProgramTest {
  protected:
    ~ChainUnknownTest() override { app.reset(); } // before the fake goes

    VideoWallSwitchPage *page() {
        return dynamic_cast<VideoWallSwitchPage *>(app->page(VideoWallWindow::Switch));
    }
    SwitchButton &cell(int group, int row, int column) {
        return page()->grid().records()[std::size_t(page()->grid().rowStart(group, row) + 1 + column)];
    }
    /// A click as a user gives it, one per busy-gate period.
    void click(QWidget *widget) {
        passBusyGate();
        ASSERT_NO_FATAL_FAILURE(ClickAt(widget, widget->rect().center()));
    }
    /// A click on a cell of the grid, which may lie beyond the window's width on a small screen.
    void click(const SwitchButton &b) {
        passBusyGate();
        QTest::mouseClick(b.button, Qt::LeftButton);
    }
    QString connectText() {
        return page()->control(VideoWallSwitchPage::Connect)->property("text").toString();
    }

    /// Started on the serial line to the chain, whose units stay silent to the walk: the read-all
    /// ends failed, the link stays open and no unit is known.
    void openWithTheUnitsSilent() {
        chain.leaveUnanswered(VideoWallCommands::kCmdChain, 0);
        startOnChain(fake, chain);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return fake.received().contains(walkStart()) && statusBoxText().startsWith("Reading..."); },
            5000));
        uiClock.advance(VideoWallApp::kModelDetectMs);
        ASSERT_TRUE(statusBoxText().endsWith("Reading: All Information failed"))
            << statusBoxText().toStdString();
        ASSERT_TRUE(app->links.isSerialOpen());
        ASSERT_EQ(connectText(), "Connected");
        ASSERT_EQ(app->state.chain.outputCount(), 0);
    }

    /// Frames of these commands the fake received after the first `from`.
    qsizetype framesOf(std::initializer_list<std::uint8_t> commands, int from) const {
        qsizetype n = 0;
        for (const QByteArray &frame : fake.received().mid(from))
            n += std::find(commands.begin(), commands.end(), FrameCommand(frame)) != commands.end() ? 1 : 0;
        return n;
    }

    FakeChain chain{{4, 8, 4}};
    FakeMatrix fake;
};

// ---- "All Outputs to" on a closed link ------------------------------------------------------------

// The route names no unit, so it goes out as the link opens, before the chain is read.  The pages
// are then laid out for the chain (16 outputs of three units in place of the first start's 9 of
// one): the list goes on showing the input sent, which every output of the chain shows.
TEST_F(ChainUnknownTest, AllOutputsToOnAClosedLinkStaysShownOnceThePagesAreLaidOutForTheChain) {
    fake.setAnswerer(chain.answerer());
    writeConfig("matrix_info.ctrl_mode=1\r\n"); // a network link: closed at start, the search finds nothing
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    start();
    app->links.setNetworkEndpoint({IpAddress::localHost(), fake.startTcpServer(), 0, false, true});
    ASSERT_FALSE(app->commandLinkOpen());
    ASSERT_EQ(app->state.gi_OutputNum, 9);
    const QPointer<VideoWallSwitchPage> firstPage = page();

    passBusyGate();
    ASSERT_NO_FATAL_FAILURE(ChooseListEntry(
        qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo)), "HD B"));
    const DeviceCommand allToHdB = *VideoWallCommands::Request(VideoWallCommands::REQ_ROUTE_TO_ALL, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(allToHdB.frame); }, 5000));
    EXPECT_TRUE(app->links.isNetworkOpen());
    detectChain(fake, kUnits);
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusBoxText().contains("All Information"); }, 20000))
        << statusBoxText().toStdString();
    sync(fake);

    ASSERT_EQ(app->state.gi_OutputNum, 16);
    EXPECT_TRUE(firstPage.isNull() || firstPage != page()) << "the page was laid out anew";
    auto *inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    ASSERT_NE(inputs, nullptr);
    EXPECT_EQ(inputs->currentText(), "HD B");
    const int outputs[] = {4, 8, 4};
    for (int u = 0; u < kUnits; ++u)
        for (int o = 0; o < outputs[u]; ++o)
            EXPECT_EQ(chain.route(u, o), 1) << "unit " << u << " output " << o;
    for (int output = 0; output < 16; ++output)
        EXPECT_EQ(cell(RouteGrid::VideoOutputs, output, 1).state, SwitchButton::Selected)
            << "output " << output;

    // A language change fills the list again: it still shows the input sent.
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    inputs = qobject_cast<QComboBox *>(page()->control(VideoWallSwitchPage::AllOutputsTo));
    EXPECT_EQ(inputs->currentText(), "HD B");
    app->links.CloseNetworkSocket();
}

} // namespace
