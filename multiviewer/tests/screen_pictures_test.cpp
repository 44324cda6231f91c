// Pictures of every window of the multiviewer as a user meets it, for a person to look at: every
// shipped device model, in Russian and in English, on a laptop's screen (1366 x 768) and on a
// larger one (1600 x 1000).  Each window is shown on the simulator and its device read-back runs to
// its end before the picture is taken; a window is checked to lie inside the screen and to show its
// texts, and every entry of its lists, whole (testkit/fit_check.h).  The pictures go into the build tree:
// pictures/multiviewer-<width>x<height>/<language>_<model>_<window>.png.
#include "multiviewer/frm_comm_setup.h"
#include "multiviewer/frm_kvm_setup.h"
#include "multiviewer/frm_settings.h"
#include "multiviewer/frm_user_edid.h"
#include "multiviewer/frm_vw_setup.h"
#include "multiviewer/language_template.h"
#include "multiviewer/tests/fit_exceptions.h"
#include "multiviewer/tests/frm_main_test_support.h"

#include "testkit/fit_check.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using MainTest::MainWindow;

// Runs a dialog's poll handler until its read-back is over (idle again); a read-back that has not
// ended by the deadline fails the test, since the picture would show a window still reading.
template <class Dialog, class Step> void readBack(Dialog &dialog, void (Dialog::*handler)(), Step step) {
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    do
        (dialog.*handler)();
    while (step(dialog) != 0 && !deadline.hasExpired());
    if (step(dialog) != 0)
        ADD_FAILURE() << dialog.objectName().toStdString() << ": the read-back of "
                      << MAIN::CurrentModel().Name.toStdString() << " has not ended within 20 s";
}

// Lets the dialog's read-back finish, each poll answered by the simulator within its tick.
void settle(Forms::Form &dialog) {
    if (auto *settings = dynamic_cast<frmSETTINGS *>(&dialog)) {
        settings->Timer_POLL->stop();
        readBack(
            *settings, &frmSETTINGS::Timer_POLL_Timer, [](frmSETTINGS &d) { return d.ReadBack.ReadStep; });
    } else if (auto *kvm = dynamic_cast<frmKVMSETUP *>(&dialog)) {
        kvm->TimerPOLL->stop();
        readBack(*kvm, &frmKVMSETUP::TimerPOLL_Timer, [](frmKVMSETUP &d) { return d.ReadStep; });
    } else if (auto *edid = dynamic_cast<frmUSEREDID *>(&dialog)) {
        edid->Timer_POLL->stop();
        readBack(*edid, &frmUSEREDID::Timer_POLL_Timer, [](frmUSEREDID &d) { return d.ReadStep; });
    } else if (auto *comm = dynamic_cast<frmCOMMSETUP *>(&dialog)) {
        comm->TimerPOLL->stop();
        readBack(
            *comm, &frmCOMMSETUP::TimerPOLL_Timer, [](frmCOMMSETUP &d) { return d.NetShown == 0 ? 1 : 0; });
    } else if (auto *wall = dynamic_cast<frmVWSETUP *>(&dialog)) {
        wall->TimerPOLL->stop();
        readBack(*wall, &frmVWSETUP::TimerPOLL_Timer, [](frmVWSETUP &d) { return d.PollStep; });
        // The field is drawn a second after the read.
        if (wall->TimerREDRAW->isActive())
            wall->TimerREDRAW_Timer();
    }
    QCoreApplication::processEvents();
}

// The video-wall editor with a wall chosen, as a user gets there from a selected output: the
// output joins wall 1 (the field is drawn again a second later), and the wall is chosen in the wall
// list, which shows the wall's panel: its name, virtual rotation and bezel fields.
void pictureWall(frmVWSETUP &wall,
                 const QString &variant,
                 const std::function<void(const QString &)> &picture) {
    QRadioButton *join = wall.selVW(1);
    ASSERT_FALSE(join->isHidden()) << variant.toStdString();
    ClickAt(join, QPoint(5, join->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wall.TimerREDRAW->isActive(); }, 5000))
        << variant.toStdString();
    ChooseListEntry(wall.lstVW, wall.lstVW->itemText(0));
    EXPECT_TRUE(wall.FrameVW->isVisible()) << variant.toStdString();
    picture(QStringLiteral("_wall"));
}

class MultiviewerPictures : public MainWindow {
  protected:
    void SetUp() override {
        MainWindow::SetUp();
        const QDir shipped(QStringLiteral(VELTARO_SOURCE_DIR "/resources"));
        for (const QString &name : shipped.entryList({QStringLiteral("*.lng")}, QDir::Files))
            writeProgramFile(name.toUtf8().constData(), MainTest::readFile(shipped.filePath(name)));
    }

    /// Every window of every model in the language, pictured on this process's screen.
    void pictureEveryWindow(const QString &code) {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QString folder = QStringLiteral("multiviewer-%1x%2").arg(screen.width()).arg(screen.height());
        writeSettings({});
        start();
        QStringList models;
        for (int i = 1; i < MAIN::g().gModels.size(); ++i)
            models.append(MAIN::g().gModels.at(i).Name);
        ASSERT_FALSE(models.isEmpty());

        QStringList defects;
        for (const QString &model : models) {
            form.reset();
            writeSettings({QStringLiteral("SelectedModel=") + model});
            frmMAIN &main = start({QStringLiteral("/s"), QStringLiteral("/l:") + code});
            ASSERT_EQ(MAIN::CurrentModel().Name, model);
            readBack();
            const QString variant = code + QLatin1Char('_') + model;
            const auto picture = [&](QWidget *window, const QString &name) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << name.toStdString();
                FitCheck::SavePicture(window, folder, variant + QLatin1Char('_') + name);
                const QString named = QStringLiteral("%1 [%2]").arg(name, variant);
                defects += FitCheck::BeyondScreen(window, named);
                defects += FitCheck::Check(window, named, kMultiviewerFitExceptions);
            };
            main.show();
            picture(&main, main.Name());
            FitCheck::CheckModal([&] { main.cmdABOUT_Click(); },
                                 [&](QWidget *about) {
                                     picture(about, about->objectName());
                                     return QStringList();
                                 });
            for (const LanguageTemplate::FormBuilder &build : LanguageTemplate::Forms()) {
                // The settings dialog hands a dialog it opens the output it shows (the first).
                WindowState::g().gDialogResult = 1;
                const std::unique_ptr<Forms::Form> dialog = build(&main);
                dialog->Show();
                settle(*dialog);
                picture(dialog.get(), dialog->Name());
                // The video-wall editor shows an output's settings once its cell is clicked.
                if (auto *wall = dynamic_cast<frmVWSETUP *>(dialog.get());
                    wall && !wall->labCELL(1)->isHidden()) {
                    ClickAt(wall->labCELL(1), QPoint(5, 5));
                    EXPECT_TRUE(wall->FrameOUT->isEnabled()) << variant.toStdString();
                    picture(dialog.get(), dialog->Name() + QStringLiteral("_selected"));
                    pictureWall(*wall, variant, [&](const QString &state) {
                        picture(dialog.get(), dialog->Name() + state);
                    });
                }
                dialog->Unload();
            }
        }
        EXPECT_TRUE(defects.isEmpty()) << defects.size() << " defects:\n"
                                       << defects.join(QLatin1Char('\n')).toStdString();
    }

    /// Whether this process shows the screen; if not, the test runs in a child process that does.
    static bool on(int width, int height, const char *test) {
        return ScreenChild::On(QSize(width, height),
                               QStringLiteral("MultiviewerPictures.") + QLatin1String(test));
    }
};

TEST_F(MultiviewerPictures, russianOnALaptop) {
    if (on(1366, 768, "russianOnALaptop"))
        pictureEveryWindow(QStringLiteral("RU"));
}

TEST_F(MultiviewerPictures, englishOnALaptop) {
    if (on(1366, 768, "englishOnALaptop"))
        pictureEveryWindow(QStringLiteral("EN"));
}

TEST_F(MultiviewerPictures, russianOnALargerScreen) {
    if (on(1600, 1000, "russianOnALargerScreen"))
        pictureEveryWindow(QStringLiteral("RU"));
}

TEST_F(MultiviewerPictures, englishOnALargerScreen) {
    if (on(1600, 1000, "englishOnALargerScreen"))
        pictureEveryWindow(QStringLiteral("EN"));
}

} // namespace
