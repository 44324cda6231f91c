// The video-wall program's OSD setup page: its lists and rules on the chain's ports, the frames of
// its commands (received by a fake device over a pseudo-terminal, which echoes every OSD frame),
// the text Set sequence, the ".osd" import to every output, the busy gate of forwarded commands,
// the time sync on an injected clock, the colour log lines and the digit-font files.
#include "received_frames.h"
#include "videowall_test_support.h"

#include "videowall/tests/open_boxes.h"

#include "videowall/videowall_osd_page.h"

#include "switcher/link/frame_codec.h"
#include "switcher/toolkit/file_dialogs.h"

#include "platform/ansi_codepage.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

using M = OsdPageModel;

// Tests enter through startAlone(), where there is no device and the test sets the state by hand,
// or startConnected(), where the page's frames reach a fake chain. Time has two independent
// sources: uiClock.advance() runs the program's timers, while the page reads the date and time
// from the member now, so a test moves both itself.
class OsdSetupPageTest : public VideoWallProgramTest {
  protected:
    // The runner captures this and hands out the queued paths, so a test must queue a path before
    // the command that opens the dialog.
    void SetUp() override {
        // The file dialogs take the paths of fileAnswers in order (none left: cancelled).
        setFileDialogRunner([this](const FileDialogRequest &) {
            // The emptiness check comes first because takeFirst() must not be called on an empty
            // list.
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
    }
    void TearDown() override {
        // An empty runner replaces the lambda that holds this; left in place, it would point to a
        // destroyed fixture in the next test.
        setFileDialogRunner({});
        // boxes() lists whatever is still open, so a box left here would appear in the
        // expectations of a later test in the same process.
        closeBoxes();
    }
    // The program belongs to the base class and would outlive this class's members. Resetting it
    // here closes its link while the fake device, the chain and the injected time still exist.
    ~OsdSetupPageTest() override {
        app.reset();
        // The variable is process-wide, so it is removed again, but just when startConnected() has
        // set it.
        if (m_pinnedChain)
            qunsetenv(SerialPortList::kPinsVariable);
    }

    /// The program started without a device; its port tables as for the default 9 outputs and 2
    /// inputs.
    void startAlone() {
        // The configuration has to be on disk before start(), which brings the program up with it.
        writeConfig("matrix_info.ctrl_mode=0\r\n");
        start();
        // No chain is detected on this path, so the tables are allocated by hand; setOutputBoard()
        // and setInputBoard() write through the pointers they provide.
        app->state.ports.AllocPortTables(app->state.gi_InputNum, app->state.gi_OutputNum);
        // The lambda reads now at each call, so a test that assigns now changes the time seen by
        // the next tick without installing the clock again.
        page()->clock = [this] { return now; };
    }

    /// The program started on the serial line to a fake chain of one unit with 9 outputs (and 2
    /// inputs), which echoes every OSD frame; once the chain is detected and read.
    void startConnected() {
        // The order matters: the fake can answer before its line opens, the line's path is known
        // before it is pinned as COM1, and both the pin and the configuration naming COM1 are in
        // place before start() looks for the port.
        fake.setAnswerer(chain.answerer());
        const QString path = fake.startPty();
        ASSERT_FALSE(path.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        m_pinnedChain = true;
        writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n");
        start();
        detectChain(fake, 1);
        // Both conditions are needed: a known model shows that the detection is through, and
        // gb_DeviceAnswered that the device has replied.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gi_ModelIndex >= 0 && app->state.gb_DeviceAnswered; }, 15000));
        // The frames of the start-up are taken and dropped here, so that a test's first frames()
        // call begins with what its own commands sent.
        frames();
        ASSERT_EQ(app->state.gi_OutputNum, 9);
        ASSERT_EQ(app->state.gi_InputNum, 2);
        page()->clock = [this] { return now; };
    }

    /// The next count frames; without a count, all the page sent once the link caught up.
    QStringList frames(int count = 0) { return count > 0 ? m_frames.next(count) : m_frames.rest(app->links); }

    /// The page's open boxes as "caption|text".
    static QStringList boxes() { return OpenBoxes(); }
    // Needed within a test as well, when a second step must see just its own box.
    static void closeBoxes() { CloseBoxes(); }

    // The window is looked up at each call instead of being kept, so no pointer outlives the
    // program; the cast gives null if the window is of another type.
    VideoWallOsdPage *page() { return qobject_cast<VideoWallOsdPage *>(app->window(VideoWallWindow::Osd)); }
    M &model() { return page()->model(); }
    // The ids come in the iteration order of controls(), which the tests compare with ascending
    // lists. The glyph editors are left out whether they are enabled or not.
    QList<int> enabledIds() {
        QList<int> ids;
        for (const auto &[id, control] : model().controls())
            if (control.enabled && control.kind != OsdControlKind::GlyphEditor)
                ids << id;
        return ids;
    }
    // This changes just the stored type. The page applies it when a port is chosen again, so a
    // PortList command has to follow.
    void setOutputBoard(int output, int type) { app->state.ports.output(output)->boardType = type; }
    void setInputBoard(int input, int type) { app->state.ports.input(input)->boardType = type; }

    // Two seconds before midnight, so that a few ticks carry the time sync over into the next day
    // and change the date digits too.
    QDateTime now{QDate(2026, 12, 14), QTime(23, 59, 58)};
    QStringList fileAnswers;
    // The one entry is the single unit with its 9 outputs, which is why startConnected() detects a
    // chain of 1.
    FakeChain chain{{9}};
    FakeMatrix fake;
    // Built from fake, so it has to be declared after it.
    ReceivedFrames m_frames{fake};
    // Tells the destructor that the environment variable is this fixture's to remove.
    bool m_pinnedChain = false;
};

// ---- page model ----

TEST_F(OsdSetupPageTest, ListsNameTheChainsPortsAndTheDevicesModes) {
    startAlone();
    // The outputs come first, then the inputs, and the item's index serves as the port number in
    // the page: with 9 outputs, items 0 to 8 are outputs, 9 is Input1 and 10 is Input2.
    const OsdControl &ports = model().control(M::PortList);
    EXPECT_EQ(ports.items,
              (QStringList{"Output1",
                           "Output2",
                           "Output3",
                           "Output4",
                           "Output5",
                           "Output6",
                           "Output7",
                           "Output8",
                           "Output9",
                           "Input1",
                           "Input2"}));
    EXPECT_EQ(ports.selection, 0);
    const QStringList modes{"Mode 1", "Mode 2", "Mode 3", "Mode 4", "Mode 5", "Mode 6", "Mode 7", "Mode 8"};
    for (int id : {M::ModeList1, M::ModeList2}) {
        EXPECT_EQ(model().control(id).items, modes) << id;
        EXPECT_TRUE(model().control(id).shown) << id;
    }
    // The alpha label shows the slider from the start.
    EXPECT_EQ(model().control(M::AlphaLabel).text, "Alpha 50");
    EXPECT_EQ(model().title(), "OSD Setup");

    // The all-ports buttons follow the advanced mode, the inputs' too.
    const int allPorts[] = {
        M::AllInputOn, M::AllOutputImport, M::SaveFactory, M::AllOutputOff, M::AllInputOff};
    // On first, then off, so that the second pass shows the buttons being hidden again and not
    // just left hidden.
    for (bool advanced : {true, false}) {
        page()->ApplyAdvancedMode(advanced);
        for (int id : allPorts)
            EXPECT_EQ(model().control(id).shown, advanced) << id;
    }
}

TEST_F(OsdSetupPageTest, TheObviousOrHiddenChoiceShowsOnlyWhenEnabled) {
    startAlone();
    // Starting from 1 makes the check below meaningful: a 0 can then come just from the refresh,
    // not from the default value.
    app->store.osd.OSD_OH_SETTING = 1;
    page()->RefreshTexts();
    EXPECT_EQ(app->store.osd.OSD_OH_SETTING, 0) << "forced back each time the lists are filled";
    EXPECT_FALSE(model().control(M::ObviousRadio).shown);
    EXPECT_FALSE(model().control(M::HiddenRadio).shown);

    // The flag is a plain stored value, so the radio buttons follow it at the next RefreshTexts().
    app->store.osd.OSD_Enable_Hidden = 1;
    page()->RefreshTexts();
    EXPECT_TRUE(model().control(M::ObviousRadio).shown);
    EXPECT_TRUE(model().control(M::HiddenRadio).shown);
}

TEST_F(OsdSetupPageTest, AnInputLocksThePageAndItsBoardTypeDecidesTheDisplayButtons) {
    startAlone();
    // Set by hand, as no device is there to answer.
    app->state.gb_DeviceAnswered = true;
    const struct {
        // 1 and 7 are the ends of the range of types with display commands; 0 and 8 lie directly
        // outside it and 11 further off.
        int boardType;
        bool display;
    } cases[] = {{1, true}, {7, true}, {0, false}, {8, false}, {11, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.boardType);
        setInputBoard(1, c.boardType);
        setInputBoard(0, 7); // Input1 stays capable: only Input2's type counts
        model().Command(M::PortList, 10);
        // The page keeps the list index, 10, and not the input's own number, 1.
        EXPECT_EQ(model().gi_OsdPort, 10);
        QList<int> expected{M::DisplayOn, M::DisplayOff, M::BoardAddressLabel, M::DisplayLabel, M::PortList};
        if (!c.display)
            expected = {M::BoardAddressLabel, M::PortList};
        // enabledIds() comes in ascending order, while the lists above are written in reading
        // order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(enabledIds(), expected);

        // This also resets the page for the next case, which then has to lock it again from the
        // unlocked state.
        model().Command(M::PortList, 0); // an output unlocks the page
        EXPECT_TRUE(model().control(M::AlphaSet).enabled);
        EXPECT_TRUE(model().control(M::TextSet).enabled);
    }
}

TEST_F(OsdSetupPageTest, AnOutputWithoutOsdLeavesThePortListAndRead) {
    startAlone();
    app->state.gb_DeviceAnswered = true;
    const QList<int> onlyPortAndRead{M::ReadButton, M::BoardAddressLabel, M::PortList};
    // The capable types 7 and 1 come last, so they also show that the page opens up again after
    // four types that locked it.
    for (int boardType : {0, 8, 9, 12, 7, 1}) {
        SCOPED_TRACE(boardType);
        setOutputBoard(3, boardType);
        // The port is chosen again after the type is set, since the choice makes the page look at
        // the board. Read is pressed as well, and the controls are checked after both.
        model().Command(M::PortList, 3);
        model().Command(M::ReadButton);
        if (boardType >= 1 && boardType <= 7)
            EXPECT_GT(enabledIds().size(), 100);
        else
            EXPECT_EQ(enabledIds(), onlyPortAndRead);
    }
}

TEST_F(OsdSetupPageTest, TextModesLimitTheLineEditsAndMoveTheFontControls) {
    startAlone();
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const struct {
        // The list order differs from the stored mode, which is (item + 1) % 3: item 0 "3x3" is
        // stored as 1, item 1 "3x4" as 2 and item 2 "Normal" as 0.
        int item;
        const char *name;
        int limit; ///< 0: the free text instead of the line edits
    } modes[] = {{0, "3x3", 14}, {1, "3x4", 11}, {2, "Normal", 0}};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.name);
        model().Command(M::TextModeList, m.item);
        EXPECT_EQ(model().control(M::TextModeList).items.value(m.item), m.name);
        EXPECT_EQ(app->store.osd.OSD_Mode, (m.item + 1) % 3);
        EXPECT_EQ(model().control(M::TextEdit).shown, m.limit == 0);
        EXPECT_EQ(model().control(M::FirstLineEdit).shown, m.limit != 0);
        EXPECT_EQ(model().control(M::GlyphSizeList).shown, m.limit == 0);
        EXPECT_EQ(model().control(M::FontSet).offsetX, m.limit == 0 ? 0 : -80);
        if (m.limit) {
            // All lines are filled before the first is read back, so an edit that disturbed
            // another line would be noticed. The 20 letters are cut to 14 for 3x3 and to 11 for
            // 3x4.
            for (int line = 0; line < M::kLines; ++line)
                model().SetEditText(M::FirstLineEdit + line, twenty);
            for (int line = 0; line < M::kLines; ++line)
                EXPECT_EQ(model().control(M::FirstLineEdit + line).text, twenty.left(m.limit)) << line;
        }
    }
}

// ---- commands and their frames ----

TEST_F(OsdSetupPageTest, CommandsSendTheirFramesWithoutAUnitByte) {
    startConnected();
    M &p = model();
    // The cases run in order on one page and share its state: "mode 4 saved" chooses Output2, so
    // "mode 6 recalled" goes to port 01 as well. Alpha is truncated after the rounding term: for
    // 33, 67 * 2.55 + 0.5 = 171.35 gives 171, or ab. All inputs are switched on by a frame for
    // each input, but off by a single one to port fe.
    const struct {
        const char *what;
        std::function<void()> act;
        QStringList sent;
    } cases[] = {
        // Alpha values from single-precision arithmetic (python3 struct 'f'): (100 - n) * 2.55 + 0.5.
        {"alpha 50", [&] { p.Command(M::AlphaBar, 50), p.Command(M::AlphaSet); }, {"86 000080"}},
        {"alpha 0", [&] { p.Command(M::AlphaBar, 0), p.Command(M::AlphaSet); }, {"86 0000ff"}},
        {"alpha 1", [&] { p.Command(M::AlphaBar, 1), p.Command(M::AlphaSet); }, {"86 0000fc"}},
        {"alpha 33", [&] { p.Command(M::AlphaBar, 33), p.Command(M::AlphaSet); }, {"86 0000ab"}},
        {"alpha 99", [&] { p.Command(M::AlphaBar, 99), p.Command(M::AlphaSet); }, {"86 000003"}},
        {"alpha 100", [&] { p.Command(M::AlphaBar, 100), p.Command(M::AlphaSet); }, {"86 000000"}},
        {"size 120 x 66: 1024 cells at most",
         [&] {
             // The width is kept and the height gives way: 1024 / 120 is 8 in whole numbers, so
             // 120 x 66 goes out as 78 08.
             p.SetEditText(M::WidthEdit, "120"), p.SetEditText(M::HeightEdit, "66"), p.Command(M::SizeSet);
         },
         {"89 00007808"}},
        {"size 0 x 0",
         [&] { p.SetEditText(M::WidthEdit, "0"), p.SetEditText(M::HeightEdit, "0"), p.Command(M::SizeSet); },
         {"89 00000101"}},
        {"size 300 x 3",
         [&] {
             // The width is limited to 120 (78) first; 120 x 3 is then 360 cells, within the 1024,
             // so the height stays 3.
             p.SetEditText(M::WidthEdit, "300"), p.SetEditText(M::HeightEdit, "3"), p.Command(M::SizeSet);
         },
         {"89 00007803"}},
        {"absolute position clamps",
         [&] { p.SetEditText(M::XEdit, "5000"), p.SetEditText(M::YEdit, "-7"), p.Command(M::AbsoluteSet); },
         {"81 001007800000"}},
        {"aligned position right, middle",
         [&] { p.Command(M::HorizonList, 2), p.Command(M::VerticalList, 1), p.Command(M::RelativeSet); },
         {"81 000600000000"}},
        {"font 2 at 64 x 64",
         [&] { p.Command(M::FontList, 1), p.Command(M::GlyphSizeList, 2), p.Command(M::FontSet); },
         {"82 00000140"}},
        {"display on", [&] { p.Command(M::DisplayOn); }, {"87 000001"}},
        {"display off on Input2",
         [&] { p.Command(M::PortList, 10), p.Command(M::DisplayOff), p.Command(M::PortList, 0); },
         {"87 014000"}},
        {"transparent on", [&] { p.Command(M::TransparentOn); }, {"80 000001"}},
        {"red text swatch", [&] { p.Command(M::FirstTextSwatch); }, {"83 0000ff0000"}},
        {"white background swatch", [&] { p.Command(M::FirstBackSwatch + 3); }, {"83 0001fefefe"}},
        {"all inputs on", [&] { p.Command(M::AllInputOn); }, {"87 004001", "87 014001"}},
        {"all outputs off", [&] { p.Command(M::AllOutputOff); }, {"87 fe0000"}},
        {"all inputs off", [&] { p.Command(M::AllInputOff); }, {"87 fe4000"}},
        {"save factory data", [&] { p.Command(M::SaveFactory); }, {"88 fe0008"}},
        {"mode 4 saved on Output2",
         [&] { p.Command(M::PortList, 1), p.Command(M::ModeList1, 3), p.Command(M::OsdSave); },
         {"88 010003"}},
        {"mode 6 recalled", [&] { p.Command(M::ModeList2, 5), p.Command(M::OsdLoad); }, {"88 018005"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // Takes exactly as many frames as the case expects, so a surplus frame would shift into
        // the next case or show in the empty check at the end.
        EXPECT_EQ(frames(int(c.sent.size())), c.sent);
    }
    // What the commands wrote back and waited for.
    EXPECT_EQ(p.control(M::XEdit).text, "1920");
    // The edits show the values that were sent, not those typed: 5000 became 1920 and -7 became 0.
    EXPECT_EQ(p.control(M::YEdit).text, "0");
    // Left by the last size case, typed as 300 x 3.
    EXPECT_EQ(p.control(M::WidthEdit).text, "120");
    EXPECT_EQ(p.control(M::HeightEdit).text, "3");
    // The recall was the last command, so its wait is the one still standing.
    EXPECT_EQ(app->state.gi_OsdReplyTicks, M::kBusyTicksModeLoad);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(OsdSetupPageTest, FactoryResetAsksFirst) {
    startConnected();
    model().Command(M::PortList, 2);
    // The answers are queued before the commands and used in order: the first reset is refused,
    // the second confirmed.
    dialogs.answerMsgBox(Forms::MsgAnswer::No);
    dialogs.answerMsgBox(Forms::MsgAnswer::Yes);
    model().Command(M::FactoryReset);
    // Without a count, frames() waits until the link has caught up, so an empty list means that
    // nothing was sent, not that it is still on its way.
    EXPECT_TRUE(frames().isEmpty());
    model().Command(M::FactoryReset);
    EXPECT_EQ(frames(1), QStringList{"88 028008"});
    // Two requests for two commands: the earlier refusal did not spare the second question.
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].title, "OSD Setup");
    EXPECT_EQ(dialogs.requests()[0].buttons, Forms::MsgButtons::YesNo);
}

TEST_F(OsdSetupPageTest, GlyphCommandsSendTwentyGlyphs) {
    startConnected();
    model().Command(M::FirstFontButton + 3); // "Write Font Data"
    const QStringList written = frames(20);
    ASSERT_EQ(written.size(), 20);
    for (int k = 0; k < 20; ++k) {
        // The third byte after the command is the glyph's index in hexadecimal, so the last of the
        // twenty is 13.
        EXPECT_TRUE(written[k].startsWith(QStringLiteral("bb 0000%1").arg(k, 2, 16, QChar(u'0')))) << k;
        // "bb " is 3 characters; the 35 bytes behind it, two digits each, are port, second byte
        // and index, then the 32 bytes of the glyph.
        EXPECT_EQ(written[k].size(), 3 + 2 * 35);
    }
    model().Command(M::FirstFontButton + 4); // "Write IC-All Ports": the built-in font to every port
    EXPECT_EQ(frames(20).filter(QRegularExpression("^bb fe00")).size(), 20);
    model().Command(M::LastFontButton); // "Read Font Data"
    const QStringList read = frames(20);
    ASSERT_EQ(read.size(), 20);
    // A read request has the same length as a write: 80 in the second byte, index 13 for the
    // twentieth glyph, and 32 zero bytes where the glyph would be.
    EXPECT_EQ(read[19], "bb 008013" + QString(64, u'0'));
}

// ---- text Set ----

TEST_F(OsdSetupPageTest, NormalTextKeepsTwentyThreeLinesOfEightyFiveBytes) {
    startConnected();
    // Time syncs are 0x85 frames too. With the clock off, the filter below counts just the lines
    // of the text.
    app->store.osd.gbSyncTime = 0;
    model().Command(M::SelfClockingBox, 0);
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("L%1").arg(i);
    // Longer than both limits checked below: 85 bytes for a kept line and 70 for the text in its
    // frame.
    lines[0] = QString(100, u'W');
    model().SetEditText(M::TextEdit, lines.join("\r\n"));
    model().Command(M::TextSet);

    const QStringList sent = frames(0);
    const QStringList textFrames = sent.filter(QRegularExpression("^85 "));
    ASSERT_EQ(textFrames.size(), 23);
    // The frame carries the first 70 bytes of the line. The line still counts with 85 in the size
    // frame and in the edit, and no further text frame follows for the rest.
    EXPECT_EQ(textFrames[0], "85 00230000" + QString::fromLatin1(QByteArray(70, 'W').toHex()));
    // 55 and 17 are 85 and 23 in hexadecimal.
    EXPECT_TRUE(sent.contains("89 00005517")) << "85 bytes wide, 23 lines";
    const QStringList kept = model().control(M::TextEdit).text.split("\r\n");
    // The edit is cut along with what is sent: L0's place to L22 remain, and L23 to L29 are gone.
    ASSERT_EQ(kept.size(), 23);
    EXPECT_EQ(kept[0], QString(85, u'W'));
    EXPECT_EQ(kept[22], "L22");
}

TEST_F(OsdSetupPageTest, CharacterSetsOfDigitsAndOfManyCharacters) {
    startConnected();
    // A text of digits and blanks, with the clock on its first formats: only the separators.
    model().SetEditText(M::TextEdit, "12 34\r\n5 6");
    model().Command(M::SelfClockingBox, 1);
    model().Command(M::TextSet);
    QStringList configs = frames(0).filter(QRegularExpression("^84 "));
    ASSERT_EQ(configs.size(), 1);
    // The bytes are "-", ".", "/" and ":" in ascending order; the digits used in the text are not
    // listed.
    EXPECT_TRUE(configs[0].endsWith("2d2e2f3a")) << configs[0].toStdString();

    // 75 to 148 distinct characters go out in two 0x84 frames (74 in the first).
    QByteArray pool;
    // 94 printable characters less the 10 digits and 4 separators leave 80; the 64 from C0 to FF
    // make 144.
    for (int b = 0x21; b <= 0x7E; ++b)
        if (!QByteArray("0123456789-./:").contains(char(b)))
            pool.append(char(b));
    for (int b = 0xC0; b <= 0xFF; ++b)
        pool.append(char(b));
    ASSERT_EQ(pool.size(), 144);
    // The 4 separators are added to each count, as the clock is still on: 71 gives 75, the first
    // count to need a second frame, and 144 gives 148, which fills both.
    for (int others : {71, 100, 144}) {
        SCOPED_TRACE(others);
        const QByteArray used = pool.left(others);
        QStringList text;
        // 60 bytes to a line stay below the limit at which lines are cut, so no character of the
        // set is lost; 144 take three lines.
        for (int at = 0; at < used.size(); at += 60)
            text << Ansi::decode(used.mid(at, 60));
        model().SetEditText(M::TextEdit, text.join("\r\n"));
        model().Command(M::TextSet);
        configs = frames(0).filter(QRegularExpression("^84 "));
        ASSERT_EQ(configs.size(), 2);
        EXPECT_EQ(configs[0].size(), 3 + 2 * (9 + 74));
        // What the first frame left over, behind another 9 bytes of header: 1, 30 and 74
        // characters for the three counts.
        EXPECT_EQ(configs[1].size(), 3 + 2 * (9 + others + 4 - 74));
    }
}

TEST_F(OsdSetupPageTest, HiddenOsdNumbersItsLines) {
    startConnected();
    // The frame ends with the typed ID, 42 = 002a, in all four cases, whether it is shown or not;
    // the two boxes change bytes further forward.
    const struct {
        bool id, year;
        const char *settings; ///< the whole 0x84 frame
    } cases[] = {
        {false, false, "84 001d33440101505085038856002a"},
        {true, false, "84 001d33440101505025038856002a"},
        {false, true, "84 001d33440101505085032856002a"},
        {true, true, "84 001d44550101505025033856002a"},
    };
    model().Command(M::HiddenRadio);
    model().Command(M::RepeatList, 1); // x3
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("id %1, year %2").arg(c.id).arg(c.year).toStdString());
        model().Command(M::ShowIdBox, c.id);
        model().Command(M::ShowYearBox, c.year);
        // Typed anew for each case, because the Set rewrites the edit as four digits.
        model().SetEditText(M::IdEdit, "42");
        // Cleared so that the 3 found below is this Set's doing and not left from the case before.
        app->state.gi_OsdTimeSyncCount = 0;
        model().Command(M::TextSet);
        const QStringList sent = frames(0);
        EXPECT_EQ(sent.filter(QRegularExpression("^84 ")), QStringList{c.settings});
        // The display is switched off before anything else is changed.
        EXPECT_EQ(sent.value(0), "87 000000");
        EXPECT_EQ(sent.filter(QRegularExpression("^85 ")).size(), 8);
        EXPECT_EQ(model().control(M::IdEdit).text, "0042");
        EXPECT_EQ(app->state.gi_OsdTimeSyncCount, 3);
        // The page shows Transparent as on, as the device's answer would.
        EXPECT_FALSE(model().control(M::TransparentOn).enabled);
        EXPECT_TRUE(model().control(M::TransparentOff).enabled);
    }
}

TEST_F(OsdSetupPageTest, TabsBecomeBlanksWithinTheFreeTextsLimit) {
    startAlone();
    // The second case fits exactly: 1015 + 2 * 4 = 1023. In the third, 1017 + 8 would be 1025, so
    // both tabs shrink to one blank.
    const struct {
        QString text;
        // Counted in characters and placed behind the tab, so it moves with the expansion: one tab
        // as four blanks takes it from 3 to 6.
        int caret;
        QString expanded;
        int expandedCaret;
    } cases[] = {
        {"ab\tcd", 3, "ab    cd", 6},
        {QString(1015, u'x') + "\t\t", 1017, QString(1023, u'x').left(1015) + QString(8, u' '), 1023},
        // Four blanks each would pass 1023 characters: one blank each, nothing lost.
        {QString(1017, u'x') + "\t\t", 1019, QString(1017, u'x') + "  ", 1019},
    };
    for (const auto &c : cases) {
        model().SetEditText(M::TextEdit, c.text, c.caret);
        EXPECT_EQ(model().control(M::TextEdit).text, c.expanded);
        EXPECT_EQ(model().control(M::TextEdit).caret, c.expandedCaret);
    }
}

// ---- files and forwarded commands ----

TEST_F(OsdSetupPageTest, AllOutputImportSendsTheFileToEveryOutputAndKeepsThePort) {
    startConnected();
    // Reduced by hand from the detected 9 to keep the import short; the refresh then fills the
    // port list for 4 outputs.
    app->state.gi_OutputNum = 4;
    page()->RefreshTexts();
    model().Command(M::PortList, 2);
    // Drops whatever the refresh and the choice of the port may have sent, so that the count below
    // starts at the import.
    frames();
    fileAnswers << (QStringLiteral(VELTARO_TEST_DATA "/osd_two_lines.osd"));

    page()->Command(M::AllOutputImport, 1); // as the Settings page forwards it
    const QStringList sent = frames(0);
    // The frames up to the character set, for port t. Two decimal digits serve as the port byte
    // here, since the ports stay below 10.
    const auto forPort = [](int t) {
        const QString p = QStringLiteral("%1").arg(t, 2, 10, QChar(u'0'));
        return QStringList{"87 " + p + "0000",
                           "80 " + p + "0001",
                           "86 " + p + "0080",
                           "83 " + p + "00ff0000",
                           "83 " + p + "01010101",
                           "87 " + p + "0000",
                           "82 " + p + "000020",
                           "81 " + p + "1000640032",
                           "89 " + p + "000602"};
    };
    // 13 frames a port: the nine of forPort(), the character set, display on, and one for each of
    // the two text lines.
    ASSERT_EQ(sent.size(), 4 * 13) << sent.join(u'\n').toStdString();
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        const QStringList block = sent.mid(t * 13, 13);
        EXPECT_EQ(block.mid(0, 9), forPort(t).mid(0, 9));
        EXPECT_TRUE(block[9].startsWith(QStringLiteral("84 %1").arg(t, 2, 10, QChar(u'0'))));
        // Behind the four separators come the distinct letters of "Hall B" and "Exit" in byte
        // order, B E H a i l t x; the blank is not among them.
        EXPECT_TRUE(block[9].endsWith("2d2e2f3a42454861696c7478")) << block[9].toStdString();
        // The display, off since the first frame of the block, comes on after the character set
        // and before the text.
        EXPECT_EQ(block[10], QStringLiteral("87 %1").arg(t, 2, 10, QChar(u'0')) + "0001");
        EXPECT_EQ(block[11],
                  QStringLiteral("85 %1").arg(t, 2, 10, QChar(u'0')) + "230000" +
                      QString::fromLatin1(QByteArray("Hall B").toHex()));
        EXPECT_EQ(block[12],
                  QStringLiteral("85 %1").arg(t, 2, 10, QChar(u'0')) + "230100" +
                      QString::fromLatin1(QByteArray("Exit").toHex()));
    }
    // The import went through ports 0 to 3, so the choice of port 2 has to be put back afterwards,
    // in the model and in the list.
    EXPECT_EQ(model().gi_OsdPort, 2);
    EXPECT_EQ(model().control(M::PortList).selection, 2);
    EXPECT_EQ(model().control(M::TextEdit).text, "Hall B\r\nExit");
}

TEST_F(OsdSetupPageTest, AnUnreadableOsdFileChangesNothingAndSaysSo) {
    startConnected();
    // A copy of the whole settings, so that a value changed before the failure was noticed would
    // show up.
    const OsdSettings before = app->store.osd;
    model().SetEditText(M::TextEdit, "kept");
    fileAnswers << (m_user.filePath("missing.osd"));
    model().Command(M::ImportButton);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(app->store.osd, before);
    EXPECT_EQ(model().control(M::TextEdit).text, "kept");
    EXPECT_EQ(
        boxes(),
        QStringList{"OSD Setup|" + app->languageText("Info_ConfigFile_ReadFail", "Read config file fail!")});
}

TEST_F(OsdSetupPageTest, AForwardedCommandIsDroppedWhileTheBusyGateRuns) {
    startConnected();
    // Goes through the page, as a command forwarded with 1, and starts the gate; model().Command()
    // below does not pass through it.
    page()->Command(M::SaveFactory, 1);
    page()->Command(M::SaveFactory, 1); // within the gate's 250 ms: dropped
    model().Command(M::SaveFactory);    // the page's own button is not
    EXPECT_EQ(frames(0), (QStringList{"88 fe0008", "88 fe0008"}));
    // One millisecond short of the gate's end and then exactly at it. That the last command gets
    // through also shows that the dropped ones did not start the gate anew.
    uiClock.advance(MainWindow::kBusyGateMs - 1);
    page()->Command(M::SaveFactory, 1); // still within the gate: dropped
    uiClock.advance(1);
    page()->Command(M::SaveFactory, 1);
    EXPECT_EQ(frames(), QStringList{"88 fe0008"});
}

// ---- clock ----

TEST_F(OsdSetupPageTest, UpdateSendsThreeTimeSyncsAfterTheReplyWait) {
    startConnected();
    // A tick of the page's clock each second, the PC's time a second on with each.
    const auto tick = [&] { uiClock.advance(VideoWallOsdPage::kClockMs); };
    model().Command(M::UpdateButton);
    EXPECT_EQ(app->state.gi_OsdTimeSyncCount, 3);
    // Shortens the wait left by the command, so that two ticks are held back, the next three send
    // and the sixth stays silent.
    app->state.gi_OsdReplyTicks = 2;
    QStringList syncs;
    for (int second = 0; second < 6; ++second) {
        tick();
        if (second < 2)
            EXPECT_TRUE(frames().isEmpty()) << "held back while the reply wait counts down";
        else if (second < 5)
            syncs << frames(1);
        // Moved on after the tick, so tick k sees 23:59:58 plus k seconds. The first sync, at k =
        // 2, therefore carries 00:00:00 of 15 December, one digit to a byte.
        now = now.addSecs(1);
    }
    EXPECT_EQ(app->state.gi_OsdReplyTicks, 0);
    // Port 254, the digits of the injected clock a second apart (year, month, day, hour, minute,
    // second), the last marked 0x23.
    EXPECT_EQ(syncs,
              (QStringList{"85 fe000000"
                           "0200020601020105"
                           "000000000000",
                           "85 fe000000"
                           "0200020601020105"
                           "000000000001",
                           "85 fe230000"
                           "0200020601020105"
                           "000000000002"}));
    EXPECT_TRUE(frames().isEmpty());

    // A text Set with the clock on sends three more after its own reply wait of 20 ticks.
    model().Command(M::SelfClockingBox, 1);
    model().Command(M::TextSet);
    EXPECT_EQ(app->state.gi_OsdTimeSyncCount, 3);
    EXPECT_EQ(app->state.gi_OsdReplyTicks, M::kBusyTicksSet);
    // Takes the frames of the text Set itself, leaving just the time syncs to be seen.
    frames();
    for (int second = 0; second < M::kBusyTicksSet; ++second)
        tick();
    EXPECT_TRUE(frames().isEmpty());
    // The 20 ticks before counted the wait down to 0 without sending; the one after them sends.
    tick();
    // The first 11 characters are "85 " and four bytes. The 00 after the port shows that this is
    // not the last, marked sync of the three.
    EXPECT_EQ(frames(1).value(0).left(11), "85 fe000000");
}

TEST_F(OsdSetupPageTest, AnEditedPeriodRestartsTheClock) {
    startAlone();
    // Each tick shows the PC's time on the page.
    const auto shownTime = [&] { return model().control(M::CurrentTime).text; };
    uiClock.advance(VideoWallOsdPage::kClockMs);
    EXPECT_EQ(shownTime(), "23:59:58");
    now = now.addSecs(1);
    // Part of a period passes before the edit. Without a restart, the tick would come within the
    // next kClockMs - 1 and show the new time.
    uiClock.advance(400);
    model().SetEditText(M::UpdateEdit, "75");
    uiClock.advance(VideoWallOsdPage::kClockMs - 1);
    EXPECT_EQ(shownTime(), "23:59:58") << "the second began again at the edit";
    uiClock.advance(1);
    EXPECT_EQ(shownTime(), "23:59:59");
    // The 75 typed is limited to 60, and the edit, the model and the stored settings agree on it.
    EXPECT_EQ(model().control(M::UpdateEdit).text, "60");
    EXPECT_EQ(model().gi_OsdUpdateSeconds, 60);
    EXPECT_EQ(app->store.osd.OSD_Update_Frequnce, 60);
}

TEST(OsdSetupColourLog, TheFiveDefaultColoursAgreeWithDoublePrecisionArithmetic) {
    // Expected lines computed with python3 (doubles, summed as written, truncated).
    const struct {
        // Red is in the lowest byte and blue in the highest: 0x0000FF gives the high V of red, and
        // 0xFF0000 the high U of blue.
        std::uint32_t colour;
        // The values are hexadecimal. White's HDTV U is 7F and not 80 because the sum falls just
        // short of 128 and is truncated.
        const char *lines;
    } cases[] = {
        {0x0000FF,
         "\r\n SDTV RGB( 0 -255)\tY601:51, U:5A, V:EF\r\n HDTV RGB( 0 -255)\tY709:3E, U:66, V:EF\r\n"},
        {0x00FF00,
         "\r\n SDTV RGB( 0 -255)\tY601:90, U:35, V:22\r\n HDTV RGB( 0 -255)\tY709:AC, U:29, V:1A\r\n"},
        {0xFF0000,
         "\r\n SDTV RGB( 0 -255)\tY601:28, U:EF, V:6D\r\n HDTV RGB( 0 -255)\tY709:1F, U:EF, V:75\r\n"},
        {0xFFFFFF,
         "\r\n SDTV RGB( 0 -255)\tY601:EB, U:80, V:80\r\n HDTV RGB( 0 -255)\tY709:EB, U:7F, V:80\r\n"},
        {0x000000,
         "\r\n SDTV RGB( 0 -255)\tY601:10, U:80, V:80\r\n HDTV RGB( 0 -255)\tY709:10, U:80, V:80\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OsdPageModel::SwatchLogLines(c.colour), QString::fromLatin1(c.lines))
            << std::hex << c.colour;
}

TEST_F(OsdSetupPageTest, DigitFontFilesNeedTheirHeader) {
    startAlone();
    const QString exported = m_user.filePath("font.txt"), broken = m_user.filePath("broken.txt");
    fileAnswers << (exported);
    model().Command(M::FirstFontButton + 1); // "Export Font Data"
    const QString text = QString::fromUtf8(fileBytes(exported));
    EXPECT_TRUE(text.startsWith("BYTE init_font_data[20][32]={"));
    // A row for each of the 20 glyphs, matching the first dimension in the header.
    EXPECT_EQ(text.count("\r\n\t{"), 20);
    EXPECT_TRUE(text.contains("}, //0-Normal") && text.contains("}, //9-Start"));
    const QString done = app->languageText("Hint_OSD_OP_Success", "OSD operation success!");
    // The box carries the same sentence as its caption and as its text.
    EXPECT_EQ(boxes(), QStringList{done + u'|' + done});
    // The success box would otherwise still be listed beside the error expected below.
    closeBoxes();

    const DigitFont before = model().digitFont;
    // Just the array's name differs from the good export, so the refusal must come from the header
    // and not from the data behind it.
    writeFile(broken, QByteArray(text.toUtf8()).replace("init_font_data", "other"));
    fileAnswers << (broken);
    model().Command(M::FirstFontButton); // "Import Font Data"
    EXPECT_EQ(boxes(), QStringList{"error|file format error!"});
    // A refused file leaves the font as it was, with no rows taken over before the check.
    EXPECT_EQ(model().digitFont, before);
}

} // namespace
