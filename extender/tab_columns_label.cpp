/*
 * Paints tabbed text with one tab stop measured from the text itself, so paintEvent follows
 * changes of text or font without stored state.
 */
#include "extender/tab_columns_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

// Only the part before a line's first tab counts. Parts 40 and 52 pixels wide with a 4-pixel blank
// give 56; the blank keeps the widest part clear of the second column.
int TabColumnsLabel::tabStop() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString &line : text().split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            widest = std::max(widest, metrics.horizontalAdvance(line.left(tab)));
    }
    return widest + metrics.horizontalAdvance(QLatin1Char(' '));
}

void TabColumnsLabel::paintEvent(QPaintEvent *event) {
    if (!text().contains(QLatin1Char('\t'))) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTabStopDistance(tabStop());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(QRectF(contentsRect()), text(), option);
}
