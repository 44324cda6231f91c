// The device's OSD replies as the video-wall program takes them: the reply dispatcher's OSD hook,
// filled by the program's OSD setup page, on a program of 9 outputs and 2 inputs.  Each case
// prepares the page, hands one reply to the hook and reads what the page shows and keeps.
#include "videowall_test_support.h"

#include "videowall/videowall_osd_page.h"

#include "videowall/tests/open_boxes.h"

#include <functional>

namespace {

using M = OsdPageModel;

// Feeds replies to the OSD page through the same hook the dispatcher calls, so the bool a test
// sees is the page's own answer on whether it took the reply. The results are then read from the
// page model and from the stored OSD settings. The members are public because the table's lambdas
// reach them through a base reference, which protected access would refuse.
class OsdRepliesTest : public VideoWallProgramTest {
  public:
    void SetUp() override {
        // The page is looked up in the running program, so start() has to come first. A null page
        // fails SetUp, and the test body is then skipped.
        start();
        page = qobject_cast<VideoWallOsdPage *>(app->window(VideoWallWindow::Osd));
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override { CloseBoxes(); }

    OsdPageModel &model() { return page->model(); }
    OsdSettings &osd() { return app->store.osd; }

    /// The reply as the dispatcher hands it to the page (data without the unit byte).
    bool reply(int command, const QByteArray &data) {
        // An unset hook is reported as a failure and answered with false, since calling it would
        // end the whole run.
        const auto &hook = app->dispatcher.hooks.osdPage.HandleOsdReply;
        EXPECT_TRUE(hook);
        return hook && hook(command, data);
    }
    // A string literal picks this overload and is read as hex digits. Raw bytes, such as a line's
    // text, have to come as a QByteArray.
    bool reply(int command, const char *hex) { return reply(command, QByteArray::fromHex(hex)); }

    /// Port 0 selected in text mode Normal without Self-Clocking, every text empty.
    void baseline() {
        // The port is selected before the reply, which names port 0: a reply for a port that is
        // not selected is refused.
        model().gi_OsdPort = 0;
        ASSERT_TRUE(reply(0x84, "0080000100000000000000000000"));
        model().SetEditText(M::TextEdit, QString());
        for (int i = 0; i < M::kLines; ++i)
            model().SetEditText(M::FirstLineEdit + i, QString());
    }

    VideoWallOsdPage *page = nullptr;
};

// Builds four header bytes, port, 0x80, line and 0, with the text added raw after the hex is
// decoded. LineReply(0, 9, "Nine") gives 00 80 09 00 and then the four letters. Port and line must
// each be below 256, as a third hex digit would shift the bytes after it.
QByteArray LineReply(int port, int line, const QByteArray &text) {
    return QByteArray::fromHex(QByteArray::number(port, 16).rightJustified(2, '0') + "80" +
                               QByteArray::number(line, 16).rightJustified(2, '0') + "00") +
           text;
}

// One row of the table: prepare runs first, then command and data go to the hook, whose answer
// must equal handled, and check runs last.
struct ReplyCase {
    const char *name;
    std::function<void(OsdRepliesTest &)> prepare;
    int command;
    QByteArray data;
    bool handled;
    std::function<void(OsdRepliesTest &)> check;
};

TEST_F(OsdRepliesTest, EachReplyShowsAndKeepsWhatItCarries) {
    const auto port = [](int target) {
        return [target](OsdRepliesTest &t) { t.model().gi_OsdPort = target; };
    };
    // All rows run in one program, so what a row leaves behind is still there for the next unless
    // its prepare sets it. In the 0x88 rows byte 1 tells a recall (0x80) from a save (0), and byte
    // 2 is the mode; the value 8 brings the general message instead.
    const ReplyCase cases[] = {
        {"settings of port 2 in 3x3 with the clock",
         [](OsdRepliesTest &t) {
             t.model().gi_OsdPort = 2;
             // An edit that held a longer line before the mode changed.
             t.model().SetOsdLineLimit(20);
             t.model().SetEditText(M::FirstLineEdit, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
         },
         0x84,
         QByteArray::fromHex("0285211300000509000000000000"),
         true,
         [](OsdRepliesTest &t) {
             // Byte 1 is 0x85: compared with the 0x80 of Normal, 1 selects 3x3 and 4 turns the
             // clock on.
             const OsdControl &mode = t.model().control(M::TextModeList);
             EXPECT_EQ(mode.items.value(mode.selection), "3x3");
             EXPECT_EQ(t.osd().OSD_Mode, 1);
             EXPECT_EQ(t.osd().gbSyncTime, 1);
             EXPECT_EQ(t.osd().OSD_Date_Line, 1);
             EXPECT_EQ(t.osd().OSD_Date_Foramt, 2);
             EXPECT_EQ(t.osd().OSD_Time_Line, 3);
             EXPECT_EQ(t.osd().OSD_Time_Foramt, 1);
             EXPECT_EQ(t.model().control(M::DateLineList).selection, 1);
             EXPECT_EQ(t.model().control(M::TimeFormatList).selection, 1);
             EXPECT_EQ(t.model().gi_OsdDateColumn, 5);
             EXPECT_EQ(t.model().gi_OsdTimeColumn, 9);
             // 0 mod 61 is 0, shown as 1.
             EXPECT_EQ(t.model().control(M::UpdateEdit).text, "1");
             EXPECT_EQ(t.model().control(M::SaveEdit).text, "1");
             EXPECT_FALSE(t.model().control(M::TextEdit).shown);
             EXPECT_TRUE(t.model().control(M::FirstLineEdit).shown);
             // The 20 letters put in beforehand are cut to 14, so a change of mode also trims text
             // the edit already holds.
             EXPECT_EQ(t.model().control(M::FirstLineEdit).text, "ABCDEFGHIJKLMN");
         }},
        {"line 0 in Normal replaces the free text",
         [](OsdRepliesTest &t) {
             t.baseline();
             t.model().SetEditText(M::TextEdit, QStringLiteral("old\r\ntext"));
         },
         0x85,
         LineReply(0, 0, "Hello"),
         true,
         [](OsdRepliesTest &t) { EXPECT_EQ(t.model().control(M::TextEdit).text, "Hello"); }},
        {"line 1 in Normal is appended",
         [](OsdRepliesTest &t) {
             t.baseline();
             t.reply(0x85, LineReply(0, 0, "Hello"));
         },
         0x85,
         LineReply(0, 1, "World"),
         true,
         [](OsdRepliesTest &t) { EXPECT_EQ(t.model().control(M::TextEdit).text, "Hello\r\nWorld"); }},
        {"line 9 in 3x3 changes nothing",
         [](OsdRepliesTest &t) {
             t.baseline();
             t.reply(0x84, "0081000100000000000000000000");
         },
         0x85,
         LineReply(0, 9, "Nine"),
         true,
         [](OsdRepliesTest &t) {
             // The reply is for the selected port and counts as handled, yet a line number out of
             // range for the mode must reach neither the line edits nor the free text.
             for (int i = 0; i < M::kLines; ++i)
                 EXPECT_EQ(t.model().control(M::FirstLineEdit + i).text, QString()) << i;
             EXPECT_EQ(t.model().control(M::TextEdit).text, QString());
         }},
        {"a line longer than 3x4 allows",
         [](OsdRepliesTest &t) {
             t.baseline();
             t.reply(0x84, "0082000100000000000000000000");
         },
         0x85,
         LineReply(0, 2, "ABCDEFGHIJKLMNOP"),
         true,
         [](OsdRepliesTest &t) { EXPECT_EQ(t.model().control(M::FirstLineEdit + 2).text, "ABCDEFGHIJK"); }},
        {"alpha 128",
         port(0),
         0x86,
         QByteArray::fromHex("000080"),
         true,
         [](OsdRepliesTest &t) {
             // The bar and its label show 49 while the store keeps the device's own 128. The two
             // scales differ, so neither value can stand in for the other.
             EXPECT_EQ(t.model().control(M::AlphaBar).position, 49);
             EXPECT_EQ(t.model().control(M::AlphaLabel).text, "Alpha 49");
             EXPECT_EQ(t.osd().OSD_ALPHA, 128);
         }},
        {"mode 3 recalled",
         port(0),
         0x88,
         QByteArray::fromHex("008003"),
         true,
         [](OsdRepliesTest &) { EXPECT_EQ(OpenBoxes(), QStringList{"OSD Setup|Recall OSD mode done!"}); }},
        {"mode 3 saved",
         port(0),
         0x88,
         QByteArray::fromHex("000003"),
         true,
         [](OsdRepliesTest &) { EXPECT_EQ(OpenBoxes(), QStringList{"OSD Setup|Save OSD mode done!"}); }},
        {"factory data stored",
         port(0),
         0x88,
         QByteArray::fromHex("000008"),
         true,
         [](OsdRepliesTest &) { EXPECT_EQ(OpenBoxes(), QStringList{"OSD Setup|OSD operation done!"}); }},
        {"another port",
         port(0),
         0x87,
         QByteArray::fromHex("030001"),
         false,
         [](OsdRepliesTest &t) {
             // The reply carries 1 and the loop sets the value to 0 beforehand, so a 0 here shows
             // that port 3's reply was not stored.
             EXPECT_EQ(t.osd().OSD_ON_OFF, 0);
             EXPECT_TRUE(OpenBoxes().isEmpty());
         }},
        {"another port's mode report",
         port(0),
         0x88,
         QByteArray::fromHex("038003"),
         false,
         [](OsdRepliesTest &) { EXPECT_TRUE(OpenBoxes().isEmpty()); }},
        {"any port while all outputs are imported",
         port(255),
         0x87,
         QByteArray::fromHex("030001"),
         true,
         [](OsdRepliesTest &t) {
             // With 255 selected, port 3's reply is taken. The button for the state now in force
             // is disabled and the other one enabled.
             EXPECT_EQ(t.osd().OSD_ON_OFF, 1);
             EXPECT_FALSE(t.model().control(M::DisplayOn).enabled);
             EXPECT_TRUE(t.model().control(M::DisplayOff).enabled);
         }},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes left by the row before would spoil the exact lists that the 0x88 rows compare.
        CloseBoxes();
        osd().OSD_ON_OFF = 0;
        c.prepare(*this);
        EXPECT_EQ(reply(c.command, c.data), c.handled);
        c.check(*this);
    }
}

TEST_F(OsdRepliesTest, AReplyShorterThanItsCommandReadsChangesNothing) {
    // Each command with the fewest data bytes it needs, not counting the unit byte.
    const std::pair<int, int> needed[] = {{0x80, 3},
                                          {0x81, 6},
                                          {0x82, 4},
                                          {0x83, 5},
                                          {0x84, 14},
                                          {0x85, 4},
                                          {0x86, 3},
                                          {0x87, 3},
                                          {0x88, 3},
                                          {0x89, 4},
                                          {0xBB, 35}};
    model().gi_OsdPort = 0;
    // Copies taken before the first reply; every short reply is compared with them, so a change by
    // any one of them shows.
    const std::map<int, OsdControl> controls = model().controls();
    const OsdSettings settings = osd();
    const int ticks = app->state.gi_OsdReplyTicks;
    for (const auto &[command, length] : needed) {
        // Nothing at all, the port byte alone, and one byte too few: for 0x84 these are 0, 1 and
        // 13 bytes.
        for (int size : {0, 1, length - 1}) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << command << " with " << std::dec << size << " bytes");
            // Every flag set, so that each case would be taken if the reply were long enough.
            QByteArray data(size, char(0xFF));
            // Byte 0 names the selected port, so the reply is refused for its length and not for
            // its port. The size checks keep the writes inside the array.
            if (size > 0)
                data[0] = 0;
            if (size > 1)
                data[1] = char(0x80);
            EXPECT_FALSE(reply(command, data));
            EXPECT_TRUE(model().controls() == controls);
            EXPECT_EQ(osd(), settings);
            EXPECT_EQ(app->state.gi_OsdReplyTicks, ticks);
            EXPECT_TRUE(OpenBoxes().isEmpty());
        }
    }
}

} // namespace
