// The start-up search of the video-wall program across the network lab: a module listening on the
// module port beside the PC hears the search request within two seconds of start-up.
#include "videowall/tests/videowall_test_support.h"

#include "testkit/fake_net_module.h"
#include "testkit/net_lab.h"

#include <QElapsedTimer>

namespace {

class VideoWallNetworkTest : public VideoWallProgramTest {
  protected:
    ~VideoWallNetworkTest() override { app.reset(); } // the program's sockets go before the lab

    NetLab lab; // declared first: it ends after the module's sockets are closed
    FakeNetModule fake;
};

TEST_F(VideoWallNetworkTest, StartUpOnTheNetworkLinkBroadcastsTheSearchRequest) {
    const QString why = lab.setUp();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(fake.start(lab.deviceNamespace()));
    QElapsedTimer clock;
    clock.start();
    make(true);
    start();
    EXPECT_TRUE(app->gb_AutoConnectPending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.received().isEmpty(); }, 2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(fake.received().first(), QByteArray::fromHex("FF010102"));
}

} // namespace
