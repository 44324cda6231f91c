#pragma once
// One event filter of a kind over the whole application: every event of every object passes it
// first (wheel_guard.h, button_keys.h, chosen_controls.h).
//
// User-interface thread only.
#include <QApplication>
#include <QPointer>

namespace Forms {

/// The application's filter of class F, made and installed the first time it is asked for; null
/// without a widget application (a core application has no controls to watch).
template <class F> F *ApplicationFilter() {
    static QPointer<F> filter;
    if (!filter && qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr) {
        filter = new F;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

} // namespace Forms
