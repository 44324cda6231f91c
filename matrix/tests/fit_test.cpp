// Every window of the matrix program (its page registry: the main window and each page, shown as a
// tab or not, and the Save/Load dialog), for an 8 x 8 and a 16 x 16 device, in basic and advanced
// mode and in every language the program lists (the shipped ones and English), shows each text whole, each
// control inside its window, and no text over another (testkit/fit_check.h).  A picture of each window is
// saved into the build tree (pictures/matrix).
#include "matrix/tests/switching_test_support.h"

#include "testkit/fit_check.h"

namespace {

class MatrixFit : public SwitchingTest {
  protected:
    QStringList check(QWidget *window, const QString &name, const QString &variant) {
        FitCheck::SavePicture(
            window,
            QStringLiteral("matrix"),
            QString(name + QLatin1Char('_') + variant).replace(QLatin1Char(' '), QLatin1Char('_')));
        return FitCheck::Check(window, QStringLiteral("%1 [%2]").arg(name, variant));
    }

    /// The Save/Load dialog of the route presets or the scenarios, checked while it shows.
    QStringList checkSaveLoadDialog(bool save, SaveLoadKind kind, const QString &variant) {
        const QString name = QStringLiteral("%1 dialog of %2")
                                 .arg(save ? QStringLiteral("Save") : QStringLiteral("Load"),
                                      kind == SaveLoadKind::Scenario ? QStringLiteral("scenarios")
                                                                     : QStringLiteral("presets"));
        return FitCheck::CheckModal([&] { app->ShowSaveLoadDialog(save, kind); },
                                    [&](QWidget *dialog) { return check(dialog, name, variant); });
    }

    /// Every window of the registry in both modes and every listed language.
    void checkEveryWindow(int size) {
        installShippedLanguages();
        startOnTcp(size, size);
        ASSERT_TRUE(connectAndRead());
        QStringList defects;
        for (const bool advanced : {false, true}) {
            if (window().advancedMode() != advanced)
                window().ToggleAdvancedMode();
            for (int language = 0; language < window().languageCombo()->count(); ++language) {
                window().OnLanguageSelected(language);
                const QString variant =
                    QStringLiteral("%1x%1 %2 %3")
                        .arg(size)
                        .arg(advanced ? QStringLiteral("advanced") : QStringLiteral("basic"))
                        .arg(window().languageCombo()->itemText(language));
                defects += check(&window(), QStringLiteral("main window"), variant);
                // Each page on its own: the main window holds the one it shows in its scrolled area.
                for (int d = 1; d < int(app->program.descriptors.size()); ++d) {
                    QWidget *page = app->window(d);
                    if (!page)
                        continue;
                    const QString title = app->program.descriptors.at(d).title(app->store.language);
                    defects +=
                        check(page, title.isEmpty() ? QStringLiteral("window %1").arg(d) : title, variant);
                }
                for (const SaveLoadKind kind : {SaveLoadKind::RoutePreset, SaveLoadKind::Scenario}) {
                    defects += checkSaveLoadDialog(true, kind, variant);
                    defects += checkSaveLoadDialog(false, kind, variant);
                }
            }
        }
        EXPECT_TRUE(defects.isEmpty()) << defects.size() << " defects:\n"
                                       << defects.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(MatrixFit, everyWindowOfAnEightByEightDeviceShowsItsTextsWholeAndInsideItsWindow) {
    checkEveryWindow(8);
}

TEST_F(MatrixFit, everyWindowOfASixteenBySixteenDeviceShowsItsTextsWholeAndInsideItsWindow) {
    checkEveryWindow(16);
}

} // namespace
