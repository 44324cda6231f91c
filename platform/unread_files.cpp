#include "platform/unread_files.h"

#include "platform/file_layer.h"

#include <utility>

bool UnreadFiles::noteFailedRead(const QString &path) {
    const qint32 error = FileLayer::lastError();
    if (path.isEmpty() || error == 0 || error == FileLayer::kErrorFileNotFound ||
        error == FileLayer::kErrorPathNotFound)
        return false;
    if (!m_paths.contains(path)) {
        m_paths.append(path);
        m_untold.append(lastFileFailure(path));
    }
    return true;
}

QList<FileFailure> UnreadFiles::takeUntold() {
    return std::exchange(m_untold, {});
}
