// The Picture Settings page in the running program against the fake matrix over loopback TCP: the
// frames of its buttons and track bars, the controls each kind of target enables, the busy gate,
// the refusal on a spliced panel, the device's values, and a small matrix's hidden position area.
#include "matrix/picture_page.h"

#include "matrix/tests/signal_test_support.h"

#include "switcher/tests/held_bar_key.h"

#include <QLabel>
#include <QSlider>

#include <map>

namespace {

class PicturePageTest : public SignalPageTest {
  protected:
    PicturePage &picture() { return *qobject_cast<PicturePage *>(app->window(MatrixWindow::Picture)); }

    /// Connects to a device of 12 outputs and 8 inputs whose input 2 is a VGA board, with the
    /// Picture tab shown.
    void connectAndShowPicture() {
        makeDevice(12, 8);
        setInputType(1, BoardType::kVga);
        connectToDevice(12, 8);
        ASSERT_TRUE(window().selectPage(MatrixTab::Picture));
        settle();
    }

    void choosePort(int listId, int entry) {
        QComboBox *box = picture().list(listId);
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    }

    void clickButton(int id) {
        QWidget *b = picture().button(id);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << id;
        click(b);
    }

    /// A user's drag of a track bar to value, released there.
    void drag(int bar, int value) {
        QSlider *s = picture().trackBar(bar);
        s->setSliderDown(true);
        s->setValue(value);
        s->setSliderDown(false);
    }
};

QByteArray Frame(std::uint8_t command, std::initializer_list<int> data) {
    return FakeMatrix::frame(command, Bytes(data));
}

TEST_F(PicturePageTest, ButtonsAndTrackBarsSendTheirFrames) {
    connectAndShowPicture();
    using P = PicturePage;
    const QString path = picturePath(QStringLiteral("picture_page_12x8.png"));
    ASSERT_TRUE(window().grab().save(path)) << path.toStdString();

    // The tenth output of the quality list is output 9.
    int before = fake.receivedCount();
    choosePort(P::QualityPortList, 9);
    clickButton(P::QualityReadAll);
    ASSERT_TRUE(received(Frame(0xB2, {9, 0xA3, 0})));
    EXPECT_EQ(receivedSince(before),
              QList<QByteArray>({Frame(0xB2, {9, 0xA0, 0}),
                                 Frame(0xB2, {9, 0xA1, 0}),
                                 Frame(0xB2, {9, 0xA2, 0}),
                                 Frame(0xB2, {9, 0xA3, 0})}));

    // Sharpness in mode 0 (0 to 10) released at 7; the edit follows the bar.
    choosePort(P::QualityPortList, 0);
    EXPECT_EQ(picture().trackBar(3)->maximum(), 10);
    drag(3, 7);
    EXPECT_EQ(picture().valueEdit(3)->text(), "7");
    ASSERT_TRUE(received(Frame(0xB2, {0, 0x23, 7})));

    // "-1" of V Size in the second set on input 2, a VGA board: a step without an awaited answer.
    // Choosing the input reads its type; the answer makes it a VGA target.
    choosePort(P::PositionPortList, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture().positionKind() == P::TargetKind::VgaInput; }, 5000));
    clickButton(P::SecondSetSteps + 7);
    ASSERT_TRUE(received(Frame(0xB3, {1, 0x53, 0})));

    // "Factory Reset" of the second set on an input switches its automatic configuration on.
    clickButton(P::SecondSetReset);
    ASSERT_TRUE(received(Frame(0xB5, {1, 0x40, 1})));

    // An output target: the first set's track bars set index (bar - 10) modulo 4.
    choosePort(P::PositionPortList, 8 + 3);
    drag(12, 40);
    ASSERT_TRUE(received(Frame(0xB3, {3, 0x22, 40})));
    clickButton(P::FirstSetReadAll);
    ASSERT_TRUE(received(Frame(0xB3, {3, 0xA3, 0})));
}

TEST_F(PicturePageTest, EachStepAndAutoConfigButtonSendsItsOwnFrame) {
    connectAndShowPicture();
    using P = PicturePage;
    // Input 2, a VGA board: the second set's eight step buttons, "+1" then "-1" of each row (the
    // step's direction in bit 4 of the item byte).
    choosePort(P::PositionPortList, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture().positionKind() == P::TargetKind::VgaInput; }, 5000));
    settle();
    struct Press {
        int id;
        QByteArray frame;
    };
    QList<Press> presses;
    for (int row = 0; row < 4; ++row) {
        presses.append({P::SecondSetSteps + 2 * row, Frame(0xB3, {1, 0x40 + row, 0})});
        presses.append({P::SecondSetSteps + 2 * row + 1, Frame(0xB3, {1, 0x50 + row, 0})});
    }
    // Input 1, an HDMI board: automatic configuration on and off.
    const auto autoConfig = [&](int id, int on) { presses.append({id, Frame(0xB5, {0, 0x40, on})}); };
    autoConfig(P::AutoConfigOn, 1);
    autoConfig(P::AutoConfigOff, 0);
    for (const Press &p : presses) {
        SCOPED_TRACE(p.id);
        if (p.id == P::AutoConfigOn) {
            choosePort(P::PositionPortList, 0);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return picture().positionKind() == P::TargetKind::Input; }, 5000));
            settle();
        }
        const int before = fake.receivedCount();
        clickButton(p.id);
        sync();
        EXPECT_EQ(receivedSince(before), QList<QByteArray>{p.frame});
    }
}

// An arrow key held on the brightness bar repeats faster than the link sends: the device stops
// where the bar stops, at the release.
TEST_F(PicturePageTest, AKeyHeldOnABarLeavesTheDeviceWhereTheBarStops) {
    connectAndShowPicture();
    choosePort(PicturePage::QualityPortList, 2);
    QSlider *bar = picture().trackBar(0);
    ASSERT_NO_FATAL_FAILURE(ClickBarHandle(bar));
    TypeKey(Qt::Key_Home); // room for every step of the hold
    settle();
    ExpectTheDeviceStopsWithTheBar(fake, bar, Qt::Key_Right, 3000, [](int value) {
        return Frame(0xB2, {2, 0x20, value});
    });
}

TEST_F(PicturePageTest, AClickWhileTheBusyGateRunsSendsNothing) {
    connectAndShowPicture();
    const int before = fake.receivedCount();
    clickButton(PicturePage::QualityReset);
    QWidget *b = picture().button(PicturePage::QualityReset);
    QTest::mouseClick(
        b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); // the gate's time has not passed
    settle();
    EXPECT_EQ(receivedSince(before).size(), 4) << "one click's four resets";
    EXPECT_TRUE(receivedSince(before).contains(Frame(0xB2, {0, 0x33, 0})));
}

TEST_F(PicturePageTest, ASplicedPanelRefusesItsPositionAndReadsTheDevicesValueInstead) {
    connectAndShowPicture();
    context().seams.IsPanelSpliced = [](int output) { return output == 2; };
    choosePort(PicturePage::PositionPortList, 8 + 2);
    const int before = fake.receivedCount();
    drag(10, 55);
    ASSERT_TRUE(received(Frame(0xB3, {2, 0xA0, 0})));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests().isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Current port is used in Video Wall Mode, the settings cannot be changed");
    clickButton(PicturePage::FirstSetReset);
    EXPECT_EQ(dialogs.requests().size(), 2);
    settle();
    for (const QByteArray &f : receivedSince(before))
        EXPECT_NE(DataOf(f).at(1) & 0x80, 0) << "only the read went out";
}

TEST_F(PicturePageTest, TheColourTemperatureLabelReadsAsTheDeviceNamesIt) {
    start();
    auto *label = qobject_cast<QLabel *>(picture().staticControl(PicturePage::TemperatureLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Color Temperature");
}

TEST_F(PicturePageTest, EachKindOfTargetEnablesItsControls) {
    start();
    PicturePage &p = picture();
    using P = PicturePage;
    app->tables.output(1)->boardType = BoardType::kHdmiDirect;
    app->tables.input(0)->boardType = BoardType::kVga;
    app->tables.input(1)->boardType = BoardType::kCvbs;
    struct {
        const char *name;
        int entry;
        bool stepsShown, firstRead, secondRead, secondReset, autoConfig, vgaSteps;
    } const cases[] = {
        {"output", 8 + 0, false, true, true, false, true, false},
        {"direct output", 8 + 1, false, false, true, false, true, false},
        {"VGA input", 0, true, false, false, true, false, true},
        {"other input", 1, true, false, false, false, true, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        choosePort(P::PositionPortList, c.entry);
        EXPECT_EQ(p.button(P::FirstSetSteps)->isVisibleTo(&p), c.stepsShown);
        EXPECT_EQ(p.trackBar(P::kFirstPositionBar)->isVisibleTo(&p), !c.stepsShown);
        EXPECT_EQ(p.button(P::FirstSetReadAll)->isEnabled(), c.firstRead);
        EXPECT_EQ(p.button(P::FirstSetReset)->isEnabled(), c.firstRead);
        EXPECT_EQ(p.button(P::SecondSetReadAll)->isEnabled(), c.secondRead);
        EXPECT_EQ(p.button(P::SecondSetReset)->isEnabled(), c.secondReset);
        EXPECT_EQ(p.button(P::AutoConfigOn)->isEnabled(), c.autoConfig);
        EXPECT_EQ(p.button(P::SecondSetSteps)->isEnabled(), c.vgaSteps);
        EXPECT_FALSE(p.button(P::FirstSetSteps)->isEnabled());
    }
    EXPECT_EQ(p.sourceEdit()->text(), "CVBS");
    // A direct output as quality target disables the four bars and both quality buttons.
    choosePort(P::QualityPortList, 1);
    EXPECT_FALSE(p.trackBar(0)->isEnabled());
    EXPECT_FALSE(p.button(P::QualityReadAll)->isEnabled());
    EXPECT_FALSE(p.button(P::QualityReset)->isEnabled());
    choosePort(P::QualityPortList, 0);
    EXPECT_TRUE(p.trackBar(3)->isEnabled());
}

TEST_F(PicturePageTest, EveryQualityValueTheDeviceReportsShowsOnItsOwnBar) {
    connectAndShowPicture();
    PicturePage &p = picture();
    struct Shown {
        int value;
        QString text;
        bool operator==(const Shown &) const = default;
    };
    const auto shown = [&](int bar) { return Shown{p.trackBar(bar)->value(), p.valueEdit(bar)->text()}; };
    std::map<int, Shown> expected;
    for (int bar = 0; bar < PicturePage::kTrackBars; ++bar)
        expected[bar] = shown(bar);

    // Each index of the quality table, first and last included, and the indexes beside it, which
    // move nothing: 4 (the colour temperature) and those past 10.  The values include each bar's
    // ends (0 to 255; sharpness 0 to 10).
    const struct {
        int index;
        int bar; ///< -1: none
        int value;
    } reports[] = {
        {4, -1, 77},
        {11, -1, 99},
        {15, -1, 98},
        {0, 0, 255},
        {1, 1, 1},
        {2, 2, 128},
        {3, 3, 10},
        {5, 4, 0},
        {6, 5, 254},
        {7, 6, 2},
        {8, 7, 3},
        {9, 8, 4},
        {10, 9, 255},
    };
    for (const auto &r : reports) {
        fake.send(Frame(0xB2, {0, 0x80 | r.index, r.value}));
        if (r.bar >= 0)
            expected[r.bar] = {r.value, QString::number(r.value)};
    }
    // The reports are handled in order: once the last shows, every one before it was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(9) == expected[9]; }, 5000)) << "the last index, 10";
    for (int bar = 0; bar < PicturePage::kTrackBars; ++bar) {
        EXPECT_EQ(shown(bar).value, expected[bar].value) << "bar " << bar;
        EXPECT_EQ(shown(bar).text, expected[bar].text) << "bar " << bar;
    }
    EXPECT_EQ(p.list(PicturePage::TemperatureList)->currentIndex(), 0);
}

// A change of language refills the port lists and sets every bar's range anew, which moves the bar
// to 0: its box then shows no value the bar does not show.
TEST_F(PicturePageTest, AfterALanguageChangeEachBarAndItsBoxShowTheSame) {
    installShippedLanguages();
    connectAndShowPicture();
    PicturePage &p = picture();
    ASSERT_NO_FATAL_FAILURE(clickTab(MatrixTab::Picture));
    clickButton(PicturePage::QualityReadAll);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.valueEdit(3)->text().isEmpty(); }, 5000)) << "sharpness read";
    ASSERT_NE(p.trackBar(0)->value(), 0) << "the device's brightness";

    ASSERT_NO_FATAL_FAILURE(clickTab(MatrixTab::Switch));
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    ASSERT_NO_FATAL_FAILURE(clickTab(MatrixTab::Picture));
    ASSERT_EQ(p.staticControl(PicturePage::QualityLabels)->property("text").toString(), "Яркость");
    for (int bar = 0; bar < PicturePage::kTrackBars; ++bar) {
        const QString box = p.valueEdit(bar)->text();
        const int value = p.trackBar(bar)->value();
        EXPECT_TRUE(box.isEmpty() ? value == 0 : box == QString::number(value))
            << "bar " << bar << " at " << value << ", its box " << box.toStdString();
    }
}

TEST_F(PicturePageTest, TheDevicesValuesMoveTheirBarsAndASmallMatrixKeepsThePositionHidden) {
    start();
    PicturePage &p = picture();

    const PicturePageHooks &h = app->dispatcher.hooks.picturePage;
    h.SetInputPictureValue(0, 2, 9);
    EXPECT_EQ(p.trackBar(2)->value(), 9);
    EXPECT_EQ(p.valueEdit(2)->text(), "9");
    h.SetInputPictureValue(0, 5, 120);
    EXPECT_EQ(p.trackBar(4)->value(), 120) << "R-Gain";
    h.SetInputPictureValue(0, 4, 3);
    EXPECT_EQ(p.list(PicturePage::TemperatureList)->currentIndex(), 0)
        << "colour temperature changes nothing";
    h.SetOutputPictureValue(0, 3, 77);
    EXPECT_EQ(p.trackBar(13)->value(), 77);
    h.ResetOutputPictureSliders();
    EXPECT_EQ(p.trackBar(13)->value(), 0);
    EXPECT_EQ(p.valueEdit(13)->text(), "");

    app->state.smallMatrix = true;
    h.ShowPictureControls(true);
    h.ShowPictureBoardControls(0, BoardType::kVga);
    EXPECT_FALSE(p.list(PicturePage::PositionPortList)->isVisibleTo(&p));
    EXPECT_FALSE(p.button(PicturePage::SecondSetSteps)->isVisibleTo(&p));
    EXPECT_TRUE(p.list(PicturePage::QualityPortList)->isVisibleTo(&p));
}

} // namespace
