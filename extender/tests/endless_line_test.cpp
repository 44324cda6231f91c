// The extender polling on its own 300 ms timer while the line brings characters without end and
// never a CR: the characters are dropped as they come, the requests keep going out, and once the
// line is quiet again the next request follows within a poll or two.
#include "main_window_fixture.h"

#include "testkit/endless_line.h"
#include "testkit/pty_pair.h"

#include <QElapsedTimer>

namespace {

// The poll requests ("GET ...") the program has written to the line so far.
class Requests {
public:
    explicit Requests(PtyPair& line) : m_line(line) {}
    int count()
    {
        m_seen += m_line.readAvailable(PtyPair::Side::Master, 0);
        return int(m_seen.count("GET "));
    }

private:
    PtyPair& m_line;
    QByteArray m_seen;
};

} // namespace

TEST_F(MainWindowTest, AnEndlessLineIsDroppedAsItComesAndPollingGoesOn)
{
    PtyPair line;
    ASSERT_TRUE(line.isOpen());
    pinPorts({{1, line.slavePath()}});
    openWindow();
    Requests requests(line);
    window->Timer_POLL->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() >= 1; }, kWaitMs));

    // Far more than any reply of the pair, and going on while the program polls.
    constexpr qint64 kAtLeast = 12 * 1024 * 1024;
    constexpr int kLongestMs = 60000;
    EndlessLine flood(line.fd(PtyPair::Side::Master));
    const int before = requests.count();
    const bool polled = QTest::qWaitFor(
        [&] {
            EXPECT_LE(IO::state().gRecvBuffer.size(), IO::kMaxPendingCharacters);
            return flood.sent() >= kAtLeast && requests.count() >= before + 3;
        },
        kLongestMs);
    flood.stop();
    EXPECT_TRUE(polled) << flood.sent() << " bytes sent; " << requests.count() - before << " requests meanwhile";

    // The line is quiet: the next request follows at once, not after a backlog.
    const int atEnd = requests.count();
    QElapsedTimer quiet;
    quiet.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests.count() > atEnd; }, 2000))
        << "no request " << quiet.elapsed() << " ms after the line went quiet";
    EXPECT_LE(IO::state().gRecvBuffer.size(), IO::kMaxPendingCharacters);
}
