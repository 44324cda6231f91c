// The EDID manager against the fake multiviewer: the EDID mode of each user-EDID level, EDID
// files loaded, refused and saved, a display's EDID read from an output, and the upload with its
// confirmation, its failure and a close during its wait.
#include "multiviewer/frm_user_edid.h"

#include "multiviewer/bas_edid.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/tests/device_dialog_test_support.h"
#include "testkit/fake_edid.h"
#include "testkit/qstring_printer.h"

#include "common/qvo_add.h"
#include "platform/do_events.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using basTONGUE::gMSG;

// A real display's EDID of 128 bytes: 1680x1050 at 60 Hz, name "L225W", EDID 1.3.
const QString kShortFile = QStringLiteral(VELTARO_TEST_DATA "/edid/LG-L225W-External.bin");
// A real display's EDID of 256 bytes.
const QString kFullFile = QStringLiteral(VELTARO_TEST_DATA "/edid/DELL-U2713H.bin");

// A file that cannot be opened reads as an empty array instead of stopping the test, so the
// comparison at the caller is what reports it.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies the bytes out of the shared EDID state, so the result stays as it was when the form later
// loads or reads another image.
QByteArray imageBytes() {
    const auto &image = basEDID::state().gEDIDData;
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the test
// that called it. The QFile closes when it goes out of scope, so the bytes are on disk before the
// form opens the path.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Two upper-case digits a byte with single spaces between, such as "00 FF FF": the form in which
// the fake device keeps an uploaded EDID and in which the tests give it one to answer with.
QString hexWords(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The EDID image lives in global state rather than in the form, so the fixture resets it on both
// sides of each test. Otherwise an image loaded by one test could still be there for the next.
class UserEdid : public DialogTest::DeviceDialog<frmUSEREDID> {
  protected:
    void SetUp() override {
        DeviceDialog::SetUp();
        basEDID::ResetState();
        // Entry 0 stays empty because the form's list begins with entry 1: row 0 of lstEDID is
        // 1080P60 and row 1 is 4K60-2.0. The default set below is the entry the list marks with a
        // star.
        model().EDIDModes = QStringList{"", "1080P60", "4K60-2.0", "USER"};
        model().DefaultEDID = QStringLiteral("1080P60");
    }
    void TearDown() override {
        DeviceDialog::TearDown();
        basEDID::ResetState();
    }
    // The level goes into the model before the form is opened, since the form's rows and its first
    // mode request depend on it. The poll timer and its handler are handed to the base so that
    // tick() can drive the polling.
    frmUSEREDID &open(int level) {
        model().UserEDIDSupport = level;
        return DeviceDialog::open(&frmUSEREDID::Timer_POLL, &frmUSEREDID::Timer_POLL_Timer);
    }
    /// Ticks the mode read through: request, answer, shown.
    void readMode(frmUSEREDID &f) {
        // The first tick sends the request and leaves the read at step 2, waiting. Only a tick
        // after the answer has arrived shows the mode and returns to step 0. A failed ASSERT here
        // leaves this helper alone; the test goes on.
        tick();
        ASSERT_EQ(f.ReadStep, 2);
        ASSERT_TRUE(replied(io().gReplyEDIDMode));
        tick();
        ASSERT_EQ(f.ReadStep, 0);
    }
    // The answer has to be queued before the click, because the file dialog is asked for while the
    // click is being handled. An empty path plays Cancel.
    void load(frmUSEREDID &f, const QString &path) {
        dialogs.answerFileDialog(path);
        QTest::mouseClick(f.cmdLOAD, Qt::LeftButton);
    }
    // Only builds the name and creates nothing, so it also serves for files and folders that must
    // not exist.
    QString tempPath(const char *name) const { return m_folder.path() + u'/' + QLatin1String(name); }
    // A text box gives its lines back with a bare "\n", while the dump and the messages use
    // "\r\n". Expected texts pass through here before they are compared with a box.
    static QString shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
};

TEST_F(UserEdid, AtLevelThreeTheSelectedInputsModeIsReadAndAChangedModeReadBack) {
    device.setValue("IN2 EDIDMODE", "1080P60");
    frmUSEREDID &f = open(3);
    ASSERT_EQ(f.lstINPUT->count(), 4);
    EXPECT_EQ(f.lstINPUT->itemText(1), "2  Camera 2");
    EXPECT_FALSE(f.lstINPUT->isHidden());
    EXPECT_FALSE(f.cmdREAD->isHidden());
    EXPECT_EQ(f.txtSTATE->text(), gMSG(11));
    EXPECT_EQ(f.lstEDID->itemText(0), "1080P60  *");
    // The visible text ends at the star, but the full item also carries the plain value. That is
    // how ComboValue can give "1080P60" without the mark.
    EXPECT_EQ(MAIN::ItemText(*f.lstEDID, 0), MAIN::HiddenValueItem("1080P60  *", "1080P60", 200));

    // The input changes before the first tick, so no request for input 1 goes out and the device
    // sees IN2 alone.
    f.lstINPUT->setCurrentIndex(1);
    readMode(f);
    EXPECT_EQ(device.received(), (QStringList{"GET IN2 EDIDMODE"}));
    EXPECT_EQ(MAIN::ComboValue(*f.lstEDID), "1080P60");
    EXPECT_EQ(f.txtEDID->text(), "1080P60");
    EXPECT_TRUE(f.cmdEDID->isEnabled());
    EXPECT_EQ(f.txtSTATE->text(), gMSG(12));

    f.lstEDID->setCurrentIndex(1);
    QTest::mouseClick(f.cmdEDID, Qt::LeftButton);
    ASSERT_TRUE(deviceGot("SET IN2 EDIDMODE 4K60-2.0"));
    EXPECT_FALSE(f.cmdEDID->isEnabled());
    // Apply empties the shown mode and locks the button until the read-back, so the old value
    // cannot be taken for the new one.
    EXPECT_EQ(f.txtEDID->text(), "");
    // The device echoes the setting; the read-back asks all the same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return io().gReplyEDIDMode == "4K60-2.0"; }, DialogTest::kWaitMs));
    tick(5); // a second for the device to take the mode
    EXPECT_EQ(f.ReadStep, 1);
    readMode(f);
    // The echo alone would already have supplied the right text. The second GET shows that the
    // form really asked again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().count("GET IN2 EDIDMODE") == 2; },
                                DialogTest::kWaitMs));
    EXPECT_EQ(f.txtEDID->text(), "4K60-2.0");
    EXPECT_EQ(MAIN::ComboValue(*f.lstEDID), "4K60-2.0");
}

TEST_F(UserEdid, TheUserEDIDLevelDecidesTheInputNumberTheFrameAndTheOutputRead) {
    // Levels 0 and 1 ask without an input number, level 2 uses the fixed number 0, and level 3
    // uses the selected input, here the first.
    const struct {
        int level;
        const char *modeRequest;
        bool frame;
        bool inputs;
        bool read;
    } cases[] = {
        {0, "GET IN EDIDMODE", false, false, false},
        {1, "GET IN EDIDMODE", true, false, false},
        {2, "GET IN0 EDIDMODE", true, false, false},
        {3, "GET IN1 EDIDMODE", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        // The device is shared by all cases. Without this, the "GET IN EDIDMODE" left from level 0
        // would satisfy the check for level 1 even if that form had sent nothing.
        device.clearReceived();
        frmUSEREDID &f = open(c.level);
        tick();
        ASSERT_TRUE(deviceGot(QLatin1String(c.modeRequest)));
        // isVisibleTo asks whether the control would show along with the form, so the answer
        // depends on the control and the parents between them, not on the form's own state.
        EXPECT_EQ(f.FrameUSEREDID->isVisibleTo(&f), c.frame);
        EXPECT_EQ(f.lstINPUT->isVisibleTo(&f), c.inputs);
        EXPECT_EQ(f.labINPUT->isVisibleTo(&f), c.inputs);
        EXPECT_EQ(f.cmdREAD->isVisibleTo(&f), c.read);
        EXPECT_EQ(f.txtFILE->isVisibleTo(&f), c.frame);
        // No empty band: the first row stands, and the window ends, a margin from what it shows.
        QWidget *client = f.cmdOK->parentWidget();
        // Starts as a null rectangle, which a union ignores, so the result spans exactly the
        // visible direct children of the client area.
        QRect shown;
        for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisibleTo(&f))
                shown |= control->geometry();
        }
        const int margin = Forms::toPixels(200);
        EXPECT_LE(shown.top(), margin);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: with a height
        // of 300 and a bottom of 289, the gap is 10 pixels.
        EXPECT_LE(client->height() - shown.bottom() - 1, margin);
        EXPECT_GT(client->height() - shown.bottom() - 1, 0);

        // Loaded again, the form places its rows where it did the first time.
        const QRect state = f.txtSTATE->geometry();
        const QSize size = client->size();
        // The same form object is unloaded and shown again. A layout that moved rows from their
        // current places would move them twice here and fail the two comparisons.
        ASSERT_TRUE(f.Unload());
        f.Show();
        EXPECT_EQ(f.txtSTATE->geometry(), state);
        EXPECT_EQ(client->size(), size);
    }
}

TEST_F(UserEdid, AModeTheListLacksIsShownAndApplySendsAnEmptyMode) {
    device.setValue("IN1 EDIDMODE", "CUSTOM9");
    frmUSEREDID &f = open(3);
    readMode(f);
    // With no row selected the list has no value to give, so Apply sends the command with nothing
    // after its final space. That space is part of the expected text.
    EXPECT_EQ(f.lstEDID->currentIndex(), -1);
    EXPECT_EQ(f.txtEDID->text(), "CUSTOM9");
    ASSERT_TRUE(f.cmdEDID->isEnabled());
    QTest::mouseClick(f.cmdEDID, Qt::LeftButton);
    ASSERT_TRUE(deviceGot("SET IN1 EDIDMODE "));
}

TEST_F(UserEdid, AShortFileIsLoadedShownAndSavedAsTheWhole256ByteImage) {
    frmUSEREDID &f = open(3);
    load(f, kShortFile);
    EXPECT_EQ(f.txtSTATE->text(), gMSG(54) + u' ' + gMSG(71));
    EXPECT_EQ(f.txtFILE->toPlainText(), kShortFile);
    EXPECT_EQ(f.txtBODY->toPlainText(), shown(basEDID::HexDump()));
    // The file fills only the first 128 bytes. The other 128 must appear as zeros: 8 rows of 16
    // values, each row being 15 times "00 " and a last "00" with the line end.
    EXPECT_TRUE(
        f.txtBODY->toPlainText().endsWith(QString(QStringLiteral("00 ").repeated(15) + "00\n").repeated(8)));
    EXPECT_EQ(f.labEDID_INFO->text(), gMSG(78) + ": 1680x1050/60\n" + gMSG(79) + " L225W\nEDID: 1.3\n");
    EXPECT_TRUE(f.cmdAPPLY->isEnabled());
    EXPECT_TRUE(f.cmdSAVE->isEnabled());
    EXPECT_TRUE(MAIN::g().gLastFileEDID.isEmpty()); // a load does not change it
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().first().title, gMSG(57));
    EXPECT_EQ(dialogs.requests().first().value, "*.bin;*.edid|*.bin;*.edid");

    const QString saved = tempPath("display.edid");
    dialogs.answerFileDialog(saved);
    QTest::mouseClick(f.cmdSAVE, Qt::LeftButton);
    EXPECT_EQ(f.txtSTATE->text(), gMSG(59));
    EXPECT_EQ(MAIN::g().gLastFileEDID, saved);
    // Saving writes the image, not a copy of the loaded file: 128 bytes from the file and 128
    // zeros make 256.
    EXPECT_EQ(fileBytes(saved), fileBytes(kShortFile) + QByteArray(128, '\0'));
    EXPECT_EQ(dialogs.requests().size(), 2); // no question for a new file
}

TEST_F(UserEdid, SavingOverAFileAsksFirstAndLeavesExactly256Bytes) {
    const QString target = tempPath("old.bin");
    // The old file is longer than the image on purpose. If saving did not cut it to length, 256
    // bytes of 'x' would remain behind the new data.
    writeBytes(target, QByteArray(512, 'x'));
    frmUSEREDID &f = open(3);
    load(f, kFullFile);

    dialogs.answerFileDialog(target);
    // The file dialog comes first and the question second. Cancel at the question must leave all
    // 512 old bytes untouched.
    dialogs.answerMsgBox(Forms::MsgAnswer::Cancel);
    QTest::mouseClick(f.cmdSAVE, Qt::LeftButton);
    EXPECT_EQ(fileBytes(target), QByteArray(512, 'x'));
    const Forms::DialogRequest &question = dialogs.requests().last();
    EXPECT_EQ(question.kind, Forms::DialogRequest::Kind::MessageBox);
    EXPECT_EQ(question.title, gMSG(20));
    EXPECT_EQ(question.prompt, gMSG(21));
    EXPECT_EQ(question.buttons, Forms::MsgButtons::OkCancel);
    EXPECT_EQ(question.icon, Forms::MsgIcon::Exclamation);

    dialogs.answerFileDialog(target);
    dialogs.answerMsgBox(Forms::MsgAnswer::Ok);
    QTest::mouseClick(f.cmdSAVE, Qt::LeftButton);
    EXPECT_EQ(fileBytes(target), fileBytes(kFullFile));
    EXPECT_EQ(f.txtSTATE->text(), gMSG(59));

    // A folder that is not there: the error is shown and the dialog stays usable.
    dialogs.answerFileDialog(tempPath("missing/new.bin"));
    QTest::mouseClick(f.cmdSAVE, Qt::LeftButton);
    // Only the start is compared, because what follows the dash describes the particular error. No
    // message box answer is queued, as there is no existing file to ask about.
    EXPECT_TRUE(f.txtSTATE->text().startsWith(gMSG(22) + " - ")) << f.txtSTATE->text().toStdString();
    EXPECT_TRUE(f.cmdSAVE->isEnabled());
}

TEST_F(UserEdid, ARefusedOrCancelledFileLeavesTheDumpEmptyAndTheButtonsDisabled) {
    const QString odd = tempPath("odd.bin");
    // One byte more than the 128 of the short file, which does load: a wrong length is refused,
    // not cut down.
    writeBytes(odd, QByteArray(129, '\0'));
    const struct {
        QString path;
        QString state;
    } cases[] = {
        {QString(), gMSG(54) + u' ' + gMSG(71)}, // Cancel: the state line stays
        {odd, gMSG(58)},
        {tempPath("none.bin"), gMSG(58)},
    };
    frmUSEREDID &f = open(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A good file is loaded before each refusal, so that the dump, the path and the enabled
        // buttons are really there to be taken away.
        load(f, kShortFile);
        const QString summary = f.labEDID_INFO->text();
        load(f, c.path);
        EXPECT_EQ(f.txtSTATE->text(), c.state);
        EXPECT_TRUE(f.txtBODY->toPlainText().isEmpty());
        EXPECT_TRUE(f.txtFILE->toPlainText().isEmpty());
        EXPECT_FALSE(f.cmdAPPLY->isEnabled());
        EXPECT_FALSE(f.cmdSAVE->isEnabled());
        // Only the dump, the path and the buttons are reset. The summary and the image in memory
        // still belong to the file loaded before, and the disabled buttons keep that image from
        // being sent or saved.
        EXPECT_EQ(f.labEDID_INFO->text(), summary);
        EXPECT_EQ(imageBytes().left(128), fileBytes(kShortFile));
    }
}

TEST_F(UserEdid, TheSummarySaysWhatTheDecodeFound) {
    frmUSEREDID &f = open(1);
    QByteArray bytes = fileBytes(kShortFile);
    const struct {
        // The mask clears bit 1 of byte 24, and the summary then loses the name as well as the
        // timing. The checksum in byte 127 is not adjusted, and the expected texts show that the
        // decode reports on the block all the same.
        int offset;
        char value;
        QString summary;
    } cases[] = {
        {24, char(bytes[24] & ~0x02), "EDID: 1.3\n"}, // no preferred timing
        {18, 2, gMSG(77)},                            // structure version 2
    };
    for (const auto &c : cases) {
        // Each case starts from the unchanged file, so the first change does not leak into the
        // second.
        QByteArray changed = bytes;
        changed[c.offset] = c.value;
        std::copy(changed.begin(), changed.end(), basEDID::state().gEDIDData.begin());
        // The image was written straight into the shared state, so the form has to be told to show
        // it; no file dialog takes part.
        f.ShowEDID();
        EXPECT_EQ(f.labEDID_INFO->text(), c.summary);
    }
}

TEST_F(UserEdid, ADisplaysEDIDIsReadFromTheOutputItsNumberNames) {
    // 128 values, one of three digits and some in lower case: the rest of the image is zeros.
    QStringList values = hexWords(fileBytes(kShortFile)).split(u' ');
    // Byte 1 of the EDID header is FF, so "1FF" has to come out as FF, and so does the lower-case
    // "ff" after it. The image can then be compared with the plain file.
    values[1] = QStringLiteral("1FF");
    values[2] = QStringLiteral("ff");
    device.setValue("OUT3 OUTPORT-EDID", values.join(u' '));
    frmUSEREDID &f = open(3);
    readMode(f);
    // An empty answer and the numbers on either side of the range 1 to 4 start no read: the step
    // stays at 0.
    for (const char *refused : {"", "0", "5"}) {
        dialogs.answerInputBox(QLatin1String(refused));
        QTest::mouseClick(f.cmdREAD, Qt::LeftButton);
        EXPECT_EQ(f.ReadStep, 0) << refused;
    }
    const Forms::DialogRequest &question = dialogs.requests().last();
    EXPECT_EQ(question.prompt, "Введите номер выхода (от 1 до 4)");
    EXPECT_EQ(question.title, gMSG(33));
    EXPECT_EQ(question.value, "1");

    dialogs.answerInputBox(QStringLiteral("3"));
    QTest::mouseClick(f.cmdREAD, Qt::LeftButton);
    // The click only sets the "reading" texts; the request itself goes out with the next tick.
    EXPECT_EQ(f.txtBODY->toPlainText(), gMSG(34));
    EXPECT_EQ(f.txtSTATE->text(), gMSG(81));
    tick();
    ASSERT_TRUE(deviceGot("GET OUT3 OUTPORT-EDID"));
    ASSERT_TRUE(replied(io().gReplyOutportEDID));
    tick();
    EXPECT_EQ(imageBytes(), fileBytes(kShortFile) + QByteArray(128, '\0'));
    EXPECT_EQ(f.txtBODY->toPlainText(), shown(basEDID::HexDump()));
    EXPECT_TRUE(f.labEDID_INFO->text().contains("L225W"));
    EXPECT_TRUE(f.cmdAPPLY->isEnabled());
    EXPECT_TRUE(f.cmdSAVE->isEnabled());
    EXPECT_EQ(f.txtSTATE->text(), gMSG(12));
}

// Each output answers with the EDID of its own display, the device's last output too.
TEST_F(UserEdid, TheDeviceAnswersWithTheEDIDOfTheDisplayOnTheOutput) {
    frmUSEREDID &f = open(3);
    readMode(f);
    // Taken from the fake's own default model, so the test still reaches the last output if that
    // number changes.
    const int lastOutput = FakeMultiviewerModel().outputs;
    for (const int output : {2, lastOutput}) {
        SCOPED_TRACE(output);
        dialogs.answerInputBox(QString::number(output));
        QTest::mouseClick(f.cmdREAD, Qt::LeftButton);
        tick();
        ASSERT_TRUE(deviceGot(QStringLiteral("GET OUT%1 OUTPORT-EDID").arg(output)));
        ASSERT_TRUE(replied(io().gReplyOutportEDID));
        tick();
        // The fake numbers its displays from 0 and the outputs count from 1, so output 2 answers
        // with image 1.
        EXPECT_EQ(imageBytes(), FakeEdid::DisplayImage(output - 1));
        EXPECT_TRUE(f.labEDID_INFO->text().contains(QStringLiteral("VELTARO OUT%1").arg(output)))
            << f.labEDID_INFO->text().toStdString();
        EXPECT_EQ(f.txtBODY->toPlainText(), shown(basEDID::HexDump()));
        EXPECT_TRUE(f.cmdSAVE->isEnabled());
        EXPECT_EQ(f.txtSTATE->text(), gMSG(12));
    }
}

// A device that answers everything but the read of a display's EDID: once the 20 s have passed the
// dump says that the read failed, and keeps saying so after the EDID mode was read again.  A read
// left for the EDID mode of another input takes its "reading" text away.
TEST_F(UserEdid, ADisplaysEDIDThatNeverComesIsShownAsAFailedRead) {
    device.setReply("GET OUT2 OUTPORT-EDID", {});
    frmUSEREDID &f = open(3);
    readMode(f);
    dialogs.answerInputBox(QStringLiteral("2"));
    QTest::mouseClick(f.cmdREAD, Qt::LeftButton);
    tick(); // GET OUT2 OUTPORT-EDID
    // A tick stands for 200 ms, so the 20 s are 100 ticks after the request. At 99 the dump still
    // says "reading", and the next tick gives up.
    tick(99);
    EXPECT_EQ(f.txtBODY->toPlainText(), gMSG(34));
    tick();
    EXPECT_EQ(f.txtBODY->toPlainText(), shown(gMSG(13)));
    EXPECT_EQ(f.ReadStep, basPOLLTIMER::kNoAnswerStep);
    // One tick shows the error, ten more lead back to step 1 and the twelfth sends the mode
    // request. The first tick inside readMode therefore finds step 2 already reached and must
    // leave it there.
    tick(12);
    readMode(f);
    EXPECT_EQ(f.txtSTATE->text(), gMSG(12));
    EXPECT_EQ(f.txtBODY->toPlainText(), shown(gMSG(13)));
    EXPECT_FALSE(f.cmdAPPLY->isEnabled());
    EXPECT_FALSE(f.cmdSAVE->isEnabled());

    dialogs.answerInputBox(QStringLiteral("2"));
    QTest::mouseClick(f.cmdREAD, Qt::LeftButton);
    tick();
    EXPECT_EQ(f.txtBODY->toPlainText(), gMSG(34));
    f.lstINPUT->setCurrentIndex(1);
    EXPECT_EQ(f.txtBODY->toPlainText(), "");
    readMode(f);
    EXPECT_EQ(f.txtBODY->toPlainText(), "");
}

TEST_F(UserEdid, UnansweredReadsEndInTheReadErrorAndANewModeRequest) {
    device.setSilent(true);
    frmUSEREDID &f = open(3);
    tick(); // GET IN1 EDIDMODE
    // The mode read gives up after 30 ticks, or 6 s, far sooner than the read of a display's EDID.
    // The state line changes only with the tick after that.
    tick(30);
    EXPECT_EQ(f.ReadStep, basPOLLTIMER::kNoAnswerStep);
    EXPECT_EQ(f.txtSTATE->text(), gMSG(11));
    tick();
    EXPECT_EQ(f.txtSTATE->text(), gMSG(13));
    tick(10);
    EXPECT_EQ(f.ReadStep, 1);

    // The click comes at step 1, before the repeated mode request has gone out, and the display
    // read takes its place. That is why the device has seen the mode request only twice at the
    // end: on the very first tick and after this read has failed.
    dialogs.answerInputBox(QStringLiteral("2"));
    QTest::mouseClick(f.cmdREAD, Qt::LeftButton);
    tick(); // GET OUT2 OUTPORT-EDID
    tick(99);
    EXPECT_EQ(f.ReadStep, 21);
    tick();
    EXPECT_EQ(f.ReadStep, basPOLLTIMER::kNoAnswerStep);
    EXPECT_EQ(f.txtBODY->toPlainText(), shown(gMSG(13)));
    EXPECT_FALSE(f.cmdAPPLY->isEnabled());
    tick(12);
    EXPECT_EQ(f.ReadStep, 2); // the mode is asked again
    ASSERT_TRUE(deviceGot("GET OUT2 OUTPORT-EDID"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.received().count("GET IN1 EDIDMODE") == 2; },
                                DialogTest::kWaitMs));
}

TEST_F(UserEdid, AnUploadNamesTheInputAndIsConfirmedByTheDevice) {
    frmUSEREDID &f = open(3);
    readMode(f);
    f.lstINPUT->setCurrentIndex(1);
    readMode(f);
    load(f, kFullFile);
    QList<bool> loadEnabledInWait;
    // Takes the place of the pause in the upload's wait loop. It has to let events run, or the
    // device's answer would never arrive. It captures locals by reference, so it must not be
    // called once the test body has ended.
    basPOLLTIMER::state().pause = [&](int ms) {
        loadEnabledInWait.append(f.cmdLOAD->isEnabled() || f.cmdAPPLY->isEnabled() ||
                                 f.cmdSAVE->isEnabled() || f.cmdREAD->isEnabled() || f.lstINPUT->isEnabled());
        Forms::DoEventsFor(ms);
    };
    QTest::mouseClick(f.cmdAPPLY, Qt::LeftButton);

    EXPECT_EQ(window().gDialogResult, 1);
    EXPECT_EQ(f.txtSTATE->text(), gMSG(55));
    const QStringList uploads = receivedStarting("SET IN2 EDID-USER ");
    ASSERT_EQ(uploads.size(), 1);
    // 18 characters of command including its final space, then 256 values of two digits with 255
    // spaces between them: 18 + 512 + 255 = 785.
    EXPECT_EQ(uploads.first().size(), 785);
    EXPECT_TRUE(uploads.first().startsWith("SET IN2 EDID-USER 00 FF FF FF FF FF FF 00 "));
    EXPECT_EQ(device.userEDID(), hexWords(fileBytes(kFullFile)));
    // If the pause had never been called, the list would be empty and the next check would pass
    // without having tested anything.
    ASSERT_FALSE(loadEnabledInWait.isEmpty());
    EXPECT_FALSE(loadEnabledInWait.contains(true)); // the actions wait too
    EXPECT_TRUE(f.cmdLOAD->isEnabled());
    EXPECT_TRUE(f.cmdAPPLY->isEnabled());
    EXPECT_TRUE(f.lstINPUT->isEnabled());
}

TEST_F(UserEdid, AnUploadWithoutInputIsConfirmedByTheAnswerWithoutInput) {
    // At level 2 the mode request names IN0, but the upload names no input at all. The upload is
    // also started without waiting for a mode read.
    frmUSEREDID &f = open(2);
    load(f, kShortFile);
    QTest::mouseClick(f.cmdAPPLY, Qt::LeftButton);
    EXPECT_EQ(window().gDialogResult, 1);
    const QStringList uploads = receivedStarting("SET EDID-USER ");
    ASSERT_EQ(uploads.size(), 1);
    // The short file still goes out as the whole image: 14 characters of command and 767 of values
    // make 781.
    EXPECT_EQ(uploads.first().size(), 781);
}

TEST_F(UserEdid, AnUnconfirmedUploadFailsAfterAHundredPassesAndCannotBeRepeatedInsideItsWait) {
    device.setSilent(true);
    frmUSEREDID &f = open(3);
    load(f, kFullFile);
    int passes = 0;
    basPOLLTIMER::state().pause = [&](int) {
        if (++passes == 1)
            f.cmdAPPLY_Click(); // a second Apply inside the wait does nothing
        // Runs the pending events without waiting out the pause, so the hundred passes take next
        // to no time.
        Forms::DoEvents();
    };
    QTest::mouseClick(f.cmdAPPLY, Qt::LeftButton);
    EXPECT_EQ(passes, 100);
    EXPECT_EQ(window().gDialogResult, 0);
    EXPECT_EQ(f.txtSTATE->text(), gMSG(56));
    EXPECT_TRUE(f.cmdAPPLY->isEnabled());
    // The device is silent but still records what it receives, and the command may arrive after
    // the wait is over. Only then does the count of one show that the second Apply sent nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !receivedStarting("SET IN1 EDID-USER").isEmpty(); },
                                DialogTest::kWaitMs));
    EXPECT_EQ(receivedStarting("SET IN1 EDID-USER").size(), 1);
}

TEST_F(UserEdid, ClosingTheDialogEndsTheUploadsWait) {
    device.setSilent(true);
    frmUSEREDID &f = open(3);
    load(f, kFullFile);
    int passes = 0;
    basPOLLTIMER::state().pause = [&](int) {
        // The close happens inside the wait, while the Apply click is still being handled. The
        // loop has to notice it after this very pass, so the count stops at 3, not 100.
        if (++passes == 3)
            f.close();
        Forms::DoEvents();
    };
    QTest::mouseClick(f.cmdAPPLY, Qt::LeftButton);
    EXPECT_EQ(passes, 3);
    EXPECT_TRUE(f.isHidden());
    // The form object outlives its closing, so the test can check that the upload flag was cleared
    // and that no success was reported.
    EXPECT_FALSE(f.Uploading);
    EXPECT_EQ(window().gDialogResult, 0);
}

} // namespace
