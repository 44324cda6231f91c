/*
 * Sets and reads the colours, fonts and bounds of single controls.
 */
#include "extender/form_look.h"

#include "platform/designed_fonts.h"

#include <QPalette>
#include <QWidget>

namespace FormLook {

QColor BackColor(const QWidget *control) {
    return control->palette().color(control->backgroundRole());
}

void setBackColor(QWidget *control, const QColor &colour) {
    QPalette palette = control->palette();
    // The background role differs by control, so all three are set; BackColor then reads back the
    // same colour.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
    // Without this, labels and frames would not paint their background.
    control->setAutoFillBackground(true);
}

void makeBold(QWidget *control) {
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
}

void makeSmall(QWidget *control) {
    control->setFont(Forms::DesignedFont(QStringLiteral("Arial"), 6));
}

void keepInside(QWidget *control) {
    // The control needs a parent; one wholly outside it ends up empty.
    control->setGeometry(control->geometry() & control->parentWidget()->rect());
}

} // namespace FormLook
