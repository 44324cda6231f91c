// The Settings and Picture Settings pages as a user meets them: the program connects over a
// pseudo-terminal to a fake chain of units with 4, 8 and 4 outputs, the Settings page reads every
// port by itself and shows what the units answer, a changed type comes back on "Read", the value
// boxes take no typing, and the pictures of both pages are saved for a person to look at.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/tests/open_boxes.h"
#include "videowall/tests/received_frames.h"

#include "videowall/settings_page.h"
#include "videowall/videowall_osd_page.h"
#include "videowall/videowall_picture_page.h"

#include "platform/serial_port_list.h"

#include "switcher/link/frame_codec.h"
#include "switcher/tests/held_bar_key.h"

#include "testkit/box_count.h"
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"
#include "testkit/user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QThread>

#include <functional>

namespace {

using S = SettingsPage;

class SettingsPageChainTest : public VideoWallProgramTest {
  protected:
    ~SettingsPageChainTest() override { app.reset(); } // before the fake goes

    /// Connected at start-up over the serial line, the chain detected and every port read.
    void connectAndRead() {
        startOnChain(fake, chain);
        detectChain(fake, 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return statusReads().size() == 22; }, 15000))
            << statusReads().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return text(S::OutputSignalBase + 15) == "1024x768p60"; }, 5000));
    }

    /// The status reads the fake received, as "unit local flags".
    QStringList statusReads() const {
        QStringList reads;
        for (const QByteArray &f : fake.received())
            if (FrameCommand(f) == 0xB7)
                reads << QString::fromLatin1(FrameData(f).left(3).toHex(' '));
        return reads;
    }

    SettingsPage *page() { return dynamic_cast<SettingsPage *>(app->page(VideoWallWindow::Settings)); }
    QString text(int id) {
        QWidget *w = page() ? page()->control(id) : nullptr;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        return w ? w->property("text").toString() : QString();
    }

    FakeChain chain{{4, 8, 4}};
    FakeMatrix fake;
};

TEST_F(SettingsPageChainTest, TheSettingsTabFillsByItselfAndReadsBackAChangedType) {
    connectAndRead();
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << QStringLiteral("%1 %2 c0").arg(i / 2, 2, 10, QChar(u'0')).arg(i % 2, 2, 10, QChar(u'0'));
    for (int o = 0; o < 16; ++o) {
        const int unit = o < 4 ? 0 : o < 12 ? 1 : 2;
        expected << QStringLiteral("%1 %2 80")
                        .arg(unit, 2, 10, QChar(u'0'))
                        .arg(o - (unit == 0   ? 0
                                  : unit == 1 ? 4
                                              : 12),
                             2,
                             10,
                             QChar(u'0'));
    }
    EXPECT_EQ(statusReads(), expected);

    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(text(S::InputTypeId(r)), "DVI") << r;
        EXPECT_EQ(text(S::InputSignalBase + r), "1920x1080p60") << r;
        EXPECT_EQ(text(S::InputFormatId(r)), "1920x1080p60") << r;
    }
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(text(S::OutputTypeId(r)), "HDMI") << r;
        EXPECT_EQ(text(S::OutputSignalBase + r), "1024x768p60") << r;
        EXPECT_EQ(text(S::OutputFormatId(r)), "1920x1080p60") << r;
    }
    EXPECT_EQ(FitCheck::Check(page(), QStringLiteral("Settings")), QStringList());
    FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("settings_4_8_4"));

    // Output 6 (unit 1, local 2) becomes VGA; its Read brings the unit's answer back.
    QComboBox *type = page()->combo(S::OutputTypeId(6));
    type->setCurrentIndex(3);
    emit type->activated(3);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return chain.ports().output(1, 2).boardType == BoardType::kVga; }, 3000));
    qobject_cast<QAbstractButton *>(page()->control(S::OutputReadId(6)))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(S::OutputTypeId(6)) == "VGA"; }, 3000));
    EXPECT_EQ(app->state.ports.output(6)->boardType, BoardType::kVga);
    EXPECT_EQ(text(S::OutputTypeId(5)), "HDMI");
}

// A change of language words the Settings page's lists anew and keeps what they showed: the unit
// chosen and the no-signal mode and test pattern picked for it.
TEST_F(SettingsPageChainTest, ALanguageChangeKeepsTheUnitAndModesShown) {
    writeFile(programFile(QStringLiteral("Language-Deutsch.ini")),
              "[Matrix-Ctrl]\r\nString_Black_Screen=Schwarzbild\r\nString_ON=Ein\r\n");
    connectAndRead();
    clickTab(VideoWallTab::Settings);
    ChooseListEntry(page()->combo(S::UnitList), QStringLiteral("ID 3"));
    ChooseListEntry(page()->combo(S::NoSignalList), QStringLiteral("Black Screen"));
    ChooseListEntry(page()->combo(S::TestPatternList), QStringLiteral("ON"));

    clickTab(VideoWallTab::Switch);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    clickTab(VideoWallTab::Settings);
    EXPECT_EQ(text(S::UnitList), "ID 3");
    EXPECT_EQ(text(S::NoSignalList), "Schwarzbild");
    EXPECT_EQ(text(S::TestPatternList), "Ein");
}

// The value boxes of the Picture Settings page and of the Settings page (each of a row's four,
// which the advanced layout shows) hold what the units reported; a user's click and keys change none
// of them.
TEST_F(SettingsPageChainTest, TypingChangesNoValueBox) {
    connectAndRead();
    activate();
    clickTab(VideoWallTab::Settings);
    pressCtrlShift(Qt::Key_F2);
    ASSERT_TRUE(window().advancedMode());
    const auto settingsBox = [this](int id) { return qobject_cast<QLineEdit *>(page()->control(id)); };
    const auto picture = [this] {
        return dynamic_cast<VideoWallPicturePage *>(app->page(VideoWallWindow::Picture));
    };
    const struct {
        const char *name;
        int tab;
        std::function<QLineEdit *()> box;
    } boxes[] = {
        {"brightness", VideoWallTab::Picture, [&] { return picture()->valueEdit(0); }},
        {"sharpness",
         VideoWallTab::Picture,
         [&] { return picture()->valueEdit(PicturePageBase::kQualityBars - 1); }},
        {"input 1's signal", VideoWallTab::Settings, [&] { return settingsBox(S::InputSignalBase); }},
        {"input 1's HDMI", VideoWallTab::Settings, [&] { return settingsBox(S::InputHdmiBase); }},
        {"output 1's HDMI", VideoWallTab::Settings, [&] { return settingsBox(S::OutputHdmiBase); }},
        {"output 1's signal", VideoWallTab::Settings, [&] { return settingsBox(S::OutputSignalBase); }},
    };

    // The Picture page shows output 1's quality, read from its unit (until the tab is shown again,
    // which reads the page's ports afresh).
    int tab = VideoWallTab::Picture;
    clickTab(tab);
    passBusyGate();
    QWidget *readAll = picture()->button(PicturePageBase::QualityReadAll);
    ClickAt(readAll, readAll->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture()->valueEdit(0)->text().isEmpty(); }, 5000));
    settle(fake);

    for (const auto &b : boxes) {
        SCOPED_TRACE(b.name);
        if (b.tab != tab)
            clickTab(tab = b.tab);
        ExpectTypingChangesNothing(b.box());
    }
}

/// The OSD frames the fake received from the index mark on, as "command data" in hex.
QStringList OsdFramesFrom(const FakeMatrix &fake, int mark) {
    QStringList frames;
    for (const QByteArray &f : fake.received().mid(mark)) {
        const int command = FrameCommand(f);
        if ((command >= 0x80 && command <= 0x89) || command == 0xBB)
            frames << QStringLiteral("%1 %2")
                          .arg(command, 2, 16, QChar(u'0'))
                          .arg(QString::fromLatin1(FrameData(f).toHex()));
    }
    return frames;
}

/// The texts of the OSD setup page's open boxes (other boxes, such as the main window's about a
/// read of another page that timed out, are not the test's).
QStringList OsdBoxes() {
    QStringList texts;
    for (const QString &box : OpenBoxes())
        if (box.startsWith(u"OSD Setup|"))
            texts << box.section(u'|', 1);
    return texts;
}

TEST_F(SettingsPageChainTest, TheOsdButtonsReachEveryInputAndTheFactorySlotWithoutAUnitByte) {
    connectAndRead();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    // The OSD buttons belong to the advanced layout.
    activate();
    pressCtrlShift(Qt::Key_F2);
    ASSERT_TRUE(window().advancedMode());
    auto *allInputsOn = qobject_cast<QAbstractButton *>(page()->control(S::AllInputOsdOn));
    auto *saveFactory = qobject_cast<QAbstractButton *>(page()->control(S::SaveFactoryData));
    ASSERT_TRUE(allInputsOn && saveFactory);
    ASSERT_TRUE(allInputsOn->isVisible() && saveFactory->isVisible());
    EXPECT_EQ(allInputsOn->text(), "All Input OSD ON");
    EXPECT_EQ(saveFactory->text(), "Save factory data");
    for (int i = 0; i < 6; ++i)
        chain.osd().setInputDisplay(i, 0);

    int mark = fake.receivedCount();
    QTest::mouseClick(allInputsOn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OsdFramesFrom(fake, mark).size() >= 6; }, 5000));
    EXPECT_EQ(OsdFramesFrom(fake, mark),
              QStringList({"87 004001", "87 014001", "87 024001", "87 034001", "87 044001", "87 054001"}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chain.osd().inputDisplay(i), 1) << "input " << i;

    passBusyGate(); // clicks closer together are dropped
    mark = fake.receivedCount();
    QTest::mouseClick(saveFactory, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !OsdFramesFrom(fake, mark).isEmpty(); }, 5000));
    EXPECT_EQ(OsdFramesFrom(fake, mark), QStringList({"88 fe0008"})) << "mode 8 stored at every port";
}

TEST_F(SettingsPageChainTest, FactoryResetIsTheSwitchPagesWhichAsksFirst) {
    connectAndRead();
    ASSERT_TRUE(window().selectPage(VideoWallTab::Settings));
    activate();
    pressCtrlShift(Qt::Key_F2);
    auto *reset = qobject_cast<QAbstractButton *>(page()->control(S::FactoryReset));
    ASSERT_TRUE(reset && reset->isVisible());
    const QString question = app->languageText(QStringLiteral("Info_RestoryFactoryConfirm"),
                                               QStringLiteral("Reset, are you sure?"));
    ASSERT_EQ(boxesStartingWith(dialogs, question), 0);
    passBusyGate();
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(boxesStartingWith(dialogs, question), 1);
}

TEST_F(SettingsPageChainTest, AModeRecalledAtTheDeviceIsReadAgainAndToldWhileRepliesFlow) {
    connectAndRead();
    ASSERT_EQ(app->state.ports.output(0)->boardType, 7);
    FakeOsd::Port output1 = chain.osd().output(0);
    output1.alpha = 255;
    output1.transparent = 1;
    chain.osd().setOutput(0, output1);

    const int mark = fake.receivedCount();
    fake.send(FakeOsd::ModeStoreReport(0, true, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OsdFramesFrom(fake, mark).size() >= 9; }, 5000));
    EXPECT_EQ(OsdFramesFrom(fake, mark),
              QStringList({"84 0080000000000000000000000000",
                           "87 008000",
                           "80 008000",
                           "89 00800000",
                           "82 00800000",
                           "86 008000",
                           "81 008000000000",
                           "83 0080000000",
                           "83 0081000000"}));
    for (const QByteArray &f : fake.received().mid(mark))
        if (FrameCommand(f) == 0x87) {
            EXPECT_EQ(f.toHex(' '), "7b 7b 87 03 00 80 00 fa 7d 7d");
            break;
        }
    ASSERT_TRUE(QTest::qWaitFor([] { return !OsdBoxes().isEmpty(); }, 3000));
    EXPECT_EQ(OsdBoxes(), QStringList{"Recall OSD mode done!"});
    // The box waits for the user; the answers to the reads reach the page meanwhile.
    auto *osd = qobject_cast<VideoWallOsdPage *>(app->window(VideoWallWindow::Osd));
    ASSERT_NE(osd, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return osd->model().control(OsdPageModel::AlphaBar).position == 0; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->store.osd.OSD_BK_TRANSPARENT == 1; }, 3000));
    EXPECT_EQ(OsdBoxes(), QStringList{"Recall OSD mode done!"});
    CloseBoxes();
}

} // namespace

namespace {

using P = VideoWallPicturePage;

class PicturePageChainTest : public SettingsPageChainTest {
  protected:
    void SetUp() override {
        connectAndRead();
        // The fake's units adjust the picture only; these adjust the position too.
        app->state.gbPictureOnly = false;
        picture()->ShowPictureControls(false);
        ASSERT_TRUE(window().selectPage(VideoWallTab::Picture));
        // Shown to a device that answers, the page reads input 1's source once.
        const auto sourceReads = [&] {
            int n = 0;
            for (const QByteArray &f : fake.received())
                n += FrameCommand(f) == 0xB0 && FrameData(f) == QByteArray::fromHex("0000e000");
            return n;
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sourceReads() == 1 && app->links.serialLink().queuedCommands() == 0; }, 4000));
        frames.rest(app->links); // what the page sent on showing
    }
    VideoWallPicturePage *picture() {
        return dynamic_cast<VideoWallPicturePage *>(app->page(VideoWallWindow::Picture));
    }

    /// The next count frames the fake received, as "command data" hex texts; without a count, all
    /// the page sent once the link caught up.
    QStringList sent(int count) { return count > 0 ? frames.next(count) : frames.rest(app->links); }
    void choose(int id, int entry) {
        QComboBox *c = picture()->list(id);
        c->setCurrentIndex(entry);
        emit c->activated(entry);
    }
    void click(int id) { qobject_cast<QAbstractButton *>(picture()->button(id))->click(); }

    ReceivedFrames frames{fake};
};

TEST_F(PicturePageChainTest, TheChosenPortsValuesComeBackAndEachControlGoesToItsPort) {
    // Quality of output 6 (unit 1, local 2): the unit answers each read with a value inside the
    // control's range (50, and 5 for the fourth, whose range is 0..10).
    choose(P::QualityPortList, 5 + 1);
    click(P::QualityReadAll);
    EXPECT_EQ(sent(4), QStringList({"b2 0102a000", "b2 0102a100", "b2 0102a200", "b2 0102a300"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture()->valueEdit(3)->text() == "5"; }, 3000));
    EXPECT_EQ(picture()->trackBar(0)->value(), 50);

    // Position list: the inputs first; an input adjusts with the steps, its reads stay disabled.
    choose(P::PositionPortList, 3);
    EXPECT_TRUE(picture()->button(P::FirstSetSteps)->isVisibleTo(picture()));
    EXPECT_FALSE(picture()->trackBar(P::kFirstPositionBar)->isVisibleTo(picture()));
    EXPECT_FALSE(picture()->button(P::FirstSetReadAll)->isEnabled());
    EXPECT_FALSE(picture()->button(P::SecondSetReadAll)->isEnabled());
    EXPECT_FALSE(picture()->button(P::SecondSetSteps)->isEnabled());
    EXPECT_EQ(sent(1), QStringList({"b7 0101c00000000000"})) << "input 3 is read again";
    passBusyGate();              // clicks closer together are dropped
    click(P::FirstSetSteps + 3); // "-1" of V Start
    EXPECT_EQ(sent(1).value(0).left(7), "b3 0351") << "input 3, a step of item 1";
    EXPECT_EQ(picture()->sourceEdit()->text(), "DVI");

    // An output of the position list: the track bars; a value goes out at the end of a change only.
    choose(P::PositionPortList, 6 + 2);
    QSlider *hStart = picture()->trackBar(P::kFirstPositionBar);
    ASSERT_TRUE(hStart->isVisibleTo(picture()));
    hStart->setSliderDown(true);
    hStart->setValue(30);
    EXPECT_EQ(picture()->valueEdit(P::kFirstPositionBar)->text(), "30");
    EXPECT_TRUE(sent(0).isEmpty());
    hStart->setSliderDown(false);
    EXPECT_EQ(sent(1), QStringList({"b3 02201e"}));
    hStart->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(sent(1), QStringList({"b3 022023"}));
    // A middle click sets the bar where it is pressed: one value, at the release.
    QTest::mouseClick(hStart, Qt::MiddleButton, {}, QPoint(hStart->width() * 3 / 4, hStart->height() / 2));
    ASSERT_GT(hStart->value(), 35);
    EXPECT_EQ(sent(0), QStringList({QStringLiteral("b3 0220") + QString::number(hStart->value(), 16)}));
    EXPECT_EQ(FitCheck::Check(picture(), QStringLiteral("Picture Settings")), QStringList());
    FitCheck::SavePicture(&window(), QStringLiteral("videowall"), QStringLiteral("picture_4_8_4"));
}

// An arrow key held on the brightness bar repeats faster than the link sends: the unit stops where
// the bar stops, at the release.
TEST_F(PicturePageChainTest, AKeyHeldOnABarLeavesTheUnitWhereTheBarStops) {
    activate();
    ChooseListEntry(picture()->list(P::QualityPortList), QStringLiteral("Output7")); // unit 1, port 2
    QSlider *bar = picture()->trackBar(0);
    ASSERT_NO_FATAL_FAILURE(ClickBarHandle(bar));
    TypeKey(Qt::Key_Home); // room for every step of the hold
    sent(0);
    ExpectTheDeviceStopsWithTheBar(fake, bar, Qt::Key_Right, 3000, [](int value) {
        return FakeMatrix::frame(0xB2, QByteArray::fromHex("010220") + char(value));
    });
}

// A bar stepped with the arrow key faster than the units answer: an answer repeating a value the
// keys have already passed leaves the bar where the keys took it, so the next step goes on from
// there and the units end on the value the user chose.  So for brightness and for each of the
// position and size bars of an output.
TEST_F(PicturePageChainTest, AnswersOutrunByTheKeysLeaveTheBarWhereTheUserTookIt) {
    activate();
    // Output 1's quality and output 3's (unit 0, port 2) position: the units answer 50 to each read.
    ChooseListEntry(picture()->list(P::PositionPortList), QStringLiteral("Output3"));
    for (const int read : {P::QualityReadAll, P::FirstSetReadAll}) {
        QWidget *button = picture()->button(read);
        ClickAt(button, button->rect().center());
        passBusyGate(); // clicks closer together are dropped
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return picture()->valueEdit(3)->text() == "5" &&
                   picture()->valueEdit(P::kFirstPositionBar + 3)->text() == "50";
        },
        3000));
    sent(0);

    struct SteppedBar {
        const char *name;
        int bar;
        std::uint8_t command;
        const char *set;    ///< the set's data before the value
        const char *answer; ///< the unit's answer before the value
    } bars[] = {
        {"brightness", 0, 0xB2, "000020", "0000a0"},
        {"horizontal start", P::kFirstPositionBar, 0xB3, "0220", "0002a0"},
        {"vertical start", P::kFirstPositionBar + 1, 0xB3, "0221", "0002a1"},
        {"horizontal size", P::kFirstPositionBar + 2, 0xB3, "0222", "0002a2"},
        {"vertical size", P::kFirstPositionBar + 3, 0xB3, "0223", "0002a3"},
    };
    int contrast = 40; // each round's last answer moves the contrast bar: all before it are in
    for (const SteppedBar &b : bars) {
        SCOPED_TRACE(b.name);
        const auto set = [&b](int value) {
            return QString::number(b.command, 16) + u' ' + QLatin1String(b.set) + QString::number(value, 16);
        };
        const auto answer = [&b](int value) {
            return FakeMatrix::frame(b.command, QByteArray::fromHex(b.answer) + char(value));
        };
        QSlider *slider = picture()->trackBar(b.bar);
        QLineEdit *box = picture()->valueEdit(b.bar);
        ASSERT_EQ(slider->value(), 50);
        ASSERT_NO_FATAL_FAILURE(ClickBarHandle(slider));
        sent(0);

        chain.setFault(FakeChain::Fault::Silent, b.command); // the answers come later, as below
        for (const int value : {51, 52, 53}) {
            TypeKey(Qt::Key_Right);
            EXPECT_EQ(sent(1), QStringList{set(value)}); // each step goes out before the next key
        }
        fake.send(answer(51));
        fake.send(answer(52));
        ++contrast;
        fake.send(FakeMatrix::frame(0xB2, QByteArray::fromHex("0000a1") + char(contrast)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return picture()->valueEdit(1)->text() == QString::number(contrast); }, 3000));
        EXPECT_EQ(slider->value(), 53);
        EXPECT_EQ(box->text(), "53");

        chain.answerAll();
        TypeKey(Qt::Key_Right);
        EXPECT_EQ(sent(1), QStringList({set(54)}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == "54"; }, 3000))
            << "the answer to the last step shows";
        EXPECT_EQ(slider->value(), 54);

        // The answer to a step already waiting when the next key comes: the key's step still goes
        // out, and the bar stays where the key took it.
        chain.setFault(FakeChain::Fault::Silent, b.command);
        TypeKey(Qt::Key_Right);
        EXPECT_EQ(sent(1), QStringList({set(55)}));
        fake.send(answer(55));
        QThread::msleep(500); // the answer is read and waits for the window, which is busy
        TypeKey(Qt::Key_Right);
        EXPECT_EQ(sent(1), QStringList({set(56)}));
        fake.send(answer(56));
        ++contrast;
        fake.send(FakeMatrix::frame(0xB2, QByteArray::fromHex("0000a1") + char(contrast)));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return picture()->valueEdit(1)->text() == QString::number(contrast); }, 3000));
        EXPECT_EQ(slider->value(), 56);
        EXPECT_EQ(box->text(), "56");
        chain.answerAll();

        // The wheel over the chosen bar steps it as the keys do, and the step goes out.
        TurnWheel(slider, slider->rect().center(), 1);
        const int wheeled = slider->value();
        EXPECT_NE(wheeled, 54);
        EXPECT_EQ(sent(1), QStringList({set(wheeled)}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == QString::number(wheeled); }, 3000));
    }
}

// A change of language words the picture lists anew and keeps the ports chosen in them.
TEST_F(PicturePageChainTest, ALanguageChangeKeepsThePortsChosen) {
    writeFile(programFile(QStringLiteral("Language-Deutsch.ini")),
              "[Matrix-Ctrl]\r\nString_Input=Eingang\r\nString_Output=Ausgang\r\n");
    activate();
    ChooseListEntry(picture()->list(P::QualityPortList), QStringLiteral("Output6"));
    ChooseListEntry(picture()->list(P::PositionPortList), QStringLiteral("Input3"));

    clickTab(VideoWallTab::Switch);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    clickTab(VideoWallTab::Picture);
    EXPECT_EQ(picture()->list(P::QualityPortList)->currentText(), "Ausgang6");
    EXPECT_EQ(picture()->list(P::PositionPortList)->currentText(), "Eingang3");
}

// What a user chose on the Settings and Picture Settings pages took effect when it was chosen: a
// change of language words the pages' lists anew and keeps those choices without acting on them
// again.  It reads every port back for the Settings page's rows, once each, and sends nothing else.
TEST_F(PicturePageChainTest, ALanguageChangeReadsThePortsBackAndActsOnNoChoiceAgain) {
    QStringList everyPort; // the status read of each port, as the program sent them on connecting
    for (const QByteArray &f : fake.received())
        if (FrameCommand(f) == 0xB7)
            everyPort << QStringLiteral("b7 ") + QString::fromLatin1(FrameData(f).toHex());
    ASSERT_EQ(everyPort.size(), 6 + 16);
    writeFile(programFile(QStringLiteral("Language-Deutsch.ini")),
              "[Matrix-Ctrl]\r\nString_Input=Eingang\r\nString_Output=Ausgang\r\n"
              "String_Black_Screen=Schwarzbild\r\nString_ON=Ein\r\n");
    activate();
    ChooseListEntry(picture()->list(P::QualityPortList), QStringLiteral("Output6"));
    ChooseListEntry(picture()->list(P::PositionPortList), QStringLiteral("Input3"));
    clickTab(VideoWallTab::Settings);
    ChooseListEntry(page()->combo(S::UnitList), QStringLiteral("ID 2"));
    ChooseListEntry(page()->combo(S::NoSignalList), QStringLiteral("Black Screen"));
    ChooseListEntry(page()->combo(S::TestPatternList), QStringLiteral("ON"));
    clickTab(VideoWallTab::Switch);
    EXPECT_EQ(sent(0), QStringList({"b7 0100c00000000000"})) << "input 3 is read when chosen";

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Deutsch")));
    EXPECT_EQ(sent(0), everyPort);
}

TEST_F(PicturePageChainTest, BoardRulesWallRefusalsAndThePositionError) {
    // An output of board type 12 keeps variant 0; 9 to 11 take the 4K ranges.
    app->state.ports.SetPortBoardType(1, BoardType::kUhdHdmi22, false, false);
    app->state.ports.SetPortBoardType(2, BoardType::kUhdDvi, false, false);
    app->state.ports.SetPortBoardType(3, BoardType::kHdmiDirect, false, false);
    choose(P::QualityPortList, 1);
    EXPECT_EQ(picture()->trackBar(3)->maximum(), 10);
    choose(P::QualityPortList, 2);
    EXPECT_EQ(picture()->trackBar(3)->maximum(), 100);
    EXPECT_EQ(picture()->trackBar(0)->maximum(), 100);
    EXPECT_TRUE(picture()->trackBar(0)->isEnabled());
    choose(P::QualityPortList, 3);
    EXPECT_FALSE(picture()->trackBar(0)->isEnabled()) << "an HDMI-Direct board passes its picture through";

    // A panel of a spliced screen: the moved bar is read back and the main window tells why.
    app->pageHooks.IsOutputInWall = [](int output) { return output == 0; };
    choose(P::PositionPortList, 6);
    QSlider *vSize = picture()->trackBar(P::kFirstPositionBar + 3);
    vSize->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(sent(1), QStringList({"b3 00a300"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests().isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.requests().last().prompt,
              "Current port is used in Video Wall Mode, the settings cannot be changed");
    app->pageHooks.IsOutputInWall = {};

    // A unit refusing a position value: two lines, and the position bars go back to 0.
    picture()->SetOutputPictureValue(6, 0, 40);
    app->dispatcher.DispatchReply(0xFF, QByteArray::fromHex("00b301"), 0);
    EXPECT_EQ(picture()->trackBar(P::kFirstPositionBar)->value(), 0);
    EXPECT_TRUE(picture()->valueEdit(P::kFirstPositionBar)->text().isEmpty());
    EXPECT_EQ(dialogs.requests().last().prompt.section(u'\n', 0, 0), "This Board can not be set up\r");
}

} // namespace
