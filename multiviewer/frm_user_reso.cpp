/*
 * Lets the user edit two pixel counts, kept as text in the globals, and sends them to the device.
 * Form_Load copies the globals into the boxes; leaving a box or pressing a send button runs the
 * text through Pixels and writes the result to box and global alike. The commands are built from
 * the globals, so validation has to come before sending.
 */
#include "multiviewer/frm_user_reso.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

namespace {

/// Replaces the box's text by its validated value when the two differ, and stores the value.
void validate(QLineEdit *box, QString &stored) {
    const QString value = QString::number(frmUSERRESO::Pixels(box->text()));
    // setText moves the cursor to the end and drops the undo history, so a text already in its
    // final form is left alone.
    if (box->text() != value)
        box->setText(value);
    stored = value;
}

} // namespace

frmUSERRESO::frmUSERRESO(QWidget *owner) : Form(QStringLiteral("frmUSERRESO"), owner) {
    setCaption(QStringLiteral("Настройка особого разрешения"));
    setClientSize(5880, 2340);
    const QString tip = QString::fromUtf8("от 480 до 4096 пикселей");
    labH = add<QLabel>(QStringLiteral("labH"), {240, 270, 3135, 255});
    labH->setText(QString::fromUtf8("Пикселей по горизонтали (H):"));
    txtH = add<QLineEdit>(QStringLiteral("txtH"), {3480, 240, 2160, 315});
    txtH->setToolTip(tip);
    labV = add<QLabel>(QStringLiteral("labV"), {240, 750, 3135, 255});
    labV->setText(QString::fromUtf8("Пикселей по вертикали (V):"));
    txtV = add<QLineEdit>(QStringLiteral("txtV"), {3480, 720, 2160, 315});
    txtV->setToolTip(tip);
    cmdDEFAULTS = add<QPushButton>(QStringLiteral("cmdDEFAULTS"), {240, 1320, 1500, 420});
    cmdDEFAULTS->setText(QString::fromUtf8("По умолчанию"));
    cmdLOAD = add<QPushButton>(QStringLiteral("cmdLOAD"), {1860, 1320, 1500, 420});
    cmdLOAD->setText(QString::fromUtf8("Загрузить"));
    cmdAPPLY = add<QPushButton>(QStringLiteral("cmdAPPLY"), {3480, 1320, 2160, 420});
    cmdAPPLY->setText(QString::fromUtf8("Загрузить и применить"));
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {3480, 1860, 2160, 375});
    cmdOK->setText(QString::fromUtf8("Выход"));
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    // editingFinished comes on Enter or when the box loses the keyboard, not at each keystroke;
    // otherwise the first 1 of 1080 would at once turn into 480.
    connect(txtH, &QLineEdit::editingFinished, this, &frmUSERRESO::txtH_Validate);
    connect(txtV, &QLineEdit::editingFinished, this, &frmUSERRESO::txtV_Validate);
    connect(cmdDEFAULTS, &QPushButton::clicked, this, &frmUSERRESO::cmdDEFAULTS_Click);
    connect(cmdLOAD, &QPushButton::clicked, this, &frmUSERRESO::cmdLOAD_Click);
    connect(cmdAPPLY, &QPushButton::clicked, this, &frmUSERRESO::cmdAPPLY_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmUSERRESO::cmdOK_Click);
}

void frmUSERRESO::Form_Load() {
    basTONGUE::ApplyToForm(this);
    txtH->setText(MAIN::g().gUserResH);
    txtV->setText(MAIN::g().gUserResV);
    // Leaving without applying must report 0, whatever an earlier dialog stored here.
    WindowState::g().gDialogResult = 0;
}

int frmUSERRESO::Pixels(const QString &text) {
    // The limits come first and the value last: 300 gives 480, 5000 gives 4096, and an empty box
    // counts as 0 and gives 480.
    return Qvo_add::Clamp(kMinPixels, kMaxPixels, Qvo_add::ValLong(text));
}

void frmUSERRESO::txtH_Validate() {
    validate(txtH, MAIN::g().gUserResH);
}

void frmUSERRESO::txtV_Validate() {
    validate(txtV, MAIN::g().gUserResV);
}

void frmUSERRESO::cmdDEFAULTS_Click() {
    MAIN::g().gUserResH = QStringLiteral("1920");
    MAIN::g().gUserResV = QStringLiteral("1080");
    txtH->setText(MAIN::g().gUserResH);
    txtV->setText(MAIN::g().gUserResV);
}

// The boxes are validated before every send: what goes out is always what the boxes show.
void frmUSERRESO::cmdLOAD_Click() {
    txtH_Validate();
    txtV_Validate();
    // With the default values this sends SET RESO-USER 1920 1080, horizontal first.
    IO::SendCommandList(
        QStringLiteral("SET RESO-USER ") + MAIN::g().gUserResH + QLatin1Char(' ') + MAIN::g().gUserResV, 0);
}

void frmUSERRESO::cmdAPPLY_Click() {
    // The size goes out before the switch, so the output changes over to the new numbers.
    cmdLOAD_Click();
    IO::SendCommandList(QStringLiteral("SET OUT RESOLUTION USER"), 0);
    WindowState::g().gDialogResult = 1;
}
