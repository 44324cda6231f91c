#pragma once
// A control array of a form: controls of one name and kind told apart by an index.  Indices need
// not be contiguous (a design may use 0..8 and 100..102 in one array).  A form declares one as a
// member and fills it with Form::add(array, index, ...); reading an element reads like a classic forms
// program:
//
//     Forms::ControlArray<QPushButton> cmdOUT{"cmdOUT"};
//     ...
//     for (int i = 0; i <= 7; ++i)
//         add(cmdOUT, i, {120, 240 + 480 * i, 645, 370}, FrameOUTS);
//     cmdOUT(3)->setVisible(false);
//
// An element that does not exist (or was deleted) reads as null.
#include "platform/form_control.h"

#include <QPointer>
#include <QString>

#include <map>
#include <type_traits>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;
class QTimer;
class QAction;

namespace Forms {

class Grid;
class PictureBox;

/// The kind a Qt class plays unless told otherwise (a QLabel is a label, not an image).
template <class W> constexpr ControlKind defaultKindOf() {
    if constexpr (std::is_base_of_v<Grid, W>)
        return ControlKind::Grid;
    else if constexpr (std::is_base_of_v<PictureBox, W>)
        return ControlKind::PictureBox;
    else if constexpr (std::is_base_of_v<QPushButton, W>)
        return ControlKind::CommandButton;
    else if constexpr (std::is_base_of_v<QCheckBox, W>)
        return ControlKind::CheckBox;
    else if constexpr (std::is_base_of_v<QRadioButton, W>)
        return ControlKind::OptionButton;
    else if constexpr (std::is_base_of_v<QGroupBox, W>)
        return ControlKind::Frame;
    else if constexpr (std::is_base_of_v<QComboBox, W>)
        return ControlKind::ComboBox;
    else if constexpr (std::is_base_of_v<QListWidget, W>)
        return ControlKind::ListBox;
    else if constexpr (std::is_base_of_v<QLineEdit, W> || std::is_base_of_v<QPlainTextEdit, W> ||
                       std::is_base_of_v<QTextEdit, W>)
        return ControlKind::TextBox;
    else if constexpr (std::is_base_of_v<QScrollBar, W>)
        return ControlKind::ScrollBar;
    else if constexpr (std::is_base_of_v<QTimer, W>)
        return ControlKind::Timer;
    else if constexpr (std::is_base_of_v<QAction, W>)
        return ControlKind::Menu;
    else if constexpr (std::is_base_of_v<QLabel, W>)
        return ControlKind::Label;
    else
        return ControlKind::Other;
}

template <class W> class ControlArray {
  public:
    explicit ControlArray(QString name, ControlKind kind = defaultKindOf<W>())
        : m_name(std::move(name)), m_kind(kind) {}

    const QString &Name() const { return m_name; }
    ControlKind Kind() const { return m_kind; }

    /// The element with this index, or null.
    W *operator()(int index) const {
        const auto it = m_items.find(index);
        return it == m_items.end() ? nullptr : it->second.data();
    }
    bool exists(int index) const { return (*this)(index) != nullptr; }

    /// Lowest and highest index of an existing element (0 and -1 for an empty array).
    int LBound() const {
        for (const auto &[index, element] : m_items) {
            if (element)
                return index;
        }
        return 0;
    }
    int UBound() const {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (it->second)
                return it->first;
        }
        return -1;
    }
    int Count() const {
        int count = 0;
        for (const auto &item : m_items)
            count += item.second ? 1 : 0;
        return count;
    }

    /// Called by Form::add; a form rarely needs it directly.
    void insert(int index, W *element) { m_items[index] = element; }

    /// Iterates (index, QPointer<W>) pairs in index order; a deleted element's pointer is null.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

  private:
    QString m_name;
    ControlKind m_kind;
    std::map<int, QPointer<W>> m_items;
};

} // namespace Forms
