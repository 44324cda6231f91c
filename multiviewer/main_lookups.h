#pragma once
// Display names of inputs and outputs, the hidden values of list items, and the position of the
// current language.
//
// A list item that stands for a value is its visible text, a run of blanks (100; 200 in the rotation
// lists and the EDID manager's mode list) that pushes the value out of sight, and the value: one word
// of at most 50 characters.
#include <QString>
#include <QStringList>

class QComboBox;

namespace MAIN {

inline constexpr int kHiddenValueBlanks = 100;
inline constexpr int kHiddenValueBlanksWide = 200;

/// Element n of the list, or "" when n is outside its bounds.
QString SafeItem(const QStringList &list, int n);

/// The user's name of input n; when there is none, the selected model's default name of input n if
/// withDefault is non-zero, else "".  An input the model does not have gives "".
QString GetInputName(int n, int withDefault);

/// The user's name of output n, or "".
QString GetOutputName(int n);

/// A list item: the visible text, the blanks and the hidden value.
QString HiddenValueItem(const QString &text, const QString &value, int blanks = kHiddenValueBlanks);

/// Adds an item that shows only its visible text; the whole item (HiddenValueItem) is kept as the
/// item's data, where ItemText finds it.
void AddHiddenValueItem(QComboBox &combo,
                        const QString &text,
                        const QString &value,
                        int blanks = kHiddenValueBlanks);

/// The whole text of item i: the hidden value's item when it has one, else the text it shows.
QString ItemText(const QComboBox &combo, int i);

/// The hidden value of a list item: the first word of its last 50 characters, trimmed.
QString ItemValue(const QString &itemText);

/// The hidden value of the combo box's selected item ("" when none is selected).
QString ComboValue(const QComboBox &combo);

/// Selects the first item whose hidden value equals value exactly; none matching leaves no item
/// selected.  A change of selection raises currentIndexChanged, which forms take as the combo's Click.
void SelectComboByValue(QComboBox &combo, const QString &value);

/// gTongueIndex := position of gTongue among the listed language files (basTONGUE's gTongueCodes,
/// exact comparison), 0 when it is not there.
void FindLanguageIndex();

} // namespace MAIN
