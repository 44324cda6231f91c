#include "platform/image_formats.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QThreadPool>

namespace ImageFormats {

void StartLoading() {
    if (!QCoreApplication::instance())
        return;
    // The worker runs in the global thread pool, which the application object waits for when it
    // goes.  Asking for the format of data without a name makes the reader probe every plug-in.
    QThreadPool::globalInstance()->tryStart([] {
        QByteArray header("\x89PNG\r\n\x1a\n", 8);
        QBuffer data(&header);
        data.open(QIODevice::ReadOnly);
        QImageReader::imageFormat(&data);
    });
}

} // namespace ImageFormats
