// The video-wall program's texts: the English file it writes holds its own wording where the two
// switcher programs word a shared key otherwise, a switch back to English brings every text back,
// and the matrix program keeps its wording of the same keys, so that a change of the table the two
// programs share cannot slip the other program's wording into this one.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/videowall_language_keys.h"

#include "videowall/tests/shown_texts.h"

#include "switcher/files/language_files.h"
#include "switcher/files/language_keys.h"
#include "switcher/files/language_table.h"

#include <QComboBox>
#include <QSet>

namespace {

struct ExpectedText {
    const char *key;
    const char *english;
};

class VideoWallPagesLanguageTest : public VideoWallProgramTest {
  protected:
    /// Chooses the language in the main window's list as a user does.
    void choose(const QString &language) {
        ASSERT_NO_FATAL_FAILURE(chooseLanguage(language));
        EXPECT_EQ(app->store.settings.CurrentLanguage, language);
    }
    void installRussian() {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/Language-Русский.ini"),
                        programFile(QStringLiteral("Language-Русский.ini"))));
    }
    /// The keys whose text the program shows now is not its English one.
    QStringList textsNotEnglish() const {
        const LanguageTable english(videoWallLanguageDefinition());
        QStringList differing;
        for (const LanguageSectionDefinition &section : english.definition().sections)
            for (const LanguageText &text : section.texts)
                if (app->store.language.text(text.key) != english.text(text.key))
                    differing << QString::fromUtf16(text.key);
        return differing;
    }
};

// The English file the program writes at its first start is the template of translations: it
// holds this program's own wording, and read back after another language it brings every text of
// the program back to English.
TEST_F(VideoWallPagesLanguageTest, TheEnglishFileItWritesHoldsItsWordingAndBringsEveryTextBack) {
    installRussian();
    start();
    const QString path = LanguageFiles::findFile(folders(), LanguageFiles::english());
    ASSERT_FALSE(path.isEmpty()) << "the English file is written at start";
    QStringList lines;
    for (const QByteArray &line : fileBytes(path).split('\n'))
        lines << QString::fromUtf8(line).trimmed();
    // Texts this program words otherwise than the matrix program, as its windows quote them.
    const ExpectedText kOwnWording[] = {
        {"String_AppName", "Video Wall Controller"},
        {"String_OSD_CTRL", "OSD Setup"},
        {"Info_RestoryFactoryConfirm", "Reset, are you sure?"},
        {"String_InputBoard", "Input Information"},
        {"String_OutputBoard", "Output Information"},
        {"String_StreamControl", "Flow control"},
        {"String_Success", "OK"},
        {"String_VW_CHAIN_TOP", "VideoWall Chain Mode: setting of unit ID and output number"},
        {"String_SceneSaveLoad", "Layout Save/Load"},
        {"Button_ReadAll", "Read all data"},
        {"String_No_Timing", "No Sync at output"},
        {"String_Show_No_Signal", "Show 'No Signal'"},
    };
    for (const ExpectedText &e : kOwnWording) {
        const QString line = QStringLiteral("%1=%2").arg(QLatin1String(e.key), QString::fromUtf8(e.english));
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }

    // Russian, then English again: every text is the program's English one once more.
    choose(QStringLiteral("Русский"));
    EXPECT_GT(textsNotEnglish().size(), 400) << "the Russian file words nearly every text";
    choose(LanguageFiles::english());
    EXPECT_EQ(textsNotEnglish(), QStringList());
    EXPECT_EQ(tabs().value(0), "Switch");
}

// An English file the version before wrote, in the per-user folder, lacks the texts given a key of
// their own since ("MANUAL", the board kinds, the network lists).  The next start adds them, so a
// switch from Russian brings every text back to English; the file keeps every line it held.
TEST_F(VideoWallPagesLanguageTest, AnOlderEnglishFileGainsTheNewTextsSoASwitchFromRussianIsWhollyEnglish) {
    const QSet<QByteArray> keysAddedSince = {"String_Board_Keyboard",
                                             "String_Output_KDMCU",
                                             "String_EDID_Manual",
                                             "String_Auto_IP_DHCP",
                                             "String_TCP_Style_Transparent",
                                             "String_TCP_Style_No_Discard",
                                             "String_TCP_Style_No_Broadcast"};
    const QString path = userFile(LanguageFiles::fileName(LanguageFiles::english()));
    ASSERT_TRUE(LanguageFiles::writeEnglish(path, videoWallLanguageDefinition()));
    const auto withoutAddedKeys = [&](const QByteArray &file) {
        QByteArray kept;
        for (const QByteArray &line : file.split('\n')) {
            if (!keysAddedSince.contains(line.left(line.indexOf('='))))
                kept += line + '\n';
        }
        kept.chop(1);
        return kept;
    };
    const QByteArray older = withoutAddedKeys(fileBytes(path));
    writeFile(path, older);
    installRussian();
    writeConfig("CurrentLanguage=Русский\r\n");

    start();
    ASSERT_EQ(app->store.settings.CurrentLanguage, "Русский");
    choose(LanguageFiles::english());
    EXPECT_EQ(textsNotEnglish(), QStringList());
    const QByteArray completed = fileBytes(path);
    EXPECT_EQ(withoutAddedKeys(completed), older);
    for (const QByteArray &key : keysAddedSince)
        EXPECT_TRUE(completed.contains("\r\n" + key + "=")) << key.toStdString();
}

TEST(VideoWallLanguage, TheMatrixProgramKeepsItsOwnWordingOfTheSameKeys) {
    const LanguageTable matrix(matrixLanguageDefinition());
    const ExpectedText kMatrixWording[] = {
        {"String_InputBoard", "Input Board"},
        {"String_OutputBoard", "Output Board"},
        {"String_StreamControl", "Stream Control"},
        {"Info_RestoryFactoryConfirm", "Are you sure to reset?"},
        {"String_Success", "Succeeded"},
        {"String_Scene", "Scenario"},
        {"String_Mode", "Preset"},
        {"String_Show_No_Signal", "Show No Signal"},
    };
    for (const ExpectedText &e : kMatrixWording)
        EXPECT_EQ(matrix.text(QString::fromLatin1(e.key)), QString::fromUtf8(e.english)) << e.key;
    EXPECT_FALSE(matrix.contains(u"String_VW_CHAIN_TOP")) << "a text of the video-wall program only";
    EXPECT_FALSE(LanguageTable(videoWallLanguageDefinition()).contains(u"String_AppNameMatrix"));
}

TEST_F(VideoWallPagesLanguageTest, PagesShowThisProgramsWordsNotTheMatrixProgramsOnes) {
    start();
    window().ToggleAdvancedMode();
    const QWidget *network = app->window(VideoWallWindow::Network);
    const QWidget *settings = app->window(VideoWallWindow::Settings);
    ASSERT_NE(network, nullptr);
    ASSERT_NE(settings, nullptr);
    const QStringList networkTexts = ShownTexts(network);
    EXPECT_TRUE(networkTexts.contains("Parity/Data Bits/Stop Bits")) << networkTexts.join(", ").toStdString();
    EXPECT_TRUE(networkTexts.contains("Flow control"));
    EXPECT_FALSE(networkTexts.contains("Stream Control"));
    const QStringList settingsTexts = ShownTexts(settings);
    for (const char *shown : {"Input Information", "Output Information", "Device ID"})
        EXPECT_TRUE(settingsTexts.contains(QString::fromLatin1(shown))) << shown;
    for (const char *matrixWord : {"Input Board", "Output Board", "Dev Address"})
        EXPECT_FALSE(settingsTexts.contains(QString::fromLatin1(matrixWord))) << matrixWord;
}

} // namespace
