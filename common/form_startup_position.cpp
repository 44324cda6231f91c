#include "common/form_startup_position.h"

#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace FormStartupPosition {

VirtualScreen &state() {
    static VirtualScreen screen;
    return screen;
}

void ReadVirtualScreen() {
    QRect all;
    for (const QScreen *screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    if (all.isEmpty())
        return;
    state() = {all.x(), all.y(), all.width(), all.height()};
}

void PlaceForm(QWidget *form, const QWidget *reference, qint32 &Left, qint32 &Top) {
    Q_UNUSED(reference)
    const qint32 width = Forms::Width(form);
    const qint32 height = Forms::Height(form);

    ReadVirtualScreen();
    const VirtualScreen &vs = state();
    const qint32 screenLeft = Forms::toTwips(vs.left);
    const qint32 screenTop = Forms::toTwips(vs.top);
    const qint32 screenRight = Forms::toTwips(vs.left + vs.width);
    const qint32 screenBottom = Forms::toTwips(vs.top + vs.height);

    // Right and bottom first, then left and top: a window larger than the virtual screen ends
    // at its left or top edge.  (Sums in 64 bits: a saved position may hold any Long.)
    if (qint64(Left) + width > screenRight)
        Left = screenRight - width;
    if (qint64(Top) + height > screenBottom)
        Top = screenBottom - height;
    Left = qMax(Left, screenLeft);
    Top = qMax(Top, screenTop);
    Forms::Move(form, Left, Top);
}

} // namespace FormStartupPosition
