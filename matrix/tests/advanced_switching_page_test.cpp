// The Advanced Switching page against the fake matrix over loopback TCP: the lists and their
// editor, the start checks, the switching loop's frames, Stop, a page rebuild under a running loop,
// a loop thread that cannot start, and the front-panel display text.
#include "matrix/tests/switching_test_support.h"

#include "matrix/advanced_switching_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <iconv.h>

#include <system_error>

namespace {

using Page = AdvancedSwitchingPage;

// Drives the page through its controls as a user would and compares the frames the fake matrix
// received. The helpers fetch the page and its lists anew at each call, so they still work after a
// page rebuild has replaced them. Port arguments are 0-based, while the texts on the page count
// from 1.
class AdvancedSwitchingTest : public SwitchingTest {
  protected:
    Page &advanced() {
        auto *page = dynamic_cast<Page *>(app->page(MatrixWindow::AdvancedSwitching));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    QTreeWidget &inputs() { return *advanced().inputList(); }
    QTreeWidget &outputs() { return *advanced().outputList(); }
    QAbstractButton *button(int id) { return qobject_cast<QAbstractButton *>(advanced().control(id)); }
    QLineEdit *edit(int id) { return qobject_cast<QLineEdit *>(advanced().control(id)); }
    void press(int id) { button(id)->click(); }

    /// The row of a list that shows a port.
    QTreeWidgetItem *row(QTreeWidget &list, int port) {
        // Searched by port because sorting by a header click moves rows away from their port's
        // index.
        for (int r = 0; r < list.topLevelItemCount(); ++r)
            if (Page::rowPort(list.topLevelItem(r)) == port)
                return list.topLevelItem(r);
        ADD_FAILURE() << "no row for port " << port;
        return nullptr;
    }
    /// The ports of the selected input rows, ascending.
    QList<int> selectedInputs() {
        QList<int> ports;
        for (const QTreeWidgetItem *item : inputs().selectedItems())
            ports << Page::rowPort(item);
        // selectedItems() promises no order, so the ports are sorted to compare with a fixed list.
        std::sort(ports.begin(), ports.end());
        return ports;
    }
    void selectOnly(QTreeWidget &list, const QList<int> &ports) {
        list.clearSelection();
        for (const int p : ports)
            row(list, p)->setSelected(true);
    }
    /// "-->" for one output with these inputs.
    void assign(int output, const QList<int> &inputPorts) {
        // The button works on the current selection of both lists, so both are set first. With no
        // input ports the output's list becomes empty.
        selectOnly(inputs(), inputPorts);
        selectOnly(outputs(), {output});
        press(Page::Assign);
    }
    void check(int output) { row(outputs(), output)->setCheckState(0, Qt::Checked); }

    QStringList boxTexts() {
        QStringList texts;
        for (const Forms::DialogRequest &r : dialogs.requests())
            texts << r.title + ": " + r.prompt;
        return texts;
    }

    /// The frames the fake received from index from on.
    QList<QByteArray> receivedSince(int from) { return fake.received().mid(from); }
    /// Those of them with this command.
    QList<QByteArray> receivedSince(int from, std::uint8_t command) {
        // Byte 2 of a frame is its command. The cast to unsigned matters for commands such as
        // 0x94, which as a signed char would be negative and match nothing.
        QList<QByteArray> frames;
        for (const QByteArray &f : receivedSince(from))
            if (std::uint8_t(f.at(2)) == command)
                frames << f;
        return frames;
    }
    bool queuesEmpty() {
        // Both links are checked, since the loop clears the queues of both when it ends.
        return app->links.serialLink().queuedCommands() == 0 &&
               app->links.networkLink().queuedCommands() == 0;
    }
    bool idle() {
        // The buttons and the program's running flag must agree; one of them alone would miss a
        // half-finished change.
        return button(Page::Start)->isEnabled() && !button(Page::Stop)->isEnabled() && !app->gb_LoopRunning;
    }
};

TEST_F(AdvancedSwitchingTest, StartChecksTheOutputsAndTheirInputs) {
    startOnTcp(8, 8);
    press(Page::Start);
    check(1);
    press(Page::Start);
    // The first press finds no checked output. The second finds output 1 checked but with an empty
    // list. Each press gives one box, and neither starts a loop.
    EXPECT_EQ(boxTexts(), QStringList({"Info: Please select output", "Info: Please select input"}));
    EXPECT_TRUE(idle());
}

TEST_F(AdvancedSwitchingTest, ListsAssignInputsAndShowThemOnClicksAndArrowKeys) {
    startOnTcp(8, 8);
    ASSERT_EQ(inputs().topLevelItemCount(), 8);
    ASSERT_EQ(outputs().topLevelItemCount(), 8);
    // Row 2 is port 2, shown with the 1-based number 3.
    EXPECT_EQ(outputs().topLevelItem(2)->text(0), "Output   3");
    EXPECT_EQ(inputs().headerItem()->text(1), "Custom name");

    // The order of selection does not matter: 3, 0, 2 is stored as 0, 2, 3 and shown as "Input
    // 1,3,4".
    assign(0, {3, 0, 2});
    assign(1, {1});
    EXPECT_EQ(row(outputs(), 0)->text(Page::LoopColumn), "Input 1,3,4");
    EXPECT_EQ(row(outputs(), 1)->text(Page::LoopColumn), "Input 2");
    EXPECT_EQ(context().records.output(0)->loopInputs, std::vector<std::int32_t>({0, 2, 3}));
    // Assigning with no input selected is how a list is emptied.
    assign(1, {});
    EXPECT_EQ(row(outputs(), 1)->text(Page::LoopColumn), "");
    EXPECT_TRUE(context().records.output(1)->loopInputs.empty());
    // Output 1 gets a list that differs from output 0's, so the key presses and the sorting below
    // have something to tell apart.
    assign(1, {4, 5});

    // A click on a row shows that output's list as the input selection.
    const QRect first = outputs().visualItemRect(row(outputs(), 0));
    // The event goes to the viewport because visualItemRect() gives viewport coordinates.
    QTest::mouseClick(outputs().viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_EQ(selectedInputs(), QList<int>({0, 2, 3}));

    // Down shows the list of the row below, Up the one above; not beyond either end.
    outputs().setFocus();
    QTest::keyClick(&outputs(), Qt::Key_Down);
    EXPECT_EQ(selectedInputs(), QList<int>({4, 5}));
    QTest::keyClick(&outputs(), Qt::Key_Up);
    EXPECT_EQ(selectedInputs(), QList<int>({0, 2, 3}));
    // The current row is already the top one, so a further Up leaves the selection alone.
    QTest::keyClick(&outputs(), Qt::Key_Up);
    EXPECT_EQ(selectedInputs(), QList<int>({0, 2, 3}));

    // "Select all outputs" checks every box, and clears them again.
    press(Page::SelectAll);
    for (int o = 0; o < 8; ++o)
        EXPECT_EQ(row(outputs(), o)->checkState(0), Qt::Checked);
    // With all boxes checked, the same button works the other way.
    press(Page::SelectAll);
    for (int o = 0; o < 8; ++o)
        EXPECT_EQ(row(outputs(), o)->checkState(0), Qt::Unchecked);

    // A header click sorts as the device list does: again on the same column, the other way.
    outputs().header()->sectionClicked(Page::LoopColumn);
    // Outputs 2 to 7 have no list, so their empty texts come before "Input 1,3,4" and "Input 5,6",
    // and port 2 leads them.
    EXPECT_EQ(Page::rowPort(outputs().topLevelItem(0)), 2) << "empty texts first";
    outputs().header()->sectionClicked(Page::LoopColumn);
    EXPECT_EQ(Page::rowPort(outputs().topLevelItem(0)), 1) << "\"Input 5,6\" sorts last";
    // In descending order "Input 5,6" of port 1 comes first and "Input 1,3,4" of port 0 follows.
    EXPECT_EQ(Page::rowPort(outputs().topLevelItem(1)), 0);
}

TEST_F(AdvancedSwitchingTest, PeriodAndOptionControlsFollowTheirSwitches) {
    startOnTcp(8, 8);
    EXPECT_TRUE(button(Page::Periodic)->isChecked());
    EXPECT_EQ(edit(Page::Period)->text(), "2000");
    EXPECT_TRUE(edit(Page::Period)->isEnabled());
    EXPECT_TRUE(advanced().control(Page::AfterFeedback)->isHidden());
    // Waiting for the others has a meaning only for combined steps, so the box is enabled and
    // disabled together with Combined.
    EXPECT_FALSE(button(Page::WaitOthers)->isEnabled());
    press(Page::Combined);
    EXPECT_TRUE(button(Page::WaitOthers)->isEnabled());
    press(Page::Combined);
    EXPECT_FALSE(button(Page::WaitOthers)->isEnabled());

    // The radio is hidden, so it is not clicked. setChecked() emits no clicked signal, which is
    // why the command is sent to the page by hand.
    button(Page::AfterFeedback)->setChecked(true);
    advanced().Command(Page::AfterFeedback, -1);
    EXPECT_FALSE(edit(Page::Period)->isEnabled());
    // Going back to Periodic must make the period editable again.
    press(Page::Periodic);
    EXPECT_TRUE(edit(Page::Period)->isEnabled());
    EXPECT_TRUE(advanced().ResetLoopDefaults());

    // The display controls are there in advanced mode only.
    EXPECT_TRUE(advanced().control(Page::LcmSet)->isHidden());
    window().ToggleAdvancedMode();
    EXPECT_FALSE(advanced().control(Page::LcmSet)->isHidden());
}

TEST_F(AdvancedSwitchingTest, TheEditorRenamesAPortEverywhereOnEnterOnly) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    const auto open = [this](QTreeWidget &list, int port) {
        // Emits the list's own signal instead of simulating a double click, so the row need not be
        // visible. The editor must exist as soon as the signal returns.
        list.itemDoubleClicked(row(list, port), Page::NameColumn);
        return advanced().nameEditor();
    };

    QLineEdit *editor = open(outputs(), 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Output 1");
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(editor->selectedText(), "Output 1");
    EXPECT_EQ(editor->maxLength(), 258);
    editor->setText("Projector");
    QTest::keyClick(editor, Qt::Key_Return);
    // Return both stores the name and closes the editor.
    EXPECT_EQ(advanced().nameEditor(), nullptr);
    EXPECT_EQ(context().records.output(0)->name, "Projector");
    EXPECT_EQ(row(outputs(), 0)->text(Page::NameColumn), "Projector");
    EXPECT_EQ(view().nameEdit(0)->text(), "Projector") << "crosspoint header";
    // This is the hook InstallSwitchingPages sets; it prefers the port's record to the stored
    // names table, so the settings store sees the rename.
    EXPECT_EQ(app->store.hooks.GetPortName(true, 0), "Projector") << "names table";
    // The port information window, made when the port buttons first show, shows the renamed port.
    clickPage(SwitchPage::SwitchUi);
    EXPECT_EQ(qobject_cast<QLineEdit *>(portInfo().control(PortInfoWindow::NameBox))->text(), "Projector");

    // An empty name becomes the port's label.
    editor = open(inputs(), 2);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Enter);
    // Port 2 falls back to its 1-based label.
    EXPECT_EQ(context().records.input(2)->name, "Input 3");

    // Escape, a lost focus, a scroll and a header change leave the name as it was.
    const std::function<void(QLineEdit *)> cancels[] = {
        [](QLineEdit *e) { QTest::keyClick(e, Qt::Key_Escape); },
        [](QLineEdit *e) {
            // The event is sent straight to the editor, so the test does not depend on the window
            // really having the keyboard focus.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(e, &out);
        },
        [this](QLineEdit *) {
            QScrollBar *bar = outputs().verticalScrollBar();
            // A scroll bar clamps its value to its range. If all rows fit, the range would be
            // empty and setValue(5) would change nothing, so the range is widened first.
            bar->setRange(0, 10);
            bar->setValue(5);
        },
        [this](QLineEdit *) { outputs().header()->resizeSection(2, 150); },
    };
    // Each way of leaving starts with a fresh editor holding "Changed". Afterwards the editor must
    // be gone, and neither the record nor the row may have taken that text.
    for (const auto &cancel : cancels) {
        editor = open(outputs(), 0);
        ASSERT_NE(editor, nullptr);
        editor->setText("Changed");
        cancel(editor);
        EXPECT_EQ(advanced().nameEditor(), nullptr);
        EXPECT_EQ(context().records.output(0)->name, "Projector");
        EXPECT_EQ(row(outputs(), 0)->text(Page::NameColumn), "Projector");
    }

    // A rename in another view reaches the list.
    view().nameEdit(1)->selectAll();
    // The header's edit passes the name on while it is typed; unlike in the list's editor, no
    // Enter is needed.
    QTest::keyClicks(view().nameEdit(1), "Stage");
    EXPECT_EQ(row(outputs(), 1)->text(Page::NameColumn), "Stage");
}

TEST_F(AdvancedSwitchingTest, ALoopSendsItsRoutesInOrderAndStopEndsItWithEmptyQueues) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    app->state.gb_AudioControl = true; // routes of the loop keep opcode 0x01
    // Combined is off, so each list entry gets its own route frame: both entries of output 0
    // first, then the one of output 1.
    assign(0, {0, 1});
    assign(1, {2});
    check(0);
    check(1);
    edit(Page::Period)->setText("300");
    // Counted before Start, so the frames of connecting and reading are left out.
    const int before = fake.receivedCount();
    press(Page::Start);
    EXPECT_TRUE(app->gb_LoopRunning);
    EXPECT_FALSE(button(Page::Start)->isEnabled());
    EXPECT_TRUE(button(Page::Stop)->isEnabled());
    // The first data byte is the input, the second a bit mask of the output: output 0 gives 01 and
    // output 1 gives 02. Input 2 to output 1 is therefore 0202.
    const QList<QByteArray> pass = {FakeMatrix::frame(0x01, QByteArray::fromHex("0001")),
                                    FakeMatrix::frame(0x01, QByteArray::fromHex("0101")),
                                    FakeMatrix::frame(0x01, QByteArray::fromHex("0202"))};
    ASSERT_TRUE(QTest::qWaitFor([&] { return receivedSince(before, 0x01).size() >= 4; }, 5000));
    // A pass has three routes, so the fourth frame shows that the loop has begun again with the
    // first one.
    EXPECT_EQ(receivedSince(before, 0x01).mid(0, 4), pass + pass.mid(0, 1));

    press(Page::Stop);
    // The page turns idle at the press itself; the thread may still be finishing, which the next
    // check waits for.
    EXPECT_TRUE(idle());
    // The limit is half the 300 ms period, so the stop signal has to wake the loop from its wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !advanced().loop().running(); }, 150)) << "within one wait";
    // The loop clears both link queues before the worker reports that it is no longer running, so
    // they can be checked right after it.
    EXPECT_TRUE(queuesEmpty());
}

TEST_F(AdvancedSwitchingTest, OneLoopEndsWithItsBoxAndAnIdlePage) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    // The lists differ in length on purpose: with three and two inputs, the last step of the
    // single pass has a route for output 0 only.
    assign(0, {0, 1, 2});
    assign(1, {3, 4});
    check(0);
    check(1);
    check(2); // checked, but without inputs
    press(Page::Combined);
    press(Page::OneLoop);
    edit(Page::Period)->setText("20");
    const int before = fake.receivedCount();
    press(Page::Start);
    // The page is idle once the last route is handed to the link; the fake gets it a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle() && receivedSince(before, 0x94).size() >= 3; }, 5000));
    // The loop's end must be reported once, and checking output 2 without inputs must bring no box
    // of its own.
    EXPECT_EQ(boxTexts(), QStringList({"Info: One loop finished"}));
    // After the leading 01 come pairs of input and output number. Step 0 routes 0 to 0 and 3 to 1,
    // step 1 routes 1 to 0 and 4 to 1. In step 2 the list of output 1 is through, so only 2 to 0
    // remains and nothing wraps.
    EXPECT_EQ(receivedSince(before, 0x94),
              QList<QByteArray>({FakeMatrix::frame(0x94, QByteArray::fromHex("0100000301")),
                                 FakeMatrix::frame(0x94, QByteArray::fromHex("0101000401")),
                                 FakeMatrix::frame(0x94, QByteArray::fromHex("010200"))}));
    // A single pass ends only after the link's backlog has reached zero, so clearing the queues at
    // the end drops no route.
    EXPECT_TRUE(queuesEmpty());
}

TEST_F(AdvancedSwitchingTest, APageRebuildUnderARunningLoopStopsItCleanly) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    assign(0, {0, 1, 2});
    check(0);
    // With period 0 the loop runs as fast as the link takes frames, pausing only while more than
    // three are queued. The rebuild thus meets a loop that is busy sending.
    edit(Page::Period)->setText("0");
    const int before = fake.receivedCount();
    press(Page::Start);
    // Several frames must have arrived first, so that the loop is known to be running when the
    // pages are replaced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedCount() > before + 3; }, 5000));
    window().RebuildPages();
    // Checked without any further waiting: the loop has to be over by the time RebuildPages()
    // returns.
    EXPECT_FALSE(app->gb_LoopRunning);
    EXPECT_TRUE(idle());
    // advanced() looks the page up again here, so the question goes to the page made by the
    // rebuild.
    EXPECT_FALSE(advanced().loop().running());
    // The new page works on the new records.
    assign(0, {1});
    EXPECT_EQ(context().records.output(0)->loopInputs, std::vector<std::int32_t>({1}));
}

TEST_F(AdvancedSwitchingTest, ALoopThreadThatCannotStartLeavesThePageIdleWithTheBox) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    assign(0, {0});
    check(0);
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void and not fit the starter's signature.
    advanced().loop().setThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    press(Page::Start);
    // The worker sets its running flag before calling the starter, resets it when the starter
    // throws, and passes the exception on. The page must then go back to idle too.
    EXPECT_TRUE(idle());
    QMessageBox *box = nullptr;
    // This box is a real QMessageBox, so it is looked for among the visible top-level widgets and
    // not in the recorded dialog requests.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    box = b;
            return box != nullptr;
        },
        2000));
    // The number in the text is the value of the error code the starter threw.
    EXPECT_EQ(box->text(),
              QStringLiteral("Create Thread Error:%1").arg(int(std::errc::resource_unavailable_try_again)));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->close();
}

/// The Windows-1251 bytes of a text, by the C library.
QByteArray Cp1251(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    // The code page needs one byte per character and UTF-8 at least one, so twice the length is
    // ample. The extra byte keeps the buffer from being empty for an empty text.
    QByteArray out(utf8.size() * 2 + 1, '\0');
    // iconv() takes a non-const pointer to its input but does not write through it.
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = std::size_t(utf8.size());
    char *o = out.data();
    std::size_t outLeft = std::size_t(out.size());
    // iconv() returns -1 when a character has no place in the code page, so an unsuitable test
    // text fails here.
    EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), std::size_t(-1));
    iconv_close(cd);
    // outLeft counts the unused bytes. "Зал" is 6 bytes in UTF-8, giving a buffer of 13; 3 are
    // written, 10 are left, and the result is cut to 3.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

TEST_F(AdvancedSwitchingTest, TheDisplayTextGoesOutInTheCodePageAndComesBack) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    window().ToggleAdvancedMode();
    const QString line1 = QStringLiteral("Зал №2 — проектор"); // 17 characters
    // This line is 25 characters long, more than the 20 a display line holds, so it tests the
    // cutting as the first line tests the padding.
    const QString line2 = QStringLiteral("Ёлки-палки, 25 символов!!");
    edit(Page::LcmLine1)->setText(line1);
    edit(Page::LcmLine2)->setText(line2);
    press(Page::LcmCustom);
    int before = fake.receivedCount();
    press(Page::LcmSet);
    QByteArray expected = QByteArray::fromHex("0001");
    // Each line takes 20 bytes and a closing zero. The first is padded with three spaces, the
    // second cut after 20 bytes; with the two leading bytes that makes 2 + 21 + 21 = 44.
    expected += Cp1251(line1).leftJustified(20, ' ') + '\0';
    expected += Cp1251(line2).left(20) + '\0';
    ASSERT_EQ(expected.size(), 44);
    ASSERT_TRUE(received(FakeMatrix::frame(0x44, expected)));
    // The edits are rewritten to what was sent, so the user sees the padding and the cut.
    EXPECT_EQ(edit(Page::LcmLine1)->text(), line1 + "   ");
    EXPECT_EQ(edit(Page::LcmLine2)->text(), line2.left(20));

    // "Default": flags 0x41, empty lines, then the read request.
    press(Page::LcmDefault);
    EXPECT_FALSE(edit(Page::LcmLine1)->isEnabled());
    before = fake.receivedCount();
    press(Page::LcmSet);
    QByteArray defaults(44, '\0');
    defaults[1] = 0x41;
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.receivedCount() >= before + 2; }, 5000));
    // The order counts: the device first takes the default setting and is then asked for its text.
    EXPECT_EQ(receivedSince(before).mid(0, 2),
              QList<QByteArray>({FakeMatrix::frame(0x44, defaults),
                                 FakeMatrix::frame(0x44, QByteArray::fromHex("00810000"))}));
    EXPECT_EQ(edit(Page::LcmLine1)->text(), "");

    // The device's answer shows both lines and checks its radio.
    for (const bool deviceDefault : {false, true}) {
        QByteArray answer(44, '\0');
        // Gives 0x80 for a custom text and 0xC0 when the device shows its default.
        answer[1] = char(0x80 | (deviceDefault ? 0x40 : 0));
        answer.replace(2, 20, Cp1251(QStringLiteral("Привет")).leftJustified(20, ' '));
        // The second line starts at byte 23, after the first line's 20 bytes and its zero at byte
        // 22. The zeros behind "Hello" end the text, so it is shown without padding.
        answer.replace(23, 5, "Hello");
        fake.send(FakeMatrix::frame(0x44, answer));
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit(Page::LcmLine2)->text() == "Hello"; }, 5000));
        EXPECT_EQ(edit(Page::LcmLine1)->text(), QStringLiteral("Привет").leftJustified(20, ' '));
        // Default is still checked from the step above, so the first answer has to move the choice
        // to Custom and the second has to move it back.
        EXPECT_EQ(button(Page::LcmDefault)->isChecked(), deviceDefault);
        EXPECT_EQ(button(Page::LcmCustom)->isChecked(), !deviceDefault);
        EXPECT_EQ(edit(Page::LcmLine1)->isEnabled(), !deviceDefault);
        // Emptied so that the next round's wait cannot be met by the text of this answer.
        edit(Page::LcmLine2)->clear();
    }
}

// "Read" shows the text the device keeps: at first its own, later the one "Set" gave it.
TEST_F(AdvancedSwitchingTest, ReadShowsTheTextTheDeviceKeeps) {
    startOnTcp(8, 8);
    ASSERT_TRUE(connectAndRead());
    window().ToggleAdvancedMode();
    // Both lines and the radio of the device's choice, as "Read" shows them.
    const auto readBack = [&] {
        // Both edits are emptied before the request, so a text in the first one can only have come
        // with the answer.
        edit(Page::LcmLine1)->clear();
        edit(Page::LcmLine2)->clear();
        press(Page::LcmRead);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !edit(Page::LcmLine1)->text().isEmpty(); }, 5000));
        return QStringList{edit(Page::LcmLine1)->text(),
                           edit(Page::LcmLine2)->text(),
                           button(Page::LcmDefault)->isChecked() ? "Default" : "Custom"};
    };
    // Nothing has been set yet, so these are the device's own lines, filled with spaces to 20
    // characters.
    EXPECT_EQ(readBack(), QStringList({"VELTARO MATRIX      ", "MODULAR SWITCHER    ", "Default"}));

    press(Page::LcmCustom);
    edit(Page::LcmLine1)->setText(QStringLiteral("Зал 2"));
    edit(Page::LcmLine2)->setText(QStringLiteral("Проектор"));
    press(Page::LcmSet);
    // The device must have the new text before it is read back. The leading zero byte is built by
    // count, because a zero inside a string literal would end it.
    ASSERT_TRUE(received(FakeMatrix::frame(
        0x44,
        QByteArray(1, '\0') + '\x01' + Cp1251(QStringLiteral("Зал 2")).leftJustified(20, ' ') + '\0' +
            Cp1251(QStringLiteral("Проектор")).leftJustified(20, ' ') + '\0')));
    press(Page::LcmDefault); // the device's answer chooses the radio again
    // "Custom" must come from the device, since the radio was just put on Default by hand.
    EXPECT_EQ(readBack(),
              QStringList({QStringLiteral("Зал 2").leftJustified(20, ' '),
                           QStringLiteral("Проектор").leftJustified(20, ' '),
                           "Custom"}));
}

TEST_F(AdvancedSwitchingTest, PictureOfThePage) {
    startOnTcp(8, 8);
    // The display controls are hidden outside advanced mode, and their captions are measured too.
    window().ToggleAdvancedMode();
    assign(0, {0, 2, 3});
    check(0);
    QWidget *page = &advanced();
    page->resize(1300, 720);
    page->show();
    // Every caption fits its control (check boxes and radios with their mark).
    for (const int id : {Page::Assign,
                         Page::Periodic,
                         Page::Combined,
                         Page::WaitOthers,
                         Page::OneLoop,
                         Page::SelectAll,
                         Page::Start,
                         Page::Stop,
                         Page::LcmDefault,
                         Page::LcmCustom,
                         Page::LcmRead,
                         Page::LcmSet}) {
        QAbstractButton *b = button(id);
        // Room beside the caption: 6 pixels for a push button, 22 for a check box or radio, whose
        // mark stands next to the text.
        const int mark = qobject_cast<QPushButton *>(b) ? 6 : 22;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + mark)
            << b->text().toStdString();
        // A control that reaches beyond the page at this size would be cut off.
        EXPECT_TRUE(page->rect().contains(b->geometry())) << b->text().toStdString();
    }
    // The picture is not compared with anything; the test fails only if it cannot be written.
    EXPECT_TRUE(page->grab().save(picturePath(QStringLiteral("advanced_switching_page.png"))));
}

} // namespace
