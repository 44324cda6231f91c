/*
 * Builds the extender's main window and runs its start-up, page switching, reception and
 * shut-down. The constructor makes the left column, the hidden holders and the status page;
 * BuildLaterPages adds the other four pages after the first drawing, or sooner when one is asked
 * for. Form_Load brings in the settings, the command line and the language, in an order that
 * counts. Received text goes from the port through MSComm1_OnComm to IO, and the traffic text
 * comes back through the changed signal to showTraffic. m_laterPagesBuilt and isLoaded() settle
 * whether Form_Load or BuildLaterPages fills the lists.
 */
#include "extender/frm_main.h"

#include "common/about_texts.h"
#include "common/bas_dunce2.h"
#include "common/bas_tongue.h"
#include "common/form_startup_position.h"
#include "common/frm_about.h"
#include "common/ini_files_api.h"
#include "extender/bas_main.h"
#include "extender/clickable_picture.h"
#include "extender/form_look.h"
#include "extender/frm_main_rows.h"
#include "extender/io.h"
#include "extender/traffic_view.h"
#include "extender/window_pictures.h"
#include "platform/app_folders.h"
#include "platform/dialogs.h"
#include "platform/first_drawn.h"
#include "platform/picture_box.h"
#include "platform/version_info.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

const QColor frmMAIN::kWindowColour(218, 222, 232);
const QColor frmMAIN::kBandColour(202, 206, 216);
// The face of the button whose page is open; showPage reads it back from cmdTONGUE.
const QColor frmMAIN::kSelectedColour(248, 248, 248);

namespace {

// Page frames: all at one place, so that exactly one is seen at a time.
constexpr Forms::TwipsRect kPagePlace{2760, 0, 10575, 5595};
// The band across the top of each page (clipped by the frame).
constexpr Forms::TwipsRect kBandPlace{0, 0, 11295, 915};

} // namespace

frmMAIN::frmMAIN(QWidget *owner) : Form(QStringLiteral("frmMAIN"), owner) {
    setCaption(QStringLiteral("Veltaro QLXT-3000HB, QLXR-3000HB"));
    FormLook::setBackColor(this, kWindowColour);
    setClientSize(13320, 5565);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    setWindowIcon(WindowPictures::About(QSize(32, 32)));

    // The order sets the stacking, since Qt puts later children above earlier ones, and
    // connectSignals comes last because it needs the controls to exist.
    createLeftColumn();
    createHiddenHolders();
    createStatusPage();
    connectSignals();
    // Puts off the four other pages so that the window appears sooner. A page button clicked
    // before then builds them itself, and this call then finds nothing to do.
    Forms::AfterFirstDrawn(this, [this] { BuildLaterPages(); });
}

frmMAIN::~frmMAIN() = default;

// --- Controls ----------------------------------------------------------------------------------

QLabel *frmMAIN::addLabel(const QString &name,
                          const QString &caption,
                          const QString &toolTip,
                          const Forms::TwipsRect &where,
                          QWidget *page,
                          Qt::Alignment alignment) {
    auto *label = add<QLabel>(name, where, page);
    // Device values and language files reach these labels: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(Forms::toQtLineBreaks(caption));
    label->setToolTip(toolTip);
    label->setAlignment(alignment);
    return label;
}

QLabel *frmMAIN::addValueLabel(const QString &name,
                               const QString &toolTip,
                               const Forms::TwipsRect &where,
                               QWidget *page) {
    // The dash stands until a value is set.
    QLabel *label = addLabel(name, QStringLiteral("-"), toolTip, where, page);
    FormLook::makeBold(label);
    return label;
}

QPushButton *frmMAIN::addButton(const QString &name,
                                const QString &caption,
                                const QString &toolTip,
                                const Forms::TwipsRect &where,
                                QWidget *page) {
    auto *button = add<QPushButton>(name, where, page);
    button->setText(Forms::toQtLineBreaks(caption));
    button->setToolTip(toolTip);
    return button;
}

QComboBox *
frmMAIN::addList(const QString &name, const QString &tag, const Forms::TwipsRect &where, QWidget *page) {
    auto *list = add<QComboBox>(name, where, page);
    list->setMaxVisibleItems(24);
    Forms::setTag(list, tag);
    return list;
}

QScrollBar *frmMAIN::addScrollBar(const QString &name,
                                  const QString &tag,
                                  int minimum,
                                  int maximum,
                                  int value,
                                  const Forms::TwipsRect &where,
                                  QWidget *page) {
    auto *bar = add<QScrollBar>(name, where, page);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // Set after the range, because Qt cuts a value to the range in force: with the default range
    // of 0 to 99, a value of 150 set first would become 99.
    bar->setValue(value);
    if (!tag.isEmpty())
        Forms::setTag(bar, tag);
    return bar;
}

QPushButton *frmMAIN::addApplyButton(
    int index, const QString &tag, const QString &toolTip, const Forms::TwipsRect &where, QWidget *page) {
    // Files the button in the cmdAPPLY array under its index; connectLaterPages walks that array
    // and passes the same index to cmdAPPLY_Click.
    QPushButton *button = add(cmdAPPLY, index, where, page);
    button->setText(QStringLiteral("Применить"));
    button->setToolTip(toolTip);
    Forms::setTag(button, tag);
    return button;
}

QLabel *frmMAIN::addTitle(
    const QString &name, const QString &caption, const QString &toolTip, int left, QWidget *page) {
    // The width is a fixed 5000 twips, so a title starting at 6000 would end at 11000, past the
    // page's 10575; keepInside cuts it there.
    QLabel *title = addLabel(name, caption, toolTip, {left, 360, 5000, 255}, page);
    FormLook::keepInside(title);
    FormLook::makeBold(title);
    return title;
}

void frmMAIN::addListRow(const ListRow &row, const Column &column, int top, QWidget *page) {
    addLabel(QString::fromLatin1(row.label),
             QString::fromUtf8(row.caption),
             QString::fromUtf8(row.toolTip),
             column.labelPlace(top),
             page,
             Qt::AlignRight | Qt::AlignVCenter);
    // The row names the window's member that receives the new list, so this one function serves
    // rows for different lists. The list and its Apply button carry the same tag.
    this->*row.list =
        addList(QString::fromLatin1(row.listName), QString::fromLatin1(row.tag), column.listPlace(top), page);
    // A negative index marks a row without an Apply button.
    if (row.apply >= 0)
        addApplyButton(row.apply,
                       QString::fromLatin1(row.tag),
                       QString::fromUtf8(row.applyToolTip),
                       column.applyPlace(top),
                       page);
}

void frmMAIN::addScrollRow(const ScrollRow &row, const Column &column, int top, QWidget *page) {
    addLabel(QString::fromLatin1(row.label),
             QString::fromUtf8(row.caption),
             QString::fromUtf8(row.toolTip),
             column.labelPlace(top),
             page,
             Qt::AlignRight | Qt::AlignVCenter);
    // The row names two members here, one for the bar and one for the label that shows its value;
    // both are set before the row is done.
    this->*row.bar = addScrollBar(QString::fromLatin1(row.barName),
                                  QString::fromLatin1(row.tag),
                                  row.minimum,
                                  row.maximum,
                                  row.value,
                                  column.barPlace(top),
                                  page);
    this->*row.valueLabel = addValueLabel(QString::fromLatin1(row.valueName),
                                          QString::fromUtf8(row.valueToolTip),
                                          column.valuePlace(top),
                                          page);
    if (row.apply >= 0)
        addApplyButton(row.apply,
                       QString::fromLatin1(row.tag),
                       QString::fromUtf8(row.applyToolTip),
                       column.applyPlace(top),
                       page);
}

QFrame *frmMAIN::createPage(const QString &name, const QString &bandName) {
    // The page is placed at 2760 with a width of 10575 and so ends at 13335, against a client
    // width of 13320.
    auto *page = add<QFrame>(Forms::ControlKind::Frame, name, kPagePlace);
    FormLook::keepInside(page); // a pixel wider and taller than the window
    page->setFrameShape(QFrame::NoFrame);
    FormLook::setBackColor(page, kWindowColour);
    Forms::setTag(page, QStringLiteral("empty"));
    // Made together with the page, so that controls added later lie above it: a title takes 360 to
    // 615 twips from the top, inside the band's 915.
    QLabel *band = add<QLabel>(bandName, kBandPlace, page);
    // The band is 11295 twips wide and the page 10575, so at least 720 are cut off.
    FormLook::keepInside(band);
    FormLook::setBackColor(band, kBandColour);
    Forms::setTag(band, QStringLiteral("empty"));
    return page;
}

void frmMAIN::createLeftColumn() {
    // Made first, so that the buttons and the status light lie above it. Starting at -180 with a
    // width of 3075, it ends at 2895; the pages start at 2760 and cover its last 135 twips.
    QLabel *column = add<QLabel>(QStringLiteral("Label1"), {-180, -60, 3075, 6195});
    FormLook::keepInside(column); // the background reaches past the window's edges
    FormLook::setBackColor(column, kBandColour);
    Forms::setTag(column, QStringLiteral("empty"));

    cmdGO_STATUS = addButton(QStringLiteral("cmdGO_STATUS"),
                             QStringLiteral("Состояние"),
                             QStringLiteral("Текущее состояние связи, сигнала, питания и температуры"),
                             {300, 180, 2160, 540},
                             this);
    cmdGO_SETTINGS = addButton(QStringLiteral("cmdGO_SETTINGS"),
                               QStringLiteral("Настройки"),
                               QStringLiteral("Настройка рабочих режимов приборов"),
                               {300, 780, 2160, 540},
                               this);
    cmdGO_CONTROL = addButton(QStringLiteral("cmdGO_CONTROL"),
                              QStringLiteral("Управление"),
                              QStringLiteral("Интерактивное управление через CEC и HDMI"),
                              {300, 1380, 2160, 540},
                              this);
    cmdGO_OVERHEATING =
        addButton(QStringLiteral("cmdGO_OVERHEATING"),
                  QStringLiteral("Защита от перегрева"),
                  QStringLiteral("Приборы имеют встроенную интеллектуальную защиту от перегрева"),
                  {300, 1980, 2160, 540},
                  this);
    cmgGO_COMM = addButton(QStringLiteral("cmgGO_COMM"),
                           QStringLiteral("Настройка связи"),
                           QStringLiteral("Выбор интерфейса и схема подключения прибора"),
                           {300, 2580, 2160, 540},
                           this);

    cmdABOUT = add<ClickablePicture>(QStringLiteral("cmdABOUT"), {300, 3360, 435, 435});
    // Drawn for the control's size in pixels, so the control has to be placed before.
    cmdABOUT->setPicture(WindowPictures::About(cmdABOUT->size()));
    cmdABOUT->setToolTip(QStringLiteral("О программе"));
    cmdABOUT->setCursor(Qt::PointingHandCursor);
    FormLook::setBackColor(cmdABOUT, kBandColour);

    pictCOMM = add<Forms::PictureBox>(QStringLiteral("pictCOMM"), {330, 4920, 195, 195});
    txtCOMM = addLabel(QStringLiteral("txtCOMM"),
                       QStringLiteral("-"),
                       QString(),
                       {600, 4920, 1995, 735},
                       this,
                       Qt::AlignLeft | Qt::AlignTop);
    txtCOMM->setWordWrap(true);
    // The label would end at 4920 + 735 = 5655 twips, 90 below the client area of 5565.
    FormLook::keepInside(txtCOMM);
    Forms::setTag(txtCOMM, QStringLiteral("empty"));
}

void frmMAIN::createHiddenHolders() {
    // Pairs a window member with a control name and a colour, so that the loop makes the holder
    // and sets the member in one go. A new light needs just a new row and its member.
    const struct {
        Forms::PictureBox **holder;
        const char *name;
        QColor colour;
    } lights[] = {
        {&picLEDBlueBase, "picLEDBlueBase", QColor(40, 110, 230)},
        {&picLEDOffBase, "picLEDOffBase", QColor(70, 70, 70)},
        {&picLEDGrayBase, "picLEDGrayBase", QColor(165, 165, 165)},
        {&picLEDGreenBase, "picLEDGreenBase", QColor(30, 200, 60)},
        {&picLEDRedBase, "picLEDRedBase", QColor(225, 35, 35)},
        {&picLEDYellowBase, "picLEDYellowBase", QColor(240, 210, 30)},
    };
    for (const auto &light : lights) {
        *light.holder = add<Forms::PictureBox>(QString::fromLatin1(light.name), {0, 0, 195, 195});
        (*light.holder)->setPicture(WindowPictures::Led(light.colour));
        (*light.holder)->setVisible(false);
    }
    // Right of the client area, where the user does not normally reach it (nor with the Tab key).
    cmdTONGUE =
        addButton(QStringLiteral("cmdTONGUE"), QStringLiteral("T"), QString(), {15120, 180, 375, 375}, this);
    cmdTONGUE->setFocusPolicy(Qt::NoFocus);
    // Needed although the button is out of sight: showPage takes the colour of the open page's
    // button from here.
    FormLook::setBackColor(cmdTONGUE, kSelectedColour);
    Forms::setTag(cmdTONGUE, QStringLiteral("empty"));

    Timer_POLL = addTimer(QStringLiteral("Timer_POLL"), kPollIntervalMs);
    // The port is a member of IO's state; the window registers it by address and does not create
    // it.
    adopt(Forms::ControlKind::SerialPort, QStringLiteral("MSComm1"), &IO::state().MSComm1);
}

// Connects what exists once the constructor has made its controls. lstTONGUE and cmdAPPLY_TONGUE
// are among the senders, so they have to be made with the status page and not with a later one.
void frmMAIN::connectSignals() {
    connect(Timer_POLL, &QTimer::timeout, this, &frmMAIN::Timer_POLL_Timer);
    connect(&IO::state().MSComm1, &CommPort::OnComm, this, &frmMAIN::MSComm1_OnComm);
    // There are two labX: this one in IO's state holds the traffic text and signals its changes,
    // while the window's own labX displays it.
    connect(&IO::state().labX, &TrafficBox::changed, this, &frmMAIN::showTraffic);

    connect(cmdGO_STATUS, &QPushButton::clicked, this, &frmMAIN::cmdGO_STATUS_Click);
    connect(cmdGO_SETTINGS, &QPushButton::clicked, this, &frmMAIN::cmdGO_SETTINGS_Click);
    connect(cmdGO_CONTROL, &QPushButton::clicked, this, &frmMAIN::cmdGO_CONTROL_Click);
    connect(cmdGO_OVERHEATING, &QPushButton::clicked, this, &frmMAIN::cmdGO_OVERHEATING_Click);
    connect(cmgGO_COMM, &QPushButton::clicked, this, &frmMAIN::cmgGO_COMM_Click);
    connect(cmdABOUT, &ClickablePicture::clicked, this, &frmMAIN::cmdABOUT_Click);
    connect(cmdTONGUE, &QPushButton::clicked, this, &frmMAIN::cmdTONGUE_Click);
    connect(lstTONGUE, &QComboBox::activated, this, &frmMAIN::lstTONGUE_Click);
    connect(cmdAPPLY_TONGUE, &QPushButton::clicked, this, &frmMAIN::cmdAPPLY_TONGUE_Click);
}

void frmMAIN::connectLaterPages() {
    // The index is copied into the lambda because the loop's variable is gone when the click
    // comes. Buttons added to cmdAPPLY after this loop would stay unconnected, and a second run
    // would make one click count twice; the m_laterPagesBuilt check prevents that second run.
    for (const auto &[index, button] : cmdAPPLY)
        connect(button, &QPushButton::clicked, this, [this, index = index] { cmdAPPLY_Click(index); });
    connect(lstCOMPORT, &QComboBox::activated, this, &frmMAIN::lstCOMPORT_Click);

    connect(cmdAUDIO_MUTE, &QPushButton::clicked, this, &frmMAIN::cmdAUDIO_MUTE_Click);
    connect(cmdAUDIO_PLUS, &QPushButton::clicked, this, &frmMAIN::cmdAUDIO_PLUS_Click);
    connect(cmdAUDIO_MINUS, &QPushButton::clicked, this, &frmMAIN::cmdAUDIO_MINUS_Click);
    connect(cmdCEC_ON, &QPushButton::clicked, this, &frmMAIN::cmdCEC_ON_Click);
    connect(cmdCEC_OFF, &QPushButton::clicked, this, &frmMAIN::cmdCEC_OFF_Click);
    connect(cmdHPD_TX, &QPushButton::clicked, this, &frmMAIN::cmdHPD_TX_Click);
    connect(cmdHPD_RX, &QPushButton::clicked, this, &frmMAIN::cmdHPD_RX_Click);
    connectSettingControls();
}

// --- Start-up and shut-down ---------------------------------------------------------------------

void frmMAIN::Form_Load() {
    IO::State &io = IO::state();
    io.gPollIndex = 1;
    io.gPollCycle = 1;
    RefreshHold = 0;
    MuteState = 0;
    io.gComPort = 1;
    IO::ClosePort();
    // The signal reports later changes, so the text already gathered is handed over here.
    showTraffic(io.labX.Text());

    // Comes before LoadUserSettings, which accepts a stored language only when its code is listed:
    // without the list, "Tongue=EN" would be ignored and "RU" kept.
    basTONGUE::ListLanguages();
    basMAIN::RemoveStaleTemporaries();
    basMAIN::LoadUserSettings();
    // Arguments handed to the window take the place of the process's own, which lets the program
    // be started on any command line.
    if (m_commandLine)
        basMAIN::ParseCommandLine(*m_commandLine);
    else
        basMAIN::ParseCommandLine();
    // Follows both the settings and the command line, because the code from either may choose the
    // language, and precedes the message about unread settings, which is worded in that language.
    LoadLanguage();
    tellUnreadSettings();
    fillLanguageList();
    IO::BuildParameterTable();
    // True when the pages were built before the window loaded: BuildLaterPages then stopped early
    // and left the lists to this line. Otherwise it fills them itself when it builds the pages.
    if (m_laterPagesBuilt)
        FillLists();

    basMAIN::State &settings = basMAIN::state();
    FormStartupPosition::PlaceForm(this, this, settings.gMainX, settings.gMainY);
    // Shows the status page as if its button had been clicked, which also colours the buttons for
    // the first time.
    cmdGO_STATUS_Click();
}

// What the constructor and Form_Load would have done for these pages, in their order: the pages,
// their signals, the language's texts and the room they need, the lists, and hidden as
// cmdGO_STATUS_Click leaves them.  Nothing has reached them before: every way there builds first.
void frmMAIN::BuildLaterPages() {
    if (m_laterPagesBuilt)
        return;
    // Set before the building starts, so that a call arriving during it returns at once instead of
    // making the pages twice.
    m_laterPagesBuilt = true;
    createSettingsPage();
    createControlPage();
    createOverheatingPage();
    createCommPage();
    connectLaterPages();
    // Before loading there is no language to apply and no settings to fill the lists from.
    if (!isLoaded())
        return; // Form_Load does the rest, as for the status page
    // The language was loaded before these controls existed, so its texts are applied to them page
    // by page here.
    const QList<QFrame *> pages{page_SETTINGS, page_CONTROL, page_OVERHEATING, page_COMM};
    for (QFrame *page : pages)
        basTONGUE::ApplyToControlsIn(this, page);
    FillLists();
    // These pages share the status page's place and were made after it, so they would cover it if
    // left visible. When a page button led here, showPage then shows the wanted one.
    for (QFrame *page : pages)
        page->setVisible(false);
}

void frmMAIN::Form_Unload(bool &Cancel) {
    Q_UNUSED(Cancel)
    basMAIN::State &settings = basMAIN::state();
    // The position is stored as it is and limited at the next load: a window left at -120 comes
    // back at 0.
    settings.gMainX = Forms::Left(this);
    settings.gMainY = Forms::Top(this);
    const QString path = basMAIN::SettingsPath();
    // Also true when the file was left alone because it could not be read at start, so no box
    // appears then. After a failed save the box is shown and the window still closes, as Cancel
    // stays untouched.
    if (!basMAIN::SaveUserSettings())
        Forms::MsgBox(basMAIN::UnsavedSettingsText(path),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Critical,
                      windowTitle(),
                      1,
                      this);
}

// A settings file that could not be read is told once, in the language just loaded, when the
// window is up: the program goes on without it and leaves it as it is.
void frmMAIN::tellUnreadSettings() {
    const QString text = basMAIN::TakeUnreadSettingsText();
    if (!text.isEmpty())
        Forms::PostMsgBox(this, text, Forms::MsgIcon::Exclamation, windowTitle());
}

void frmMAIN::MSComm1_OnComm(int CommEvent) {
    if (CommEvent != CommPort::comEvReceive)
        return;
    IO::State &io = IO::state();
    // Input() empties the port's buffer, so the text has to be passed on from this one call.
    IO::ReceiveText(io.MSComm1.Input());
    // Any arriving text marks the link as answering, whatever ReceiveText makes of it.
    io.gLinkState = IO::kLinkAnswering;
}

// Every change is shown at once, but for a poll request to a device that answered the last one:
// the change its reply makes shows both.  The box itself keeps what it shows while the user
// selects in it.
void frmMAIN::showTraffic(const QString &text) {
    // A text held back here is not stored; it is shown with the next change that gets through.
    if (!m_requestAwaitsReply)
        labX->showTraffic(text);
}

// --- Pages ---------------------------------------------------------------------------------------

void frmMAIN::HidePages() {
    for (QFrame *page : {page_SETTINGS, page_CONTROL, page_STATUS, page_COMM, page_OVERHEATING}) {
        // The later pages do not exist until BuildLaterPages has run, and Form_Load comes here
        // before that when it opens the status page.
        if (page != nullptr)
            page->setVisible(false);
    }
    // Gives all five buttons the window's own colour, which clears the mark of the page open until
    // now.
    for (QPushButton *button : {cmdGO_STATUS, cmdGO_SETTINGS, cmdGO_CONTROL, cmdGO_OVERHEATING, cmgGO_COMM})
        FormLook::setBackColor(button, FormLook::BackColor(this));
}

void frmMAIN::showPage(QFrame *page, QPushButton *button) {
    // Hiding all pages first keeps one visible at a time, since they share one place. The page
    // given must already exist, which is why the callers for the later pages build first.
    HidePages();
    page->setVisible(true);
    FormLook::setBackColor(button, FormLook::BackColor(cmdTONGUE));
}

void frmMAIN::cmdGO_STATUS_Click() {
    // Needs no building, as the constructor made this page.
    showPage(page_STATUS, cmdGO_STATUS);
}

void frmMAIN::cmdGO_SETTINGS_Click() {
    // The click may come before the first drawing has started the build, when page_SETTINGS is not
    // there yet; once built, this call returns at once.
    BuildLaterPages();
    showPage(page_SETTINGS, cmdGO_SETTINGS);
}

void frmMAIN::cmdGO_CONTROL_Click() {
    BuildLaterPages();
    showPage(page_CONTROL, cmdGO_CONTROL);
}

void frmMAIN::cmdGO_OVERHEATING_Click() {
    BuildLaterPages();
    showPage(page_OVERHEATING, cmdGO_OVERHEATING);
}

void frmMAIN::cmgGO_COMM_Click() {
    // Has to stand before showPage, whose page argument is read when the call is made.
    BuildLaterPages();
    showPage(page_COMM, cmgGO_COMM);
}

// --- About ---------------------------------------------------------------------------------------

void frmMAIN::cmdABOUT_Click() {
    // The comparison is exact, and a language other than "EN" gets the Russian texts.
    const bool english = basMAIN::state().gTongue == QLatin1String("EN");
    // Prepared at each click and before the form is made or shown, so that a language changed
    // since the last time takes effect.
    AboutBox::PrepareTexts(AboutTexts::kExtenderKey,
                           basTONGUE::gMSG(27),
                           english,
                           english ? AboutTexts::kExtenderEnglish : AboutTexts::kExtenderRussian,
                           basTONGUE::extenderSettings().fileDescription);
    // Made at the first click and kept for later ones.
    if (!m_about)
        m_about = std::make_unique<frmABOUT>();
    m_about->ShowModal();
}
