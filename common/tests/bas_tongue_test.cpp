/*
 * These tests drive the language module from file to dialog and back. ListLanguages finds the
 * language files in the program and per-user folders, LoadLanguage fills the record and message
 * tables, and ApplyToForm and SetMessage then take texts from them. In the other direction
 * BeginTemplate, ExportForm and EndTemplate write a template that LoadLanguage can read again. The
 * tables, settings and listing are shared module state, so the file tests run in a fixture that
 * points both folders at temporary ones and configures the module anew. A language has to be
 * loaded before the form, because the demo form translates itself while loading.
 */
#include "common/bas_tongue.h"

#include "common/ini_files_api.h"
#include "platform/ansi_codepage.h"
#include "platform/app_folders.h"
#include "platform/form.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using basTONGUE::TongueItem;
using basTONGUE::TongueMessage;

// A dialog with a control array, a menu and one control of each kind the template knows.
class frmDEMO : public Forms::Form {
  public:
    // Builds one case for each export rule. In the multiviewer template the separator, the menu
    // item without a caption, the timer, the line edit and the control tagged "empty" leave no
    // record, while array elements are written with their index.
    frmDEMO() : Form("frmDEMO") {
        setCaption("Демо");
        FrameA = add<QGroupBox>("FrameA", {60, 60, 4000, 2000});
        FrameA->setTitle("Рамка");
        for (int i = 0; i < 4; ++i)
            add(labOUT, i, {120, 300 + 300 * i, 1500, 255}, FrameA)->setText(QString("Выход %1").arg(i + 1));
        cmdOK = add<QPushButton>("cmdOK", {2400, 3000, 1000, 400});
        // The line break here and the bar in the tool tip below both end up as "|" in the
        // template.
        cmdOK->setText("Применить\nсейчас");
        cmdOK->setToolTip("Подсказка|с чертой");
        chkHIDDEN = add<QCheckBox>("chkHIDDEN", {120, 2200, 1500, 255});
        chkHIDDEN->setText("Не для перевода");
        Forms::setTag(chkHIDDEN, "empty");
        lstMODE = add<QListWidget>("lstMODE", {2400, 300, 1500, 1000});
        lstMODE->setToolTip("Режим");
        for (int i = 0; i < 2; ++i)
            add(imgPIC, i, {100 + 600 * i, 2600, 500, 500})->setToolTip(QString("Картинка %1").arg(i));
        txtNAME = add<QLineEdit>("txtNAME", {120, 3600, 2000, 315});
        txtNAME->setToolTip("Имя");
        Timer1 = addTimer("Timer1", 1000, false);
        mnuFILE = addPopupMenu("mnuFILE", "Файл");
        mnuOPEN = addMenuItem(mnuFILE, "mnuOPEN", "Открыть");
        addMenuItem(mnuFILE, "mnuSEP", "-");
        addMenuItem(mnuFILE, "mnuNONE", "");
        // The index 1 makes this a menu array element, which the multiviewer writes as "mnuRECENT
        // 1" and the extender without the number.
        addMenuItem(mnuFILE, "mnuRECENT", "Недавний", 1);
    }

    QGroupBox *FrameA;
    Forms::ControlArray<QLabel> labOUT{"labOUT"};
    QPushButton *cmdOK;
    QCheckBox *chkHIDDEN;
    QListWidget *lstMODE;
    Forms::ControlArray<QLabel> imgPIC{"imgPIC", Forms::ControlKind::Image};
    QLineEdit *txtNAME;
    QTimer *Timer1;
    QMenu *mnuFILE;
    QAction *mnuOPEN;
    // Lets a test see that an export loaded the form exactly once.
    int loads = 0;

  protected:
    // Translation is part of loading, so the texts change at Load() with whatever tables are
    // filled at that moment.
    void Form_Load() override {
        ++loads;
        basTONGUE::ApplyToForm(this);
    }
};

// Gives each test its own empty program and user folder and a module configured for the
// multiviewer. The hook for ending the program just counts, so that EndTemplate can run inside the
// test process.
class LanguageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid() && user.isValid());
        AppFolders::setProgramFolder(program.path());
        AppFolders::setUserFolder(user.path());
        basTONGUE::Settings settings = basTONGUE::multiviewerSettings();
        settings.endProgram = [this] { ++ended; };
        // Three cases for the template: a plain text, an empty one that gets no entry, and one
        // holding both a bar and a CR LF, which are written alike.
        settings.initMessages = [] {
            basTONGUE::SetMessage(1, "Один");
            basTONGUE::SetMessage(2, "");
            basTONGUE::SetMessage(3, "Три|с чертой\r\nи строкой");
        };
        basTONGUE::Configure(settings);
        IniFilesAPI::ResetState();
    }
    // The endProgram hook captures this fixture, so the settings are replaced before the fixture
    // is destroyed.
    void TearDown() override {
        AppFolders::setProgramFolder({});
        AppFolders::setUserFolder({});
        basTONGUE::Configure(basTONGUE::multiviewerSettings());
    }

    // A failed ASSERT_TRUE leaves this helper but not the calling test, which goes on with the
    // files copied so far and is still reported as failed.
    void copyFixtures() {
        const QDir data(QString(VELTARO_TEST_DATA) + "/lang");
        for (const QString &name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), program.filePath(name)));
    }

    // A file that cannot be opened reads as empty, so it shows up as a difference in the
    // comparison.
    static QByteArray readAll(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir program;
    QTemporaryDir user;
    int ended = 0;
};

// Element 0 is the blank placeholder and the languages start at 1. The code comes from the file
// name in upper case: the file ending in "_en.lng" is listed as "EN".
TEST_F(LanguageFiles, ListsLanguageFilesWithASecondLanguageLineSortedByNameWithoutCase) {
    copyFixtures();
    basTONGUE::ListLanguages();
    const auto &s = basTONGUE::state();
    EXPECT_EQ(s.gTongueCodes, (QStringList{"", "EN", "RU", "UK"}));
    ASSERT_EQ(s.gTongueNames.size(), 4);
    EXPECT_EQ(s.gTongueNames[1], "English"); // UTF-8 with the mark
    EXPECT_EQ(s.gTongueNames[2], "Русский"); // ANSI
    // UTF-8 without the mark is read as ANSI text
    EXPECT_EQ(s.gTongueNames[3], Ansi::decode(QString("Українська").toUtf8()));
}

// When both folders hold a file for the same code, the per-user one supplies the name and the
// records, and the code is still listed once.
TEST_F(LanguageFiles, PerUserFilesAreReadFirst) {
    copyFixtures();
    const QString folder = user.path() + "/Kestro/Multiviewer";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile mine(folder + "/Veltaro Multiviewer_EN.lng");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write(";mine\r\nLanguage=My English\r\nChapter=frmDEMO\r\nCaption=My demo\r\n");
    mine.close();

    basTONGUE::ListLanguages();
    EXPECT_EQ(basTONGUE::state().gTongueCodes, (QStringList{"", "EN", "RU", "UK"}));
    EXPECT_EQ(basTONGUE::state().gTongueNames[1], "My English");
    basTONGUE::LoadLanguage("EN");
    // The placeholder plus the form's own record: the records of the program folder's file are not
    // merged in.
    EXPECT_EQ(basTONGUE::state().gTongueItems.size(), 2);
    EXPECT_EQ(basTONGUE::state().gTongueItems[1].Caption, "My demo");
}

// The display name is the value of the second line, whatever ends the lines.
TEST_F(LanguageFiles, TheNameIsTheSecondLineWhateverEndsTheLines) {
    const struct {
        const char *bytes;
        const char *listedAs; // null: not listed
    } cases[] = {
        {";comment\r\nLanguage=Crlf\r\nChapter=frmDEMO\r\n", "Crlf"},
        {";comment\nlanguage = Lone LF \nChapter=frmDEMO\n", "Lone LF"},
        {";comment\rLANGUAGE=Lone CR\rChapter=frmDEMO\r", "Lone CR"},
        {";comment\r\nLanguage=No end", "No end"},
        {"\xEF\xBB\xBF;mark\r\nLanguage=\xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2\r\n", "Київ"},
        {"Language=First line\r\nChapter=frmDEMO\r\n", nullptr},
        {";comment\r\n\r\nLanguage=Third line\r\n", nullptr},
        {";comment\r\n;Language=Commented\r\n", nullptr},
        {";only one line", nullptr},
    };
    // The same file is rewritten for each case, so each listing has to read it afresh. The key is
    // matched without case and blanks around key and value are dropped. An empty line counts as a
    // line, which puts "Language=" on line three in the seventh case and keeps that file off the
    // list.
    for (const auto &c : cases) {
        QFile file(program.filePath("Veltaro Multiviewer_ZZ.lng"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        basTONGUE::ListLanguages();
        const auto &s = basTONGUE::state();
        if (c.listedAs == nullptr) {
            EXPECT_EQ(s.gTongueCodes, QStringList{""}) << c.bytes;
        } else {
            EXPECT_EQ(s.gTongueCodes, (QStringList{"", "ZZ"})) << c.bytes;
            // value(1) gives an empty string when the list is too short, so a failed listing is
            // reported instead of reading past the end.
            EXPECT_EQ(s.gTongueNames.value(1), QString::fromUtf8(c.listedAs)) << c.bytes;
        }
    }
}

// At start the language listed is loaded from the bytes the listing read; a language chosen later
// is read from its file as it is then.
TEST_F(LanguageFiles, TheLoadAfterTheListingTakesWhatTheListingReadALaterOneReadsTheFile) {
    copyFixtures();
    basTONGUE::ListLanguages();
    // The file changes between listing and loading, so the caption tells which of the two contents
    // a load has used.
    QFile file(program.filePath("Veltaro Multiviewer_en.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(";changed\r\nLanguage=English\r\nChapter=frmDEMO\r\nCaption=Changed\r\n");
    file.close();

    basTONGUE::LoadLanguage("EN");
    frmDEMO form;
    form.Load();
    EXPECT_EQ(form.windowTitle(), "Demo");
    // The kept bytes serve a single load. With the list empty, the second LoadLanguage has to open
    // the file and finds the changed caption.
    EXPECT_TRUE(basTONGUE::state().listedFiles.isEmpty());

    basTONGUE::LoadLanguage("EN");
    ASSERT_EQ(basTONGUE::state().gTongueItems.size(), 2);
    EXPECT_EQ(basTONGUE::state().gTongueItems[1].Caption, "Changed");
}

TEST_F(LanguageFiles, DialogWithControlArrayAndMenuIsTranslatedFromTheFixture) {
    copyFixtures();
    basTONGUE::LoadLanguage("EN"); // the file is named ..._en.lng
    frmDEMO form;
    form.Load();
    EXPECT_EQ(form.windowTitle(), "Demo");
    for (int i = 0; i < 4; ++i) // "Name=labOUT" comes first and hides "Name=labOUT 2"
        EXPECT_EQ(form.labOUT(i)->text(), "Output") << i;
    EXPECT_EQ(form.cmdOK->text(), "OK");
    EXPECT_EQ(form.cmdOK->toolTip(), "Apply|now"); // tool tips are not decoded
    // In a caption a bare "|" becomes a line break, which the group box holds as a single line
    // feed, while an escaped bar stays a bar.
    EXPECT_EQ(form.FrameA->title(), "Line one\nline two | bar");
    EXPECT_EQ(form.mnuOPEN->text(), "&Open");
    EXPECT_EQ(form.txtNAME->toolTip(), "Name of the device");
    // A timer has no caption or tool tip, yet a record can still set its tag.
    EXPECT_EQ(Forms::Tag(form.Timer1), "timer tag");
    EXPECT_EQ(Forms::Tag(form.lstMODE), "mode list");
    EXPECT_EQ(form.chkHIDDEN->text(), "Не для перевода");
}

// SetMessage looks up the text under its number in the loaded file and falls back to the default
// it is given. An entry that exists but is empty counts as found, so messages 6 and 7 become empty
// instead of keeping their defaults.
TEST_F(LanguageFiles, MessagesTakeTheFileTextOrKeepTheirDefault) {
    copyFixtures();
    basTONGUE::LoadLanguage("EN");
    for (int n : {6, 7, 8, 9, 10, 11, 108, 109, -1})
        basTONGUE::SetMessage(n, QString("default %1").arg(n));
    EXPECT_EQ(basTONGUE::gMSG(6), ""); // named without a caption line
    EXPECT_EQ(basTONGUE::gMSG(7), ""); // an empty caption
    EXPECT_EQ(basTONGUE::gMSG(8), "Eight\r\nlines");
    EXPECT_EQ(basTONGUE::gMSG(9), "default 9");   // "msg(9)" matches nothing
    EXPECT_EQ(basTONGUE::gMSG(10), "default 10"); // nor "MSG( 10)"
    EXPECT_EQ(basTONGUE::gMSG(11), "default 11");
    EXPECT_EQ(basTONGUE::gMSG(108), "default 108");
    // The multiviewer's highest number is 108, so the array holds elements 0 to 108; a number
    // outside that range is dropped without growing it.
    EXPECT_EQ(basTONGUE::state().gMSG.size(), 109); // 109 and -1 stored nothing

    basTONGUE::Configure(basTONGUE::extenderSettings());
    // The extender's limit is 400, which gives 401 elements with element 0; 401 is dropped in the
    // same way.
    basTONGUE::SetMessage(400, "last");
    basTONGUE::SetMessage(401, "beyond");
    EXPECT_EQ(basTONGUE::gMSG(400), "last");
    EXPECT_EQ(basTONGUE::state().gMSG.size(), 401);
}

TEST_F(LanguageFiles, ACatalogueNeverConfiguredStillTakesTheBuiltInTexts) {
    // A default-built State already carries the limit of 108: message 88 is stored and 109 is
    // ignored.
    basTONGUE::state() = basTONGUE::State(); // as a program that skipped Configure finds it
    basTONGUE::SetMessage(88, "Подождите...");
    basTONGUE::SetMessage(109, "beyond");
    EXPECT_EQ(basTONGUE::gMSG(88), "Подождите...");
    EXPECT_EQ(basTONGUE::state().gMSG.size(), 109);
}

// A code becomes part of a file name, so one with a path or a wildcard must load nothing, just
// like a code that has no file.
TEST_F(LanguageFiles, MissingFilesAndUnsafeCodesGiveEmptyTables) {
    copyFixtures();
    for (const char *code : {"DE", "../lang/Veltaro Multiviewer_EN", "*", "E?"}) {
        // Loading a real language first fills the tables, so records left behind by the failing
        // load would show. What must remain is the placeholder at index 0.
        basTONGUE::LoadLanguage("EN");
        basTONGUE::LoadLanguage(code);
        EXPECT_EQ(basTONGUE::state().gTongueItems, QList<TongueItem>{TongueItem()}) << code;
        EXPECT_EQ(basTONGUE::state().gTongueMessages, QList<TongueMessage>{TongueMessage()}) << code;
    }
}

// The records are searched in order and the first that fits is used, even if a later one names the
// index exactly. Form and control names must match in case too.
TEST(LanguageRecords, FirstMatchingRecordWinsAndIndexZeroNeedsAnArray) {
    struct Case {
        QList<TongueItem> items;
        const char *name;
        int index;
        const char *expected; // caption after ApplyToForm, "" = unchanged
    };
    // Index -1 in a record fits every element of the array. With {three, any}, labOUT(1) passes
    // over "three" and takes "any"; with {any, three}, labOUT(3) already stops at "any".
    const TongueItem any{"frmDEMO", "labOUT", "any", {}, {}, -1};
    const TongueItem three{"frmDEMO", "labOUT", "three", {}, {}, 3};
    // cmdOK is a single control with index -1, so a record for index 0 does not reach it.
    const TongueItem zero{"frmDEMO", "cmdOK", "zero", {}, {}, 0};
    const TongueItem otherForm{"frmX", "labOUT", "other", {}, {}, -1};
    const TongueItem caseDiffers{"frmDEMO", "LABOUT", "case", {}, {}, -1};
    const Case cases[] = {
        {{three, any}, "labOUT", 3, "three"},
        {{three, any}, "labOUT", 1, "any"},
        {{any, three}, "labOUT", 3, "any"},
        {{zero}, "cmdOK", -1, ""},
        {{otherForm, caseDiffers}, "labOUT", 0, ""},
    };
    for (const Case &c : cases) {
        // Drops the records of the previous case, which would otherwise come first and win.
        basTONGUE::ResetState();
        basTONGUE::state().gTongueItems.append(c.items);
        // The form is not loaded, so Form_Load has not translated it and the caption read next is
        // the built-in one.
        frmDEMO form;
        const QString before = form.findControl(c.name, c.index)->Caption();
        basTONGUE::ApplyToForm(&form);
        const QString after = form.findControl(c.name, c.index)->Caption();
        EXPECT_EQ(after, *c.expected ? QString(c.expected) : before) << c.name << " " << c.index;
    }
}

// UnescapeText turns "|" into CR LF and "\|" into a plain bar, reading from left to right: in
// "\||" the first bar is escaped and the second is a break.
TEST(LanguageRecords, EscapesDecodeInCaptionsOnly) {
    EXPECT_EQ(basTONGUE::UnescapeText("a|b\\|c"), "a\r\nb|c");
    EXPECT_EQ(basTONGUE::UnescapeText("\\||"), "|\r\n");
    // Only a CR LF pair is turned into a bar. A bar already in the text is not escaped, so it
    // reads back as a line break, and a lone LF stays as it is.
    EXPECT_EQ(basTONGUE::EscapeBreaks("a\r\nb|c\nd"), "a|b|c\nd");
}

// The chapter of frmDEMO as the multiviewer writes it.
const char *const kDemoChapter =
    "\r\n\r\n"
    "______________________________________\r\n"
    "Chapter=frmDEMO\r\n"
    "Caption=Демо\r\n"
    "\r\nName=FrameA\r\nCaption=Рамка\r\n"
    "\r\nName=labOUT 0\r\nCaption=Выход 1\r\n"
    "\r\nName=labOUT 1\r\nCaption=Выход 2\r\n"
    "\r\nName=labOUT 2\r\nCaption=Выход 3\r\n"
    "\r\nName=labOUT 3\r\nCaption=Выход 4\r\n"
    "\r\nName=cmdOK\r\nCaption=Применить|сейчас\r\nTooltip=Подсказка|с чертой\r\n"
    "\r\nName=lstMODE\r\nTooltip=Режим\r\n"
    "\r\nName=imgPIC 0\r\nTooltip=Картинка 0\r\n"
    "\r\nName=imgPIC 1\r\nTooltip=Картинка 1\r\n"
    "\r\nName=mnuFILE\r\nCaption=Файл\r\n"
    "\r\nName=mnuOPEN\r\nCaption=Открыть\r\n"
    "\r\nName=mnuRECENT 1\r\nCaption=Недавний\r\n";

// Writes a template from the built-in texts, compares it byte for byte, then loads it as a
// language and compares the records with the controls they came from.
TEST_F(LanguageFiles, TemplateHoldsTheFormsAndMessagesAndReadsBackToTheSameRecords) {
    frmDEMO form;
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(&form); // not loaded yet: loaded (hidden) for the export
    EXPECT_EQ(form.loads, 1);
    EXPECT_FALSE(form.isVisible());
    basTONGUE::EndTemplate();
    // EndTemplate calls the endProgram hook, once for the whole template.
    EXPECT_EQ(ended, 1);

    const QString path = program.filePath("Veltaro Multiviewer_.lng");
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF;Veltaro Multiviewer v1.0.0 language file\r\nLanguage=\r\n") +
        QByteArray(kDemoChapter) +
        "\r\n______________________________________\r\n;Miscellaneous\r\n\r\n"
        "Message=MSG(1)\r\nCaption=Один\r\n"
        "Message=MSG(3)\r\nCaption=Три|с чертой|и строкой\r\n"
        "\r\n;EOF\r\n";
    EXPECT_EQ(readAll(path).toStdString(), expected.toStdString());

    // The template has nothing after the underscore in its name, so the empty code loads it.
    basTONGUE::LoadLanguage("");
    const auto &items = basTONGUE::state().gTongueItems;
    int checked = 0;
    for (qsizetype i = 2; i < items.size(); ++i) { // item 1 is the form's own record
        // "Name=labOUT 2" is read back as the name labOUT and index 2, and a name without a number
        // gets index -1, the same pair findControl expects.
        const auto control = form.findControl(items[i].ControlName, items[i].Index);
        ASSERT_TRUE(control) << items[i].ControlName.toStdString();
        // For cmdOK this holds because Caption() gives the break as CR LF, the form the decoded
        // record has as well.
        EXPECT_EQ(items[i].Caption, control->Caption());
        EXPECT_EQ(items[i].ToolTip, control->ToolTipText());
        EXPECT_EQ(items[i].Tag, control->Tag());
        ++checked;
    }
    // FrameA, four labOUT, cmdOK, lstMODE, two imgPIC and three menu entries make 12. The count
    // also keeps the loop from passing on an empty table.
    EXPECT_EQ(checked, 12);
    EXPECT_EQ(items[1], (TongueItem{"frmDEMO", "frmDEMO", "Демо", {}, {}, -1}));
    // Message 2 is missing because it was empty, and the bar of message 3 has come back as a line
    // break.
    EXPECT_EQ(basTONGUE::state().gTongueMessages,
              (QList<TongueMessage>{{}, {"MSG(1)", "Один"}, {"MSG(3)", "Три\r\nс чертой\r\nи строкой"}}));
}

TEST_F(LanguageFiles, TemplateGoesToThePerUserFolderWhenTheProgramFolderIsNotWritable) {
    // The folder does not exist, so the template cannot be created there. The per-user subfolder
    // does not exist yet either and has to be made on the way.
    AppFolders::setProgramFolder(program.path() + "/missing");
    basTONGUE::BeginTemplate();
    basTONGUE::EndTemplate();
    EXPECT_TRUE(QFile::exists(user.path() + "/Kestro/Multiviewer/Veltaro Multiviewer_.lng"));
}

// The tag "empty" on a form suppresses its Caption line alone; the chapter heading and the records
// of the controls are still written.
TEST_F(LanguageFiles, FormTaggedEmptyKeepsItsChapterWithoutCaption) {
    frmDEMO form;
    form.setTag("empty");
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(&form);
    basTONGUE::EndTemplate();
    const QString text = QString::fromUtf8(readAll(program.filePath("Veltaro Multiviewer_.lng")));
    EXPECT_TRUE(text.contains("Chapter=frmDEMO\r\n\r\nName=FrameA"));
}

// The extender's layout differs in several points: a second blank line follows the form's caption,
// list boxes are left out, and image and menu elements lose their index while label elements keep
// it.
TEST_F(LanguageFiles, ExtenderTemplateUsesItsOwnLayout) {
    basTONGUE::Settings settings = basTONGUE::extenderSettings();
    settings.endProgram = [this] { ++ended; };
    basTONGUE::Configure(settings);
    frmDEMO form;
    // Set so that the check below can show that a tag is not exported.
    Forms::setTag(form.imgPIC(1), "tag of a picture");
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(&form);
    basTONGUE::EndTemplate();
    const QString text = QString::fromUtf8(readAll(program.filePath("Veltaro_QLXx-300HB_.lng")));
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF;Veltaro QLXx-300HB v1.0.0 language file\r\nLanguage=\r\n"
                                "\r\n______________________________________\r\nChapter=frmDEMO\r\n"
                                "Caption=Демо\r\n\r\n\r\nName=FrameA\r\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nName=imgPIC\r\nTooltip=Картинка 1\r\n\r\nName=mnuFILE"));
    EXPECT_FALSE(text.contains("lstMODE"));
    EXPECT_FALSE(text.contains("tag of a picture"));
    EXPECT_TRUE(text.contains("\r\nName=mnuRECENT\r\nCaption=Недавний\r\n"));
    EXPECT_TRUE(text.contains("\r\nName=labOUT 2\r\n"));
    EXPECT_TRUE(text.endsWith(";Miscellaneous\r\n\r\n\r\n;EOF\r\n"));
}

} // namespace
