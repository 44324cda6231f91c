#include "switcher/atomic_file.h"

#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcAtomicFile, "veltaro.switcher.files")

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    // flush() before commit(): a write error that only shows when the buffer is flushed at commit
    // is not reported by commit() (the file would be renamed over the old one cut short).
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        qCWarning(lcAtomicFile) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}
