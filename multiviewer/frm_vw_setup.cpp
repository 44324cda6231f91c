// frmVWSETUP: the controls, opening and closing, and the mouse events of the cells.
#include "multiviewer/frm_vw_setup.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"

#include "common/bas_tongue.h"

#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"
#include "platform/do_events.h"
#include "platform/picture_box.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

constexpr int kClientWidth = 13365;
constexpr int kClientHeight = 10365;
// The menu gets its input items in the constructor, while the device model is first read in
// Form_Load; hence a fixed number.
constexpr int kMaxMenuInputs = 8;
/// Pixels between the display picture's left or right edge and the side name beside it.
constexpr int kSideNameInset = 4;

// Free outputs, then walls 1..4.
const std::array<QColor, 5> kWallColours{QColor(150, 150, 150),
                                         QColor(90, 150, 230),
                                         QColor(100, 190, 110),
                                         QColor(230, 160, 70),
                                         QColor(190, 100, 190)};

// Says where the display's top edge points: Landscape up, Portrait to the right, Turned down.
enum class Orientation { Landscape, Portrait, Turned };

/// The picture of a display: the wall's colour, with a bar along the display's top edge so that a
/// rotated display shows which way it is turned.
QPixmap cellPicture(int k, Orientation orientation) {
    constexpr int kLong = frmVWSETUP::kCellPictureWidth;
    constexpr int kShort = frmVWSETUP::kCellPictureHeight;
    constexpr int kInset = frmVWSETUP::kCellBarInset;
    constexpr int kThick = frmVWSETUP::kCellBarThickness;
    constexpr int kLength = kLong - 2 * kInset;
    // Inset, thickness and kFar add up to kShort, so the bar keeps the same distance from the far
    // edge as it does from the near one.
    constexpr int kFar = kShort - kInset - kThick; // the bar along the edge opposite the top
    const bool portrait = orientation == Orientation::Portrait;
    QPixmap picture(portrait ? QSize(kShort, kLong) : QSize(kLong, kShort));
    picture.fill(kWallColours.at(k));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    // A pen two pixels wide reaches past the line on both sides, and drawRect draws one pixel
    // beyond the rectangle's size. The uneven insets keep the outline inside the picture.
    painter.drawRect(picture.rect().adjusted(1, 1, -2, -2));
    // kFar is measured along the short side, which is the width of a portrait picture and the
    // height of a turned one. It is therefore an x in the first case and a y in the second.
    const QRect bar = orientation == Orientation::Landscape ? QRect(kInset, kInset, kLength, kThick)
                      : portrait                            ? QRect(kFar, kInset, kThick, kLength)
                                                            : QRect(kInset, kFar, kLength, kThick);
    painter.fillRect(bar, kWallColours.at(k).darker(150));
    return picture;
}

QPixmap badgePicture() {
    QPixmap picture(20, 20);
    // A new pixmap has undefined contents; without this fill the corners around the circle could
    // show anything.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 225));
    painter.setPen(QPen(Qt::darkGray, 1));
    // Starting at half a pixel with a pen one pixel wide, the outline runs from 0 to 20 and just
    // fits the picture.
    painter.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    return picture;
}

QPixmap loadHintPicture() {
    QPixmap picture(28, 28);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 200, 40));
    // The pen draws both the circle's rim and the exclamation mark, as drawText takes its colour
    // from the pen.
    painter.setPen(QPen(Qt::darkRed, 2));
    painter.drawEllipse(QRectF(2, 2, 24, 24));
    painter.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, QStringLiteral("!"));
    return picture;
}

QPixmap displayPicture() {
    QPixmap picture(120, 80);
    picture.fill(QColor(40, 40, 40));
    QPainter painter(&picture);
    // Leaves a frame of 14 pixels on every side: 14 + 92 + 14 = 120 across and 14 + 52 + 14 = 80
    // down.
    painter.fillRect(QRect(14, 14, 92, 52), QColor(70, 110, 170));
    return picture;
}

// Returns the label it was given, so that a label can be created, captioned and stored in one
// expression.
QLabel *caption(QLabel *label, const char *text) {
    label->setText(QString::fromUtf8(text));
    return label;
}

} // namespace

// A see-through sheet that paints one dotted line over whatever lies beneath it. Mouse events pass
// through to the widgets below, so showing it during a drag does not take the drag away from the
// cells. Without a system background the area around the line is not wiped.
VWDragLine::VWDragLine(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// Both points are in this widget's own coordinates. update() asks for a repaint later, so several
// calls in a row may end in a single paint.
void VWDragLine::setLine(QPoint from, QPoint to) {
    m_from = from;
    m_to = to;
    update();
}

void VWDragLine::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 0, 0), 1, Qt::DotLine));
    painter.drawLine(m_from, m_to);
}

frmVWSETUP::frmVWSETUP(QWidget *owner) : Form(QStringLiteral("frmVWSETUP"), owner) {
    setCaption(QStringLiteral("Настройка видеостен"));
    setClientSize(kClientWidth, kClientHeight);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    // Builds the controls that do not depend on the device model; the cells and the list contents
    // follow in Form_Load, which may run more than once.
    createControls();
    connectSignals();
}

frmVWSETUP::~frmVWSETUP() {
    // A bezel box that has the keyboard confirms its text as it loses it: while the dialog is
    // whole, not once its controls are being deleted.
    if (QWidget *keyboard = focusWidget())
        keyboard->clearFocus();
}

void frmVWSETUP::ShowDialog(QWidget *parent) {
    // The main window's poll reads the same reply slots: it stands still while the editor is open.
    QPointer<QTimer> mainPoll;
    // Finds the main window's poll timer by form and control name. Without a loaded main form the
    // pointer stays null and the editor opens all the same.
    for (Forms::Form *form : Forms::Form::LoadedForms()) {
        if (form->Name() != QLatin1String("frmMAIN"))
            continue;
        if (const auto control = form->findControl(QStringLiteral("Timer_POLL")))
            mainPoll = qobject_cast<QTimer *>(control->object());
    }
    // Remembered so that a poll which was already stopped is not started on the way out.
    const bool pollWasRunning = mainPoll && mainPoll->isActive();
    if (pollWasRunning)
        mainPoll->stop();
    auto *editor = new frmVWSETUP(parent);
    editor->ShowModal();
    Forms::deleteAfterWaits(editor);
    // ShowModal handles events until the editor closes, and the timer may be destroyed meanwhile.
    // The QPointer then turns null, so it is tested again.
    if (pollWasRunning && mainPoll)
        mainPoll->start();
}

void frmVWSETUP::createControls() {
    cmdREAD = add<QPushButton>(QStringLiteral("cmdREAD"), {360, 300, 1800, 435});
    cmdREAD->setText(QStringLiteral("Считать"));
    cmdREAD->setToolTip(
        QStringLiteral("Считать текущие параметры видеостены из прибора (текущие изменения будут потеряны)"));
    labINFO = caption(add<QLabel>(QStringLiteral("labINFO"), {2400, 390, 6255, 495}), "-");
    createFieldControls();
    createPanel();
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {11400, 9720, 1600, 435});
    cmdOK->setText(QStringLiteral("Выход"));
    setCancelButton(cmdOK);
    txtX = add<QPlainTextEdit>(QStringLiteral("txtX"), {420, 9120, 8175, 495});
    txtXO = add<QPlainTextEdit>(QStringLiteral("txtXO"), {420, 9660, 8175, 1335});
    for (QPlainTextEdit *view : {txtX, txtXO}) {
        // Both text views start read-only and hidden. A double click on them is caught through
        // their viewports in eventFilter.
        view->setReadOnly(true);
        view->setFrameShape(QFrame::NoFrame);
        view->setFont(Forms::DesignedFont(QStringLiteral("Arial Narrow"), 6));
        view->setPlainText(QStringLiteral("-"));
        view->hide();
    }
    createMenu();
    TimerPOLL = addTimer(QStringLiteral("TimerPOLL"), 100, false);
    TimerREDRAW = addTimer(QStringLiteral("TimerREDRAW"), 1000, false);
    // TimerREDRAW fires once for each start, while the other two repeat until they are stopped.
    TimerREDRAW->setSingleShot(true);
    Timer_autorepeat = addTimer(QStringLiteral("Timer_autorepeat"), 500, false);
}

void frmVWSETUP::createFieldControls() {
    imgPOOL = add<Forms::PictureBox>(QStringLiteral("imgPOOL"), {360, 1020, 8295, 8055});
    // A child widget does not paint its palette's background by itself; without this the grey
    // below would not show.
    imgPOOL->setAutoFillBackground(true);
    imgPOOL->setPalette(QPalette(QColor(235, 235, 235)));
    // Element 0 is a hidden template and not an output. Its tooltip is copied to the label of each
    // output in createCells, which Form_Load calls after ApplyToForm.
    QLabel *templateCell = add(labCELL, 0, {60, 240, 1500, 300}, imgPOOL);
    templateCell->setToolTip(QStringLiteral("Выберите выход прибора для его настройки"));
    templateCell->hide();
    lineDRAG = adopt(Forms::ControlKind::Other, QStringLiteral("lineDRAG"), new VWDragLine(imgPOOL));
    // The sheet covers the whole pool from its corner, so a point in pool coordinates, such as
    // eventFilter hands to the cell handlers, can be drawn without conversion.
    lineDRAG->setGeometry(imgPOOL->rect());
    lineDRAG->hide();
    // Index 0 is a free output and 1 to 4 are the walls, as in kWallColours.
    for (int k = 0; k <= 4; ++k) {
        const auto picture = [&](Forms::ControlArray<QLabel> &array, Orientation orientation) {
            // These labels just hold pixmaps. They are hidden and also placed beyond the form's
            // right edge.
            QLabel *image = add(array, k, {kClientWidth, 0, 300, 300});
            image->setPixmap(cellPicture(k, orientation));
            image->hide();
        };
        picture(imgACTIVE, Orientation::Landscape);
        picture(imgACTIVE90, Orientation::Portrait);
        picture(imgACTIVE180, Orientation::Turned);
    }
}

void frmVWSETUP::createPanel() {
    FrameALL = add<QGroupBox>(QStringLiteral("FrameALL"), {8880, 120, 4365, 9480});
    FrameALL->setFlat(true);
    FrameALL->hide();
    labFIELD = caption(add<QLabel>(QStringLiteral("labFIELD"), {120, 120, 4100, 255}, FrameALL),
                       "Поле для настройки видеостен");
    lstFIELD_X = add<QComboBox>(QStringLiteral("lstFIELD_X"), {120, 420, 900, 315}, FrameALL);
    lstFIELD_X->setToolTip(QStringLiteral("Размерность по горизонтали (число столбцов)"));
    labX = caption(add<QLabel>(QStringLiteral("labX"), {1080, 450, 200, 255}, FrameALL), "x");
    lstFIELD_Y = add<QComboBox>(QStringLiteral("lstFIELD_Y"), {1320, 420, 900, 315}, FrameALL);
    lstFIELD_Y->setToolTip(QStringLiteral("Размерность по вертикали (число строк)"));
    cmdAPPLY_FIELD = add<QPushButton>(QStringLiteral("cmdAPPLY_FIELD"), {2400, 390, 1800, 375}, FrameALL);
    cmdAPPLY_FIELD->setText(QStringLiteral("Применить"));
    cmdAPPLY_FIELD->setToolTip(QStringLiteral("Применить размерность. Все текущие настройки будут сброшены"));
    for (QWidget *w : {static_cast<QWidget *>(lstFIELD_X),
                       static_cast<QWidget *>(lstFIELD_Y),
                       static_cast<QWidget *>(cmdAPPLY_FIELD)})
        w->setEnabled(false);

    // Disabling this frame disables everything inside it, FrameSWITCH included, whatever the state
    // of the single controls.
    FrameOUT = add<QGroupBox>(QStringLiteral("FrameOUT"), {60, 900, 4200, 3300}, FrameALL);
    FrameOUT->setTitle(QStringLiteral("Настройка выбранных выходов"));
    FrameOUT->setEnabled(false);
    txtSEL = caption(add<QLabel>(QStringLiteral("txtSEL"), {120, 300, 3960, 255}, FrameOUT), "-");
    // The index is the wall number, with 0 for a free output. The buttons share one parent, so Qt
    // unchecks the others when one is checked. The last stands at 600 + 270 * 4 = 1680 and ends at
    // 1935, above the rotation row at 1980.
    for (int i = 0; i <= 4; ++i) {
        QRadioButton *option = add(selVW, i, {120, 600 + 270 * i, 3960, 255}, FrameOUT);
        option->setText(i == 0 ? QStringLiteral("Не входит в видеостену")
                               : QStringLiteral("В видеостене %1").arg(i));
        option->setToolTip(i == 0 ? QStringLiteral("Выход может свободно коммутироваться")
                                  : QStringLiteral("Выход принадлежит видеостене %1").arg(i));
        option->hide();
    }
    labROT = caption(add<QLabel>(QStringLiteral("labROT"), {120, 2010, 900, 255}, FrameOUT), "Поворот:");
    lstROT = add<QComboBox>(QStringLiteral("lstROT"), {1080, 1980, 3000, 315}, FrameOUT);
    lstROT->setToolTip(QStringLiteral("Выход может работать на дисплей, повёрнутый на заданный угол"));
    labROT->hide();
    lstROT->hide();
    // A child of FrameOUT, so its position counts from that frame's corner and not from the
    // form's.
    FrameSWITCH = add<QGroupBox>(QStringLiteral("FrameSWITCH"), {60, 2400, 4080, 780}, FrameOUT);
    FrameSWITCH->setTitle(QStringLiteral("Коммутация"));
    FrameSWITCH->hide();
    labINPUT =
        caption(add<QLabel>(QStringLiteral("labINPUT"), {120, 360, 1300, 255}, FrameSWITCH), "Текущий вход:");
    lstINPUT = add<QComboBox>(QStringLiteral("lstINPUT"), {1440, 330, 2520, 315}, FrameSWITCH);
    lstINPUT->setToolTip(QStringLiteral("Вход, на который скоммутированы выбранные выходы"));
    createWallPanel();
    cmdLOAD = add<QPushButton>(QStringLiteral("cmdLOAD"), {120, 8820, 3300, 435}, FrameALL);
    cmdLOAD->setText(QStringLiteral("Загрузить видеостены"));
    cmdLOAD->setToolTip(QStringLiteral("Загрузить конфигурацию всех видеостен и свободных выходов"));
    setDefaultButton(cmdLOAD);
    // A label has no clicked signal; eventFilter turns a press on this picture into a load.
    imgLOAD =
        add<QLabel>(Forms::ControlKind::Image, QStringLiteral("imgLOAD"), {3600, 8820, 435, 435}, FrameALL);
    imgLOAD->setPixmap(loadHintPicture());
    imgLOAD->setToolTip(QStringLiteral("Новая конфигурация заработает после её загрузки в прибор"));
    imgLOAD->hide();
}

// The wall list sits directly on FrameALL, while the fields of one wall are inside FrameVW.
// FrameVW can thus be hidden without taking away the list that picks a wall.
void frmVWSETUP::createWallPanel() {
    labVW = caption(add<QLabel>(QStringLiteral("labVW"), {120, 4320, 4100, 255}, FrameALL),
                    "Настройка видеостены");
    labVWSELECT = caption(add<QLabel>(QStringLiteral("labVWSELECT"), {120, 4650, 1560, 255}, FrameALL),
                          "Выбор видеостены:");
    labVWSELECT->setToolTip(QStringLiteral("Выберите видеостену для настройки"));
    lstVW = add<QComboBox>(QStringLiteral("lstVW"), {1680, 4620, 2520, 315}, FrameALL);
    lstVW->setToolTip(QStringLiteral("Выбор одной из возможных видеостен"));
    FrameVW = add<QGroupBox>(QStringLiteral("FrameVW"), {60, 5040, 4200, 3660}, FrameALL);
    FrameVW->setFlat(true);
    FrameVW->hide();
    labVWNAME =
        caption(add<QLabel>(QStringLiteral("labVWNAME"), {60, 90, 1500, 255}, FrameVW), "Имя видеостены:");
    labVWNAME->setToolTip(QStringLiteral("Условное название выбранной видеостены"));
    txtVWNAME = add<QLineEdit>(QStringLiteral("txtVWNAME"), {1620, 60, 2520, 315}, FrameVW);
    // The caption takes two lines where one is too short for it: the rows above and below the list
    // leave room for the second.
    labVIRTROT = caption(add<QLabel>(QStringLiteral("labVIRTROT"), {60, 390, 1500, 450}, FrameVW),
                         "Виртуальный поворот:");
    labVIRTROT->setWordWrap(true);
    labVIRTROT->setToolTip(
        QStringLiteral("Определяет порядок подключения квадрантов по выходам прибора (может быть "
                       "полезно при повороте дисплеев)"));
    lstVIRTROT = add<QComboBox>(QStringLiteral("lstVIRTROT"), {1620, 450, 2520, 315}, FrameVW);
    lstVIRTROT->setToolTip(QStringLiteral("Порядок подключения квадрантов по выходам (см. руководство)"));
    labVIRTROT->hide();
    lstVIRTROT->hide();
    createBezelFields(FrameVW);
}

void frmVWSETUP::createBezelFields(QWidget *panel) {
    labBEZEL =
        caption(add<QLabel>(QStringLiteral("labBEZEL"), {60, 960, 4000, 255}, panel), "Компенсация рамки");
    Image1 =
        add<QLabel>(Forms::ControlKind::Image, QStringLiteral("Image1"), {2280, 1320, 1800, 1200}, panel);
    Image1->setPixmap(displayPicture());
    Image1->setScaledContents(true);
    // A widget created later lies above its earlier siblings, so the names have to be made after
    // Image1 to be seen on it. The bold font is set here, before fitWallPanel measures the texts.
    const auto sideName = [&](const char *name, const char *text, Forms::TwipsRect where) {
        QLabel *label = caption(add<QLabel>(QLatin1String(name), where, panel), text);
        label->setStyleSheet(QStringLiteral("color: white;"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    labNADP_L = sideName("labNADP_L", "Слева", {2280, 1800, 600, 255});
    labNADP_R = sideName("labNADP_R", "Справа", {3480, 1800, 600, 255});
    labNADP_T = sideName("labNADP_T", "Верх", {2880, 1380, 600, 255});
    labNADP_B = sideName("labNADP_B", "Низ", {2880, 2220, 600, 255});
    // Holds the addresses of the member pointers, so that one loop can create the four rows and
    // still fill the separately named members.
    struct Side {
        const char *name;
        const char *label;
        QLabel **caption;
        QLineEdit **box;
        QPushButton **up;
        QPushButton **down;
    };
    // connectSignals numbers the sides in this same order: 0 right, 1 left, 2 top, 3 bottom.
    const std::array<Side, 4> sides{
        {{"R", "Справа:", &labBEZEL_R, &txtBEZEL_R, &cmdBEZEL_R_UP, &cmdBEZEL_R_DN},
         {"L", "Слева:", &labBEZEL_L, &txtBEZEL_L, &cmdBEZEL_L_UP, &cmdBEZEL_L_DN},
         {"T", "Верх:", &labBEZEL_T, &txtBEZEL_T, &cmdBEZEL_T_UP, &cmdBEZEL_T_DN},
         {"B", "Низ:", &labBEZEL_B, &txtBEZEL_B, &cmdBEZEL_B_UP, &cmdBEZEL_B_DN}}};
    for (int i = 0; i < 4; ++i) {
        const Side &side = sides.at(i);
        const QString suffix = QLatin1String(side.name);
        // The rows start at 1320, 1650, 1980 and 2310.
        const int top = 1320 + 330 * i;
        *side.caption = caption(
            add<QLabel>(QStringLiteral("labBEZEL_") + suffix, {60, top + 30, 800, 255}, panel), side.label);
        *side.box = add<QLineEdit>(QStringLiteral("txtBEZEL_") + suffix, {900, top, 600, 300}, panel);
        (*side.box)->setMaxLength(5);
        Forms::setTag(*side.box, QStringLiteral("empty"));
        *side.up = add<QPushButton>(
            QStringLiteral("cmdBEZEL_") + suffix + QStringLiteral("_UP"), {1530, top, 300, 300}, panel);
        (*side.up)->setText(QStringLiteral("▲"));
        *side.down = add<QPushButton>(
            QStringLiteral("cmdBEZEL_") + suffix + QStringLiteral("_DN"), {1860, top, 300, 300}, panel);
        (*side.down)->setText(QStringLiteral("▼"));
    }
}

/// The wall panel is hidden when the dialog gets its texts fitted: they get their room as it shows.
/// The side names over the display picture are as wide as their texts; the left and the right one
/// keep kSideNameInset pixels inside the picture's edges, the top and the bottom one are centred.
void frmVWSETUP::fitWallPanel() {
    const QRect picture = Image1->geometry().adjusted(kSideNameInset, 0, -kSideNameInset, 0);
    for (QLabel *name : {labNADP_L, labNADP_R, labNADP_T, labNADP_B}) {
        // A text wider than the area gets the area's width and no more.
        const int width = std::min(name->fontMetrics().horizontalAdvance(name->text()), picture.width());
        // QRect::right() is the last pixel inside, hence the + 1. With an area from 156 to 267,
        // 112 wide, and a name 40 wide, the right name starts at 268 - 40 = 228 and a centred one
        // at 156 + 36 = 192.
        const int left = name == labNADP_L   ? picture.left()
                         : name == labNADP_R ? picture.right() + 1 - width
                                             : picture.left() + (picture.width() - width) / 2;
        name->setGeometry(left, name->y(), width, name->height());
    }
    Forms::FitCaptionsIn(FrameVW, this);
}

void frmVWSETUP::createMenu() {
    mnuVW = addPopupMenu(QStringLiteral("mnuVW"), QStringLiteral("mnuVW"));
    for (int i = 0; i <= 4; ++i) {
        const QString text =
            i == 0 ? QStringLiteral("Не входит в видеостену") : QStringLiteral("В видеостене %1").arg(i);
        // The index passed along is the wall number, and connectSignals hands it on to the click
        // handler.
        QAction *item = addMenuItem(mnuVW, QStringLiteral("mnuVW_N"), text, i);
        item->setCheckable(true);
        mnuVW_N.insert(i, item);
    }
    addMenuItem(mnuVW, QStringLiteral("mnuSEP"), QStringLiteral("-"));
    mnuINS = mnuVW->addMenu(QStringLiteral("Текущий вход"));
    // This submenu is made by Qt's addMenu and not by the form's own helper, so its action is
    // adopted to give the form a named control for it.
    adopt(Forms::ControlKind::Menu, QStringLiteral("mnuINS"), mnuINS->menuAction());
    for (int i = 1; i <= kMaxMenuInputs; ++i) {
        QAction *item = addMenuItem(mnuINS, QStringLiteral("mnuIN"), QStringLiteral("Вход %1").arg(i), i);
        item->setCheckable(true);
        mnuIN.insert(i, item);
    }
}

// Ties each control to its handler, once per form object. The handlers of the arrays and arrows
// get their index through a lambda.
void frmVWSETUP::connectSignals() {
    connect(cmdOK, &QPushButton::clicked, this, &frmVWSETUP::cmdOK_Click);
    connect(cmdREAD, &QPushButton::clicked, this, &frmVWSETUP::cmdREAD_Click);
    connect(cmdLOAD, &QPushButton::clicked, this, &frmVWSETUP::cmdLOAD_Click);
    connect(cmdAPPLY_FIELD, &QPushButton::clicked, this, &frmVWSETUP::cmdAPPLY_FIELD_Click);
    // currentIndexChanged also comes when code changes the list, not just the user. Code that must
    // not set off a handler has to block the list's signals, as fillLists does.
    connect(lstFIELD_X, &QComboBox::currentIndexChanged, this, &frmVWSETUP::lstFIELD_X_Click);
    connect(lstFIELD_Y, &QComboBox::currentIndexChanged, this, &frmVWSETUP::lstFIELD_Y_Click);
    connect(lstINPUT, &QComboBox::currentIndexChanged, this, &frmVWSETUP::lstINPUT_Click);
    connect(lstROT, &QComboBox::currentIndexChanged, this, &frmVWSETUP::lstROT_Click);
    connect(lstVW, &QComboBox::currentIndexChanged, this, &frmVWSETUP::lstVW_Click);
    // activated comes from the user's choice alone, so m_chosenWall is left as it is when code
    // moves the list. List rows count from 0 and walls from 1: row 0 is wall 1.
    connect(lstVW, &QComboBox::activated, this, [this](int index) { m_chosenWall = index + 1; });
    connect(lstVIRTROT, &QComboBox::currentIndexChanged, this, &frmVWSETUP::lstVIRTROT_Click);
    // textChanged also fires when code sets the name, unlike textEdited.
    connect(txtVWNAME, &QLineEdit::textChanged, this, &frmVWSETUP::txtVWNAME_Change);
    // clicked, unlike toggled, is not sent when code checks a button. The capture i = i makes a
    // copy, as C++17 does not let a lambda capture a structured binding directly.
    for (const auto &[i, option] : selVW)
        connect(option, &QRadioButton::clicked, this, [this, i = i] { selVW_Click(i); });
    for (const auto &[i, item] : mnuVW_N)
        connect(item, &QAction::triggered, this, [this, i = i] { mnuVW_N_Click(i); });
    for (const auto &[i, item] : mnuIN)
        connect(item, &QAction::triggered, this, [this, i = i] { mnuIN_Click(i); });
    connect(TimerPOLL, &QTimer::timeout, this, &frmVWSETUP::TimerPOLL_Timer);
    connect(TimerREDRAW, &QTimer::timeout, this, &frmVWSETUP::TimerREDRAW_Timer);
    connect(Timer_autorepeat, &QTimer::timeout, this, &frmVWSETUP::Timer_autorepeat_Timer);
    const std::array<QPushButton *, 8> arrows{cmdBEZEL_R_UP,
                                              cmdBEZEL_R_DN,
                                              cmdBEZEL_L_UP,
                                              cmdBEZEL_L_DN,
                                              cmdBEZEL_T_UP,
                                              cmdBEZEL_T_DN,
                                              cmdBEZEL_B_UP,
                                              cmdBEZEL_B_DN};
    // Modes run from 1 to 8 in the array's order, up before down for each side: mode 1 is right
    // up, 2 right down, and 5 top up. Changing the order of the array changes what every mode
    // means.
    for (int mode = 1; mode <= 8; ++mode) {
        connect(arrows.at(mode - 1), &QPushButton::pressed, this, [this, mode] { StartAutoRepeat(mode); });
        // Letting the button go ends the repetition at once, without passing through a method of
        // the form.
        connect(arrows.at(mode - 1), &QPushButton::released, Timer_autorepeat, &QTimer::stop);
    }
    const std::array<QLineEdit *, 4> boxes{txtBEZEL_R, txtBEZEL_L, txtBEZEL_T, txtBEZEL_B};
    for (int side = 0; side < 4; ++side) {
        // editingFinished also comes when the box loses the keyboard, so a value typed and left is
        // applied without Enter.
        connect(boxes.at(side), &QLineEdit::editingFinished, this, [this, side] {
            ApplyBezelText(bezelBox(side), bezelField(side));
        });
        boxes.at(side)->installEventFilter(this); // Enter validates the box (bezelKey)
    }
    // Mouse events over a text view go to its viewport, so a filter on the view itself would miss
    // the double clicks. The casts give the list one common element type.
    for (QObject *watched : {static_cast<QObject *>(cmdREAD),
                             static_cast<QObject *>(imgLOAD),
                             static_cast<QObject *>(txtX->viewport()),
                             static_cast<QObject *>(txtXO->viewport())})
        watched->installEventFilter(this);
}

// Brings the dialog to its starting state on each load. The order matters: the texts are
// translated before createCells copies a tooltip, and the output and wall counts are set before
// the lists and cells that are built from them.
void frmVWSETUP::Form_Load() {
    basTONGUE::ApplyToForm(this);
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // -1 means that no cell is being dragged; cell numbers start at 1.
    DragCell = -1;
    Busy = false;
    Loading = false;
    reselectAfterChange(0);
    CurWall = 0;
    OutputCount = m.outputCount();
    // Up to four outputs allow two walls and more allow four: a model with 4 outputs gets 2, one
    // with 6 gets 4.
    WallCount = OutputCount > 4 ? 4 : 2;
    fillLists();
    createCells();
    // Row 0 of the list holds 1, so a field of 3 columns selects row 2. The signals are no longer
    // blocked here, so a change reaches the list's handler.
    setComboIndex(lstFIELD_X, m.WallColumns - 1);
    setComboIndex(lstFIELD_Y, m.WallRows - 1);
    ResetPanel();
}

void frmVWSETUP::showEvent(QShowEvent *event) {
    Form::showEvent(event);
    // The read-back starts when the editor is shown; loading the form alone (the language
    // template) leaves the device alone.
    if (isLoaded() && !TimerPOLL->isActive()) {
        // The step is set before the timer starts, so the first tick begins at step 1. As a
        // running timer is left alone, showing the window again does not restart a sequence in
        // progress.
        PollStep = 1;
        TimerPOLL->start();
    }
}

void frmVWSETUP::Form_Unload(bool &Cancel) {
    // A load still waits for the device: closing now would leave it running on a dead dialog.
    Cancel = Loading;
}

void frmVWSETUP::cmdOK_Click() {
    // Goes through Unload, so Form_Unload can still refuse while a load is running.
    Unload();
}

void frmVWSETUP::fillLists() {
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // Clearing a list and adding its first item both change the current row, which would call the
    // handlers with half-filled lists. The blockers work until the function returns, so the resets
    // to -1 are silent too.
    const QSignalBlocker blockers[] = {QSignalBlocker(lstVW),
                                       QSignalBlocker(lstINPUT),
                                       QSignalBlocker(lstROT),
                                       QSignalBlocker(lstVIRTROT),
                                       QSignalBlocker(lstFIELD_X),
                                       QSignalBlocker(lstFIELD_Y)};
    lstVW->clear();
    // Wall w lands in row w - 1, which the activated handler relies on when it adds 1.
    for (int w = 1; w <= WallCount; ++w)
        lstVW->addItem(basTONGUE::gMSG(27) + QStringLiteral(" %1. ").arg(w) + MAIN::g().gVWName.at(w));
    lstVW->setCurrentIndex(-1);
    lstINPUT->clear();
    for (int i = 1; i <= m.inputCount(); ++i)
        lstINPUT->addItem(basTONGUE::gMSG(42) + QStringLiteral(" %1. ").arg(i) + MAIN::GetInputName(i, 0));
    lstINPUT->setCurrentIndex(-1);
    lstROT->clear();
    lstVIRTROT->clear();
    // Entry 0 is skipped; the first angle offered is entry 1.
    for (int k = 1; k < m.OutputRotations.size(); ++k) {
        const QString &angle = m.OutputRotations.at(k);
        // The zero angle gets its own wording in both lists, and blanks around it do not matter.
        const bool none = angle.trimmed() == QLatin1String("0");
        const QString shown = QStringLiteral(" ") + angle + QStringLiteral("°");
        // The bare angle is passed beside the visible text, which carries a message and a degree
        // sign.
        MAIN::AddHiddenValueItem(
            *lstROT, basTONGUE::gMSG(none ? 36 : 37) + shown, angle, MAIN::kHiddenValueBlanksWide);
        MAIN::AddHiddenValueItem(
            *lstVIRTROT, basTONGUE::gMSG(none ? 46 : 47) + shown, angle, MAIN::kHiddenValueBlanksWide);
    }
    lstROT->setCurrentIndex(-1);
    lstVIRTROT->setCurrentIndex(-1);
    lstFIELD_X->clear();
    lstFIELD_Y->clear();
    // Each direction offers up to the full number of outputs, so a single row or column can hold
    // them all.
    for (int n = 1; n <= OutputCount; ++n) {
        lstFIELD_X->addItem(QString::number(n));
        lstFIELD_Y->addItem(QString::number(n));
    }
    lstFIELD_X->setCurrentIndex(-1);
    lstFIELD_Y->setCurrentIndex(-1);
}

// Makes five widgets for each output, all hidden and with placeholder positions. The order of
// creation is the order of stacking: picture, text, red frame, badge and, on top, the number.
void frmVWSETUP::createCells() {
    const QPixmap badge = badgePicture();
    for (int n = 1; n <= OutputCount; ++n) {
        if (imgCELL.exists(n))
            continue; // a form loaded again keeps the cells it made
        QLabel *cell = add(imgCELL, n, {0, 0, 300, 300}, imgPOOL);
        cell->setScaledContents(true);
        QLabel *text = add(labCELL, n, {0, 0, 300, 300}, imgPOOL);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setWordWrap(true);
        text->setToolTip(labCELL(0)->toolTip());
        QFrame *frame = add(red_box, n, {0, 0, 300, 300}, imgPOOL);
        frame->setStyleSheet(QStringLiteral("border: 4px solid red; background: transparent;"));
        // The frame covers the cell, so presses must fall through it to the picture and text,
        // which carry the event filter. The badge and number need the same.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel *badgeImage = add(imgNUM, n, {0, 0, 300, 300}, imgPOOL);
        badgeImage->setPixmap(badge);
        badgeImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel *number = add(labNUM, n, {0, 0, 540, 255}, imgPOOL);
        number->setAlignment(Qt::AlignCenter);
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *w : {static_cast<QWidget *>(cell),
                           static_cast<QWidget *>(text),
                           static_cast<QWidget *>(frame),
                           static_cast<QWidget *>(badgeImage),
                           static_cast<QWidget *>(number)})
            w->hide();
        cell->installEventFilter(this);
        text->installEventFilter(this);
        // Picture and text both lead to the same output number, so it makes no difference which of
        // them the mouse hits.
        m_cellOf.insert(cell, n);
        m_cellOf.insert(text, n);
    }
}

void frmVWSETUP::setComboIndex(QComboBox *combo, int index) {
    // An index outside the list clears the selection: a model with 0 columns asks for row -1, and
    // one with more columns than there are rows ends up at -1 as well.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

/// Enter in a bezel box validates the box; it does not reach the default button, which would load
/// every wall.
bool frmVWSETUP::bezelKey(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid because the type was checked above. Qt reports the main Enter key as
    // Key_Return and the one on the keypad as Key_Enter, so both are tested.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (int side = 0; side < 4; ++side) {
        if (watched == bezelBox(side)) {
            ApplyBezelText(bezelBox(side), bezelField(side));
            // Swallowing the key also keeps it from the box itself, so this key press does not
            // raise editingFinished and apply the text a second time.
            return true;
        }
    }
    return false;
}

// Collects the mouse events of widgets that have no suitable signal of their own and passes them
// to named handlers. Bezel keys are dealt with first, because everything after the type check
// treats the event as a mouse event.
bool frmVWSETUP::eventFilter(QObject *watched, QEvent *event) {
    if (bezelKey(watched, event))
        return true;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return Form::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (const auto cell = m_cellOf.constFind(watched); cell != m_cellOf.cend()) {
        // Picture and text have different corners, so the point is converted to the pool's
        // coordinates, which the two share.
        const QPoint at = static_cast<QWidget *>(watched)->mapTo(imgPOOL, mouse->position().toPoint());
        // Qt keeps sending moves and the release to the widget that was pressed, so during a drag
        // the number names the cell where it began and the point tells where the pointer is now. A
        // move is given buttons(), as button() is empty for moves.
        if (type == QEvent::MouseButtonPress)
            imgCELL_MouseDown(*cell, mouse->button(), mouse->modifiers(), at);
        else if (type == QEvent::MouseMove)
            imgCELL_MouseMove(*cell, mouse->buttons(), mouse->modifiers(), at);
        else if (type == QEvent::MouseButtonRelease)
            imgCELL_MouseUp();
        // The second press of a double click arrives as its own event type and does not count as a
        // mouse down; it goes on to the widget. The other three types end here.
        return type != QEvent::MouseButtonDblClick;
    }
    // clicked does not tell which modifier keys are held, so they are picked up at the press,
    // before the release that raises clicked. The picture is a plain label and does not follow the
    // load button's state, so that state is asked for here.
    if (watched == cmdREAD && type == QEvent::MouseButtonPress)
        cmdREAD_MouseDown(mouse->modifiers());
    else if (watched == imgLOAD && type == QEvent::MouseButtonPress && cmdLOAD->isEnabled())
        cmdLOAD_Click();
    else if (watched == txtX->viewport() && type == QEvent::MouseButtonDblClick)
        txtX_DblClick();
    else if (watched == txtXO->viewport() && type == QEvent::MouseButtonDblClick)
        txtXO_DblClick();
    // Passing the event on lets the read button still see its press and work as a normal button.
    return Form::eventFilter(watched, event);
}
