// The EDID page of the video-wall program, opened in the running program: its radio buttons or
// number entries for the port counts, the checks before a transfer, the mode list, and the reports
// of a read shown in its view and bar.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/edid_page.h"
#include "videowall/videowall_tool_pages.h"

#include "switcher/toolkit/control_groups.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Page = VideoWallEdidPage;

// Runs the page without a device: the tests set the port counts themselves and hand block reports
// straight to the session, so what they check is the page's own choices, refusals and display.
class EdidPageTest : public VideoWallProgramTest {
  protected:
    /// Starts the program with this many outputs and inputs and opens the EDID page.
    Page &open(int outputs, int inputs) {
        start();
        // The counts go in after the start and before the page is created, because the page's
        // choice between radio buttons and number entries follows them.
        app->state.gi_OutputNum = outputs;
        app->state.gi_InputNum = inputs;
        QWidget *w = app->classes.CreatePageWindow(
            app->program.descriptors, VideoWallWindow::Edid, app->mainWindow.get(), app->store.language);
        page = qobject_cast<Page *>(w);
        EXPECT_NE(page, nullptr);
        page->show();
        return *page;
    }
    template <typename T> T *get(int id) { return qobject_cast<T *>(page->control(id)); }
    void click(int id) { QTest::mouseClick(get<QPushButton>(id), Qt::LeftButton); }
    // Types key by key, as a user does, so a field that corrects itself does so on each keystroke;
    // clearing first keeps the old digits out of the new number.
    void type(int id, const QString &text) {
        get<QLineEdit>(id)->clear();
        QTest::keyClicks(get<QLineEdit>(id), text);
    }
    // Every prompt requested so far, oldest first, so the last entry belongs to the latest action.
    QStringList prompts() const {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.prompt;
        return texts;
    }
    EdidSession &session() { return app->toolPages->edid(); }

    Page *page = nullptr;
};

// Nine is one more than the eight outputs that still get radio buttons in the next test, so the
// outputs switch to the entry while the two inputs keep their radio.
TEST_F(EdidPageTest, NineOutputsUseANumberEntryKeptInRange) {
    Page &p = open(9, 2);
    EXPECT_FALSE(p.outputRadio(0)->isVisible());
    EXPECT_TRUE(get<QLineEdit>(Page::OutputEntry)->isVisible());
    EXPECT_FALSE(get<QLineEdit>(Page::InputEntry)->isVisible());
    ASSERT_NE(p.inputRadio(0), nullptr);
    EXPECT_TRUE(p.inputRadio(0)->isVisible());
    EXPECT_EQ(qobject_cast<QRadioButton *>(p.inputRadio(0))->text(), "1");
    EXPECT_EQ(p.inputRadio(1), nullptr) << "one unit, one input radio";

    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {{"0", "1"}, {"12", "9"}, {"3", "3"}, {"9", "9"}};
    // The text is read right after the last key, so the correction can't wait for the field to
    // lose focus: "12" passes through 1 and becomes 9, the highest output, while "0" becomes 1.
    for (const auto &c : cases) {
        type(Page::OutputEntry, QString::fromLatin1(c.typed));
        EXPECT_EQ(get<QLineEdit>(Page::OutputEntry)->text(), c.shown) << c.typed;
    }
    EXPECT_EQ(get<QComboBox>(Page::ModeList)->count(), 16);
    EXPECT_EQ(get<QComboBox>(Page::ModeList)->itemText(15), "MANUAL");
    EXPECT_EQ(get<QComboBox>(Page::ModeList)->currentIndex(), -1);
}

TEST_F(EdidPageTest, EightOutputsAndSixteenInputsSwapRadiosAndEntries) {
    Page &p = open(8, 16);
    EXPECT_TRUE(p.outputRadio(7)->isVisible());
    EXPECT_FALSE(get<QLineEdit>(Page::OutputEntry)->isVisible());
    EXPECT_TRUE(get<QLineEdit>(Page::InputEntry)->isVisible());
    EXPECT_FALSE(p.inputRadio(0)->isVisible());
    type(Page::InputEntry, QStringLiteral("40"));
    EXPECT_EQ(get<QLineEdit>(Page::InputEntry)->text(), "16");
    // The two radio sets are separate groups.
    qobject_cast<QRadioButton *>(p.outputRadio(2))->click();
    qobject_cast<QRadioButton *>(p.outputRadio(5))->click();
    EXPECT_FALSE(qobject_cast<QRadioButton *>(p.outputRadio(2))->isChecked());
    EXPECT_GE(p.width(), Page::kMinimumSize.width());
}

TEST_F(EdidPageTest, RefusalsShowTheirMessagesAndSendNothing) {
    open(4, 4);
    click(Page::ReadButton);
    click(Page::WriteButton);
    get<QComboBox>(Page::ModeList)->setCurrentIndex(2);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself.
    emit get<QComboBox>(Page::ModeList)->activated(2);
    EXPECT_EQ(prompts(),
              (QStringList{"Please select a port to read from",
                           "Please select a port to write to",
                           "No device selected!"}));
    EXPECT_FALSE(session().transfer().busy());

    // With an input chosen the write passes the port check and reaches the next one, the empty
    // view.
    qobject_cast<QRadioButton *>(page->inputRadio(1))->click();
    click(Page::WriteButton);
    EXPECT_EQ(prompts().last(), "EDID contents empty") << "an empty view";
    EXPECT_FALSE(session().transfer().writeBusy);

    session().transfer().writeBusy = true; // a write runs
    // No output is chosen yet, but the prompt is now the busy one: a running transfer is checked
    // before the port.
    click(Page::ReadButton);
    EXPECT_EQ(prompts().last(), "The operation is in progress, please wait");
    EXPECT_EQ(app->links.isSerialOpen(), false) << "nothing was sent";
}

TEST_F(EdidPageTest, ReportsOfARead) {
    open(9, 2);
    // Sixteen blocks of 16 bytes at offsets 0 to 240 make the 256-byte image; output index 2 is
    // shown as "Output 3", and only the last block holds 0x10, so row 15 proves its place.
    for (int block = 0; block < 16; ++block)
        session().ReportEdidReadResult(2, block * 16, QByteArray(16, char(block == 15 ? 0x10 : 0x00)), true);
    EXPECT_EQ(get<QProgressBar>(Page::ProgressBar)->value(), 16);
    const QStringList lines = get<QPlainTextEdit>(Page::HexView)->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[15].trimmed(), "10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10");
    QString verdict;
    // Connecting after the last report is early enough because the verdict follows after a pause,
    // not within that call.
    QObject::connect(&session(), &EdidSession::verdictShown, [&](const QString &text) { verdict = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !verdict.isEmpty(); }, 2000));
    EXPECT_EQ(verdict, "Output 3 Reading EDID done");
    EXPECT_EQ(get<QProgressBar>(Page::ProgressBar)->value(), 16) << "the whole read, while its verdict shows";
    page->grab().save(QStringLiteral("videowall_edid_page.png"));
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdict));
    EXPECT_EQ(get<QProgressBar>(Page::ProgressBar)->value(), 0);
}

} // namespace
