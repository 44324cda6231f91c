// The language template of every form: written without a word to the device, and, filled in by a
// translator, a language file that translates each form.
#include "multiviewer/language_template.h"

#include "multiviewer/frm_main.h"
#include "multiviewer/frm_variant.h"
#include "multiviewer/main_messages.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "common/bas_tongue.h"
#include "testkit/qstring_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using MAIN::g;

// Runs the export from a started main window with the device model VMV-41 selected. The export
// ends the program, so the fixture swaps that hook for a counter; the test process goes on and can
// look at the written file.
class LanguageTemplateExport : public MainTest::MainWindow {
  protected:
    void SetUp() override {
        MainWindow::SetUp();
        writeSettings({"selectedmodel=VMV-41"});
        start();
        // Takes the commands of the start-up out of the list, so that a later sent() shows just
        // what the export itself sent.
        sent();
        basTONGUE::state().settings.endProgram = [this] { ++ended; };
    }

    /// The template with every caption of forms, controls and messages prefixed by "T:".
    QStringList translatedTemplate() {
        // The template is named like a language file with an empty language code, hence the bare
        // underscore before the extension.
        QString text = QString::fromUtf8(MainTest::readFile(programFolder() + "/Veltaro Multiviewer_.lng"));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The mark at the start has to be gone before the split, or it would stay glued to the
        // first line.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        for (QString &line : lines) {
            // 8 is the length of "Caption=", so "Caption=Окна" becomes "Caption=T:Окна". Tooltips
            // keep their text.
            if (line.startsWith("Caption="))
                line.insert(8, "T:");
            else if (line == "Language=")
                line = "Language=Test";
        }
        return lines;
    }

    int ended = 0;
};

TEST_F(LanguageTemplateExport, WritesEveryFormAndEndsTheProgramWithoutTalkingToTheDevice) {
    // Read before the click, so that the comparison below is byte for byte against the state the
    // export found.
    const QByteArray settings = MainTest::readFile(settingsPath());
    form->cmdTONGUE->click();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(MainTest::readFile(settingsPath()), settings); // nothing saved
    const QString text = QString::fromUtf8(MainTest::readFile(programFolder() + "/Veltaro Multiviewer_.lng"));
    QStringList chapters;
    for (const QString &line : text.split("\r\n")) {
        if (line.startsWith("Chapter="))
            chapters.append(line.mid(8));
    }
    // The expected list is built from Forms() itself: the main form first, then the others in
    // builder order. A form added there is expected here without a change to the test, and a
    // missing, doubled or reordered chapter fails the comparison.
    QStringList expected{"frmMAIN"};
    for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms())
        expected.append(build(nullptr)->Name());
    EXPECT_EQ(chapters, expected);
    EXPECT_TRUE(chapters.contains("frmVARIANT"));
    // Cuts out one chapter: what follows its heading, up to the next "Chapter=". A missing heading
    // gives an empty string, which would pass the "contains no" check below, so emptiness is
    // tested first.
    const QString chooser =
        text.section(QStringLiteral("Chapter=frmVARIANT"), 1).section(QStringLiteral("Chapter="), 0, 0);
    EXPECT_FALSE(chooser.isEmpty());
    EXPECT_FALSE(chooser.contains("Name=cmdDEFAULT")); // tagged "empty"
    EXPECT_FALSE(text.contains("Name=Command2"));
}

// Goes the whole way round: export, fill in, save as language XX, list, load. InitMessages comes
// after the loading because it builds the messages from the language loaded at that moment.
TEST_F(LanguageTemplateExport, TheFilledInTemplateTranslatesEveryForm) {
    form->cmdTONGUE->click();
    writeProgramFile("Veltaro Multiviewer_XX.lng", MainTest::utf8File(translatedTemplate()));
    basTONGUE::ListLanguages();
    basTONGUE::LoadLanguage(QStringLiteral("XX"));
    MAIN::InitMessages();

    frmMAIN main;
    basTONGUE::ApplyToForm(&main);
    EXPECT_EQ(main.cmdSETTINGS->text(), "T:Настройка...");
    EXPECT_EQ(main.FrameWIN->title(), "T:Окна");
    // Command2 is left out of the template, so it keeps its built-in text.
    EXPECT_EQ(main.Command2->text(), "GET MULTIVIEW-SYNC");

    for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms()) {
        std::unique_ptr<Forms::Form> built = build(nullptr);
        built->Load();
        // No ApplyToForm call here, unlike for the main form above: after Load() the caption must
        // already carry the prefix.
        EXPECT_TRUE(built->Caption().startsWith("T:")) << built->Name().toStdString();
        built->Unload();
    }
    frmVARIANT chooser;
    chooser.Load();
    EXPECT_EQ(chooser.cmdCANCEL->text().toStdString(), "T:Отмена");
    EXPECT_EQ(chooser.cmdDEFAULT->text(), "D");
    EXPECT_EQ(basTONGUE::gMSG(10).left(2), "T:");
    chooser.Unload();
}

TEST_F(LanguageTemplateExport, TheShippedLanguageFilesHaveEveryBlockOfTheTemplate) {
    form->cmdTONGUE->click();
    ASSERT_EQ(ended, 1);
    const QByteArray exported = MainTest::readFile(programFolder() + "/Veltaro Multiviewer_.lng");
    // Kept in the build tree for a translator to start from.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/language");
    // Opening a file for writing does not create its folder.
    QDir().mkpath(folder);
    QFile copy(folder + QStringLiteral("/Veltaro Multiviewer_.lng"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(exported);
    copy.close();

    const auto lines = [](QByteArray bytes) {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    };
    const QStringList original = lines(exported);
    // The Russian file is the template itself: the built-in texts, listed under their name.
    const QStringList russian =
        lines(MainTest::readFile(QStringLiteral(VELTARO_SOURCE_DIR "/resources/Veltaro Multiviewer_RU.lng")));
    // The loop below indexes this list by the length of the template, so a shorter file has to
    // stop the test here.
    ASSERT_EQ(russian.size(), original.size());
    EXPECT_EQ(russian[1], "Language=Русский");
    for (qsizetype i = 2; i < original.size(); ++i)
        EXPECT_EQ(russian[i], original[i]) << "line " << i + 1;

    const QStringList english =
        lines(MainTest::readFile(QStringLiteral(VELTARO_SOURCE_DIR "/resources/Veltaro Multiviewer_EN.lng")));
    ASSERT_EQ(english.size(), original.size());
    EXPECT_EQ(english[1], "Language=English");
    for (qsizetype i = 2; i < original.size(); ++i) {
        // The same blocks in the same order; only the texts differ, and none is left empty.
        const bool text = original[i].startsWith("Caption=") || original[i].startsWith("Tooltip=");
        if (!text) {
            EXPECT_EQ(english[i], original[i]) << "line " << i + 1;
            continue;
        }
        // "Caption=" and "Tooltip=" both have eight characters, so left(8) compares the key, and a
        // size above 8 means that there is a text. The two files must agree on which texts are
        // empty.
        EXPECT_EQ(english[i].left(8), original[i].left(8)) << "line " << i + 1;
        EXPECT_EQ(english[i].size() > 8, original[i].size() > 8) << "line " << i + 1;
        // Finds texts left in Russian. Ё and ё lie outside the range А-я in Unicode and are named
        // separately.
        EXPECT_FALSE(english[i].contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))))
            << "line " << i + 1 << ": " << english[i].toStdString();
    }
}

} // namespace
