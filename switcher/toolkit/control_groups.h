#pragma once
// The widget side of the declarative control layout (control_layout.h): solving with the error
// box, creating every control of a page's groups, moving them and setting their texts again.
//
// A group names one control class; the classes are a process-wide table, like the system's window
// classes: "Button", "Static", "Edit", "ComboBox", "msctls_trackbar32" and "msctls_progress32"
// are built in, and a page may register its own.  The style bits keep their usual meaning for
// those classes (general bits in the high word, class bits in the low word).
//
// User-interface thread only.
#include "switcher/toolkit/control_layout.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

class QLineEdit;
class QWidget;

namespace ControlStyle {
inline constexpr uint32_t kChild = 0x40000000;
inline constexpr uint32_t kVisible = 0x10000000;
inline constexpr uint32_t kDisabled = 0x08000000;
inline constexpr uint32_t kBorder = 0x00800000;
inline constexpr uint32_t kVScroll = 0x00200000;
inline constexpr uint32_t kHScroll = 0x00100000;
inline constexpr uint32_t kTabStop = 0x00010000;
// "Button" (low nibble: the kind)
inline constexpr uint32_t kPushButton = 0x0;
inline constexpr uint32_t kDefPushButton = 0x1;
inline constexpr uint32_t kCheckBox = 0x2;
inline constexpr uint32_t kAutoCheckBox = 0x3;
inline constexpr uint32_t kRadioButton = 0x4;
inline constexpr uint32_t kGroupBox = 0x7;
inline constexpr uint32_t kAutoRadioButton = 0x9;
// "Static"
inline constexpr uint32_t kStaticCenter = 0x1;
inline constexpr uint32_t kStaticRight = 0x2;
inline constexpr uint32_t kStaticCentreVertically = 0x200;
// "Edit"
inline constexpr uint32_t kEditCenter = 0x1;
inline constexpr uint32_t kEditRight = 0x2;
inline constexpr uint32_t kEditMultiline = 0x4;
inline constexpr uint32_t kEditPassword = 0x20;
inline constexpr uint32_t kEditAutoHScroll = 0x80;
inline constexpr uint32_t kEditReadOnly = 0x800;
// "ComboBox" (low two bits)
inline constexpr uint32_t kComboDropDown = 0x2;
inline constexpr uint32_t kComboDropDownList = 0x3;
inline constexpr uint32_t kComboAutoHScroll = 0x40;
// "msctls_trackbar32"
inline constexpr uint32_t kTrackBarVertical = 0x2;
} // namespace ControlStyle

/// Notification codes a group's commandSink receives with the control's id.
namespace ControlNotify {
inline constexpr int32_t kClicked = 0;        ///< a button was clicked
inline constexpr int32_t kSelEndOk = 9;       ///< a combo box item was chosen by the user
inline constexpr int32_t kEditChange = 0x300; ///< the user changed an edit's text
} // namespace ControlNotify

/// Makes one control: parent, style, extended style, the group's create parameter.  Returns null
/// when the control cannot be made.
using ControlFactory =
    std::function<QWidget *(QWidget *parent, uint32_t style, uint32_t extendedStyle, void *parameter)>;

/// Gives a one-line edit what the style bits of the class "Edit" ask: read-only, alignment,
/// password; for a registered class whose controls are edits of their own kind.
void ApplyEditStyle(QLineEdit *edit, uint32_t style);

/// Adds (or replaces) a control class; names compare without regard to case.
void RegisterControlClass(const QString &name, ControlFactory factory);
bool IsControlClassRegistered(const QString &name);

/// SolveControlPositions, and when it gives up the box "Calculate window postion error"
/// (caption "ERROR").  Always true: the page goes on with the unsolved rectangles.
bool SolveControlLayout(std::span<ControlGroup> groups);

/// Creates every control at its rectangle with its class, text, style and font, and wires its
/// notifications to the group's commandSink.  A control that cannot be created shows the box
/// "Create window error" and ends its group (later groups are still made); false then.
bool CreateControlGroups(std::span<ControlGroup> groups);

/// Moves every control to its rectangle.  A group stops at a control without a window; false then.
bool MoveControlGroups(std::span<ControlGroup> groups);

/// Sets the text of every control that has one (after a language change).  A group stops at a
/// control without a window; false then.
bool SetControlGroupTexts(std::span<ControlGroup> groups);

/// The window text of a control of any built-in class.
void SetControlText(QWidget *control, const QString &text);

/// Gives a control a group's font (the usual applyFont).  A control that already shows that font,
/// taken from its parent, keeps it as it is: setting it again would only lay the control out anew
/// and make a combo box's drop-down list at once.
void SetControlFont(QWidget *control, const QFont &font);
