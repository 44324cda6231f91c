#pragma once
// Input as a user gives it: a click on a tab of a tab strip, a click at a point of a control as
// the window takes it, an entry chosen in a drop-down list by clicking the list open and clicking
// the entry, an entry chosen in a context menu opened by a right click, keys (typed, held, repeated
// and let go) to the widget that has the keyboard (an open pop-up before the focus widget), the OK
// of a message box.
// Each ends in a fatal test failure where a user could not have given that input.
#include <QStringList>
#include <Qt>

class QComboBox;
class QLineEdit;
class QPoint;
class QString;
class QTabBar;
class QWidget;

/// A left click on the tab at index, as a user clicks the tab strip.
void ClickTab(QTabBar *bar, int index);

/// A left click at `at` (in the control's coordinates) given to the control's window there: the
/// control the window shows on top at that point takes it, as it takes a person's click.
void ClickAt(QWidget *control, QPoint at);

/// A click on the list, which drops it down (a list that fills itself as it drops down does so
/// now), then a click on the entry with this text; returns once the list has closed again.
void ChooseListEntry(QComboBox *box, const QString &text);

/// A right click on the widget at `at` (its own coordinates), given to its window as the mouse
/// gives it, which opens the widget's context menu; then a click on the menu's action with this
/// object name (Qt's text boxes name theirs "edit-copy", "select-all", ...).  Returns once the
/// menu has closed again.
void ChooseContextMenuAction(QWidget *widget, const QPoint &at, const QString &actionName);

/// The same, the entries found by the texts of `path`: a click on each opens its sub-menu, a click
/// on the last chooses it.
void ChooseContextMenuEntry(QWidget *widget, const QPoint &at, const QStringList &path);

/// A click on the button of the shown message box with this text that answers OK; returns once the
/// box has closed.
void ClickBoxOk(const QString &boxText);

/// A key (with modifiers) to the widget that has the keyboard: that of the pop-up open (a drop-down
/// list, a menu), else the focus widget.
void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// A key pressed down (its modifiers pressed before it) and held, at the widget that has the
/// keyboard.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// The press the keyboard repeats while a key is held down (auto-repeat), to the widget that has
/// the keyboard.
void RepeatKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// A held key let go, the modifiers `stillHeld` held on, at the widget that has the keyboard.
void ReleaseKey(Qt::Key key, Qt::KeyboardModifiers stillHeld = Qt::NoModifier);

/// A key held down for heldMs as the keyboard gives it: pressed, repeated perSecond times a second
/// from one repeat's interval on (the program's events run in between; repeats that fell due while
/// the program was busy come together, as a window system delivers them), then let go.
void HoldKey(Qt::Key key, int heldMs, int perSecond = 25);

/// Tab typed, as often as it takes, until the control has the keyboard; a failure where the round
/// of Tab stops does not reach it.
void TabTo(QWidget *control);

/// The text typed, key by key, to the widget that has the keyboard.
void TypeText(const QString &text);

/// A click into the text field, all it holds selected with Ctrl+A and `text` typed in its place.
void ReplaceText(QWidget *field, const QString &text);

/// A read-only box that shows a value (a one-line or a multi-line text box), tried as a user tries
/// to change it: a click into it and the keys that change what a field that takes typing holds (all
/// of it selected and typed over, then Backspace and Delete).  The box must show a value, take the
/// keyboard and keep its value.
void ExpectTypingChangesNothing(QWidget *box);

/// The mouse wheel turned by `notches` (positive: towards the user, which scrolls down) with the
/// pointer resting at `at` (in the control's coordinates), a notch at a time, given to the
/// control's window there as the window system gives it: the widget the window shows at that point
/// when the notch comes takes it, or hands it on to its parents when it leaves it.
void TurnWheel(QWidget *control, QPoint at, int notches);
