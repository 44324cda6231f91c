// The KVM and USB dialog against the fake multiviewer: the read sequence for each kind of model,
// the device words it sends and recognises, and its no-answer phase.
#include "multiviewer/frm_kvm_setup.h"

#include "multiviewer/main_lookups.h"
#include "multiviewer/tests/device_dialog_test_support.h"
#include "testkit/qstring_printer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using basTONGUE::gMSG;

// Runs the KVM and USB dialog through its read sequence, which tick() advances and ReadStep
// records. Step 1 starts it, steps 2, 3 and 4 wait for the frame, its colour and USB, and 0 means
// finished; steps for parameters the model lacks are skipped. The model's two KVM fields and the
// device's values must be set before open() and the ticks that follow. The tests then compare the
// lists, the raw reply texts and the commands the fake device has recorded.
class KvmSetup : public DialogTest::DeviceDialog<frmKVMSETUP> {
  protected:
    // The two model fields decide which rows are read: with kvm 2 the frame and its colour, with
    // kvmToHDBT 1 the USB row.
    frmKVMSETUP &open(int kvm, int kvmToHDBT) {
        model().KVM = kvm;
        model().KVMToHDBT = kvmToHDBT;
        return DeviceDialog::open(&frmKVMSETUP::TimerPOLL, &frmKVMSETUP::TimerPOLL_Timer);
    }
    /// Runs the read sequence to its end, each tick once the awaited answer is in.
    void readAll(frmKVMSETUP &f) {
        // Limited to ten rounds, so that a sequence that never reaches step 0 fails at the check
        // below instead of looping for ever.
        for (int i = 0; i < 10 && f.ReadStep != 0; ++i) {
            tick();
            // The tick has already moved ReadStep on, so it names the reply now being waited for.
            // Waiting here keeps the next tick from being counted as one without an answer.
            const QString *awaited = f.ReadStep == 2   ? &io().gReplyKVMBorder
                                     : f.ReadStep == 3 ? &io().gReplyKVMBorderColor
                                     : f.ReadStep == 4 ? &io().gReplyUSBHDBT
                                                       : nullptr;
            if (awaited) {
                ASSERT_TRUE(replied(*awaited)) << "step " << f.ReadStep;
            }
        }
        ASSERT_EQ(f.ReadStep, 0);
    }
    // Cuts the text at the first run of three blanks. The default's mark has just two blanks
    // before its star and so is kept. Without such a run indexOf gives -1, and left(-1) returns
    // the whole text.
    static QString visibleText(const QComboBox &list) {
        return list.currentText().left(list.currentText().indexOf(QStringLiteral("   "))).trimmed();
    }
};

// The lists show the program's own texts for the replies, while the text boxes show the device's
// words unchanged, such as CYNA.
TEST_F(KvmSetup, ReadsTheFrameTheColourAndUSBAndShowsWhatTheDeviceSays) {
    device.setValue("KVM-BORDER", "OFF");
    device.setValue("KVM-BORDER-COLOR", "CYNA");
    device.setValue("USB-HDBT", "USB2.0");
    frmKVMSETUP &f = open(2, 1);
    EXPECT_EQ(f.labINFO->text(), gMSG(11));
    EXPECT_FALSE(f.lstKVMBORDER->isEnabled());
    // A dash stands in the box until a reply is shown, and stays there for a parameter that is not
    // read.
    EXPECT_EQ(f.txtKVMBORDER->text(), "-");
    readAll(f);
    EXPECT_EQ(device.received(), (QStringList{"GET KVM-BORDER", "GET KVM-BORDER-COLOR", "GET USB-HDBT"}));
    EXPECT_EQ(f.labINFO->text(), gMSG(12));
    EXPECT_EQ(visibleText(*f.lstKVMBORDER), gMSG(6));
    EXPECT_EQ(visibleText(*f.lstKVMBORDER_COLOR), gMSG(66)); // "Голубой"
    EXPECT_EQ(visibleText(*f.lstUSB_HDBT), gMSG(5) + "  *");
    EXPECT_EQ(f.txtKVMBORDER_COLOR->text(), "CYNA");
    for (QWidget *control : std::initializer_list<QWidget *>{f.lstKVMBORDER,
                                                             f.cmdKVMBORDER,
                                                             f.lstKVMBORDER_COLOR,
                                                             f.cmdKVMBORDER_COLOR,
                                                             f.lstUSB_HDBT,
                                                             f.cmdUSB_HDBT})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

// The rows are treated differently: without the frame parameters their controls stay visible but
// disabled, while a missing USB parameter hides its list, button and label.
TEST_F(KvmSetup, OnlyTheParametersTheModelHasAreRead) {
    {
        SCOPED_TRACE("KVM 1, USB over HDBaseT");
        frmKVMSETUP &f = open(1, 1);
        readAll(f);
        EXPECT_EQ(device.received(), (QStringList{"GET USB-HDBT"}));
        EXPECT_FALSE(f.lstKVMBORDER->isEnabled());
        EXPECT_FALSE(f.cmdKVMBORDER_COLOR->isEnabled());
        EXPECT_EQ(f.txtKVMBORDER->text(), "-");
        EXPECT_EQ(f.txtKVMBORDER_COLOR->text(), "-");
        EXPECT_EQ(f.txtUSB_HDBT->text(), "OFF");
        EXPECT_EQ(f.labINFO->text(), gMSG(12));
    }
    // The record runs on from one dialog to the next, so it is emptied before the second exact
    // comparison.
    device.clearReceived();
    {
        SCOPED_TRACE("KVM 2, no USB over HDBaseT");
        frmKVMSETUP &f = open(2, 0);
        readAll(f);
        EXPECT_EQ(device.received(), (QStringList{"GET KVM-BORDER", "GET KVM-BORDER-COLOR"}));
        EXPECT_TRUE(f.lstUSB_HDBT->isHidden());
        EXPECT_TRUE(f.cmdUSB_HDBT->isHidden());
        EXPECT_TRUE(f.labUSB_HDBT->isHidden());
        EXPECT_FALSE(f.lstKVMBORDER->isHidden());
        EXPECT_EQ(f.txtKVMBORDER_COLOR->text(), "RED");
    }
}

// MEGENTA and CYNA are the words of the device's protocol and must be sent in just this spelling.
// The table's order is also the order of the list, as each row's index selects the item.
TEST_F(KvmSetup, EveryColourIsSentAsTheDeviceSpellsIt) {
    const struct {
        int message;
        const char *word;
    } colours[] = {
        {60, "BLACK"},
        {61, "RED"},
        {62, "GREEN"},
        {63, "BLUE"},
        {64, "YELLOW"},
        {65, "MEGENTA"},
        {66, "CYNA"},
        {67, "WHITE"},
        {68, "GRAY"},
    };
    frmKVMSETUP &f = open(2, 1);
    readAll(f);
    ASSERT_EQ(f.lstKVMBORDER_COLOR->count(), 9);
    device.clearReceived();
    QStringList expected;
    for (int i = 0; i < 9; ++i) {
        f.lstKVMBORDER_COLOR->setCurrentIndex(i);
        // Compared by its beginning, because the default colour's text goes on with the star.
        EXPECT_TRUE(visibleText(*f.lstKVMBORDER_COLOR).startsWith(gMSG(colours[i].message)));
        QTest::mouseClick(f.cmdKVMBORDER_COLOR, Qt::LeftButton);
        expected.append(QStringLiteral("SET KVM-BORDER-COLOR ") + QLatin1String(colours[i].word));
    }
    // Waiting for the last command means that the earlier ones have arrived too, so the whole
    // sequence can be compared in order.
    ASSERT_TRUE(deviceGot(expected.last()));
    EXPECT_EQ(device.received(), expected);

    // The frame and USB rows the same way; no read-back follows an Apply.
    device.clearReceived();
    f.lstKVMBORDER->setCurrentIndex(1);
    QTest::mouseClick(f.cmdKVMBORDER, Qt::LeftButton);
    f.lstUSB_HDBT->setCurrentIndex(0);
    QTest::mouseClick(f.cmdUSB_HDBT, Qt::LeftButton);
    ASSERT_TRUE(deviceGot("SET USB-HDBT USB2.0"));
    // The ticks give the dialog the chance to ask again; the record must still hold just the two
    // SET commands.
    tick(5);
    EXPECT_EQ(device.received(), (QStringList{"SET KVM-BORDER OFF", "SET USB-HDBT USB2.0"}));
}

// With no matching item the list is left at index -1 rather than at a wrong colour. The row is
// enabled all the same, so a listed colour can be chosen and applied.
TEST_F(KvmSetup, AReplyOutsideTheListSelectsNothingButIsShown) {
    device.setValue("KVM-BORDER-COLOR", "PURPLE");
    frmKVMSETUP &f = open(2, 0);
    readAll(f);
    EXPECT_EQ(f.lstKVMBORDER_COLOR->currentIndex(), -1);
    EXPECT_EQ(f.txtKVMBORDER_COLOR->text(), "PURPLE");
    EXPECT_TRUE(f.cmdKVMBORDER_COLOR->isEnabled());
}

TEST_F(KvmSetup, DefaultsSelectTheMarkedItemsWithoutSending) {
    // OFF and GRAY differ from the defaults ON and RED, so the button has something to change.
    device.setValue("KVM-BORDER", "OFF");
    device.setValue("KVM-BORDER-COLOR", "GRAY");
    const QString log = startLog();
    frmKVMSETUP &f = open(2, 1);
    readAll(f);
    QTest::mouseClick(f.cmdIPDEFAULTS, Qt::LeftButton);
    // ComboValue gives the device's word behind an item, which does not depend on the language of
    // the visible text.
    EXPECT_EQ(MAIN::ComboValue(*f.lstKVMBORDER), "ON");
    EXPECT_EQ(MAIN::ComboValue(*f.lstKVMBORDER_COLOR), "RED");
    EXPECT_EQ(MAIN::ComboValue(*f.lstUSB_HDBT), "USB2.0");
    EXPECT_EQ(visibleText(*f.lstKVMBORDER_COLOR), gMSG(61) + "  *");
    QStringList sent = IoTest::logTexts(log);
    // The read sequence has logged its GET requests, so just the SET lines count here.
    sent.removeIf([](const QString &line) { return !line.startsWith(QStringLiteral("SET")); });
    EXPECT_TRUE(sent.isEmpty()) << sent.join(u'|').toStdString();
}

// The first tick sends the request and the next 29 pass in waiting. The 30th enters the no-answer
// step, and 11 more put up the error text and return to step 1. One further tick sends the same
// request again, so an unanswered dialog keeps trying.
TEST_F(KvmSetup, ASilentDeviceGetsTheReadErrorAndTheSequenceStartsAgain) {
    device.setSilent(true);
    frmKVMSETUP &f = open(2, 1);
    tick(); // GET KVM-BORDER
    ASSERT_TRUE(deviceGot("GET KVM-BORDER"));
    tick(29);
    EXPECT_EQ(f.labINFO->text(), gMSG(11));
    tick(); // the 30th tick of waiting: no answer
    EXPECT_EQ(f.ReadStep, basPOLLTIMER::kNoAnswerStep);
    tick(11);
    EXPECT_EQ(f.labINFO->text(), gMSG(13));
    EXPECT_EQ(f.ReadStep, 1);
    tick();
    EXPECT_EQ(f.ReadStep, 2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device.received().count("GET KVM-BORDER") == 2; }, DialogTest::kWaitMs));
    EXPECT_FALSE(f.lstKVMBORDER->isEnabled());
}

} // namespace
