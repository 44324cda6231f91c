// The parameter table and the reply parser of the extender link, without a port.
#include "extender/io.h"

#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ExtenderIO : public ::testing::Test {
  protected:
    void SetUp() override {
        IO::ResetState();
        IO::BuildParameterTable();
        // Every row starts with a value, so that a reply that files nothing is visible.
        for (qint32 row = 1; row <= IO::kParameterRows; ++row)
            IO::state().gParamReceived[row] = "old";
    }
    void TearDown() override { IO::ResetState(); }

    static QStringList changedRows() {
        QStringList changed;
        for (qint32 row = 1; row <= IO::kParameterRows; ++row)
            if (IO::state().gParamReceived[row] != "old")
                changed << QString("%1=%2").arg(row).arg(IO::state().gParamReceived[row]);
        return changed;
    }
};

} // namespace

TEST_F(ExtenderIO, TableHoldsTheThirtyRowsInPollOrder) {
    const IO::State &s = IO::state();
    ASSERT_EQ(s.gParamWord.size(), IO::kParameterRows + 1);
    for (const QStringList *column : {&s.gParamSide, &s.gParamReceived, &s.gParamShown, &s.gParamControl})
        EXPECT_EQ(column->size(), IO::kParameterRows + 1);
    const struct {
        qint32 row;
        const char *word;
        const char *side;
        const char *control;
    } expected[] = {
        {1, "PREDEFINE-EDID", "TX", "lstEDID"},
        {5, "TEST-PATTERN", "TX", "lstTEST_TYPE"},
        {7, "VKA-TIMEOUT", "TX", "scrTEST"},
        {10, "HDBTPOC", "TX", "lstPOC_TX"},
        {11, "HDBTPOC", "RX", "lstPOC_RX"},
        {15, "SAFE-TEMP-VALUE", "RX", "scrPROTECT_WARN_RX"},
        {16, "CPU-TEMP", "TX", "txtTEMP_CURRENT_TX"},
        {28, "INPUT-HDMISIGNALS", "TX", "txtSIGNAL_PARAMETERS"},
        {30, "SW-VERSION", "RX", "txtVERSION_RX"},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(s.gParamWord[e.row], e.word) << e.row;
        EXPECT_EQ(s.gParamSide[e.row], e.side) << e.row;
        EXPECT_EQ(s.gParamControl[e.row], e.control) << e.row;
        EXPECT_EQ(IO::FindRow(e.word, e.side), e.row);
    }
    IO::BuildParameterTable();
    for (qint32 row = 1; row <= IO::kParameterRows; ++row) {
        EXPECT_EQ(s.gParamPoll[row], 1);
        EXPECT_EQ(s.gParamReceived[row], "");
        EXPECT_EQ(s.gParamShown[row], "-");
        EXPECT_TRUE(s.gParamSide[row] == "TX" || s.gParamSide[row] == "RX");
    }
    EXPECT_EQ(IO::FindRow("CPU-TEMP", "tx"), 0);
}

TEST_F(ExtenderIO, RepliesAreFiledByTheirGrammar) {
    const struct {
        std::vector<const char *> received; // one receive event each
        QStringList filed;                  // "<row>=<value>" of the rows that changed
    } cases[] = {
        {{"RX SW-VERSION V1.2.5 2023-06-19\r"}, {"30=V1.2.5 2023-06-19"}},
        {{"GET RX SW-VERSION V1.2.5 2023-06-19\r"}, {"30=V1.2.5 2023-06-19"}},
        {{"  TX   CPU-TEMP    45C \r"}, {"16=45C "}},
        {{"TX SW-VERSION\r"}, {"29="}},
        {{"TX SW-VERSION   \r"}, {"29="}},
        {{"tx CPU-TEMP 40C\r"}, {}},
        {{"TX cpu-temp 40C\r"}, {}},
        {{"GET\r", "\r", "TX\r"}, {}},
        {{"TX CPU-TEMP 40C"}, {}},
        {{"TX CPU-TEMP 40C\n"}, {}},
        {{"\nTX CPU-TEMP 40C\r"}, {}},
        // Split over receive events, the CR alone in the last one.
        {{"TX CPU", "-TEMP 4", "5C", "\r"}, {"16=45C"}},
        // Several lines in one event, empty lines between them.
        {{"TX CPU-TEMP 45C\r\r\rRX CPU-TEMP 50C\r"}, {"16=45C", "17=50C"}},
        // The CR that ends a begun line arrives together with the next line.
        {{"TX CPU-TEMP 45C", "\rRX CPU-TEMP 50C\r"}, {"16=45C", "17=50C"}},
        // CR LF line ends, also with the LF in the next event.
        {{"TX CPU-TEMP 45C\r\nRX CPU-TEMP 50C\r\n"}, {"16=45C", "17=50C"}},
        {{"TX CPU-TEMP 45C\r", "\nRX CPU-TEMP 50C\r", "\n"}, {"16=45C", "17=50C"}},
        // Only one LF belongs to a CR.
        {{"TX CPU-TEMP 45C\r\n\nRX CPU-TEMP 50C\r"}, {"16=45C"}},
        // A later reply for the same row wins.
        {{"TX CPU-TEMP 45C\rTX CPU-TEMP 46C\r"}, {"16=46C"}},
    };
    for (const auto &c : cases) {
        SetUp();
        for (const char *chunk : c.received)
            IO::ReceiveText(QString::fromLatin1(chunk));
        EXPECT_EQ(changedRows(), c.filed) << c.received.front();
    }
}

TEST_F(ExtenderIO, PendingTextPastTwoHundredCharactersIsThrownAway) {
    IO::ReceiveText(QString(200, u'x'));
    EXPECT_EQ(IO::state().gRecvBuffer.size(), 200);
    IO::ReceiveText("y");
    EXPECT_TRUE(IO::state().gRecvBuffer.isEmpty());
    IO::ReceiveText("TX CPU-TEMP 45C\r");
    EXPECT_EQ(changedRows(), QStringList{"16=45C"});
}

TEST_F(ExtenderIO, EveryCompleteLineEndsTheWaitAndShowsInTheTrafficBox) {
    IO::State &s = IO::state();
    s.gAwaitingReply = true;
    IO::ReceiveText("TX CPU-TE");
    EXPECT_TRUE(s.gAwaitingReply);
    EXPECT_EQ(s.labX.Text(), "");
    IO::ReceiveText("MP 45C\r");
    EXPECT_FALSE(s.gAwaitingReply);
    EXPECT_EQ(s.labX.Text(), "\r\nTX CPU-TEMP 45C");

    s.gAwaitingReply = true;
    IO::ReceiveText("nonsense\r");
    EXPECT_FALSE(s.gAwaitingReply);

    // The box keeps the last 100 characters of its old content in front of each new line.
    const QString old = QString(150, u'a') + QString(100, u'b');
    s.labX.setText(old);
    IO::ReceiveText("RX CPU-TEMP 50C\r");
    EXPECT_EQ(s.labX.Text(), QString(100, u'b') + "\r\nRX CPU-TEMP 50C");
}

TEST_F(ExtenderIO, MarkEditedFindsTheRowOfATag) {
    IO::State &s = IO::state();
    for (qint32 row = 1; row <= IO::kParameterRows; ++row)
        s.gParamShown[row] = "shown";
    const struct {
        const char *tag;
        qint32 row; // 0: no row
    } cases[] = {
        {"VKA-TIMEOUT", 7},
        {"HDBTPOC RX", 11},
        {"HDBTPOC", 10},
        {"SAFE-TEMP-VALUE TX", 13},
        {"  CPU-TEMP   RX", 17},
        {"HDBTPOC rx", 0},
        {"hdbtpoc", 0},
        {"HDBTPOC RX ", 0},
        {"", 0},
        {"NO-SUCH-WORD", 0},
    };
    for (const auto &c : cases) {
        IO::MarkEdited(c.tag);
        for (qint32 row = 1; row <= IO::kParameterRows; ++row) {
            EXPECT_EQ(s.gParamShown[row], row == c.row ? "-" : "shown") << c.tag << " row " << row;
            s.gParamShown[row] = "shown";
        }
    }
}

TEST_F(ExtenderIO, StoreReplyFillsTheFirstMatchingRowOnly) {
    IO::State &s = IO::state();
    IO::AddParameterRow("CPU-TEMP", "TX", 1, "txtEXTRA");
    IO::StoreReply("CPU-TEMP", "TX", "44C");
    EXPECT_EQ(s.gParamReceived[16], "44C");
    EXPECT_EQ(s.gParamReceived[31], "");
    IO::StoreReply("NO-SUCH-WORD", "TX", "1");
    EXPECT_EQ(changedRows(), QStringList{"16=44C"});
}
