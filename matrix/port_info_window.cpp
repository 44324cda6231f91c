/*
 * Builds and runs the window around the button panel: route and rename buttons, a name box and a
 * status box, all children of one content widget that the scroll bar moves. The constructor
 * creates the controls, then lays them out; LayoutPortInfoWindow derives the rectangles from the
 * panel's blocks, so PortButtonPanel::LayoutPortButtons must run before it when the grid changes.
 * Clicks arrive through the groups' command sink in OnCommand. m_current is the record index
 * shown, or -1, and RefreshPortInfo and ClearPortInfo keep both boxes in step with it.
 */
#include "matrix/port_info_window.h"

#include "matrix/port_button_panel.h"
#include "matrix/port_info_text.h"
#include "matrix/port_panel_context.h"

#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/control_page.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <utility>

namespace {

constexpr int kStatusWidth = 184;
constexpr int kMargin = 10;          // below the contents, inside the window
constexpr int kLeastStatusLines = 3; // a status box made to fit its window shows at least these
constexpr int kMaxNameLength = 260;
// The angle delta of one notch of an ordinary mouse wheel.
constexpr int kWheelDelta = 120;
const QString kPanelClass = QStringLiteral("GUI_SUB_WIN");

using namespace ControlStyle;
using R = ControlRect;

/// The panel is a control class of its own; its create parameter is the panel's context.
void RegisterPanelClass() {
    // The class outlives a single window, so a second window finds it registered.
    if (IsControlClassRegistered(kPanelClass))
        return;
    RegisterControlClass(kPanelClass, [](QWidget *parent, uint32_t, uint32_t, void *parameter) -> QWidget * {
        // The untyped parameter must point to a PortPanelContext, as CreatePortInfoControls sets
        // it; with null no panel is made.
        return parameter ? new PortButtonPanel(*static_cast<PortPanelContext *>(parameter), parent) : nullptr;
    });
}

} // namespace

PortInfoWindow::PortInfoWindow(PortPanelContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_content(new QWidget(this)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setFont(context.panelLook().font);
    m_content->setFont(context.panelLook().font);
    // Set before the controls are created, so the context can already reach this window while the
    // panel is being built.
    m_context.portInfo = this;
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int position) { onScroll(position); });
    CreatePortInfoControls();
    LayoutPortInfoWindow();
    // A port index left in the context before this window existed is shown now. The exchange
    // resets it to -1, so it is used once.
    if (m_context.portInfoOnceMade >= 0)
        RefreshPortInfo(std::exchange(m_context.portInfoOnceMade, -1), true);
}

PortInfoWindow::~PortInfoWindow() = default;

void PortInfoWindow::CreatePortInfoControls() {
    RegisterPanelClass();
    const int line = m_context.panelLook().cyChar;
    const int cx = m_context.panelLook().cxChar;
    // Yields a function rather than a string: the caption is looked up at each call, so it can
    // follow a change of language.
    const auto text = [this](const char16_t *key, const char *english) {
        const QString k = QString::fromUtf16(key);
        const QString e = QString::fromLatin1(english);
        return [this, k, e] { return m_context.panelText(k, e); };
    };
    // The size is provisional; LayoutPortInfoWindow replaces it with one that fits the blocks.
    const ControlTemplate panel[] = {
        MakeControl(Panel, 0, Relation::kAbsolute, R{10, 10, 150, 100}, kChild | kVisible)};
    const ControlTemplate buttons[] = {
        MakeControl(SwitchButton,
                    Panel,
                    0x42,
                    R{0, 0, 58, line + 8, 0, 0, 0, line / 2},
                    kChild | kVisible | kTabStop,
                    text(u"Button_Swtich", "Switch")),
        MakeControl(CancelButton, SwitchButton, 0x42, R{}, 0, text(u"Button_Cancel", "Cancel")),
        MakeControl(ModifyButton,
                    NameBox,
                    0x24,
                    R{0, 0, 0, 0, 0, 0, 0, 2 - line},
                    0,
                    text(u"Button_Modify", "Modify")),
        MakeControl(RestoreButton, ModifyButton, 0x42, R{}, 0, text(u"Button_Restore", "Restore")),
    };
    const ControlTemplate statics[] = {
        MakeControl(PortNameLabel,
                    SwitchButton,
                    0x24,
                    R{0, 0, 120, line + 4},
                    kChild | kVisible,
                    text(u"String_Port_Name", "Port Name:")),
        MakeControl(PortStatusLabel, ModifyButton, 0x24, R{}, 0, text(u"String_Port_Status", "Port status:")),
    };
    const ControlTemplate edits[] = {
        MakeControl(NameBox,
                    PortNameLabel,
                    0x24,
                    R{0, 0, cx + 116, line + 4, 0, 0, 0, 1 - line},
                    kChild | kVisible | kBorder | kEditAutoHScroll | kTabStop),
        MakeControl(StatusBox,
                    PortStatusLabel,
                    0x24,
                    R{0, 0, kStatusWidth, 195},
                    kChild | kVisible | kBorder | kVScroll | kEditMultiline | kEditReadOnly),
    };
    AllocControlGroup(m_groups[0], panel);
    AllocControlGroup(m_groups[1], buttons);
    AllocControlGroup(m_groups[2], statics);
    AllocControlGroup(m_groups[3], edits);
    m_groups[0].className = kPanelClass;
    // Handed to the factory in RegisterPanelClass, which casts it back to the context.
    m_groups[0].createParameter = &m_context;
    m_groups[1].className = QStringLiteral("Button");
    m_groups[2].className = QStringLiteral("Static");
    m_groups[3].className = QStringLiteral("Edit");
    for (int g = 1; g <= 2; ++g) // the buttons and the labels take their anchors' own positions
        for (ControlPlacement &p : m_groups[std::size_t(g)].placements)
            p.useAnchorPosition = g == 1;
    for (ControlGroup &group : m_groups) {
        group.horizontalGap = 6 * cx;
        group.verticalGap = line;
        // Parented to the content widget, so moving that one widget scrolls all the controls
        // together.
        group.parent = m_content;
        group.applyFont = [this](QWidget *control) { SetControlFont(control, m_context.panelLook().font); };
        group.commandSink = [this](int32_t id, int32_t code) {
            // Other notifications, such as edits in the name box, are dropped. The gate is asked
            // only for clicks.
            if (code == ControlNotify::kClicked && m_context.busyGate())
                OnCommand(id);
        };
    }
    // Anchors cross the groups (the name box hangs on a label, which hangs on the Switch button),
    // so all four are solved together, before any control is created.
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
}

QWidget *PortInfoWindow::control(int id) const {
    return FindControlWindow(m_groups, id);
}

PortButtonPanel *PortInfoWindow::panel() const {
    return qobject_cast<PortButtonPanel *>(control(Panel));
}

QLineEdit *PortInfoWindow::nameBox() const {
    return qobject_cast<QLineEdit *>(control(NameBox));
}

QPlainTextEdit *PortInfoWindow::statusBox() const {
    return qobject_cast<QPlainTextEdit *>(control(StatusBox));
}

// ---- layout -------------------------------------------------------------------------------------

void PortInfoWindow::LayoutPortInfoWindow() {
    PortButtonPanel *buttons = panel();
    ControlRect *p = rectOf(Panel);
    ControlRect *cancel = rectOf(CancelButton);
    ControlRect *status = rectOf(StatusBox);
    // The rectangles below are changed through these pointers; if a control is absent the whole
    // layout is left as it was.
    if (!buttons || !p || !cancel || !status)
        return;
    const PortButtonBlocks &b = buttons->blocks();
    p->width = b.outputs.right + 20;
    // With ports on both sides this comes to the outputs' bottom plus 10. Inputs from 10 to 79 and
    // outputs from 99 to 168 give 79 + 40 + (69 - 10) = 178.
    p->height = b.inputs.bottom + 40 + (b.outputs.bottom - b.outputs.top - b.inputs.top);
    // The column of controls starts 10 pixels right of the panel: left 10 and width 693 give 713.
    const int x = p->left + p->width + 10;
    const auto setLeft = [this](std::initializer_list<int> ids, int left) {
        for (int id : ids)
            if (ControlRect *r = rectOf(id))
                r->left = left;
    };
    setLeft({SwitchButton, ModifyButton, PortNameLabel, PortStatusLabel, NameBox, StatusBox}, x);
    const int buttonWidth = infoButtonWidth();
    // The second button column: from x 713, with cxChar 8 and buttons 58 wide, Cancel and Restore
    // start at 779.
    setLeft({CancelButton, RestoreButton}, x + m_context.panelLook().cxChar + buttonWidth);
    for (int id : {SwitchButton, CancelButton, ModifyButton, RestoreButton})
        if (ControlRect *r = rectOf(id))
            r->width = buttonWidth;
    status->width = kStatusWidth;
    // With the panel's top at 10 the box ends level with the panel, at the outputs' bottom plus
    // 20, unless the least height is larger.
    status->height = std::max(kMinStatusHeight, b.outputs.bottom - status->top + 20);
    MoveControlGroups(m_groups);

    PortInfoExtent extent;
    extent.cancelLeft = cancel->left;
    extent.buttonWidth = buttonWidth;
    // The widest of the button row, the status box and, below, the name box decides how far right
    // the contents reach.
    extent.controlsRight = std::max(cancel->left + buttonWidth, status->left + status->width);
    if (const ControlRect *name = rectOf(NameBox))
        extent.controlsRight = std::max(extent.controlsRight, name->left + name->width);
    const int panelBottom = p->top + p->height;
    extent.contentHeight = std::max(panelBottom, status->top + status->height) + kMargin;
    // The context decides the window's place from these measures. It is asked before the box is
    // shortened because the room is known only from its answer.
    QRect place = m_context.portInfoGeometry(extent);
    // A window lower than the status box reaches (the matrix's, as low as the crosspoint view of a
    // device of at most 8 outputs) would cut the box off: where the panel fits the window, the box
    // ends inside it and scrolls its own text.
    const int room = place.height() - kMargin - status->top;
    // With 16-pixel lines this is 3 * 16 + 10 = 58; with less room the box keeps its height and
    // the window scrolls.
    const int leastRoom = kLeastStatusLines * m_context.panelLook().cyChar + kMargin;
    // A panel that is itself too tall makes the window scroll anyway, so shortening the box would
    // gain nothing.
    if (panelBottom + kMargin <= place.height() && room < status->height && room >= leastRoom) {
        status->height = room;
        MoveControlGroups(m_groups);
        extent.contentHeight = std::max(panelBottom, status->top + status->height) + kMargin;
        // The content height has changed, so the place is asked for again with the new extent.
        place = m_context.portInfoGeometry(extent);
    }
    setGeometry(place);
    m_content->resize(place.width(), extent.contentHeight);
    // A resize event from setGeometry still sees the old content height, and an unchanged size
    // sends none, so the range is set again once the content has its height.
    resetScroll();
}

// The style's width, or the widest caption's where that is wider, so that no caption is cut.
int PortInfoWindow::infoButtonWidth() const {
    int width = m_context.style.infoButtonWidth;
    // The 12 pixels are room around the caption: one 70 pixels wide needs a button of 82. The
    // buttons share one width so that their columns line up.
    for (int id : {SwitchButton, CancelButton, ModifyButton, RestoreButton})
        if (const auto *b = qobject_cast<const QPushButton *>(control(id)))
            width = std::max(width, b->fontMetrics().horizontalAdvance(b->text()) + 12);
    return width;
}

ControlRect *PortInfoWindow::rectOf(int id) {
    return FindControlRect(m_groups, id);
}

void PortInfoWindow::resizeEvent(QResizeEvent *) {
    const int bar = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    resetScroll();
}

// The scroll range counts lines of the GUI font: the lines of the contents (the panel or the status
// box, whichever reaches lower) below the window, one page a window high; the last position shows
// the contents' bottom in the window.  Contents that fit scroll nowhere, and the bar then hides.
void PortInfoWindow::resetScroll() {
    // At least 1, as it is a divisor below.
    const int line = std::max(1, m_context.panelLook().cyChar);
    // Rounded up so that the last position reaches the bottom: 50 pixels below the window at 16 a
    // line give 4 lines, not 3.
    const int linesBelow = (std::max(0, m_content->height() - height()) + line - 1) / line;
    const int pageLines = height() / line;
    m_scrollBar->setRange(0, linesBelow);
    m_scrollBar->setPageStep(std::max(1, pageLines));
    m_scrollBar->setVisible(linesBelow > 0);
    m_scrollBar->setValue(0);
    // setValue emits valueChanged only when the value changes, so a bar already at 0 would leave
    // the content unmoved without this call.
    onScroll(0);
}

void PortInfoWindow::onScroll(int position) {
    m_scrollPosition = position;
    // Position 3 with 16-pixel lines puts the content at y -48.
    m_content->move(0, -position * std::max(1, m_context.panelLook().cyChar));
}

void PortInfoWindow::wheelEvent(QWheelEvent *event) {
    const int lines = QApplication::wheelScrollLines();
    // The angle for one line: at 3 lines a notch it is 40, so a notch of 120 scrolls three lines.
    // A setting of 0 or above 120 gives 0, and the event goes to the base class.
    const int step = lines > 0 ? kWheelDelta / lines : 0;
    if (step == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // Fine wheels send small deltas; the rest is kept between events until it makes up a whole
    // step. A positive delta scrolls up.
    m_wheelRemainder += event->angleDelta().y();
    for (; m_wheelRemainder >= step; m_wheelRemainder -= step)
        m_scrollBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (; m_wheelRemainder <= -step; m_wheelRemainder += step)
        m_scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    event->accept();
}

void PortInfoWindow::mouseReleaseEvent(QMouseEvent *) {
    // A click on the empty area takes the focus out of the name box.
    setFocus();
}

// ---- the port shown -----------------------------------------------------------------------------

bool PortInfoWindow::RefreshPortInfo(int index, bool show) {
    // With show false the index is ignored and the name box is stored into the current port.
    // modify() calls back with show true, so the recursion ends there.
    if (!show) {
        modify();
        return m_current >= 0;
    }
    // An index without a record keeps the port already shown.
    if (m_context.records.at(index))
        m_current = index;
    // Checked again because m_current may be -1 or may no longer have a record.
    if (!m_context.records.at(m_current)) {
        ClearPortInfo();
        return false;
    }
    // Skipping an equal text spares the cursor and undo history, which setText resets. Text typed
    // but not stored differs from the record and is replaced, which is how restore() works.
    if (QLineEdit *box = nameBox(); box && box->text() != m_context.records.at(m_current)->name)
        box->setText(m_context.records.at(m_current)->name);
    FormatPortInfo(m_current);
    return true;
}

void PortInfoWindow::FormatPortInfo(int index) {
    // The box breaks lines at LF; the text's lines end in CR LF.  A text it shows already is left
    // alone (each route report refreshes the chosen port).
    QPlainTextEdit *box = statusBox();
    if (!box)
        return;
    const QString text = ::FormatPortInfo(m_context.records, index, m_context.words())
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Setting the text again would also throw the box back to its top.
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

void PortInfoWindow::ClearPortInfo() {
    m_current = -1;
    if (QLineEdit *box = nameBox())
        box->clear();
    if (QPlainTextEdit *box = statusBox())
        box->clear();
}

void PortInfoWindow::RefreshTexts() {
    // Changes captions only; button widths follow at the next LayoutPortInfoWindow.
    SetControlGroupTexts(m_groups);
    // The status text contains translated labels, so it has to be built again too.
    if (m_current >= 0)
        RefreshPortInfo(m_current, true);
    else
        ClearPortInfo();
}

void PortInfoWindow::OnCommand(int id) {
    switch (id) {
    case SwitchButton:
        m_context.SendPanelRoute();
        break;
    case CancelButton:
        // Cancel drops the selection in the panel as well as the port shown here.
        m_context.selection.ResetPortButtonStates();
        ClearPortInfo();
        break;
    case ModifyButton:
        RefreshPortInfo(-1, false);
        break;
    case RestoreButton:
        restore();
        break;
    default:
        break;
    }
}

void PortInfoWindow::modify() {
    PortRecord *record = m_context.records.at(m_current);
    QLineEdit *box = nameBox();
    if (!record || !box) {
        ClearPortInfo(); // nothing to rename: both boxes empty, no message
        return;
    }
    // Cuts the name at 260 characters; the refresh below then puts the shortened name back into
    // the box. An empty name is stored as it is.
    record->name = box->text().left(kMaxNameLength);
    m_context.RepaintPortButton(m_current);
    m_context.portRenamed(m_current);
    RefreshPortInfo(m_current, true);
    const QString done =
        m_context.panelText(QStringLiteral("String_Modify_Success"), QStringLiteral("Modified"));
    // Comes last, so the record, its button and the boxes already agree while the message is open.
    Forms::MsgBox(done, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, done, 1, this);
}

void PortInfoWindow::restore() {
    if (!m_context.records.at(m_current)) {
        ClearPortInfo();
        return;
    }
    // The record still holds the last stored name, so a plain refresh undoes the typing.
    RefreshPortInfo(m_current, true);
}
