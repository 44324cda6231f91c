// The extender's main window sending to the scripted extender pair: the Apply buttons, the
// overheat interlocks, the control commands, the page buttons, and Return and Space on them.
#include "main_window_fixture.h"

#include "extender/form_look.h"
#include "testkit/screen_child.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {

// Drives the extender's main window through its own widgets and checks both ends of the link: the
// lines the scripted device received and what the window shows. An edit or click goes from the
// widget to the serial line, and the device keeps what it got in received(), while IO::state()
// holds the traffic box and the table of shown values. Delivery is asynchronous, so tests wait for
// a line before comparing the whole received list, which also exposes extra or repeated lines. To
// show that an action sent nothing, several tests send a known command after it and expect that
// one first.
struct Thresholds {
    int warning;
    int shutdown;
    int repower;
    bool operator==(const Thresholds &) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages, so it has to
// stay in the namespace of the struct.
void PrintTo(const Thresholds &t, std::ostream *out) {
    *out << "warning " << t.warning << ", shutdown " << t.shutdown << ", re-power " << t.repower;
}

} // namespace

class ApplyTest : public MainWindowTest {
  protected:
    // The base fixture comes first, then the device, then the window, so each test body starts
    // with both ends in place.
    void SetUp() override {
        MainWindowTest::SetUp();
        connectDevice();
        openWindow();
    }

    // Reads the three bars of one side by object name: "WARN" and "TX" give scrPROTECT_WARN_TX.
    // The side must be "TX" or "RX", spelled as in the widget names, because the found bar is used
    // directly.
    Thresholds thresholds(const QString &side) const {
        const auto bar = [&](const char *part) {
            return window->findChild<QScrollBar *>(QString("scrPROTECT_%1_%2").arg(part, side))->value();
        };
        // The order here is warning, shutdown, re-power. The command line puts shutdown first, so
        // {70, 75, 65} here is sent as "75 70 65".
        return {bar("WARN"), bar("SHUTDOWN"), bar("REPOWER")};
    }
};

TEST_F(ApplyTest, EachApplyButtonSendsTheSetLineOfItsRow) {
    frmMAIN &w = *window;
    const struct {
        int index;
        std::function<void()> edit;
        // The whole expected command. Row 14 sets only the warning bar to 90, yet the line carries
        // all three temperatures, with shutdown one degree above the warning: 91 90 55.
        const char *line;
    } cases[] = {
        {0, [&] { choose(w.lstEDID, 20); }, "SET TX PREDEFINE-EDID MANUAL"},
        {1, [&] { choose(w.lstHDCP_IN, 3); }, "SET TX INPUT-HDCP-CONFIG OFF"},
        {2, [&] { choose(w.lstHDCP_OUT, 2); }, "SET TX HDCP-OPTION FORCE-1.4"},
        {3, [&] { choose(w.lst4K, 1); }, "SET TX 4K-HANDLE 4K60-420"},
        {4, [&] { choose(w.lstVKA, 0); }, "SET TX NO-SIGNAL-HANDLE TEST-PATTERN"},
        {5, [&] { w.scrTEST->setValue(0); }, "SET TX VKA-TIMEOUT 0"},
        {6,
         [&] {
             // This row joins two lists into one value: entry 11 gives CHECKER-BOARD and entry 0
             // of the resolutions gives 4K30.
             choose(w.lstTEST_TYPE, 11);
             choose(w.lstTEST_RESOLUTION, 0);
         },
         "SET TX TEST-PATTERN CHECKER-BOARD 4K30"},
        {7, [&] { choose(w.lstPOC_TX, 3); }, "SET TX HDBTPOC iPOC"},
        {8, [&] { choose(w.lstPOC_RX, 1); }, "SET RX HDBTPOC OFF"},
        {9, [&] { choose(w.lstCEC_AUTOONOFF, 0); }, "SET TX AUTO-ONOFF-CONFIG ON"},
        {10, [&] { w.scrCEC_AUTOONOFF_TIMEOUT->setValue(240); }, "SET TX AUTO-OFF-TIMER 240"},
        {11, [&] { choose(w.lstPROTECT_TX, 1); }, "SET TX SAFE-TEMP-ONOFF OFF"},
        {12, [&] { w.cmdPROTECT_TEMP_DEFAULT_TX->click(); }, "SET TX SAFE-TEMP-VALUE 75 70 65"},
        {13, [&] { choose(w.lstPROTECT_RX, 0); }, "SET RX SAFE-TEMP-ONOFF ON"},
        {14, [&] { w.scrPROTECT_WARN_RX->setValue(90); }, "SET RX SAFE-TEMP-VALUE 91 90 55"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared before the edit and not after it, so a line sent by the edit itself would fail
        // the exact comparison below.
        device->clearReceived();
        c.edit();
        // Edits can start the hold too, so it is zeroed here; the full count found after the click
        // then comes from Apply.
        w.RefreshHold = 0;
        w.cmdAPPLY(c.index)->click();
        ASSERT_TRUE(deviceReceives(c.line));
        EXPECT_EQ(device->received(), QStringList{c.line});
        // Only the start of the box is compared, since the device's answer may already stand under
        // the line.
        EXPECT_EQ(shownTraffic().left(qsizetype(strlen(c.line))), c.line);
        EXPECT_EQ(w.RefreshHold, frmMAIN::kRefreshHoldTicks);
        // The pair's answer is shown under the line before the next row's Apply, as a person
        // sees it: an answer still on its way would land under the next row's line.
        ASSERT_TRUE(QTest::qWaitFor([] { return IO::state().labX.Text().contains(QStringLiteral("\r\n")); },
                                    kWaitMs));
    }
}

TEST_F(ApplyTest, AnApplyWithoutAChoiceSendsNothingButHoldsTheDisplay) {
    window->cmdAPPLY(0)->click();
    EXPECT_EQ(window->RefreshHold, frmMAIN::kRefreshHoldTicks);
    // A test pattern needs both lists.
    choose(window->lstTEST_TYPE, 3);
    window->cmdAPPLY(6)->click();
    // A command sent afterwards is the first line the device gets.
    window->cmdHPD_RX->click();
    ASSERT_TRUE(deviceReceives("SET RX PULL-HPD"));
    EXPECT_EQ(device->received(), QStringList{"SET RX PULL-HPD"});
}

TEST_F(ApplyTest, ALanguageFileThatRetagsAnApplyButtonChangesTheParameterItSends) {
    // The Tag is the parameter word and then the side. It decides both the parameter and the list
    // that is read: button 8 normally sends the RX setting, but now takes entry 2 of the TX list,
    // AUTO.
    Forms::setTag(window->cmdAPPLY(8), "HDBTPOC TX");
    choose(window->lstPOC_TX, 2);
    window->cmdAPPLY(8)->click();
    ASSERT_TRUE(deviceReceives("SET TX HDBTPOC AUTO"));
    // A Tag that names no row sends nothing.
    Forms::setTag(window->cmdAPPLY(8), "HDBTPOC XX");
    window->cmdAPPLY(8)->click();
    window->cmdHPD_TX->click();
    ASSERT_TRUE(deviceReceives("SET TX PULL-HPD"));
    // The list was not cleared in between, so the two lines also show that the second Apply added
    // nothing.
    EXPECT_EQ(device->received(), (QStringList{"SET TX HDBTPOC AUTO", "SET TX PULL-HPD"}));
}

TEST_F(ApplyTest, TheOverheatTemperaturesStayInOrder) {
    frmMAIN &w = *window;
    w.cmdPROTECT_TEMP_DEFAULT_TX->click();
    ASSERT_EQ(thresholds("TX"), (Thresholds{70, 75, 65}));

    // Re-power < warning < shutdown must hold with at least one degree between them. Shutdown 57
    // lies below both others, so warning drops to 56 and re-power to 55.
    w.scrPROTECT_SHUTDOWN_TX->setValue(57);
    EXPECT_EQ(thresholds("TX"), (Thresholds{56, 57, 55}));
    // The same rule pushes upwards: re-power 98 lifts warning to 99 and shutdown to 100.
    w.scrPROTECT_REPOWER_TX->setValue(98);
    EXPECT_EQ(thresholds("TX"), (Thresholds{99, 100, 98}));
    // Only bars that break the order move. Re-power gives way from 98 to 55, while shutdown stays
    // at 100, already above 56.
    w.scrPROTECT_WARN_TX->setValue(56);
    EXPECT_EQ(thresholds("TX"), (Thresholds{56, 100, 55}));
    // The text boxes must follow bars moved by the interlock as well as the bar that was set.
    EXPECT_EQ(w.txtPROTECT_REPOWER_TX->text(), "55");
    EXPECT_EQ(w.txtPROTECT_SHUTDOWN_TX->text(), "100");

    // The default button ends at the factory values whatever the bars held.
    w.scrPROTECT_SHUTDOWN_RX->setValue(90);
    w.scrPROTECT_SHUTDOWN_RX->setValue(57);
    ASSERT_EQ(thresholds("RX"), (Thresholds{56, 57, 55}));
    // The factory values lie above all three bars here, so the interlock may shift the others
    // while each is set; the end result must still be 75, 80 and 70. The RX values are each five
    // degrees above the TX ones.
    w.cmdPROTECT_TEMP_DEFAULT_RX->click();
    EXPECT_EQ(thresholds("RX"), (Thresholds{75, 80, 70}));
    EXPECT_EQ(w.txtPROTECT_WARN_RX->text(), "75");

    // Each edit marks its own side's row and holds the display; nothing is sent.
    EXPECT_EQ(IO::state().gParamShown[IO::FindRow("SAFE-TEMP-VALUE", "TX")], "-");
    EXPECT_EQ(IO::state().gParamShown[IO::FindRow("SAFE-TEMP-VALUE", "RX")], "-");
    EXPECT_EQ(w.RefreshHold, frmMAIN::kRefreshHoldTicks);
    EXPECT_TRUE(device->received().isEmpty());
}

TEST_F(ApplyTest, TheTimeoutBarsShowTheirMinutes) {
    // Zero is shown as a word, though Apply sends it as the number 0.
    window->scrTEST->setValue(0);
    EXPECT_EQ(window->txtTEST->text(), "Нет");
    window->scrTEST->setValue(1);
    EXPECT_EQ(window->txtTEST->text(), "1");
    window->scrCEC_AUTOONOFF_TIMEOUT->setValue(15);
    EXPECT_EQ(window->txtCEC_AUTOONOFF_TIMEOUT->text(), "15");
    EXPECT_EQ(IO::state().gParamShown[IO::FindRow("AUTO-OFF-TIMER", "TX")], "-");
}

TEST_F(ApplyTest, TheControlButtonsSendTheirFixedCommands) {
    frmMAIN &w = *window;
    const struct {
        QPushButton *button;
        const char *line;
    } cases[] = {
        {w.cmdAUDIO_PLUS, "SET TX CEC-VOLADD"},
        {w.cmdAUDIO_MINUS, "SET TX CEC-VOLDEC"},
        {w.cmdCEC_ON, "SET TX DISPLAY-ON"},
        {w.cmdCEC_OFF, "SET TX DISPLAY-OFF"},
        {w.cmdHPD_TX, "SET TX PULL-HPD"},
        {w.cmdHPD_RX, "SET RX PULL-HPD"},
    };
    w.cmgGO_COMM->click(); // the buttons work whatever page is shown
    for (const auto &c : cases) {
        device->clearReceived();
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(deviceReceives(c.line)) << c.line;
        EXPECT_EQ(device->received(), QStringList{c.line});
        EXPECT_EQ(shownTraffic().left(qsizetype(strlen(c.line))), c.line);
    }
    // Unlike Apply, these commands leave the display refresh alone.
    EXPECT_EQ(w.RefreshHold, 0);
}

TEST_F(ApplyTest, TheMuteButtonTogglesItsPictureAndSendsTheSameCommandEachTime) {
    // Icons have no equality test, so the icon is rendered at the button's icon size and compared
    // with the label's picture as images, pixel by pixel.
    const auto shows = [&](const QLabel *picture) {
        const QSize size = window->cmdAUDIO_MUTE->iconSize();
        return window->cmdAUDIO_MUTE->icon().pixmap(size).toImage() == picture->pixmap().toImage();
    };
    window->cmdAUDIO_MUTE->click();
    EXPECT_EQ(window->MuteState, 1);
    EXPECT_TRUE(shows(window->imgMUTED));
    window->cmdAUDIO_MUTE->click();
    EXPECT_EQ(window->MuteState, 0);
    EXPECT_TRUE(shows(window->imgUNMUTED));
    // Waits for both lines, as the two clicks come faster than the device reads them. MuteState
    // picks the picture only; the command is the same in either state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->received().size() == 2; }, kWaitMs));
    EXPECT_EQ(device->received(), (QStringList{"SET TX CEC-MUTE", "SET TX CEC-MUTE"}));
}

TEST_F(ApplyTest, APageButtonShowsItsPageAloneAndMarksItself) {
    frmMAIN &w = *window;
    // The STATUS row stands twice on purpose of the loop below: the second click lands on the page
    // already shown, which must stay visible and marked.
    const struct {
        QPushButton *button;
        QWidget *page;
    } pages[] = {
        {w.cmdGO_SETTINGS, w.page_SETTINGS},
        {w.cmdGO_CONTROL, w.page_CONTROL},
        {w.cmdGO_OVERHEATING, w.page_OVERHEATING},
        {w.cmgGO_COMM, w.page_COMM},
        {w.cmdGO_STATUS, w.page_STATUS},
        {w.cmdGO_STATUS, w.page_STATUS},
    };
    for (const auto &shown : pages) {
        QTest::mouseClick(shown.button, Qt::LeftButton);
        for (const auto &other : pages) {
            EXPECT_EQ(other.page->isVisible(), other.page == shown.page)
                << other.page->objectName().toStdString();
            // Buttons are compared by pointer, so both STATUS rows expect the selected colour at
            // once.
            const QColor colour =
                other.button == shown.button ? frmMAIN::kSelectedColour : frmMAIN::kWindowColour;
            EXPECT_EQ(FormLook::BackColor(other.button), colour) << other.button->objectName().toStdString();
        }
    }
    EXPECT_TRUE(device->received().isEmpty());
}

TEST_F(ApplyTest, EnterInAListOfTheSettingsPageNeitherLeavesThePageNorSendsAnything) {
    // The page chosen with its button, an entry chosen in a list, then Enter to the list, as a
    // user ends a choice: the page stays, nothing goes to the device, no page button is drawn as
    // the one Enter would press.
    frmMAIN &w = *window;
    ClickAt(w.cmdGO_SETTINGS, w.cmdGO_SETTINGS->rect().center());
    ChooseListEntry(w.lstVKA, w.lstVKA->itemText(0));
    // Return goes to the widget with the focus, so without this the checks below would say nothing
    // about the list.
    ASSERT_EQ(QApplication::focusWidget(), w.lstVKA);
    TypeKey(Qt::Key_Return);
    EXPECT_TRUE(w.page_SETTINGS->isVisible());
    EXPECT_FALSE(w.page_STATUS->isVisible());
    for (QPushButton *button : {w.cmdGO_STATUS, w.cmdGO_SETTINGS})
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    EXPECT_TRUE(device->received().isEmpty());
}

TEST_F(ApplyTest, ReturnAndSpacePressOnlyAButtonTheUserChose) {
    // The keyboard rests on the button the window gave it as it opened: Return and Space there send
    // nothing and leave the page shown.  A button clicked, or reached with Tab, takes either key as
    // its click, once.  On a laptop's screen, where the window needs no scrolling.
    if (!ScreenChild::On(QSize(1366, 768),
                         QStringLiteral("ApplyTest.ReturnAndSpacePressOnlyAButtonTheUserChose")))
        return;
    frmMAIN &w = *window;
    w.activateWindow();
    // Qt reports a focus widget only while one of its windows is active, so the wait must precede
    // the focusWidget() call.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto *given = qobject_cast<QPushButton *>(QApplication::focusWidget());
    ASSERT_NE(given, nullptr);
    const QList<QWidget *> pages{
        w.page_STATUS, w.page_SETTINGS, w.page_CONTROL, w.page_OVERHEATING, w.page_COMM};
    // Gives the name of the first visible page, or an empty string if none is visible.
    const auto shownPage = [&] {
        const auto shown =
            std::find_if(pages.begin(), pages.end(), [](QWidget *p) { return p->isVisible(); });
        return shown != pages.end() ? (*shown)->objectName() : QString();
    };
    const QString first = shownPage();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        TypeKey(key);
        EXPECT_EQ(shownPage(), first) << given->objectName().toStdString();
    }
    // The wait is expected to run out: a line sent by either key gets 300 ms to arrive.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !device->received().isEmpty(); }, 300))
        << device->received().join(u'|').toStdString();

    // The control page has to be shown first, so that the next click can land on its button.
    ClickAt(w.cmdGO_CONTROL, w.cmdGO_CONTROL->rect().center());
    ClickAt(w.cmdCEC_ON, w.cmdCEC_ON->rect().center());
    // The click's own line must be in before the loop clears the list, or it could be taken for
    // the line of the first key.
    ASSERT_TRUE(deviceReceives("SET TX DISPLAY-ON"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        device->clearReceived();
        TypeKey(key);
        ASSERT_TRUE(deviceReceives("SET TX DISPLAY-ON")) << "the button clicked";
        // Exactly one line per key: press and release together count as a single click.
        EXPECT_EQ(device->received(), QStringList{"SET TX DISPLAY-ON"});
    }
    TypeKey(Qt::Key_Tab);
    // Fixes the Tab order too: the OFF button comes directly after the ON button.
    ASSERT_EQ(QApplication::focusWidget(), w.cmdCEC_OFF);
    device->clearReceived();
    TypeKey(Qt::Key_Return);
    ASSERT_TRUE(deviceReceives("SET TX DISPLAY-OFF")) << "the button Tab reached";
    EXPECT_EQ(device->received(), QStringList{"SET TX DISPLAY-OFF"});
}
