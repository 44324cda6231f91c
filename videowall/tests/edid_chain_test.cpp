// The EDID page against a fake chain of units 4, 8 and 4 over a pseudo-terminal: a read fills the
// hex view and its bar and saves to exactly the unit's image; a block that never comes ends the
// read as failed once; a write sends 16 blocks and ends as done.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/edid_page.h"
#include "videowall/videowall_tool_pages.h"

#include "switcher/files/edid_file.h"
#include "switcher/tests/edid_bar_steps.h"
#include "switcher/toolkit/file_dialogs.h"

#include "platform/serial_port_list.h"

#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/started_processes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Page = VideoWallEdidPage;

class EdidChainTest : public VideoWallProgramTest {
  protected:
    EdidChainTest() {
        image = fileBytes(QStringLiteral(VELTARO_SOURCE_DIR "/matrix/tests/data/monitor_edid.bin"));
        qputenv(SerialPortList::kPinsVariable, "COM1=" + fake.startPty().toUtf8());
        writeConfig("matrix_info.ctrl_mode=0\r\ng_wcsCOMPort_Last=COM1\r\n");
        // Reads of 0xB8 answer with the image's block, except a block made silent.
        fake.setAnswerer([this, chainAnswer = chain.answerer()](const QByteArray &frame) {
            if (std::uint8_t(frame[2]) == 0xB8 && (std::uint8_t(frame[6]) & 0x80)) {
                const int offset = std::uint8_t(frame[7]);
                if (offset == silentOffset)
                    return QList<QByteArray>();
                return QList<QByteArray>{FakeMatrix::frame(0xB8, frame.mid(4, 4) + image.mid(offset, 16))};
            }
            return chainAnswer(frame);
        });
    }
    ~EdidChainTest() override {
        setFileDialogRunner({});
        app.reset();
        qunsetenv(SerialPortList::kPinsVariable);
    }

    /// The program detected the chain; the EDID page open.
    Page &open() {
        start();
        detectChain(fake, 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->state.gi_OutputNum == 16; }, 8000))
            << "the chain detected";
        QWidget *w = app->classes.CreatePageWindow(
            app->program.descriptors, VideoWallWindow::Edid, app->mainWindow.get(), app->store.language);
        page = qobject_cast<Page *>(w);
        page->show();
        QObject::connect(
            &app->toolPages->edid(), &EdidSession::verdictShown, [this](const QString &t) { verdicts << t; });
        return *page;
    }
    template <typename T> T *get(int id) { return qobject_cast<T *>(page->control(id)); }
    void click(int id) { QTest::mouseClick(get<QPushButton>(id), Qt::LeftButton); }
    void read(int output) {
        get<QLineEdit>(Page::OutputEntry)->setText(QString::number(output));
        click(Page::ReadButton);
    }

    QByteArray image;
    int silentOffset = -1;
    FakeChain chain{{4, 8, 4}};
    FakeMatrix fake;
    Page *page = nullptr;
    QStringList verdicts;
};

TEST_F(EdidChainTest, ReadFillsTheViewAndSavesTheImage) {
    ASSERT_EQ(image.size(), 256);
    open();
    read(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !verdicts.isEmpty(); }, 8000));
    EXPECT_EQ(verdicts, QStringList{"Output 3 Reading EDID done"});
    EXPECT_EQ(get<QProgressBar>(Page::ProgressBar)->value(), 16) << "the whole read, while its verdict shows";
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdicts.first()));
    EXPECT_EQ(get<QProgressBar>(Page::ProgressBar)->value(), 0) << "back to 0 once the verdict is closed";
    const QByteArray first = fake.received().value(fake.received().indexOf(
        FakeMatrix::frame(0xB8, QByteArray::fromHex("0002800000000000000000000000000000000000"))));
    EXPECT_FALSE(first.isEmpty()) << "unit 0, local output 2, block 0";

    const QString path = userFile(QStringLiteral("read"));
    setFileDialogRunner([path](const FileDialogRequest &) { return path; });
    click(Page::SaveButton);
    EXPECT_EQ(fileBytes(path + ".bin"), image);
    QProcess decode;
    if (kProcessesCanStart)
        decode.start(QStringLiteral("edid-decode"), {path + ".bin"});
    if (kProcessesCanStart && decode.waitForStarted(3000)) {
        decode.waitForFinished(5000);
        EXPECT_TRUE(decode.readAllStandardOutput().contains("Block 0, Base EDID")) << "edid-decode reads it";
    }
    page->grab().save(QStringLiteral("videowall_edid_after_read.png"));
}

// A read asked for again the moment the bar is full, in the pause before the first read's good
// verdict, as an impatient user asks: the second read's bar starts from 0 and climbs block by block;
// the first verdict's box, closed while the second read's verdict is still to come, leaves that bar
// full; the bar stays full while the second verdict shows and is back to 0 once its box is closed.
TEST_F(EdidChainTest, AReadAskedForBeforeTheLastVerdictShowsKeepsItsOwnBar) {
    open();
    auto *bar = get<QProgressBar>(Page::ProgressBar);
    read(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 8000));
    const EdidBarSteps secondBar(bar); // from the second read on
    read(4);
    ASSERT_TRUE(verdicts.isEmpty()) << "asked for within the pause before the first verdict";

    // The second read's last block is in, the first verdict shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !verdicts.isEmpty() && !secondBar.values().isEmpty() && bar->value() == bar->maximum();
        },
        8000))
        << "the second read's bar: " << ::testing::PrintToString(secondBar.values());
    EXPECT_EQ(verdicts, QStringList{"Output 3 Reading EDID done"});
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdicts.first()));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the first verdict's box leaves the second read's bar";

    ASSERT_TRUE(QTest::qWaitFor([&] { return verdicts.size() == 2; }, 8000));
    EXPECT_EQ(verdicts.last(), "Output 4 Reading EDID done");
    EXPECT_EQ(bar->value(), bar->maximum()) << "the whole second read, while its verdict shows";
    EXPECT_EQ(secondBar.values(), EdidBarSteps::WholeTransfer()) << "from 0, a step a block";
    ASSERT_NO_FATAL_FAILURE(ClickBoxOk(verdicts.last()));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(EdidChainTest, EachOutputIsReadAtItsUnitAndLocalNumber) {
    open();
    // The first and last output of each unit (4, 8 and 4 outputs).
    const struct {
        int output, unit, local;
    } cases[] = {{1, 0, 0}, {4, 0, 3}, {5, 1, 0}, {12, 1, 7}, {13, 2, 0}, {16, 2, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        verdicts.clear();
        const int before = fake.receivedCount();
        passBusyGate();
        read(c.output);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !verdicts.isEmpty(); }, 8000));
        ASSERT_EQ(verdicts.size(), 1);
        EXPECT_TRUE(verdicts.first().endsWith("Reading EDID done")) << verdicts.first().toStdString();
        const char read[] = {char(c.unit), char(c.local), char(0x80)};
        int blocks = 0;
        for (const QByteArray &f : fake.received().mid(before)) {
            if (std::uint8_t(f[2]) != 0xB8)
                continue;
            ++blocks;
            EXPECT_EQ(f.mid(4, 3), QByteArray(read, 3)) << "unit, local output, read";
        }
        EXPECT_EQ(blocks, 16);
    }
}

TEST_F(EdidChainTest, ASilentBlockFailsTheReadOnce) {
    silentOffset = 0x50;
    open();
    read(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !verdicts.isEmpty(); }, 8000));
    sync(fake); // what the read left queued has run out
    EXPECT_EQ(verdicts, QStringList{"Output 3 Reading EDID failed"});
}

TEST_F(EdidChainTest, WriteSendsSixteenBlocksToTheInput) {
    open();
    get<QPlainTextEdit>(Page::HexView)->setPlainText(EdidFile::bytesToViewText(image));
    qobject_cast<QRadioButton *>(page->inputRadio(0))->click(); // 6 inputs: one radio per unit
    click(Page::WriteButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !verdicts.isEmpty(); }, 8000));
    EXPECT_EQ(verdicts, QStringList{"Input 1 Writing EDID done"});
    int writes = 0;
    for (const QByteArray &f : fake.received())
        writes += std::uint8_t(f[2]) == 0xB8 && std::uint8_t(f[6]) == 0x40 ? 1 : 0;
    EXPECT_EQ(writes, 16);
    // A read while a write runs is refused and sends no EDID frame (the program's own periodic
    // queries may still go out meanwhile).
    app->toolPages->edid().transfer().writeBusy = true;
    const int before = fake.receivedCount();
    read(3);
    sync(fake);
    int edidFrames = 0;
    for (const QByteArray &f : fake.received().mid(before))
        edidFrames += std::uint8_t(f[2]) == 0xB8 ? 1 : 0;
    EXPECT_EQ(edidFrames, 0);
}

} // namespace
