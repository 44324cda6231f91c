#include "platform/form_style.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace Forms {

namespace {

constexpr int kTitleGap = 2; // pixels between a frame's title and its border on either side

// A scroll bar's track and its block, as the programs' users know them: the block darker than the
// track, darker still under the pointer and while it is dragged.
constexpr QRgb kScrollTrack = 0xF0F0F0;
constexpr QRgb kScrollBlock = 0xCDCDCD;
constexpr QRgb kScrollBlockHovered = 0xA6A6A6;
constexpr QRgb kScrollBlockDragged = 0x606060;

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

    void drawComplexControl(ComplexControl control,
                            const QStyleOptionComplex *option,
                            QPainter *painter,
                            const QWidget *widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return;
        // The application's style draws the block lighter than its track, the other way round
        // from what these programs' users read as the block: the track and the block are drawn
        // over in the colours they know.  Nothing to scroll or a disabled bar: no block.
        const QRect track = proxy()->subControlRect(control, option, SC_ScrollBarGroove, widget);
        const QRect block = proxy()->subControlRect(control, option, SC_ScrollBarSlider, widget);
        painter->save();
        painter->fillRect(track, QColor(kScrollTrack));
        if (bar->maximum > bar->minimum && (bar->state & State_Enabled) && block.isValid()) {
            const bool dragged = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
            const bool hovered =
                (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
            painter->fillRect(block & track,
                              QColor(dragged   ? kScrollBlockDragged
                                     : hovered ? kScrollBlockHovered
                                               : kScrollBlock));
        }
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
