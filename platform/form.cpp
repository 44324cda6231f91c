#include "platform/form.h"

#include "platform/button_keys.h"
#include "platform/caption_fit.h"
#include "platform/designed_fonts.h"
#include "platform/first_drawn.h"
#include "platform/screen_fit.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace Forms {

namespace {

constexpr const char *kEnabledAtLoad = "Forms.enabledAtLoad";

QList<QPointer<Form>> &loadedList() {
    static QList<QPointer<Form>> forms;
    return forms;
}

void forget(Form *form) {
    loadedList().removeIf([form](const QPointer<Form> &f) { return f.isNull() || f == form; });
}

} // namespace

Form::Form(const QString &name, QWidget *owner) : QDialog(owner) {
    setObjectName(name);
    setFont(DefaultFormFont());
    PassKeysOverUnchosenButtons(); // Return and Space press only a button the user chose
}

Form::~Form() {
    forget(this);
}

QString Form::Caption() const {
    return toDesignLineBreaks(windowTitle());
}

void Form::setCaption(const QString &caption) {
    setWindowTitle(toQtLineBreaks(caption));
}

std::vector<Control> Form::Controls() const {
    std::vector<Control> live;
    live.reserve(m_controls.size());
    std::copy_if(m_controls.begin(), m_controls.end(), std::back_inserter(live), [](const Control &c) {
        return c.object() != nullptr;
    });
    return live;
}

std::optional<Control> Form::findControl(const QString &name, int index) const {
    for (const Control &control : m_controls) {
        if (control.object() && control.Name() == name && control.Index() == index)
            return control;
    }
    return std::nullopt;
}

void Form::Load() {
    if (m_loaded)
        return;
    m_loaded = true;
    loadedList().append(this);
    startTimersAtLoad();
    Form_Load();
    if (!m_loaded)
        return;
    // The Load event has set the texts (a language file's among them): each gets the room it needs.
    FitCaptions(this);
    emit loaded();
}

void Form::Show() {
    holdTicksUntilDrawn();
    Load();
    if (!m_loaded)
        return;
    if (!isVisible()) {
        setWindowModality(Qt::NonModal);
        fitForShow();
    }
    show();
}

void Form::ShowModal() {
    holdTicksUntilDrawn();
    Load();
    if (!m_loaded)
        return;
    if (isVisible()) {
        // Already on screen (modal or not): the forms runtime refuses a second modal show.
        activateWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    fitForShow();
    exec();
}

bool Form::Unload() {
    if (!m_loaded)
        return true;
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    m_loaded = false;
    forget(this);
    stopTimers();
    hide(); // also ends ShowModal's wait
    UndoScreenFit(this);
    emit unloaded();
    return true;
}

void Form::MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos) {
    Q_UNUSED(MouseKeys)
    Q_UNUSED(Rotation)
    Q_UNUSED(Xpos)
    Q_UNUSED(Ypos)
}

QList<Form *> Form::LoadedForms() {
    QList<Form *> forms;
    for (const QPointer<Form> &form : loadedList()) {
        if (form)
            forms.append(form.data());
    }
    return forms;
}

void Form::setBorderStyle(BorderStyle style) {
    if (style == BorderStyle::Sizable) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(size());
    }
}

void Form::setClientSize(int widthTwips, int heightTwips) {
    SetDesignedClientSize(this, QSize(toPixels(widthTwips), toPixels(heightTwips)));
}

QWidget *Form::clientArea() {
    return ClientArea(this);
}

void Form::fitForShow() {
    // Every text gets its room on the designed form; then the window takes what its screen has.
    UndoScreenFit(this);
    FitCaptions(this);
    FitToScreen(this);
}

QTimer *Form::addTimer(const QString &name, int intervalMs, bool enabledAtLoad, int index) {
    auto *timer = new QTimer(this);
    timer->setInterval(intervalMs);
    timer->setProperty(kEnabledAtLoad, enabledAtLoad);
    return adopt(ControlKind::Timer, name, timer, index);
}

QMenu *Form::addPopupMenu(const QString &name, const QString &caption) {
    auto *menu = new QMenu(toQtLineBreaks(caption), this);
    registerControl(menu->menuAction(), name, kNoIndex, ControlKind::Menu);
    return menu;
}

QAction *Form::addMenuItem(QMenu *menu, const QString &name, const QString &caption, int index) {
    // A caption of "-" makes a separator: a line without text (a style draws a separator's text).
    QAction *action =
        caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(toQtLineBreaks(caption));
    return adopt(ControlKind::Menu, name, action, index);
}

void Form::setDefaultButton(QPushButton *button) {
    button->setDefault(true);
}

void Form::setCancelButton(QPushButton *button) {
    m_cancelButton = button;
}

bool Form::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (m_loaded && !std::exchange(m_activatedByShow, false))
            Form_Activate();
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        m_activatedByShow = false;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void Form::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Shown, the window may know its frame: it fits its screen with that.
    if (!event->spontaneous())
        FitToScreen(this);
    if (m_loaded && !event->spontaneous() && !isActiveWindow()) {
        m_activatedByShow = true;
        Form_Activate();
    }
}

void Form::closeEvent(QCloseEvent *event) {
    if (Unload())
        event->accept();
    else
        event->ignore();
}

void Form::reject() {
    // Escape: a form presses the cancel button, if the form has one, and does nothing else.
    if (m_cancelButton && m_cancelButton->isVisible() && m_cancelButton->isEnabled())
        m_cancelButton->click();
}

void Form::registerControl(QObject *object, const QString &name, int index, ControlKind kind) {
    object->setObjectName(name);
    // A dialog makes the first button that takes the keyboard its default for good: Enter in any
    // list or text box would press it, and it would be drawn as the default.  A form's only default
    // is the one it sets; Enter on a button the user chose presses that one (button_keys.h).
    if (auto *button = qobject_cast<QPushButton *>(object))
        button->setAutoDefault(false);
    m_controls.emplace_back(object, name, index, kind);
}

void Form::startTimersAtLoad() {
    for (const Control &control : Controls()) {
        auto *timer = qobject_cast<QTimer *>(control.object());
        if (timer && timer->property(kEnabledAtLoad).toBool())
            timer->start();
    }
}

void Form::holdTicksUntilDrawn() {
    // The window comes first: a timer that starts with the form (a poll that opens a link, say)
    // ticks only once the form has been drawn.
    if (m_drawnOnce || isVisible())
        return;
    m_drawnOnce = true;
    QList<QTimer *> timers;
    for (const Control &control : Controls()) {
        if (auto *timer = qobject_cast<QTimer *>(control.object()))
            timers.append(timer);
    }
    HoldTicksUntilFirstDrawn(this, timers);
}

void Form::stopTimers() {
    for (const Control &control : Controls()) {
        if (auto *timer = qobject_cast<QTimer *>(control.object()))
            timer->stop();
    }
}

} // namespace Forms
