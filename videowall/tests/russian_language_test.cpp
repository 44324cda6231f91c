// The Russian language file shipped with the video-wall program: it translates every text of the
// program's table, sits beside the program as installed, is offered beside English and a switch
// to it shows the pages in Russian.
#include "videowall/tests/shown_texts.h"
#include "videowall/tests/videowall_test_support.h"

#include "videowall/layout_dialog.h"
#include "videowall/settings_page.h"
#include "videowall/uart_page.h"
#include "videowall/videowall_language_keys.h"
#include "videowall/videowall_switch_page.h"
#include "videowall/videowall_wall_page.h"

#include "matrix/video_wall_page.h"

#include "switcher/files/language_table.h"

#include "platform/caption_fit.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStyle>

namespace {

// Copies the shipped Russian language file into the test's program folder, starts the program
// there and compares the texts it reads back from the window, pages and dialogs with literal
// Russian ones. Russian comes into force either through the chooser after the start, or at the
// start itself through config.ini or the system-language flag. The order therefore matters: the
// language file, and config.ini where a test writes one, must be in place before start(). The
// first test is the exception: it starts no program and compares the file's keys with the built-in
// table.
const QString kRussian = QStringLiteral("Русский");

class RussianLanguageTest : public VideoWallProgramTest {
  protected:
    /// The Russian file shipped with the program, beside it as an installation puts it.
    void installRussian() {
        const QString shipped =
            QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini");
        // QFile::copy refuses to overwrite, so this works once per program folder. The name after
        // "Language-" is the same as kRussian, which the tests look for in the chooser.
        ASSERT_TRUE(QFile::copy(shipped, programFile(QStringLiteral("Language-Русский.ini"))));
    }
    // The entries come back in the chooser's own order, so comparing the list checks the order as
    // well as the names.
    QStringList offered() {
        QStringList names;
        for (int k = 0; k < window().languageCombo()->count(); ++k)
            names << window().languageCombo()->itemText(k);
        return names;
    }
};

TEST_F(RussianLanguageTest, TheShippedFileTranslatesEveryTextOfTheTable) {
    QFile file(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList keys;
    // The file is read as raw bytes, and a key is what stands left of the first '=':
    // "String_ON=Ein" gives "String_ON". Section headings and blank lines have no '=', so indexOf
    // gives -1 and they are skipped. A carriage return at the line's end stays in the value part
    // and cannot spoil a key.
    for (const QByteArray &line : file.readAll().split('\n'))
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            keys << QString::fromUtf8(line.left(equals));
    // SystemLocationID is no entry of the table's sections, yet the file must have it as its first
    // key, so it is put in front by hand.
    QStringList wanted{QStringLiteral("SystemLocationID")};
    for (const LanguageSectionDefinition &section : videoWallLanguageDefinition().sections)
        for (const LanguageText &text : section.texts)
            wanted << QString::fromUtf16(text.key);
    // List equality fails on a missing, extra, repeated or reordered key. The values are not
    // looked at here.
    EXPECT_EQ(keys, wanted) << "every key once per table entry, in the table's order";
}

TEST_F(RussianLanguageTest, TheChooserOffersBothAndASwitchShowsRussianTexts) {
    installRussian();
    start();
    window().OnCommand(VideoWallApp::IDM_ADVANCED_MODE);
    EXPECT_EQ(offered(), (QStringList{"English", kRussian}));
    EXPECT_EQ(app->store.settings.CurrentLanguage, "English");

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(kRussian));
    EXPECT_EQ(app->store.settings.CurrentLanguage, kRussian);
    EXPECT_EQ(tabs(),
              (QStringList{"Коммутация",
                           "Настройки",
                           "Настройки изображения",
                           "Видеостена",
                           "Настройки сети",
                           "Настройки UART"}));
    const QStringList network = ShownTexts(app->window(VideoWallWindow::Network));
    EXPECT_TRUE(network.contains("Чётность/Биты/Стоп-биты")) << network.join(", ").toStdString();
    EXPECT_TRUE(network.contains("Управление потоком"));
    EXPECT_FALSE(network.contains("Save Config")) << "both Save buttons speak the language";
    const QStringList settings = ShownTexts(app->window(VideoWallWindow::Settings));
    EXPECT_TRUE(settings.contains("Сведения о входах"));
    EXPECT_TRUE(settings.contains("Заводские настройки"));
    for (const int tab : {VideoWallTab::Switch, VideoWallTab::Settings, VideoWallTab::Network}) {
        // Fatal on failure, so that no picture is saved under the number of a tab that is not
        // showing.
        ASSERT_TRUE(window().selectPage(tab));
        FitCheck::SavePicture(
            &window(), QStringLiteral("videowall"), QStringLiteral("russian_tab_%1").arg(tab));
    }
}

TEST_F(RussianLanguageTest, TheCaptionOfAnInstallationNotSupportedIsRussian) {
    installRussian();
    start();
    // The language is switched before the model is detected, so the caption made by the detection
    // has to come out in Russian.
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(kRussian));
    chainFound({2, 2}, 4); // a VWC-404, which the program does not support
    app->DetectModel();
    EXPECT_EQ(window().captionTitle(), "Управление видеостеной - Veltaro VWC-404 - Прибор не поддерживается");
    EXPECT_EQ(window().windowTitle(), window().captionTitle());
}

TEST_F(RussianLanguageTest, ARussianSystemStartsInRussianAndStillOffersEnglish) {
    installRussian();
    // make() comes apart from start() here because the store must exist before its flag can be
    // set, and the flag must be set before the start picks a language.
    make();
    app->store.systemLanguageIsRussian = true;
    start();
    EXPECT_EQ(app->store.settings.CurrentLanguage, kRussian);
    EXPECT_EQ(offered(), (QStringList{"English", kRussian}));
    EXPECT_EQ(tabs().value(0), "Коммутация");
}

TEST_F(RussianLanguageTest, AProgramStartedInRussianNamesScreensPortsAndListItemsInRussian) {
    installRussian();
    // config.ini read: the port names come from its names table, which holds only defaults here.
    writeConfig(QStringLiteral("CurrentLanguage=Русский\r\n").toUtf8());
    start();
    // Checks the premise of this test: without config.ini loaded, the names below would not show
    // what its names table does to them.
    ASSERT_TRUE(app->store.gb_ConfigLoaded);
    window().OnCommand(VideoWallApp::IDM_ADVANCED_MODE);

    // The cast gives null for a page of another class, so the check must come before the first
    // use.
    auto *switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(switchPage, nullptr);
    QStringList names;
    for (int k = 0; k < switchPage->nameFieldCount(); ++k)
        names << switchPage->nameText(k);
    EXPECT_TRUE(names.contains("Звук Выход 1")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("HDMI 1"));

    ASSERT_TRUE(window().selectPage(VideoWallTab::Wall));
    auto *wallPage = dynamic_cast<VideoWallPage *>(app->window(VideoWallWindow::Wall));
    ASSERT_NE(wallPage, nullptr);
    QStringList screens;
    for (const PanelRecord &panel : wallPage->program().wall().panels())
        screens << panel.caption;
    // value() gives an empty string past the end, so a shorter list of panels fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(screens.value(0), "Экран 1");
    EXPECT_EQ(screens.value(7), "Экран 8");

    QStringList items;
    // Gathers the entries of every list on the page. contains() compares whole entries, so "OFF"
    // inside a longer text would not count.
    for (const QComboBox *list : app->window(VideoWallWindow::Settings)->findChildren<QComboBox *>())
        for (int k = 0; k < list->count(); ++k)
            items << list->itemText(k);
    EXPECT_TRUE(items.contains("Выкл.")) << items.join(", ").toStdString();
    EXPECT_FALSE(items.contains("OFF"));

    // The layouts nobody named (config.ini's names table holds them by their keys), the UART page's
    // units and the box of an output row without a type.
    EXPECT_EQ(LayoutName(app->store, 0), "Раскладка 1");
    EXPECT_EQ(qobject_cast<QComboBox *>(wallPage->control(VideoWallPage::LoadCombo))->itemText(2),
              "Раскладка 3");
    // The index counts from 0, so 1 is the second layout, which would otherwise be called by its
    // number.
    app->store.RenameScene(QStringLiteral("Вестибюль"), 1);
    EXPECT_EQ(LayoutName(app->store, 1), "Вестибюль") << "a name of the user's own";
    ASSERT_TRUE(window().selectPage(VideoWallTab::Uart));
    auto *uart = qobject_cast<UartPage *>(app->window(VideoWallWindow::Uart));
    ASSERT_NE(uart, nullptr);
    EXPECT_EQ(uart->list(UartPage::UnitList)->itemText(0), "Прибор 1");
    auto *settings = dynamic_cast<SettingsPage *>(app->window(VideoWallWindow::Settings));
    ASSERT_NE(settings, nullptr);
    QComboBox *format = settings->combo(SettingsPage::OutputFormatId(0));
    ASSERT_GT(format->count(), 0);
    // No type may be selected yet (index -1), since the prompt expected below is about a missing
    // type.
    ASSERT_LT(settings->combo(SettingsPage::OutputTypeId(0))->currentIndex(), 0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is emitted by hand.
    format->setCurrentIndex(0);
    emit format->activated(0);
    ASSERT_FALSE(dialogs.requests().isEmpty());
    EXPECT_EQ(dialogs.requests().last().prompt, "Сначала выберите или прочитайте тип выхода");
}

// The longer Russian captions keep clear of their buttons' frames on a laptop's screen: each has at
// least 3 pixels more on each side than the style's button margin, as the English captions have.
TEST_F(RussianLanguageTest, LongerCaptionsKeepClearOfTheirButtonsEdges) {
    // The string spells this test's own suite and name, so renaming the test means changing it
    // too. Where On() returns false, nothing is measured.
    if (!ScreenChild::On(QSize(1366, 768),
                         QStringLiteral("RussianLanguageTest.LongerCaptionsKeepClearOfTheirButtonsEdges")))
        return;
    installRussian();
    writeConfig(QStringLiteral("CurrentLanguage=Русский\r\nmatrix_info.ctrl_mode=1\r\n").toUtf8());
    start();
    chainFound({9}, 9);
    app->DetectModel();
    window().ToggleAdvancedMode();
    // Sent before the loop below, which asks for the Edid window and stops the test if there is
    // none.
    dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch))
        ->Command(VideoWallSwitchPage::Edid, -1);
    // Both sides together: 3 pixels on the left and 3 on the right.
    constexpr int kRoom = 6;
    QStringList tight;
    for (const int descriptor : {VideoWallWindow::Picture,
                                 VideoWallWindow::Settings,
                                 VideoWallWindow::Edid,
                                 VideoWallWindow::Debug}) {
        QWidget *page = app->window(descriptor);
        ASSERT_NE(page, nullptr) << descriptor;
        for (const QPushButton *button : page->findChildren<QPushButton *>()) {
            // With 120 pixels available, a caption 100 wide and a margin of 8, 12 are spare and
            // the button passes; a caption 108 wide leaves 4 and is reported.
            const Forms::TextFit fit = Forms::MeasureText(button);
            // The room beyond the caption's width and the style's margin around it.
            const int spare = fit.available - QFontMetrics(button->font()).horizontalAdvance(button->text()) -
                              button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            // isVisibleTo(page) asks whether the button would show if its page did, so pages
            // behind another tab are measured too, while buttons hidden on their page are left
            // out.
            if (button->isVisibleTo(page) && fit.hasText && spare < kRoom)
                tight << QStringLiteral("%1: %2 has %3 px to spare")
                             .arg(descriptor)
                             .arg(button->text())
                             .arg(spare);
        }
    }
    // Comparing with an empty list makes a failure print every tight caption at once.
    EXPECT_EQ(tight, QStringList());
}

} // namespace
