// The multiviewer as a user starts it (StartMultiviewer, as main() does) with the program folder as
// it ships (models, layouts, the English language file) and empty per-user folders: the catalogue's
// texts on the main window, the settings read-back of every shipped model on the simulator and
// against the fake device over a pseudo-terminal, the EDID manager and the KVM/USB dialog, the
// built-in and the English language, and pictures for a person to look at.
#include "multiviewer/frm_kvm_setup.h"
#include "multiviewer/frm_settings.h"
#include "multiviewer/frm_user_edid.h"
#include "multiviewer/frm_variant.h"
#include "multiviewer/tests/main_window_over_serial.h"

#include "platform/grid.h"

#include "testkit/first_drawn_wait.h"
#include "testkit/qstring_printer.h"
#include "testkit/window_size_watch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

const QString kReadDone = QString::fromUtf8("Параметры считаны");
constexpr int kReadMs = 20000;

/// The program folder as the build ships it: the language files beside the models and layouts.
void shipLanguageFiles(const QString& programFolder)
{
    QFile::remove(programFolder + QStringLiteral("/Veltaro Multiviewer_RU.lng")); // not shipped
    const QDir resources(QStringLiteral(VELTARO_SOURCE_DIR "/resources"));
    for (const QString& name : resources.entryList({QStringLiteral("Veltaro Multiviewer_*.lng")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(resources.filePath(name), programFolder + QLatin1Char('/') + name));
}

/// A place in the build tree for pictures a person looks at.
QString picturePath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

/// Saves a picture of the widget and returns it.
QImage savePicture(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    EXPECT_TRUE(image.save(picturePath(name))) << name.toStdString();
    return image;
}

/// While it lives, hands each modal dialog of type D to the handler as soon as it shows, and closes
/// it when the handler returns.
template <class D> class OnModal {
public:
    explicit OnModal(std::function<void(D&)> handler) : m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            m_handler(*dialog);
            ++handled;
            dialog->close();
            m_timer.start();
        });
        m_timer.start(10);
    }
    int handled = 0;

private:
    std::function<void(D&)> m_handler;
    QTimer m_timer;
};

/// What the settings dialog and the EDID manager showed once their read-backs ended.
struct ReadBackSeen {
    QString settingsState;
    QString edidState;
    QString edidMode;
    QString kvmState;
};

class ProgramStart : public MainTest::MainWindowOverSerial {
protected:
    void SetUp() override
    {
        MainWindowOverSerial::SetUp();
        shipLanguageFiles(programFolder());
    }

    /// Opens the settings with the button as a user does, waits for its read-back, opens the EDID
    /// manager and waits for its read-back too, and the KVM/USB dialog where the model has one.
    ReadBackSeen readEverything(frmMAIN& f)
    {
        ReadBackSeen seen;
        const auto edid = [&seen](frmUSEREDID& d) {
            (void)QTest::qWaitFor(
                [&] { return d.txtSTATE->text() == kReadDone && !d.txtEDID->text().isEmpty(); }, kReadMs);
            seen.edidState = d.txtSTATE->text();
            seen.edidMode = d.txtEDID->text();
        };
        const auto kvm = [&seen](frmKVMSETUP& d) {
            (void)QTest::qWaitFor([&] { return d.labINFO->text() == kReadDone; }, kReadMs);
            seen.kvmState = d.labINFO->text();
        };
        const auto settings = [&](frmSETTINGS& d) {
            (void)QTest::qWaitFor([&] { return d.txtSTATE->toPlainText() == kReadDone; }, kReadMs);
            seen.settingsState = d.txtSTATE->toPlainText();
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
        };
        OnModal<frmSETTINGS> dialog(settings);
        f.cmdSETTINGS->click();
        EXPECT_EQ(dialog.handled, 1);
        return seen;
    }
};

TEST_F(ProgramStart, OnItsSimulatorTheMainWindowShowsTheCataloguesTexts)
{
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN& f = start();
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

TEST_F(ProgramStart, OnAFreshSettingsFolderItsFirstDrawingIsItsFinalSize)
{
    const WindowSizeWatch sizes;
    frmMAIN& f = start();
    ASSERT_TRUE(WaitUntilFirstDrawn(&f));
    EXPECT_FALSE(sizes.shownSize(&f).isEmpty());
    EXPECT_TRUE(sizes.laterSizes(&f).isEmpty()) << sizes.story(&f).toStdString();
}

class EveryModelOnTheSimulator : public ProgramStart, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryModelOnTheSimulator, ReadsItsSettingsAndTheInputsEDIDMode)
{
    writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(GetParam())});
    frmMAIN& f = start();
    const ReadBackSeen seen = readEverything(f);
    EXPECT_EQ(seen.settingsState, kReadDone);
    EXPECT_EQ(seen.edidState, kReadDone);
    EXPECT_EQ(seen.edidMode, "4K60-2.0");
}

INSTANTIATE_TEST_SUITE_P(Shipped,
                         EveryModelOnTheSimulator,
                         ::testing::Values("VMV-41", "VMV-44W", "VMV-42MK", "VMV-91K"),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.remove(QLatin1Char('-')).toStdString();
                         });

TEST_F(ProgramStart, AgainstTheFakeDeviceEachModelReadsBackItsDialogs)
{
    const struct {
        const char* model;
        const char* edidMode;
        bool kvm;
    } cases[] = {{"VMV-44W", "1080P60", false}, {"VMV-42MK", "1080P60", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        writeSettings({QStringLiteral("selectedmodel=") + QLatin1String(c.model), "communicationtype=serial",
                       "comport=3", "combaud=115200"});
        frmMAIN& f = startRunning();
        const ReadBackSeen seen = readEverything(f);
        EXPECT_EQ(seen.settingsState, kReadDone);
        EXPECT_EQ(seen.edidState, kReadDone);
        EXPECT_EQ(seen.edidMode, QLatin1String(c.edidMode));
        EXPECT_EQ(seen.kvmState, c.kvm ? kReadDone : QString());
        form.reset();
    }
}

TEST_F(ProgramStart, TheBuiltInLanguageShowsTheRussianDescriptionAndLayoutNames)
{
    // The language in use has no file: its texts are the program's own.
    QFile::remove(programFolder() + QStringLiteral("/Veltaro Multiviewer_RU.lng"));
    writeSettings({"selectedmodel=VMV-44W"});
    frmMAIN& f = start();
    EXPECT_EQ(MAIN::g().gTongue, "RU");
    EXPECT_EQ(MAIN::g().gTongueIndex, 0);
    frmSETTINGS settings(&f);
    settings.Show();
    settings.Timer_POLL->stop();
    EXPECT_EQ(settings.txtINFO->toPlainText(),
              QString::fromUtf8("Мультивьювер-матрица 4x4 с видеостеной до 2x2 и поворотом выходов, выходы 3 и 4 HDBaseT"));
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

TEST_F(ProgramStart, TheShippedEnglishFileTranslatesTheWindowsAndTheDescription)
{
    writeSettings({"selectedmodel=VMV-44W", "Tongue=EN"});
    frmMAIN& f = start();
    readBack();
    EXPECT_EQ(MAIN::g().gTongue, "EN");
    EXPECT_EQ(f.cmdSETTINGS->text(), "Settings...");
    EXPECT_EQ(f.labOUT(0)->text(), "Output1");
    EXPECT_EQ(f.txtCOMM->text(), "Link to the device OK");
    savePicture(f, QStringLiteral("multiviewer_main_en.png"));

    frmSETTINGS settings(&f);
    settings.Show();
    settings.Timer_POLL->stop();
    EXPECT_EQ(settings.txtINFO->toPlainText(),
              "4x4 multiviewer matrix with video walls up to 2x2 and output rotation, outputs 3 and 4 HDBaseT");
    EXPECT_EQ(settings.cmdEDID->text(), "Set up EDID...");
    savePicture(settings, QStringLiteral("multiviewer_settings_en.png"));
}

} // namespace
