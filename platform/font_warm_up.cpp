#include "platform/font_warm_up.h"

#include "platform/designed_fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QThreadPool>

namespace Forms {

void StartFontWarmUp(const QStringList &faces) {
    if (!QCoreApplication::instance())
        return;
    QStringList families;
    for (const QString &face : faces)
        families.append(InstalledFamily(face));
    families.removeDuplicates();
    // The worker runs in the global thread pool, which the application object waits for when it
    // goes.  It touches fonts only through the database's own functions, which take its lock.
    QThreadPool::globalInstance()->tryStart([families] {
        QFontDatabase::families();
        for (const QString &family : families)
            QFontDatabase::styles(family);
    });
}

} // namespace Forms
