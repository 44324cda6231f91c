#include "platform/form_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace Forms {

namespace {

constexpr int kTitleGap = 2; // pixels between a frame's title and its border on either side

class FormStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element,
                       const QStyleOption *option,
                       QPainter *painter,
                       const QWidget *widget) const override {
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        if (element == PE_FrameGroupBox && box && box->isFlat())
            return; // a plain container
        if (element != PE_FrameGroupBox || !box || box->title().isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The border's top through the title's middle; it stops on either side of the title (and
        // of a frame's check box), so that no line runs through the text.
        const QRect border = option->rect.adjusted(0, option->fontMetrics.height() / 2, -1, -1);
        QStyleOptionGroupBox title;
        title.initFrom(box);
        title.text = box->title();
        title.textAlignment = box->alignment();
        title.subControls = SC_GroupBoxFrame | SC_GroupBoxLabel;
        QRect covered = proxy()->subControlRect(CC_GroupBox, &title, SC_GroupBoxLabel, box);
        if (box->isCheckable()) {
            title.subControls |= SC_GroupBoxCheckBox;
            covered |= proxy()->subControlRect(CC_GroupBox, &title, SC_GroupBoxCheckBox, box);
        }
        const QRegion around = QRegion(box->rect()) - covered.adjusted(-kTitleGap, 0, kTitleGap, 0);
        painter->save();
        painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & around : around);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(option->palette.color(QPalette::Window).darker(120));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(border);
        painter->restore();
    }

    QRect subControlRect(ComplexControl control,
                         const QStyleOptionComplex *option,
                         SubControl part,
                         const QWidget *widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        // The title (and a frame's check box) stands in from the left border; a centred or
        // right-aligned title keeps its place.
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control == CC_GroupBox && box && (part == SC_GroupBoxLabel || part == SC_GroupBoxCheckBox) &&
            !(box->features & QStyleOptionFrame::Flat) &&
            !(box->textAlignment & (Qt::AlignHCenter | Qt::AlignRight)))
            rect.translate(kTitleIndent, 0);
        return rect;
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
