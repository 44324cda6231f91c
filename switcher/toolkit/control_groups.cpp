/*
 * Creates, moves and labels the controls of a page from groups, each holding one class name and
 * parallel arrays indexed by control. A table of factories, keyed by class name, turns style bits
 * into Qt widgets, and the pointers are stored in the group's windows. Creating and moving read
 * the rects as they stand, so the layout has to be solved first. Moving and relabelling work on
 * the stored pointers and so need the controls to have been created.
 */
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/page_combo_box.h"

#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

// The error code a creation failure reports for a class nobody registered.
constexpr int kErrorUnknownClass = 1407;

QWidget *MakeButton(QWidget *parent, uint32_t style, uint32_t, void *) {
    // The low four bits are one number naming the kind of button, not separate flags, so they are
    // compared as a whole. Plain and automatic kinds share a widget, which toggles itself on a
    // click either way.
    switch (style & 0x0F) {
    case ControlStyle::kCheckBox:
    case ControlStyle::kAutoCheckBox:
        return new QCheckBox(parent);
    case ControlStyle::kRadioButton:
    case ControlStyle::kAutoRadioButton:
        return new QRadioButton(parent);
    case ControlStyle::kGroupBox: {
        // A group box is a frame drawn around controls that are its siblings, some made before it:
        // it takes no click, and a click inside it reaches the control it frames there.
        auto *box = new QGroupBox(parent);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    default: {
        auto *button = new QPushButton(parent);
        button->setDefault((style & 0x0F) == ControlStyle::kDefPushButton);
        return button;
    }
    }
}

// The low two bits are a value, used alike for labels and edits; anything but centre and right
// means left.
Qt::Alignment HorizontalAlignment(uint32_t style) {
    if ((style & 0x3) == ControlStyle::kStaticCenter)
        return Qt::AlignHCenter;
    if ((style & 0x3) == ControlStyle::kStaticRight)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget *MakeStatic(QWidget *parent, uint32_t style, uint32_t, void *) {
    auto *label = new QLabel(parent);
    // QLabel centres vertically by default, so the top alignment has to be set explicitly.
    const Qt::Alignment vertical =
        (style & ControlStyle::kStaticCentreVertically) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(HorizontalAlignment(style) | vertical);
    if (style & ControlStyle::kBorder)
        label->setFrameShape(QFrame::Box);
    return label;
}

QWidget *MakeEdit(QWidget *parent, uint32_t style, uint32_t, void *) {
    const bool readOnly = style & ControlStyle::kEditReadOnly;
    // A multi-line edit takes over only the read-only bit; alignment and password are handled for
    // single-line edits, in ApplyEditStyle.
    if (style & ControlStyle::kEditMultiline) {
        auto *edit = new QPlainTextEdit(parent);
        edit->setReadOnly(readOnly);
        return edit;
    }
    auto *edit = new QLineEdit(parent);
    ApplyEditStyle(edit, style);
    return edit;
}

QWidget *MakeComboBox(QWidget *parent, uint32_t style, uint32_t, void *) {
    auto *combo = new PageComboBox(parent);
    // Only the drop-down kind accepts typing; any other value of the two bits gives a list to pick
    // from.
    combo->setEditable((style & 0x3) == ControlStyle::kComboDropDown);
    return combo;
}

QWidget *MakeTrackBar(QWidget *parent, uint32_t style, uint32_t, void *) {
    const bool vertical = style & ControlStyle::kTrackBarVertical;
    // No range is set, so the slider starts with Qt's default of 0 to 99.
    return new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
}

QWidget *MakeProgressBar(QWidget *parent, uint32_t, uint32_t, void *) {
    return new QProgressBar(parent);
}

QHash<QString, ControlFactory> &ClassTable() {
    // Built on first use, so a class can be registered even during static initialisation. The keys
    // must be lower case, because names are lowered before each lookup.
    static QHash<QString, ControlFactory> table{
        {QStringLiteral("button"), MakeButton},
        {QStringLiteral("static"), MakeStatic},
        {QStringLiteral("edit"), MakeEdit},
        {QStringLiteral("combobox"), MakeComboBox},
        {QStringLiteral("msctls_trackbar32"), MakeTrackBar},
        {QStringLiteral("msctls_progress32"), MakeProgressBar},
    };
    return table;
}

void ApplyGeneralStyle(QWidget *control, uint32_t style) {
    control->setEnabled(!(style & ControlStyle::kDisabled));
    // Without this bit the widget keeps the focus policy Qt gave it.
    if (style & ControlStyle::kTabStop)
        control->setFocusPolicy(Qt::StrongFocus);
    // Needed even for visible controls: a child made after its parent was shown stays hidden until
    // it is shown itself.
    control->setVisible(style & ControlStyle::kVisible);
}

// Reports what the user does through the group's sink. The signals for combos and edits do not
// fire when code sets a text, so SetControlText causes no edit notification. Other widgets, such
// as sliders and multi-line edits, are not connected.
void ConnectNotifications(QWidget *control, int32_t id, const ControlGroup &group) {
    if (!group.commandSink)
        return;
    // Copied into the lambdas, which therefore do not depend on the group staying where it is. The
    // control is the context object, so the connection ends with it.
    const auto sink = group.commandSink;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QObject::connect(
            button, &QAbstractButton::clicked, button, [sink, id] { sink(id, ControlNotify::kClicked); });
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        QObject::connect(
            combo, &QComboBox::activated, combo, [sink, id] { sink(id, ControlNotify::kSelEndOk); });
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        QObject::connect(
            edit, &QLineEdit::textEdited, edit, [sink, id] { sink(id, ControlNotify::kEditChange); });
}

void ShowCreateError(const ControlGroup &group, int32_t i) {
    // A control without a text function leaves this place blank. For class "Foo" and text "Apply"
    // the box reads "Create window error:Apply @ERROR CODE:1407", then "Foo" on the next line.
    const QString text = group.texts[std::size_t(i)] ? group.texts[std::size_t(i)]() : QString();
    Forms::MsgBox(QStringLiteral("%1:%2 @ERROR CODE:%3\r\n%4")
                      .arg(QStringLiteral("Create window error"), text)
                      .arg(kErrorUnknownClass)
                      .arg(group.className),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Critical,
                  QStringLiteral("ERROR"));
}

/// Creates control i of the group; false (after the box) when its class cannot make it.
bool CreateControl(ControlGroup &group, int32_t i) {
    const std::size_t k = std::size_t(i);
    const uint32_t ex = group.extendedStyles[k];
    // Entry 0 supplies the default for the group: zero, and here also 0xFFFFFFFF, means "as entry
    // 0". Styles 0x10, 0, 0x20 are thus used as 0x10, 0x10, 0x20, and a control cannot ask for no
    // style when entry 0 has one.
    const uint32_t extendedStyle = (ex == 0 || ex == 0xFFFFFFFF) ? group.extendedStyles[0] : ex;
    const uint32_t style = group.styles[k] == 0 ? group.styles[0] : group.styles[k];
    const ControlFactory factory = ClassTable().value(group.className.toLower());
    // The built-in factories make the control a child of the group's parent, which then deletes
    // it; the group keeps only a plain pointer.
    QWidget *control = factory ? factory(group.parent, style, extendedStyle, group.createParameter) : nullptr;
    if (control == nullptr) {
        ShowCreateError(group, i);
        return false;
    }
    const ControlRect &r = group.rects[k];
    control->setGeometry(r.left, r.top, r.width, r.height);
    control->setProperty("controlId", group.placements[k].id);
    if (group.texts[k])
        SetControlText(control, group.texts[k]());
    if (group.applyFont)
        group.applyFont(control);
    ConnectNotifications(control, group.placements[k].id, group);
    // Comes after geometry, text and font because it may show the control, which then appears
    // complete.
    ApplyGeneralStyle(control, style);
    // Set only on success; the functions below take a null pointer to mean that the control was
    // not made.
    group.windows[k] = control;
    return true;
}

} // namespace

void ApplyEditStyle(QLineEdit *edit, uint32_t style) {
    edit->setReadOnly(style & ControlStyle::kEditReadOnly);
    edit->setAlignment(HorizontalAlignment(style) | Qt::AlignVCenter);
    // Only ever switches the password display on; applying a style without the bit leaves the echo
    // mode as it was.
    if (style & ControlStyle::kEditPassword)
        edit->setEchoMode(QLineEdit::Password);
}

void RegisterControlClass(const QString &name, ControlFactory factory) {
    // Replaces an entry of the same name, built-in classes included. It affects only controls
    // created afterwards.
    ClassTable().insert(name.toLower(), std::move(factory));
}

bool IsControlClassRegistered(const QString &name) {
    return ClassTable().contains(name.toLower());
}

bool SolveControlLayout(std::span<ControlGroup> groups) {
    // A failure is shown to the user but does not stop the caller: the result is true either way.
    if (!SolveControlPositions(groups))
        Forms::MsgBox(QStringLiteral("Calculate window postion error"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Critical,
                      QStringLiteral("ERROR"));
    return true;
}

// A failure ends its own group only, and the following groups are still created. If control 1 of 4
// fails, control 0 stays and 2 and 3 are never tried, so the user sees one box per failed group.
bool CreateControlGroups(std::span<ControlGroup> groups) {
    bool result = true;
    for (ControlGroup &group : groups) {
        for (int32_t i = 0; i < group.count; ++i) {
            if (!CreateControl(group, i)) {
                result = false;
                break;
            }
        }
    }
    return result;
}

bool MoveControlGroups(std::span<ControlGroup> groups) {
    bool result = true;
    for (ControlGroup &group : groups) {
        for (int32_t i = 0; i < group.count; ++i) {
            QWidget *control = group.windows[std::size_t(i)];
            // Creation stops at the first failure, so nothing after a null pointer in this group
            // is left to move; the next group goes on.
            if (control == nullptr) {
                result = false;
                break;
            }
            const ControlRect &r = group.rects[std::size_t(i)];
            control->setGeometry(r.left, r.top, r.width, r.height);
        }
    }
    return result;
}

bool SetControlGroupTexts(std::span<ControlGroup> groups) {
    bool result = true;
    for (ControlGroup &group : groups) {
        for (int32_t i = 0; i < group.count; ++i) {
            // Tested before the pointer, so a missing control without a text does not count as a
            // failure.
            if (!group.texts[std::size_t(i)])
                continue;
            QWidget *control = group.windows[std::size_t(i)];
            if (control == nullptr) {
                result = false;
                break;
            }
            // The text function is called anew each time, so the control gets whatever text it
            // returns now.
            SetControlText(control, group.texts[std::size_t(i)]());
        }
    }
    return result;
}

void SetControlFont(QWidget *control, const QFont &font) {
    // Skipped only when the control has no font of its own and already shows this one by
    // inheritance. Setting it would make the font explicit, and the control would stop following
    // its parent.
    if (control->testAttribute(Qt::WA_SetFont) || control->font() != font)
        control->setFont(font);
}

// Puts the text where each kind of widget displays it; push buttons, check boxes and radio buttons
// share the first branch. A combo box that is not editable falls through to the window title,
// which a child does not display, so its selection stays as it is. In an edit the text replaces
// what the user typed.
void SetControlText(QWidget *control, const QString &text) {
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(control))
        box->setTitle(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->isEditable())
        combo->setEditText(text);
    else
        control->setWindowTitle(text);
}
