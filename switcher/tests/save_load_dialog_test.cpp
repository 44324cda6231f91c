/*
 * Drives the Save/Load dialog with simulated keys and clicks and checks what it leaves behind:
 * names in the settings store, the last choice in a shared memory object, and calls to the page's
 * actions. The actions are replaced by lambdas that write to a log, so one comparison covers which
 * calls were made and in what order. List positions count from 0, while the names shown and stored
 * count from 1. The layout is checked both as plain numbers and as measured text in two languages.
 */
#include "switcher/wall/save_load_dialog.h"

#include "switcher/files/settings_store.h"
#include "switcher/link/send_command.h"
#include "switcher/tests/test_support.h"

#include "platform/caption_fit.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets fresh temporary folders, store, actions and memory. The dialogs a test opens
// share these, which is how one dialog can see what an earlier one saved.
class SaveLoadDialogTest : public ::testing::Test {
  protected:
    SaveLoadDialogTest() {
        // Written before the store loads. It names only the second scenario, so the tests can tell
        // a stored name, "Stage", from a numbered default.
        writeFile(m_user.filePath("config.ini"), "[USER-DATA]\r\nScenario 2=Stage\r\n");
        // Fixes the language, as the tests compare English captions and default names.
        store.systemLanguageIsRussian = false;
        store.LoadLanguageAndConfig(8, 8);
        // The counts are read when the dialog asks for them, so a test may change scenarios or
        // presets up to the moment it opens one.
        actions.scenarioCount = [this] { return scenarios; };
        actions.presetCount = [this] { return presets; };
        actions.loadScenario = [this](int i) { log << QStringLiteral("load scenario %1").arg(i); };
        actions.saveScenario = [this](int i) { log << QStringLiteral("save scenario %1").arg(i); };
        actions.holdOsdTimeSync = [this](int ticks) { log << QStringLiteral("hold %1").arg(ticks); };
        actions.sendRequest = [this](int id, int p) {
            log << QStringLiteral("request %1 %2").arg(id).arg(p);
            return true;
        };
        actions.sendOsdModeStore = [this](int target, bool recall, int mode) {
            log << QStringLiteral("osd %1 %2 %3").arg(target).arg(recall).arg(mode);
            return true;
        };
    }

    // Uses show() and not exec(), so control returns to the test with the dialog open. The caller
    // owns the dialog, and destroying it is what ends it.
    std::unique_ptr<SaveLoadDialog> open(bool save, SaveLoadKind kind, int osdParameter = 0) {
        auto dialog =
            std::make_unique<SaveLoadDialog>(store, actions, memory, save, kind, osdParameter, 20, nullptr);
        dialog->show();
        return dialog;
    }

    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    void choose(SaveLoadDialog &dialog, int index) {
        dialog.idList()->setCurrentIndex(index);
        emit dialog.idList()->activated(index);
    }

    QStringList items(const SaveLoadDialog &dialog) const {
        QStringList texts;
        for (int i = 0; i < dialog.idList()->count(); ++i)
            texts << dialog.idList()->itemText(i);
        return texts;
    }

    // The folders are declared before the store because its initializer uses their paths. They are
    // also destroyed after it.
    QTemporaryDir m_user;
    QTemporaryDir m_program;
    SettingsStore store{SettingsFolders{m_user.path(), m_program.path()}};
    SaveLoadActions actions;
    SaveLoadMemory memory;
    int scenarios = 3;
    int presets = 8;
    QStringList log;
    Forms::ScriptedDialogs dialogs;
};

TEST_F(SaveLoadDialogTest, LayoutFollowsTheRowHeight) {
    // The row height of 20 is the one open() passes, so the numbers can be compared with a real
    // dialog below.
    const SaveLoadLayout layout = CalcSaveLoadLayout(20);
    EXPECT_EQ(layout.controls[0], QRect(65, 30, 80, 20));
    EXPECT_EQ(layout.controls[1], QRect(65, 65, 80, 20));
    EXPECT_EQ(layout.controls[2], QRect(65, 115, 120, 30));
    EXPECT_EQ(layout.controls[3], QRect(235, 115, 120, 30));
    EXPECT_EQ(layout.controls[4], QRect(155, 28, 200, 20));
    EXPECT_EQ(layout.controls[5], QRect(155, 63, 200, 20));
    EXPECT_EQ(layout.window, QSize(436, 217));

    auto dialog = open(true, SaveLoadKind::RoutePreset);
    EXPECT_EQ(dialog->saveLoadButton()->geometry(), layout.controls[2]);
    EXPECT_EQ(dialog->nameEdit()->geometry(), layout.controls[5]);
}

// The two labels stand in a column left of the fields, at the layout's distance from them, each
// text whole.  A caption wider than the layout's column ("Scenario Name" in the fonts installed)
// takes room on the column's left, both labels alike: grown towards its field instead, it ends a
// few pixels short of it and the two seem to run together.
TEST_F(SaveLoadDialogTest, LabelsKeepTheLayoutsGapFromTheirFieldsInEitherLanguage) {
    const SaveLoadLayout layout = CalcSaveLoadLayout(20);
    // Control ids start at 200 and the layout array at 0, hence the subtraction.
    const QRect column = layout.controls[SaveLoadDialog::IdLabel - 200];
    // QRect::right() is the last pixel inside, so one is added to reach the edge: a column at 65
    // with width 80 ends at 145, and the field at 155 leaves a gap of 10.
    const int gap = layout.controls[SaveLoadDialog::IdList - 200].left() - (column.right() + 1);
    bool widerThanTheColumn = false;
    const auto check = [&](const char *language) {
        for (const SaveLoadKind kind :
             {SaveLoadKind::Scenario, SaveLoadKind::RoutePreset, SaveLoadKind::OsdMode}) {
            for (const bool save : {false, true}) {
                auto dialog = open(save, kind);
                const QWidget *fields[] = {dialog->idList(), dialog->nameEdit()};
                const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
                ASSERT_EQ(labels.size(), 2);
                for (const QLabel *label : labels) {
                    // findChildren() is not relied on for telling the labels apart; the id stored
                    // on each label decides which field it belongs to.
                    const int id = label->property("controlId").toInt();
                    const QWidget *field = fields[id == SaveLoadDialog::IdLabel ? 0 : 1];
                    const Forms::TextFit fit = Forms::MeasureText(label);
                    SCOPED_TRACE(QStringLiteral("%1, kind %2, %3: \"%4\"")
                                     .arg(QString::fromUtf8(language))
                                     .arg(int(kind))
                                     .arg(save ? "save" : "load", label->text())
                                     .toStdString());
                    EXPECT_TRUE(fit.fits());
                    // U+2026 is the ellipsis, the sign of a caption that was shortened to fit.
                    EXPECT_FALSE(label->text().contains(QChar(0x2026)));
                    // Measures the text's own right edge in dialog coordinates. The label's frame
                    // may be wider than its text and would say nothing about the visible gap.
                    const int textRight = label->mapTo(dialog.get(), fit.textRect.topRight()).x();
                    EXPECT_GE(field->x() - (textRight + 1), gap);
                    EXPECT_EQ(label->x(), labels[0]->x()) << "one column";
                    // Remembers whether any caption outgrew the column. If none did, the widening
                    // was never put to the test, and the check at the end fails instead of passing
                    // for nothing.
                    widerThanTheColumn |= fit.needed > column.width();
                }
            }
        }
    };
    check("English");
    // The language file has to be in the program folder before the store is asked to switch to it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/matrix/Language-Русский.ini"),
                            m_program.filePath(QStringLiteral("Language-Русский.ini"))));
    ASSERT_EQ(store.LoadLanguageBySelection(QStringLiteral("Русский")), 1);
    check("Russian");
    EXPECT_TRUE(widerThanTheColumn) << "no caption is wider than the layout's column here";
}

TEST_F(SaveLoadDialogTest, SavingAScenarioRenamesItSavesConfigAndAsksThePage) {
    auto dialog = open(true, SaveLoadKind::Scenario);
    EXPECT_EQ(dialog->windowTitle(), "Save layout");
    EXPECT_EQ(items(*dialog), (QStringList{"1  Scenario 1", "2  Stage", "3  Scenario 3"}));
    EXPECT_TRUE(dialog->nameEdit()->isEnabled());
    // Position 2 is the third entry. The action receives the 2 unchanged, while config.ini gets
    // the key "Scenario 3".
    choose(*dialog, 2);
    EXPECT_EQ(dialog->nameEdit()->text(), "Scenario 3");
    dialog->nameEdit()->clear();
    QTest::keyClicks(dialog->nameEdit(), "Lobby");
    QTest::mouseClick(dialog->saveLoadButton(), Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(log, QStringList{"save scenario 2"});
    EXPECT_EQ(store.names.GetScenarioName(2), "Lobby");
    EXPECT_TRUE(fileBytes(m_user.filePath("config.ini")).contains("Scenario 3=Lobby"));
    EXPECT_EQ(memory.lastScenario, 2);

    // The next dialog starts on the scenario chosen last.
    auto again = open(false, SaveLoadKind::Scenario);
    // The choice travels through the shared memory object, since the first dialog is a different
    // instance.
    EXPECT_EQ(again->idList()->currentIndex(), 2);
    EXPECT_EQ(again->nameEdit()->text(), "Lobby");
}

TEST_F(SaveLoadDialogTest, LoadingAScenarioHoldsTheClockAndShowsTheNameReadOnly) {
    auto dialog = open(false, SaveLoadKind::Scenario);
    EXPECT_EQ(dialog->windowTitle(), "Load layout");
    EXPECT_EQ(dialog->saveLoadButton()->text(), "Load");
    EXPECT_FALSE(dialog->nameEdit()->isEnabled());
    choose(*dialog, 1);
    EXPECT_EQ(dialog->nameEdit()->text(), "Stage");
    QTest::mouseClick(dialog->saveLoadButton(), Qt::LeftButton);
    // The order matters here: the clock is held first and the scenario loaded after it.
    EXPECT_EQ(log, (QStringList{"hold 5", "load scenario 1"}));
    EXPECT_EQ(store.names.GetScenarioName(1), "Stage");
}

TEST_F(SaveLoadDialogTest, EmptyNamesBecomeTheNumberedDefaultOfTheCurrentLanguage) {
    // An empty name is replaced by the word for the kind and the position plus one, so position 2
    // becomes "Preset 3".
    auto preset = open(true, SaveLoadKind::RoutePreset);
    choose(*preset, 2);
    preset->nameEdit()->clear();
    QTest::mouseClick(preset->saveLoadButton(), Qt::LeftButton);
    EXPECT_EQ(store.names.GetRoutePresetName(2), "Preset 3");
    EXPECT_EQ(memory.lastRoutePreset, 2);

    // The 7 is handed through as the target of the OSD action and has no part in the name.
    auto osd = open(true, SaveLoadKind::OsdMode, 7);
    EXPECT_EQ(osd->idList()->count(), kOsdModeItems);
    choose(*osd, 4);
    osd->nameEdit()->clear();
    QTest::mouseClick(osd->saveLoadButton(), Qt::LeftButton);
    EXPECT_EQ(store.names.GetOsdModeName(4), "Preset 5");

    auto recall = open(false, SaveLoadKind::OsdMode, 7);
    choose(*recall, 1);
    QTest::mouseClick(recall->saveLoadButton(), Qt::LeftButton);
    // A route preset is saved by a request carrying its position. Both OSD dialogs use one action,
    // where the middle number is 0 for the save and 1 for the recall.
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("request %1 2").arg(REQ_SAVE_PRESET), "osd 7 0 4", "osd 7 1 1"}));
}

TEST_F(SaveLoadDialogTest, WithoutAnItemOrOnCancelNothingHappens) {
    // Changed before open(), as the list is filled from this count. With an empty list, Save
    // closes the dialog and calls no action.
    scenarios = 0;
    auto empty = open(true, SaveLoadKind::Scenario);
    EXPECT_EQ(empty->idList()->count(), 0);
    QTest::mouseClick(empty->saveLoadButton(), Qt::LeftButton);
    EXPECT_FALSE(empty->isVisible());

    auto cancelled = open(true, SaveLoadKind::RoutePreset);
    // The typed text exists only in the field; after Cancel the store still has its default name.
    QTest::keyClicks(cancelled->nameEdit(), "x");
    QTest::mouseClick(cancelled->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(store.names.GetRoutePresetName(0), "Preset 1");
}

TEST_F(SaveLoadDialogTest, RoutePresetListHoldsAtMost35Items) {
    presets = 50;
    // Position 40 exists among the 50 presets but not in the list, which stops at 35. The dialog
    // falls back to the first entry.
    memory.lastRoutePreset = 40; // beyond the list: the first item
    auto dialog = open(false, SaveLoadKind::RoutePreset);
    EXPECT_EQ(dialog->idList()->count(), kMaxRoutePresets);
    EXPECT_EQ(dialog->idList()->currentIndex(), 0);
    EXPECT_GE(dialog->idList()->maxVisibleItems(), 10);
}

TEST_F(SaveLoadDialogTest, NamesBeforeConfigIsReadAreNumberedWords) {
    // With the flag off, stored names are passed over: position 1 is "Scenario 2" here although
    // config.ini calls it "Stage".
    store.gb_ConfigLoaded = false;
    EXPECT_EQ(GetSaveLoadItemName(store, 1, SaveLoadKind::Scenario), "Scenario 2");
    EXPECT_EQ(GetSaveLoadItemName(store, 0, SaveLoadKind::RoutePreset), "Preset 1");
    EXPECT_EQ(GetSaveLoadItemName(store, 9, SaveLoadKind::OsdMode), "Preset 10");
}

TEST_F(SaveLoadDialogTest, CtrlShiftF1ShowsItsTwoTextsAndTheOpenDialogIsKnown) {
    EXPECT_EQ(SaveLoadDialog::current(), nullptr);
    auto dialog = open(true, SaveLoadKind::RoutePreset);
    EXPECT_EQ(SaveLoadDialog::current(), dialog.get());
    // The key press opens a prompt. ScriptedDialogs records the request, so its title and text can
    // be read back afterwards.
    QTest::keyClick(dialog.get(), Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].prompt, "Enter the string");
    EXPECT_EQ(dialogs.requests()[0].title, "Ctrl+Shift+F1");
    // Destroying the dialog must also clear current(), or the next caller would get a pointer to a
    // deleted object.
    dialog.reset();
    EXPECT_EQ(SaveLoadDialog::current(), nullptr);
}

} // namespace
