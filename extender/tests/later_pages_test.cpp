// The pages not shown at start (settings, control, overheating, link) are built right after the
// window's first paint, or by the first thing that needs them.  Built so, each must look and behave
// exactly as when the window built it with itself: the reference here is a window whose pages were
// built before it loaded, as the constructor once did.
#include "main_window_fixture.h"

#include "testkit/screen_child.h"
#include "testkit/window_size_watch.h"

#include <QImage>
#include <QScrollBar>

namespace {

// Everything a control of the window holds that a user or the language machinery can see.
QStringList describe(const frmMAIN &window) {
    QStringList lines;
    for (const Forms::Control &control : window.Controls()) {
        QString line =
            QStringLiteral("%1 %2 tag=%3").arg(control.Name()).arg(control.Index()).arg(control.Tag());
        if (control.hasCaption())
            line += QStringLiteral(" caption=") + control.Caption();
        if (control.hasToolTipText())
            line += QStringLiteral(" tip=") + control.ToolTipText();
        if (const QWidget *widget = control.widget()) {
            const QRect r = widget->geometry();
            line += QStringLiteral(" at %1,%2 %3x%4 hidden=%5")
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(widget->isHidden());
        }
        if (const auto *list = qobject_cast<const QComboBox *>(control.object())) {
            line += QStringLiteral(" selected=%1 items:").arg(list->currentIndex());
            for (int i = 0; i < list->count(); ++i)
                line += u' ' + list->itemText(i) + u'|' + list->itemData(i).toString();
        }
        if (const auto *bar = qobject_cast<const QScrollBar *>(control.object()))
            line += QStringLiteral(" value=%1").arg(bar->value());
        lines << line;
    }
    return lines;
}

class LaterPagesTest : public MainWindowTest {
  protected:
    /// StartExtender as it was before the pages waited for the first paint: every page built
    /// with the window, before it loads.
    void openWindowBuiltAtStart(const QStringList &commandLine) {
        SerialPortList::StartReading();
        basMAIN::InitProgram();
        window = std::make_unique<frmMAIN>();
        window->BuildLaterPages();
        window->setCommandLine(commandLine);
        window->Show();
        window->Timer_POLL->stop();
    }

    /// A picture of the window showing each page, as its button shows it.
    QList<QImage> pictureOfEveryPage() {
        QList<QImage> pictures;
        for (QPushButton *button : {window->cmdGO_STATUS,
                                    window->cmdGO_SETTINGS,
                                    window->cmdGO_CONTROL,
                                    window->cmdGO_OVERHEATING,
                                    window->cmgGO_COMM}) {
            button->click();
            pictures << window->grab().toImage();
        }
        window->cmdGO_STATUS->click();
        return pictures;
    }

    struct Seen {
        QStringList controls;
        QList<QImage> pages;
    };

    /// What the window shows of every page and holds in every control.
    Seen seen() {
        Seen s{describe(*window), pictureOfEveryPage()};
        window.reset();
        IO::ResetState();
        return s;
    }

    static void expectSame(const Seen &late, const Seen &atStart, const std::string &what) {
        EXPECT_EQ(late.controls, atStart.controls) << what;
        ASSERT_EQ(late.pages.size(), atStart.pages.size()) << what;
        for (qsizetype i = 0; i < late.pages.size(); ++i)
            EXPECT_TRUE(late.pages[i] == atStart.pages[i]) << what << ": page " << i << " differs";
    }
};

TEST_F(LaterPagesTest, ThePagesNotShownAtStartWaitForTheFirstPaintAndComeOutHidden) {
    openWindowUndrawn();
    EXPECT_FALSE(window->LaterPagesBuilt());
    EXPECT_EQ(window->page_SETTINGS, nullptr);
    EXPECT_EQ(window->imgMUTED, nullptr); // the mute button's hidden pictures come with its page
    EXPECT_TRUE(window->page_STATUS != nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->LaterPagesBuilt(); }, kWaitMs));
    for (QWidget *page :
         {window->page_SETTINGS, window->page_CONTROL, window->page_OVERHEATING, window->page_COMM})
        EXPECT_TRUE(page->isHidden()) << page->objectName().toStdString();
    EXPECT_TRUE(window->page_STATUS->isVisible());
}

TEST_F(LaterPagesTest, TheFirstDrawingIsTheWindowsFinalSize) {
    // On a laptop's screen: the offscreen platform's own is smaller than the window, which would
    // then scroll.
    if (!ScreenChild::On(QSize(1366, 768),
                         QStringLiteral("LaterPagesTest.TheFirstDrawingIsTheWindowsFinalSize")))
        return;
    const WindowSizeWatch sizes;
    openWindow(); // through the first paint and the pages built after it
    EXPECT_FALSE(sizes.shownSize(window.get()).isEmpty());
    EXPECT_TRUE(sizes.laterSizes(window.get()).isEmpty()) << sizes.story(window.get()).toStdString();
}

// Built-in texts, each shipped language, and a language chosen in the window before the pages
// exist (the choice builds them first).
TEST_F(LaterPagesTest, EveryPageLooksAsIfBuiltWithTheWindow) {
    installLanguageFiles();
    const struct {
        const char *name;
        QStringList commandLine;
        const char *chosen; // chosen in the window right after start, or null
    } cases[] = {
        {"settings' language", {}, nullptr},
        {"English", {"/l:EN"}, nullptr},
        {"Russian", {"/l:RU"}, nullptr},
        {"English chosen in the window", {"/l:RU"}, "EN"},
    };
    for (const auto &c : cases) {
        Seen reference;
        for (bool late : {true, false}) {
            basMAIN::ResetState();
            if (late)
                openWindowUndrawn(c.commandLine);
            else
                openWindowBuiltAtStart(c.commandLine);
            if (c.chosen != nullptr) {
                choose(window->lstTONGUE, window->lstTONGUE->findText(c.chosen, Qt::MatchStartsWith));
                window->cmdAPPLY_TONGUE->click();
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->LaterPagesBuilt(); }, kWaitMs)) << c.name;
            if (late)
                reference = seen(); // built late
            else
                expectSame(reference, seen(), c.name);
        }
    }
}

// Ticks that start before the first paint build the pages first; every reply reaches its page.
TEST_F(LaterPagesTest, EveryReplyReachesItsPageAsWhenBuiltWithTheWindow) {
    connectDevice();
    Seen late;
    for (bool isLate : {true, false}) {
        if (isLate)
            openWindowUndrawn();
        else
            openWindowBuiltAtStart({});
        for (int tick = 1; tick <= IO::kParameterRows; ++tick)
            ASSERT_TRUE(tickAndAwaitReply()) << "tick " << tick;
        window->Timer_POLL_Timer(); // copies the cycle's last answer
        ASSERT_TRUE(deviceReceives("GET TX PREDEFINE-EDID"));
        if (isLate) {
            EXPECT_EQ(frmMAIN::SelectedToken(window->lstEDID), "1080P60-2.0");
            EXPECT_EQ(window->scrPROTECT_SHUTDOWN_TX->value(), 75);
            late = seen();
        } else {
            expectSame(late, seen(), "after one poll cycle");
        }
    }
}

} // namespace

// On a screen barely wider than the window (its frame's guess left no room) or barely narrower,
// the window is still drawn first at its final size.
TEST_F(LaterPagesTest, OnAScreenAboutTheWindowsWidthTheFirstDrawingIsItsFinalSize) {
    constexpr int kWindowWidth = 888; // the window's designed client width
    for (const int extra : {-4, 0, 4, 8, 12}) {
        SCOPED_TRACE(extra);
        const QSize screen(kWindowWidth + extra, 768);
        if (ScreenChild::InChild()) {
            if (QGuiApplication::primaryScreen()->availableGeometry().size() != screen)
                continue;
            const WindowSizeWatch sizes;
            openWindow();
            EXPECT_FALSE(sizes.shownSize(window.get()).isEmpty());
            EXPECT_TRUE(sizes.laterSizes(window.get()).isEmpty()) << sizes.story(window.get()).toStdString();
            return;
        }
        ScreenChild::Run(
            QStringLiteral("LaterPagesTest.OnAScreenAboutTheWindowsWidthTheFirstDrawingIsItsFinalSize"),
            screen);
    }
    if (ScreenChild::InChild())
        ADD_FAILURE() << "the child's screen has none of the sizes asked for";
}
