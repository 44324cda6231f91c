// Every page and window of the video-wall program as a person meets them, on a laptop's screen
// (1366 × 768) and a larger one (1600 × 1000), for chains of one, three and ten units, in English and
// in Russian (the language file shipped with the program): the tab pages
// in the main window at the size the program gives it (the Switch page's port panel in its icon
// mode, the Settings page in its normal and advanced layout), the windows of their own (EDID,
// string debug, chain mode) and the Layout dialog.  Each window lies on the screen's available
// area, passes the fit check where its texts are the program's own (in Russian, with no text left
// in English), and is saved as a picture (pictures/videowall/<screen>_<units>u_[ru_]<name>.png
// beside the test program) for a person to look at.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/edid_page.h"
#include "videowall/layout_dialog.h"
#include "videowall/videowall_switch_page.h"

#include "switcher/tests/untranslated_texts.h"
#include "switcher/toolkit/page_scroll_area.h"
#include "switcher/wall/save_load_dialog.h"

#include "platform/caption_fit.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fit_check.h"
#include "testkit/screen_child.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

class WindowPicturesTest : public VideoWallProgramTest {
  protected:
    ~WindowPicturesTest() override { app.reset(); } // before the fake goes

    /// The program on a chain of `units` units of nine outputs, detected, its port panel in the
    /// icon mode, in Russian when `russian` (the shipped file beside the program, chosen before).
    void startOnChain(int units, bool russian) {
        app.reset();
        fake = std::make_unique<FakeMatrix>();
        chain = std::make_unique<FakeChain>(std::vector<int>(std::size_t(units), 9));
        fake->setAnswerer(chain->answerer());
        const QString path = fake->startPty();
        ASSERT_FALSE(path.isEmpty());
        qputenv(SerialPortList::kPinsVariable, "COM1=" + path.toUtf8());
        m_pinnedSpare = true;
        QByteArray config = "matrix_info.ctrl_mode=0\r\ng_iIndex_BaudRate=2\r\ng_wcsCOMPort_Last=COM1\r\n"
                            "XInt_route_switch_mode=1\r\n";
        if (russian) {
            const QString name = QStringLiteral("Language-Русский.ini");
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELTARO_SOURCE_DIR "/resources/videowall/") + name,
                                    programFile(name)));
            config += QStringLiteral("CurrentLanguage=Русский\r\n").toUtf8();
        }
        writeConfig(config);
        start();
        detectChain(*fake, units);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return app->state.gi_OutputNum == 9 * units && app->state.gb_DeviceAnswered; }, 15000));
    }

    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    /// The window lies on the available area and its picture is saved.
    void picture(QWidget *w, const QString &name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(area().contains(w->geometry()))
            << name.toStdString() << " leaves the screen's area: " << w->x() << "," << w->y() << " "
            << w->width() << "x" << w->height();
        FitCheck::SavePicture(w, QStringLiteral("videowall"), m_prefix + name);
    }

    /// The window passes the fit check and, in Russian, shows no text left in English.
    void check(QWidget *w, const QString &name) {
        EXPECT_EQ(FitCheck::Check(w, QStringLiteral("%1 [%2]").arg(name, m_prefix)), QStringList());
        if (m_russian) {
            EXPECT_EQ(UntranslatedTexts(w), QStringList())
                << name.toStdString() << " [" << m_prefix.toStdString() << "]";
        }
    }

    /// The main window with a tab page, scrolled to its top and, where it scrolls, to its end; the
    /// window and the page on its own (the window holds it in its scrolled area) pass the fit check.
    void pagePictures(int tab, const QString &name) {
        ASSERT_TRUE(window().selectPage(tab)) << name.toStdString();
        check(&window(), name);
        check(app->window(app->program.tabPages.at(std::size_t(tab)).descriptor),
              name + QStringLiteral(" page"));
        PageScrollArea *pages = window().pageArea();
        pages->verticalScrollBar()->setValue(0);
        pages->horizontalScrollBar()->setValue(0);
        picture(&window(), name);
        if (pages->verticalScrollBar()->maximum() > 0 || pages->horizontalScrollBar()->maximum() > 0) {
            pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
            pages->horizontalScrollBar()->setValue(pages->horizontalScrollBar()->maximum());
            picture(&window(), name + QStringLiteral("_end"));
        }
    }

    /// The page passes the fit check, in the language the program runs in, and the text of each
    /// of its labels keeps clear of the control that follows it in its row.
    void fitCheck(int descriptor, const QString &name) {
        QWidget *page = app->window(descriptor);
        ASSERT_NE(page, nullptr) << name.toStdString();
        EXPECT_EQ(FitCheck::Check(page, name), QStringList()) << m_prefix.toStdString();
        EXPECT_EQ(crowdedLabels(page), QStringList()) << m_prefix.toStdString();
    }

    static QStringList crowdedLabels(QWidget *page) {
        constexpr int kGap = 4;
        QStringList crowded;
        const QList<QWidget *> controls = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const QLabel *label : page->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const Forms::TextFit fit = Forms::MeasureText(label);
            if (!label->isVisibleTo(page) || !fit.hasText)
                continue;
            const int textEnd = fit.textRect.translated(label->pos()).right() + 1;
            const QRect row = label->geometry();
            for (const QWidget *next : controls) {
                const QRect place = next->geometry();
                if (next != label && next->isVisibleTo(page) && place.left() > row.left() &&
                    place.top() <= row.bottom() && row.top() <= place.bottom() &&
                    place.left() - textEnd < kGap)
                    crowded << QStringLiteral("%1: text ends at %2, %3 begins at %4")
                                   .arg(label->text(), QString::number(textEnd), FitCheck::ControlName(next))
                                   .arg(place.left());
            }
        }
        return crowded;
    }

    void allPictures(const QString &screen, int units, bool russian = false) {
        startOnChain(units, russian);
        m_prefix = QStringLiteral("%1_%2u_%3").arg(screen).arg(units).arg(russian ? "ru_" : "");
        m_russian = russian;
        pagePictures(VideoWallTab::Switch, QStringLiteral("switch"));
        // The window is as wide as the Switch page with the bar that scrolls it, where the screen
        // has room: the page does not scroll sideways.
        if (window().width() < area().width()) {
            EXPECT_EQ(window().pageArea()->horizontalScrollBar()->maximum(), 0)
                << "window " << window().width() << " wide";
        }
        pagePictures(VideoWallTab::Settings, QStringLiteral("settings"));
        pagePictures(VideoWallTab::Picture, QStringLiteral("picture"));
        fitCheck(VideoWallWindow::Picture, QStringLiteral("Picture Settings"));
        pagePictures(VideoWallTab::Wall, QStringLiteral("wall"));

        window().ToggleAdvancedMode();
        pagePictures(VideoWallTab::Settings, QStringLiteral("settings_advanced"));
        pagePictures(VideoWallTab::Network, QStringLiteral("network"));
        pagePictures(VideoWallTab::Uart, QStringLiteral("uart"));
        pagePictures(VideoWallTab::Switch, QStringLiteral("switch_advanced"));
        if (QWidget *debug = app->window(VideoWallWindow::Debug)) {
            EXPECT_TRUE(debug->isVisible());
            picture(debug, QStringLiteral("debug"));
            check(debug, QStringLiteral("debug"));
        }
        window().ToggleAdvancedMode();

        if (auto *switchPage = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch)))
            switchPage->Command(VideoWallSwitchPage::Edid, -1);
        if (QWidget *edid = app->window(VideoWallWindow::Edid)) {
            EXPECT_TRUE(edid->isVisible());
            // As wide as the controls it shows need: the hidden radio buttons of a set shown as a
            // number entry take no room.
            int shownRight = 0;
            for (const QWidget *control : edid->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (control->isVisibleTo(edid))
                    shownRight = std::max(shownRight, control->geometry().right() + 1);
            EXPECT_LE(edid->width(), std::max(VideoWallEdidPage::kMinimumSize.width(), shownRight + 40));
            picture(edid, QStringLiteral("edid"));
            check(edid, QStringLiteral("edid"));
            edid->close();
        } else {
            ADD_FAILURE() << "no EDID window";
        }

        QTimer::singleShot(0, [this] {
            if (SaveLoadDialog *dialog = SaveLoadDialog::current()) {
                picture(dialog, QStringLiteral("layout_dialog"));
                check(dialog, QStringLiteral("layout dialog"));
                dialog->reject();
            }
        });
        ShowLayoutDialog(*app, true, &window());

        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        pressCtrlShift(Qt::Key_F4); // closes the serial link: the last picture
        if (QWidget *chainMode = app->window(VideoWallWindow::ChainMode)) {
            picture(chainMode, QStringLiteral("chain_mode"));
            check(chainMode, QStringLiteral("chain mode"));
            chainMode->close();
        } else {
            ADD_FAILURE() << "no chain-mode window";
        }
    }

    std::unique_ptr<FakeMatrix> fake;
    std::unique_ptr<FakeChain> chain;
    QString m_prefix;
    bool m_russian = false;
};

// The same in Russian, a suite of its own (each suite has a time limit).
class RussianWindowPicturesTest : public WindowPicturesTest {};

// One chain on one screen a test, in the suite's language: each runs in a child process of that
// screen's size.
#define WINDOW_PICTURES(suite, prefix, russian, width, height, units)                                        \
    TEST_F(suite, prefix##width##x##height##Units##units) {                                                  \
        if (!ScreenChild::On(QSize(width, height),                                                           \
                             QStringLiteral(#suite "." #prefix #width "x" #height "Units" #units)))          \
            return;                                                                                          \
        allPictures(QStringLiteral(#width "x" #height), units, russian);                                     \
    }

WINDOW_PICTURES(WindowPicturesTest, Screen, false, 1366, 768, 1)
WINDOW_PICTURES(WindowPicturesTest, Screen, false, 1366, 768, 3)
WINDOW_PICTURES(WindowPicturesTest, Screen, false, 1366, 768, 10)
WINDOW_PICTURES(WindowPicturesTest, Screen, false, 1600, 1000, 1)
WINDOW_PICTURES(WindowPicturesTest, Screen, false, 1600, 1000, 3)
WINDOW_PICTURES(WindowPicturesTest, Screen, false, 1600, 1000, 10)
WINDOW_PICTURES(RussianWindowPicturesTest, Russian, true, 1366, 768, 1)
WINDOW_PICTURES(RussianWindowPicturesTest, Russian, true, 1366, 768, 3)
WINDOW_PICTURES(RussianWindowPicturesTest, Russian, true, 1366, 768, 10)
WINDOW_PICTURES(RussianWindowPicturesTest, Russian, true, 1600, 1000, 1)
WINDOW_PICTURES(RussianWindowPicturesTest, Russian, true, 1600, 1000, 3)
WINDOW_PICTURES(RussianWindowPicturesTest, Russian, true, 1600, 1000, 10)

} // namespace
