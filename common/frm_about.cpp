/*
 * Builds an information box from texts left in shared state and closes it when its countdown runs
 * out. PrepareTexts splits the texts between AboutBox::state() and IniFilesAPI::state(); it must
 * run before the box loads, because Form_Load takes the caption and Form_Activate the rest. From
 * then on Timer1 lowers OkCountdown, clicks set it back, and both the OK button and the expired
 * count end in Unload.
 */
#include "common/frm_about.h"

#include "common/bas_dunce2.h"
#include "common/ini_files_api.h"
#include "platform/app_folders.h"
#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"
#include "platform/dialogs.h"
#include "platform/version_info.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace AboutBox {

State &state() {
    static State s;
    return s;
}

void ResetState() {
    // The caption and body stay as they are, since they live in IniFilesAPI::state().
    state() = State();
}

void PrepareTexts(const char *decodeKey,
                  const QString &caption,
                  bool english,
                  const AboutTexts::StoredSet &texts,
                  const QString &program) {
    // The key has to be in place before the first DecodeText call below.
    basDunce2::state().gDecodeKey = QString::fromLatin1(decodeKey);
    const VersionInfo::Program &version = VersionInfo::current();
    State &about = state();
    // The build number follows the major number directly: major 2 and build 15 give "v2.15", with
    // the legal notice on the next line.
    about.gAboutTop = QStringLiteral("%1 v%2.%3\r\n%4")
                          .arg(QString::fromUtf8(version.productName))
                          .arg(version.major)
                          .arg(version.build)
                          .arg(QString::fromUtf8(version.legalCopyright));
    // The path is set without testing that the file exists, so the licence button shows even when
    // it is missing; cmdEULA_Click deals with that case.
    about.gEulaPath = AppFolders::programFolder() + QLatin1Char('/') + program +
                      (english ? QStringLiteral("_EULA.txt") : QStringLiteral("_EULA_RU.txt"));
    about.gEulaUnopened = english ? QStringLiteral("The licence agreement could not be opened:")
                                  : QStringLiteral("Не удалось открыть лицензионное соглашение:");
    about.gAboutMiddle = basDunce2::DecodeText(QString::fromLatin1(texts[0]));
    // ReadKeyValue writes to these same two fields, so no settings file may be read through it
    // between this point and the showing of the box.
    IniFilesAPI::State &ini = IniFilesAPI::state();
    ini.gIniValue = caption;
    ini.gIniKey = basDunce2::DecodeText(QString::fromLatin1(texts[1]));
    // Entry 0 is the middle heading and entry 1 opens the body; each later entry is added after a
    // blank line.
    for (std::size_t i = 2; i < texts.size(); ++i)
        ini.gIniKey += QStringLiteral("\r\n\r\n") + basDunce2::DecodeText(QString::fromLatin1(texts[i]));
}

} // namespace AboutBox

namespace {

constexpr qint32 kCountdownSeconds = 30;

// The maker's logo, drawn: the name on a dark blue plate.
QPixmap logoPicture(const QSize &size) {
    QPixmap picture(size);
    picture.fill(QColor(0x12, 0x2f, 0x5c));
    QPainter painter(&picture);
    // The letters scale with the picture: a height of 77 pixels gives 77 / 4 = 19 pixels.
    painter.setFont(Forms::DesignedPixelFont(QStringLiteral("Arial"), size.height() / 4, true));
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("VELTARO"));
    return picture;
}

QLabel *makeHeading(QLabel *label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmABOUT::frmABOUT(QWidget *owner) : Form(QStringLiteral("frmABOUT"), owner) {
    createControls();
    connectSignals();
}

void frmABOUT::createControls() {
    setCaption(QStringLiteral("About"));
    setClientSize(7290, 5580);
    imgLOGO = add<QLabel>(Forms::ControlKind::Image, QStringLiteral("imgLOGO"), {120, 120, 1920, 1155});
    // The picture is drawn at the label's own size, so the label must have its geometry first.
    imgLOGO->setPixmap(logoPicture(imgLOGO->size()));
    labTOP = makeHeading(add<QLabel>(QStringLiteral("labTOP"), {2280, 120, 4635, 435}));
    labMID = makeHeading(add<QLabel>(QStringLiteral("labMID"), {2280, 600, 4635, 1035}));
    txtOTHER = add<QPlainTextEdit>(QStringLiteral("txtOTHER"), {180, 1560, 6915, 3195});
    txtOTHER->setReadOnly(true);
    txtOTHER->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {5400, 4920, 1695, 495});
    cmdOK->setText(QStringLiteral("&1. OK"));
    cmdEULA = add<QPushButton>(QStringLiteral("cmdEULA"), {180, 4920, 1695, 495});
    cmdEULA->setText(QStringLiteral("&2. EULA"));
    Timer1 = addTimer(QStringLiteral("Timer1"), 1000);
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
}

void frmABOUT::connectSignals() {
    connect(cmdOK, &QPushButton::clicked, this, &frmABOUT::cmdOK_Click);
    connect(cmdEULA, &QPushButton::clicked, this, &frmABOUT::cmdEULA_Click);
    connect(Timer1, &QTimer::timeout, this, &frmABOUT::Timer1_Timer);
    labTOP->installEventFilter(this);
    labMID->installEventFilter(this);
    // Mouse events of a scrolling text widget arrive at its viewport, so a filter on txtOTHER
    // itself would miss the clicks.
    txtOTHER->viewport()->installEventFilter(this);
}

void frmABOUT::Form_Load() {
    setCaption(IniFilesAPI::state().gIniValue);
}

void frmABOUT::Form_Activate() {
    const AboutBox::State &about = AboutBox::state();
    labTOP->setText(Forms::toQtLineBreaks(about.gAboutTop));
    labMID->setText(Forms::toQtLineBreaks(about.gAboutMiddle));
    // The body is read again at each activation, so a change to gIniKey while the box is open
    // would appear here.
    txtOTHER->setPlainText(Forms::toQtLineBreaks(IniFilesAPI::state().gIniKey));
    cmdEULA->setVisible(!about.gEulaPath.isEmpty());
    Forms::FitCaptions(this); // the texts just given
    ShowCountdown();          // the count as it stands: the button shows it until the next tick
    OkCountdown = kCountdownSeconds;
}

void frmABOUT::ShowCountdown() {
    cmdOK->setText(QStringLiteral("&1. OK (%1)").arg(OkCountdown));
}

void frmABOUT::Timer1_Timer() {
    // Zero is still shown for one tick: from 30, thirty ticks lead to 0 and the thirty-first
    // unloads the box, about 31 seconds in all.
    if (OkCountdown != 0) {
        --OkCountdown;
        ShowCountdown();
    } else {
        Unload();
    }
}

void frmABOUT::cmdOK_Click() {
    Unload();
}

void frmABOUT::cmdEULA_Click() {
    // A file that is missing, or that the system cannot open (no viewer, no desktop), is named on
    // screen: the user would otherwise see nothing happen.
    const AboutBox::State &about = AboutBox::state();
    const QString &path = about.gEulaPath;
    // A missing file or a folder fails the first test, so OpenDocument is not tried for it.
    if (QFileInfo(path).isFile() && Forms::OpenDocument(path))
        return;
    // Covers callers that fill the state themselves and leave this text empty.
    const QString unopened = about.gEulaUnopened.isEmpty()
                                 ? QStringLiteral("The licence agreement could not be opened:")
                                 : about.gEulaUnopened;
    Forms::MsgBox(unopened + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Exclamation,
                  Caption(),
                  1,
                  this);
}

void frmABOUT::TextClicked() {
    // The button's caption is left alone; the next tick shows 29.
    OkCountdown = kCountdownSeconds;
}

bool frmABOUT::eventFilter(QObject *watched, QEvent *event) {
    // A release that reaches both this filter and mouseReleaseEvent does no harm, as the count is
    // just set to 30 twice.
    if (event->type() == QEvent::MouseButtonRelease)
        TextClicked();
    // The base class decides whether the event goes on, so noticing a click does not itself
    // swallow it.
    return Form::eventFilter(watched, event);
}

void frmABOUT::mouseReleaseEvent(QMouseEvent *event) {
    TextClicked();
    Form::mouseReleaseEvent(event);
}
