// The multiviewer as a user starts it (StartMultiviewer, as main() does) with the program folder as
// it ships (models, layouts, the English language file) and empty per-user folders: the catalogue's
// texts on the main window, the settings read-back of every shipped model on the simulator and
// against the fake device over a pseudo-terminal, the EDID manager and the KVM/USB dialog, the
// built-in and the English language, and pictures for a person to look at.
#include "multiviewer/frm_comm_setup.h"
#include "multiviewer/frm_kvm_setup.h"
#include "multiviewer/frm_preset_setup.h"
#include "multiviewer/frm_settings.h"
#include "multiviewer/frm_user_edid.h"
#include "multiviewer/frm_user_reso.h"
#include "multiviewer/frm_variant.h"
#include "multiviewer/language_template.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/tests/main_window_over_serial.h"

#include "common/bas_tongue.h"

#include "platform/grid.h"

#include "testkit/first_drawn_wait.h"
#include "testkit/qstring_printer.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"
#include "testkit/window_size_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <sys/stat.h>

namespace {

using MainTest::OnModal;

const QString kReadDone = QString::fromUtf8("Параметры считаны");
constexpr int kReadMs = 20000;

/// The program folder as the build ships it: the language files beside the models and layouts.
void shipLanguageFiles(const QString &programFolder) {
    QFile::remove(programFolder + QStringLiteral("/Veltaro Multiviewer_RU.lng")); // not shipped
    const QDir resources(QStringLiteral(VELTARO_SOURCE_DIR "/resources"));
    for (const QString &name :
         resources.entryList({QStringLiteral("Veltaro Multiviewer_*.lng")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(resources.filePath(name), programFolder + QLatin1Char('/') + name));
}

/// A place in the build tree for pictures a person looks at.
QString picturePath(const QString &name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

/// Saves a picture of the widget and returns it.
QImage savePicture(QWidget &widget, const QString &name) {
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(picturePath(name))) << name.toStdString();
    return image;
}

/// What the settings dialog and the EDID manager showed once their read-backs ended.
struct ReadBackSeen {
    QString settingsState;
    QString edidState;
    QString edidMode;
    QString kvmState;
    QString commState;
    QStringList emptyLists; // "dialog: list" of every shown list that shows no value
};

/// The lists the window shows that show no value, as "window: list".  The main window's preset
/// list is a command (choosing recalls a preset), not a value: it starts without a choice.
QStringList emptyLists(const QWidget &window) {
    QStringList names;
    for (const QComboBox *list : window.findChildren<QComboBox *>())
        if (list->isVisibleTo(&window) && list->currentText().trimmed().isEmpty() &&
            list->objectName() != u"lstPRESETS")
            names << window.objectName() + QStringLiteral(": ") + list->objectName();
    return names;
}

class ProgramStart : public MainTest::MainWindowOverSerial {
  protected:
    void SetUp() override {
        MainWindowOverSerial::SetUp();
        shipLanguageFiles(programFolder());
    }

    /// Opens the settings with the button as a user does, waits for its read-back, opens the EDID
    /// manager and waits for its read-back too, and the device link and KVM/USB dialogs where the
    /// model has them; notes every list left without a value, the main window's included.  With a
    /// picture name, saves a picture of the settings dialog as the read-back left it.
    ReadBackSeen readEverything(frmMAIN &f, const QString &picture = QString()) {
        ReadBackSeen seen;
        const auto edid = [&seen](frmUSEREDID &d) {
            (void)QTest::qWaitFor(
                [&] { return d.txtSTATE->text() == kReadDone && !d.txtEDID->text().isEmpty(); }, kReadMs);
            seen.edidState = d.txtSTATE->text();
            seen.edidMode = d.txtEDID->text();
            seen.emptyLists += emptyLists(d);
        };
        const auto kvm = [&seen](frmKVMSETUP &d) {
            (void)QTest::qWaitFor([&] { return d.labINFO->text() == kReadDone; }, kReadMs);
            seen.kvmState = d.labINFO->text();
            seen.emptyLists += emptyLists(d);
        };
        const auto comm = [&seen](frmCOMMSETUP &d) {
            (void)QTest::qWaitFor([&] { return d.labINFO->text() == kReadDone; }, kReadMs);
            seen.commState = d.labINFO->text();
            seen.emptyLists += emptyLists(d);
        };
        const auto settings = [&](frmSETTINGS &d) {
            (void)QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() == kReadDone; }, kReadMs);
            seen.settingsState = d.txtSTATE->toPlainText();
            seen.emptyLists += emptyLists(d);
            if (!picture.isEmpty())
                savePicture(d, picture);
            if (!d.cmdEDID->isEnabled())
                return;
            {
                OnModal<frmUSEREDID> manager(edid);
                d.cmdEDID->click();
            }
            if (d.cmdKVMSETUP->isVisibleTo(&d) && d.cmdKVMSETUP->isEnabled()) {
                OnModal<frmKVMSETUP> dialog(kvm);
                d.cmdKVMSETUP->click();
            }
            if (d.cmdCOMMSETUP->isVisibleTo(&d) && d.cmdCOMMSETUP->isEnabled()) {
                OnModal<frmCOMMSETUP> dialog(comm);
                d.cmdCOMMSETUP->click();
            }
        };
        OnModal<frmSETTINGS> dialog(settings);
        f.cmdSETTINGS->click();
        EXPECT_EQ(dialog.handled, 1);
        seen.emptyLists += emptyLists(f);
        return seen;
    }

    /// Whether the link and the poll came to rest within a read's time.
    static bool settled(frmMAIN &f) {
        return QTest::qWaitFor([&] { return IO::state().gLinkState == 0 && f.Poll.PollStep == 0; }, kReadMs);
    }

    /// The preset recalls the device received.
    QStringList recalls() const {
        QStringList lines = device.received();
        lines.removeIf(
            [](const QString &line) { return !line.startsWith(QStringLiteral("SET LOAD SCENE")); });
        return lines;
    }

    /// Over the serial link to the four-output device, shown: preset 2, named by the user,
    /// recalled from the list (preset 1 hidden, so that the list's places are not the presets'
    /// numbers).  The device's lines are forgotten once the window has read what it brought.
    frmMAIN *startWithPreset2Recalled() {
        writeSettings({"selectedmodel=VMV-44W",
                       "communicationtype=serial",
                       "comport=3",
                       "combaud=115200",
                       "usershowpresets=1",
                       "userallowfnpresets=1",
                       "userallowalterpresets=1",
                       "presetname=1,0,Old",
                       "presetname=2,1,WallA"});
        frmMAIN &f = startRunning();
        f.show();
        if (!QTest::qWaitForWindowExposed(&f) || !settled(f))
            return nullptr;
        ChooseListEntry(f.lstPRESETS, QStringLiteral("[F6] WallA"));
        if (!QTest::qWaitFor([&] { return recalls() == QStringList{"SET LOAD SCENE 2"}; }, kReadMs) ||
            !settled(f))
            return nullptr;
        device.clearReceived();
        return &f;
    }
};

TEST_F(ProgramStart, OnItsSimulatorTheMainWindowShowsTheCataloguesTexts) {
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    readBack();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.labOUT(k)->text(), QString::fromUtf8("Выход%1").arg(k + 1));
    EXPECT_EQ(f.txtCOMM->text(), QString::fromUtf8("Связь с прибором в норме"));
    EXPECT_EQ(f.cmdSETTINGS->text(), QString::fromUtf8("Настройка..."));

    const QImage picture = savePicture(f, QStringLiteral("multiviewer_main_ru.png"));
    // Output 1 is the current output: the red frame around its button and name.
    EXPECT_EQ(picture.pixelColor(f.red_box_output->mapTo(&f, QPoint(1, 1))), QColor(Qt::red));
    EXPECT_TRUE(f.red_box_output->geometry().contains(f.labOUT(0)->geometry()));
}

TEST_F(ProgramStart, OnAFreshSettingsFolderItsFirstDrawingIsItsFinalSize) {
    // On a laptop's screen: the offscreen platform's own is smaller than the window, which would
    // then scroll.
    if (!ScreenChild::On(QSize(1366, 768),
                         QStringLiteral("ProgramStart.OnAFreshSettingsFolderItsFirstDrawingIsItsFinalSize")))
        return;
    const WindowSizeWatch sizes;
    frmMAIN &f = start();
    ASSERT_TRUE(WaitUntilFirstDrawn(&f));
    EXPECT_FALSE(sizes.shownSize(&f).isEmpty());
    EXPECT_TRUE(sizes.laterSizes(&f).isEmpty()) << sizes.story(&f).toStdString();
}

class EveryModelOnTheSimulator : public ProgramStart, public ::testing::WithParamInterface<const char *> {};

TEST_P(EveryModelOnTheSimulator, ReadsItsSettingsAndLeavesNoShownListEmpty) {
    // The simulator answers as the model does: every value it reports is one of the model's own.
    writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(GetParam())});
    frmMAIN &f = start();
    readBack();
    const ReadBackSeen seen =
        readEverything(f, QStringLiteral("multiviewer_settings_read_%1.png").arg(QLatin1String(GetParam())));
    EXPECT_EQ(seen.settingsState, kReadDone);
    EXPECT_EQ(seen.edidState, kReadDone);
    EXPECT_TRUE(MAIN::CurrentModel().EDIDModes.contains(seen.edidMode)) << seen.edidMode.toStdString();
    EXPECT_EQ(seen.kvmState, MAIN::CurrentModel().KVMToHDBT != 0 ? kReadDone : QString());
    EXPECT_EQ(seen.commState, MAIN::CurrentModel().ComBauds.size() > 2 ? kReadDone : QString());
    EXPECT_EQ(seen.emptyLists, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Shipped,
                         EveryModelOnTheSimulator,
                         ::testing::Values("VMV-41", "VMV-44W", "VMV-42MK", "VMV-91K"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.remove(QLatin1Char('-')).toStdString();
                         });

TEST_F(ProgramStart, AgainstTheFakeDeviceOfEachModelEveryDialogReadsBackAValueForEachList) {
    const struct {
        const char *model;
        const char *edidMode; // the model's default
        bool kvm;
    } cases[] = {{"VMV-41", "4K60-2.0", false},
                 {"VMV-44W", "4K60-2.0", false},
                 {"VMV-42MK", "1080P-2CH", true},
                 {"VMV-91K", "1080P-2CH", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        QString error;
        const QStringList options{
            "--model", c.model, "--models", VELTARO_PROGRAM_DIR "/Veltaro_Multi_multi.ini"};
        ASSERT_TRUE(device.configure(options, error)) << error.toStdString();
        writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(c.model),
                       "communicationtype=serial",
                       "comport=3",
                       "combaud=115200"});
        frmMAIN &f = startRunning();
        const ReadBackSeen seen = readEverything(f);
        EXPECT_EQ(seen.settingsState, kReadDone);
        EXPECT_EQ(seen.edidState, kReadDone);
        EXPECT_EQ(seen.edidMode, QLatin1String(c.edidMode));
        EXPECT_EQ(seen.kvmState, c.kvm ? kReadDone : QString());
        EXPECT_EQ(seen.emptyLists, QStringList());
        form.reset();
    }
}

// A one-output device takes its settings without the output's number ("SET OUT RESO-USER ..."):
// the user resolution typed and applied is the one the settings read back and show.
TEST_F(ProgramStart, AgainstTheFakeOfAOneOutputModelTheUserResolutionAppliedIsShown) {
    // On a laptop's screen, where the settings show whole (the offscreen platform's own is smaller).
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral("ProgramStart.AgainstTheFakeOfAOneOutputModelTheUserResolutionAppliedIsShown")))
        return;
    QString error;
    ASSERT_TRUE(device.configure(
        {"--model", "VMV-41", "--models", VELTARO_PROGRAM_DIR "/Veltaro_Multi_multi.ini"}, error))
        << error.toStdString();
    writeSettings({"selectedmodel=VMV-41", "communicationtype=serial", "comport=3", "combaud=9600"});
    frmMAIN &f = startRunning();
    QString shown;
    const auto settings = [&](frmSETTINGS &d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() == kReadDone; }, kReadMs));
        const auto userResolution = [](frmUSERRESO &r) {
            ReplaceText(r.txtH, QStringLiteral("1600"));
            ReplaceText(r.txtV, QStringLiteral("900"));
            ClickAt(r.cmdAPPLY, r.cmdAPPLY->rect().center());
        };
        {
            OnModal<frmUSERRESO> dialog(userResolution);
            ClickAt(d.cmdUSERRESO, d.cmdUSERRESO->rect().center());
            EXPECT_EQ(dialog.handled, 1);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() != kReadDone; }, kReadMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() == kReadDone; }, kReadMs));
        shown = d.txtUSERRESO->text();
    };
    OnModal<frmSETTINGS> dialog(settings);
    ClickAt(f.cmdSETTINGS, f.cmdSETTINGS->rect().center());
    EXPECT_EQ(dialog.handled, 1);
    EXPECT_TRUE(device.received().contains("SET OUT RESO-USER 1600 900"));
    EXPECT_EQ(shown, "1600x900");
    EXPECT_EQ(MAIN::g().gUserResH, "1600");
    EXPECT_EQ(MAIN::g().gUserResV, "900");
}

// A one-output device reports its layout without an output number.  The window reads it after the
// start, after a layout is chosen and after each visit to the settings (a change of language
// there), and its badges show the inputs the device's windows hold, as they are at each moment
// (another controller may change them meanwhile), never the program's own defaults.
TEST_F(ProgramStart, AgainstTheFakeOfAOneOutputModelTheBadgesShowTheInputsItsWindowsHold) {
    QString error;
    ASSERT_TRUE(device.configure(
        {"--model", "VMV-41", "--models", VELTARO_PROGRAM_DIR "/Veltaro_Multi_multi.ini"}, error))
        << error.toStdString();
    device.setValue(QStringLiteral("MULTIVIEW"), QStringLiteral("4xWIN"));
    const auto route = [this](int window, int input) {
        device.setValue(QStringLiteral("WINDOW%1 IN").arg(window), QStringLiteral("HDMI%1").arg(input));
    };
    route(1, 3);
    route(2, 4);
    route(3, 2);
    route(4, 1);
    writeSettings({"selectedmodel=VMV-41", "communicationtype=serial", "comport=3", "combaud=9600"});
    frmMAIN &f = startRunning();
    const auto badges = [&f] {
        QStringList shown;
        for (int i = 0; i <= 3; ++i) {
            if (!f.labNUM(i)->isHidden())
                shown << f.labNUM(i)->text();
        }
        return shown;
    };
    const auto shows = [&](const char *layout, const QStringList &inputs) {
        const bool shown = QTest::qWaitFor(
            [&] { return WindowState::g().gCurLayout == layoutIndex(layout) && badges() == inputs; },
            kReadMs);
        return shown ? testing::AssertionSuccess()
                     : testing::AssertionFailure() << "layout " << WindowState::g().gCurLayout << ", badges "
                                                   << badges().join(u' ').toStdString();
    };
    EXPECT_TRUE(shows("4-1", {"3", "4", "2", "1"}));
    EXPECT_TRUE(device.received().contains("GET MULTIVIEW-SYNC"));

    // The slot "W": picture in picture, read back in the inputs the device then shows.
    route(2, 1);
    ClickAt(f.cmdLAYOUT(1), f.cmdLAYOUT(1)->rect().center());
    EXPECT_TRUE(shows("2-8-M", {"3", "1"}));

    // The settings put the device in full screen for their read-back.
    for (const auto &[language, input, caption] :
         {std::tuple{"EN English", 2, "Settings..."}, std::tuple{"RU Русский", 4, "Настройка..."}}) {
        SCOPED_TRACE(language);
        route(1, input);
        OnModal<frmSETTINGS> dialog([entry = QString::fromUtf8(language)](frmSETTINGS &d) {
            const QString done = basTONGUE::gMSG(12); // "Параметры считаны", in the language in force
            ASSERT_TRUE(QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() == done; }, kReadMs));
            ChooseListEntry(d.lstTONGUE, entry);
            ClickAt(d.cmdAPPLY_TONGUE, d.cmdAPPLY_TONGUE->rect().center());
        });
        ClickAt(f.cmdSETTINGS, f.cmdSETTINGS->rect().center());
        ASSERT_EQ(dialog.handled, 1);
        EXPECT_EQ(f.cmdSETTINGS->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(shows("1-1", {QString::number(input)}));
    }
}

TEST_F(ProgramStart, TheBuiltInLanguageShowsTheRussianDescriptionAndLayoutNames) {
    // The language in use has no file: its texts are the program's own.
    QFile::remove(programFolder() + QStringLiteral("/Veltaro Multiviewer_RU.lng"));
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN &f = start();
    EXPECT_EQ(MAIN::g().gTongue, "RU");
    EXPECT_EQ(MAIN::g().gTongueIndex, 0);
    frmSETTINGS settings(&f);
    settings.Show();
    settings.Timer_POLL->stop();
    EXPECT_EQ(settings.txtINFO->toPlainText(),
              QString::fromUtf8(
                  "Мультивьювер-матрица 4x4 с видеостеной до 2x2 и поворотом выходов, выходы 3 и 4 HDBaseT"));
    savePicture(settings, QStringLiteral("multiviewer_settings_ru.png"));

    frmVARIANT chooser(&f);
    chooser.Show();
    int named = 0;
    for (int row = 1; row < chooser.gridLAYOUTS->Rows(); ++row) {
        if (chooser.gridLAYOUTS->RowHeight(row) > 0) {
            EXPECT_FALSE(chooser.gridLAYOUTS->TextMatrix(row, 2).isEmpty()) << row;
            ++named;
        }
    }
    EXPECT_GT(named, 0);
}

TEST_F(ProgramStart, TheShippedEnglishFileTranslatesTheWindowsAndTheDescription) {
    writeSettings({"selectedmodel=VMV-44W", "Tongue=EN"});
    frmMAIN &f = start();
    readBack();
    EXPECT_EQ(MAIN::g().gTongue, "EN");
    EXPECT_EQ(f.cmdSETTINGS->text(), "Settings...");
    EXPECT_EQ(f.labOUT(0)->text(), "Output1");
    EXPECT_EQ(f.txtCOMM->text(), "Link to the device OK");
    savePicture(f, QStringLiteral("multiviewer_main_en.png"));

    frmSETTINGS settings(&f);
    settings.Show();
    settings.Timer_POLL->stop();
    EXPECT_EQ(
        settings.txtINFO->toPlainText(),
        "4x4 multiviewer matrix with video walls up to 2x2 and output rotation, outputs 3 and 4 HDBaseT");
    EXPECT_EQ(settings.cmdEDID->text(), "Set up EDID...");
    savePicture(settings, QStringLiteral("multiviewer_settings_en.png"));
}

// Each shipped model's description stands whole in its box of the settings, in each shipped
// language: its last line ends inside the box, with nothing to scroll.
TEST_F(ProgramStart, EveryModelsDescriptionShowsWholeInTheSettings) {
    for (const char *language : {"RU", "EN"}) {
        for (const char *name : {"VMV-41", "VMV-44W", "VMV-42MK", "VMV-91K"}) {
            SCOPED_TRACE(std::string(language) + " " + name);
            writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(name),
                           QStringLiteral("tongue=") + QLatin1String(language)});
            frmMAIN &f = start();
            ASSERT_EQ(MAIN::g().gTongue, QLatin1String(language));
            auto settings = std::make_unique<frmSETTINGS>(&f);
            settings->Show();
            settings->Timer_POLL->stop();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.get()));
            QPlainTextEdit *info = settings->txtINFO;
            ASSERT_FALSE(info->toPlainText().isEmpty());
            QTextCursor end(info->document());
            end.movePosition(QTextCursor::End);
            const QRect last = info->cursorRect(end);
            EXPECT_LE(last.bottom(), info->viewport()->height() - 1);
            EXPECT_EQ(info->verticalScrollBar()->maximum(), 0);
            EXPECT_FALSE(info->horizontalScrollBar()->isVisible());
            settings.reset();
            form.reset();
        }
    }
}

TEST_F(ProgramStart, TheSwapHintSpeaksTheInterfacesLanguageAndFollowsItsChange) {
    // Started in English: the four-window layout drawn with its slot button, window 4 chosen with a
    // click on it and given input 4, which offers the swap with window 1 (input 1); then the same
    // after each change of the language in the settings, as a user changes it there.
    writeSettings({"selectedmodel=VMV-41", "Tongue=EN"});
    frmMAIN &f = start();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    readBack();
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    const auto swapHint = [&] {
        click(f.cmdLAYOUT(3)); // R: four windows
        readBack();
        ClickAt(f.boxWIN(3), QPoint(5, 5));
        click(f.cmdSRC(3));
        EXPECT_EQ(WindowState::g().gCurWindow, 4);
        return f.labSRC(100)->isVisible() ? f.labSRC(100)->text() : QStringLiteral("(no hint)");
    };
    EXPECT_EQ(swapHint(), "Swap with window 1 (1<>4)");

    for (const auto &[language, hint] : {std::pair{"RU Русский", "Обмен с окном 1 (1<>4)"},
                                         std::pair{"EN English", "Swap with window 1 (1<>4)"}}) {
        SCOPED_TRACE(language);
        OnModal<frmSETTINGS> dialog([&click, entry = QString::fromUtf8(language)](frmSETTINGS &d) {
            ChooseListEntry(d.lstTONGUE, entry);
            click(d.cmdAPPLY_TONGUE);
        });
        click(f.cmdSETTINGS);
        ASSERT_EQ(dialog.handled, 1);
        f.Timer_POLL->stop(); // the ticks are given by hand again
        EXPECT_EQ(swapHint(), QString::fromUtf8(hint));
    }
}

TEST_F(ProgramStart, APresetRecalledStaysShownThroughAChangeOfLanguageAndNothingIsSentForIt) {
    // Preset 2 recalled from the list, then English chosen and applied in the settings.  The list,
    // filled anew in English, still shows the preset recalled, and the device gets no command for
    // it.  On a laptop's screen, where the window shows whole.
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral(
                "ProgramStart.APresetRecalledStaysShownThroughAChangeOfLanguageAndNothingIsSentForIt")))
        return;
    frmMAIN *started = startWithPreset2Recalled();
    ASSERT_NE(started, nullptr);
    frmMAIN &f = *started;

    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    OnModal<frmSETTINGS> dialog([&click](frmSETTINGS &d) {
        ChooseListEntry(d.lstTONGUE, QStringLiteral("EN English"));
        click(d.cmdAPPLY_TONGUE);
    });
    click(f.cmdSETTINGS);
    ASSERT_EQ(dialog.handled, 1);
    EXPECT_EQ(f.cmdSETTINGS->text(), "Settings...");
    EXPECT_NE(f.lstPRESETS->findText(QStringLiteral("[F7] Preset 3")), -1) << "the list in English";
    EXPECT_EQ(f.lstPRESETS->currentText(), "[F6] WallA");
    ASSERT_TRUE(settled(f));
    // The settings put the output in full screen for their read-back; no preset is recalled.
    EXPECT_EQ(recalls(), QStringList());
}

TEST_F(ProgramStart, AfterThePresetDialogTheListShowsThePresetTheDeviceRecalledLast) {
    // Preset 2 recalled from the list; in the presets dialog preset 1, hidden until then, is made
    // active, so that an entry comes before it: the list still shows preset 2 and nothing is sent.
    // Then preset 3 recalled in the dialog: the list shows preset 3.
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral("ProgramStart.AfterThePresetDialogTheListShowsThePresetTheDeviceRecalledLast")))
        return;
    frmMAIN *started = startWithPreset2Recalled();
    ASSERT_NE(started, nullptr);
    frmMAIN &f = *started;

    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    const auto inPresetDialog = [&](int row, const std::function<QWidget *(frmPRESETSETUP &)> &button) {
        OnModal<frmPRESETSETUP> dialog([&](frmPRESETSETUP &d) {
            QListWidget *list = d.lstPRESETS;
            ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
            // Near the left edge, where an option's mark is: beyond its words it takes no click.
            QWidget *chosen = button(d);
            ClickAt(chosen, QPoint(8, chosen->height() / 2));
            click(d.cmdOK);
        });
        click(f.cmdPRESETS);
        return dialog.handled == 1;
    };
    ASSERT_TRUE(inPresetDialog(0, [](frmPRESETSETUP &d) { return d.selACTIVE; }));
    EXPECT_EQ(f.lstPRESETS->itemText(0), "[F5] Old");
    EXPECT_EQ(f.lstPRESETS->currentText(), "[F6] WallA");
    ASSERT_TRUE(settled(f));
    EXPECT_EQ(recalls(), QStringList());

    ASSERT_TRUE(inPresetDialog(2, [](frmPRESETSETUP &d) { return d.cmdLOAD; }));
    EXPECT_EQ(f.lstPRESETS->currentText(), QString::fromUtf8("[F7] Пресет 3"));
    ASSERT_TRUE(settled(f));
    EXPECT_EQ(recalls(), QStringList{"SET LOAD SCENE 3"});
}

TEST_F(ProgramStart, UnderTheCommandLinesLanguageTheSettingsListNamesTheLanguageInForce) {
    // Started with /l:EN over a stored Russian: Russian chosen and applied in the settings leaves
    // every window English, and the settings opened again name English, not the choice.
    writeSettings({"selectedmodel=VMV-41", "Tongue=RU"});
    frmMAIN &f = start({QStringLiteral("/s"), QStringLiteral("/l:EN")});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    QString listed, done;
    const auto settings = [&](const std::function<void(frmSETTINGS &)> &handler) {
        OnModal<frmSETTINGS> dialog(handler);
        click(f.cmdSETTINGS);
        ASSERT_EQ(dialog.handled, 1);
    };
    settings([&](frmSETTINGS &d) {
        ChooseListEntry(d.lstTONGUE, QString::fromUtf8("RU Русский"));
        click(d.cmdAPPLY_TONGUE);
    });
    EXPECT_EQ(MAIN::g().gTongue, "EN");
    EXPECT_EQ(f.cmdSETTINGS->text(), "Settings...");
    settings([&](frmSETTINGS &d) {
        listed = d.lstTONGUE->currentText();
        done = d.cmdDONE->text();
    });
    EXPECT_EQ(listed, "EN English");
    EXPECT_EQ(done, "Done");
}

TEST_F(ProgramStart, AWheelNotchOverAnUnchosenListOfTheSettingsScrollsThemAndChangesNothing) {
    // On a netbook's screen the settings of the nine-input model are taller than the screen: they
    // scroll.  A notch over a closed list the user has not chosen scrolls them, and the list keeps
    // what it shows: the parameter's value, and the input whose parameters are read.  Once the
    // user chose in the list, a notch over it changes it.
    if (!ScreenChild::On(
            QSize(1024, 600),
            QStringLiteral(
                "ProgramStart.AWheelNotchOverAnUnchosenListOfTheSettingsScrollsThemAndChangesNothing")))
        return;
    QString error;
    ASSERT_TRUE(device.configure(
        {"--model", "VMV-91K", "--models", VELTARO_PROGRAM_DIR "/Veltaro_Multi_multi.ini"}, error))
        << error.toStdString();
    writeSettings({"selectedmodel=VMV-91K", "communicationtype=serial", "comport=3", "combaud=115200"});
    frmMAIN &f = startRunning();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    OnModal<frmSETTINGS> dialog([&](frmSETTINGS &d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() == kReadDone; }, kReadMs));
        auto *area = d.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(area, nullptr) << "the settings scroll";
        QScrollBar *bar = area->verticalScrollBar();
        for (QComboBox *list : {d.lstVKA, d.lstINPUTS}) {
            SCOPED_TRACE(list->objectName().toStdString());
            area->ensureWidgetVisible(list);
            ASSERT_FALSE(list->hasFocus());
            const QString shown = list->currentText();
            const int scrolled = bar->value();
            sent();
            TurnWheel(list, list->rect().center(), scrolled < bar->maximum() ? 1 : -1);
            EXPECT_EQ(list->currentText(), shown);
            EXPECT_NE(bar->value(), scrolled) << "the settings scrolled";
            EXPECT_EQ(sent(), QStringList()) << "nothing sent";
            EXPECT_EQ(d.txtSTATE->toPlainText(), kReadDone);
        }

        area->ensureWidgetVisible(d.lstVKA);
        ChooseListEntry(d.lstVKA, d.lstVKA->itemText(0));
        TurnWheel(d.lstVKA, d.lstVKA->rect().center(), 1);
        EXPECT_EQ(d.lstVKA->currentIndex(), 1) << "the chosen list takes the notch";
    });
    ClickAt(f.cmdSETTINGS, f.cmdSETTINGS->rect().center());
    ASSERT_EQ(dialog.handled, 1);
}

TEST_F(ProgramStart, TheSettingsFirstFocusTakesTheWheelOnlyOnceTheUserChoseIt) {
    // On a laptop's screen, where they fit, the settings open with the keyboard on the language
    // list, which the user never chose: a notch over it keeps the language.  Reached with the
    // keyboard (Tab away and Shift+Tab back), or clicked in the settings opened again, the list
    // takes the notch.
    if (!ScreenChild::On(
            QSize(1366, 768),
            QStringLiteral("ProgramStart.TheSettingsFirstFocusTakesTheWheelOnlyOnceTheUserChoseIt")))
        return;
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start({QStringLiteral("/s")});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QString russian = QString::fromUtf8("RU Русский");
    QStringList shown;
    const auto notch = [&shown](QComboBox *list) {
        TurnWheel(list, list->rect().center(), -1); // away from the user: up the list, to English
        shown << list->currentText();
    };
    const auto settings = [&f](const std::function<void(frmSETTINGS &)> &handler) {
        OnModal<frmSETTINGS> dialog([&handler](frmSETTINGS &d) {
            ASSERT_TRUE(QTest::qWaitFor([&d] { return d.isAncestorOf(QApplication::focusWidget()); }));
            ASSERT_EQ(QApplication::focusWidget(), d.lstTONGUE) << "the settings' first focus";
            handler(d);
        });
        ClickAt(f.cmdSETTINGS, f.cmdSETTINGS->rect().center());
        ASSERT_EQ(dialog.handled, 1);
    };
    settings([&](frmSETTINGS &d) {
        shown << d.lstTONGUE->currentText();
        notch(d.lstTONGUE);
        TypeKey(Qt::Key_Tab);
        TypeKey(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), d.lstTONGUE);
        notch(d.lstTONGUE);
    });
    settings([&](frmSETTINGS &d) {
        notch(d.lstTONGUE);
        ChooseListEntry(d.lstTONGUE, russian);
        notch(d.lstTONGUE);
    });
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
              QStringList({russian, russian, "EN English", "EN English", "EN English"})
                  .join(QStringLiteral(" | "))
                  .toStdString());
}

TEST_F(ProgramStart, EnterAfterTypingAnInputsNameKeepsTheSettingsOpen) {
    // The name typed into its box and ended with Enter, as a user ends a text: the settings stay
    // open with the name, and no button of theirs is pressed.
    writeSettings({"selectedmodel=VMV-41"});
    frmMAIN &f = start({QStringLiteral("/s")});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    bool openAfterEnter = false;
    OnModal<frmSETTINGS> dialog([&](frmSETTINGS &d) {
        ClickAt(d.txtINPUT, d.txtINPUT->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), d.txtINPUT);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Camera"));
        TypeKey(Qt::Key_Return);
        openAfterEnter = d.isVisible();
    });
    ClickAt(f.cmdSETTINGS, f.cmdSETTINGS->rect().center());
    ASSERT_EQ(dialog.handled, 1);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(MAIN::GetInputName(1, 0), "Camera");
}

TEST_F(ProgramStart, EachShippedLanguageNamesTheDialogsAndTheirCloseButtonsInItsOwnWords) {
    // The close button of a dialog is "Выход" in its sense of exit, never the output; in Russian no
    // dialog title and no microphone label is left in English.
    const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    for (const char *code : {"RU", "EN"}) {
        SCOPED_TRACE(code);
        writeSettings({"selectedmodel=VMV-42MK"});
        frmMAIN &f = start({QStringLiteral("/s"), QStringLiteral("/l:") + QLatin1String(code)});
        const bool russian = QLatin1String(code) == u"RU";
        for (const QLabel *label : {f.labMIC, f.labDUCKING})
            EXPECT_EQ(label->text().contains(cyrillic), russian) << label->text().toStdString();
        int closeButtons = 0;
        for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms()) {
            const std::unique_ptr<Forms::Form> dialog = build(&f);
            dialog->Load();
            if (russian) {
                EXPECT_TRUE(dialog->Caption().contains(cyrillic)) << dialog->Caption().toStdString();
            }
            if (const auto *close = dialog->findChild<QAbstractButton *>(QStringLiteral("cmdOK"))) {
                ++closeButtons;
                EXPECT_EQ(close->text(), russian ? QString::fromUtf8("Выход") : QStringLiteral("Close"))
                    << dialog->Name().toStdString();
            }
            dialog->Unload();
        }
        EXPECT_EQ(closeButtons, 7);
        form.reset();
    }
}

TEST_F(ProgramStart, QtsOwnButtonsSpeakTheProgramsLanguage) {
    // A message box's standard buttons and the file chooser are Qt's: they follow the language.
    for (const auto &[code, cancel] :
         {std::pair{"RU", "Отмена"}, std::pair{"EN", "Cancel"}, std::pair{"RU", "Отмена"}}) {
        writeSettings({"selectedmodel=VMV-41"});
        start({QStringLiteral("/s"), QStringLiteral("/l:") + QLatin1String(code)});
        QMessageBox box;
        EXPECT_EQ(box.addButton(QMessageBox::Cancel)->text(), QString::fromUtf8(cancel)) << code;
        form.reset();
    }
}

// A new account: no per-user settings folder yet, not even its base (~/.config).  The language a
// user chooses in the settings is saved as the window closes, without a box, in folders made the
// user's alone, and the next start opens in it.
TEST_F(ProgramStart, OnANewAccountTheFirstSaveMakesThePerUserFolderForTheNextStart) {
    const QString home = m_folder.path() + QStringLiteral("/new-home");
    AppFolders::setUserFolder(home + QStringLiteral("/.config"));
    const auto startOwn = [this]() -> frmMAIN & {
        form.reset();
        form = StartMultiviewer({QStringLiteral("/s"), QStringLiteral("/p:") + logPath()});
        form->Timer_POLL->stop();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    };
    const auto click = [](QWidget *control) { ClickAt(control, control->rect().center()); };
    frmMAIN &first = startOwn();
    ASSERT_EQ(first.cmdSETTINGS->text(), QString::fromUtf8("Настройка..."));
    OnModal<frmSETTINGS> dialog([&click](frmSETTINGS &d) {
        ChooseListEntry(d.lstTONGUE, QStringLiteral("EN English"));
        click(d.cmdAPPLY_TONGUE);
    });
    click(first.cmdSETTINGS);
    ASSERT_EQ(dialog.handled, 1);
    first.close();
    QStringList boxes;
    for (const Forms::DialogRequest &r : dialogs.requests())
        boxes << r.prompt;
    EXPECT_EQ(boxes.join(" | "), QString());

    const QString settings = home + QStringLiteral("/.config/Kestro/Multiviewer/Veltaro_Multi.ini");
    EXPECT_TRUE(MainTest::readFile(settings).contains("\r\nTongue=EN\r\n")) << settings.toStdString();
    for (const char *made : {"", "/.config", "/.config/Kestro", "/.config/Kestro/Multiviewer"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(home + QLatin1String(made)).constData(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
    }

    frmMAIN &next = startOwn();
    EXPECT_EQ(MAIN::g().gTongue, "EN");
    EXPECT_EQ(next.cmdSETTINGS->text(), "Settings...");
}

} // namespace
