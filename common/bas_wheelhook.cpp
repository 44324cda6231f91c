/*
 * Turns wheel events of the application into MouseWheel calls on hooked forms. Hook and Unhook add
 * and remove a form in the map of one shared event filter; the filter finds the form from the
 * window of the widget under the event, adds the movement to what that form has pending and calls
 * MouseWheel for each full notch. The remainder waits in the map for the next event. The free
 * functions at the end are helpers for a form's own MouseWheel code.
 */
#include "common/bas_wheelhook.h"

#include "platform/application_filter.h"
#include "platform/form.h"
#include "platform/grid.h"
#include "platform/picture_box.h"

#include <QHash>
#include <QPointer>
#include <QWheelEvent>

namespace basWHEELHOOK {

namespace {

qint32 mouseKeysOf(const QWheelEvent *event) {
    qint32 keys = 0;
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (buttons & Qt::LeftButton)
        keys |= kMouseKeyLeftButton;
    if (buttons & Qt::RightButton)
        keys |= kMouseKeyRightButton;
    if (buttons & Qt::MiddleButton)
        keys |= kMouseKeyMiddleButton;
    if (modifiers & Qt::ShiftModifier)
        keys |= kMouseKeyShift;
    if (modifiers & Qt::ControlModifier)
        keys |= kMouseKeyControl;
    return keys;
}

// Watches the wheel events of the whole application and takes those over a hooked form.
class WheelFilter : public QObject {
  public:
    void hook(Forms::Form *form) {
        // A form already in the map gets no second connection. The connection drops a destroyed
        // form, so that no dangling pointer stays behind as a key.
        if (!m_pending.contains(form))
            connect(form, &QObject::destroyed, this, [this, form] { m_pending.remove(form); });
        // Hooking again sets the pending movement back to 0.
        m_pending.insert(form, 0);
    }
    void unhook(Forms::Form *form) { m_pending.remove(form); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The widget test must come before the cast to QWidget below, since an application-wide
        // filter also sees objects that are not widgets.
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto *form = qobject_cast<Forms::Form *>(static_cast<QWidget *>(watched)->window());
        if (!form || !m_pending.contains(form))
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int dy = wheel->angleDelta().y();
        if (dy == 0)
            return false;
        deliver(form, wheel, dy);
        // The event is consumed even when it completes no notch or the pointer is outside the
        // form's window.
        return true;
    }

  private:
    void deliver(Forms::Form *form, const QWheelEvent *wheel, int dy) {
        // With 80 pending, a movement of 100 makes 180: one notch of 120 is delivered and 60
        // stays. A movement of -300 from 0 gives two notches of -120 and leaves -60.
        qint64 pending = m_pending.value(form) + dy;
        const QPoint pos = wheel->globalPosition().toPoint();
        const qint32 keys = mouseKeysOf(wheel);
        // MouseWheel runs the form's own code, which may delete the form; the guarded pointer then
        // turns null and ends the loop.
        QPointer<Forms::Form> alive(form);
        while (alive && qAbs(pending) >= kWheelDelta) {
            const qint32 notch = pending > 0 ? kWheelDelta : -kWheelDelta;
            // Taken off before the pointer test, so a notch outside the window is dropped and not
            // saved for later.
            pending -= notch;
            if (IsPointInWindow(form, pos.x(), pos.y()))
                form->MouseWheel(keys, notch, pos.x(), pos.y());
        }
        // The form may have unhooked itself during MouseWheel. Writing through the index operator
        // without this test would insert it again and so hook it.
        if (alive && m_pending.contains(form))
            m_pending[form] = pending;
    }

    QHash<Forms::Form *, qint64> m_pending; // hooked forms and their movement short of a notch
};

WheelFilter *filter() {
    return Forms::ApplicationFilter<WheelFilter>();
}

} // namespace

void Hook(Forms::Form *form) {
    if (form)
        filter()->hook(form);
}

void Unhook(Forms::Form *form) {
    if (form)
        filter()->unhook(form);
}

bool IsPointInWindow(const QWidget *window, qint32 x, qint32 y) {
    if (!window)
        return false;
    const QRect rect = window->isWindow() ? window->frameGeometry()
                                          : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    // Edges included: the right and bottom edges lie one past the last pixel.
    return x >= rect.left() && x <= rect.left() + rect.width() && y >= rect.top() &&
           y <= rect.top() + rect.height();
}

Forms::Form *FindFormByHwnd(const QWidget *window) {
    for (Forms::Form *form : Forms::Form::LoadedForms()) {
        if (form == window)
            return form;
    }
    return nullptr;
}

void ScrollGridRow(Forms::Grid *grid, qint32 MouseKeys, qint32 Rotation, qint32 Xpos, qint32 Ypos) {
    Q_UNUSED(MouseKeys)
    Q_UNUSED(Xpos)
    Q_UNUSED(Ypos)
    if (!grid)
        return;
    // One shown row: hidden rows are passed over (the grid brings the shown row after a hidden one
    // to the top).
    if (Rotation > 0) {
        // With TopRow 5 and rows 4 and 3 of height 0, the search ends at row 2. It stops at row 1
        // even if that row is hidden.
        int row = grid->TopRow() - 1;
        while (row > 1 && grid->RowHeight(row) == 0)
            --row;
        grid->setTopRow(qMax(row, 1));
    } else {
        grid->setTopRow(qMin(grid->TopRow() + 1, grid->Rows() - 1));
    }
}

void PrintWheelInfo(Forms::PictureBox *picture, qint32 MouseKeys, qint32 Rotation, qint32 Xpos, qint32 Ypos) {
    Q_UNUSED(MouseKeys)
    Q_UNUSED(Xpos)
    Q_UNUSED(Ypos)
    if (!picture)
        return;
    picture->Cls();
    picture->Print(Rotation < 0 ? QStringLiteral("MouseWheel Down") : QStringLiteral("MouseWheel Up"));
}

} // namespace basWHEELHOOK
