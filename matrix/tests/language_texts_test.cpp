// The words a user reads in each language: the texts of the program's language file, the default
// names of the ports, and Qt's own texts (the buttons of the program's questions, the file chooser)
// in the same language as the program.
#include "matrix/tests/switching_test_support.h"

#include "matrix/firmware_page.h"
#include "matrix/signal_page.h"
#include "matrix/signal_pages.h"
#include "matrix/tool_pages.h"

#include "switcher/files/language_files.h"
#include "switcher/files/language_keys.h"
#include "switcher/network/network_settings_page.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

namespace {

// The Switch page's texts that have a language key of their own, with their English words.
struct PageWord {
    int control;
    const char *english;
};
const PageWord kSwitchPageWords[] = {
    {SwitchPage::RecallPresetLabel, "Recall preset"},
    {SwitchPage::SavePresetLabel, "Save preset"},
    {SwitchPage::RecallPreset, "Recall preset"},
    {SwitchPage::SavePreset, "Save preset"},
    {SwitchPage::ScrollNote, "Scroll via inputs and outputs"},
    {SwitchPage::AudioFollowsVideo, "Audio Follows Video"},
    {SwitchPage::ControlTheAudio, "Control the audio"},
    {SwitchPage::RoutingModeWord, "Video"},
};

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
    /// What a label or a button shows, without the blanks that centre it.
    static QString shownText(const QWidget *control) {
        if (const auto *label = qobject_cast<const QLabel *>(control))
            return label->text().trimmed();
        const auto *button = qobject_cast<const QAbstractButton *>(control);
        return button ? button->text().trimmed() : QStringLiteral("<no text>");
    }
    /// The Switch page's keyed texts, each with what it shows now.
    QStringList switchPageWordsNotShown() {
        QStringList wrong;
        for (const PageWord &word : kSwitchPageWords) {
            const QString shown = shownText(page().control(word.control));
            if (shown != QLatin1String(word.english))
                wrong << QStringLiteral("%1 shows \"%2\"").arg(QLatin1String(word.english), shown);
        }
        return wrong;
    }
    struct KeyedList {
        const char *what;
        QStringList shown;
        QStringList english;
    };
    /// The lists whose entries follow the language, with what they show now and their English
    /// entries.
    std::vector<KeyedList> keyedLists() {
        SignalPage *signal = app->signalPages->page();
        auto *network = dynamic_cast<NetworkSettingsPage *>(app->window(MatrixWindow::Network));
        FirmwarePage *firmware = app->tools->firmwarePage();
        if (signal == nullptr || network == nullptr || firmware == nullptr) {
            ADD_FAILURE() << "a page with lists is missing";
            return {};
        }
        const QStringList boards = {"Main Board", "Key Board", "Output Board", "Output KDMCU", "Input Board"};
        return {
            {"no signal at an input",
             items(signal->control(SignalPage::InputNoSignalList)),
             {"Blue Screen", "Black Screen", "Switch off The Output"}},
            {"no signal at an output",
             items(signal->control(SignalPage::OutputNoSignalList)),
             {"Black Screen", "Blue Screen", "Switch off The Output"}},
            {"board of a version read", items(signal->control(SignalPage::BoardKindList)), boards},
            {"board of the firmware version",
             items(firmware->control(FirmwarePage::VersionKindList)),
             boards},
            {"IP type",
             items(network->control(NetworkSettingsPage::IDC_IP_TYPE)),
             {"Auto IP (DHCP)", "Static IP"}},
            {"TCP server style",
             items(network->control(NetworkSettingsPage::IDC_TCP_STYLE)),
             {"Transparent transmission", "As ID (No ID Discard)", "As ID (No ID Broadcast)"}},
        };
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

// A first start on a Russian system, with only the shipped Russian file beside the program: it
// starts in Russian and still offers English, and choosing it shows the English texts.
TEST_F(LanguageTexts, AFirstStartOnARussianSystemStillOffersEnglish) {
    installShippedLanguages();
    make();
    app->store.systemLanguageIsRussian = true;
    start();
    EXPECT_EQ(app->store.userData.CurrentLanguage, "Русский");
    const QComboBox *list = window().languageCombo();
    ASSERT_NE(list, nullptr);
    QStringList offered;
    for (int k = 0; k < list->count(); ++k)
        offered << list->itemText(k);
    EXPECT_TRUE(offered.contains("English")) << offered.join(", ").toStdString();
    chooseLanguage(QStringLiteral("English"));
    EXPECT_EQ(context().records.output(0)->name, "Output 1");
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
    for (const KeyedList &list : keyedLists())
        EXPECT_EQ(list.shown, list.english) << list.what;
}

// The same for the Switch page's texts that follow the language.
TEST_F(LanguageTexts, TheSwitchPagesTextsReadInEnglishAsTheyAlwaysDid) {
    startIn("English");
    EXPECT_EQ(switchPageWordsNotShown(), QStringList());
}

// An English file written by the version before, which gave these texts no key yet, in the per-user
// folder where a user's program keeps it, one text of it reworded by the user.  At the next start
// it gains the texts it lacks, and a switch from Russian to English shows each of them in English.
TEST_F(LanguageTexts, AnOlderEnglishFileGainsTheNewTextsSoASwitchFromRussianShowsEnglish) {
    const QSet<QByteArray> keysAddedSince = {"String_Video",
                                             "String_Recall_Preset",
                                             "String_Save_Preset",
                                             "String_Scroll_Ports",
                                             "String_Audio_Control_Mode",
                                             "String_Audio_Follows_Video",
                                             "String_Control_The_Audio",
                                             "String_Output_KDMCU",
                                             "String_Blue_Screen",
                                             "String_Switch_Off_Output",
                                             "String_Auto_IP_DHCP",
                                             "String_TCP_Style_Transparent",
                                             "String_TCP_Style_No_Discard",
                                             "String_TCP_Style_No_Broadcast"};
    const QString path = userFile(LanguageFiles::fileName(LanguageFiles::english()));
    ASSERT_TRUE(LanguageFiles::writeEnglish(path, matrixLanguageDefinition()));
    const auto keyOf = [](const QByteArray &line) { return line.left(line.indexOf('=')); };
    QByteArray older;
    for (const QByteArray &line : fileBytes(path).split('\n')) {
        if (!keysAddedSince.contains(keyOf(line)))
            older +=
                (line == "String_Status=Status\r" ? QByteArray("String_Status=Link state\r") : line) + '\n';
    }
    older.chop(1); // the last line end was the file's own
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(older);
    file.close();

    startIn("Русский");
    ASSERT_EQ(shownText(page().control(SwitchPage::RecallPreset)), "Вызвать пресет");
    chooseLanguage(LanguageFiles::english());
    EXPECT_EQ(switchPageWordsNotShown(), QStringList());
    for (const KeyedList &list : keyedLists())
        EXPECT_EQ(list.shown, list.english) << list.what;
    EXPECT_EQ(shownText(page().control(SwitchPage::StatusLabel)), "Link state") << "the user's own text";

    // The file holds every line it held, in its order, and a line of each text it lacked.
    QByteArray kept;
    QSet<QByteArray> added;
    for (const QByteArray &line : fileBytes(path).split('\n')) {
        if (keysAddedSince.contains(keyOf(line)))
            added << keyOf(line);
        else
            kept += line + '\n';
    }
    kept.chop(1);
    EXPECT_EQ(kept, older);
    EXPECT_EQ(added, keysAddedSince);
}

} // namespace
