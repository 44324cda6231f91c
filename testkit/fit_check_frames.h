#pragma once
// The fit check's rules for frames (testkit/fit_check.h runs them with its others), with the gap
// of Forms::kFrameGap pixels:
//  - a frame's title keeps the gap from every border line it does not stand in: the sides of its
//    own frame, the borders of the frames around and beside it, the outline of any other control
//    (a button, a list, an edit, a framed box) and a divider line; a line above or below it keeps
//    off its line of text;
//  - a button, a drop-down list or a frame inside a frame (its child, or drawn around it in the
//    same container) keeps the gap from each of that frame's border lines, and crosses none; a
//    button or a list keeps it from a divider line beside it too.
// A frame's border is where it draws one: a frame drawn as a plain container has none.
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace FitCheck {

/// Reports each defect of the rules above among the shown controls of the window's client area,
/// through report(control, what); describe names another control the way the defect lines do.
void CheckFrames(QWidget *client,
                 const QList<QWidget *> &controls,
                 const std::function<void(const QWidget *, const QString &)> &report,
                 const std::function<QString(const QWidget *)> &describe);

/// A button or a drop-down list that draws its own raised outline: it keeps off the lines around
/// it, and two of them side by side keep a gap between them (fit_check.cpp).
bool DrawsRaisedOutline(const QWidget *control);

/// A rectangle as the defect lines give it: "x,y wxh".
QString PlaceOf(const QRect &r);

} // namespace FitCheck
