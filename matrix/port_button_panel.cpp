/*
 * Paints the port buttons and passes mouse actions on to the shared context. Records are the
 * common state: LayoutPortButtons computes their rectangles, MovePortButtons applies these to the
 * widgets, and each button reads its record afresh when it paints. A press changes the selection
 * and then refreshes the port information window. A state change therefore needs only a repaint,
 * but a geometry change needs the layout call followed by the move.
 */
#include "matrix/port_button_panel.h"

#include "matrix/port_info_window.h"
#include "matrix/port_panel_context.h"

#include "switcher/toolkit/gui_resources.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

namespace {

/// The word "IN" or "OUT" in the narrow column left of the buttons (x 5 to cxChar + 2): one letter
/// a line, the letters centred on the column and the lines centred between top and bottom.
void DrawSideWord(QPainter &painter, int cxChar, int top, int bottom, const QString &word) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int centre = (5 + cxChar + 2) / 2;
    // Half the word's height is taken off the middle: "OUT" at 16 pixels a line between 89 and 179
    // starts at 134 - 24 = 110.
    int y = (top + bottom) / 2 - int(word.size()) * metrics.height() / 2;
    for (const QChar letter : word) {
        // Two line heights wide, so a letter broader than the narrow column is still drawn whole
        // and centred.
        painter.drawText(QRect(centre - metrics.height(), y, 2 * metrics.height(), metrics.height()),
                         Qt::AlignCenter,
                         QString(letter));
        y += metrics.height();
    }
}

} // namespace

PortButtonPanel::PortButtonPanel(PortPanelContext &context, QWidget *parent)
    : QWidget(parent), m_context(context) {
    setFont(context.panelLook().font);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kPageColour);
    setPalette(p);
    m_context.panel = this;
    // The buttons take whatever rectangles the records hold now; a later LayoutPortButtons needs
    // MovePortButtons to show.
    CreatePortButtons();
}

PortButtonPanel::~PortButtonPanel() = default;

void PortButtonPanel::CreatePortButtons() {
    for (int i = 0; i < m_context.records.size(); ++i) {
        auto *b = new PortButton(m_context, i, this);
        const PortRecord &r = *m_context.records.at(i);
        b->setGeometry(r.x, r.y, r.width, r.height);
        // Appended in record order, so a position in this list equals the record index; button()
        // relies on that.
        m_buttons << b;
    }
}

bool PortButtonPanel::LayoutPortButtons(bool large) {
    PortRecords &records = m_context.records;
    const ButtonGeometry grid = m_context.style.grid(large, records.outputCount(), records.inputCount());
    // The leading :: picks the free function, which this method's name would otherwise hide.
    // Records and m_blocks change here, the widgets do not.
    m_blocks = ::LayoutPortButtons(records, grid, m_context.panelLook().cxChar);
    return true;
}

void PortButtonPanel::MovePortButtons() {
    for (const QPointer<PortButton> &b : m_buttons) {
        // Skips a button already destroyed, which its QPointer reports as null, and an index
        // without a record.
        if (const PortRecord *r = b ? m_context.records.at(b->recordIndex()) : nullptr)
            b->setGeometry(r->x, r->y, r->width, r->height);
    }
}

void PortButtonPanel::RepaintPortButton(int index) {
    if (PortButton *b = button(index))
        b->update();
}

PortButton *PortButtonPanel::button(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons[index].data() : nullptr;
}

void PortButtonPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    const int cxChar = m_context.panelLook().cxChar;
    // The middle of the 20-pixel gap between the blocks: outputs starting at 99 put the boundary
    // at 89. It ends the "IN" column and starts the "OUT" column.
    const int outputTop = m_blocks.outputs.top - 10;
    if (m_context.style.separator) {
        painter.setPen(QPen(QColor(186, 186, 186), 1));
        painter.drawLine(0, outputTop, m_blocks.outputs.left + m_blocks.outputs.right + 10, outputTop);
        painter.setPen(Qt::black);
    }
    DrawSideWord(painter,
                 cxChar,
                 2,
                 outputTop,
                 m_context.panelText(QStringLiteral("String_IN"), QStringLiteral("IN")));
    DrawSideWord(painter,
                 cxChar,
                 outputTop,
                 m_blocks.outputs.bottom + 10,
                 m_context.panelText(QStringLiteral("String_OUT"), QStringLiteral("OUT")));
}

void PortButtonPanel::mouseReleaseEvent(QMouseEvent *) {
    m_context.focusSwitchPage();
}

// ---- PortButton ---------------------------------------------------------------------------------

PortButton::PortButton(PortPanelContext &context, int index, QWidget *parent)
    : QAbstractButton(parent), m_context(context), m_index(index) {
    // Not what the user sees: paintEvent draws shownText() instead.
    setText(QString::number(index));
    // Clicking a port leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void PortButton::paintEvent(QPaintEvent *) {
    const PortRecord *r = m_context.records.at(m_index);
    if (!r)
        return;
    const int mode = m_context.gi_LayoutMode;
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, PortButtonBackground(*r, mode));
    painter.setPen(PortButtonTextColour(*r, mode));
    if (mode == LayoutMode::kIcons) {
        // The picture stretched over the whole button, the number on its dark foot.
        if (m_context.panelLook().icon) {
            const QIcon icon = m_context.panelLook().icon(m_context.style.iconId(*r));
            const QList<QSize> sizes = icon.availableSizes();
            // Takes the icon's first listed size and lets drawPixmap scale it to the button; an
            // icon that lists no sizes is asked for the button's size.
            painter.drawPixmap(area, icon.pixmap(sizes.isEmpty() ? area.size() : sizes.constFirst()));
        }
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, shownText());
    } else {
        // Without Qt::TextSingleLine the LF between label and name breaks the line.
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, shownText());
    }
    paintOutline(painter, *r, mode);
}

QString PortButton::shownText() const {
    const PortRecord *r = m_context.records.at(m_index);
    if (!r)
        return {};
    const int mode = m_context.gi_LayoutMode;
    const QString text = PortButtonText(*r, mode, m_context.caption(*r));
    // Mode 1's number stands on its picture.
    return mode == LayoutMode::kIcons ? text : FitPortButtonLines(text, fontMetrics(), width());
}

void PortButton::paintOutline(QPainter &painter, const PortRecord &r, int mode) {
    const PortSelection::Mode selection = m_context.selection.mode();
    // With an output chosen the other side is the inputs, otherwise the outputs. The value has no
    // effect when nothing is chosen, as both uses test for None first.
    const bool otherSide = selection == PortSelection::OutputChosen ? bool(r.isInput) : !r.isInput;
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, hence
    // -2: the outline then lies one pixel inside each edge.
    const QRect inner = rect().adjusted(1, 1, -2, -2);
    if (selection != PortSelection::None && r.chosen) {
        painter.setPen(QPen(Qt::red, 2));
        // A two-pixel pen straddles the rectangle's edge, so this inset fills exactly the
        // outermost two pixels of the button.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    } else if (selection != PortSelection::None && otherSide && r.checked) {
        painter.setPen(QPen(Qt::red, 1, Qt::DotLine));
        painter.drawRect(inner);
    } else if (mode != LayoutMode::kIcons) {
        // In icon mode a port that is neither chosen nor checked on the other side gets no
        // outline.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(inner);
    }
}

void PortButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_context.busyGate())
        return;
    // The selection changes before the information window is refreshed with the pressed port.
    m_context.selection.UpdatePortButtonStates(m_index);
    if (m_context.portInfo)
        m_context.portInfo->RefreshPortInfo(m_index, true);
}

// Left empty so that the release stays accepted here; passed on to the panel, it would call
// focusSwitchPage().
void PortButton::mouseReleaseEvent(QMouseEvent *) {}

void PortButton::enterEvent(QEnterEvent *) {
    m_context.selection.HoverPortButton(m_index);
}

void PortButton::leaveEvent(QEvent *) {
    m_context.selection.LeavePortButton(m_index);
}
