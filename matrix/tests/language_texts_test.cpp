// The words a user reads in each language: the texts of the program's language file, the default
// names of the ports, and Qt's own texts (the buttons of the program's questions, the file chooser)
// in the same language as the program.
#include "matrix/tests/switching_test_support.h"

#include "matrix/firmware_page.h"
#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"
#include "matrix/tool_pages.h"

#include "switcher/network/network_settings_page.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

class LanguageTexts : public SwitchingTest {
  protected:
    /// The shipped languages beside the program, the program started in one of them.
    void startIn(const QByteArray &language) {
        installShippedLanguages();
        realSignalPage = true;
        writeConfig("g_AppAutoConnectFlag=0\r\nCurrentLanguage=" + language + "\r\n");
        start();
    }
    static QStringList labelTexts(const QWidget *page) {
        QStringList texts;
        for (const QLabel *label : page->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }
    /// The words of a question's buttons and of the file chooser, as Qt shows them now.
    static QStringList qtTexts() {
        QMessageBox question;
        question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        return {question.button(QMessageBox::Yes)->text(),
                question.button(QMessageBox::No)->text(),
                chooser.labelText(QFileDialog::FileName)};
    }
    static QStringList items(const QWidget *list) {
        QStringList texts;
        if (const auto *combo = qobject_cast<const QComboBox *>(list))
            for (int k = 0; k < combo->count(); ++k)
                texts << combo->itemText(k);
        return texts;
    }
    QString readAllText() {
        SignalPage *page = app->signalPages->page();
        return page ? qobject_cast<QPushButton *>(page->control(SignalPage::ReadAllInputs))->text()
                    : QString();
    }
};

TEST_F(LanguageTexts, ARussianStartShowsRussianWordsAndQtsOwnTextsInRussian) {
    startIn("Русский");
    EXPECT_EQ(qtTexts(), QStringList({"&Да", "&Нет", "&Имя файла:"}));
    EXPECT_EQ(context().records.output(0)->name, "Выход 1") << "a port's default name";
    EXPECT_EQ(context().records.input(1)->name, "Вход 2");
    const QStringList network = labelTexts(app->window(MatrixWindow::Network));
    EXPECT_TRUE(network.contains("Чётность/Биты данных/Стоп-биты")) << network.join(" | ").toStdString();
    ASSERT_NE(app->window(MatrixWindow::Signal), nullptr);
    EXPECT_EQ(readAllText(), "Считать всё");
    const auto *edidModes =
        qobject_cast<QComboBox *>(app->signalPages->page()->control(SignalPage::InputEdidId(0)));
    ASSERT_NE(edidModes, nullptr);
    EXPECT_EQ(edidModes->itemText(0), "Авто");
    EXPECT_EQ(edidModes->itemText(1), "Внешний");
}

TEST_F(LanguageTexts, QtsOwnTextsFollowTheLanguageChosen) {
    startIn("English");
    EXPECT_EQ(qtTexts(), QStringList({"&Yes", "&No", "File &name:"}));
    EXPECT_TRUE(labelTexts(app->window(MatrixWindow::Network)).contains("Parity/Data Bit/Stop Bit"));
    ASSERT_NE(app->window(MatrixWindow::Signal), nullptr);
    EXPECT_EQ(readAllText(), "Read All");

    chooseLanguage(QStringLiteral("Русский"));
    EXPECT_EQ(qtTexts(), QStringList({"&Да", "&Нет", "&Имя файла:"}));
    EXPECT_TRUE(labelTexts(app->window(MatrixWindow::Network)).contains("Чётность/Биты данных/Стоп-биты"));
    chooseLanguage(QStringLiteral("English"));
    EXPECT_EQ(qtTexts(), QStringList({"&Yes", "&No", "File &name:"}));
}

// A device the program does not support (a matrix of 1 x 1) is named so in the caption in the
// language chosen, and again when the user chooses another.
TEST_F(LanguageTexts, TheCaptionOfADeviceNotSupportedIsInTheLanguageChosen) {
    installShippedLanguages();
    startOnTcp(1, 1);
    clickPage(SwitchPage::Connect);
    const auto captionBecomes = [this](const QString &title) {
        return QTest::qWaitFor([&] { return window().captionTitle() == title; }, 10000);
    };
    EXPECT_TRUE(captionBecomes(QStringLiteral("Matrix Switcher - Device is not supported")))
        << window().captionTitle().toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseLanguage(QStringLiteral("Русский")));
    EXPECT_TRUE(captionBecomes(QStringLiteral("Матричный коммутатор - Прибор не поддерживается")))
        << window().captionTitle().toStdString();
    EXPECT_EQ(window().windowTitle(), window().captionTitle());
}

// Lists whose entries follow the language read in English as they always did, the same words in
// both the list and wherever else the program words the same thing.
TEST_F(LanguageTexts, ListsThatFollowTheLanguageReadInEnglishAsTheyAlwaysDid) {
    startIn("English");
    SignalPage *signal = app->signalPages->page();
    ASSERT_NE(signal, nullptr);
    auto *network = dynamic_cast<NetworkSettingsPage *>(app->window(MatrixWindow::Network));
    ASSERT_NE(network, nullptr);
    FirmwarePage *firmware = app->tools->firmwarePage();
    ASSERT_NE(firmware, nullptr);
    const QStringList boards = {"Main Board", "Key Board", "Output Board", "Output KDMCU", "Input Board"};
    const struct {
        const char *what;
        const QWidget *list;
        QStringList english;
    } cases[] = {
        {"no signal at an input",
         signal->control(SignalPage::InputNoSignalList),
         {"Blue Screen", "Black Screen", "Switch off The Output"}},
        {"no signal at an output",
         signal->control(SignalPage::OutputNoSignalList),
         {"Black Screen", "Blue Screen", "Switch off The Output"}},
        {"board of a version read", signal->control(SignalPage::BoardKindList), boards},
        {"board of the firmware version", firmware->control(FirmwarePage::VersionKindList), boards},
        {"IP type", network->control(NetworkSettingsPage::IDC_IP_TYPE), {"Auto IP (DHCP)", "Static IP"}},
        {"TCP server style",
         network->control(NetworkSettingsPage::IDC_TCP_STYLE),
         {"Transparent transmission", "As ID (No ID Discard)", "As ID (No ID Broadcast)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(items(c.list), c.english) << c.what;
}

} // namespace
