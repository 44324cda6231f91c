#pragma once
// How the extender's window looks where the forms layer leaves it open: background colours of
// buttons, labels and frames (the form's BackColor; every button of the window is of the
// graphical style, so its colour shows) and the bold font of titles and value labels.
#include <QColor>

class QWidget;

namespace FormLook {

/// The background colour the control shows.
QColor BackColor(const QWidget *control);
/// Fills the control's background with the colour (a button's face included).
void setBackColor(QWidget *control, const QColor &colour);
/// The bold font of titles, value labels and bold labels.
void makeBold(QWidget *control);
/// The small font of the traffic box.
void makeSmall(QWidget *control);
/// Cuts the control to its container, where a design place reaches past the container's edges:
/// what lay beyond was never seen.
void keepInside(QWidget *control);

} // namespace FormLook
