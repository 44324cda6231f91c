#pragma once
// The settings files a program found but could not read whole: too large, not a regular file,
// unreadable for its owner ...  The program leaves each of them as it is for the rest of the run,
// so that a save never puts defaults in place of settings it could not read, and tells the user
// once per file.  A file that is simply missing is no such file: the first save makes it.
#include "platform/file_failure.h"

#include <QList>
#include <QString>
#include <QStringList>

class UnreadFiles {
  public:
    /// After a failed read of path through the file layer, its error still unchanged: notes the
    /// path with the failure, unless the file or its folder is missing.  True when noted.
    bool noteFailedRead(const QString &path);

    /// Whether a save is to leave the file alone.
    bool contains(const QString &path) const { return m_paths.contains(path); }

    /// The files noted since the last call, for a message (fileFailureLines): each file is told
    /// once.
    QList<FileFailure> takeUntold();

  private:
    QStringList m_paths;
    QList<FileFailure> m_untold;
};
