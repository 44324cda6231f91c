/*
 * Finds layout defects in a window and returns them as lines of text. Check() collects the
 * controls that show, each with the visible part of its container, then measures every control
 * alone, compares siblings in pairs, compares boxes across containers and hands the list to the
 * checks for frames, shortened texts and drop-down entries. All of them write through one report
 * function, so their lines look alike. The other functions test a window against its screen, run a
 * check on a modal dialog while it is open and save a picture.
 */
#include "testkit/fit_check.h"

#include "testkit/fit_check_frames.h"
#include "testkit/fit_check_overlap.h"
#include "testkit/fit_check_shortened.h"

#include "platform/caption_fit.h"
#include "platform/form.h"
#include "platform/screen_fit.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace FitCheck {

namespace {

QString textOf(const QWidget *control) {
    // The first property that is not empty wins, so a control with both a text and a title is
    // described by its text.
    for (const char *property : {"text", "title", "currentText"}) {
        const QVariant value = control->property(property);
        if (value.isValid() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

QString describe(const QWidget *control) {
    const QString text = textOf(control);
    // Line breaks become blanks, so that each defect stays on one line.
    return text.isEmpty()
               ? ControlName(control)
               : QStringLiteral("%1 \"%2\"").arg(ControlName(control), QString(text).replace('\n', ' '));
}

// A control shown when the window shows (nothing between it and the window is hidden), with the
// part of its container that the window shows, in the container's coordinates.
struct Shown {
    QWidget *control;
    QRect area;
};

void collect(QWidget *container, const QRect &area, QList<Shown> &controls) {
    // A scroll area shows its contents, each part of them in turn.
    if (auto *scroll = qobject_cast<QScrollArea *>(container)) {
        QWidget *contents = scroll->widget();
        if (contents != nullptr && !contents->isHidden()) {
            // The contents get their own geometry as the area, so they never count as lying
            // outside, and their children are measured against the whole contents instead of the
            // part scrolled into view.
            controls.append({contents, contents->geometry()});
            collect(contents, contents->rect(), controls);
        }
        // The scroll area's viewport and scroll bars are not collected.
        return;
    }
    for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden() is not true merely because the window has yet to be shown, so a window can be
        // examined before that. Children of a skipped control are never reached.
        if (child->isWindow() || child->isHidden() || Forms::IsInnerPart(child) || child->size().isEmpty())
            continue;
        controls.append({child, area});
        // Moves the area into the child's coordinates and clips it to the child. With an area of
        // 200x100 at 0,0, a child of 100x50 at 150,20 shows only its left half, so its own
        // children get 0,0 50x50.
        collect(child, area.translated(-child->pos()) & child->rect(), controls);
    }
}

// A bare container (a page larger than what shows of it) is judged by its controls.
bool isBareContainer(const QWidget *widget) {
    // A QFrame is never bare, even without text, so one that reaches outside its container is
    // reported itself.
    return !Forms::MeasureText(widget).hasText &&
           !widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty() &&
           !qobject_cast<const QFrame *>(widget);
}

bool excepted(std::span<const Exception> exceptions, const QString &window, const QWidget *control) {
    const QString name = ControlName(control);
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception &e) {
        const QString form = QLatin1String(e.window);
        // An exception for "Main" also holds for a variant named "Main [large]", but not for
        // "Main2".
        return (window == form || window.startsWith(form + QStringLiteral(" ["))) &&
               name == QLatin1String(e.control);
    });
}

// The controls the window shows, the exceptions left out.  A window that scrolls shows each part of
// its client area in turn.
QList<Shown>
shownControls(QWidget *client, const QString &windowName, std::span<const Exception> exceptions) {
    QList<Shown> shown;
    collect(client, client->rect(), shown);
    // Removes only the excepted control: its children were collected on their own and are still
    // checked.
    shown.removeIf([&](const Shown &s) { return excepted(exceptions, windowName, s.control); });
    return shown;
}

QString defectLine(const QString &windowName, const QWidget *control, const QString &what) {
    return QStringLiteral("%1: %2: %3").arg(windowName, describe(control), what);
}

// The gap, in pixels, that two buttons or lists keep: at one pixel their outlines seem to touch.
// Edit boxes may stand edge to edge as the cells of a column.
constexpr int kMinimumGap = 2;

} // namespace

// Tries the name the form knows the control by, with the index for an array member, then the
// object name, then the class with its controlId, then the class alone. Exceptions are matched
// against this name, so a change here can make them stop matching.
QString ControlName(const QWidget *control) {
    if (const auto *form = qobject_cast<const Forms::Form *>(control->window())) {
        for (const Forms::Control &c : form->Controls()) {
            if (c.object() == control)
                return c.isArrayMember() ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
        }
    }
    if (!control->objectName().isEmpty())
        return control->objectName();
    const QVariant id = control->property("controlId");
    if (id.isValid())
        return QStringLiteral("%1 %2").arg(QLatin1String(control->metaObject()->className())).arg(id.toInt());
    return QLatin1String(control->metaObject()->className());
}

// An excepted control is left out as a neighbour as well, so in the comparisons here nothing is
// reported for running into it.
QStringList Check(QWidget *window, const QString &windowName, std::span<const Exception> exceptions) {
    QWidget *client = Forms::ClientArea(window);
    const QList<Shown> shown = shownControls(client, windowName, exceptions);
    QList<QWidget *> controls;
    for (const Shown &s : shown)
        controls.append(s.control);

    QStringList defects;
    const auto report = [&](const QWidget *control, const QString &what) {
        defects.append(defectLine(windowName, control, what));
    };
    for (const auto &[control, area] : shown) {
        const Forms::TextFit fit = Forms::MeasureText(control);
        // Width and height are tested separately, so one control can give two lines.
        if (fit.hasText && fit.needed > fit.available)
            report(control, QStringLiteral("text needs %1 px, has %2 px").arg(fit.needed).arg(fit.available));
        if (fit.hasText && fit.neededHeight > fit.availableHeight)
            report(control,
                   QStringLiteral("text needs %1 px of height, has %2 px")
                       .arg(fit.neededHeight)
                       .arg(fit.availableHeight));
        const QWidget *container = control->parentWidget();
        // Both rectangles are in the parent's coordinates, so they compare directly.
        if (!area.contains(control->geometry()) && !isBareContainer(control))
            report(control,
                   QStringLiteral("lies outside %1: %2,%3 %4x%5 in %6,%7 %8x%9")
                       .arg(container == client ? QStringLiteral("the window") : ControlName(container))
                       .arg(control->x())
                       .arg(control->y())
                       .arg(control->width())
                       .arg(control->height())
                       .arg(area.x())
                       .arg(area.y())
                       .arg(area.width())
                       .arg(area.height()));
    }
    // A text must not run into a sibling: neither into its text nor into its rectangle, unless the
    // sibling lies under the whole control (a band, a background picture, a frame drawn around it).
    const auto place = [](const QWidget *control, const Forms::TextFit &fit) {
        return fit.textRect.translated(control->pos());
    };
    const auto runsInto = [&](const QWidget *control, const Forms::TextFit &fit, const QWidget *sibling) {
        // Works in one direction only, the control's text against the sibling's rectangle, which
        // is why the loop asks it both ways round.
        return fit.hasText && !sibling->geometry().contains(control->geometry()) &&
               place(control, fit).intersects(sibling->geometry());
    };
    const auto reportRunInto =
        [&](const QWidget *control, const Forms::TextFit &fit, const QWidget *sibling) {
            const QRect text = place(control, fit);
            const QRect other = sibling->geometry();
            // QRect::right() is the last pixel inside, hence the 1 added below: a text 30 px wide
            // from 10 is told as 10..40.
            report(control,
                   QStringLiteral("text at %1..%2 runs into %3 at %4,%5 %6x%7")
                       .arg(text.left())
                       .arg(text.right() + 1)
                       .arg(describe(sibling))
                       .arg(other.x())
                       .arg(other.y())
                       .arg(other.width())
                       .arg(other.height()));
        };
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget *first = controls.at(i);
        const Forms::TextFit a = Forms::MeasureText(first);
        // Starting after i takes each pair once.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget *second = controls.at(j);
            // The geometries are relative to the parent, so only siblings can be compared here;
            // the boxes further down cover controls of different parents.
            if (second->parentWidget() != first->parentWidget())
                continue;
            const Forms::TextFit b = Forms::MeasureText(second);
            if (a.hasText && b.hasText && place(first, a).intersects(place(second, b))) {
                report(first, QStringLiteral("text overlaps the text of %1").arg(describe(second)));
                // One line is enough for a pair whose texts overlap; the checks below would mostly
                // tell the same thing again.
                continue;
            }
            if (runsInto(first, a, second))
                reportRunInto(first, a, second);
            if (runsInto(second, b, first))
                reportRunInto(second, b, first);
            // Two buttons or lists keep a gap of kMinimumGap pixels or more between them, also
            // where only their corners meet; one drawn around the other is a frame, no neighbour.
            const QRect one = first->geometry();
            const QRect other = second->geometry();
            // Growing one rectangle by the gap makes a neighbour that is too near intersect it.
            // For a button covering x 0 to 49, one starting at 51 is reported and one starting at
            // 52 is not.
            if (DrawsRaisedOutline(first) && DrawsRaisedOutline(second) && !one.contains(other) &&
                !other.contains(one) &&
                one.adjusted(-kMinimumGap, -kMinimumGap, kMinimumGap, kMinimumGap).intersects(other)) {
                // From worst to mildest: next to a button covering x 0 to 49, one starting at 49
                // overlaps, one at 50 touches and one at 51 stands close.
                const QString how = one.intersects(other) ? QStringLiteral("overlaps")
                                    : one.adjusted(-1, -1, 1, 1).intersects(other)
                                        ? QStringLiteral("touches")
                                        : QStringLiteral("stands close to");
                report(first, QStringLiteral("%1 %2 at %3").arg(how, describe(second), PlaceOf(other)));
            }
        }
    }
    // Each box is cut to the part its container shows and then moved into the client area's
    // coordinates, so that controls with different parents can be compared.
    QList<ShownBox> boxes;
    for (const auto &[control, area] : shown)
        boxes.append(
            {control,
             (control->geometry() & area).translated(control->parentWidget()->mapTo(client, QPoint()))});
    for (const Overlap &o : OverlappingBoxes(boxes))
        report(o.one,
               QStringLiteral("%1 %2 at %3")
                   .arg(o.wholly ? QStringLiteral("lies wholly under") : QStringLiteral("box overlaps"),
                        describe(o.other),
                        PlaceOf(o.common)));
    // A label's text keeps its gap from the field it names where the layout puts them side by
    // side (a text running into the field is told above).
    for (const QWidget *control : std::as_const(controls)) {
        const QWidget *field = qobject_cast<const QLabel *>(control) ? Forms::FieldBeside(control) : nullptr;
        // Skips a field that is not shown or is excepted, since controls holds neither.
        if (field == nullptr || !controls.contains(field))
            continue;
        // The pixels left free between text and field: a text whose last pixel is 79 and a field
        // at 83 give 3. Below 0 the text already reaches into the field.
        const int gap = field->x() - (place(control, Forms::MeasureText(control)).right() + 1);
        if (gap >= 0 && gap < Forms::kLabelGap)
            report(control,
                   QStringLiteral("text ends %1 px before %2 at %3, closer than %4 px")
                       .arg(gap)
                       .arg(describe(field), PlaceOf(field->geometry()))
                       .arg(Forms::kLabelGap));
    }
    // These add to defects through report, so they must run before the return.
    CheckFrames(client, controls, report, describe);
    CheckShortened(controls, report);
    CheckDropDownEntries(controls, report);
    return defects;
}

QStringList BeyondScreen(const QWidget *window, const QString &windowName) {
    // The available area leaves out what the desktop reserves, such as a task bar, and
    // frameGeometry() includes the title bar and borders.
    const QRect available = window->screen()->availableGeometry();
    if (!window->isWindow() || available.contains(window->frameGeometry()))
        return {};
    return {QStringLiteral("%1: the window (%2) reaches beyond the screen (%3)")
                .arg(windowName, PlaceOf(window->frameGeometry()), PlaceOf(available))};
}

// open() is expected to block in the dialog's own event loop. The timer fires inside that loop,
// finds the dialog, checks it and closes it, which lets open() return. When no modal window
// appears before open() returns, the result is empty.
QStringList CheckModal(const std::function<void()> &open,
                       const std::function<QStringList(QWidget *)> &check) {
    QStringList defects;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the check, so that a check which runs the event loop is not entered a
            // second time.
            poll.stop();
            defects = check(modal);
            modal->close();
        }
    });
    // Must be started before open(), which does not come back until the dialog is closed.
    poll.start(10);
    open();
    return defects;
}

QString SavePicture(QWidget *window, const QString &folder, const QString &name) {
    // The pictures go beside the running program, not into the current folder.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures/") + folder;
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // grab() draws the widget itself, so the title bar and any window lying over it are not in the
    // picture.
    window->grab().save(path);
    return path;
}

} // namespace FitCheck
