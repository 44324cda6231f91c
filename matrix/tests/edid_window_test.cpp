// The EDID window in the running program against the fake matrix over loopback TCP: a read of an
// output block by block with its verdict (checked against Debian's edid-decode, which also checks
// the fake's own displays), a write to an input that the device stores, a lost block, the refused
// requests, the presets of an input board, and a picture of the window after a good read.
#include "matrix/tests/switching_test_support.h"

#include "matrix/tool_pages.h"

#include "switcher/files/edid_file.h"
#include "switcher/tests/edid_bar_steps.h"
#include "switcher/toolkit/file_dialogs.h"
#include "testkit/started_processes.h"

#include "testkit/fake_edid.h"
#include "testkit/user_input.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>

namespace {

QByteArray MonitorEdid() {
    return fileBytes(QStringLiteral(VELTARO_TEST_DATA "/monitor_edid.bin"));
}

/// The same EDID with its last byte one higher: the 256 bytes no longer sum to 0.
QByteArray BrokenEdid() {
    QByteArray edid = MonitorEdid();
    edid[255] = char(edid.at(255) + 1);
    return edid;
}

/// Whether Debian's edid-decode finds the EDID conforming (exit code 0 of --check).
bool EdidDecodeAccepts(const QByteArray &edid, const QString &folder) {
    const QString path = folder + QStringLiteral("/checked.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(edid) != edid.size())
        return false;
    file.close();
    QProcess decode;
    decode.start(QStringLiteral("edid-decode"), {QStringLiteral("--check"), path});
    EXPECT_TRUE(decode.waitForFinished(10000)) << "edid-decode is installed by scripts/setup";
    return decode.exitStatus() == QProcess::NormalExit && decode.exitCode() == 0;
}

/// The visible boxes that are not modal dialogs of the platform layer, by text.
QStringList OpenBoxes() {
    QStringList texts;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            texts << box->text();
    return texts;
}

class EdidWindowTest : public SwitchingTest {
  protected:
    void TearDown() override {
        setFileDialogRunner({});
        SwitchingTest::TearDown();
    }

    /// Connects to an 8 × 8 fake and opens the window with the Switch page's "EDID" button.
    void openWindow(const QByteArray &edid = MonitorEdid()) {
        fake.setEdid(edid);
        startOnTcp(8, 8);
        ASSERT_TRUE(connectAndRead());
        clickPage(SwitchPage::Edid);
        ASSERT_NE(edid_window(), nullptr);
        ASSERT_TRUE(edid_window()->isVisible());
        QObject::connect(
            &session(), &EdidSession::verdictShown, [this](const QString &text) { verdicts << text; });
        QObject::connect(edid_window()->progressBar(), &QProgressBar::valueChanged, [this](int value) {
            if (value > 0)
                ++barSteps;
        });
    }

    EdidSession &session() { return app->tools->edid(); }
    EdidWindow *edid_window() { return session().window(); }
    void type(int editId, const QString &text) {
        QLineEdit *edit = edid_window()->edit(editId);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void press(int id) {
        QWidget *button = edid_window()->control(id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    bool verdictArrives(int count = 1) {
        return QTest::qWaitFor([&] { return verdicts.size() >= count; }, 10000);
    }
    QList<QByteArray> edidFrames() const { return framesOf(0xB8); }

    QStringList verdicts;
    int barSteps = 0;
    QTemporaryDir scratch;
};

// ---- reading --------------------------------------------------------------------------------------

struct ReadCase {
    const char *name;
    QByteArray (*edid)();
    const char *verdict;
};

class EdidRead : public EdidWindowTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(EdidRead, SixteenBlocksFillTheViewAndTheVerdictAgreesWithEdidDecode) {
    const QByteArray edid = GetParam().edid();
    ASSERT_EQ(edid.size(), 256);
    openWindow(edid);
    type(EdidWindow::OutputEdit, QStringLiteral("1"));
    press(EdidWindow::ReadButton);
    ASSERT_TRUE(verdictArrives());
    EXPECT_EQ(verdicts, QStringList({QStringLiteral("Output 1 %1").arg(GetParam().verdict)}));

    QList<QByteArray> expected;
    for (int offset = 0; offset < 256; offset += 16)
        expected << FakeMatrix::frame(0xB8,
                                      QByteArray::fromHex("0080") + char(offset) + QByteArray(16, '\0'));
    EXPECT_EQ(edidFrames(), expected) << "one block request after another, output 1";
    // The view keeps the bytes whatever the verdict.
    EXPECT_EQ(edid_window()->view()->toPlainText(), EdidFile::bytesToViewText(edid).replace("\r\n", "\n"));
    EXPECT_EQ(barSteps, 16);
    EXPECT_FALSE(session().transfer().busy());
    // While the verdict shows, the bar shows the whole read; once the user closed the box, it is
    // ready for the next one.
    EXPECT_TRUE(OpenBoxes().contains(verdicts.first()));
    EXPECT_EQ(edid_window()->progressBar()->value(), edid_window()->progressBar()->maximum());
    if (GetParam().verdict == QStringLiteral("Reading EDID done")) {
        const QString path = picturePath(QStringLiteral("edid_window_after_read.png"));
        ASSERT_TRUE(edid_window()->grab().save(path)) << path.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdicts.first()));
    EXPECT_EQ(edid_window()->progressBar()->value(), 0);

    if (kProcessesCanStart) {
        EXPECT_EQ(EdidDecodeAccepts(edid, scratch.path()),
                  GetParam().verdict == QStringLiteral("Reading EDID done"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts,
    EdidRead,
    ::testing::Values(ReadCase{"Good", MonitorEdid, "Reading EDID done"},
                      ReadCase{"LastByteBreaksTheSum", BrokenEdid, "Reading EDID failed"},
                      // The displays of the fake's outputs 1 and 12, as it makes them.
                      ReadCase{"FakeDisplay1", [] { return FakeEdid::DisplayImage(0); }, "Reading EDID done"},
                      ReadCase{
                          "FakeDisplay12", [] { return FakeEdid::DisplayImage(11); }, "Reading EDID done"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EdidWindowTest, ALostBlockEndsTheReadAndFreesTheWindow) {
    fake.dropReply(0xB8, 5);
    openWindow();
    type(EdidWindow::OutputEdit, QStringLiteral("3"));
    press(EdidWindow::ReadButton);
    ASSERT_TRUE(verdictArrives());
    EXPECT_EQ(verdicts, QStringList({"Output 3 Reading EDID failed"}));
    EXPECT_EQ(edidFrames().size(), 5) << "the blocks after the lost one are dropped";
    EXPECT_EQ(edid_window()->progressBar()->value(), 0);
    EXPECT_FALSE(session().transfer().busy());
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBoxes().contains("device response timeout"); }, 3000));
    EXPECT_FALSE(OpenBoxes().contains(verdicts.first())) << "the link's box tells it already";

    press(EdidWindow::ReadButton); // the window takes the next read
    ASSERT_TRUE(verdictArrives(2));
    EXPECT_EQ(verdicts.last(), "Output 3 Reading EDID done");
}

// A read asked for again the moment the bar is full, in the pause before the first read's good
// verdict, as an impatient user asks: the second read's bar starts from 0 and climbs block by block;
// the first verdict's box, closed while the second read's verdict is still to come, leaves that bar
// full; the bar stays full while the second verdict shows and is back to 0 once its box is closed.
TEST_F(EdidWindowTest, AReadAskedForBeforeTheLastVerdictShowsKeepsItsOwnBar) {
    openWindow();
    QProgressBar *bar = edid_window()->progressBar();
    type(EdidWindow::OutputEdit, QStringLiteral("1"));
    press(EdidWindow::ReadButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 10000));
    const EdidBarSteps secondBar(bar); // from the second read on
    type(EdidWindow::OutputEdit, QStringLiteral("2"));
    press(EdidWindow::ReadButton);
    ASSERT_TRUE(verdicts.isEmpty()) << "asked for within the pause before the first verdict";

    // The second read's last block is in, the first verdict shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !verdicts.isEmpty() && !secondBar.values().isEmpty() && bar->value() == bar->maximum();
        },
        10000))
        << "the second read's bar: " << ::testing::PrintToString(secondBar.values());
    EXPECT_EQ(verdicts, QStringList({"Output 1 Reading EDID done"}));
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdicts.first()));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the first verdict's box leaves the second read's bar";

    ASSERT_TRUE(verdictArrives(2));
    EXPECT_EQ(verdicts.last(), "Output 2 Reading EDID done");
    EXPECT_EQ(bar->value(), bar->maximum()) << "the whole second read, while its verdict shows";
    EXPECT_EQ(secondBar.values(), EdidBarSteps::WholeTransfer()) << "from 0, a step a block";
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdicts.last()));
    EXPECT_EQ(bar->value(), 0);
}

// ---- writing --------------------------------------------------------------------------------------

TEST_F(EdidWindowTest, AFileLoadedIntoTheViewIsWrittenToTheInputAndStoredThere) {
    openWindow(QByteArray(256, '\0'));
    const QString file = QStringLiteral(VELTARO_TEST_DATA "/monitor_edid.bin");
    setFileDialogRunner([file](const FileDialogRequest &) { return file; });
    press(EdidWindow::OpenButton);
    EXPECT_EQ(EdidFile::ParseEdidText(edid_window()->view()->toPlainText()), MonitorEdid());

    type(EdidWindow::InputEdit, QStringLiteral("2"));
    press(EdidWindow::WriteButton);
    ASSERT_TRUE(verdictArrives());
    EXPECT_EQ(verdicts, QStringList({"Input 2 Writing EDID done"}));
    QList<QByteArray> expected;
    for (int offset = 0; offset < 256; offset += 16)
        expected << FakeMatrix::frame(
            0xB8, QByteArray::fromHex("0140") + char(offset) + MonitorEdid().mid(offset, 16));
    EXPECT_EQ(edidFrames(), expected);
    EXPECT_EQ(fake.storedEdid(1), EdidFile::ParseEdidText(edid_window()->view()->toPlainText()));
}

// ---- refused requests ------------------------------------------------------------------------------

struct RefusedCase {
    const char *name;
    int edit;
    const char *number;
    int button;
    const char *message;
};

class EdidRefused : public EdidWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(EdidRefused, ShowsItsMessageAndSendsNothing) {
    const RefusedCase &c = GetParam();
    openWindow();
    type(c.edit, QString::fromLatin1(c.number));
    press(c.button);
    EXPECT_EQ(dialogTexts(), QStringList({QString::fromLatin1(c.message)}));
    sync();
    EXPECT_TRUE(edidFrames().isEmpty());
    EXPECT_FALSE(session().transfer().busy());
}

INSTANTIATE_TEST_SUITE_P(Ports,
                         EdidRefused,
                         ::testing::Values(RefusedCase{"ReadOutputZero",
                                                       EdidWindow::OutputEdit,
                                                       "0",
                                                       EdidWindow::ReadButton,
                                                       "Please select a valid port to read from"},
                                           RefusedCase{"ReadPastTheOutputs",
                                                       EdidWindow::OutputEdit,
                                                       "9",
                                                       EdidWindow::ReadButton,
                                                       "Please select a valid port to read from"},
                                           RefusedCase{"WriteInputZero",
                                                       EdidWindow::InputEdit,
                                                       "0",
                                                       EdidWindow::WriteButton,
                                                       "Please select a valid port to write to"},
                                           RefusedCase{"WriteAnEmptyView",
                                                       EdidWindow::InputEdit,
                                                       "1",
                                                       EdidWindow::WriteButton,
                                                       "EDID contents empty"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EdidWindowTest, AReadDuringAWriteWaitsForIt) {
    fake.setAnswer(0xB8, {}); // the write stays on its first block
    openWindow();
    edid_window()->view()->setPlainText(EdidFile::bytesToViewText(MonitorEdid()));
    type(EdidWindow::InputEdit, QStringLiteral("1"));
    press(EdidWindow::WriteButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edidFrames().isEmpty(); }, 5000));
    type(EdidWindow::OutputEdit, QStringLiteral("1"));
    press(EdidWindow::ReadButton);
    EXPECT_EQ(dialogTexts(), QStringList({"The operation is in progress, please wait"}));
    EXPECT_EQ(edidFrames().size(), 1);
}

// ---- presets --------------------------------------------------------------------------------------

TEST_F(EdidWindowTest, AnInputBoardWithModesOffersItsPresetsAndTheDeviceChoosesOne) {
    openWindow();
    InputPortRecord *input = app->tables.input(1);
    ASSERT_NE(input, nullptr);
    input->boardType = 13;
    input->boardModel = 11;
    type(EdidWindow::InputEdit, QStringLiteral("2"));
    QComboBox *presets = edid_window()->modeList();
    ASSERT_EQ(presets->count(), 20);
    EXPECT_EQ(presets->itemText(17), "3440x1440");
    EXPECT_EQ(presets->itemText(18), "2560x1600");
    EXPECT_EQ(presets->itemText(19), "Manual");
    EXPECT_TRUE(presets->isVisible());

    // "Read" asks the device for input 2's mode; its answer selects the mode.
    fake.setAnswer(0xC2, {FakeMatrix::frame(0xC2, QByteArray::fromHex("014005"))});
    press(EdidWindow::ModeReadButton);
    EXPECT_TRUE(received(FakeMatrix::frame(0xC2, QByteArray::fromHex("01c000"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presets->currentIndex() == 5; }, 5000));
    presets->setCurrentIndex(18);
    press(EdidWindow::ModeSetButton);
    EXPECT_TRUE(received(FakeMatrix::frame(0xC2, QByteArray::fromHex("014012"))));
}

// The device keeps each input's mode: what "Set" gave it, "Read" brings back.
TEST_F(EdidWindowTest, ReadBringsBackTheModeTheDeviceWasSet) {
    openWindow();
    type(EdidWindow::InputEdit, QStringLiteral("3"));
    QComboBox *presets = edid_window()->modeList();
    ASSERT_GT(presets->count(), 5);
    presets->setCurrentIndex(4);
    press(EdidWindow::ModeSetButton);
    EXPECT_TRUE(received(FakeMatrix::frame(0xC2, QByteArray::fromHex("024004"))));
    sync(); // the device's echo of the mode set is handled
    presets->setCurrentIndex(1);
    press(EdidWindow::ModeReadButton);
    EXPECT_TRUE(received(FakeMatrix::frame(0xC2, QByteArray::fromHex("02c000"))));
    sync();
    EXPECT_EQ(presets->currentIndex(), 4);
}

// ---- reports after the window closed ---------------------------------------------------------------

TEST_F(EdidWindowTest, AVerdictAfterTheWindowClosedIsShownOverTheMainWindow) {
    fake.delayReplies(100);
    openWindow();
    type(EdidWindow::OutputEdit, QStringLiteral("1"));
    press(EdidWindow::ReadButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edidFrames().size() >= 2; }, 5000));
    edid_window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edid_window() == nullptr; }, 2000));
    ASSERT_TRUE(verdictArrives());
    EXPECT_EQ(verdicts, QStringList({"Output 1 Reading EDID done"}));
    QMessageBox *box = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->text() == verdicts.first())
            box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), &window());
}

} // namespace
