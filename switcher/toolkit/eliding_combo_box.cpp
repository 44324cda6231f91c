#include "switcher/toolkit/eliding_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

/// What the style keeps between the text field's edges and the text on either side.
constexpr int kTextMargin = 1;
/// What the style keeps between an entry's icon and its text.
constexpr int kIconGap = 4;

} // namespace

QRect ElidingComboBox::textField() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return fieldOf(option);
}

QString ElidingComboBox::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return fitted(option);
}

QRect ElidingComboBox::fieldOf(const QStyleOptionComboBox &option) const {
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString ElidingComboBox::fitted(const QStyleOptionComboBox &option) const {
    int room = fieldOf(option).width() - 2 * kTextMargin;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + kIconGap;
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(option.currentText) <= room)
        return option.currentText;
    return metrics.elidedText(option.currentText, Qt::ElideRight, std::max(0, room));
}

// As QComboBox paints itself, with the entry's text shortened to the field.
void ElidingComboBox::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else if (!isEditable()) {
        option.currentText = fitted(option);
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
