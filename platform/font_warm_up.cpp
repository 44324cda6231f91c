#include "platform/font_warm_up.h"

#include "platform/designed_fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <future>

namespace Forms {

namespace {

/// The font configuration reading started before the application object, if any.
std::future<void>& fontConfigReading()
{
    static std::future<void> reading;
    return reading;
}

} // namespace

void StartFontConfigReading()
{
    std::future<void>& reading = fontConfigReading();
    if (!reading.valid())
        reading = std::async(std::launch::async, [] { FcInit(); });
}

void StartFontWarmUp(const QStringList& faces)
{
    if (!QCoreApplication::instance())
        return;
    // Fontconfig makes its configuration once, but two threads that ask before it is made both read
    // it; so nothing here asks before the reading started at the program's start is done.  Qt's
    // database takes that configuration as it finds it.
    std::future<void>& reading = fontConfigReading();
    if (reading.valid())
        reading.get();
    QStringList families;
    for (const QString& face : faces)
        families.append(InstalledFamily(face));
    families.removeDuplicates();
    // The worker runs in the global thread pool, which the application object waits for when it
    // goes.  It touches fonts only through the database's own functions, which take its lock.
    QThreadPool::globalInstance()->tryStart([families] {
        QFontDatabase::families();
        for (const QString& family : families)
            QFontDatabase::styles(family);
    });
}

} // namespace Forms
