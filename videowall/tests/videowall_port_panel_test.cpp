// The port-button panel of the video-wall program and its port information window: the grid
// rules, the button positions, the captions and icons, and in the running program against a fake
// chain on a pseudo-terminal the route a selection sends, the busy gate, renaming a port (on its
// button, in the Switch page's name field, in config.ini and after a restart), "Restore" and
// "Cancel", and where the window stands on the Switch page.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/videowall_port_panel.h"
#include "videowall/videowall_switch_page.h"

#include "matrix/port_button_panel.h"
#include "matrix/port_info_window.h"
#include "switcher/toolkit/name_edit.h"

#include "testkit/drawn_text.h"
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"

#include "matrix/video_wall_page.h"
#include "matrix/wall_page_program.h"

#include "switcher/toolkit/page_scroll_area.h"
#include "switcher/wall/save_load_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

const PortLabelWords kWords{QStringLiteral("Output"), QStringLiteral("Input")};

PortRecords Records(int outputs, int inputs) {
    PortRecords records;
    records.Create(outputs, inputs, [](bool isInput, int n) { return PanelPortCaption(kWords, isInput, n); });
    return records;
}

TEST(VideoWallPortGrid, ButtonsPerRowFollowThePortCounts) {
    struct Case {
        int outputs;
        int inputs;
        int icons;
        int captions;
    } cases[] = {
        {16, 16, 16, 8},
        {9, 2, 16, 8},
        {36, 36, 18, 9},
        {37, 2, 18, 12},
        {72, 72, 18, 12},
        {80, 10, 20, 10},
        {81, 10, 26, 12},
        {144, 2, 26, 12},
        {160, 2, 32, 16},
        {161, 2, 34, 18},
        {170, 170, 34, 18},
        {171, 2, 36, 18},
        {170, 171, 36, 18},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChoosePortGridColumns(c.outputs, c.inputs), c.icons) << c.outputs << " " << c.inputs;
        EXPECT_EQ(ChooseCompactPortGrid(c.outputs, c.inputs), c.captions) << c.outputs << " " << c.inputs;
    }
    const ButtonGeometry compact = VideoWallPortGrid(true, 16, 16);
    EXPECT_EQ(compact.width, 63);
    EXPECT_EQ(compact.height, 37);
}

TEST(VideoWallPortGrid, NineOutputsAndTwoInputsStandInRowsOfNineInputsOnTop) {
    constexpr int kCx = 7;
    constexpr int kLeft = kCx + 17;
    PortRecords records = Records(9, 2);
    const PortButtonBlocks blocks = LayoutPortButtons(records, VideoWallPortGrid(false, 9, 2), kCx);
    EXPECT_EQ(records.input(0)->y, 10);
    EXPECT_EQ(records.input(1)->x, kLeft + 34);
    const int outputTop = 10 + (10 + 60) + 10; // their own top, moved down by the inputs' bottom + 10
    EXPECT_EQ(records.output(0)->x, kLeft);
    EXPECT_EQ(records.output(0)->y, outputTop);
    EXPECT_EQ(records.output(8)->x, kLeft + 8 * 34);
    EXPECT_EQ(records.output(8)->y, outputTop) << "all nine outputs in one row";
    // Both blocks end at the ninth column; the inputs' block ends there though it has two buttons.
    EXPECT_EQ(blocks.outputs, (ButtonBlock{kLeft, outputTop, kLeft + 8 * 34 + 32, outputTop + 60}));
    EXPECT_EQ(blocks.inputs, (ButtonBlock{kLeft, 10, kLeft + 8 * 34 + 32, 70}));

    // Twenty outputs in caption buttons: 9 a row, the third row holds two.
    PortRecords many = Records(20, 2);
    LayoutPortButtons(many, VideoWallPortGrid(true, 20, 2), kCx);
    EXPECT_EQ(many.output(19)->x, kLeft + 65);
    EXPECT_EQ(many.output(19)->y, many.output(0)->y + 2 * 40);
}

TEST(VideoWallPortGrid, CaptionsHaveNoBlankAndIconsFollowTheCodeAlone) {
    EXPECT_EQ(PanelPortCaption(kWords, true, 0), "Input1");
    EXPECT_EQ(PanelPortCaption(kWords, false, 11), "Output12");

    struct Case {
        int type;
        int withSignal;
    } cases[] = {{0, 128},
                 {1, 134},
                 {2, 130},
                 {3, 126},
                 {4, 140},
                 {5, 138},
                 {6, 136},
                 {7, 132},
                 {9, 132},
                 {10, 132},
                 {11, 132},
                 {12, 126},
                 {13, 132},
                 {16, 132},
                 {17, 126},
                 {-1, 126}};
    for (const Case &c : cases) {
        PortRecord output;
        output.outputBoardType = c.type;
        output.inputBoardType = 6; // not read for an output
        EXPECT_EQ(PanelPortIconId(output), c.withSignal + 1) << c.type;
        output.signalValid = 1;
        EXPECT_EQ(PanelPortIconId(output), c.withSignal) << c.type;
    }
}

TEST(VideoWallPortGrid, ARouteTheCommandCannotCarryIsNotSent) {
    PortRecords records = Records(2100, 300);
    PortSelection selection(records);
    selection.UpdatePortButtonStates(records.indexOf(true, 1));
    selection.UpdatePortButtonStates(records.indexOf(false, 1999)); // mask byte 249: 252 bytes
    EXPECT_TRUE(selection.RouteFits(VideoWallPortPanel::kMaxRouteBytes));
    selection.UpdatePortButtonStates(records.indexOf(false, 2000));
    EXPECT_FALSE(selection.RouteFits(VideoWallPortPanel::kMaxRouteBytes));

    // One output, one input: each number in one byte.
    selection.UpdatePortButtonStates(records.indexOf(false, 255));
    selection.UpdatePortButtonStates(records.indexOf(true, 255));
    EXPECT_TRUE(selection.RouteFits(VideoWallPortPanel::kMaxRouteBytes));
    selection.UpdatePortButtonStates(records.indexOf(true, 256));
    EXPECT_FALSE(selection.RouteFits(VideoWallPortPanel::kMaxRouteBytes));
    selection.UpdatePortButtonStates(records.indexOf(false, 256));
    EXPECT_FALSE(selection.RouteFits(VideoWallPortPanel::kMaxRouteBytes));
}

// ---- in the running program ---------------------------------------------------------------------

class VideoWallPortPanelTest : public VideoWallProgramTest {
  protected:
    ~VideoWallPortPanelTest() override {
        app.reset(); // the program goes before the device
        qunsetenv(SerialPortList::kPinsVariable);
    }

    /// The program on the serial line to a fresh fake chain of these units, the panel in this
    /// mode (mode -1: config.ini as the last run left it), until the pages were rebuilt for the chain.
    void startOnChain(std::vector<int> units, int mode) {
        chain = std::make_unique<FakeChain>(units);
        fake = std::make_unique<FakeMatrix>();
        fake->setAnswerer(chain->answerer());
        const QString path = fake->startPty();
        ASSERT_FALSE(path.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        if (mode >= 0)
            writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n"
                        "XInt_route_switch_mode=" +
                        QByteArray::number(mode) + "\r\n");
        standIns = {VideoWallWindow::Settings}; // its reads would mix with the routes
        start();
        int outputs = 0;
        for (int u : units)
            outputs += u;
        detectChain(*fake, int(units.size()));
        // Built before the first status report, the stand-in takes the page's reads; a page still
        // waiting would leave them to the program, which sends them.
        ASSERT_NE(app->window(VideoWallWindow::Settings), nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gi_OutputNum == outputs && app->state.gb_DeviceAnswered; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return panel() && panel()->buttonCount() == outputs + int(units.size()) * 2; }, 2000));
    }

    VideoWallPortPanel &context() { return *app->portPanel; }
    PortButtonPanel *panel() { return context().panel; }
    PortInfoWindow &info() { return *context().portInfo; }
    VideoWallSwitchPage *page() {
        return dynamic_cast<VideoWallSwitchPage *>(app->page(VideoWallWindow::Switch));
    }
    const PortRecord &record(bool isInput, int n) {
        return *context().records.at(context().records.indexOf(isInput, n));
    }
    QLineEdit *nameBox() { return qobject_cast<QLineEdit *>(info().control(PortInfoWindow::NameBox)); }
    QString statusText() {
        return qobject_cast<QPlainTextEdit *>(info().control(PortInfoWindow::StatusBox))->toPlainText();
    }

    void waitForGate() {
        if (window().isTimerRunning(MainWindow::IDT_BUSY_GATE))
            passBusyGate();
    }
    void clickNow(QWidget *w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    /// One click per opening of the busy gate, as a person clicks.
    void click(QWidget *w) {
        waitForGate();
        clickNow(w);
    }
    void clickPort(bool isInput, int n) { click(panel()->button(context().records.indexOf(isInput, n))); }
    void clickInfo(int id) { click(info().control(id)); }

    QList<QByteArray> routeFrames() const {
        QList<QByteArray> frames;
        for (const QByteArray &f : fake->received())
            if (std::uint8_t(f.at(2)) == 0x94)
                frames << f;
        return frames;
    }

    std::unique_ptr<FakeChain> chain;
    std::unique_ptr<FakeMatrix> fake;
};

TEST_F(VideoWallPortPanelTest, ASelectionGoesOutAsOneMultiRouteToEveryUnit) {
    startOnChain({8, 8, 4}, 1);
    EXPECT_EQ(context().gi_LayoutMode, 1);
    EXPECT_TRUE(info().isVisible());

    clickPort(true, 1);
    clickPort(false, 0);
    clickPort(false, 9);
    clickPort(false, 17);
    clickInfo(PortInfoWindow::SwitchButton);
    const QByteArray expected = FakeMatrix::frame(0x94,
                                                  QByteArray::fromHex("ff02018040"
                                                                      "40"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->received().contains(expected); }, 5000))
        << routeFrames().size();
    EXPECT_EQ(context().selection.mode(), PortSelection::None);

    // No selection under way: "Switch" sends nothing.
    clickInfo(PortInfoWindow::SwitchButton);
    sync(*fake);
    EXPECT_EQ(routeFrames().size(), 1);

    // An output with its input: [0, input, output].
    clickPort(false, 5);
    clickPort(true, 3);
    clickInfo(PortInfoWindow::SwitchButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return fake->received().contains(FakeMatrix::frame(0x94, QByteArray::fromHex("ff000305"))); },
        5000));

    // A click while the gate of the one before is shut changes nothing.
    clickPort(false, 2);
    clickNow(panel()->button(context().records.indexOf(false, 4)));
    EXPECT_TRUE(record(false, 2).chosen);
    EXPECT_FALSE(record(false, 4).chosen);
    EXPECT_FALSE(record(false, 4).checked);
    EXPECT_EQ(context().selection.mode(), PortSelection::OutputChosen);
}

TEST_F(VideoWallPortPanelTest, ARouteTooLongForTheCommandIsRefusedWithAMessage) {
    startOnChain({4, 4}, 1);
    // An installation far larger than a chain can be, in the program's own records.
    PortRecords &records = context().records;
    records.Create(2100, 4, {});
    context().selection.UpdatePortButtonStates(records.indexOf(true, 0));
    context().selection.UpdatePortButtonStates(records.indexOf(false, 2050));
    const int boxes = int(dialogs.requests().size());
    context().SendPanelRoute();
    ASSERT_EQ(int(dialogs.requests().size()), boxes + 1);
    EXPECT_TRUE(dialogs.requests().last().prompt.contains("route"))
        << dialogs.requests().last().prompt.toStdString();
    sync(*fake);
    EXPECT_TRUE(routeFrames().isEmpty());
    EXPECT_EQ(context().selection.mode(), PortSelection::InputChosen)
        << "the selection stays to be made smaller";
}

// The window's own scroll bar shows only when its contents reach below it: not for a short chain,
// but for a chain whose port panel is taller than the window may be.
class PortInfoScrollBarTest : public VideoWallPortPanelTest, public ::testing::WithParamInterface<int> {};

TEST_P(PortInfoScrollBarTest, TheScrollBarShowsOnlyWhenTheContentsReachBelowTheWindow) {
    startOnChain(std::vector<int>(std::size_t(GetParam()), 16), 1);
    ASSERT_NE(page(), nullptr);
    QScrollBar *bar = info().scrollBar();
    const int contentsBottom = std::max(info().control(PortInfoWindow::Panel)->geometry().bottom(),
                                        info().control(PortInfoWindow::StatusBox)->geometry().bottom());
    const bool scrolls = contentsBottom >= info().height();
    EXPECT_EQ(scrolls, GetParam() > 2) << "a chain of " << GetParam() << " units";
    EXPECT_EQ(bar->isVisibleTo(&info()), scrolls);
    EXPECT_EQ(bar->maximum() > 0, scrolls);
    EXPECT_LE(info().height(), VideoWallPortPanel::kMaxInfoHeight);
}

INSTANTIATE_TEST_SUITE_P(Units, PortInfoScrollBarTest, ::testing::Values(1, 10));

TEST_F(VideoWallPortPanelTest, TheWindowStandsBelowThePageControlsWithThePanelAndTheStatusBoxInIt) {
    startOnChain({4, 4}, 1);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(info().parentWidget(), page()->content());
    EXPECT_EQ(info().y(), page()->controlsBottom());
    EXPECT_LE(info().height(), VideoWallPortPanel::kMaxInfoHeight);
    EXPECT_GE(page()->content()->height(), info().geometry().bottom());
    QWidget *status = info().control(PortInfoWindow::StatusBox);
    EXPECT_GE(status->height(), PortInfoWindow::kMinStatusHeight);
    EXPECT_LE(status->geometry().bottom(), info().height()) << "the status box shows without scrolling";
    EXPECT_LE(info().control(PortInfoWindow::Panel)->geometry().bottom(), info().height());
    EXPECT_EQ(FitCheck::Check(&info(), QStringLiteral("port information")), QStringList());
    // Icon mode: the picture fills the 32 x 60 button, so its white number stands on a dark ground
    // (it stood on the light page colour below a small icon).
    ASSERT_EQ(context().gi_LayoutMode, 1);
    for (int index : {0, panel()->buttonCount() - 1}) {
        const QImage face = panel()->button(index)->grab().toImage();
        ASSERT_EQ(face.size(), QSize(32, 60));
        for (int x : {4, 27})
            EXPECT_LT(face.pixelColor(x, face.height() - 10).lightness(), 128)
                << index << ": beside the number";
    }
    // It scrolls by lines of its font, until the bottom of its contents shows in it.
    const int line = context().look.cyChar;
    QScrollBar *bar = info().scrollBar();
    const int below = info().content()->height() - info().height();
    EXPECT_EQ(bar->maximum(), std::max(0, (below + line - 1) / line));
    bar->setValue(bar->maximum());
    EXPECT_EQ(info().content()->y(), -bar->maximum() * line);
    bar->setValue(0);

    QScrollBar *pageBar = window().pageArea()->verticalScrollBar(); // the page scrolls in the window
    pageBar->setValue(pageBar->maximum());
    FitCheck::SavePicture(
        &window(), QStringLiteral("videowall"), QStringLiteral("switch_page_port_panel_icons"));
    FitCheck::SavePicture(
        page()->content(), QStringLiteral("videowall"), QStringLiteral("switch_page_whole"));

    // Mode 0 hides the window and the page is as high as its controls again.
    app->store.settings.XInt_route_switch_mode = 4;
    app->pageHooks.ApplyLayoutMode();
    EXPECT_EQ(context().gi_LayoutMode, 0);
    EXPECT_FALSE(info().isVisible());
    EXPECT_EQ(page()->content()->height(), page()->controlsBottom());
}

TEST_F(VideoWallPortPanelTest, ModifyRestoreAndCancelAndTheNameAfterARestart) {
    startOnChain({4, 4}, 2);
    EXPECT_EQ(context().gi_LayoutMode, 2);
    const int boxes = int(dialogs.requests().size());

    // Nothing picked: both boxes empty, no message.
    nameBox()->setText("Typed");
    clickInfo(PortInfoWindow::ModifyButton);
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(statusText(), "");
    EXPECT_EQ(int(dialogs.requests().size()), boxes);

    clickPort(false, 1);
    EXPECT_EQ(nameBox()->text(), "HDMI 2") << "the name of the Switch page's field";
    EXPECT_EQ(statusText(), "Output 2 (HDMI 2)\n<---\nInput 1 (HD A)\n") << "the route the unit reported";

    nameBox()->setText("Stage");
    clickInfo(PortInfoWindow::ModifyButton);
    EXPECT_EQ(record(false, 1).name, "Stage");
    EXPECT_EQ(page()->nameText(1), "Stage");
    EXPECT_EQ(statusText(), "Output 2 (Stage)\n<---\nInput 1 (HD A)\n");
    ASSERT_EQ(int(dialogs.requests().size()), boxes + 1);
    EXPECT_EQ(dialogs.requests().last().prompt, "Modified");

    // Restore brings the stored name back into the entry; the record keeps it.
    nameBox()->setText("Other");
    clickInfo(PortInfoWindow::RestoreButton);
    EXPECT_EQ(nameBox()->text(), "Stage");
    EXPECT_EQ(record(false, 1).name, "Stage");

    // An input with a name field of its own.
    clickPort(true, 1);
    nameBox()->setText("Camera");
    clickInfo(PortInfoWindow::ModifyButton);
    EXPECT_EQ(page()->nameText(8 + 1), "Camera");

    // Cancel drops the selection and the port shown.
    clickInfo(PortInfoWindow::CancelButton);
    EXPECT_EQ(context().selection.mode(), PortSelection::None);
    EXPECT_FALSE(record(true, 1).chosen);
    EXPECT_EQ(nameBox()->text(), "");
    EXPECT_EQ(info().currentPort(), -1);
    clickInfo(PortInfoWindow::RestoreButton);
    EXPECT_EQ(nameBox()->text(), "");

    // At exit config.ini takes the names; the next run shows them on the page and the buttons.
    app->program.hooks.saveConfig();
    EXPECT_TRUE(fileBytes(userFile("config.ini")).contains("Stage"));
    app.reset();
    startOnChain({4, 4}, -1);
    EXPECT_EQ(context().gi_LayoutMode, 2);
    EXPECT_EQ(page()->nameText(1), "Stage");
    EXPECT_EQ(record(false, 1).name, "Stage");
    EXPECT_EQ(record(true, 1).name, "Camera");
    EXPECT_EQ(PortButtonText(record(false, 1), LayoutMode::kNames, QStringLiteral("Output2")), "Stage");
}

// Names given since the last save (with Modify, or typed into the first name field) are held by the
// Switch page until config.ini is written: language changes and a chain of another size keep them.
TEST_F(VideoWallPortPanelTest, NamesGivenSinceTheLastSaveStayThroughALanguageChangeAndANewChain) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    startOnChain({4, 4}, 2);
    activate();
    clickPort(false, 1);
    ReplaceText(nameBox(), "Stage");
    clickInfo(PortInfoWindow::ModifyButton);
    ReplaceText(page()->typedNameField(), "Lobby");
    const auto namesKept = [this] {
        EXPECT_EQ(page()->nameText(0), "Lobby");
        EXPECT_EQ(page()->nameText(1), "Stage");
        EXPECT_EQ(record(false, 1).name, "Stage");
    };

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    ASSERT_EQ(tabs().value(0), "Коммутация");
    {
        SCOPED_TRACE("after the language change");
        namesKept();
    }
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("English")));
    ASSERT_EQ(tabs().value(0), "Switch");
    {
        SCOPED_TRACE("after a second language change");
        namesKept();
    }

    FakeChain larger({4, 4, 4});
    fake->setAnswerer(larger.answerer());
    const int sent = int(fake->received().size());
    click(page()->control(VideoWallSwitchPage::Connect)); // the link closes
    click(page()->control(VideoWallSwitchPage::Connect)); // and opens again: the chain is read
    detectChain(*fake, 3, sent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 12 && panel() != nullptr; }, 10000));
    {
        SCOPED_TRACE("with the chain of three units");
        namesKept();
    }
    window().windowHandle()->close(); // the program ends, as its frame's close button ends it
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(fileBytes(userFile("config.ini")).contains("HDMI 2=Stage"));
    app.reset(); // before the chain the fake answers with
}

// The names the Switch page gives follow every language change, there and back: a field the user
// never touched, and one the user emptied (typed away, or renamed to nothing with Modify), which
// holds no name, show the port's default name in the language chosen; a name the user gave stays.
TEST_F(VideoWallPortPanelTest, FieldsWithoutAGivenNameShowTheDefaultNamesOfEachLanguageChosen) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                            programFile(QStringLiteral("Language-Русский.ini"))));
    startOnChain({4, 4}, 2);
    activate();
    ReplaceText(page()->typedNameField(), QString());
    TypeKey(Qt::Key_Delete);
    clickPort(false, 1);
    ReplaceText(nameBox(), QString());
    TypeKey(Qt::Key_Delete);
    clickInfo(PortInfoWindow::ModifyButton);
    clickPort(true, 0);
    ReplaceText(nameBox(), "Camera");
    clickInfo(PortInfoWindow::ModifyButton);
    ASSERT_EQ(page()->nameText(0), "");
    ASSERT_EQ(page()->nameText(1), "");

    // Two units of four outputs: HDMI 1 … 8, the inputs' HD A and HD B, B/MAIN 1 and 2, HD A and
    // HD B, Audio Output 1 and 2, HD A and HD B.
    const struct {
        int field;
        const char *english;
        const char *russian;
    } fields[] = {
        {0, "HDMI 1", "HDMI 1"},                // typed away
        {1, "HDMI 2", "HDMI 2"},                // renamed to nothing
        {2, "HDMI 3", "HDMI 3"},                // untouched
        {8, "Camera", "Camera"},                // given with Modify
        {14, "Audio Output 1", "Звук Выход 1"}, // untouched, in words of the language
        {15, "Audio Output 2", "Звук Выход 2"},
    };
    for (const QString &language : {QStringLiteral("Русский"), QStringLiteral("English")}) {
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(language));
        const bool russian = language != "English";
        ASSERT_EQ(tabs().value(0), russian ? "Коммутация" : "Switch");
        for (const auto &f : fields)
            EXPECT_EQ(page()->nameText(f.field), QString::fromUtf8(russian ? f.russian : f.english))
                << "field " << f.field << " in " << language.toStdString();
    }
}

// A name wider than its name field shows its start.  Output 1's field, where the name is typed in
// place, shortens it at its end with "…" (whole while it is typed), as a crosspoint header of the
// matrix shows it, and draws so: the "…" clear of its edge, and while the name is typed its end with
// the text cursor after it.  Another output's field, which shows its name read-only, goes on with
// the rest of the name in the lines below, which its scroll bar brings into view.  A name that
// fits shows whole.
TEST_F(VideoWallPortPanelTest, ANameTooWideForItsFieldShowsItsStart) {
    startOnChain({4, 4}, 2);
    activate();
    const QString wide = QStringLiteral("Projector on the left wall of the hall");
    clickPort(false, 1);
    ReplaceText(nameBox(), wide);
    clickInfo(PortInfoWindow::ModifyButton);
    auto *field = qobject_cast<QPlainTextEdit *>(page()->nameField(1));
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(page()->nameText(1), wide);
    EXPECT_GT(field->verticalScrollBar()->maximum(), 0) << "the rest of the name lies below";
    const DrawnText drawn = ReadDrawnText(field, field->viewport()->geometry());
    EXPECT_FALSE(drawn.ink().isEmpty()) << "the field draws the name's start";
    EXPECT_FALSE(drawn.endsWithEllipsis());

    NameEdit *first = page()->typedNameField();
    ASSERT_NE(first, nullptr);
    ReplaceText(first, wide);
    EXPECT_EQ(first->shownText(), wide) << "whole while it is typed";
    ExpectTypedTextWithCaretAtItsEnd(first, first->rect()); // a field without a frame
    TypeKey(Qt::Key_Tab);
    EXPECT_TRUE(first->shownText().endsWith(QChar(0x2026))) << first->shownText().toStdString();
    EXPECT_LT(first->fontMetrics().horizontalAdvance(first->shownText()), first->width());
    const DrawnText typed = ReadDrawnText(first, first->rect());
    EXPECT_TRUE(typed.endsWithEllipsis());
    EXPECT_GE(typed.sideMargin(), 1);
    EXPECT_FALSE(typed.caret()) << "no text cursor once the keyboard has left";
    auto *fits = qobject_cast<QPlainTextEdit *>(page()->nameField(2));
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->verticalScrollBar()->maximum(), 0) << "HDMI 3 shows whole on its line";
}

// As a new user would: a route made on the icon buttons, the wall saved as "Lobby" in layout 3 with
// the Video Wall page's "Save Layout", the route changed, "Lobby" loaded with "Load Layout": the
// screens and the port buttons show the route again and the units are sent it.
TEST_F(VideoWallPortPanelTest, ARouteFromThePanelComesBackWithTheLayoutItWasSavedIn) {
    startOnChain({4, 4}, 1);
    auto *wallPage = dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall));
    ASSERT_NE(wallPage, nullptr);
    WallPageProgram &program = wallPage->program();
    const auto screenInput = [&](int output) {
        for (const PanelRecord &p : program.wall().panels())
            if (p.active && p.outputPort == output)
                return p.inputPort;
        return -1;
    };
    const auto useDialog = [&](bool save, const QString &name) {
        waitForGate();
        QTimer::singleShot(0, [&] {
            SaveLoadDialog *dialog = SaveLoadDialog::current();
            ASSERT_NE(dialog, nullptr);
            dialog->idList()->setCurrentIndex(2);
            emit dialog->idList()->activated(2);
            if (save)
                dialog->nameEdit()->setText(name);
            else
                EXPECT_EQ(dialog->nameEdit()->text(), name);
            dialog->saveLoadButton()->click();
        });
        program.layoutButton(save);
    };

    clickPort(true, 2);
    clickPort(false, 1);
    clickPort(false, 6);
    clickInfo(PortInfoWindow::SwitchButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake->received().contains(FakeMatrix::frame(0x94, QByteArray::fromHex("ff020242"))); },
        5000));
    sync(*fake); // the device's echo confirms the route: shown again, alike
    EXPECT_EQ(record(false, 1).routedInput, 2);
    EXPECT_EQ(screenInput(1), 2);
    EXPECT_EQ(screenInput(6), 2);

    useDialog(true, QStringLiteral("Lobby"));
    EXPECT_EQ(app->store.GetSceneName(2), "Lobby");
    EXPECT_EQ(dialogs.requests().last().prompt, "Layout saved");

    clickPort(false, 1);
    clickPort(true, 0);
    clickInfo(PortInfoWindow::SwitchButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return fake->received().contains(FakeMatrix::frame(0x94, QByteArray::fromHex("ff000001"))); },
        5000));
    sync(*fake);
    EXPECT_EQ(screenInput(1), 0);

    const qsizetype before = fake->received().size();
    useDialog(false, QStringLiteral("Lobby"));
    EXPECT_EQ(screenInput(1), 2);
    EXPECT_EQ(screenInput(6), 2);
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Layout loaded\r\nPlease wait a moment for device processing...");
    // The route that differs goes out as a route list: input 2 to output 1.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return fake->received().mid(before).contains(
                FakeMatrix::frame(0x94, QByteArray::fromHex("ff010201")));
        },
        5000));
    app->links.CloseSerialLink();
}

} // namespace
