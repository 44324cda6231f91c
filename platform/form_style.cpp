#include "platform/form_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace Forms {

namespace {

class FormStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element,
                       const QStyleOption *option,
                       QPainter *painter,
                       const QWidget *widget) const override {
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        if (element != PE_FrameGroupBox || !box || box->title().isEmpty() || box->isFlat()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The border's top through the title's middle; the caller has left the title out of the
        // painter's clip, so the border stops at the title.
        const QRect border = option->rect.adjusted(0, option->fontMetrics.height() / 2, -1, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(option->palette.color(QPalette::Window).darker(120));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(border);
        painter->restore();
    }
};

} // namespace

void UseFormStyle() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) ||
        dynamic_cast<FormStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new FormStyle(QApplication::style()->name()));
}

} // namespace Forms
