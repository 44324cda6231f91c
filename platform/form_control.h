#pragma once
// One entry of a form's controls collection: the Qt object that plays the control, with the
// control's own name, its index in a control array (or none), its kind, and the three texts that the
// language files change: Caption, ToolTipText and Tag.
//
// Which of those properties exist depends on the kind, as in a forms runtime: a timer
// has no caption and no tool tip, a text box has no caption, a menu item has no tool tip.  Setting
// a property the kind lacks changes nothing and returns false, so that code walking all controls
// (the language module) simply goes on with the next property.
//
// Captions are held with CR LF line breaks, as the forms write them; the accessors convert to and
// from Qt's "\n", so a caption read back equals the caption set.  Tool tips and tags are stored as
// they are given.
#include <QPointer>
#include <QString>

class QObject;
class QWidget;

namespace Forms {

/// Index of a control that is not a member of a control array.
inline constexpr int kNoIndex = -1;

/// The control kinds of the forms, with the Qt class each is played by.
enum class ControlKind {
    Label,         ///< QLabel
    Frame,         ///< QGroupBox (its title is the caption)
    CheckBox,      ///< QCheckBox
    CommandButton, ///< QPushButton
    OptionButton,  ///< QRadioButton
    Image,         ///< QLabel showing a picture (no caption, no window of its own)
    PictureBox,    ///< Forms::PictureBox
    ComboBox,      ///< QComboBox
    ListBox,       ///< QListWidget
    TextBox,       ///< QLineEdit, QPlainTextEdit or QTextEdit (Text, not Caption)
    Menu,          ///< QAction of a QMenu (caption "-" is a separator)
    Timer,         ///< QTimer
    ScrollBar,     ///< QScrollBar
    Grid,          ///< Forms::Grid
    Shape,         ///< QFrame used as a drawn rectangle (no tool tip, no window of its own)
    SerialPort,    ///< the serial link object sitting on a form (invisible)
    Socket,        ///< the socket object sitting on a form (invisible)
    Other,         ///< any other widget (sliders, progress bars, tab bars ...): tool tip and tag only
};

bool hasCaption(ControlKind kind);
bool hasToolTipText(ControlKind kind);
/// Whether controls of this kind are windows of their own (labels, images, shapes, menus and
/// timers are not: the pointer "over a label" is over the label's container).
bool hasOwnWindow(ControlKind kind);

/// Tag of any object: a free text kept on the object itself (empty when never set).
QString Tag(const QObject *object);
void setTag(QObject *object, const QString &tag);

/// Caption text conversions: the forms' CR LF <-> Qt's "\n".
QString toQtLineBreaks(const QString &caption);
QString toDesignLineBreaks(const QString &text);

class Control {
  public:
    Control(QObject *object, const QString &name, int index, ControlKind kind);

    const QString &Name() const { return m_name; }
    /// Index in its control array, or kNoIndex.
    int Index() const { return m_index; }
    bool isArrayMember() const { return m_index != kNoIndex; }
    ControlKind Kind() const { return m_kind; }

    /// The Qt object; null once it has been deleted.
    QObject *object() const { return m_object.data(); }
    /// The widget, or null for controls that are not widgets (timers, menu items, links).
    QWidget *widget() const;
    bool hasOwnWindow() const { return Forms::hasOwnWindow(m_kind); }

    bool hasCaption() const { return Forms::hasCaption(m_kind); }
    QString Caption() const;
    bool setCaption(const QString &caption);

    bool hasToolTipText() const { return Forms::hasToolTipText(m_kind); }
    QString ToolTipText() const;
    bool setToolTipText(const QString &text);

    QString Tag() const { return Forms::Tag(object()); }
    void setTag(const QString &tag) { Forms::setTag(object(), tag); }

  private:
    QPointer<QObject> m_object;
    QString m_name;
    int m_index;
    ControlKind m_kind;
};

} // namespace Forms
