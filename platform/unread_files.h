#pragma once
// The settings files a program found but could not read whole: too large, not a regular file,
// unreadable for its owner ...  The program leaves each of them as it is for the rest of the run,
// so that a save never puts defaults in place of settings it could not read, and tells the user
// once per file.  A file that is simply missing is no such file: the first save makes it.
#include <QString>
#include <QStringList>

class UnreadFiles {
  public:
    /// After a failed read of path through the file layer, its error still unchanged: notes the
    /// path with the reason, unless the file or its folder is missing.  True when noted.
    bool noteFailedRead(const QString &path);

    /// Whether a save is to leave the file alone.
    bool contains(const QString &path) const { return m_paths.contains(path); }

    /// The files noted since the last call, one "<path>: <reason>" line each, for a message:
    /// each file is told once.
    QStringList takeUntold();

  private:
    QStringList m_paths;
    QStringList m_untold;
};

/// "<path>: <reason>" of the file layer's last failure, the line that tells the user which file
/// could not be read or written and why.
QString fileFailureLine(const QString &path);
