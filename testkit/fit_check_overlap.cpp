#include "testkit/fit_check_overlap.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QWidget>

namespace FitCheck {

namespace {

// Two boxes overlap openly where they share pixels and neither lies inside the other.
bool overlapOpenly(const QRect &one, const QRect &other) {
    return one.intersects(other) && !one.contains(other) && !other.contains(one);
}

// A control that hands every click to what lies under it, as do the controls it holds.
bool letsClicksThrough(const QWidget *control) {
    for (const QWidget *w = control; w != nullptr; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            return true;
    }
    return false;
}

// The box `under`, drawn below `over`, lies wholly inside it.
bool liesWhollyUnder(const QRect &under, const QWidget *over, const QRect &overBox) {
    return overBox.contains(under) && !letsClicksThrough(over);
}

// The control and its shown containers that do not hold `other` too, innermost first.
QList<const QWidget *>
branchOf(const QWidget *control, const QWidget *other, const QHash<const QWidget *, QRect> &boxes) {
    QList<const QWidget *> branch;
    for (const QWidget *w = control; w != nullptr && boxes.contains(w) && !w->isAncestorOf(other);
         w = w->parentWidget())
        branch.append(w);
    return branch;
}

// The scroll area whose contents hold the control (null: none): its contents scroll under its
// frame, and the scroll area stands for them among its neighbours.
const QAbstractScrollArea *scrolledIn(const QWidget *control) {
    for (const QWidget *w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w))
            return area;
    }
    return nullptr;
}

} // namespace

QList<Overlap> OverlappingBoxes(const QList<ShownBox> &shown) {
    QHash<const QWidget *, QRect> boxes;
    for (const ShownBox &s : shown)
        boxes.insert(s.control, s.box);
    // Where two containers overlap, each control of one lies over those of the other it meets:
    // the containers' overlap is the one told.  Each of `other`'s branch is drawn over each of
    // `one`'s, as `other` is over `one`.
    const auto toldAbove = [&](const QWidget *one, const QWidget *other) {
        const QList<const QWidget *> ones = branchOf(one, other, boxes);
        const QList<const QWidget *> others = branchOf(other, one, boxes);
        for (const QWidget *a : ones) {
            for (const QWidget *b : others) {
                if ((a != one || b != other) && (overlapOpenly(boxes.value(a), boxes.value(b)) ||
                                                 liesWhollyUnder(boxes.value(a), b, boxes.value(b))))
                    return true;
            }
        }
        return false;
    };
    // A control listed later, none holding the other, is drawn over the earlier one.
    QList<Overlap> overlaps;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto &[one, box] = shown.at(i);
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const auto &[other, otherBox] = shown.at(j);
            if (one->isAncestorOf(other) || other->isAncestorOf(one) || scrolledIn(one) != scrolledIn(other))
                continue;
            const bool open = overlapOpenly(box, otherBox);
            const bool under = !open && liesWhollyUnder(box, other, otherBox);
            if ((open || under) && !toldAbove(one, other))
                overlaps.append({one, other, box & otherBox, under});
        }
    }
    return overlaps;
}

} // namespace FitCheck
