// The Signal Settings page in the running program against the fake matrix over loopback TCP: the
// reads after the first route report and the rows they fill, a silent output, the row actions'
// frames and refusals, paging, the input select mask, "All outputs to", and a picture of the
// filled page for a person to look at.
#include "matrix/tests/signal_test_support.h"

#include "matrix/tests/manual_power_on_clock.h"

#include "switcher/shell/main_tab_control.h"
#include "switcher/toolkit/page_scroll_area.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>

namespace {

TEST_F(SignalPageTest, TheFirstRouteReportReadsEveryPortTheOptionBitsLeaveAndFillsTheRows) {
    makeDevice(16, 16, {5});
    startOnTcp(16, 16);
    ASSERT_TRUE(connectAndRead());
    ASSERT_TRUE(received(FakeMatrix::frame(0x49, Bytes({15, 0xB0, 5, 0xFF})), 15000));

    // After the route report: the scenario list, the inputs' types, then each output's status and
    // option; the follow-ups of the answers (EDID modes) are left out.
    QList<QByteArray> reads;
    for (const QByteArray &f : framesFrom(0x99)) {
        const std::uint8_t command = std::uint8_t(f.at(2));
        if (command == 0x99 || (command == 0xB0 && DataOf(f).at(1) == char(0xE0)) ||
            (command == 0xB7 && DataOf(f).at(1) == char(0x80)) ||
            (command == 0x49 && DataOf(f).at(1) == char(0xB0)))
            reads << f;
    }
    QList<QByteArray> expected{FakeMatrix::frame(0x99, Bytes({0x00}))};
    const QList<int> ports{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (const int i : ports)
        expected << FakeMatrix::frame(0xB0, Bytes({i, 0xE0, 0, 0}));
    for (const int j : ports)
        expected << FakeMatrix::frame(0xB7, Bytes({j, 0x80}) + QByteArray(6, '\0'))
                 << FakeMatrix::frame(0x49, Bytes({j, 0xB0, 5, 0xFF}));
    EXPECT_EQ(reads, expected);

    // The rows as the page shows them (first page of each block).
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textOf(SignalPage::OutputText2Id(7)) == "1920x1080p60"; }, 5000));
    EXPECT_EQ(shown(SignalPage::InputTypeId(0)), "HDMI");
    EXPECT_EQ(textOf(SignalPage::InputText1Id(0)), "1920x1080p60");
    EXPECT_EQ(textOf(SignalPage::InputText2Id(0)), "HDMI");
    // Input 3 is left out by the option bits: never read, it shows no type and no signal.
    EXPECT_EQ(list(SignalPage::InputTypeId(2))->currentIndex(), -1);
    EXPECT_EQ(textOf(SignalPage::InputText1Id(2)), "No Signal");
    EXPECT_EQ(shown(SignalPage::OutputTypeId(0)), "HDMI");
    EXPECT_EQ(shown(SignalPage::OutputFormatId(0)), "1920x1080p60");
    EXPECT_EQ(textOf(SignalPage::OutputText1Id(0)), "HDMI");
    EXPECT_EQ(textOf(SignalPage::OutputText2Id(0)), "1920x1080p60");
    // The silent output keeps its blank row; the next output was still read.
    EXPECT_EQ(textOf(SignalPage::OutputText2Id(5)), "");
    EXPECT_EQ(list(SignalPage::OutputTypeId(5))->currentIndex(), -1);
    EXPECT_EQ(shown(SignalPage::OutputTypeId(6)), "HDMI");

    // The option marks show at the next repaint of the rows: odd outputs have option 5 on.
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    signal().Command(SignalPage::NextOutputPage, SignalPage::kFromControl);
    signal().Command(SignalPage::PreviousOutputPage, SignalPage::kFromControl);
    EXPECT_FALSE(qobject_cast<QCheckBox *>(signal().control(SignalPage::OutputMuteId(0)))->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox *>(signal().control(SignalPage::OutputMuteId(1)))->isChecked());
    EXPECT_EQ(textOf(SignalPage::OutputText2Id(5)), "") << "a repaint keeps the silent output blank";
    EXPECT_EQ(shown(SignalPage::InputFormatId(0)), "1920x1080p60");

    const QString path = picturePath(QStringLiteral("signal_page_16x16.png"));
    ASSERT_TRUE(window().grab().save(path)) << path.toStdString();
}

// The outputs of direct-HDMI converter boards (types 13 to 16) show the timing of their signal: their
// rows have it read as they are drawn; other boards, the plain direct-HDMI one (8) too, do not.
TEST_F(SignalPageTest, ConverterBoardOutputsHaveTheirTimingReadAsTheirRowsAreDrawn) {
    makeDevice(8, 8);
    const std::pair<int, int> types[] = {{0, 7}, {1, 8}, {4, 13}, {5, 14}, {6, 15}, {7, 16}};
    for (const auto &[output, type] : types) {
        FakePorts::Port port = fake.device().port(false, output);
        port.boardType = type;
        fake.device().setPort(false, output, port);
    }
    connectToDevice(8, 8);
    std::set<int> timingReads;
    for (const QByteArray &data : CommandData(fake.received(), 0xB7))
        if (std::uint8_t(data.at(1)) == 0xA0) // an output's status, its alternate (timing) form
            timingReads.insert(data.at(0));
    EXPECT_EQ(timingReads, (std::set<int>{4, 5, 6, 7}));
}

// ---- row actions ------------------------------------------------------------------------------------

struct RowActionCase {
    const char *name;
    bool input;
    int type, model;
    bool formatList; ///< the format list, else the type list
    int entry;
    const char *frame; ///< the frame the device receives, "" for none
};

class RowAction : public SignalPageTest, public ::testing::WithParamInterface<RowActionCase> {};

TEST_P(RowAction, AChoiceSendsItsFrame) {
    const RowActionCase &c = GetParam();
    connectToDevice(8, 8);
    const int row = 2;
    if (c.input) {
        app->tables.input(row)->boardType = c.type;
        app->tables.input(row)->boardModel = c.model;
        app->tables.input(row)->typeKnown = 1;
        app->signalPages->rows().ShowInputInterfaceRow(row);
        app->signalPages->rows().ShowInputFormatRow(row);
    } else {
        app->tables.output(row)->boardType = c.type;
        app->tables.output(row)->boardModel = c.model;
        app->tables.output(row)->typeKnown = 1;
        app->signalPages->rows().ShowOutputInterfaceRow(row);
    }
    const int before = fake.receivedCount();
    app->state.gi_OsdBusyTicks = 0;
    app->state.gi_OsdTimeSyncCount = 0; // the PC's time would go out now that the busy ticks are 0
    const int id = c.input ? (c.formatList ? SignalPage::InputFormatId(row) : SignalPage::InputTypeId(row))
                           : (c.formatList ? SignalPage::OutputFormatId(row) : SignalPage::OutputTypeId(row));
    choose(id, c.entry);
    if (QByteArray(c.frame).isEmpty()) {
        sync();
        EXPECT_EQ(receivedSince(before), QList<QByteArray>());
        return;
    }
    const QByteArray frame = FakeMatrix::frame(std::uint8_t(QByteArray::fromHex(c.frame).at(0)),
                                               QByteArray::fromHex(c.frame).mid(1));
    ASSERT_TRUE(received(frame));
    EXPECT_EQ(fake.received().at(before), frame) << "the choice's frame goes first";
    EXPECT_EQ(app->state.gi_OsdBusyTicks, 10);
}

INSTANTIATE_TEST_SUITE_P(
    SignalPage,
    RowAction,
    ::testing::Values(RowActionCase{"InputVga", true, 3, 1, false, 3, "b0026006 00"},
                      RowActionCase{"InputUhdSendsNothing", true, 9, 0, false, 0, ""},
                      RowActionCase{"InputFormat", true, 3, 1, true, 4, "b1024004"},
                      RowActionCase{"InputDirectFormatSendsNothing", true, 8, 0, true, 0, ""},
                      RowActionCase{"OutputDirectTerminalOnly", false, 8, 0, false, 0, "b9020001"},
                      RowActionCase{"OutputHdmiOnModel5", false, 3, 5, false, 1, "b0020007 00"},
                      RowActionCase{"OutputUhd", false, 9, 0, false, 3, "b002000c 00"},
                      RowActionCase{"OutputFormat", false, 7, 1, true, 9, "b1020009"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SignalPageTest, AnOutputFormatWithoutATypeAndAWallOutputAreRefused) {
    connectToDevice(8, 8);
    const int before = fake.receivedCount();
    list(SignalPage::OutputTypeId(1))->setCurrentIndex(-1);
    const QString inForce = shown(SignalPage::OutputFormatId(1));
    ASSERT_GT(list(SignalPage::OutputFormatId(1))->count(), 2);
    ASSERT_NE(list(SignalPage::OutputFormatId(1))->itemText(2), inForce);
    choose(SignalPage::OutputFormatId(1), 2);
    EXPECT_EQ(shown(SignalPage::OutputFormatId(1)), inForce) << "the refused choice is not left shown";
    context().seams.IsOutputInWall = [](int output) { return output == 3; };
    choose(SignalPage::OutputTypeId(3), 1);
    sync();
    EXPECT_EQ(receivedSince(before), QList<QByteArray>());
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Please select or read output type first!");
    EXPECT_EQ(dialogs.requests()[0].title, "Signal Settings");
    EXPECT_EQ(dialogs.requests()[1].prompt,
              "Current port is used in Video Wall Mode, the settings cannot be changed");
    EXPECT_EQ(list(SignalPage::OutputTypeId(3))->currentIndex(), 0)
        << "the list goes back to its first entry";
}

TEST_F(SignalPageTest, TheNoSignalListsAreLabelledAsTheDeviceNamesThem) {
    connectToDevice(8, 8);
    const auto shownText = [&](int id) {
        auto *label = qobject_cast<QLabel *>(signal().control(id));
        return label && !label->isHidden() ? label->text() : QString();
    };
    EXPECT_EQ(shownText(SignalPage::InputNoSignalLabel), "Input No Signal, Output mode:");
    EXPECT_EQ(shownText(SignalPage::OutputNoSignalLabel), "Output No Signal, Output mode:");
}

TEST_F(SignalPageTest, PageWideControlsSendTheirFramesWhetherShownOrNot) {
    connectToDevice(8, 8);
    using S = SignalPage;
    struct {
        int id;
        int entry; ///< the list entry chosen, -1 for a button
        QByteArray frame;
    } const cases[] = {
        {S::InputBindOn, -1, FakeMatrix::frame(0x49, Bytes({0, 0x70, 1, 1}))},
        {S::ReportUpwardOff, -1, FakeMatrix::frame(0x49, Bytes({0, 0x70, 2, 0}))},
        {S::IrOn, -1, FakeMatrix::frame(0x49, Bytes({0, 0x20, 4, 1}))},
        {S::NPlusOneBindOn, -1, FakeMatrix::frame(0x49, Bytes({0, 0x70, 6, 1}))},
        {S::InputNoSignalList, 2, FakeMatrix::frame(0xD7, Bytes({0xFF, 0x40, 2}))},
        {S::OutputNoSignalList, 1, FakeMatrix::frame(0xD7, Bytes({0xFF, 0x00, 1}))},
        {S::NoSignalList, 0, FakeMatrix::frame(0xD7, Bytes({0}))},
        {S::NPlusOneInputList, 3, FakeMatrix::frame(0xBE, Bytes({3}))},
        {S::BoardKindList, 1, FakeMatrix::frame(0x96, Bytes({0, 1, 0, 0, 0, 0, 0, 0, 0}))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        if (c.entry < 0)
            signal().Command(c.id, SignalPage::kFromControl);
        else
            choose(c.id, c.entry);
        EXPECT_TRUE(received(c.frame));
    }
    // An output board's version: its number comes from the second list.
    choose(S::BoardKindList, 2);
    ASSERT_EQ(list(S::BoardNumberList)->count(), 8);
    choose(S::BoardNumberList, 4);
    EXPECT_TRUE(received(FakeMatrix::frame(0x96, Bytes({4, 2, 0, 0, 0, 0, 0, 0, 0}))));

    // "All DVI" of the inputs: every DVI-to-HDMI input becomes DVI, then all inputs are read again.
    const int before = fake.receivedCount();
    signal().Command(S::AllInputsDvi, SignalPage::kFromControl);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return fake.received().mid(before).contains(FakeMatrix::frame(0xB0, Bytes({7, 0xE0, 0, 0})));
        },
        5000));
    const QList<QByteArray> after = fake.received().mid(before);
    const auto at = [&after](const QByteArray &f) { return after.indexOf(f); };
    EXPECT_GE(at(FakeMatrix::frame(0xB0, Bytes({0, 0x60, 3, 0}))), 0);
    EXPECT_LT(at(FakeMatrix::frame(0xB0, Bytes({7, 0x60, 3, 0}))),
              at(FakeMatrix::frame(0xB0, Bytes({0, 0xE0, 0, 0}))));
}

// ---- paging, the select mask, "All outputs to" -------------------------------------------------------

TEST_F(SignalPageTest, PagesWrapAroundAndHideRowsBeyondTheCount) {
    connectToDevice(8, 20);
    activate();
    clickTab(MatrixTab::Signal);
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Right);
    EXPECT_EQ(signal().inputPage(), 2);
    EXPECT_EQ(qobject_cast<QLabel *>(signal().control(SignalPage::InputNumberId(0)))->text(), "17");
    EXPECT_TRUE(signal().control(SignalPage::InputTypeId(3))->isVisible());
    EXPECT_FALSE(signal().control(SignalPage::InputTypeId(4))->isVisible()) << "input 21 does not exist";
    typeKey(Qt::Key_Right);
    EXPECT_EQ(signal().inputPage(), 0);
    typeKey(Qt::Key_Left);
    EXPECT_EQ(signal().inputPage(), 2);
    // With eight outputs the wheel pages the outputs, which have only one page.
    QWheelEvent wheel(QPointF(5, 5),
                      QPointF(5, 5),
                      QPoint(),
                      QPoint(0, -120),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(&signal(), &wheel);
    EXPECT_EQ(signal().inputPage(), 2);
    EXPECT_EQ(signal().outputPage(), 0);

    // The power-on read is off: its wait stays out of sight and no log is made.
    EXPECT_FALSE(signal().control(SignalPage::PowerOnWaitEdit)->isVisible());
    EXPECT_FALSE(QFile::exists(app->signalPages->powerOn().logPath()));
}

// Each paging button shows the style's arrow of its way, left for the previous page and right for
// the next, and a click turns its own block that way, round from the last page to the first: the
// rows then number the ports of that page.
TEST_F(SignalPageTest, ThePagingButtonsShowTheirArrowsAndTurnTheirOwnBlocks) {
    connectToDevice(20, 20); // three pages of each
    activate();
    clickTab(MatrixTab::Signal);
    const auto firstPorts = [&] {
        const auto number = [&](int id) { return qobject_cast<QLabel *>(signal().control(id))->text(); };
        return QStringList{number(SignalPage::InputNumberId(0)), number(SignalPage::OutputNumberId(0))};
    };
    const struct {
        SignalPage::ControlId button;
        QStyle::StandardPixmap arrow;
        int inputPage;
        int outputPage;
        QStringList firstPorts; // of the input and the output rows
    } clicks[] = {
        {SignalPage::NextInputPage, QStyle::SP_ArrowRight, 1, 0, {"9", "1"}},
        {SignalPage::NextInputPage, QStyle::SP_ArrowRight, 2, 0, {"17", "1"}},
        {SignalPage::PreviousInputPage, QStyle::SP_ArrowLeft, 1, 0, {"9", "1"}},
        {SignalPage::NextOutputPage, QStyle::SP_ArrowRight, 1, 1, {"9", "9"}},
        {SignalPage::PreviousOutputPage, QStyle::SP_ArrowLeft, 1, 0, {"9", "1"}},
        {SignalPage::PreviousOutputPage, QStyle::SP_ArrowLeft, 1, 2, {"9", "17"}},
        {SignalPage::NextOutputPage, QStyle::SP_ArrowRight, 1, 0, {"9", "1"}},
    };
    ASSERT_EQ(firstPorts(), QStringList({"1", "1"}));
    for (const auto &c : clicks) {
        auto *button = qobject_cast<QPushButton *>(signal().control(c.button));
        ASSERT_NE(button, nullptr);
        const QSize size = button->iconSize();
        EXPECT_TRUE(button->icon().pixmap(size).toImage() ==
                    button->style()->standardIcon(c.arrow).pixmap(size).toImage())
            << "button " << c.button << " shows the arrow " << c.arrow;
        click(button);
        EXPECT_EQ(signal().inputPage(), c.inputPage) << "after button " << c.button;
        EXPECT_EQ(signal().outputPage(), c.outputPage) << "after button " << c.button;
        EXPECT_EQ(firstPorts(), c.firstPorts) << "after button " << c.button;
    }
}

// Right after the tab is clicked the arrows turn the blocks: on a device whose blocks have two
// pages each, and on one whose page is taller than the window shows, where they do not scroll it.
struct ArrowDevice {
    int outputs;
    int inputs;
    bool scrolls; // the page is taller than the window
};

class SignalArrowKeys : public SignalPageTest, public ::testing::WithParamInterface<ArrowDevice> {};

TEST_P(SignalArrowKeys, TurnTheBlocksRightAfterTheTabIsClicked) {
    const ArrowDevice d = GetParam();
    const int inputPages = d.inputs / SignalPage::kRows;
    const int outputPages = d.outputs / SignalPage::kRows;
    connectToDevice(d.outputs, d.inputs);
    activate();
    clickTab(MatrixTab::Signal);
    const QScrollBar *bar = window().pageArea()->verticalScrollBar();
    ASSERT_EQ(bar->maximum() > 0, d.scrolls) << "the device this case is about";
    const int scrolled = bar->value();
    for (const auto &[key, inputPage, outputPage] : {std::tuple{Qt::Key_Right, 1 % inputPages, 0},
                                                     {Qt::Key_Down, 1 % inputPages, 1 % outputPages},
                                                     {Qt::Key_Left, 0, 1 % outputPages},
                                                     {Qt::Key_Up, 0, 0}}) {
        typeKey(key);
        EXPECT_EQ(signal().inputPage(), inputPage) << "key " << key;
        EXPECT_EQ(signal().outputPage(), outputPage) << "key " << key;
    }
    typeKey(Qt::Key_Down);
    EXPECT_EQ(bar->value(), scrolled) << "the arrows do not scroll the page";
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         SignalArrowKeys,
                         ::testing::Values(ArrowDevice{16, 16, false}, ArrowDevice{8, 16, true}));

// The page turns its blocks with the wheel; a page taller than the window still scrolls with the
// wheel over its bar, a notch by the lines the system sets of the page's text, and from the
// keyboard with Page Down, End, Page Up and Home, which the page leaves and a text box keeps.
TEST_F(SignalPageTest, ATallPageScrollsByLinesOverItsBarAndByPagesWithThePageKeys) {
    connectToDevice(8, 16);
    activate();
    clickTab(MatrixTab::Signal);
    QScrollBar *bar = window().pageArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 2000)) << "a page taller than the window";
    const int notch = QApplication::wheelScrollLines() * QFontMetrics(signal().font()).lineSpacing();
    ASSERT_GT(bar->maximum(), 2 * notch) << "room for two notches";
    const auto wheelOverBar = [bar](int notches) { TurnWheel(bar, bar->rect().center(), notches); };
    wheelOverBar(2);
    EXPECT_EQ(bar->value(), 2 * notch);
    wheelOverBar(-1);
    EXPECT_EQ(bar->value(), notch);

    const struct {
        Qt::Key key;
        int value;
    } keys[] = {{Qt::Key_Home, 0},
                {Qt::Key_PageDown, std::min(bar->pageStep(), bar->maximum())},
                {Qt::Key_End, bar->maximum()},
                {Qt::Key_PageUp, std::max(bar->maximum() - bar->pageStep(), 0)},
                {Qt::Key_Home, 0}};
    for (const auto &k : keys) {
        typeKey(k.key);
        EXPECT_EQ(bar->value(), k.value) << QKeySequence(k.key).toString().toStdString();
    }
    EXPECT_EQ(signal().inputPage(), 0) << "neither the wheel over the bar nor the keys turn the blocks";
    EXPECT_EQ(signal().outputPage(), 0);

    // A text box with the keyboard keeps the keys it uses.
    auto *text = qobject_cast<QLineEdit *>(signal().control(SignalPage::InputText1Id(0)));
    ASSERT_NE(text, nullptr);
    ClickAt(text, QPoint(2, text->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), text);
    typeKey(Qt::Key_End);
    EXPECT_EQ(text->cursorPosition(), text->text().size());
    EXPECT_EQ(bar->value(), 0) << "the text box took End";
}

// Wheel notches over a row's list the user has not chosen turn the blocks as over the page, and
// change no setting: "Input Bind" and "Output Format" show what they showed, and nothing is sent.
TEST_F(SignalPageTest, WheelNotchesOverAnUnchosenListTurnTheBlocksAndSendNothing) {
    connectToDevice(16, 16);
    activate();
    clickTab(MatrixTab::Signal);
    for (const auto &[column, id] : {std::pair{"Input Bind", SignalPage::InputEdidId(0)},
                                     {"Output Format", SignalPage::OutputFormatId(0)}}) {
        SCOPED_TRACE(column);
        QComboBox *box = list(id);
        ASSERT_GT(box->count(), 1) << "a list a notch could change";
        ASSERT_FALSE(box->hasFocus());
        const QString before = box->currentText();
        const int sent = int(fake.received().size());
        TurnWheel(box, box->rect().center(), 1);
        EXPECT_EQ(signal().inputPage(), 1) << "a notch towards the user: the next inputs";
        TurnWheel(box, box->rect().center(), -1);
        EXPECT_EQ(signal().inputPage(), 0);
        sync();
        EXPECT_EQ(receivedSince(sent), QList<QByteArray>());
        EXPECT_EQ(box->currentText(), before);
    }
    EXPECT_EQ(dialogTexts(), QStringList());
}

TEST_F(SignalPageTest, TheSelectBoxOfRowThreeOnTheSecondPageSetsOnlyItsBit) {
    connectToDevice(8, 16);
    app->state.inputSelectMask[0] = 0x81;
    signal().Command(SignalPage::NextInputPage, SignalPage::kFromControl);
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    auto *box = qobject_cast<QCheckBox *>(signal().control(SignalPage::InputSelectId(3)));
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    EXPECT_TRUE(received(FakeMatrix::frame(0x45, Bytes({0x00, 0x70, 0x81, 0x08, 0, 0, 0, 0, 0, 0, 0, 0}))));
}

// The mute and freeze boxes of a row are its output's: a click sends and keeps what it ticks, and
// each page of rows shows its own outputs' marks, the rows past the last output without boxes.
TEST_F(SignalPageTest, TheMuteAndFreezeBoxesShowEachOutputsOwnMarksOnEveryPage) {
    connectToDevice(12, 8); // one page of inputs, two of outputs
    activate();
    clickTab(MatrixTab::Signal);
    const auto box = [&](int id) { return qobject_cast<QCheckBox *>(signal().control(id)); };
    // "row:mute freeze" for each row that shows its boxes.
    const auto marks = [&] {
        QStringList rows;
        for (int r = 0; r < SignalPage::kRows; ++r) {
            QCheckBox *mute = box(SignalPage::OutputMuteId(r));
            QCheckBox *freeze = box(SignalPage::OutputFreezeId(r));
            if (mute->isVisibleTo(&signal()) || freeze->isVisibleTo(&signal()))
                rows << QStringLiteral("%1:%2 %3").arg(r).arg(mute->isChecked()).arg(freeze->isChecked());
        }
        return rows;
    };
    const QStringList firstPage{"0:0 0", "1:1 0", "2:0 0", "3:0 0", "4:0 0", "5:1 0", "6:0 0", "7:1 0"};
    EXPECT_EQ(marks(), firstPage) << "the even outputs (option 5 on) are muted; 3 and 4 are not read";

    // Outputs 9 to 12: their options were reported while the first page showed, which drops them.
    click(signal().control(SignalPage::NextOutputPage));
    ASSERT_EQ(signal().outputPage(), 1);
    EXPECT_EQ(marks(), QStringList({"0:0 0", "1:0 0", "2:0 0", "3:0 0"}));
    const int before = fake.receivedCount();
    click(box(SignalPage::OutputFreezeId(0))); // output 9 frozen
    click(box(SignalPage::OutputMuteId(1)));   // output 10 muted
    sync();
    EXPECT_EQ(CommandData(receivedSince(before), 0x49),
              QList<QByteArray>({Bytes({8, 0x30, 3, 1}), Bytes({9, 0x30, 5, 1})}));

    click(signal().control(SignalPage::NextOutputPage)); // round to outputs 1 to 8
    ASSERT_EQ(signal().outputPage(), 0);
    EXPECT_EQ(marks(), firstPage);
    click(signal().control(SignalPage::PreviousOutputPage));
    ASSERT_EQ(signal().outputPage(), 1);
    EXPECT_EQ(marks(), QStringList({"0:0 1", "1:1 0", "2:0 0", "3:0 0"}));
}

TEST_F(SignalPageTest, AllOutputsToHdcpBypassSendsOnlyTheTerminalTypeToEveryPort) {
    connectToDevice(8, 8);
    const int before = fake.receivedCount();
    signal().Command(SignalPage::AllOutputsToType, SignalPage::kFromControl);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Terminal type not selected");
    choose(SignalPage::AllOutputsSideList, 1);
    choose(SignalPage::AllOutputsTypeList, 5);
    EXPECT_EQ(shown(SignalPage::AllOutputsTypeList), "HDMI-BYPASS-HDCP-ON");
    signal().Command(SignalPage::AllOutputsToType, SignalPage::kFromControl);
    sync();
    const QList<QByteArray> sent = receivedSince(before);
    EXPECT_TRUE(sent.contains(FakeMatrix::frame(0xB9, Bytes({254, 0x00, 1}))));
    for (const QByteArray &f : sent)
        EXPECT_NE(std::uint8_t(f.at(2)), 0xB0) << "no type frame";
}

// ---- the power-on read in the program ---------------------------------------------------------------

TEST_F(SignalPageTest, APowerOnReadOnTheInjectedClockLogsTheSilentPortsAndItsExitBeforeTheSettings) {
    makeDevice(8, 8, {0});
    startOnTcp(8, 8);
    auto owned = std::make_unique<ManualPowerOnClock>();
    ManualPowerOnClock *clock = owned.get();
    PowerOnRead &powerOn = app->signalPages->powerOn();
    powerOn.setClock(std::move(owned));
    powerOn.gb_PowerOnLog = true;

    signal().ShowSignalPageControls();
    EXPECT_TRUE(signal().control(SignalPage::PowerOnWaitEdit)->isVisibleTo(&signal()));
    EXPECT_EQ(textOf(SignalPage::PowerOnWaitEdit), "20");

    // The route report counts as a power-on: the read waits for the clock.
    ASSERT_TRUE(connectAndRead());
    settle();
    const QString log = powerOn.logPath();
    EXPECT_TRUE(fileBytes(log).startsWith("\r\r\n---->@2026-03-01,08:00:00: Power ON"));
    EXPECT_FALSE(powerOn.readActive());
    const int before = fake.receivedCount();
    clock->advance(19999);
    settle();
    EXPECT_EQ(receivedSince(before), QList<QByteArray>());
    clock->advance(1);
    ASSERT_TRUE(received(FakeMatrix::frame(0x49, Bytes({7, 0xB0, 5, 0xFF})), 15000));
    settle();
    EXPECT_TRUE(fileBytes(log).endsWith("\r\r\n     @2026-03-01,08:00:20: Read Info..."));

    // Closing the program during the read: the result with the exit mark, then config.ini.
    const QString config = userFile(QStringLiteral("config.ini"));
    ASSERT_TRUE(QFile::remove(config));
    bool configWrittenFirst = true;
    const auto record = app->pageHooks.RecordPowerOnAutoRead;
    app->pageHooks.RecordPowerOnAutoRead = [&](int exitMark) {
        configWrittenFirst = QFile::exists(config);
        record(exitMark);
    };
    window().close();
    EXPECT_FALSE(configWrittenFirst);
    EXPECT_TRUE(QFile::exists(config));
    EXPECT_TRUE(fileBytes(log).endsWith(
        "\r\r\n     @2026-03-01,08:00:20:  IN-3/4 NG! OUT-1/3/4 NG! ***NOW EXIT APP*** \r\r\n"))
        << fileBytes(log).toStdString();
}

TEST_F(SignalPageTest, ANegativeWaitIsWrittenBackAsZero) {
    start();
    QLineEdit *wait = qobject_cast<QLineEdit *>(signal().control(SignalPage::PowerOnWaitEdit));
    wait->setText(QStringLiteral("-5"));
    signal().Command(SignalPage::PowerOnWaitEdit, SignalPage::kFromControl);
    EXPECT_EQ(wait->text(), "0");
    EXPECT_EQ(app->signalPages->powerOn().gi_PowerOnWaitSec, 0);
    wait->setText(QStringLiteral("45"));
    signal().Command(SignalPage::PowerOnWaitEdit, SignalPage::kFromControl);
    EXPECT_EQ(app->signalPages->powerOn().gi_PowerOnWaitSec, 45);
}

} // namespace

// The main window is sized for the Switch page: at 8x8 the Signal Settings page reaches below it
// and gets a scroll bar, at 16x16 the window is taller than the page; either way its last controls
// can be brought into view.
struct ScrollCase {
    int size = 0;
    bool windowShorter = false;
};

class SignalPageScrollTest : public SignalPageTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(SignalPageScrollTest, TheLastControlsCanBeBroughtIntoView) {
    const ScrollCase c = GetParam();
    connectToDevice(c.size, c.size);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    ASSERT_TRUE(window().selectPage(MatrixTab::Signal));
    PageScrollArea *area = window().pageArea();
    QScrollBar *bar = area->verticalScrollBar();
    QWidget *last = signal().control(SignalPage::NPlusOneBindOff);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->isVisible());
    const auto shownWhole = [&](QWidget *control) {
        const QRect at(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        return area->viewport()->rect().contains(at);
    };
    EXPECT_EQ(shownWhole(last), !c.windowShorter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() == c.windowShorter; }, 2000));

    bar->setValue(bar->maximum());
    EXPECT_TRUE(shownWhole(last));
    EXPECT_TRUE(shownWhole(signal().control(SignalPage::FactoryReset)));
    EXPECT_TRUE(window().grab().save(picturePath(QStringLiteral("signal_page_end_%1x%1.png").arg(c.size))));

    // Another page starts at its top; the Switch page fits its window and shows no scroll bar.
    ASSERT_TRUE(window().selectPage(MatrixTab::Switch));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !bar->isVisible() && !area->horizontalScrollBar()->isVisible(); }, 2000));
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         SignalPageScrollTest,
                         ::testing::Values(ScrollCase{8, true}, ScrollCase{16, false}));

namespace {

// A device may answer an input's read with the board type alone when the input has no signal.
// The row that the read blanked shows "No Signal" then, in the language chosen meanwhile too (a
// new language reads every port again) and after "Read All".
TEST_F(SignalPageTest, AnInputAnsweringOnlyItsTypeShowsNoSignalInEveryLanguage) {
    installShippedLanguages();
    makeDevice(8, 8);
    // The inputs up to this one answer their read with their type alone (read on the fake's thread).
    std::atomic<int> typeOnlyUpTo = 0;
    fake.setAnswerer([this, &typeOnlyUpTo](const QByteArray &frame) -> QList<QByteArray> {
        QList<QByteArray> replies = fake.device().answer(frame).value_or(QList<QByteArray>{});
        const QByteArray data = DataOf(frame);
        const bool typeOnly = FakeFrame::command(frame) == 0xB0 && data.size() >= 2 &&
                              std::uint8_t(data[1]) == 0xE0 && int(data[0]) <= typeOnlyUpTo.load();
        return typeOnly ? replies.mid(0, 1) : replies;
    });
    connectToDevice(8, 8);
    clickTab(MatrixTab::Signal);
    EXPECT_EQ(textOf(SignalPage::InputText1Id(0)), "No Signal");
    EXPECT_EQ(textOf(SignalPage::InputText1Id(1)), "1920x1080p60");

    clickTab(MatrixTab::Switch);
    chooseLanguage(QStringLiteral("Русский"));
    settle();
    clickTab(MatrixTab::Signal);
    EXPECT_EQ(textOf(SignalPage::InputText1Id(0)), "Нет сигнала");
    EXPECT_EQ(textOf(SignalPage::InputText2Id(0)), "");

    click(signal().control(SignalPage::ReadAllInputs));
    EXPECT_EQ(textOf(SignalPage::InputText1Id(0)), "") << "blank while it is read";
    settle();
    EXPECT_EQ(textOf(SignalPage::InputText1Id(0)), "Нет сигнала");
    EXPECT_EQ(textOf(SignalPage::InputText1Id(1)), "1920x1080p60");

    // Input 2 loses its signal; its own row's "Read" shows that, not the signal read before: the
    // whole row (no timing, no "HDMI", no format chosen) and its header on the crosspoint, dark as
    // input 1's and unlike input 5's, which has a signal (inputs 3 and 4 have no board).
    EXPECT_EQ(textOf(SignalPage::InputText2Id(1)), "HDMI");
    EXPECT_GE(list(SignalPage::InputFormatId(1))->currentIndex(), 0);
    typeOnlyUpTo = 1;
    click(signal().control(SignalPage::InputReadId(1)));
    settle();
    EXPECT_EQ(textOf(SignalPage::InputText1Id(1)), "Нет сигнала");
    EXPECT_EQ(textOf(SignalPage::InputText2Id(1)), "");
    EXPECT_EQ(list(SignalPage::InputFormatId(1))->currentIndex(), -1);
    clickTab(MatrixTab::Switch);
    const auto headerBar = [&](int input) {
        // The bar below a column header's number: lit while the input has a signal.
        QWidget *header = view().header(Crosspoint::kPageSize + input).window;
        return header != nullptr ? header->grab().toImage().pixelColor(header->width() / 2, 19) : QColor();
    };
    ASSERT_NE(headerBar(4), headerBar(0)) << "one lit, one dark";
    EXPECT_EQ(headerBar(1), headerBar(0));
}

} // namespace
