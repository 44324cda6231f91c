// The main window's start-up on the simulator, the window built for each shipped model, the
// settings button and the shut-down.
#include "multiviewer/frm_main.h"

#include "multiviewer/tests/frm_main_test_support.h"

#include "common/bas_tongue.h"
#include "platform/picture_box.h"
#include "testkit/qstring_printer.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

class FrmMain : public MainTest::MainWindow {};

TEST_F(FrmMain, StartsOnTheSimulatorAndDrawsTheLayoutTheDeviceReports) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Caption(), "Veltaro Multiviewer - VMV-44W");
    EXPECT_EQ(g().gCurOutput, 1);
    // Several outputs: the routing panels wait for the device's layout.
    EXPECT_TRUE(f.FrameWIN->isHidden());
    EXPECT_TRUE(f.FrameSRC->isHidden());
    EXPECT_FALSE(f.FrameOUTS->isHidden());

    // The simulator's output 1 shows a side-by-side layout with inputs 1 and 2.
    IO::SimSetValue(QStringLiteral("OUT1 MULTIVIEW"), QStringLiteral("PBP"));
    IO::SimSetValue(QStringLiteral("OUT1 WINDOW2 IN"), QStringLiteral("HDMI2"));
    sent();
    readBack();
    EXPECT_EQ(sent(),
              (QStringList{"GET OUT1 ROTATION",
                           "GET OUT2 ROTATION",
                           "GET OUT3 ROTATION",
                           "GET OUT4 ROTATION",
                           "GET TVWALL-INFO",
                           "GET OUT1 MULTIVIEW-SYNC"}));
    EXPECT_EQ(window().gCurLayout, layoutIndex("2-1"));
    EXPECT_EQ(window().gCurLayoutWindows, 2);
    EXPECT_FALSE(f.FrameWIN->isHidden());
    EXPECT_FALSE(f.FrameSRC->isHidden());
    EXPECT_FALSE(f.boxWIN(0)->isHidden());
    EXPECT_FALSE(f.boxWIN(1)->isHidden());
    EXPECT_TRUE(f.boxWIN(2)->isHidden());
    EXPECT_LT(f.boxWIN(0)->x(), f.boxWIN(1)->x());
    EXPECT_TRUE(f.boxBACK->geometry().contains(f.boxWIN(1)->geometry()));
    EXPECT_EQ(f.labNUM(0)->text(), "1");
    EXPECT_EQ(f.labNUM(1)->text(), "2");
    EXPECT_EQ(model().Outputs[1].LayoutId, "2-1");
}

TEST_F(FrmMain, AOneOutputModelShowsItsPanelsAndReadsOnlyItsLayout) {
    writeSettings({"selectedmodel=VMV-91K"});
    frmMAIN &f = start();
    EXPECT_TRUE(f.FrameOUTS->isHidden());
    EXPECT_FALSE(f.FrameAUDIO->isHidden());
    EXPECT_FALSE(f.FrameAUDIOMIC->isHidden());
    EXPECT_FALSE(f.FrameKVM->isHidden());
    EXPECT_TRUE(f.FrameTEST->isHidden()); // the model lists no test patterns
    EXPECT_FALSE(f.FramePRESETS->isHidden());
    EXPECT_EQ(f.lstPRESETS->count(), 8);
    // Nine inputs in columns of five: input 6 starts the second column.
    EXPECT_EQ(f.cmdSRC(5)->y(), f.cmdSRC(0)->y());
    EXPECT_GT(f.cmdSRC(5)->x(), f.cmdSRC(0)->x());
    EXPECT_EQ(f.cmdSRC(4)->x(), f.cmdSRC(0)->x());
    EXPECT_EQ(Forms::Width(f.FrameSRC), 4695);
    // The microphone panel and the KVM option show what the device reports.
    EXPECT_EQ(sent(), (QStringList{"GET MIC1 ONOFF", "GET MIC1 VOL", "GET DUCKING", "GET USB ROAMING"}));
    EXPECT_EQ(f.lstMIC->itemText(0), "Mic 1");
    // The layout the device reports, without an output number, and its window's input.
    IO::SimSetValue(QStringLiteral("WINDOW1 IN"), QStringLiteral("HDMI7"));
    readBack();
    EXPECT_EQ(sent(), QStringList{"GET MULTIVIEW-SYNC"});
    EXPECT_EQ(window().gCurLayout, layoutIndex("1-1"));
    EXPECT_FALSE(f.FrameWIN->isHidden());
    EXPECT_EQ(f.labNUM(0)->text(), "7");
}

// In the narrow window of a small model the settings row starts under the presets frame: the
// frame lies in front and hides the row's border, and no button of the row lies under it.
TEST_F(FrmMain, ThePresetsFrameCoversTheSettingsRowWithoutHidingItsButtons) {
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start();
    ASSERT_FALSE(f.FramePRESETS->isHidden());
    const QRect presets = f.FramePRESETS->geometry();
    ASSERT_TRUE(presets.intersects(f.FrameSETTINGS->geometry())) << "the window is narrow";
    const QObjectList &stack = f.FramePRESETS->parentWidget()->children();
    EXPECT_GT(stack.indexOf(f.FramePRESETS), stack.indexOf(f.FrameSETTINGS)) << "presets in front";
    // What the window shows where the presets frame lies is the frame drawn alone: the settings
    // row's border under it does not show through.
    const QRect inWindow(f.FramePRESETS->mapTo(&f, QPoint()), presets.size());
    QPixmap alone(presets.size());
    alone.fill(Qt::magenta);
    f.FramePRESETS->render(&alone);
    const QImage drawn = alone.toImage().convertToFormat(QImage::Format_RGB32);
    f.FramePRESETS->hide();
    const QImage behind = f.grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
    f.FramePRESETS->show();
    ASSERT_NE(behind, drawn) << "the settings row draws its border there";
    EXPECT_EQ(f.grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32), drawn);
    for (QWidget *button : {static_cast<QWidget *>(f.cmdSETTINGS), static_cast<QWidget *>(f.cmdABOUT)}) {
        const QRect place(button->mapTo(f.FramePRESETS->parentWidget(), QPoint()), button->size());
        EXPECT_FALSE(place.intersects(presets)) << button->objectName().toStdString();
    }
}

TEST_F(FrmMain, TestPatternsAreOfferedInSetupModeWithTheDefaultsMarked) {
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start();
    ASSERT_FALSE(f.FrameTEST->isHidden());
    EXPECT_EQ(f.lstTESTTYPE->count(), 7);
    EXPECT_EQ(f.lstTESTTYPE->currentText(), "COLORBAR  *");
    EXPECT_EQ(f.lstTESTTYPE->itemText(0), "BLACK");
    EXPECT_EQ(f.lstTESTRES->currentText(), "1080p60  *");
    EXPECT_EQ(f.lstTESTRES->count(), 3);
    EXPECT_EQ(Forms::Left(f.FrameTEST), Forms::Left(f.FrameLAYOUT) + Forms::Width(f.FrameLAYOUT));

    form.reset();
    frmMAIN &user = start({"/s", "/u"});
    EXPECT_TRUE(user.FrameTEST->isHidden());
}

TEST_F(FrmMain, WithoutAModelTheWindowAsksForTheFirstSetUp) {
    writeSettings({"selectedmodel=No such model"});
    frmMAIN &f = start();
    EXPECT_FALSE(f.labWARN1->isHidden());
    EXPECT_FALSE(f.FrameWIN->isEnabled());
    EXPECT_FALSE(f.FrameSRC->isEnabled());
    EXPECT_FALSE(f.FrameLAYOUT->isEnabled());
    EXPECT_TRUE(f.FrameOUTS->isHidden());
    EXPECT_TRUE(f.FrameCOMM->isHidden());
    EXPECT_TRUE(f.FramePRESETS->isHidden());
    EXPECT_EQ(height(), window().gInitialHeight);
    tick(40); // the poll does nothing without a model
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(FrmMain, AnEndUserWithoutTheLogLosesTheTrafficLine) {
    writeSettings({"selectedmodel=VMV-41", "usershowlog=0", "userlayoutvariants=-1"});
    frmMAIN &f = start({"/s", "/u"});
    EXPECT_EQ(height(), window().gInitialHeight - 420);
    EXPECT_TRUE(f.cmdSETTINGS->isHidden());
    for (int slot = 0; slot <= 3; ++slot)
        EXPECT_TRUE(f.cmdLAYOUT(slot)->isHidden()) << slot;
}

TEST_F(FrmMain, TheTitleSwitchGivesTheWholeCaption) {
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start({"/s", "/t:\"Hall 2\""});
    EXPECT_EQ(f.Caption(), "Hall 2");
}

// Without a chosen model the caption names none, in the interface's language.
TEST_F(FrmMain, TheCaptionWithoutAModelIsInTheInterfacesLanguage) {
    for (const char *name : {"Veltaro Multiviewer_RU.lng", "Veltaro Multiviewer_EN.lng"}) {
        QFile::remove(programFolder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/") + QLatin1String(name),
                                programFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
    const struct {
        const char *language;
        QString caption;
    } cases[] = {{"/l:RU", QStringLiteral("Veltaro Multiviewer - Неизвестно")},
                 {"/l:EN", QStringLiteral("Veltaro Multiviewer - Unknown")}};
    for (const auto &c : cases) {
        frmMAIN &f = start({"/s", c.language});
        EXPECT_EQ(g().gCurModel, 0);
        EXPECT_EQ(f.Caption(), c.caption) << c.language;
        form.reset();
    }
}

TEST_F(FrmMain, TheKeepAliveShowsTheLinkAndTheBlueLightWhileAsking) {
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start();
    const QImage green = f.picLEDGreenBase->Picture().toImage();
    const QImage gray = f.picLEDGrayBase->Picture().toImage();
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), gray);
    tick();
    // The simulator answered the version query within the tick; the read of the window's layout
    // that the start began follows it.
    EXPECT_EQ(IO::state().gLinkState, 0);
    EXPECT_EQ(f.pictCOMM->Picture().toImage(), green);
    EXPECT_EQ(f.txtCOMM->text(), basTONGUE::gMSG(2));
    EXPECT_EQ(sentAll(), (QStringList{"GET VERSION", "GET MULTIVIEW-SYNC"}));
    tick(31);
    EXPECT_TRUE(sentAll().isEmpty());
    tick();
    EXPECT_EQ(sentAll(), QStringList{"GET SUB-VERSION"});
}

TEST_F(FrmMain, TheSettingsButtonRebuildsTheWindowWithOutput1Current) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack();
    f.SelectOutput(3);
    const MainTest::ModalDialogCloser closer; // the settings dialog opens modally
    f.cmdSETTINGS->click();
    EXPECT_EQ(g().gCurOutput, 1);
    EXPECT_TRUE(f.Timer_POLL->isActive());
    EXPECT_TRUE(f.cmdSETTINGS->isEnabled());
    EXPECT_EQ(f.cmdSETTINGS->text(), "Настройка...");
    EXPECT_EQ(f.Poll.PollStep, 1);
    EXPECT_EQ(f.Poll.RotationsRead, 0); // read again after the dialog
}

TEST_F(FrmMain, ClosingTheWindowWritesTheSettings) {
    writeSettings({"selectedmodel=VMV-42MK", "mainx=1500", "mainy=900"});
    frmMAIN &f = start();
    f.Timer_POLL->start();
    f.close();
    EXPECT_FALSE(f.Timer_POLL->isActive());
    const QString saved = QString::fromUtf8(MainTest::readFile(settingsPath()));
    EXPECT_TRUE(saved.contains("selectedmodel=VMV-42MK", Qt::CaseInsensitive)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("mainx=%1").arg(g().gMainX), Qt::CaseInsensitive))
        << saved.toStdString();
}

} // namespace
