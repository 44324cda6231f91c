// The settings dialog offscreen, opened over the main window in simulator mode on the shipped
// models; the dialog's poll timer is driven by hand.
#include "multiviewer/frm_settings.h"

#include "multiviewer/main_lookups.h"
#include "multiviewer/tests/frm_main_test_support.h"
#include "platform/caption_fit.h"
#include "testkit/fit_check.h"
#include "testkit/qstring_printer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kReadDone = QString::fromUtf8("Параметры считаны");

/// The dialog with the user-resolution dialog answered by the test.
class TestSettings : public frmSETTINGS {
  public:
    std::function<void()> userResolutionDialog;

  protected:
    void ShowUserResolutionDialog() override {
        if (userResolutionDialog)
            userResolutionDialog();
    }
};

class SettingsDialog : public MainTest::MainWindow {
  protected:
    void TearDown() override {
        dialog.reset();
        MainWindow::TearDown();
    }

    TestSettings &open(const QStringList &settings) {
        writeSettings(settings);
        start();
        sent();
        dialog = std::make_unique<TestSettings>();
        dialog->Show();
        dialog->Timer_POLL->stop();
        return *dialog;
    }
    void tickDialog(int n = 1) {
        for (int i = 0; i < n; ++i)
            dialog->Timer_POLL_Timer();
    }
    /// Ticks until the read-back is idle again.
    void readDialog() {
        for (int i = 0; i < 300 && (i == 0 || dialog->ReadBack.ReadStep != 0); ++i)
            tickDialog();
    }
    bool shown(const QWidget *control) const { return control->isVisibleTo(dialog.get()); }

    std::unique_ptr<TestSettings> dialog;
};

TEST_F(SettingsDialog, ReadsEveryShownParameterAndSendsAChangeOfOutput2) {
    TestSettings &d = open({"selectedmodel=VMV-44W"});
    readDialog();
    EXPECT_EQ(d.txtSTATE->toPlainText(), kReadDone);
    for (const SettingsParam param : {SettingsParam::AudioEmb,
                                      SettingsParam::AutoSwitch,
                                      SettingsParam::Resolution,
                                      SettingsParam::VKA,
                                      SettingsParam::Auto4K,
                                      SettingsParam::HDCP,
                                      SettingsParam::HDBT,
                                      SettingsParam::RS232,
                                      SettingsParam::Rotation,
                                      SettingsParam::ITC}) {
        const frmSETTINGS::ParamFrame &frame = d.Frame(param);
        if (!shown(frame.frame))
            continue;
        EXPECT_GE(frame.list->currentIndex(), 0) << frame.list->objectName().toStdString();
        EXPECT_TRUE(frame.apply->isEnabled()) << frame.list->objectName().toStdString();
    }
    EXPECT_EQ(d.txtIN_INFO->text(), QString::fromUtf8("Разрешение: 4K60-2.0"));
    EXPECT_TRUE(d.cmdEDID->isEnabled());

    d.lstOUTPUTS->setCurrentIndex(1);
    d.lstOUTPUTS_Click();
    readDialog();
    sent();
    MAIN::SelectComboByValue(*d.lstVKA, "BLUESCREEN");
    d.FrameVKA.apply->click();
    EXPECT_EQ(sent(), QStringList{"SET OUT2 VKA BLUESCREEN"});
    EXPECT_FALSE(d.lstVKA->isEnabled()); // until the new read-back reaches it
    readDialog();
    EXPECT_EQ(d.FrameVKA.value->text(), "BLUESCREEN");
    EXPECT_EQ(d.txtSTATE->toPlainText(), kReadDone);

    // A list without a selection has nothing to send.
    sent();
    d.lstHDCP->setCurrentIndex(-1);
    d.FrameHDCP.apply->click();
    EXPECT_EQ(sent(), QStringList{});
}

TEST_F(SettingsDialog, AnotherModelRebuildsTheDialogAndTakesItsLinkDefaultsOnlyWhenConfirmed) {
    TestSettings &d =
        open({"selectedmodel=VMV-44W", "communicationtype=serial", "comport=5", "combaud=57600"});
    readDialog();
    EXPECT_TRUE(shown(d.FrameROT.frame));
    EXPECT_TRUE(shown(d.cmdVW));
    EXPECT_FALSE(shown(d.FrameRS232.frame));
    EXPECT_FALSE(shown(d.FrameKVM));
    EXPECT_EQ(d.lstOUTPUTS->count(), 4);

    dialogs.answerMsgBox(Forms::MsgAnswer::Cancel);
    d.lstMODEL->setCurrentIndex(2);
    d.lstMODEL_Click();
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().title, QString::fromUtf8("Изменение модели прибора"));
    EXPECT_TRUE(
        dialogs.requests().last().prompt.startsWith(QString::fromUtf8("Изменение модели прибора приведёт")))
        << dialogs.requests().last().prompt.toStdString();
    EXPECT_EQ(MAIN::g().gCurModel, 2);
    EXPECT_EQ(d.lstMODEL->currentText(), "VMV-44W");
    EXPECT_EQ(MAIN::g().gComBaud, "57600");

    dialogs.answerMsgBox(Forms::MsgAnswer::Ok);
    d.lstMODEL->setCurrentIndex(2);
    d.lstMODEL_Click();
    EXPECT_EQ(MAIN::g().gCurModel, 3);
    EXPECT_EQ(MAIN::g().gCommunicationType, 1);
    EXPECT_EQ(MAIN::g().gComBaud, "9600");
    EXPECT_EQ(MAIN::g().gIPAddr, "192.168.0.247");
    EXPECT_EQ(MAIN::g().gIPPort, 23);
    EXPECT_EQ(MAIN::g().gComPort, 5);
    EXPECT_TRUE(shown(d.FrameIP));
    EXPECT_EQ(d.txtIPADDR->text(), "192.168.0.247");

    EXPECT_FALSE(shown(d.FrameROT.frame));
    EXPECT_FALSE(shown(d.cmdVW));
    EXPECT_TRUE(shown(d.FrameRS232.frame));
    EXPECT_TRUE(shown(d.FrameKVM));
    EXPECT_TRUE(shown(d.cmdKVMSETUP));
    EXPECT_EQ(d.lstOUTPUTS->count(), 2);
    EXPECT_EQ(d.lstINPUTS->currentIndex(), 0);
    // Its inputs cannot report a signal they do not show: the input is switched through first.
    sent();
    tickDialog(2);
    EXPECT_EQ(sent(), QStringList{"SET IN SOURCE HDMI1"});

    dialogs.answerMsgBox(Forms::MsgAnswer::Ok);
    d.lstMODEL->setCurrentIndex(0);
    d.lstMODEL_Click();
    EXPECT_EQ(MAIN::g().gCurModel, 1);
    EXPECT_FALSE(shown(d.FrameOUTPUTS));
    EXPECT_FALSE(shown(d.FrameKVM));
    EXPECT_TRUE(shown(d.FrameCOM));
    readDialog();
    EXPECT_EQ(d.txtSTATE->toPlainText(), kReadDone);
}

TEST_F(SettingsDialog, OnTheSimulatorAnotherModelIsReadBackWithItsOwnValues) {
    // The simulator plays the model chosen in the dialog at once: the read-back that follows finds
    // the new model's resolution on its list.
    TestSettings &d = open({"selectedmodel=VMV-44W"});
    readDialog();
    ASSERT_EQ(MAIN::ComboValue(*d.lstRESOLUTION), "4096x2160p60");
    dialogs.answerMsgBox(Forms::MsgAnswer::Ok);
    d.lstMODEL->setCurrentIndex(3);
    d.lstMODEL_Click();
    ASSERT_EQ(MAIN::CurrentModel().Name, "VMV-91K");
    readDialog();
    EXPECT_EQ(d.txtSTATE->toPlainText(), kReadDone);
    EXPECT_EQ(d.FrameRESOLUTION.value->text(), "1920x1080p60");
    EXPECT_EQ(d.lstRESOLUTION->currentText(), "1920x1080p60  *");
}

TEST_F(SettingsDialog, LinkEntriesAreNormalisedWhenApplied) {
    TestSettings &d = open({"selectedmodel=VMV-44W", "communicationtype=serial", "combaud=4800"});
    // A stored rate the model does not offer gives way to the model's default.
    EXPECT_EQ(MAIN::g().gComBaud, "115200");
    EXPECT_EQ(d.lstBAUD->currentText(), "115200  *");

    struct Case {
        const char *address;
        const char *port;
        const char *storedAddress;
        int storedPort;
    };
    const Case cases[] = {
        {"10.0.0.5", "70000", "10.0.0.5", 65535},
        {" 10.1.300.7 ", "port", "10.1.255.7", 1},
        {"192.168.100.1001234", "23", "192.168.100.100", 23},
    };
    d.lstCOMM_TYPE->setCurrentIndex(1);
    d.lstCOMM_TYPE_Click();
    EXPECT_TRUE(shown(d.FrameIP));
    for (const Case &c : cases) {
        d.txtIPADDR->setText(c.address);
        d.txtIPPORT->setText(c.port);
        d.cmdIPAPPLY->click();
        EXPECT_EQ(MAIN::g().gIPAddr, c.storedAddress) << c.address;
        EXPECT_EQ(MAIN::g().gIPPort, c.storedPort) << c.port;
        EXPECT_EQ(d.txtIPADDR->text(), c.address); // the box keeps what the user typed
    }
}

TEST_F(SettingsDialog, NamesAndRightsAreStoredAsTheyChange) {
    TestSettings &d = open({"selectedmodel=VMV-44W", "userallowalterlayouts=5"});
    EXPECT_EQ(MAIN::g().gUserAllowAlterLayouts, 1); // a flag the dialog has shown is stored as 0 or 1
    d.lstOUTPUTS->setCurrentIndex(2);
    d.lstOUTPUTS_Click();
    const QString longName(60, QLatin1Char('n'));
    d.txtOUTNAME->setText(longName);
    d.txtOUTNAME_Change();
    EXPECT_EQ(MAIN::GetOutputName(3), longName.left(50));
    EXPECT_EQ(d.lstOUTPUTS->itemText(2), "3     " + longName.left(50));

    d.chkUSER_PRESETS->click();
    EXPECT_EQ(MAIN::g().gUserShowPresets, 0);
    EXPECT_FALSE(d.chkUSER_ALTERPRESETS->isEnabled());
    MAIN::SelectComboByValue(*d.lstUSER_SHOWL, "-1");
    d.lstUSER_SHOWL_Click();
    EXPECT_EQ(MAIN::g().gUserLayoutVariants, -1);
}

TEST_F(SettingsDialog, AnAppliedUserResolutionIsSentToTheSelectedOutputAndShown) {
    TestSettings &d = open({"selectedmodel=VMV-44W"});
    readDialog();
    d.lstOUTPUTS->setCurrentIndex(1);
    d.lstOUTPUTS_Click();
    readDialog();
    sent();
    d.userResolutionDialog = [] {
        MAIN::g().gUserResH = "1280";
        MAIN::g().gUserResV = "720";
        WindowState::g().gDialogResult = 1;
    };
    d.cmdUSERRESO->click();
    EXPECT_EQ(sent(), QStringList{"SET OUT2 RESO-USER 1280 720"});
    EXPECT_EQ(d.lstRESOLUTION->currentText(), "USER (1280x720)");
    readDialog();
    EXPECT_EQ(d.txtUSERRESO->text(), "1280x720");

    // Values that are no user resolution are not sent.
    sent();
    d.userResolutionDialog = [] {
        MAIN::g().gUserResH = "99999";
        WindowState::g().gDialogResult = 1;
    };
    d.cmdUSERRESO->click();
    EXPECT_EQ(sent(), QStringList{});
}

} // namespace

namespace {

// The buttons at the bottom stand in other rows for another model: chosen in the dialog, each
// model's dialog shows every text whole and no button over another, whichever model came before.
TEST_F(SettingsDialog, AnotherModelChosenInTheDialogShowsEveryButtonWhole) {
    // VMV-44W puts the KVM button, hidden, in the row of "Готово"; VMV-42MK shows it a row higher.
    TestSettings &d = open({"selectedmodel=VMV-44W"});
    for (const QString model : {"VMV-42MK", "VMV-44W", "VMV-42MK"}) {
        dialogs.answerMsgBox(Forms::MsgAnswer::Ok);
        d.lstMODEL->setCurrentIndex(d.lstMODEL->findText(model));
        d.lstMODEL_Click();
        ASSERT_EQ(MAIN::CurrentModel().Name, model);
        EXPECT_EQ(FitCheck::Check(&d, d.Name() + QStringLiteral(" [") + model + QLatin1Char(']')),
                  QStringList());
        for (const QPushButton *button : {d.cmdPIP, d.cmdVW, d.cmdKVMSETUP}) {
            if (shown(button)) {
                EXPECT_EQ(Forms::WholeText(button), QString())
                    << model.toStdString() << ": " << button->text().toStdString();
            }
        }
    }
}

} // namespace
