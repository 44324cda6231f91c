// frmPIPSETUP: the controls, opening and closing, the layout list, trying and undoing.
#include "multiviewer/frm_pip_setup.h"

#include "multiviewer/io_link.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/window_state.h"

#include "common/bas_tongue.h"

#include "platform/dialogs.h"
#include "platform/do_events.h"
#include "platform/picture_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <array>

namespace {

// Also the left edge of the two colour boxes in createPreview, which puts them just outside the
// visible area.
constexpr int kClientWidth = 10215;
constexpr int kClientHeight = 4020;

// Returns the control it was given, so a label can be created, captioned and stored in one
// expression. The text is taken as UTF-8, which the Cyrillic captions need.
QLabel *label(QLabel *control, const char *text) {
    control->setText(QString::fromUtf8(text));
    return control;
}

} // namespace

// The controls must exist before connectSignals, which uses their pointers. The list is filled
// later, in Form_Load.
frmPIPSETUP::frmPIPSETUP(QWidget *owner) : Form(QStringLiteral("frmPIPSETUP"), owner) {
    setCaption(QStringLiteral("Пользовательские раскладки PIP"));
    setClientSize(kClientWidth, kClientHeight);
    setBorderStyle(Forms::BorderStyle::FixedSingle);
    createControls();
    connectSignals();
}

frmPIPSETUP::~frmPIPSETUP() = default;

// The editor is handed to deleteAfterWaits once the modal run ends, not deleted on the spot; the
// pointer must not be used after that.
void frmPIPSETUP::ShowDialog(QWidget *parent) {
    auto *editor = new frmPIPSETUP(parent);
    editor->ShowModal();
    Forms::deleteAfterWaits(editor);
}

void frmPIPSETUP::createControls() {
    // The list's title takes two lines where its text is longer than the room beside the undo
    // button; the list starts below them.
    labPIPUserModes = label(add<QLabel>(QStringLiteral("labPIPUserModes"), {120, 30, 2160, 450}),
                            "Пользовательские раскладки PIP");
    labPIPUserModes->setWordWrap(true);
    lstPIPUserModes = add<QListWidget>(QStringLiteral("lstPIPUserModes"), {120, 510, 2580, 2070});
    cmdUNDO = add<QPushButton>(QStringLiteral("cmdUNDO"), {2340, 60, 360, 330});
    cmdUNDO->setText(QStringLiteral("↶"));
    cmdUNDO->setToolTip(QStringLiteral("Вернуть все раскладки как были до редактирования"));
    // The two option buttons stand below the last value row, whose value they would run into at
    // the row's height.
    selACTIVE = add<QRadioButton>(QStringLiteral("selACTIVE"), {120, 2775, 1200, 255});
    selACTIVE->setText(QStringLiteral("Активна"));
    selACTIVE->setToolTip(QStringLiteral("Раскладка будет доступна для выбора в списке раскладок"));
    selNOTACTIVE = add<QRadioButton>(QStringLiteral("selNOTACTIVE"), {1380, 2775, 1500, 255});
    selNOTACTIVE->setText(QStringLiteral("Не используется"));
    labDESCR = label(add<QLabel>(QStringLiteral("labDESCR"), {120, 3090, 1000, 255}), "Описание:");
    labDESCR->setToolTip(QStringLiteral("Выводится в списке раскладок и на главном экране"));
    txtDESCR = add<QLineEdit>(QStringLiteral("txtDESCR"), {1140, 3060, 3240, 315});
    createValueRows();
    createPreview();
    labSIZES = label(add<QLabel>(QStringLiteral("labSIZES"), {8520, 720, 1560, 255}), "Размеры");
    labSIZES->setToolTip(
        QStringLiteral("Несколько популярных размеров. Плавно изменить можно регуляторами выше"));
    const std::array<const char *, 3> sizes{"Маленький", "Средний", "Большой"};
    // The tops are 1020, 1440 and 1860, so the last button ends at 2235, above cmdPROBE at 2400.
    for (int i = 0; i < 3; ++i) {
        QPushButton *button = add(cmdSIZE, i, {8520, 1020 + 420 * i, 1560, 375});
        button->setToolTip(QString::fromUtf8(sizes.at(i)));
        button->setText(QString::fromUtf8(sizes.at(i)));
    }
    cmdPROBE = add<QPushButton>(QStringLiteral("cmdPROBE"), {8520, 2400, 1560, 435});
    cmdPROBE->setText(QStringLiteral("Попробовать"));
    cmdPROBE->setToolTip(QStringLiteral("Немедленно загрузить в прибор данную раскладку"));
    txtOUTPUT = add<QLabel>(QStringLiteral("txtOUTPUT"), {4500, 3000, 3840, 255});
    cmdOK = add<QPushButton>(QStringLiteral("cmdOK"), {8520, 3420, 1560, 435});
    cmdOK->setText(QStringLiteral("Выход"));
    // The same button is default and cancel, so both keys lead to the exit that keeps the edits.
    // Dropping them takes cmdUNDO before leaving.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    Timer_autorepeat = addTimer(QStringLiteral("Timer_autorepeat"), 500, false);
}

// The table holds the addresses of the member pointers, so one loop can create the controls and
// fill the members. Control names are built from the row's name: "POS_HOR" gives labPOS_HOR,
// txtPOS_HOR, cmdPOS_HOR_UP and cmdPOS_HOR_DN.
void frmPIPSETUP::createValueRows() {
    struct Row {
        const char *name;
        const char *caption;
        QLabel **label;
        QLabel **value;
        QPushButton **up;
        QPushButton **down;
    };
    const std::array<Row, 4> rows{{
        {"SIZE_VERT", "Размер (верт.)", &labSIZE_VERT, &txtSIZE_VERT, &cmdSIZE_VERT_UP, &cmdSIZE_VERT_DN},
        {"SIZE_HOR", "Размер (гор.)", &labSIZE_HOR, &txtSIZE_HOR, &cmdSIZE_HOR_UP, &cmdSIZE_HOR_DN},
        {"POS_VERT", "Положение (верт.)", &labPOS_VERT, &txtPOS_VERT, &cmdPOS_VERT_UP, &cmdPOS_VERT_DN},
        {"POS_HOR", "Положение (гор.)", &labPOS_HOR, &txtPOS_HOR, &cmdPOS_HOR_UP, &cmdPOS_HOR_DN},
    }};
    for (int i = 0; i < 4; ++i) {
        const Row &row = rows.at(i);
        const QString name = QLatin1String(row.name);
        // The tops are 420, 1020, 1620 and 2220. The last row's arrows end at 2220 + 255 + 300 =
        // 2775, exactly where the option buttons begin, so a taller row or wider step means moving
        // those too.
        const int top = 420 + 600 * i;
        *row.label = label(add<QLabel>(QStringLiteral("lab") + name, {2820, top, 1620, 255}), row.caption);
        *row.value = label(add<QLabel>(QStringLiteral("txt") + name, {2820, top + 285, 900, 255}), "100 %");
        // The two arrows keep a gap between them, so that each shows as a button of its own.
        *row.up = add<QPushButton>(QStringLiteral("cmd") + name + QStringLiteral("_UP"),
                                   {3765, top + 255, 300, 300});
        (*row.up)->setText(QStringLiteral("▲"));
        *row.down = add<QPushButton>(QStringLiteral("cmd") + name + QStringLiteral("_DN"),
                                     {4095, top + 255, 300, 300});
        (*row.down)->setText(QStringLiteral("▼"));
    }
}

void frmPIPSETUP::createPreview() {
    labPREVIEW = label(add<QLabel>(QStringLiteral("labPREVIEW"), {4500, 360, 3840, 255}),
                       "Положение и размер окна PIP на экране");
    labPREVIEW->setToolTip(
        QStringLiteral("Мышкой перетащите окно в нужное место. Размер измените кнопками слева"));
    // The grey area stands for the screen and has its 16:9 shape, 3840 by 2160.
    box = add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("box"), {4500, 720, 3840, 2160});
    box->setStyleSheet(QStringLiteral("background-color: rgb(160, 160, 160);"));
    // A sibling of box, not its child, so its position includes the offset 4500, 720. Being
    // created after box, it is stacked above it.
    Preview = add<Forms::PictureBox>(QStringLiteral("Preview"), {4500, 720, 1200, 1200});
    Preview->setAutoFillBackground(true);
    Preview->setCursor(Qt::SizeAllCursor);
    boxPreview =
        add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("boxPreview"), {60, 60, 1080, 1080}, Preview);
    boxPreview->setStyleSheet(
        QStringLiteral("border: 1px dotted rgb(128, 128, 128); background: transparent;"));
    // Lets presses on the dotted frame reach Preview, whose event filter does the dragging.
    boxPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    // This box and the next are never seen: hidden and outside the client area, each just carries
    // a colour in its palette.
    box_ACTIVE =
        add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("box_ACTIVE"), {kClientWidth, 0, 300, 300});
    box_ACTIVE->setPalette(QPalette(QColor(192, 255, 255)));
    box_ACTIVE->hide();
    box_NOTACTIVE =
        add<QFrame>(Forms::ControlKind::Shape, QStringLiteral("box_NOTACTIVE"), {kClientWidth, 0, 300, 300});
    box_NOTACTIVE->setPalette(QPalette(QColor(128, 128, 128)));
    box_NOTACTIVE->hide();
}

void frmPIPSETUP::connectSignals() {
    // Also fires when code changes the row, which is why Form_Load blocks the list's signals while
    // filling it.
    connect(lstPIPUserModes, &QListWidget::currentRowChanged, this, &frmPIPSETUP::lstPIPUserModes_Click);
    // toggled fires for the button going off as well as for the one going on, so both handlers
    // check isChecked first.
    connect(selACTIVE, &QRadioButton::toggled, this, &frmPIPSETUP::selACTIVE_Click);
    connect(selNOTACTIVE, &QRadioButton::toggled, this, &frmPIPSETUP::selNOTACTIVE_Click);
    connect(txtDESCR, &QLineEdit::textChanged, this, &frmPIPSETUP::txtDESCR_Change);
    // The index is copied into the lambda by name, since the loop's binding is gone by the time of
    // the click.
    for (const auto &[i, button] : cmdSIZE)
        connect(button, &QPushButton::clicked, this, [this, i = i] { cmdSIZE_Click(i); });
    // The order sets the mode number: 1 is vertical size up, 2 vertical size down, and so on to 8,
    // horizontal position down. Moving an entry changes what its arrow does.
    const std::array<QPushButton *, 8> arrows{cmdSIZE_VERT_UP,
                                              cmdSIZE_VERT_DN,
                                              cmdSIZE_HOR_UP,
                                              cmdSIZE_HOR_DN,
                                              cmdPOS_VERT_UP,
                                              cmdPOS_VERT_DN,
                                              cmdPOS_HOR_UP,
                                              cmdPOS_HOR_DN};
    for (int mode = 1; mode <= 8; ++mode) {
        connect(arrows.at(mode - 1), &QPushButton::pressed, this, [this, mode] { StartAutoRepeat(mode); });
        // Repeating lasts while the arrow is held; Form_Unload stops the timer too, should the
        // dialog close first.
        connect(arrows.at(mode - 1), &QPushButton::released, Timer_autorepeat, &QTimer::stop);
    }
    connect(Timer_autorepeat, &QTimer::timeout, this, &frmPIPSETUP::Timer_autorepeat_Timer);
    connect(cmdPROBE, &QPushButton::clicked, this, &frmPIPSETUP::cmdPROBE_Click);
    connect(cmdUNDO, &QPushButton::clicked, this, &frmPIPSETUP::cmdUNDO_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPIPSETUP::cmdOK_Click);
    Preview->installEventFilter(this);
}

// Runs at opening and again from cmdUNDO_Click, so it rebuilds the list from gPIPUserMode instead
// of adding to it.
void frmPIPSETUP::Form_Load() {
    basTONGUE::ApplyToForm(this);
    Busy = false;
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    // The model's count is held within 0..kPIPUserModes, so the loop does not read past the stored
    // entries whatever the model says.
    const int count = qBound(0, m.PIPUserModes, MAIN::kPIPUserModes);
    {
        // Without the blocker, clearing and filling would run the click handler on a half-built
        // list. The row is shown by the direct call after this block instead.
        const QSignalBlocker blocker(lstPIPUserModes);
        lstPIPUserModes->clear();
        for (int i = 1; i <= count; ++i)
            lstPIPUserModes->addItem(PIPUserLayout::ListLineFromStored(MAIN::g().gPIPUserMode.at(i)));
        // Row -1 means no selection; the click handler then returns at once.
        lstPIPUserModes->setCurrentRow(count > 0 ? 0 : -1);
    }
    lstPIPUserModes_Click();
    // A device with one output has no output to name: the target is 0 and the caption stays empty.
    if (m.outputCount() < 2) {
        TargetOutput = 0;
        txtOUTPUT->clear();
    } else {
        // gDialogResult serves as input here: it carries the output number that cmdPROBE_Click
        // will send to.
        TargetOutput = WindowState::g().gDialogResult;
        txtOUTPUT->setText(basTONGUE::gMSG(70) + QStringLiteral(" %1").arg(TargetOutput));
    }
}

// Writes the edited lines back to gPIPUserMode. Until then the edits live in the list's text
// alone, which is what makes undo possible. Cancel is left untouched, so closing is not refused
// here.
void frmPIPSETUP::Form_Unload(bool &Cancel) {
    Q_UNUSED(Cancel)
    Timer_autorepeat->stop();
    const int count = qBound(0, MAIN::CurrentModel().PIPUserModes, MAIN::kPIPUserModes);
    // Both limits matter: the model's count bounds the stored entries, the list's count the rows
    // that exist. Entry i comes from row i - 1.
    for (int i = 1; i <= count && i <= lstPIPUserModes->count(); ++i)
        MAIN::g().gPIPUserMode[i] = PIPUserLayout::StoredFromListLine(lstPIPUserModes->item(i - 1)->text());
    // Comes after the loop, so the layouts are built once the new entries are stored.
    MAIN::BuildLayouts();
}

void frmPIPSETUP::cmdOK_Click() {
    Unload();
}

// The list line is the working copy of an entry: edits go into it through UpdateListItem, and
// choosing the row parses it back into Layout. Changing rows therefore loses nothing.
void frmPIPSETUP::lstPIPUserModes_Click() {
    const int row = lstPIPUserModes->currentRow();
    if (row < 0)
        return;
    // Must be set before UpdateListItem, or the newly parsed layout would overwrite the line of
    // the previous entry.
    CurEntry = row + 1;
    Layout = PIPUserLayout::ParseListLine(lstPIPUserModes->item(row)->text());
    ClampRect();
    ShowValues();
    // Writes the clamped rectangle back, so an entry outside the limits is corrected just by being
    // chosen.
    UpdateListItem();
    ShowActive();
    DrawPreview();
}

void frmPIPSETUP::selACTIVE_Click() {
    // Busy is set while ShowActive fills the controls; such a change is not the user's and must
    // not be written back.
    if (Busy || !selACTIVE->isChecked())
        return;
    Layout.Active = true;
    UpdateListItem();
    DrawPreview();
}

void frmPIPSETUP::selNOTACTIVE_Click() {
    if (Busy || !selNOTACTIVE->isChecked())
        return;
    Layout.Active = false;
    UpdateListItem();
    DrawPreview();
}

void frmPIPSETUP::txtDESCR_Change() {
    if (Busy)
        return;
    // Only the stored text is trimmed. The field keeps its spaces, so a blank typed between two
    // words is not taken away while typing.
    Layout.Descr = txtDESCR->text().trimmed();
    UpdateListItem();
}

// Sends the layout as it stands in the editor, stored or not. A later undo restores the list but
// sends nothing to the device.
void frmPIPSETUP::cmdPROBE_Click() {
    IO::SendCommandList(PIPUserLayout::TryCommand(Layout, TargetOutput), 0);
}

void frmPIPSETUP::cmdUNDO_Click() {
    const Forms::MsgAnswer answer = Forms::MsgBox(
        basTONGUE::gMSG(14), Forms::MsgButtons::OkCancel, Forms::MsgIcon::None, basTONGUE::gMSG(15), 1, this);
    // Reloading drops the edits of all entries, not just the chosen one, and goes back to the
    // first row.
    if (answer != Forms::MsgAnswer::Cancel)
        Form_Load(); // gPIPUserMode still holds the layouts as they were when the dialog opened
}

// Changes Layout alone; the caller then has to refresh the values and the list line, as
// lstPIPUserModes_Click does.
void frmPIPSETUP::ClampRect() {
    PIPUserLayout::ClampRect(Layout);
}

void frmPIPSETUP::ShowValues() {
    // The earlier value is put back at the end, not plain false, so a call made while Busy is
    // already set does not lift the caller's guard.
    const bool wasBusy = std::exchange(Busy, true);
    txtSIZE_VERT->setText(QString::number(Layout.SizeH));
    txtSIZE_HOR->setText(QString::number(Layout.SizeW));
    txtPOS_VERT->setText(QString::number(Layout.PosY));
    txtPOS_HOR->setText(QString::number(Layout.PosX));
    Busy = wasBusy;
}

void frmPIPSETUP::ShowActive() {
    // setChecked and setText fire the same signals as the user's actions. Without the guard,
    // filling the controls would run their handlers and rewrite the list line on the way.
    const bool wasBusy = std::exchange(Busy, true);
    selACTIVE->setChecked(Layout.Active);
    selNOTACTIVE->setChecked(!Layout.Active);
    txtDESCR->setText(Layout.Descr);
    Busy = wasBusy;
}

void frmPIPSETUP::UpdateListItem() {
    // CurEntry counts from 1, rows from 0. The check also covers an empty list, where there is no
    // line to write.
    if (CurEntry >= 1 && CurEntry <= lstPIPUserModes->count())
        lstPIPUserModes->item(CurEntry - 1)->setText(PIPUserLayout::ListLine(Layout));
}

bool frmPIPSETUP::eventFilter(QObject *watched, QEvent *event) {
    if (watched != Preview)
        return Form::eventFilter(watched, event);
    const auto type = event->type();
    // Other events of Preview, painting among them, must go on to the base class.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return Form::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // The position is relative to Preview, not to the grey screen area, and is turned into twips,
    // the unit the mouse handlers are given.
    const QPoint at = mouse->position().toPoint();
    const int x = Forms::toTwips(at.x());
    const int y = Forms::toTwips(at.y());
    // A move passes the held buttons along, because a move event names no single button of its
    // own.
    if (type == QEvent::MouseButtonPress)
        Preview_MouseDown(x, y);
    else if (type == QEvent::MouseMove)
        Preview_MouseMove(mouse->buttons(), x, y);
    else
        Preview_MouseUp();
    // The event ends here, so Preview does not handle the mouse a second time.
    return true;
}
