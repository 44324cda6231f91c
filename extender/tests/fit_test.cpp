// Every page of the extender's window and its About box, in every shipped language, shows each
// text whole, each control inside the window, and no text over another (testkit/fit_check.h).  The
// window starts as the program starts it, with the language chosen on the command line; a picture
// of each page is saved into the build tree (pictures/extender).  A language chosen in the running
// window fits at once, a language of the test's own with a longer caption among them.
#include "extender/tests/fit_exceptions.h"
#include "extender/tests/main_window_fixture.h"

#include "platform/caption_fit.h"
#include "testkit/fit_check.h"

#include <QDir>
#include <QFileInfo>

namespace {

class ExtenderFit : public MainWindowTest {
  protected:
    // The language files shipped in resources/extender, copied into the program folder.
    QStringList installShippedLanguages() {
        const QString prefix = basTONGUE::extenderSettings().fileDescription + QLatin1Char('_');
        QStringList codes;
        const QDir shipped(QStringLiteral(VELTARO_SOURCE_DIR "/resources/extender"));
        for (const QFileInfo &file : shipped.entryInfoList({prefix + QStringLiteral("*.lng")}, QDir::Files)) {
            EXPECT_TRUE(QFile::copy(file.filePath(), programFolder + QLatin1Char('/') + file.fileName()));
            codes.append(file.completeBaseName().mid(prefix.size()).toUpper());
        }
        return codes;
    }

    /// A language of the test's own, "XX": the English texts with a caption longer than any shipped
    /// one, which needs room that the window gave no shipped language.
    QString installLongLanguage() {
        const QString prefix = basTONGUE::extenderSettings().fileDescription + QLatin1Char('_');
        QFile english(QStringLiteral(VELTARO_SOURCE_DIR "/resources/extender/") + prefix +
                      QStringLiteral("EN.lng"));
        EXPECT_TRUE(english.open(QIODevice::ReadOnly));
        QByteArray text = english.readAll();
        text.replace("Language=English", "Language=Long English");
        text.replace("Name=cmdGO_STATUS\r\nCaption=Status\r\n",
                     QByteArray("Name=cmdGO_STATUS\r\nCaption=") + kLongCaption + "\r\n");
        QFile file(programFolder + QLatin1Char('/') + prefix + QStringLiteral("XX.lng"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QStringLiteral("XX");
    }
    static constexpr char kLongCaption[] = "Status of the units and of the link";

    /// The fit check of each page of the window (its frames named page_*), shown the way its button
    /// shows it, with a picture of each when pictures is true.
    QStringList checkEveryPage(const QString &variant, bool pictures) {
        QStringList defects;
        for (const Forms::Control &page : window->Controls()) {
            if (!page.Name().startsWith(QStringLiteral("page_")))
                continue;
            window->HidePages();
            page.widget()->show();
            if (pictures)
                FitCheck::SavePicture(window.get(),
                                      QStringLiteral("extender"),
                                      QStringLiteral("frmMAIN_%1_%2").arg(page.Name(), variant));
            defects += FitCheck::Check(window.get(),
                                       QStringLiteral("frmMAIN [%1, %2]").arg(variant, page.Name()),
                                       kExtenderFitExceptions);
        }
        return defects;
    }
};

TEST_F(ExtenderFit, everyPageInEveryLanguageShowsItsTextsWholeAndInsideTheWindow) {
    const QStringList codes = installShippedLanguages();
    ASSERT_FALSE(codes.isEmpty());
    QStringList defects;
    for (const QString &code : codes) {
        window.reset();
        openWindow({QStringLiteral("/l:") + code});
        defects += checkEveryPage(code, true);
        defects += FitCheck::CheckModal(
            [&] { window->cmdABOUT_Click(); },
            [&](QWidget *about) {
                FitCheck::SavePicture(about, QStringLiteral("extender"), QStringLiteral("frmABOUT_") + code);
                return FitCheck::Check(about, QStringLiteral("frmABOUT [%1]").arg(code));
            });
    }
    EXPECT_TRUE(defects.isEmpty()) << defects.size() << " defects:\n"
                                   << defects.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExtenderFit, aLanguageChosenInTheWindowFitsAtOnce) {
    const QStringList codes = installShippedLanguages() << installLongLanguage();
    QStringList defects;
    for (const QString &first : codes) {
        for (const QString &chosen : codes) {
            if (chosen == first)
                continue;
            window.reset();
            writeSettings("Tongue=" + first.toLatin1() + "\r\n");
            openWindow();
            const int item = window->lstTONGUE->findText(chosen + QLatin1Char(' '), Qt::MatchStartsWith);
            ASSERT_GE(item, 0);
            choose(window->lstTONGUE, item);
            window->cmdAPPLY_TONGUE->click();
            ASSERT_EQ(basMAIN::state().gTongue, chosen);
            if (chosen == QLatin1String("XX")) {
                const QString shown = Forms::WholeText(window->cmdGO_STATUS).isNull()
                                          ? window->cmdGO_STATUS->text()
                                          : Forms::WholeText(window->cmdGO_STATUS);
                EXPECT_EQ(shown, QLatin1String(kLongCaption));
            }
            defects += checkEveryPage(QStringLiteral("%1, then %2").arg(first, chosen), false);
        }
    }
    EXPECT_TRUE(defects.isEmpty()) << defects.join(QLatin1Char('\n')).toStdString();
}

} // namespace
