// The OSD page in the running matrix program against the fake matrix over loopback TCP: the reads of
// the first output's OSD settings after the last output's status, and the time sync after the
// device is identified.
#include "matrix/osd_page.h"
#include "matrix/tests/switching_test_support.h"

#include <QDateTime>

namespace {

class OsdPageTest : public SwitchingTest {
  protected:
    /// The frames of one command the fake received, as their data bytes.
    QList<QByteArray> receivedData(std::uint8_t command) {
        QList<QByteArray> data;
        for (const QByteArray &frame : fake.received())
            if (frame.size() > 6 && std::uint8_t(frame[2]) == command)
                data << frame.mid(4, frame.size() - 7);
        return data;
    }
};

/// The device's status of an output: the board type and model; parts byte 0x04 carries the type.
QByteArray OutputStatus(int output, int boardType, int boardModel) {
    QByteArray d(8, '\0');
    d[0] = char(output);
    d[1] = char(0x80);
    d[2] = char(boardType >= 0 ? 0x04 : 0);
    d[4] = char(std::max(boardType, 0));
    d[7] = char(boardModel);
    return FakeMatrix::frame(0xB7, d);
}

class OsdPageBoards : public OsdPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(OsdPageBoards, LastOutputStatusReadsACapableFirstOutputAndTheClockIsSentThreeTimes) {
    {
        const int boardModel = GetParam();
        startOnTcp(16, 16);
        ASSERT_TRUE(connectAndRead());
        fake.send(OutputStatus(0, 7, boardModel));
        fake.send(OutputStatus(15, -1, 2));

        const QStringList reads = {"87 00 80 00",       "80 00 80 00",       "89 00 80 00 00",
                                   "82 00 80 00 00",    "86 00 80 00",       "81 00 80 00 00 00 00",
                                   "83 00 80 00 00 00", "83 00 81 00 00 00",
                                   "84 00 80 00 00 00 00 00 00 00 00 00 00 00 00"};
        const auto osdReads = [this] {
            QStringList frames;
            for (const QByteArray &frame : fake.received()) {
                const int command = std::uint8_t(frame[2]);
                if (command >= 0x80 && command <= 0x89 && command != 0x85)
                    frames << QString::fromLatin1((frame.mid(2, 1) + frame.mid(4, frame.size() - 7)).toHex(' ').toUpper());
            }
            return frames;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return receivedData(0x85).size() >= 3; }, 15000));
        const QDateTime sentBy = QDateTime::currentDateTime();
        if (boardModel == 2)
            EXPECT_TRUE(QTest::qWaitFor([&] { return osdReads() == reads; }, 3000)) << osdReads().join(u'|').toStdString();
        else
            EXPECT_TRUE(osdReads().isEmpty());

        const QList<QByteArray> syncs = receivedData(0x85);
        ASSERT_EQ(syncs.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QByteArray &d = syncs[i];
            ASSERT_EQ(d.size(), 18);
            EXPECT_EQ(d.left(4), QByteArray::fromHex(i < 2 ? "fe000000" : "fe230000"));
            const auto two = [&d](int at) { return d[at] * 10 + d[at + 1]; };
            const QDateTime sent(QDate(two(4) * 100 + two(6), two(8), two(10)), QTime(two(12), two(14), two(16)));
            EXPECT_LE(std::abs(sent.secsTo(sentBy)), 4) << sent.toString().toStdString();
        }

        // A second connection in the same run reads the device again but sends no time.
        const int before = fake.receivedCount();
        clickPage(SwitchPage::Connect); // closes the link
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->commandLinkOpen(); }, 5000));
        clickPage(SwitchPage::Connect);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedCount() > before + 3 && app->state.gb_DeviceIdentified; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OsdBusyTicks == 0; }, 8000));
        EXPECT_FALSE(QTest::qWaitFor([&] { return receivedData(0x85).size() > 3; }, 2000));
    }
}

INSTANTIATE_TEST_SUITE_P(BoardModels, OsdPageBoards, ::testing::Values(2, 9));

} // namespace
