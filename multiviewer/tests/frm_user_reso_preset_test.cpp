// The user-resolution and presets dialogs offscreen: what they store and what they send (read from
// the protocol log over a link that sends nothing).
#include "multiviewer/frm_preset_setup.h"
#include "multiviewer/frm_user_reso.h"

#include "multiviewer/tests/io_test_support.h"
#include "multiviewer/window_state.h"
#include "testkit/qstring_printer.h"

#include <QFontMetrics>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each test starts from reset window state and its own protocol log, so an expected list holds
// only the commands the test itself caused.
class SmallDialogs : public IoTest::FreshIO {
  protected:
    void SetUp() override {
        FreshIO::SetUp();
        WindowState::ResetGlobals();
        m_log = startLog();
        MAIN::g().gCommunicationType = 99;
    }
    void TearDown() override {
        WindowState::ResetGlobals();
        FreshIO::TearDown();
    }
    // Reading empties the log: the texts are taken first and the file is then removed, so each
    // call returns only what was sent since the previous one.
    QStringList sent() {
        QStringList commands = IoTest::logTexts(m_log);
        QFile::remove(m_log);
        return commands;
    }

  private:
    QString m_log;
};

// Halves go to the even number, so 1919.5 rises and 1920.5 falls to the same 1920. Text around the
// digits is ignored, and what has no number or lies too low ends at 480.
TEST_F(SmallDialogs, ResolutionBoxesAreBroughtIntoRange) {
    const struct {
        const char *text;
        int pixels;
    } cases[] = {{"5000", 4096},
                 {"abc", 480},
                 {"", 480},
                 {"1919.5", 1920},
                 {"1920.5", 1920},
                 {" 800px", 800},
                 {"-1200", 480}};
    for (const auto &c : cases)
        EXPECT_EQ(frmUSERRESO::Pixels(c.text), c.pixels) << c.text;
}

TEST_F(SmallDialogs, UserResolutionIsValidatedBeforeItIsSent) {
    frmUSERRESO dialog;
    MAIN::g().gUserResH = "1600";
    MAIN::g().gUserResV = "900";
    // A leftover result from an earlier dialog; Load has to clear it to 0.
    WindowState::g().gDialogResult = 7;
    dialog.Load();
    EXPECT_EQ(dialog.txtH->text(), "1600");
    EXPECT_EQ(WindowState::g().gDialogResult, 0);

    dialog.txtH->setText("5000"); // typed, and Load pressed before the box lost the focus
    dialog.cmdLOAD->click();
    EXPECT_EQ(sent(), QStringList{"SET RESO-USER 4096 900"});
    EXPECT_EQ(dialog.txtH->text(), "4096");
    EXPECT_EQ(MAIN::g().gUserResH, "4096");
    EXPECT_EQ(WindowState::g().gDialogResult, 0);

    // The defaults button only fills the boxes. The 1920 and 1080 go out with the Apply click,
    // ahead of the command that switches the output to them.
    dialog.cmdDEFAULTS->click();
    EXPECT_EQ(sent(), QStringList{});
    dialog.cmdAPPLY->click();
    EXPECT_EQ(sent(), (QStringList{"SET RESO-USER 1920 1080", "SET OUT RESOLUTION USER"}));
    EXPECT_EQ(WindowState::g().gDialogResult, 1);
}

// No caption touches its button's edge, and no button the window's edge.
TEST_F(SmallDialogs, TheUserResolutionButtonsKeepRoomAroundTheirCaptions) {
    frmUSERRESO dialog;
    dialog.Load();
    const QWidget *client = dialog.cmdAPPLY->parentWidget();
    for (const QPushButton *button : {dialog.cmdDEFAULTS, dialog.cmdLOAD, dialog.cmdAPPLY, dialog.cmdOK}) {
        const QFontMetrics metrics(button->font());
        // The width of an x is the least gap; a caption needs it on both sides, hence twice the
        // room below.
        const int room = metrics.horizontalAdvance(QLatin1Char('x'));
        EXPECT_GE(button->width() - metrics.horizontalAdvance(button->text()), 2 * room)
            << button->text().toStdString() << ": " << button->width() << " px";
        // QRect::right() is the last pixel inside the button, so the extra 1 gives the free
        // pixels: in a client 200 wide, a button at 100 with width 90 has right() 189 and leaves
        // 10.
        EXPECT_GE(client->width() - button->geometry().right() - 1, room) << button->text().toStdString();
    }
}

// Entries are "flag,description" and count from 1, while list rows count from 0: row 2 shows entry
// 3.
class PresetDialog : public SmallDialogs {
  protected:
    void SetUp() override {
        SmallDialogs::SetUp();
        model().Presets = 4;
        names()[3] = "0,Studio";
        // Filled although the model has four presets, so a list running over the whole array would
        // show a fifth row.
        names()[5] = "1,beyond the model";
        dialog.Load();
    }
    static std::array<QString, MAIN::kPresetNames + 1> &names() { return MAIN::g().gPresetName; }
    QString row(int r) const { return dialog.lstPRESETS->item(r)->text(); }

    // Constructed with the fixture, before SetUp runs; the entries reach it through the Load at
    // the end of SetUp.
    frmPRESETSETUP dialog;
};

TEST_F(PresetDialog, ListsTheModelsPresetsWithFlagAndDescription) {
    ASSERT_EQ(dialog.lstPRESETS->count(), 4);
    EXPECT_EQ(row(2), "-  3. Studio");
    // An entry never filled in is listed as active, with an empty description.
    EXPECT_EQ(row(0), "+  1. ");
    EXPECT_EQ(dialog.lstPRESETS->currentRow(), -1);

    model().Presets = 0;
    frmPRESETSETUP none;
    none.Load();
    EXPECT_EQ(none.lstPRESETS->count(), 0);
}

TEST_F(PresetDialog, EditsGoIntoTheEntryAtOnce) {
    // Changed after Load, so the description can come only from the entry itself, read when the
    // row is selected.
    names()[2] = "1,A";
    dialog.lstPRESETS->setCurrentRow(1);
    EXPECT_EQ(dialog.txtDESCR->text(), "A");
    EXPECT_TRUE(dialog.selACTIVE->isChecked());
    dialog.selNOTACTIVE->click();
    EXPECT_EQ(names()[2], "0,A");
    EXPECT_EQ(row(1), "-  2. A");

    dialog.lstPRESETS->setCurrentRow(0); // an empty entry is rewritten as an active one
    EXPECT_EQ(names()[1], "1,");
    // The carriage return is dropped before the text is stored and listed.
    dialog.txtDESCR->setText("Line\rbreak");
    dialog.txtDESCR_Change();
    EXPECT_EQ(names()[1], "1,Linebreak");
    EXPECT_EQ(row(0), "+  1. Linebreak");
}

TEST_F(PresetDialog, RecallAndStoreNeedASelectedPreset) {
    dialog.cmdLOAD->click();
    dialog.cmdSAVE->click();
    EXPECT_EQ(sent(), QStringList{});
    dialog.lstPRESETS->setCurrentRow(2);
    dialog.cmdLOAD->click();
    dialog.cmdSAVE->click();
    EXPECT_EQ(sent(), (QStringList{"SET LOAD SCENE 3", "SET SAVE SCENE 3"}));
    EXPECT_EQ(names()[3], "0,Studio"); // selecting it left the entry as it was
}

} // namespace
