// frmMAIN at design time: the controls with their design places (twips), captions, tool tips and
// colours, in the order of the form's controls collection.
#include "multiviewer/frm_main.h"

#include "multiviewer/frm_main_pictures.h"

#include "platform/picture_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using Forms::ControlKind;
using MainPictures::setBackColor;

// Rows of the window (tops and heights in twips).
constexpr int kPanelTop = 120;
// The rows stack with no overlap, so a change to one moves the limits of the next. The panels end
// at 120 + 4080 = 4200 before the layout row at 4260, that row ends at 6000 before 6060, and the
// settings row ends at 6600 before 6660.
constexpr int kPanelHeight = 4080;
constexpr int kLayoutRowTop = 4260;
constexpr int kLayoutRowHeight = 1740;
constexpr int kSettingsRowTop = 6060;
constexpr int kSettingsRowHeight = 540;
constexpr int kLinkRowTop = 6660;
constexpr int kTrafficTop = 7110;
constexpr int kClientHeight = 7500;
// Narrower than the row of panels: FrameSRC spans 6330 to 11205, and the audio and KVM panels
// begin further right still, so at this width they lie wholly or partly outside the window.
constexpr int kClientWidth = 8550;
// Buttons of a column: 645 x 370, one row every 480.
constexpr int kButtonWidth = 645;
constexpr int kButtonHeight = 370;
// A button is 370 high, so the pitch leaves 110 between neighbours. Row i starts at kButtonsTop +
// 480 * i; the output column uses its own, higher first row.
constexpr int kRowPitch = 480;
constexpr int kButtonsTop = 600;
// Invisible controls stand far right, outside every width the window gets.
constexpr int kOutside = 40000;

// The window's colours (&H00BBGGRR& in the forms' colour notation).
const QColor kNormalColor(0xDA, 0xDE, 0xE8);
// These two colours are not applied to any visible control here; cmdS and cmdA carry them as their
// background colours.
const QColor kSelectedColor(0xFF, 0xC0, 0xC0);
const QColor kFlashColor(0xC0, 0xFF, 0xC0);

// Turns a frame into a selection mark. A Plain box is drawn in the foreground colour without
// shading, so the red set here is the colour of the line. The mark can cover a button or window,
// so it must pass mouse events on, and it stays hidden until something is selected.
void makeRedBox(QFrame *box) {
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(3);
    MainPictures::setForeColor(box, Qt::red);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->hide();
}

// With stretch on, the label scales its pixmap to its own size without keeping proportions, so the
// label's rectangle decides the shape of the picture.
void makeImage(QLabel *image, const QPixmap &picture, bool stretch = true) {
    image->setPixmap(picture);
    image->setScaledContents(stretch);
}

// Returns the label it was given, so a caller can wrap an add() call and go on setting attributes
// in the same statement. The font is copied, changed and set back because a label hands out its
// font read-only.
QLabel *makeBoldWhite(QLabel *label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    MainPictures::setForeColor(label, Qt::white);
    return label;
}

} // namespace

// Order matters: createInvisibleControls gives pictCOMM its first picture, so createBottomRows has
// to come before it. The whole sequence must be finished before connectPanelSignals, which uses
// these pointers and walks cmdSRC and mnuIN.
void frmMAIN::createControls() {
    setCaption(QStringLiteral("Veltaro Multiviewer"));
    setClientSize(kClientWidth, kClientHeight);
    createOutputColumn();
    createWindowArea();
    createInputPanel();
    createAudioPanel();
    createMicrophonePanel();
    createVolumeAndKVMPanels();
    createLayoutPanel();
    createTestAndPresetPanels();
    createBottomRows();
    createInvisibleControls();
    createMenuAndTimers();
}

void frmMAIN::createOutputColumn() {
    FrameOUTS = add<QGroupBox>(QStringLiteral("FrameOUTS"), {0, kPanelTop, 2235, kPanelHeight});
    FrameOUTS->setTitle(QStringLiteral("Выходы"));
    // The red mark around the first button keeps under the frame's title, and eight buttons keep
    // clear of the frame's bottom border.
    constexpr int kOutputsTop = 285;
    // The mark leaves 50 above and below the button: it runs from 235 to 705 around a button at
    // 285 to 655. Its right edge, 60 + 2115 = 2175, is also that of the label, so it encloses the
    // pair.
    red_box_output = add<QFrame>(
        ControlKind::Shape, QStringLiteral("red_box_output"), {60, kOutputsTop - 50, 2115, 470}, FrameOUTS);
    makeRedBox(red_box_output);
    for (int i = 0; i <= 7; ++i) {
        // The last row starts at 285 + 480 * 7 = 3645 and ends at 4015, inside the panel's 4080.
        // Starting from kButtonsTop (600) it would end at 4330 and be cut off.
        const int top = kOutputsTop + kRowPitch * i;
        QPushButton *button = add(cmdOUT, i, {120, top, kButtonWidth, kButtonHeight}, FrameOUTS);
        // The icon leaves 45 twips free on each side of the button. createInvisibleControls
        // computes the same size for the two output mode pictures; keep both expressions equal, or
        // the pictures no longer match the icon area.
        button->setIconSize(
            Forms::toPixels(Forms::TwipsRect{0, 0, kButtonWidth - 90, kButtonHeight - 90}).size());
        // The offset of 60 centres the 255 high label on the 370 high button: (370 - 255) / 2 is
        // about 57.
        QLabel *label = add(labOUT, i, {840, top + 60, 1335, 255}, FrameOUTS);
        label->hide();
        button->hide();
    }
}

void frmMAIN::createWindowArea() {
    FrameWIN = add<QGroupBox>(QStringLiteral("FrameWIN"), {2235, kPanelTop, 4095, kPanelHeight});
    FrameWIN->setTitle(QStringLiteral("Окна"));
    // The four headings share one rectangle, so they are alternatives: showing two at once would
    // print one text over the other.
    const auto heading = [this](const char *name, const char *caption) {
        QLabel *label = add<QLabel>(QLatin1String(name), {240, 240, 3855, 255}, FrameWIN);
        // The captions are Cyrillic in a narrow literal and need the UTF-8 conversion. The Latin-1
        // wrapper used for the name would garble them.
        label->setText(QString::fromUtf8(caption));
        label->setToolTip(QStringLiteral("Горячие клавиши F1...F4"));
        return label;
    };
    labWIN_HEAD = heading("labWIN_HEAD", "Выбор окна");
    labWIN_FULLSCREEN = heading("labWIN_FULLSCREEN", "Полноэкранный режим выхода");
    labWIN_VW = heading("labWIN_VW", "Режим видеостены");
    labWIN_SELECTOUT = heading("labWIN_SELECTOUT", "Выберите один из выходов");
    // The window buttons span the preview's width below them, clear of the frame's border.
    for (int i = 0; i <= 3; ++i) {
        // The last button starts at 240 + 940 * 3 = 3060 and ends at 3855, which is also the right
        // edge of boxBACK (240 + 3615). Change the step, the width and the preview together.
        QPushButton *button = add(cmdWIN, i, {240 + 940 * i, 540, 795, 330}, FrameWIN);
        // The index counts from 0 and the caption from 1: F1 stands on cmdWIN 0, just as plainKey
        // passes KeyCode - kVkF1 to boxWIN_Click.
        button->setText(QStringLiteral("F%1").arg(i + 1));
        setBackColor(button, kNormalColor);
    }
    // The preview keeps the same margin on both sides of the panel, in the output's proportions.
    boxBACK = add<QFrame>(ControlKind::Shape, QStringLiteral("boxBACK"), {240, 960, 3615, 2070}, FrameWIN);
    setBackColor(boxBACK, MainPictures::kWindowAreaColor);
    // All four windows start on the same place, 60 inside the preview's left and top edges. These
    // are only starting places: until they are moved, the windows cover one another.
    for (int i = 0; i <= 3; ++i) {
        makeImage(add(boxWIN, i, {300, 1020, 1800, 1000}, FrameWIN), MainPictures::WindowFace(i + 1));
        // The badge lets clicks through to its window.
        QLabel *badge = add(imgNUM, i, {300, 1020, 300, 300}, FrameWIN);
        makeImage(badge, MainPictures::Badge(20));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The number lies on top of the window like the badge and would otherwise swallow clicks
        // meant for it.
        makeBoldWhite(add(labNUM, i, {180, 1060, 555, 255}, FrameWIN))
            ->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Only element 0 of the cell picture and cell label exists after this, so code that uses a
    // higher index has to create that element first. 640 x 360 is also the size of the imgACTIVE
    // cells.
    add(imgCELL, 0, {240, 960, 640, 360}, FrameWIN)->setScaledContents(true);
    makeBoldWhite(add(labCELL, 0, {240, 960, 640, 255}, FrameWIN));
    red_box = add<QFrame>(ControlKind::Shape, QStringLiteral("red_box"), {240, 960, 1800, 1000}, FrameWIN);
    makeRedBox(red_box);
    // Index 100 is an extra mark beside those of windows 0 to 3. The array is keyed by index, so
    // the gap is allowed, but a loop from 0 to 3 misses this mark.
    for (int i : {0, 1, 2, 3, 100}) {
        QLabel *mark = add(imgSTOP, i, {360, 1080, 300, 300}, FrameWIN);
        makeImage(mark, MainPictures::FreezeMark(20));
        // Unlike the badge and the number, the mark keeps its mouse events, because the tool tip
        // tells the user to click it.
        mark->setToolTip(QStringLiteral("Стоп-кадр включён. Нажмите для отключения"));
    }
    cmdFREEZE = add<QPushButton>(QStringLiteral("cmdFREEZE"), {240, 3360, 1695, 375}, FrameWIN);
    cmdFREEZE->setText(QStringLiteral("Стоп-кадр"));
    chkFREEZE_ALL = add<QCheckBox>(QStringLiteral("chkFREEZE_ALL"), {2040, 3405, 2000, 285}, FrameWIN);
    chkFREEZE_ALL->setText(QStringLiteral("Все окна"));
}

void frmMAIN::createInputPanel() {
    FrameSRC = add<QGroupBox>(QStringLiteral("FrameSRC"), {6330, kPanelTop, 4875, kPanelHeight});
    FrameSRC->setTitle(QStringLiteral("Входы"));
    labSRC_HEAD = add<QLabel>(QStringLiteral("labSRC_HEAD"), {120, 240, 3075, 255}, FrameSRC);
    labSRC_HEAD->setText(QStringLiteral("Выберите источник сигнала"));
    // The mark surrounds the first input button (120 to 765 across, 600 to 970 down) with 80 at
    // the sides and 50 above and below.
    red_box_input =
        add<QFrame>(ControlKind::Shape, QStringLiteral("red_box_input"), {40, 550, 805, 470}, FrameSRC);
    makeRedBox(red_box_input);
    // One column cannot hold all nine rows: row 6 starts at 3480 and meets the swap button at
    // 3540, and row 8 starts at 4440, below the panel's 4080. The higher rows need a further
    // column, for which InputColumnPitch is measured below.
    for (int i = 0; i <= 8; ++i) {
        const int top = kButtonsTop + kRowPitch * i;
        add(cmdSRC, i, {120, top, kButtonWidth, kButtonHeight}, FrameSRC)->setText(QString::number(i + 1));
        add(labSRC, i, {900, top + 80, 1485, 255}, FrameSRC);
    }
    // Index 100 keeps the swap button apart from the inputs 0 to 8. plainKey maps key 0 to
    // cmdSRC_Click(100) and keys 1 to 9 to indexes 0 to 8, so captions, indexes and keys must
    // change together.
    QPushButton *swap = add(cmdSRC, 100, {120, 3540, kButtonWidth, kButtonHeight}, FrameSRC);
    swap->setText(QStringLiteral("0"));
    add(labSRC, 100, {900, 3620, 3900, 255}, FrameSRC)->setText(QStringLiteral("Обмен с окном 1"));
    // Measured before any fit: a name trimmed to clear the next column must not narrow the columns.
    InputColumnPitch = Forms::Width(labSRC(0)) + Forms::Width(cmdSRC(0));
    // By the design sizes the pitch is 1485 + 645 = 2130, so a second column's button starts at
    // 120 + 2130 = 2250, while a label of full width ends at 900 + 1485 = 2385. That overlap is
    // why names get trimmed, and why the full width is kept here.
    InputLabelWidth = Forms::Width(labSRC(0));
    // Runs after the swap button was added, so index 100 gets the normal colour too.
    for (const auto &[index, button] : cmdSRC)
        setBackColor(button, kNormalColor);
}

void frmMAIN::createAudioPanel() {
    // From this panel on, neighbours stand 30 apart: FrameSRC ends at 11205 and this one starts at
    // 11235. The hidden frame zazor has the same width of 30.
    FrameAUDIO = add<QGroupBox>(QStringLiteral("FrameAUDIO"), {11235, kPanelTop, 1815, kPanelHeight});
    FrameAUDIO->setTitle(QStringLiteral("Звук"));
    // The sign ^ in the captions stands for Ctrl. The indexes must agree with ctrlKey: 0 to 8 for
    // Ctrl+1 to Ctrl+9, 100 for Ctrl+0, 101 for Ctrl+L and 102 for Ctrl+K.
    const auto audioButton = [this](int index, const QString &caption, const Forms::TwipsRect &where) {
        QPushButton *button = add(cmdSRC_AUDIO, index, where, FrameAUDIO);
        button->setText(caption);
        setBackColor(button, kNormalColor);
    };
    // The top row stands clear of the frame's border, which runs under the title, and of the
    // row under it.
    audioButton(100, QStringLiteral("^0"), {120, 270, 495, 285});
    audioButton(102, QStringLiteral("^K"), {695, 270, 495, 285});
    for (int i = 0; i <= 8; ++i)
        audioButton(
            i, QStringLiteral("^%1").arg(i + 1), {120, kButtonsTop + kRowPitch * i, 495, kButtonHeight});
    // This button takes the place of audio button 0, and lstLIN below starts where audio button 1
    // does. The numbered buttons and this pair therefore cannot be shown together at their design
    // places.
    audioButton(101, QStringLiteral("^L"), {120, kButtonsTop, 495, kButtonHeight});
    lstLIN = add<QComboBox>(QStringLiteral("lstLIN"), {120, kButtonsTop + kRowPitch, 615, 315}, FrameAUDIO);
    cmdMAIN_MUTE =
        add<QPushButton>(QStringLiteral("cmdMAIN_MUTE"), {120, 3540, 495, kButtonHeight}, FrameAUDIO);
    cmdMAIN_MUTE->setIcon(MainPictures::Speaker(false, 16));
    setBackColor(cmdMAIN_MUTE, kNormalColor);
}

void frmMAIN::createMicrophonePanel() {
    FrameAUDIOMIC = add<QGroupBox>(QStringLiteral("FrameAUDIOMIC"), {13080, kPanelTop, 1395, kPanelHeight});
    FrameAUDIOMIC->setTitle(QStringLiteral("Микрофоны"));
    lstMIC = add<QComboBox>(QStringLiteral("lstMIC"), {120, 300, 1155, 315}, FrameAUDIOMIC);
    labMIC = add<QLabel>(QStringLiteral("labMIC"), {120, 720, 1155, 255}, FrameAUDIOMIC);
    labMIC->setText(QStringLiteral("Микр."));
    // Radio buttons with the same parent exclude one another, so the frame makes On and Off a
    // pair. Another pair put into this frame would join the same group. Neither is checked here.
    selMIC_ON = add<QRadioButton>(QStringLiteral("selMIC_ON"), {120, 1080, 800, 285}, FrameAUDIOMIC);
    selMIC_ON->setText(QStringLiteral("Вкл."));
    selMIC_OFF = add<QRadioButton>(QStringLiteral("selMIC_OFF"), {120, 1380, 800, 285}, FrameAUDIOMIC);
    selMIC_OFF->setText(QStringLiteral("Выкл."));
    MIC_Scale =
        add<QFrame>(ControlKind::Shape, QStringLiteral("MIC_Scale"), {1020, 1080, 180, 720}, FrameAUDIOMIC);
    setBackColor(MIC_Scale, QColor(0xb0, 0xb0, 0xb0));
    // The tick's middle, 1380 + 60 = 1440, is the middle of the scale (1080 + 720 / 2), in step
    // with the "50 %" text set below.
    MIC_Tick =
        add<QLabel>(ControlKind::Image, QStringLiteral("MIC_Tick"), {900, 1380, 150, 120}, FrameAUDIOMIC);
    // 150 x 120 twips are 10 x 8 pixels at 15 twips per pixel, so the picture is drawn there
    // without scaling. MAIN_Tick follows the same rule with 180 x 150 and 12 x 10.
    makeImage(MIC_Tick, MainPictures::GainTick(MainPictures::Tick::Gray, QSize(10, 8)));
    txtMIC_GAIN = add<QLabel>(QStringLiteral("txtMIC_GAIN"), {120, 1920, 1155, 255}, FrameAUDIOMIC);
    txtMIC_GAIN->setText(QStringLiteral("50 %"));
    labDUCKING = add<QLabel>(QStringLiteral("labDUCKING"), {120, 2400, 1155, 255}, FrameAUDIOMIC);
    labDUCKING->setText(QStringLiteral("Приглушение"));
    lstDUCKING = add<QComboBox>(QStringLiteral("lstDUCKING"), {120, 2700, 1155, 315}, FrameAUDIOMIC);
}

void frmMAIN::createVolumeAndKVMPanels() {
    FrameAUDIOVOL = add<QGroupBox>(QStringLiteral("FrameAUDIOVOL"), {14505, kPanelTop, 1035, kPanelHeight});
    FrameAUDIOVOL->setTitle(QStringLiteral("Выход"));
    cmdAUDIO_PLUS =
        add<QPushButton>(QStringLiteral("cmdAUDIO_PLUS"), {120, kButtonsTop, 795, 495}, FrameAUDIOVOL);
    cmdAUDIO_PLUS->setText(QStringLiteral("+"));
    cmdAUDIO_MINUS = add<QPushButton>(QStringLiteral("cmdAUDIO_MINUS"), {120, 1200, 795, 495}, FrameAUDIOVOL);
    cmdAUDIO_MINUS->setText(QStringLiteral("-"));
    cmdAUDIO_MUTE = add<QPushButton>(QStringLiteral("cmdAUDIO_MUTE"), {120, 1800, 795, 495}, FrameAUDIOVOL);
    cmdAUDIO_MUTE->setIcon(MainPictures::Speaker(false, 16));
    for (QPushButton *button : {cmdAUDIO_PLUS, cmdAUDIO_MINUS, cmdAUDIO_MUTE})
        setBackColor(button, kNormalColor);
    MAIN_Tick =
        add<QLabel>(ControlKind::Image, QStringLiteral("MAIN_Tick"), {420, 2400, 180, 150}, FrameAUDIOVOL);
    makeImage(MAIN_Tick, MainPictures::GainTick(MainPictures::Tick::GrayUp, QSize(12, 10)));

    FrameKVM = add<QGroupBox>(QStringLiteral("FrameKVM"), {15570, kPanelTop, 1095, kPanelHeight});
    FrameKVM->setTitle(QStringLiteral("KVM"));
    for (int i = 0; i <= 3; ++i) {
        QPushButton *button =
            add(cmdSRC_KVM, i, {120, kButtonsTop + kRowPitch * i, 855, kButtonHeight}, FrameKVM);
        button->setText(QStringLiteral("W%1").arg(i + 1));
        setBackColor(button, kNormalColor);
    }
    labKVM_AUTO = add<QLabel>(QStringLiteral("labKVM_AUTO"), {120, 2640, 900, 255}, FrameKVM);
    labKVM_AUTO->setText(QStringLiteral("Автовыбор"));
    selKVM_AUTO_ON = add<QRadioButton>(QStringLiteral("selKVM_AUTO_ON"), {120, 2940, 900, 285}, FrameKVM);
    selKVM_AUTO_ON->setText(QStringLiteral("Вкл."));
    selKVM_AUTO_OFF = add<QRadioButton>(QStringLiteral("selKVM_AUTO_OFF"), {120, 3240, 900, 285}, FrameKVM);
    selKVM_AUTO_OFF->setText(QStringLiteral("Выкл."));
}

void frmMAIN::createLayoutPanel() {
    FrameLAYOUT =
        add<QGroupBox>(QStringLiteral("FrameLAYOUT"), {2235, kLayoutRowTop, 8295, kLayoutRowHeight});
    FrameLAYOUT->setTitle(QStringLiteral("Раскладка"));
    FrameLAYOUT->setToolTip(QStringLiteral("Горячие клавиши Q, W, E, R"));
    const QString keys[] = {
        QStringLiteral("Q"), QStringLiteral("W"), QStringLiteral("E"), QStringLiteral("R")};
    for (int i = 0; i <= 3; ++i) {
        // The fourth slot starts at 120 + 2040 * 3 = 6240 and its picture ends at 6240 + 435 +
        // 1500 = 8175, which leaves the same 120 margin in the 8295 wide frame as on the left.
        const int left = 120 + 2040 * i;
        // The letters follow the order of kSlotKeys in the keyboard code, where the position of
        // the key is the slot number. Reordering one list alone would make a key choose a
        // different slot from the one it labels.
        add(cmdLAYOUT, i, {left, 300, 375, 375}, FrameLAYOUT)->setText(keys[i]);
        add(imgLAYOUT, i, {left + 435, 300, 1500, 845}, FrameLAYOUT)->setScaledContents(true);
        // The description covers the lower strip of the picture: both end at 1145 (860 + 285 and
        // 300 + 845). It starts hidden so that the whole picture can be seen.
        QLineEdit *description = add(txtDESCR, i, {left + 435, 860, 1500, 285}, FrameLAYOUT);
        description->setText(QStringLiteral("-"));
        description->setReadOnly(true);
        description->setEnabled(false);
        description->hide();
        // Slot 0 gets no button for choosing a layout, so cmdVARIANT has only the elements 1 to 3
        // and loops over it must start at 1.
        if (i >= 1) {
            QPushButton *variant = add(cmdVARIANT, i, {left + 435, 1230, 1500, 375}, FrameLAYOUT);
            variant->setText(QStringLiteral("Раскладка..."));
            variant->setToolTip(QStringLiteral("Выбрать раскладку"));
        }
    }
}

void frmMAIN::createTestAndPresetPanels() {
    FrameTEST = add<QGroupBox>(QStringLiteral("FrameTEST"), {10530, kLayoutRowTop, 3615, kLayoutRowHeight});
    FrameTEST->setTitle(QStringLiteral("Тест"));
    selNORMAL = add<QRadioButton>(QStringLiteral("selNORMAL"), {120, 300, 3375, 285}, FrameTEST);
    selNORMAL->setText(QStringLiteral("Нормальный режим отображения"));
    // Checking this one is enough: selTEST has the same parent and goes off by itself whenever
    // this one is on, and the other way round.
    selNORMAL->setChecked(true);
    selTEST = add<QRadioButton>(QStringLiteral("selTEST"), {120, 630, 3375, 285}, FrameTEST);
    selTEST->setText(QStringLiteral("Выдать тестовое изображение:"));
    lstTESTTYPE = add<QComboBox>(QStringLiteral("lstTESTTYPE"), {120, 960, 3375, 315}, FrameTEST);
    lstTESTRES = add<QComboBox>(QStringLiteral("lstTESTRES"), {120, 1320, 3375, 315}, FrameTEST);

    FramePRESETS =
        add<QGroupBox>(QStringLiteral("FramePRESETS"), {0, kSettingsRowTop, 4755, kSettingsRowHeight});
    labPRESETS = add<QLabel>(QStringLiteral("labPRESETS"), {120, 150, 1560, 255}, FramePRESETS);
    labPRESETS->setText(QStringLiteral("Вызов пресета:"));
    labPRESETS->setToolTip(
        QStringLiteral("Вызов предварительно настроенной раскладки и коммутации входов на окна"));
    lstPRESETS = add<QComboBox>(QStringLiteral("lstPRESETS"), {1710, 120, 1770, 315}, FramePRESETS);
    // The button keeps clear of the frame's border, which runs a few pixels under the frame's top.
    cmdPRESETS = add<QPushButton>(QStringLiteral("cmdPRESETS"), {3540, 120, 1155, 360}, FramePRESETS);
    cmdPRESETS->setText(QStringLiteral("Пересеты..."));
    cmdPRESETS->setToolTip(QStringLiteral("Настройки прибора и программы"));
    // In a narrow window the settings row runs behind this frame: the frame hides what lies under it.
    FramePRESETS->setAutoFillBackground(true);
}

void frmMAIN::createBottomRows() {
    // The left edge is negative and children are placed relative to the frame, so subtract 405 to
    // get window positions: labWARN1 at 600 appears at 195 and cmdSETTINGS at 6255 appears at
    // 5850. The frame's right edge is at 8490, inside the client width.
    FrameSETTINGS =
        add<QGroupBox>(QStringLiteral("FrameSETTINGS"), {-405, kSettingsRowTop, 8895, kSettingsRowHeight});
    FrameSETTINGS->setFlat(true);
    labWARN1 = add<QLabel>(QStringLiteral("labWARN1"), {600, 60, 5500, 420}, FrameSETTINGS);
    labWARN1->setText(
        QStringLiteral("Пожалуйста, перед началом работы выполните первичную настройку программы"));
    labWARN1->setWordWrap(true);
    MainPictures::setForeColor(labWARN1, Qt::red);
    cmdSETTINGS = add<QPushButton>(QStringLiteral("cmdSETTINGS"), {6255, 60, 1695, 420}, FrameSETTINGS);
    cmdSETTINGS->setText(QStringLiteral("Настройка..."));
    cmdSETTINGS->setToolTip(QStringLiteral("Настройки прибора и программы"));
    cmdABOUT = add<QPushButton>(QStringLiteral("cmdABOUT"), {8010, 60, 495, 420}, FrameSETTINGS);
    cmdABOUT->setText(QStringLiteral("?"));
    cmdABOUT->setToolTip(QStringLiteral("О программе"));

    FrameCOMM = add<QGroupBox>(QStringLiteral("FrameCOMM"), {0, kLinkRowTop, 4215, 375});
    FrameCOMM->setFlat(true);
    // Has no picture yet; createInvisibleControls gives it the grey light once that one exists.
    pictCOMM = add<Forms::PictureBox>(QStringLiteral("pictCOMM"), {120, 60, 240, 240}, FrameCOMM);
    txtCOMM = add<QLabel>(QStringLiteral("txtCOMM"), {450, 60, 3700, 255}, FrameCOMM);
    // Placed on the form itself, with 60 free on both sides of the client width. Being disabled as
    // well as read-only, it cannot take the keyboard focus.
    labX = add<QLineEdit>(QStringLiteral("labX"), {60, kTrafficTop, kClientWidth - 120, 300});
    labX->setReadOnly(true);
    labX->setEnabled(false);

    // The developer's buttons stand right of the window, out of the user's sight: a click reaches
    // them where the window is made that wide, the keyboard never (neither Tab nor Return or Space
    // on a button no one sees, which would send, switch the mode or end the program).
    const auto developer = [this](const char *name, const char *caption, int top) {
        QPushButton *button = add<QPushButton>(QLatin1String(name), {kOutside, top, 1500, 375});
        button->setText(QLatin1String(caption));
        button->setFocusPolicy(Qt::NoFocus);
        Forms::setTag(button, QStringLiteral("empty"));
        return button;
    };
    // connectPanelSignals ties these to their actions: Command2 sends its caption as a command,
    // Command3 switches gSetupMode between 0 and -1 and rebuilds the form, Command4 rebuilds the
    // layouts and picks slot 1, Command5 opens the video wall dialog, and cmdTONGUE exports the
    // language template, which ends the program.
    Command2 = developer("Command2", "GET MULTIVIEW-SYNC", 0);
    Command3 = developer("Command3", "^isSetup", 400);
    Command4 = developer("Command4", "upd Layouts", 800);
    Command5 = developer("Command5", "VW", 1200);
    cmdTONGUE = developer("cmdTONGUE", "Tongue", 1600);
}

void frmMAIN::createInvisibleControls() {
    // Returns the plain QWidget pointer, so callers cast back. The cast holds because each call
    // passes a control just created with the very type named in the cast.
    const auto hidden = [](QWidget *control) {
        control->hide();
        return control;
    };
    // cmdS and cmdA serve as holders of a colour, not as buttons: they have no caption and stay
    // hidden.
    cmdS = static_cast<QPushButton *>(
        hidden(add<QPushButton>(QStringLiteral("cmdS"), {kOutside, 2000, 300, 300})));
    setBackColor(cmdS, kSelectedColor);
    cmdA = static_cast<QPushButton *>(
        hidden(add<QPushButton>(QStringLiteral("cmdA"), {kOutside, 2400, 300, 300})));
    setBackColor(cmdA, kFlashColor);
    // These frames are one pixel high at 15 twips per pixel and differ only in width, so the width
    // is the value each one carries.
    const auto measure = [&](const char *name, int width) {
        return static_cast<QFrame *>(
            hidden(add<QFrame>(ControlKind::Shape, QLatin1String(name), {kOutside, 2800, width, 15})));
    };
    mark1 = measure("mark1", 3315);
    mark2 = measure("mark2", 4695);
    mark1_A = measure("mark1_A", 1095);
    mark2_A = measure("mark2_A", 1815);
    zazor = measure("zazor", 30);
    mark3 = measure("mark3", 195);
    mark4 = measure("mark4", 255);

    // Makes a hidden label that stores a picture. These labels all share one place and size, which
    // is harmless because only the pixmap matters.
    const auto picture = [&](const QString &name, const QPixmap &face) {
        auto *image = add<QLabel>(ControlKind::Image, name, {kOutside, 3200, 645, 370});
        makeImage(image, face);
        image->hide();
        return image;
    };
    const QSize face = Forms::toPixels(Forms::TwipsRect{0, 0, kButtonWidth - 90, kButtonHeight - 90}).size();
    imgMODE_MATRIX = picture(QStringLiteral("imgMODE_MATRIX"), MainPictures::OutputMode(false, face));
    imgMODE_WALL = picture(QStringLiteral("imgMODE_WALL"), MainPictures::OutputMode(true, face));
    for (int g = 0; g <= 4; ++g) {
        // The pairs hold pointers to the arrays, since a braced list copies its elements and add()
        // must fill the form's own arrays. Each g from 0 to 4 gets the same cell in three
        // rotations under the same index.
        for (auto [array, rotation] :
             {std::pair{&imgACTIVE, 0}, std::pair{&imgACTIVE90, 90}, std::pair{&imgACTIVE180, 180}}) {
            QLabel *cell = add(*array, g, {kOutside, 3200, 640, 360});
            makeImage(cell, MainPictures::Cell(g, rotation));
            cell->hide();
        }
    }
    const auto light = [&](const char *name, MainPictures::Light color) {
        auto *box = add<Forms::PictureBox>(QLatin1String(name), {kOutside, 3600, 240, 240});
        box->setPicture(MainPictures::LinkLight(color));
        box->hide();
        return box;
    };
    picLEDGreenBase = light("picLEDGreenBase", MainPictures::Light::Green);
    picLEDGrayBase = light("picLEDGrayBase", MainPictures::Light::Gray);
    picLEDRedBase = light("picLEDRedBase", MainPictures::Light::Red);
    picLEDBlueBase = light("picLEDBlueBase", MainPictures::Light::Blue);
    // Needs picLEDGrayBase from just above and pictCOMM from createBottomRows, so the link light
    // starts grey.
    pictCOMM->setPicture(picLEDGrayBase->Picture());
    imgMUTED = picture(QStringLiteral("imgMUTED"), MainPictures::Speaker(true, 16));
    imgUNMUTED = picture(QStringLiteral("imgUNMUTED"), MainPictures::Speaker(false, 16));
    // The tick pictures have the sizes used for MIC_Tick (10 x 8) and MAIN_Tick (12 x 10), so one
    // can replace another without being distorted.
    imgTICK_GREEN = picture(QStringLiteral("imgTICK_GREEN"),
                            MainPictures::GainTick(MainPictures::Tick::Green, QSize(10, 8)));
    imgTICK_GRAY = picture(QStringLiteral("imgTICK_GRAY"),
                           MainPictures::GainTick(MainPictures::Tick::Gray, QSize(10, 8)));
    imgTICKUP_GRAY = picture(QStringLiteral("imgTICKUP_GRAY"),
                             MainPictures::GainTick(MainPictures::Tick::GrayUp, QSize(12, 10)));
}

void frmMAIN::createMenuAndTimers() {
    mnuINSWITCH = addPopupMenu(QStringLiteral("mnuINSWITCH"), QStringLiteral("mnuINSWITCH"));
    mnuINSW =
        addMenuItem(mnuINSWITCH, QStringLiteral("mnuINSW"), QStringLiteral("Подключить к источнику сигнала"));
    // Disabled because it is the heading of the popup, not a choice.
    mnuINSW->setEnabled(false);
    // Menu items count from 1, while the input buttons count from 0: item 1 reaches mnuIN_Click as
    // 1, but the button captioned 1 reaches cmdSRC_Click as 0.
    for (int i = 1; i <= 9; ++i) {
        QAction *item = addMenuItem(mnuINSWITCH, mnuIN.Name(), QString::number(i), i);
        item->setCheckable(true);
        // The item is made by addMenuItem and has to be entered in the array by hand; without
        // this, the loop in connectPanelSignals would not find it and a click would do nothing.
        mnuIN.insert(i, item);
    }
    Timer_POLL = addTimer(QStringLiteral("Timer_POLL"), 50, true);
    Timer_BLINK = addTimer(QStringLiteral("Timer_BLINK"), 300, false);
}
