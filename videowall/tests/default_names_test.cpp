// The names the video-wall program makes itself (its audio outputs' and layouts' default names) in
// the running program on a fake chain: they show in the language in force, at a change of language
// while the program runs and after a restart, whichever language config.ini holds them in; the
// names a user gave stay as typed.
#include "videowall/tests/videowall_test_support.h"

#include "matrix/video_wall_page.h"
#include "matrix/wall_page_program.h"

#include "switcher/tests/save_load_dialog_input.h"

#include "testkit/user_input.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace {

const QString kEnglish = QStringLiteral("English");
const QString kRussian = QStringLiteral("Русский");

/// Two units of four outputs: the Switch page's name fields 0 (HDMI 1), 14 and 15 (the units' audio
/// outputs).
constexpr int kHdmi1 = 0;
constexpr int kAudio1 = 14;
constexpr int kAudio2 = 15;

/// What the window shows of the names: the Switch page's fields of HDMI 1 and the two audio
/// outputs, and the names the Layout dialog offers for layouts 1 and 2.
struct ShownNames {
    QStringList fields;
    QStringList layouts;
};

void PrintTo(const ShownNames &names, std::ostream *out) {
    *out << names.fields.join(", ").toStdString() << " | " << names.layouts.join(", ").toStdString();
}

bool operator==(const ShownNames &a, const ShownNames &b) {
    return a.fields == b.fields && a.layouts == b.layouts;
}

/// The first audio output and layout 1 carry their default names, HDMI 1, the second audio output
/// and layout 2 the user's.
ShownNames Expected(const QString &language) {
    if (language == kRussian)
        return {{"Stage", "Звук Выход 1", "Zone B"}, {"Раскладка 1", "Lobby"}};
    return {{"Stage", "Audio Output 1", "Zone B"}, {"Layout 1", "Lobby"}};
}

class DefaultNamesTest : public VideoWallProgramTest {
  protected:
    ~DefaultNamesTest() override {
        app.reset(); // the program goes before the device
    }

    /// The program as installed, config.ini holding these lines, on the serial line to a fake chain
    /// of two units: connected, the chain read.
    void firstStart(const QByteArray &configLines) {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                        programFile(QStringLiteral("Language-Русский.ini"))));
        fake.setAnswerer(chain.answerer());
        const QString path = fake.startPty();
        ASSERT_FALSE(path.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        m_pinnedSpare = true; // unpinned when the test ends
        writeConfig("matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n" +
                    configLines);
        startAgain();
    }
    /// The program started again on what the last run left: it connects and reads the chain.
    void startAgain() {
        const int sent = int(fake.received().size());
        start();
        detectChain(fake, 2, sent);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gi_OutputNum == 8 && page() && page()->nameFieldCount() > kAudio2; },
            10000));
    }
    /// The program ended as a user ends it: its window closed (config.ini is written).
    void endThroughTheWindow() {
        const int before = quits;
        window().windowHandle()->close();
        ASSERT_EQ(quits, before + 1);
        app.reset();
    }

    VideoWallSwitchPage *page() {
        return dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    }
    VideoWallPage *wallPage() { return dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall)); }

    ShownNames shown() {
        ShownNames names;
        for (int k : {kHdmi1, kAudio1, kAudio2})
            names.fields << page()->nameText(k);
        clickTab(VideoWallTab::Wall);
        if (wallPage() == nullptr) {
            ADD_FAILURE() << "no Video Wall page";
            return names;
        }
        passBusyGate();
        UseDialogOpenedBy(wallPage()->control(VideoWallPage::LoadLayout), [&](SaveLoadDialog &dialog) {
            for (const QString &entry : {QStringLiteral("1"), QStringLiteral("2")})
                names.layouts << OfferedName(dialog, entry);
        });
        clickTab(VideoWallTab::Switch);
        return names;
    }

    FakeChain chain{{4, 4}};
    FakeMatrix fake;
};

// A config.ini an older version left after a session begun in Russian and ended in English: the
// default names it stored are in Russian (as the Switch page's fields showed them) or held by their
// keys.  They show in English, and follow each change of language.
TEST_F(DefaultNamesTest, DefaultsStoredInRussianShowInTheLanguageInForceAndFollowItsChanges) {
    firstStart(
        QStringLiteral("CurrentLanguage=English\r\ngi_SavedDevNUM=2\r\nHDMI 1=Stage\r\n"
                       "Audio Output 1=Звук Выход 1\r\nAudio Output 2=Zone B\r\nScenario 1=Раскладка 1\r\n"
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
// them back; the names the user gave (a port's typed into its field and a layout's in the Save
// dialog in the first session, an audio output's that config.ini held before) stay as typed
// throughout.
class DefaultNamesAcrossARestart : public DefaultNamesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DefaultNamesAcrossARestart, FollowTheLanguageOfEachStartAndEachChange) {
    const QString first = GetParam() ? kRussian : kEnglish;
    const QString other = GetParam() ? kEnglish : kRussian;
    ASSERT_NO_FATAL_FAILURE(firstStart("CurrentLanguage=" + first.toUtf8() +
                                       "\r\ngi_SavedDevNUM=2\r\nAudio Output 2=Zone B\r\n"));
    activate();
    ReplaceText(page()->typedNameField(), QStringLiteral("Stage"));
    clickTab(VideoWallTab::Wall);
    ASSERT_NE(wallPage(), nullptr);
    passBusyGate();
    UseDialogOpenedBy(wallPage()->control(VideoWallPage::SaveLayout), [&](SaveLoadDialog &dialog) {
        SaveUnderName(dialog, QStringLiteral("2"), QStringLiteral("Lobby"));
    });
    clickTab(VideoWallTab::Switch);
    EXPECT_EQ(shown(), Expected(first)) << "as named, in " << first.toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(other));
    EXPECT_EQ(shown(), Expected(other)) << "at the change to " << other.toStdString();
    ASSERT_NO_FATAL_FAILURE(endThroughTheWindow());

    ASSERT_NO_FATAL_FAILURE(startAgain());
    ASSERT_EQ(app->store.settings.CurrentLanguage, other);
    EXPECT_EQ(shown(), Expected(other)) << "at the next start, in " << other.toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(first));
    EXPECT_EQ(shown(), Expected(first)) << "at the change back to " << first.toStdString();
}

// The layout file keeps each screen's caption ("Экран 3") in the language the layout was saved in,
// though no user names a screen: loaded after a change of language, the screens show the words of the
// language in force.
TEST_F(DefaultNamesTest, TheScreensOfALayoutLoadedFromTheFileShowTheLanguageInForce) {
    ASSERT_NO_FATAL_FAILURE(firstStart("CurrentLanguage=" + kRussian.toUtf8() + "\r\n"));
    ASSERT_EQ(app->state.giDeviceLayoutCount, 0) << "the chain keeps no layouts: they go to the file";
    const auto useLayoutButton = [this](int button) {
        clickTab(VideoWallTab::Wall);
        ASSERT_NE(wallPage(), nullptr);
        passBusyGate();
        UseDialogOpenedBy(wallPage()->control(button), [](SaveLoadDialog &dialog) {
            ClickAt(dialog.saveLoadButton(), dialog.saveLoadButton()->rect().center()); // the first layout
        });
    };
    const auto captions = [this] {
        QStringList shown;
        for (const PanelRecord &panel : wallPage()->program().wall().panels())
            shown << panel.caption;
        return shown;
    };
    ASSERT_NO_FATAL_FAILURE(useLayoutButton(VideoWallPage::SaveLayout));
    ASSERT_FALSE(captions().isEmpty());
    ASSERT_EQ(captions().first(), "Экран 1");

    clickTab(VideoWallTab::Switch);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(kEnglish));
    ASSERT_NO_FATAL_FAILURE(useLayoutButton(VideoWallPage::LoadLayout));
    QStringList english;
    for (int n = 1; n <= captions().size(); ++n)
        english << QStringLiteral("Screen %1").arg(n);
    EXPECT_EQ(captions(), english);
}

INSTANTIATE_TEST_SUITE_P(Starts, DefaultNamesAcrossARestart, ::testing::Bool(), [](const auto &info) {
    return std::string(info.param ? "InRussian" : "InEnglish");
});

} // namespace
