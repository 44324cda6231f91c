// The extender's main window and its languages: the template export, the shipped language files,
// choosing and applying a language, the command line's language, and the About box.
#include "main_window_fixture.h"

#include "common/frm_about.h"
#include "common/ini_files_api.h"
#include "extender/clickable_picture.h"
#include "extender/io.h"
#include "platform/dialogs.h"
#include "platform/version_info.h"
#include "testkit/user_input.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <sys/stat.h>

namespace {

// Splits a file at CRLF, so a file whose last line ends with CRLF gives one empty string at the
// end. A file that cannot be opened gives an empty list, and callers that index the lines check
// the size first.
QStringList fileLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes).split("\r\n");
}

// "Name=<name>[ <index>]" -> the caption of that block, as written.
QMap<QString, QString> captionsByName(const QStringList &lines) {
    // A name stays current until the next Name= or Message= line. Clearing it at Message= keeps a
    // message's text from being stored under the last control. A caption met before any name, such
    // as the window's own, is skipped, and a repeated name keeps its last caption.
    QMap<QString, QString> captions;
    QString name;
    for (const QString &line : lines) {
        if (line.startsWith("Name="))
            name = line.mid(5);
        else if (line.startsWith("Caption=") && !name.isEmpty())
            captions.insert(name, line.mid(8));
        else if (line.startsWith("Message="))
            name.clear();
    }
    return captions;
}

// Every text the window shows on any of its pages: labels, buttons, frame titles, and each value
// list's shown text and items, as "control: text".  The language list names each language in its
// own words, and the traffic box shows the device's lines: both are left out.
QStringList shownTexts(const QWidget *window) {
    // The texts come out grouped by control type in the order of findChildren, so two snapshots of
    // the same window can be compared entry by entry.
    QStringList texts;
    // Blank texts are dropped, so a caption that is lost in a language change also shows up as a
    // shorter list.
    const auto add = [&](const QObject *control, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts << control->objectName() + ": " + text;
    };
    // The link text counts the poll cycles: the count is left out.
    for (const QLabel *label : window->findChildren<QLabel *>())
        add(label, QString(label->text()).remove(QRegularExpression("  \\(\\d+\\)$")));
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        add(button, button->text());
    for (const QGroupBox *frame : window->findChildren<QGroupBox *>())
        add(frame, frame->title());
    // The word "shows" makes the entry non-blank even when nothing is selected, so each list taken
    // here adds its current choice to the snapshot, and a lost selection shows as a difference.
    for (const QComboBox *list : window->findChildren<QComboBox *>()) {
        // The port list is skipped as well: its entries are port numbers and device names, which
        // belong to no language.
        if (list->objectName() == "lstTONGUE" || list->objectName() == "lstCOMPORT")
            continue;
        add(list, "shows " + list->currentText());
        for (int i = 0; i < list->count(); ++i)
            add(list, list->itemText(i));
    }
    return texts;
}

} // namespace

class LanguageTest : public MainWindowTest {
  protected:
    // The template's name has nothing between the last underscore and the extension, which is
    // where a language file has its code, as in "_xx.lng".
    QString templatePath() const { return programFolder + "/Veltaro_QLXx-300HB_.lng"; }

    // Needs an open window. The button writes the template and ends the program within the click,
    // so the file can be read straight afterwards.
    QStringList exportTemplate() {
        window->cmdTONGUE->click();
        EXPECT_EQ(programEnded, 1);
        return fileLines(templatePath());
    }
};

TEST_F(LanguageTest, TheTemplateExportWritesTheWindowAndEndsWithoutSavingSettings) {
    openWindow();
    const QStringList lines = exportTemplate();
    // An assertion rather than an expectation, because the lines below are indexed and a missing
    // file gives an empty list.
    ASSERT_GT(lines.size(), 100);
    EXPECT_EQ(lines[1], "Language=");
    EXPECT_TRUE(lines.contains("Chapter=frmMAIN"));
    EXPECT_TRUE(lines.contains("Caption=Veltaro QLXT-3000HB, QLXR-3000HB"));
    // Joining the lines lets one search match a whole block. A Tooltip line directly after Name=
    // proves that no Caption line was written, and a closing line break proves that the text ends
    // there.
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("Name=cmdAPPLY 0\nCaption=Применить\nTooltip=Применить выбранный режим EDID\n"
                              "Tag=PREDEFINE-EDID\n"));
    EXPECT_TRUE(text.contains("Name=cmdAPPLY 14\nCaption=Применить\n"));
    EXPECT_TRUE(text.contains("Name=txtTEST\nCaption=-\nTooltip=Таймаут, в минутах\n"));
    EXPECT_TRUE(text.contains("Name=cmdAUDIO_MUTE\nTooltip=Включить/выключить звук (Mute)\n"));
    EXPECT_TRUE(text.contains("Name=cmdABOUT\nTooltip=О программе\n"));
    // The bar in a caption stands for a line break: loaded back, this caption is "\r\nПередатчик".
    EXPECT_TRUE(text.contains("Name=labTRANSMITTER\nCaption=|Передатчик\n"));
    EXPECT_TRUE(text.contains("Caption=Прибор: конт.  Tx \t- Разъём DB-9F: конт. 2 (RxD)|Прибор: конт.  G"));
    // Pages, bands, status values, the traffic box, lists, bars and pictures stay out.
    for (const char *absent : {"page_STATUS",
                               "Label1",
                               "Label7",
                               "txtTEMP_CURRENT_TX",
                               "txtVERSION_RX",
                               "txtCOMM",
                               "cmdTONGUE",
                               "labX",
                               "lstEDID",
                               "scrTEST",
                               "pictCOMM",
                               "Image1",
                               "imgMUTED"})
        EXPECT_FALSE(lines.contains(QString("Name=") + absent)) << absent;
    // Message numbers end at 27; a new message needs this pair of checks moved on by one.
    EXPECT_TRUE(lines.contains("Message=MSG(27)"));
    EXPECT_FALSE(lines.contains("Message=MSG(28)"));
    // The file ends with CRLF after ";EOF", so the split leaves an empty last entry and the marker
    // is the one before it.
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[lines.size() - 2], ";EOF");
    // Closing the window normally writes the settings file; the export has to end without doing
    // so.
    EXPECT_FALSE(QFile::exists(basMAIN::SettingsPath()));
}

TEST_F(LanguageTest, ATranslatedTemplateLoadsBackAndTranslatesTheWindow) {
    // The device is needed only for the link text at the end, but it has to be connected before
    // the window opens.
    connectDevice();
    openWindow();
    const QStringList original = exportTemplate();
    ASSERT_FALSE(original.isEmpty());
    window.reset();

    // Every caption and tool tip of the template, "translated" by a prefix.
    QStringList translated;
    // "Caption=" and "Tooltip=" are both 8 characters long, so one split serves both: "Tooltip=О
    // программе" becomes "Tooltip=xx О программе". Name, Tag and Message lines are copied as they
    // are, since they tell which text belongs where.
    for (const QString &line : original) {
        if (line == "Language=")
            translated << "Language=Test";
        else if (line.startsWith("Caption=") || line.startsWith("Tooltip="))
            translated << line.left(8) + "xx " + line.mid(8);
        else
            translated << line;
    }
    // The code is in small letters here and in capitals on the command line below; the window
    // shows it as "XX" either way.
    QFile file(programFolder + "/Veltaro_QLXx-300HB_xx.lng");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + translated.join("\r\n").toUtf8());
    // Closing writes out the buffered bytes before the window reads the file.
    file.close();

    openWindow({"/l:XX"});
    EXPECT_EQ(basMAIN::state().gTongue, "XX");
    EXPECT_EQ(window->lstTONGUE->currentText(), "XX Test");
    // The expected texts come from the untouched template, so each control must show its original
    // caption with the prefix in front.
    const QMap<QString, QString> captions = captionsByName(original);
    ASSERT_GT(captions.size(), 75);
    for (auto it = captions.begin(); it != captions.end(); ++it) {
        // A key such as "cmdAPPLY 14" has its blank at 8, which gives index 14 and the name
        // "cmdAPPLY"; a key without a blank takes kNoIndex. The index must be read before the name
        // is cut, because the cut removes it.
        QString name = it.key();
        const int blank = int(name.indexOf(' '));
        const int index = blank < 0 ? Forms::kNoIndex : name.mid(blank + 1).toInt();
        name = blank < 0 ? name : name.left(blank);
        const std::optional<Forms::Control> control = window->findControl(name, index);
        ASSERT_TRUE(control) << it.key().toStdString();
        // The template holds escaped text, so it is unescaped before it is compared with what the
        // control shows.
        EXPECT_EQ(control->Caption(), "xx " + basTONGUE::UnescapeText(it.value())) << it.key().toStdString();
    }
    EXPECT_EQ(window->Caption(), "xx Veltaro QLXT-3000HB, QLXR-3000HB");
    EXPECT_EQ(window->cmdAPPLY(7)->toolTip(), "xx Применить выбранный режим PoC");
    // The tag names the device's parameter and side, so it must come through a translation
    // unchanged.
    EXPECT_EQ(Forms::Tag(window->cmdAPPLY(7)), "HDBTPOC TX");
    // Status values are not in the template, so this label keeps its dash without a prefix.
    EXPECT_EQ(window->txtTEMP_CURRENT_TX->text(), "-");
    // Messages: the lists and the link text.
    EXPECT_EQ(window->lstEDID->itemText(20), "xx Из памяти");
    // The link text is refreshed on every fourth tick, starting with the first, when no answer can
    // have come yet. Tick 5 is therefore the first one that can report a working link.
    for (int tick = 1; tick <= 5; ++tick)
        ASSERT_TRUE(tickAndAwaitReply());
    EXPECT_EQ(window->txtCOMM->text(), "xx Связь в норме  (1)");
}

TEST_F(LanguageTest, TheShippedLanguageFilesNameEveryTextOfTheTemplate) {
    openWindow();
    const QStringList original = exportTemplate();
    const QString shipped = QString(VELTARO_SOURCE_DIR "/resources/extender/Veltaro_QLXx-300HB_%1.lng");
    const QStringList russian = fileLines(shipped.arg("RU"));
    const QStringList english = fileLines(shipped.arg("EN"));
    // The line-by-line comparison needs equal lengths; a text added to the window but not to a
    // language file stops the test here.
    ASSERT_EQ(russian.size(), original.size());
    ASSERT_EQ(english.size(), original.size());
    EXPECT_EQ(russian[1], "Language=Русский");
    EXPECT_EQ(english[1], "Language=English");
    // Starts at the third line, because the second holds the language's name and differs by
    // design. The message adds 1 to give the line number as an editor counts it.
    for (qsizetype i = 2; i < original.size(); ++i) {
        // The window's built-in texts are Russian, so the Russian file must repeat the template
        // exactly, texts included.
        EXPECT_EQ(russian[i], original[i]) << "line " << i + 1;
        // The English file has the same blocks; only the texts differ.
        const bool text = original[i].startsWith("Caption=") || original[i].startsWith("Tooltip=");
        // Only the 8 characters of the key are compared, as the text after them is the
        // translation.
        if (text)
            EXPECT_EQ(english[i].left(8), original[i].left(8)) << "line " << i + 1;
        else
            EXPECT_EQ(english[i], original[i]) << "line " << i + 1;
    }
}

TEST_F(LanguageTest, ChoosingAndApplyingALanguageTranslatesTheWindowAndBack) {
    // The language files have to be in the program folder before the window opens, so that its
    // language list offers them.
    installLanguageFiles();
    openWindow();
    ASSERT_EQ(window->lstTONGUE->currentText(), "RU Русский");
    QComboBox *list = window->lstTONGUE;
    const int english = list->findText("EN English");
    ASSERT_GE(english, 0);

    // Choosing an entry only brings up the Apply button; the language changes when that button is
    // clicked, which also hides it again.
    choose(list, english);
    EXPECT_TRUE(window->cmdAPPLY_TONGUE->isVisible());
    window->cmdAPPLY_TONGUE->click();
    EXPECT_FALSE(window->cmdAPPLY_TONGUE->isVisible());
    EXPECT_EQ(basMAIN::state().gTongue, "EN");
    // One check for each kind of translated text: a caption, a tool tip, a message and a list
    // entry filled from a message.
    EXPECT_EQ(window->cmdGO_STATUS->text(), "Status");
    EXPECT_EQ(window->cmdAPPLY(3)->toolTip(), "Apply the selected 4K mode");
    EXPECT_EQ(basTONGUE::gMSG(2), "Link OK");
    EXPECT_EQ(window->lstEDID->itemText(20), "From memory");

    choose(list, list->findText("RU Русский"));
    window->cmdAPPLY_TONGUE->click();
    EXPECT_EQ(window->cmdGO_STATUS->text(), "Состояние");
    // The file's "|" has become a line break. The caption is read through findControl, the same
    // lookup by name that the template test uses.
    EXPECT_EQ(window->findControl("labTRANSMITTER")->Caption(), "\r\nПередатчик");
}

// The language files carry a caption for such labels, "-" for txtTEST, so applying a language
// could put the dash in place of the number. Each label has to show its bar's value again after
// the switch.
TEST_F(LanguageTest, AfterALanguageChangeTheValueLabelsStillShowTheirBarsValues) {
    installLanguageFiles();
    openWindow();
    EXPECT_EQ(window->cmdGO_OVERHEATING->text(), "Защита от перегрева");
    const QList<QPair<QScrollBar *, QLabel *>> bars{
        {window->scrTEST, window->txtTEST},
        {window->scrCEC_AUTOONOFF_TIMEOUT, window->txtCEC_AUTOONOFF_TIMEOUT},
        {window->scrPROTECT_WARN_TX, window->txtPROTECT_WARN_TX},
        {window->scrPROTECT_SHUTDOWN_TX, window->txtPROTECT_SHUTDOWN_TX},
        {window->scrPROTECT_REPOWER_TX, window->txtPROTECT_REPOWER_TX},
        {window->scrPROTECT_WARN_RX, window->txtPROTECT_WARN_RX},
        {window->scrPROTECT_SHUTDOWN_RX, window->txtPROTECT_SHUTDOWN_RX},
        {window->scrPROTECT_REPOWER_RX, window->txtPROTECT_REPOWER_RX},
    };
    // Moves each bar off its minimum: one running from 0 to 240 would go to 0 + 80 + 1 = 81. The
    // added 1 also keeps scrTEST away from 0, which its label shows as a word and not as a number.
    for (const auto &[bar, label] : bars)
        bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) / 3 + 1);

    // English comes first because the window opened in Russian; each pass is then a real change of
    // language.
    for (const char *language : {"EN English", "RU Русский"}) {
        SCOPED_TRACE(language);
        choose(window->lstTONGUE, window->lstTONGUE->findText(language));
        window->cmdAPPLY_TONGUE->click();
        for (const auto &[bar, label] : bars)
            EXPECT_EQ(label->text(), QString::number(bar->value())) << label->objectName().toStdString();
    }
    EXPECT_EQ(window->cmdGO_OVERHEATING->text(), "Защита от перегрева");
}

TEST_F(LanguageTest, TheWiringTextsSocketPinsStandInOneColumnInEachLanguage) {
    // Each line is "device terminal<TAB>- socket pin": the socket's part starts at the same place
    // on every line, however wide the terminal's part is in the language.
    installLanguageFiles();
    openWindow();
    for (const char *language : {"RU Русский", "EN English"}) {
        SCOPED_TRACE(language);
        choose(window->lstTONGUE, window->lstTONGUE->findText(language));
        window->cmdAPPLY_TONGUE->click();
        auto *wiring = window->findChild<QLabel *>("labINSTRUCTION1");
        ASSERT_NE(wiring, nullptr);
        // Empty parts are dropped because a caption may begin with a line break.
        const QStringList lines = wiring->text().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        const QFontMetrics metrics(wiring->font());
        // The part before the tab is the terminal's. Its greatest width over the three lines is
        // where the search for the socket's part may begin.
        int widestTerminal = 0;
        for (const QString &line : lines)
            widestTerminal = std::max(widestTerminal, metrics.horizontalAdvance(line.section('\t', 0, 0)));
        // The first ink right of the widest terminal part, on each line of the picture.
        const QImage picture = wiring->grab().toImage();
        // The top right corner is taken as the background, so no text may reach that pixel.
        const int background = qGray(picture.pixel(picture.width() - 1, 0));
        QList<int> starts;
        for (int i = 0; i < lines.size(); ++i) {
            // Line i is looked for i line heights below the top of the label's contents, which
            // holds for text drawn from the top without blank lines between.
            const int top = wiring->contentsRect().top() + i * metrics.lineSpacing();
            // The picture's width stands for "no ink found". The scan stops short of the leftmost
            // ink found so far: after a hit at 120, later pixel rows are searched only up to 119.
            // The threshold of 96 grey levels skips the faint edges of smoothed letters.
            int start = picture.width();
            for (int y = top; y < top + metrics.lineSpacing() && y < picture.height(); ++y)
                for (int x = widestTerminal; x < start; ++x)
                    if (std::abs(qGray(picture.pixel(x, y)) - background) > 96)
                        start = x;
            starts.append(start);
        }
        // Without this check three lines with no ink at all would agree with each other and pass.
        EXPECT_LT(starts[0], picture.width());
        EXPECT_EQ(starts[1], starts[0]);
        EXPECT_EQ(starts[2], starts[0]);
    }
}

TEST_F(LanguageTest, AfterASwitchEveryTextIsInTheNewLanguageWithTheDevicesValuesKept) {
    // The device's values are shown (value texts such as "Есть" and every list's choice); a switch
    // to English leaves no Russian text, and a switch back shows exactly what was shown before.
    installLanguageFiles();
    // With the receiver's link off, the two connection labels show different words, so both "Есть"
    // and "Нет" are seen to change language.
    connectDevice({"--value", "RX LINK-STATUS=OFF"});
    openWindow();
    for (int row = 1; row <= IO::kParameterRows; ++row)
        ASSERT_TRUE(tickAndAwaitReply()) << "row " << row;
    // The reply to the last request is copied to the window by the tick after it, hence one more
    // tick without waiting.
    window->Timer_POLL_Timer();
    // These checks make sure the device's values have arrived; comparing snapshots of dashes and
    // empty lists would prove little.
    ASSERT_EQ(window->txtCONNECTION_RX->text(), "Нет");
    ASSERT_GE(window->lstPOC_RX->currentIndex(), 0);
    const QStringList russian = shownTexts(window.get());

    const QRegularExpression cyrillic("\\p{Cyrillic}");
    choose(window->lstTONGUE, window->lstTONGUE->findText("EN English"));
    window->cmdAPPLY_TONGUE->click();
    const QStringList english = shownTexts(window.get());
    // Comparing the filtered list with an empty one prints each text left in Russian when the test
    // fails.
    EXPECT_EQ(english.filter(cyrillic), QStringList());
    EXPECT_EQ(window->txtCONNECTION_RX->text(), "No");
    EXPECT_EQ(window->txtCONNECTION_TX->text(), "Yes");
    // An equal count shows that no text went blank in the switch.
    EXPECT_EQ(english.size(), russian.size());

    choose(window->lstTONGUE, window->lstTONGUE->findText("RU Русский"));
    window->cmdAPPLY_TONGUE->click();
    // The snapshot includes the choice of each value list, so this also proves that refilling the
    // lists kept their selections.
    EXPECT_EQ(shownTexts(window.get()), russian);
}

TEST_F(LanguageTest, TheCommandLinesLanguageWinsOverAChoiceInTheWindowAndTheListShowsIt) {
    // Russian chosen in the list and applied, as a user does: the window stays English, and the
    // list names English again rather than the choice that changed nothing.
    installLanguageFiles();
    writeSettings("Tongue=RU\r\n");
    // The settings say Russian, while the command line gives the code in quotes and small letters;
    // it still wins and is kept as "EN".
    openWindow({"/l:\"en\""});
    EXPECT_EQ(basMAIN::state().gTongue, "EN");
    EXPECT_EQ(window->lstTONGUE->currentText(), "EN English");
    EXPECT_EQ(window->cmdGO_SETTINGS->text(), "Settings");

    QComboBox *list = window->lstTONGUE;
    ChooseListEntry(list, "RU Русский");
    ASSERT_TRUE(window->cmdAPPLY_TONGUE->isVisible());
    ClickAt(window->cmdAPPLY_TONGUE, window->cmdAPPLY_TONGUE->rect().center());
    EXPECT_EQ(basMAIN::state().gTongue, "EN");
    EXPECT_EQ(window->cmdGO_SETTINGS->text(), "Settings");
    EXPECT_EQ(list->currentText(), "EN English");
    EXPECT_FALSE(window->cmdAPPLY_TONGUE->isVisible());
    // Choosing the language already in use offers nothing to apply.
    ChooseListEntry(list, "EN English");
    EXPECT_FALSE(window->cmdAPPLY_TONGUE->isVisible());
}

// A new account: no per-user settings folder yet, not even its base (~/.config).  The language a
// user chooses and applies is saved as the window closes, without a box, in folders made the
// user's alone, and the next start opens in it.
TEST_F(LanguageTest, OnANewAccountTheFirstSaveMakesThePerUserFolderForTheNextStart) {
    installLanguageFiles();
    // This folder is not created here, so the save has to make every level of the path itself.
    const QString home = temp.path() + "/new-home";
    AppFolders::setUserFolder(home + "/.config");
    // Stands before the window opens and records each box requested, so a message about a failed
    // save would be seen below.
    Forms::ScriptedDialogs dialogs;
    openWindow();
    ASSERT_EQ(basMAIN::state().gTongue, "RU");
    ChooseListEntry(window->lstTONGUE, "EN English");
    ClickAt(window->cmdAPPLY_TONGUE, window->cmdAPPLY_TONGUE->rect().center());
    ASSERT_EQ(window->cmdGO_SETTINGS->text(), "Settings");
    window->close();
    QStringList boxes;
    for (const Forms::DialogRequest &r : dialogs.requests())
        boxes << r.prompt;
    // Joined prompts put the text of an unexpected box into the failure message.
    EXPECT_EQ(boxes.join(" | "), QString());

    const QString settings = home + "/.config/Kestro/QLXx-3000HB/QLXx-3000HB.ini";
    EXPECT_TRUE(fileLines(settings).contains("Tongue=EN")) << settings.toStdString();
    // The empty entry is the home folder itself. The mask 07777 covers the special bits too, so
    // the mode must be exactly 0700: full access for the owner and none for group or others.
    for (const char *made : {"", "/.config", "/.config/Kestro", "/.config/Kestro/QLXx-3000HB"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(home + made).constData(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
    }

    // No language is given on the command line, so English can come only from the file just saved.
    openWindow();
    EXPECT_EQ(basMAIN::state().gTongue, "EN");
    EXPECT_EQ(window->cmdGO_SETTINGS->text(), "Settings");
}

TEST_F(LanguageTest, TheAboutBoxTakesTheLicenceAndTextsOfTheLanguage) {
    installLanguageFiles();
    for (const char *language : {"RU", "EN"}) {
        SCOPED_TRACE(language);
        writeSettings(QByteArray("Tongue=") + language + "\r\n");
        openWindow();
        QString caption, top, eula, body;
        // The About box is modal, so the click below returns only after it closes. This call must
        // be queued first: it runs inside the box's own event loop, copies the texts out while the
        // box exists, and then unloads it.
        QTimer::singleShot(0, [&] {
            frmABOUT *box = window->AboutForm();
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            top = box->labTOP->text();
            body = box->txtOTHER->toPlainText();
            eula = AboutBox::state().gEulaPath;
            box->Unload();
        });
        QTest::mouseClick(window->cmdABOUT, Qt::LeftButton);
        const bool english = QByteArray(language) == "EN";
        EXPECT_EQ(caption, english ? "About the program" : "Сведения о программе");
        EXPECT_EQ(top,
                  QString("%1 v%2.%3\n%4")
                      .arg(VersionInfo::current().productName)
                      .arg(VersionInfo::kMajor)
                      .arg(VersionInfo::kBuild)
                      .arg(VersionInfo::current().legalCopyright));
        // The English licence has no language suffix in its name; the Russian one ends in "_RU".
        EXPECT_EQ(eula,
                  programFolder +
                      (english ? "/Veltaro_QLXx-300HB_EULA.txt" : "/Veltaro_QLXx-300HB_EULA_RU.txt"));
        // Four blank-line breaks mean five paragraphs, in either language.
        EXPECT_EQ(body.count("\n\n"), 4) << body.toStdString();
        // The next pass writes other settings, which a window reads as it opens, so the old one
        // goes first.
        window.reset();
    }
}
