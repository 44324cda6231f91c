// Every page and window of the matrix program as a user meets them on a laptop's screen and on a
// larger one, for a 4 x 4, an 8 x 8 and a 16 x 16 device, in English and in the shipped Russian:
// each tab shown in the main window with its page, the Switch page in each of its three layouts (and
// on a 4 x 4 device routing the audio alone), the EDID window and the console.  Each shows its texts
// whole and its controls inside its window (testkit/fit_check.h), in Russian with no text left in
// English; a picture of each is saved into the build tree (pictures/matrix-screens) for a person to
// look at.
#include "matrix/tests/switching_test_support.h"

#include "matrix/tool_pages.h"

#include "switcher/tests/untranslated_texts.h"

#include "switcher/pages/edid_window.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

namespace {

struct ScreenCase {
    const char *name;
    int size; ///< inputs and outputs of the device
    QSize screen;
    const char *language;
};

class MatrixScreens : public SwitchingTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    QStringList check(QWidget *shown, const QString &name) {
        const ScreenCase &c = GetParam();
        const QString picture = QStringLiteral("%1_%2").arg(QString::fromLatin1(c.name), name);
        FitCheck::SavePicture(shown,
                              QStringLiteral("matrix-screens"),
                              QString(picture).replace(QLatin1Char(' '), QLatin1Char('_')));
        const QString window =
            QStringLiteral("%1 [%2 %3]").arg(name, QString::fromLatin1(c.name), m_language);
        // A window reaches no further than the screen's available area.
        QStringList defects = FitCheck::Check(shown, window) + FitCheck::BeyondScreen(shown, window);
        // Nothing in another language than the one chosen.
        if (m_language != QStringLiteral("English"))
            for (const QString &text : UntranslatedTexts(shown))
                defects << QStringLiteral("%1 shows a text in English: %2").arg(window, text);
        return defects;
    }

    /// The main window with its current tab, and the tab's page on its own (the window holds it in
    /// its scrolled area), named `page` with `variant`.
    QStringList checkWithPage(const QString &name, const QString &page, const QString &variant) {
        QStringList defects = check(&window(), name);
        const int tab = window().currentPage();
        QWidget *shown = app->window(app->program.tabPages.at(std::size_t(tab)).descriptor);
        if (shown != nullptr && !shown->isWindow()) {
            const ScreenCase &c = GetParam();
            defects += FitCheck::Check(
                shown,
                QStringLiteral("%1 [%2%3 %4]").arg(page, variant, QString::fromLatin1(c.name), m_language));
        }
        return defects;
    }

    /// Every tab, the three layouts of the Switch page, the EDID window and, on a 4 x 4 device, the
    /// Switch page routing the audio alone, in the language shown.
    QStringList checkEverything() {
        QStringList defects;
        const std::vector<int> tabs = window().tabControl()->tabMap();
        bool consoleShown = false;
        if (tabs.empty())
            defects << QStringLiteral("the window shows no tab");
        for (const int page : tabs) {
            if (!window().selectPage(page)) {
                defects << QStringLiteral("tab %1 could not be shown").arg(page);
                continue;
            }
            QCoreApplication::processEvents();
            const QString tab =
                window().tabControl()->tabBar()->tabText(window().tabControl()->tabBar()->currentIndex());
            defects += checkWithPage(QStringLiteral("tab %1 %2").arg(page).arg(tab), tab, QString());
            if (page == MatrixTab::Debug) {
                defects += check(app->window(MatrixWindow::Debug), QStringLiteral("console"));
                consoleShown = true;
            }
        }
        if (!consoleShown)
            defects << QStringLiteral("the console's tab is not there");
        if (!window().selectPage(MatrixTab::Switch))
            defects << QStringLiteral("the Switch tab could not be shown");
        for (int layout = 1; layout <= 3; ++layout) {
            clickPage(SwitchPage::SwitchUi);
            QCoreApplication::processEvents();
            const QString name =
                QStringLiteral("Switch layout %1 (mode %2)").arg(layout).arg(context().gi_LayoutMode);
            defects += checkWithPage(name, QStringLiteral("Switch page"), name + QLatin1Char(' '));
        }
        clickPage(SwitchPage::Edid);
        if (EdidWindow *edid = app->tools->edid().window()) {
            QCoreApplication::processEvents();
            defects += check(edid, QStringLiteral("EDID"));
            edid->close();
        } else {
            defects << QStringLiteral("the EDID window did not open");
        }
        // A 4 x 4 device's audio controls and routing word, with the audio routed on its own.
        if (context().state.gb_Matrix4x4 && context().gi_LayoutMode == LayoutMode::kCrosspoint) {
            clickPage(SwitchPage::AudioFollowsVideo);
            clickPage(SwitchPage::ControlTheAudio);
            if (!QTest::qWaitFor([this] { return context().state.gb_AudioControl; }, 2000))
                defects << QStringLiteral("\"Control the audio\" could not be checked");
            defects += checkWithPage(
                QStringLiteral("Switch audio control"), QStringLiteral("Switch page"), QString());
        }
        return defects;
    }

    QString m_language;
};

TEST_P(MatrixScreens, EveryPageAndWindowShowsItsControlsWholeInBothLanguages) {
    const ScreenCase &c = GetParam();
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!ScreenChild::On(c.screen,
                         QStringLiteral("%1.%2").arg(QString::fromLatin1(info->test_suite_name()),
                                                     QString::fromLatin1(info->name()))))
        return;
    installShippedLanguages();
    realSignalPage = true;
    startOnTcp(c.size, c.size);
    ASSERT_TRUE(connectAndRead());
    window().ToggleAdvancedMode(); // every tab: the console and the firmware page too
    const QString language = QString::fromUtf8(c.language);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(language));
    m_language = language;
    const QStringList defects = checkEverything();
    EXPECT_TRUE(defects.isEmpty()) << defects.size() << " defects:\n"
                                   << defects.join(QLatin1Char('\n')).toStdString();
}

// The larger screen matters for the device whose pages are largest.
INSTANTIATE_TEST_SUITE_P(
    Screens,
    MatrixScreens,
    ::testing::Values(ScreenCase{"4x4_1366x768_English", 4, QSize(1366, 768), "English"},
                      ScreenCase{"4x4_1366x768_Russian", 4, QSize(1366, 768), "Русский"},
                      ScreenCase{"8x8_1366x768_English", 8, QSize(1366, 768), "English"},
                      ScreenCase{"8x8_1366x768_Russian", 8, QSize(1366, 768), "Русский"},
                      ScreenCase{"16x16_1366x768_English", 16, QSize(1366, 768), "English"},
                      ScreenCase{"16x16_1366x768_Russian", 16, QSize(1366, 768), "Русский"},
                      ScreenCase{"16x16_1600x1000_English", 16, QSize(1600, 1000), "English"},
                      ScreenCase{"16x16_1600x1000_Russian", 16, QSize(1600, 1000), "Русский"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
