#include "platform/text_box_trim.h"

#include "platform/caption_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <optional>

namespace Forms {

namespace {

bool showsOnlyItsText(const QWidget *control) {
    if (control->autoFillBackground())
        return false;
    if (qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control))
        return true;
    const auto *label = qobject_cast<const QLabel *>(control);
    return label != nullptr && label->frameShape() == QFrame::NoFrame && label->pixmap().isNull();
}

// What the control shows, in its own coordinates: a label's text with its margin; an option
// button's or a check box's mark with its caption, the part a click selects it in, over the box's
// whole height.
QRect shownPart(const QWidget *control, const TextFit &fit) {
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const int margin = label->margin();
        return fit.textRect.adjusted(-margin, -margin, margin, margin);
    }
    const auto *button = static_cast<const QAbstractButton *>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QStyle::SubElement click = qobject_cast<const QCheckBox *>(button)
                                         ? QStyle::SE_CheckBoxClickRect
                                         : QStyle::SE_RadioButtonClickRect;
    const QRect marked = button->style()->subElementRect(click, &option, button) | fit.textRect;
    return {0, 0, marked.right() + 1, button->height()};
}

// Where the text keeps its place along one axis as the box loses an edge.
enum class Anchor { Start, Middle, End };

Anchor anchorOf(const QWidget *control, Qt::Orientation axis) {
    const auto *label = qobject_cast<const QLabel *>(control);
    if (label == nullptr) // the mark at the start, the caption after it
        return Anchor::Start;
    const Qt::Alignment a = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (axis == Qt::Horizontal)
        return a & Qt::AlignRight ? Anchor::End : a & Qt::AlignHCenter ? Anchor::Middle : Anchor::Start;
    return a & Qt::AlignBottom ? Anchor::End : a & Qt::AlignTop ? Anchor::Start : Anchor::Middle;
}

// The box along one axis, [first, end) of [0, size), after it gave up `cut` pixels at its start or
// at its end with the text in its place; nothing where the text would lose its place or room.
struct Span {
    int first;
    int end;
};
std::optional<Span> cutSpan(int size, int shownFirst, int shownEnd, Anchor anchor, bool atStart, int cut) {
    Span span{0, size};
    if (anchor == Anchor::Middle)
        span = {cut, size - cut};
    else if ((anchor == Anchor::Start) == atStart)
        return std::nullopt;
    else if (atStart)
        span.first = cut;
    else
        span.end = size - cut;
    if (span.first > shownFirst || span.end < shownEnd)
        return std::nullopt;
    return span;
}

// The control's box cleared of the neighbour's, the text in its place; nothing where it cannot be.
std::optional<QRect> clearedOf(const QWidget *control, const QRect &neighbour) {
    const QRect box = control->geometry();
    const QRect common = box & neighbour;
    const TextFit fit = MeasureText(control);
    const QRect shown = shownPart(control, fit);
    const auto *label = qobject_cast<const QLabel *>(control);
    // A wrapped text would wrap anew in a narrower box.
    const bool widthFixed = label != nullptr && label->wordWrap();
    std::optional<QRect> best;
    const auto consider = [&](Qt::Orientation axis, bool atStart, int cut) {
        if (cut <= 0 || (axis == Qt::Horizontal && widthFixed))
            return;
        const bool across = axis == Qt::Horizontal;
        const std::optional<Span> span = cutSpan(across ? box.width() : box.height(),
                                                 across ? shown.left() : shown.top(),
                                                 across ? shown.right() + 1 : shown.bottom() + 1,
                                                 anchorOf(control, axis),
                                                 atStart,
                                                 cut);
        if (!span)
            return;
        const QRect cleared =
            across ? QRect(box.x() + span->first, box.y(), span->end - span->first, box.height())
                   : QRect(box.x(), box.y() + span->first, box.width(), span->end - span->first);
        if (!best || cleared.width() * cleared.height() > best->width() * best->height())
            best = cleared;
    };
    if (common.right() == box.right() && common.left() > box.left())
        consider(Qt::Horizontal, false, box.right() - common.left() + 1);
    if (common.left() == box.left() && common.right() < box.right())
        consider(Qt::Horizontal, true, common.right() - box.left() + 1);
    if (common.bottom() == box.bottom() && common.top() > box.top())
        consider(Qt::Vertical, false, box.bottom() - common.top() + 1);
    if (common.top() == box.top() && common.bottom() < box.bottom())
        consider(Qt::Vertical, true, common.bottom() - box.top() + 1);
    return best;
}

} // namespace

void TrimUnderNeighbours(QWidget *control) {
    QWidget *container = control->parentWidget();
    if (container == nullptr || control->isHidden() || !showsOnlyItsText(control) ||
        !MeasureText(control).hasText)
        return;
    const bool marked = qobject_cast<const QLabel *>(control) == nullptr;
    for (const QWidget *neighbour : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect box = control->geometry();
        const QRect other = neighbour->geometry();
        if (neighbour == control || neighbour->isWindow() || neighbour->isHidden() ||
            IsInnerPart(neighbour) || box.contains(other) || other.contains(box))
            continue;
        // Nobody aims at the blank end of an option button or a check box: it gives way to a
        // neighbour in its columns above or below it too (a marker sliding along a scale passes it).
        const QRect reach = marked ? QRect(other.left(), box.top(), other.width(), box.height()) : other;
        if (!box.intersects(reach))
            continue;
        if (const std::optional<QRect> cleared = clearedOf(control, reach))
            control->setGeometry(*cleared);
    }
}

} // namespace Forms
