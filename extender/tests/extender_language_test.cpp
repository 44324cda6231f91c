// The extender's language template: written with the extender's layout and default messages,
// it reads back into the same texts and the Tags that tie Apply buttons to parameters.
#include "extender/bas_main.h"

#include "common/bas_tongue.h"
#include "common/common_state.h"
#include "extender/io.h"
#include "platform/app_folders.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "platform/version_info.h"
#include "testkit/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A window with one control of each kind the extender's template treats differently.
class frmTEST : public Forms::Form {
  public:
    // The order of the add() calls is the order of the entries in the template, so a control moved
    // here must move in expectedTemplate() too.
    frmTEST() : Form("frmTEST") {
        setCaption("Окно");
        labWIRING = add<QLabel>("labWIRING", {120, 120, 3000, 600});
        labWIRING->setText("Первая строка\nвторая строка");
        // The bar in this text is the same character that the template uses for a line break, so
        // the text does not survive the round trip: "a|b" comes back as two lines.
        labPIPE = add<QLabel>("labPIPE", {120, 800, 3000, 255});
        labPIPE->setText("a|b");
        labVALUE = add<QLabel>("labVALUE", {120, 1100, 3000, 255});
        labVALUE->setText("-");
        labVALUE->setToolTip("Значение");
        labHIDDEN = add<QLabel>("labHIDDEN", {120, 1400, 3000, 255});
        labHIDDEN->setText("Не переводится");
        // The Tag "empty" keeps a control out of the template, although it has a caption.
        Forms::setTag(labHIDDEN, "empty");
        // With neither caption nor tooltip there is nothing to translate, and the label gets no
        // entry.
        labBLANK = add<QLabel>("labBLANK", {120, 1700, 3000, 255});
        cmdVOLUME = add<QPushButton>("cmdVOLUME", {120, 2000, 400, 400});
        cmdVOLUME->setToolTip("Громкость");
        const char *tags[] = {"PREDEFINE-EDID", "HDBTPOC RX"};
        for (int i = 0; i < 2; ++i) {
            add(cmdAPPLY, i, {600 + 1200 * i, 2000, 1100, 400})->setText("Применить");
            cmdAPPLY(i)->setToolTip("Отправить в прибор");
            Forms::setTag(cmdAPPLY(i), tags[i]);
        }
        imgLOGO = add<QLabel>(Forms::ControlKind::Image, "imgLOGO", {120, 2600, 500, 500});
        imgLOGO->setToolTip("О программе");
        picLED = add<Forms::PictureBox>("picLED", {700, 2600, 200, 200});
        // The list is left out of the template even though it has both a tooltip and a Tag; among
        // these controls, only the Apply buttons have their Tag written.
        lstEDID = add<QListWidget>("lstEDID", {1000, 2600, 2000, 300});
        lstEDID->setToolTip("EDID");
        Forms::setTag(lstEDID, "PREDEFINE-EDID");
    }

    QLabel *labWIRING;
    QLabel *labPIPE;
    QLabel *labVALUE;
    QLabel *labHIDDEN;
    QLabel *labBLANK;
    QPushButton *cmdVOLUME;
    // The initializer runs before the constructor body, so the array has its name by the time
    // add() fills it.
    Forms::ControlArray<QPushButton> cmdAPPLY{"cmdAPPLY"};
    QLabel *imgLOGO;
    Forms::PictureBox *picLED;
    QListWidget *lstEDID;
};

// The program folder is the temporary folder itself: EndTemplate's file ends up there, and
// ListLanguages finds the translated copy in the same place.
class ExtenderLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        AppFolders::setUserFolder(temp.path() + "/user");
        AppFolders::setProgramFolder(temp.path());
        ResetCommonState();
        IO::ResetState();
        basMAIN::ResetState();
        basMAIN::InitProgram();
        // Counts the call that would otherwise end the program. It is set after the resets and
        // InitProgram, so that they cannot replace it.
        basTONGUE::state().settings.endProgram = [this] { ++ended; };
    }
    void TearDown() override {
        AppFolders::setUserFolder(QString());
        AppFolders::setProgramFolder(QString());
    }

    QTemporaryDir temp;
    int ended = 0;
};

// Builds the whole expected file without its byte order mark. A line break inside a caption is
// written as a bar, and an element of a control array as its name, a blank and its index. The
// message captions come from DefaultMessage(), so a changed default text needs no change here.
QString expectedTemplate() {
    QStringList lines = {
        QString(";Veltaro QLXx-300HB v%1.%2.%3 language file")
            .arg(VersionInfo::kMajor)
            .arg(VersionInfo::kMinor)
            .arg(VersionInfo::kBuild),
        "Language=",
        "",
        QString(38, u'_'),
        "Chapter=frmTEST",
        "Caption=Окно",
        "",
        "",
        "Name=labWIRING",
        "Caption=Первая строка|вторая строка",
        "",
        "Name=labPIPE",
        "Caption=a|b",
        "",
        "Name=labVALUE",
        "Caption=-",
        "Tooltip=Значение",
        "",
        "Name=cmdVOLUME",
        "Tooltip=Громкость",
        "",
        "Name=cmdAPPLY 0",
        "Caption=Применить",
        "Tooltip=Отправить в прибор",
        "Tag=PREDEFINE-EDID",
        "",
        "Name=cmdAPPLY 1",
        "Caption=Применить",
        "Tooltip=Отправить в прибор",
        "Tag=HDBTPOC RX",
        "",
        "Name=imgLOGO",
        "Tooltip=О программе",
        "",
        QString(38, u'_'),
        ";Miscellaneous",
        "",
    };
    // 28..30 have no default and are left out.
    for (qint32 n : {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                     20, 21, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})
        lines << QString("Message=MSG(%1)").arg(n) << "Caption=" + basMAIN::DefaultMessage(n);
    lines << ""
          << ";EOF";
    // join() puts CR LF only between lines; the last line needs its own.
    return lines.join("\r\n") + "\r\n";
}

} // namespace

TEST_F(ExtenderLanguage, TheTemplateHoldsTheWindowAndTheDefaultMessages) {
    frmTEST form;
    // The three calls belong together in this order: the form is exported between begin and end,
    // and the end also asks the program to stop, once.
    basTONGUE::BeginTemplate();
    basTONGUE::ExportForm(&form);
    basTONGUE::EndTemplate();
    EXPECT_EQ(ended, 1);

    // The template has no language code yet, so nothing stands between the underscore and the
    // extension.
    QFile file(temp.path() + "/Veltaro_QLXx-300HB_.lng");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte order mark checked just above.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), expectedTemplate());
}

TEST_F(ExtenderLanguage, ATranslatedTemplateReadsBackIntoTheWindow) {
    {
        // The block destroys this form before the second one is made, so that the file alone
        // carries the texts over.
        frmTEST original;
        basTONGUE::BeginTemplate();
        basTONGUE::ExportForm(&original);
        basTONGUE::EndTemplate();
    }
    QFile source(temp.path() + "/Veltaro_QLXx-300HB_.lng");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray translated = source.readAll();
    // Does the translator's work on the raw bytes. The line end is part of the pattern, so only a
    // Language line that is still empty matches.
    translated.replace("Language=\r\n", "Language=Test\r\n");
    translated.replace("Tag=HDBTPOC RX", "Tag=HDBTPOC TX");
    translated.replace("Caption=Связь в норме", "Caption=Link|up");
    QFile target(temp.path() + "/Veltaro_QLXx-300HB_xx.lng");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(translated);
    // Closing flushes the file, which ListLanguages and LoadLanguage are about to read.
    target.close();

    basTONGUE::ListLanguages();
    // The lower-case "xx" of the file name is listed as "XX". The untranslated template lies in
    // the same folder but adds no entry of its own beside the one empty code.
    EXPECT_EQ(basTONGUE::state().gTongueCodes, (QStringList{"", "XX"}));
    basTONGUE::LoadLanguage("XX");
    basMAIN::InitMessages();
    EXPECT_EQ(basTONGUE::gMSG(2), "Link\r\nup");
    // A message that was not edited must come back exactly as it was exported.
    EXPECT_EQ(basTONGUE::gMSG(27), basMAIN::DefaultMessage(27));

    frmTEST window;
    // A new form already holds the right texts, so they are overwritten first; otherwise the
    // checks would pass even if ApplyToForm did nothing.
    window.labWIRING->setText("x");
    window.labPIPE->setText("x");
    window.cmdVOLUME->setToolTip("x");
    basTONGUE::ApplyToForm(&window);
    const auto caption = [&](const QString &name, int index = Forms::kNoIndex) {
        return window.findControl(name, index)->Caption();
    };
    // The label was exported with a plain LF; it went through the file as a bar and returns as CR
    // LF.
    EXPECT_EQ(caption("labWIRING"), "Первая строка\r\nвторая строка");
    EXPECT_EQ(caption("labPIPE"), "a\r\nb");
    EXPECT_EQ(window.cmdVOLUME->toolTip(), "Громкость");
    EXPECT_EQ(Forms::Tag(window.cmdAPPLY(0)), "PREDEFINE-EDID");
    // The language file's Tag line now ties the second Apply button to the transmitter.
    EXPECT_EQ(Forms::Tag(window.cmdAPPLY(1)), "HDBTPOC TX");
}
