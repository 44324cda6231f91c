/*
 * Collects Qt's messages in one list shared by the process, since a message handler is a plain
 * function pointer and cannot carry an object. The constructor empties the list before installing
 * the handler; the destructor puts the previous handler back.
 */
#include "testkit/log_capture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

namespace {

QStringList &sink() {
    static QStringList lines;
    return lines;
}

// Messages can come from several threads, so the handler, the clearing and text() all hold this
// lock.
QMutex &sinkMutex() {
    static QMutex mutex;
    return mutex;
}

} // namespace

LogCapture::LogCapture() {
    {
        QMutexLocker lock(&sinkMutex());
        sink().clear();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("veltaro.*.debug=true"));
    m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        QMutexLocker lock(&sinkMutex());
        sink() << text;
    });
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules(QString());
}

QString LogCapture::text() const {
    QMutexLocker lock(&sinkMutex());
    return sink().join(u'\n');
}
