#pragma once
// The fit check of a window as a user sees it: every shown label, button, check box, option
// button, frame title and list entry has room for its whole text (Forms::MeasureText), every shown
// control lies inside the part of its container that the window shows, and no shown text runs into
// another shown control of its container: into its text, or into its rectangle unless that control
// lies under the whole of the text's control (a band, a background picture, a frame drawn around
// it); and no two shown buttons or drop-down lists stand closer than 2 px, where their outlines
// would run together; and a label's text keeps Forms::kLabelGap pixels from the field it names
// beside it (Forms::FieldBeside); frame titles and buttons keep clear of border lines, and buttons
// keep room around their captions (testkit/fit_check_frames.h); and no shown control's box lies
// over another's unless it holds it or stands on it, nor wholly over one drawn below it
// (fit_check_overlap.h); and no caption, table or tree entry or column title shows shortened, nor
// any entry of a shown drop-down list once chosen, whichever it shows now (fit_check_shortened.h).
// Each defect is one line that names the window, the control and the widths.
//
// Controls are named by their form's name for them (with the array index), else by their object
// name or control id, and their text.  A deliberate case (a control placed outside its window on
// purpose) is left out through an exception with its reason.
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

class QWidget;

namespace FitCheck {

struct Exception {
    const char *window;  ///< the window's name; it also covers the names "<window> [<variant>]"
    const char *control; ///< the control's name, as the defect lines give it before its text
    const char *reason;
};

/// The defects of the window (empty: it passes).  The window need not be shown: a control counts
/// as shown when it would show with the window.
QStringList Check(QWidget *window, const QString &windowName, std::span<const Exception> exceptions = {});

/// The defect of a window of its own that reaches beyond its screen's available area: one line
/// naming the window and both rectangles (empty: it lies inside, or it is no window of its own).
QStringList BeyondScreen(const QWidget *window, const QString &windowName);

/// The control's name as Check gives it, without its text.
QString ControlName(const QWidget *control);

/// Runs `open`, which shows a modal window and waits for it; `check` gets that window while it
/// shows, and it is closed then.  Returns what `check` returned (empty when no window showed).
QStringList CheckModal(const std::function<void()> &open, const std::function<QStringList(QWidget *)> &check);

/// Saves a picture of the window as pictures/<folder>/<name>.png beside the test executable, for a
/// person to look at; returns the file's path.
QString SavePicture(QWidget *window, const QString &folder, const QString &name);

} // namespace FitCheck
