// The names the matrix program makes itself (its ports', route presets' and scenarios' default
// names) in the running program against the fake matrix: they show in the language in force, at a
// change of language while the program runs and after a restart, whichever language config.ini
// holds them in; the names a user gave stay as typed.
#include "matrix/tests/switching_test_support.h"

#include "matrix/video_wall_page.h"
#include "matrix/video_wall_seams.h"

#include "switcher/files/language_files.h"
#include "switcher/files/language_keys.h"
#include "switcher/tests/save_load_dialog_input.h"

#include "testkit/user_input.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kRussian = QStringLiteral("Русский");

/// What the window shows of the names: output 1 to 3 and input 2 in the crosspoint view's name
/// edits, the first two route presets in the Load dialog's list and the first two scenarios in the
/// Load layout dialog's.
struct ShownNames {
    QStringList ports;
    QStringList presets;
    QStringList scenarios;
};

void PrintTo(const ShownNames &names, std::ostream *out) {
    *out << names.ports.join(", ").toStdString() << " | " << names.presets.join(", ").toStdString() << " | "
         << names.scenarios.join(", ").toStdString();
}

bool operator==(const ShownNames &a, const ShownNames &b) {
    return a.ports == b.ports && a.presets == b.presets && a.scenarios == b.scenarios;
}

/// Outputs 1 and 3 and input 2 and preset 1 and scenario 1 carry their default names, output 2,
/// preset 2 and scenario 2 the user's.
ShownNames Expected(const QString &language) {
    if (language == kRussian)
        return {{"Выход 1", "Stage", "Выход 3", "Вход 2"},
                {"1  Пресет 1", "2  Morning"},
                {"1  Сценарий 1", "2  Lobby"}};
    return {{"Output 1", "Stage", "Output 3", "Input 2"},
            {"1  Preset 1", "2  Morning"},
            {"1  Scenario 1", "2  Lobby"}};
}

class DefaultNamesTest : public SwitchingTest {
  protected:
    /// The program as installed, config.ini holding these lines, on the network link to the fake
    /// matrix of 4 × 4 ports: connected and read.
    void firstStart(const QByteArray &configLines) {
        installShippedLanguages();
        fake.setMatrixSize(4, 4);
        m_port = fake.startTcpServer();
        writeConfig("g_AppAutoConnectFlag=0\r\nmatrix_info.ctrl_mode=1\r\n" + configLines);
        startAgain();
    }
    /// The program started again on what the last run left: found on the network and connected.
    void startAgain() {
        start();
        reportFoundDevice(m_port);
        ASSERT_TRUE(connectAndRead());
    }
    /// The program ended as a user ends it: its window closed (config.ini is written).
    void endThroughTheWindow() {
        const int before = quits;
        window().windowHandle()->close();
        ASSERT_EQ(quits, before + 1);
        endProgram();
    }

    ShownNames shown() {
        ShownNames names;
        for (int i : {0, 1, 2, Crosspoint::kPageSize + 1})
            names.ports << view().nameEdit(i)->text();
        waitForGate();
        UseDialogOpenedBy(page().control(SwitchPage::RecallPreset),
                          [&](SaveLoadDialog &dialog) { names.presets = entries(dialog); });
        clickTab(MatrixTab::Wall);
        auto *wall = dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall));
        if (wall == nullptr) {
            ADD_FAILURE() << "no Video Wall page";
            return names;
        }
        waitForGate();
        UseDialogOpenedBy(wall->control(VideoWallPage::LoadLayout),
                          [&](SaveLoadDialog &dialog) { names.scenarios = entries(dialog); });
        clickTab(MatrixTab::Switch);
        return names;
    }

    static QStringList entries(const SaveLoadDialog &dialog) {
        QStringList first;
        for (int i = 0; i < 2 && i < dialog.idList()->count(); ++i)
            first << dialog.idList()->itemText(i);
        return first;
    }

    quint16 m_port = 0;
};

// A config.ini an older version left after a session begun in Russian and ended in English: the
// names it made are stored in Russian.  They show in English, and follow each change of language.
TEST_F(DefaultNamesTest, DefaultsStoredInRussianShowInTheLanguageInForceAndFollowItsChanges) {
    firstStart(
        QStringLiteral("CurrentLanguage=English\r\nOutput 1=Выход 1\r\nOutput 2=Stage\r\nInput 2=Вход 2\r\n"
                       "RouteMode 1=Пресет 1\r\nRouteMode 2=Morning\r\nScenario 1=Сценарий 1\r\n"
                       "Scenario 2=Lobby\r\n")
            .toUtf8());
    EXPECT_EQ(shown(), Expected(kEnglish)) << "at the start in English";
    for (const QString &language : {kRussian, kEnglish}) {
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(language));
        EXPECT_EQ(shown(), Expected(language)) << "chosen: " << language.toStdString();
    }
}

// A session begun in one language and ended in the other: the names the program made follow the
// change at once, the next start shows them in the language it starts in and a change there moves
// them back; the names the user typed in the first session (a port's in its name edit, a preset's
// and a scenario's in the Save dialogs) stay as typed throughout.
class DefaultNamesAcrossARestart : public DefaultNamesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DefaultNamesAcrossARestart, FollowTheLanguageOfEachStartAndEachChange) {
    const QString first = GetParam() ? kRussian : kEnglish;
    const QString other = GetParam() ? kEnglish : kRussian;
    // The English file an earlier start in English wrote: a start in Russian writes none.
    ASSERT_TRUE(LanguageFiles::writeEnglish(programFile(QStringLiteral("Language-English.ini")),
                                            matrixLanguageDefinition()));
    ASSERT_NO_FATAL_FAILURE(firstStart("CurrentLanguage=" + first.toUtf8() + "\r\n"));
    activate();
    ReplaceText(view().nameEdit(1), QStringLiteral("Stage"));
    waitForGate();
    UseDialogOpenedBy(page().control(SwitchPage::SavePreset), [&](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, dialog.idList()->itemText(1), QStringLiteral("Morning"));
    });
    clickTab(MatrixTab::Wall);
    auto *wall = dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall));
    ASSERT_NE(wall, nullptr);
    waitForGate();
    UseDialogOpenedBy(wall->control(VideoWallPage::SaveLayout), [&](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, dialog.idList()->itemText(1), QStringLiteral("Lobby"));
    });
    clickTab(MatrixTab::Switch);
    EXPECT_EQ(shown(), Expected(first)) << "as named, in " << first.toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(other));
    EXPECT_EQ(shown(), Expected(other)) << "at the change to " << other.toStdString();
    ASSERT_NO_FATAL_FAILURE(endThroughTheWindow());

    ASSERT_NO_FATAL_FAILURE(startAgain());
    ASSERT_EQ(app->store.userData.CurrentLanguage, other);
    EXPECT_EQ(shown(), Expected(other)) << "at the next start, in " << other.toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(first));
    EXPECT_EQ(shown(), Expected(first)) << "at the change back to " << first.toStdString();
}

// The scenario file keeps each screen's caption ("Экран 3") in the language the layout was saved
// in, though no user names a screen: loaded after a change of language, the screens show the words of
// the language in force.
TEST_F(DefaultNamesTest, TheScreensOfALayoutLoadedFromTheFileShowTheLanguageInForce) {
    ASSERT_TRUE(LanguageFiles::writeEnglish(programFile(QStringLiteral("Language-English.ini")),
                                            matrixLanguageDefinition()));
    ASSERT_NO_FATAL_FAILURE(firstStart("CurrentLanguage=" + kRussian.toUtf8() + "\r\n"));
    const auto useLayoutButton = [this](int button) {
        clickTab(MatrixTab::Wall);
        auto *wall = dynamic_cast<VideoWallPage *>(app->window(MatrixWindow::Wall));
        ASSERT_NE(wall, nullptr);
        waitForGate();
        UseDialogOpenedBy(wall->control(button), [](SaveLoadDialog &dialog) {
            ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center()); // the first layout
        });
    };
    const auto captions = [this] {
        QStringList shown;
        for (const PanelRecord &panel : app->videoWall->wall().panels())
            shown << panel.caption;
        return shown;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !captions().isEmpty(); }, 5000)) << "the device's wall";
    ASSERT_NO_FATAL_FAILURE(useLayoutButton(VideoWallPage::SaveLayout));
    ASSERT_EQ(captions().first(), "Экран 1");

    clickTab(MatrixTab::Switch);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(kEnglish));
    ASSERT_NO_FATAL_FAILURE(useLayoutButton(VideoWallPage::LoadLayout));
    ASSERT_TRUE(dialogTexts().last().startsWith("Layout loaded")) << dialogTexts().join(" / ").toStdString();
    QStringList english;
    for (int n = 1; n <= captions().size(); ++n)
        english << QStringLiteral("Screen %1").arg(n);
    EXPECT_EQ(captions(), english);
}

INSTANTIATE_TEST_SUITE_P(Starts, DefaultNamesAcrossARestart, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "InRussian" : "InEnglish");
});

} // namespace
