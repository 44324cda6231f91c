// Pictures of every page of the extender's window and of its About box as a user meets them, for a
// person to look at: in Russian and in English, on a laptop's screen (1366 x 768) and on a larger one
// (1600 x 1000), with the values the fake extender pair reported.  Each page is checked to lie inside
// the screen and to show its texts whole (testkit/fit_check.h).  The pictures go into the build
// tree: pictures/extender-<width>x<height>/<language>_<page>.png.
#include "extender/tests/fit_exceptions.h"
#include "extender/tests/main_window_fixture.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

class ExtenderPictures : public MainWindowTest {
  protected:
    void pictureEveryPage(const QString &code) {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QString folder = QStringLiteral("extender-%1x%2").arg(screen.width()).arg(screen.height());
        installLanguageFiles();
        connectDevice();
        openWindow({QStringLiteral("/l:") + code});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (int row = 1; row <= IO::kParameterRows; ++row)
            ASSERT_TRUE(tickAndAwaitReply()) << "row " << row;
        window->Timer_POLL_Timer();

        QStringList defects = FitCheck::BeyondScreen(window.get(), QStringLiteral("frmMAIN [%1]").arg(code));
        // Each page as its button in the left column shows it.
        const std::pair<QPushButton *, QFrame *const *> pages[] = {
            {window->cmdGO_STATUS, &window->page_STATUS},
            {window->cmdGO_SETTINGS, &window->page_SETTINGS},
            {window->cmdGO_CONTROL, &window->page_CONTROL},
            {window->cmdGO_OVERHEATING, &window->page_OVERHEATING},
            {window->cmgGO_COMM, &window->page_COMM},
        };
        for (const auto &[button, page] : pages) {
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_NE(*page, nullptr) << button->objectName().toStdString();
            ASSERT_TRUE((*page)->isVisible()) << (*page)->objectName().toStdString();
            const QString name = (*page)->objectName();
            FitCheck::SavePicture(window.get(), folder, code + QLatin1Char('_') + name);
            defects += FitCheck::Check(
                window.get(), QStringLiteral("frmMAIN [%1, %2]").arg(code, name), kExtenderFitExceptions);
        }
        FitCheck::CheckModal([&] { window->cmdABOUT_Click(); },
                             [&](QWidget *about) {
                                 FitCheck::SavePicture(about, folder, code + QStringLiteral("_frmABOUT"));
                                 const QString name = QStringLiteral("frmABOUT [%1]").arg(code);
                                 return FitCheck::BeyondScreen(about, name) + FitCheck::Check(about, name);
                             });
        EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
    }

    /// Whether this process shows the screen; if not, the test runs in a child process that does.
    static bool on(int width, int height, const char *test) {
        return ScreenChild::On(QSize(width, height),
                               QStringLiteral("ExtenderPictures.") + QLatin1String(test));
    }
};

TEST_F(ExtenderPictures, russianOnALaptop) {
    if (on(1366, 768, "russianOnALaptop"))
        pictureEveryPage(QStringLiteral("RU"));
}

TEST_F(ExtenderPictures, englishOnALaptop) {
    if (on(1366, 768, "englishOnALaptop"))
        pictureEveryPage(QStringLiteral("EN"));
}

TEST_F(ExtenderPictures, russianOnALargerScreen) {
    if (on(1600, 1000, "russianOnALargerScreen"))
        pictureEveryPage(QStringLiteral("RU"));
}

TEST_F(ExtenderPictures, englishOnALargerScreen) {
    if (on(1600, 1000, "englishOnALargerScreen"))
        pictureEveryPage(QStringLiteral("EN"));
}

} // namespace
