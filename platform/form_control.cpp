/*
 * Reads and writes the texts of a form's controls through the Qt objects that play them. Two tests
 * stand before each caption or tool tip: the control's kind decides whether the property exists,
 * then a cast at run time finds the object's class and with it the right accessor. Captions pass
 * through the line break conversions in both directions. Once the object is deleted the pointer
 * held to it is null and the casts yield null, so getters return an empty string and the caption
 * and tool tip setters return false.
 */
#include "platform/form_control.h"

#include "platform/caption_fit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace Forms {

namespace {
constexpr const char *kTagProperty = "Tag";
}

bool hasCaption(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::CheckBox:
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
    case ControlKind::Menu:
        return true;
    default:
        return false;
    }
}

// Lists the kinds without a tool tip, so a kind added to the enum has one unless it is named here;
// hasCaption works the other way round.
bool hasToolTipText(ControlKind kind) {
    switch (kind) {
    case ControlKind::Menu:
    case ControlKind::Timer:
    case ControlKind::Shape:
    case ControlKind::SerialPort:
    case ControlKind::Socket:
        return false;
    default:
        return true;
    }
}

bool hasOwnWindow(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Menu:
    case ControlKind::Timer:
    case ControlKind::Shape:
    case ControlKind::SerialPort:
    case ControlKind::Socket:
        return false;
    default:
        return true;
    }
}

// The tag is a dynamic property of the object, so it lives and dies with it; a null object reads
// as empty.
QString Tag(const QObject *object) {
    return object ? object->property(kTagProperty).toString() : QString();
}

void setTag(QObject *object, const QString &tag) {
    if (object)
        object->setProperty(kTagProperty, tag);
}

QString toQtLineBreaks(const QString &caption) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString toDesignLineBreaks(const QString &text) {
    QString caption = text;
    // Existing CR LF pairs become LF first, otherwise the second step would turn "A\r\nB" into
    // "A\r\r\nB". Mixed input such as "A\r\nB\nC" thus ends as "A\r\nB\r\nC".
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caption.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return caption;
}

Control::Control(QObject *object, const QString &name, int index, ControlKind kind)
    : m_object(object), m_name(name), m_index(index), m_kind(kind) {}

QWidget *Control::widget() const {
    return qobject_cast<QWidget *>(m_object.data());
}

QString Control::Caption() const {
    if (!hasCaption())
        return {};
    QObject *object = m_object.data();
    // Comes before the class checks, whose accessors would give the shortened text on display.
    if (auto *w = qobject_cast<QWidget *>(object); w && !WholeText(w).isNull())
        return toDesignLineBreaks(WholeText(w)); // shown elided: the text it was given
    if (auto *label = qobject_cast<QLabel *>(object))
        return toDesignLineBreaks(label->text());
    if (auto *frame = qobject_cast<QGroupBox *>(object))
        return toDesignLineBreaks(frame->title());
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return toDesignLineBreaks(button->text());
    if (auto *action = qobject_cast<QAction *>(object))
        return toDesignLineBreaks(action->text());
    return {};
}

bool Control::setCaption(const QString &caption) {
    if (!hasCaption())
        return false;
    const QString text = toQtLineBreaks(caption);
    QObject *object = m_object.data();
    // Caption() prefers a whole text over the displayed one, so one left from the previous caption
    // would hide the new text.
    if (auto *w = qobject_cast<QWidget *>(object))
        ForgetElision(w);
    if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(text);
    else if (auto *frame = qobject_cast<QGroupBox *>(object))
        frame->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(text);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setText(text);
    else
        return false;
    return true;
}

QString Control::ToolTipText() const {
    QWidget *w = widget();
    return hasToolTipText() && w ? OwnToolTip(w) : QString();
}

bool Control::setToolTipText(const QString &text) {
    QWidget *w = widget();
    if (!hasToolTipText() || !w)
        return false;
    SetOwnToolTip(w, text);
    return true;
}

} // namespace Forms
