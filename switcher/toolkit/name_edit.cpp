#include "switcher/toolkit/name_edit.h"

#include "switcher/toolkit/control_groups.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

/// What a text box keeps between its frame's contents and its text on either side.
constexpr int kTextMargin = 2;

} // namespace

void RegisterNameEditClass() {
    if (IsControlClassRegistered(kNameEditClass))
        return;
    RegisterControlClass(kNameEditClass, [](QWidget *parent, uint32_t style, uint32_t, void *) -> QWidget * {
        auto *edit = new NameEdit(parent);
        ApplyEditStyle(edit, style);
        edit->setFrame(style & ControlStyle::kBorder); // a name typed in place may stand bare
        return edit;
    });
}

NameEdit::NameEdit(QWidget *parent) : QLineEdit(parent) {}

QRect NameEdit::textRoom() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins()).adjusted(kTextMargin, 0, -kTextMargin, 0);
}

QString NameEdit::shownText() const {
    const QString whole = text();
    const int room = textRoom().width();
    if (hasFocus() || fontMetrics().horizontalAdvance(whole) <= room)
        return whole;
    return fontMetrics().elidedText(whole, Qt::ElideRight, room);
}

void NameEdit::paintEvent(QPaintEvent *event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
    // Where the box's own alignment puts a name that fits (a crosspoint header's in its middle).
    const Qt::Alignment across =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(textRoom(), int(across | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}
