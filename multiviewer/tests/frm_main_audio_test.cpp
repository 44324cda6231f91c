// The audio sources, the main audio output, the microphones, KVM and the test picture, driven on
// the simulator.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/frm_main_test_support.h"

#include "common/qvo_add.h"
#include "multiviewer/frm_main_pictures.h"
#include "testkit/qstring_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// Presses the main window's audio, KVM, test picture and microphone controls and compares the
// commands that go out. startModel() writes the model into the settings, starts the window, reads
// the device's state and throws away the commands this caused. After that each sent() hands over
// the commands since the call before, so its place in a test matters. Tests also write into
// model() directly and call ShowMicState() or tick(), to check that a state shown by the window is
// not sent back as a command.
class WindowAudio : public MainTest::MainWindow {
  protected:
    frmMAIN &startModel(const char *name) {
        // The settings must be written before start(), which takes the model from them.
        writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(name)});
        frmMAIN &f = start();
        readBack();
        // Called just to drop the commands sent while starting.
        sent();
        return f;
    }
};

// The top row of sound buttons stands inside the frame's border, clear of it and of the row below.
TEST_F(WindowAudio, TheTopSoundButtonsStandClearOfTheFrameBorder) {
    frmMAIN &f = startModel("VMV-42MK");
    // The button index tells the kind of source: from 0 up the inputs, 100 window 1, 101 the line
    // input and 102 the KVM window.
    QPushButton *zero = f.cmdSRC_AUDIO(100);
    QPushButton *kvm = f.cmdSRC_AUDIO(102);
    ASSERT_FALSE(zero->isHidden());
    ASSERT_FALSE(kvm->isHidden());
    // The border's top line, found in the frame drawn without the row, right of the title.
    const int x = kvm->geometry().center().x();
    // With both buttons hidden, the column through the KVM button's middle shows nothing but the
    // frame itself.
    zero->hide();
    kvm->hide();
    const QImage drawn = f.FrameAUDIO->grab().toImage();
    zero->show();
    kvm->show();
    // Stays -1 if the column has one colour throughout, which the assertion below reports.
    int border = -1;
    for (int y = 1; y < drawn.height() && border < 0; ++y) {
        // Row 0 gives the colour above the border, and the first row that differs from it is the
        // border's line.
        if (drawn.pixel(x, y) != drawn.pixel(x, 0))
            border = y;
    }
    ASSERT_GT(border, 0);
    for (const QPushButton *top : {zero, kvm}) {
        EXPECT_GT(top->y(), border) << top->text().toStdString();
        // bottom() is the last row inside the button. A button at 10 with a height of 20 ends at
        // 29, so the row below must start at 31 or later to leave a gap.
        EXPECT_LT(top->geometry().bottom() + 1, f.cmdSRC_AUDIO(0)->y()) << top->text().toStdString();
    }
}

// With one output the command names no output; with four it does. A wall gets one command for each
// member: choosing window 1 on output 3, walled with output 1, sends for OUT1 and OUT3. Index 4
// would be HDMI5, which a model with four inputs lacks, so nothing is sent.
TEST_F(WindowAudio, TheAudioSourceGoesToTheCurrentOutputOrToItsWholeWall) {
    struct Case {
        const char *name;
        const char *model;
        int output;
        std::initializer_list<int> wall;
        int index;
        QStringList expected;
    };
    const Case cases[] = {
        {"one output, input 3", "VMV-41", 1, {}, 2, {"SET AUDIO SOURCE HDMI3"}},
        {"one output, window 1", "VMV-41", 1, {}, 100, {"SET AUDIO SOURCE WIN1"}},
        {"one output, KVM window", "VMV-91K", 1, {}, 102, {"SET AUDIO SOURCE WIN-KVM"}},
        {"four outputs, output 2", "VMV-44W", 2, {}, 3, {"SET OUT2 AUDIO SOURCE HDMI4"}},
        {"wall of 1 and 3",
         "VMV-44W",
         3,
         {1, 3},
         100,
         {"SET OUT1 AUDIO SOURCE WIN1", "SET OUT3 AUDIO SOURCE WIN1"}},
        {"input 5 of four", "VMV-41", 1, {}, 4, {}},
    };
    for (const Case &c : cases) {
        frmMAIN &f = startModel(c.model);
        for (int o : c.wall)
            model().Outputs[o].WallGroup = 1;
        g().gCurOutput = c.output;
        f.cmdSRC_AUDIO_Click(c.index);
        EXPECT_EQ(sent(), c.expected) << c.name;
        // The button flashes in each case, even where no command goes out.
        EXPECT_EQ(MainPictures::BackColor(f.cmdSRC_AUDIO(c.index)), f.FlashColor) << c.name;
        // The window is closed before the next case starts another model; f must not be used after
        // this.
        form.reset();
    }
}

TEST_F(WindowAudio, TheLineInputIsTheOneChosenInItsList) {
    writeSettings({"selectedmodel=VMV-42MK"});
    frmMAIN &f = start();
    // The number of line inputs is read when the window is rebuilt, so it has to be changed before
    // RebuildForModel().
    model().LineInputsNumber = 3;
    f.RebuildForModel();
    // Setting the index does not emit activated, which Qt keeps for a user's choice, so the signal
    // is emitted by hand. Index 2 stands for line input 3.
    f.lstLIN->setCurrentIndex(2);
    emit f.lstLIN->activated(2);
    EXPECT_EQ(g().gCurrentLineInput, 3);
    // Outputs are counted from 1 and entry 0 is a filler, so a size of two means one output.
    model().Outputs.resize(2); // one output
    sent();
    f.cmdSRC_AUDIO(101)->click();
    EXPECT_EQ(sent(), QStringList{"SET AUDIO SOURCE LR3"});
}

// The two mutes have opposite senses: muting the main audio sends OFF, as the command names the
// sound, while muting the other sends ON, as the command names the mute.
TEST_F(WindowAudio, VolumeAndMutesSendTheirStatesAndFlash) {
    frmMAIN &f = startModel("VMV-42MK");
    f.cmdMAIN_MUTE->click();
    f.cmdAUDIO_MUTE->click();
    f.cmdAUDIO_MUTE->click();
    f.cmdAUDIO_PLUS->click();
    f.cmdAUDIO_MINUS->click();
    EXPECT_EQ(sent(),
              (QStringList{"SET MAIN-AUDIO ONOFF OFF",
                           "SET AUDIO-MUTE ON",
                           "SET AUDIO-MUTE OFF",
                           "SET AUDIO VOL+",
                           "SET AUDIO VOL-"}));
    EXPECT_EQ(f.cmdMAIN_MUTE->icon().pixmap(16).toImage(), f.imgMUTED->pixmap().toImage());
    EXPECT_EQ(MainPictures::BackColor(f.cmdAUDIO_MINUS), f.FlashColor);
    // The timer's handler is called directly, so the end of the flash is checked without waiting.
    f.Timer_BLINK_Timer();
    EXPECT_EQ(MainPictures::BackColor(f.cmdAUDIO_MINUS), f.NormalColor);
}

TEST_F(WindowAudio, KVMButtonsAndOptionsSendTheirCommandsButNotWhenThePollSetsThem) {
    frmMAIN &f = startModel("VMV-91K");
    f.cmdSRC_KVM(3)->click();
    EXPECT_EQ(sent(), QStringList{"SET KVM WIN4"});
    f.selKVM_AUTO_OFF->click();
    f.selKVM_AUTO_ON->click();
    EXPECT_EQ(sent(), (QStringList{"SET USB ROAMING OFF", "SET USB ROAMING ON"}));
    // The device reports roaming off: the poll sets the option and nothing goes out.
    model().USBRoaming = 0;
    // The poll must change the option without running its click handler, or the device's own
    // report would go back to it as a command.
    tick();
    EXPECT_TRUE(f.selKVM_AUTO_OFF->isChecked());
    EXPECT_TRUE(sent().isEmpty());
}

// The colour and the timing go out before the picture is switched on. A double click on the option
// already chosen sends them again, which is how a newly picked pattern takes effect. With no
// timing selected, nothing is sent.
TEST_F(WindowAudio, TheTestPictureNeedsAPatternAndATiming) {
    frmMAIN &f = startModel("VMV-41");
    f.lstTESTTYPE->setCurrentIndex(1);
    f.lstTESTRES->setCurrentIndex(0);
    f.selTEST->click();
    EXPECT_EQ(sent(),
              (QStringList{"SET OUT TSP-COLOR WHITE", "SET OUT TSP-TIMING 1080p60", "SET OUT TSP ON"}));
    f.lstTESTTYPE->setCurrentIndex(2);
    QTest::mouseDClick(f.selTEST, Qt::LeftButton);
    EXPECT_EQ(sent().first(), "SET OUT TSP-COLOR RED");
    f.selNORMAL->click();
    EXPECT_EQ(sent(), QStringList{"SET OUT TSP OFF"});
    f.lstTESTRES->setCurrentIndex(-1);
    f.selTEST->click();
    EXPECT_TRUE(sent().isEmpty());
}

// Adds the microphone panel's geometry. Both helpers return positions in the form's own units, not
// pixels; the middle of the marker lies at the scale's top for 100 % and at its bottom for 0 %.
class WindowMicrophones : public WindowAudio {
  protected:
    /// VMV-42MK with microphone 2 chosen.
    frmMAIN &startMic2() {
        frmMAIN &f = startModel("VMV-42MK");
        f.lstMIC->setCurrentIndex(1);
        return f;
    }
    static int tickMiddle(frmMAIN &f) { return Forms::Top(f.MIC_Tick) + Forms::Height(f.MIC_Tick) / 2; }
    static int scaleBottom(frmMAIN &f) { return Forms::Top(f.MIC_Scale) + Forms::Height(f.MIC_Scale); }
};

TEST_F(WindowMicrophones, AtStartThePanelShowsTheDevicesMicrophoneAndDucking) {
    // The window asks the device when it is built; the simulator reports microphone 1 on at gain 0
    // and the ducking "MUTE", one of the model's values.
    frmMAIN &f = startModel("VMV-42MK");
    // The replies are already in the model; this tick brings them to the panel.
    tick();
    EXPECT_TRUE(f.selMIC_ON->isChecked());
    EXPECT_EQ(f.txtMIC_GAIN->text(), "0 %");
    EXPECT_EQ(f.lstDUCKING->currentText(), "mute");
}

// The device counts gain from 0 to 50 and the window shows percent, so 40 appears as 80 % with the
// marker four fifths up the scale. Releasing the marker halves the percent again and must send the
// same 40.
TEST_F(WindowMicrophones, TheDevicesGainIsShownOnTheScaleAndSentBackUnchanged) {
    frmMAIN &f = startMic2();
    // These lists are counted from 1, so entry 2 belongs to microphone 2, which is item 1 of
    // lstMIC.
    model().MicVolume[2] = 40;
    model().MicOn[2] = 0;
    model().Ducking = QStringLiteral("12DB");
    f.ShowMicState();
    EXPECT_TRUE(sent().isEmpty()); // the options and the ducking entry set by the window send nothing
    EXPECT_EQ(f.txtMIC_GAIN->text(), "80 %");
    EXPECT_TRUE(f.selMIC_OFF->isChecked());
    EXPECT_EQ(f.lstDUCKING->currentIndex(), 2);
    EXPECT_NEAR(scaleBottom(f) - tickMiddle(f), Forms::Height(f.MIC_Scale) * 4 / 5, 15); // whole pixels
    // Releasing without a move still sends the gain shown.
    f.MIC_Tick_MouseUp(Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{"SET MIC2 VOL 40"});
    EXPECT_EQ(f.MIC_Tick->pixmap().toImage(), f.imgTICK_GREEN->pixmap().toImage());
}

TEST_F(WindowMicrophones, TheDuckingIsFoundWhateverTheCaseOfItsSpelling) {
    // The list shows lower case; the device or the models file may spell a value either way.
    frmMAIN &f = startMic2();
    for (const char *reported : {"12db", "18Db", "OFF"}) {
        model().Ducking = QLatin1String(reported);
        f.ShowMicState();
        // The reported word is put into lower case before the comparison, since that is how the
        // list spells it.
        EXPECT_EQ(f.lstDUCKING->currentText(), QString::fromLatin1(reported).toLower()) << reported;
    }
    model().Ducking = QStringLiteral("24DB"); // not one of the model's: nothing chosen
    f.ShowMicState();
    EXPECT_EQ(f.lstDUCKING->currentIndex(), -1);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(WindowMicrophones, DraggingStopsAtBothEndsOfTheScale) {
    frmMAIN &f = startMic2();
    // The second argument is the distance moved, negative for upwards. 20000 is far beyond the
    // scale in either direction, so the marker has to stop at the end.
    f.MIC_Tick_MouseMove(Qt::LeftButton, -20000);
    EXPECT_EQ(f.txtMIC_GAIN->text(), "100 %");
    EXPECT_EQ(tickMiddle(f), Forms::Top(f.MIC_Scale));
    f.MIC_Tick_MouseMove(Qt::LeftButton, 20000);
    EXPECT_EQ(f.txtMIC_GAIN->text(), "0 %");
    EXPECT_EQ(tickMiddle(f), scaleBottom(f));
    f.MIC_Tick_MouseMove(Qt::NoButton, -20000); // without the button the marker stays
    EXPECT_EQ(f.txtMIC_GAIN->text(), "0 %");
    // Dragged by the mouse to the middle of the scale: 50 %, sent as 25.
    const QPoint grip(f.MIC_Tick->width() / 2, f.MIC_Tick->height() / 2);
    QTest::mousePress(f.MIC_Tick, Qt::LeftButton, {}, grip);
    // Half the scale, changed from form units to the pixels that mouse events use. The marker
    // starts at the bottom, so this leads to 50 %.
    const int up = Forms::toPixels(Forms::Height(f.MIC_Scale) / 2);
    // A move event names no button as its cause; the held left button is in the set of pressed
    // buttons, and the drag depends on it.
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(grip.x(), grip.y() - up),
                     f.MIC_Tick->mapToGlobal(QPointF(grip.x(), grip.y() - up)),
                     Qt::NoButton,
                     Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.MIC_Tick, &move);
    EXPECT_NEAR(Qvo_add::Val(f.txtMIC_GAIN->text()), 50, 2);
    // Drops whatever the drag may have sent, so that the count below belongs to the release alone.
    sent();
    QTest::mouseRelease(f.MIC_Tick, Qt::LeftButton, {}, grip);
    const QStringList commands = sent();
    ASSERT_EQ(commands.size(), 1);
    // The gain may be off by 2 % because of whole pixels. 48 to 52 % gives 24 to 26, so just the
    // first digit is fixed.
    EXPECT_TRUE(commands.first().startsWith("SET MIC2 VOL 2")) << commands.first().toStdString();
}

// The typed percent is held within 0 to 100 and halved for the device: 150 becomes 100 % and 50,
// text without a number becomes 0, and 45 gives 22.5, sent as 22. An empty answer keeps the 45 %
// of the case before.
TEST_F(WindowMicrophones, ATypedGainIsClampedAndCancelSendsNothing) {
    frmMAIN &f = startModel("VMV-42MK");
    const int tickTop = Forms::Top(f.MIC_Tick);
    struct Case {
        const char *answer;
        const char *shown;
        QStringList expected;
    };
    const Case cases[] = {
        {"150", "100 %", {"SET MIC1 VOL 50"}},
        {"abc", "0 %", {"SET MIC1 VOL 0"}},
        {"45", "45 %", {"SET MIC1 VOL 22"}}, // half a step goes to the even one
        {"", "45 %", {}},                    // Cancel
    };
    for (const Case &c : cases) {
        // The answer is laid ready first, because the double click opens the input box and needs
        // it at once.
        dialogs.answerInputBox(QString::fromUtf8(c.answer));
        QTest::mouseDClick(f.txtMIC_GAIN, Qt::LeftButton);
        EXPECT_EQ(f.txtMIC_GAIN->text(), c.shown) << c.answer;
        EXPECT_EQ(sent(), c.expected) << c.answer;
    }
    EXPECT_EQ(Forms::Top(f.MIC_Tick), tickTop); // the device's reply moves the marker
    EXPECT_TRUE(dialogs.requests().first().prompt.endsWith("Mic1"));
}

TEST_F(WindowMicrophones, TheListsAndOptionsAskAndSetTheChosenMicrophone) {
    frmMAIN &f = startMic2();
    // Choosing a microphone asks for its switch state, its gain and the ducking, so that the panel
    // can show the new one.
    emit f.lstMIC->activated(1);
    EXPECT_EQ(sent(), (QStringList{"GET MIC2 ONOFF", "GET MIC2 VOL", "GET DUCKING"}));
    EXPECT_EQ(MainPictures::ForeColor(f.labMIC), QColor(0x00, 0xC0, 0x00));
    // On is stored as -1 and off as 0.
    model().MicOn[2] = -1;
    f.ShowMicState();
    f.selMIC_ON->click(); // already set: nothing changes
    EXPECT_TRUE(sent().isEmpty());
    f.selMIC_OFF->click();
    f.selMIC_ON->click();
    f.lstDUCKING->setCurrentIndex(4);
    // The list shows "mute" in lower case, but the command carries MUTE in capitals.
    emit f.lstDUCKING->activated(4);
    EXPECT_EQ(sent(), (QStringList{"SET MIC2 ONOFF OFF", "SET MIC2 ONOFF ON", "SET DUCKING MUTE"}));
}

} // namespace
