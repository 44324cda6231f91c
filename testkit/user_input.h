#pragma once
// Input as a user gives it: a click on a tab of a tab strip, an entry chosen in a drop-down list
// by clicking the list open and clicking the entry, keys to the widget that has the keyboard.
// Each ends in a fatal test failure where a user could not have given that input.
#include <Qt>

class QComboBox;
class QString;
class QTabBar;

/// A left click on the tab at index, as a user clicks the tab strip.
void ClickTab(QTabBar *bar, int index);

/// A click on the list, which drops it down (a list that fills itself as it drops down does so
/// now), then a click on the entry with this text; returns once the list has closed again.
void ChooseListEntry(QComboBox *box, const QString &text);

/// A key (with modifiers) to the widget that has the keyboard.
void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
