#pragma once
// Why the file layer could not read or write a file, in parts, so that a program tells its user in
// the language of its interface: what the layer found itself (a folder it could not make, a file
// that is read-only, a named pipe where a file should be, a file too large) is the program's to
// word; the system's own reason ("Permission denied") stays as the system words it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace FileLayer {

/// What the file layer itself found, beside the system's error.
enum class Refusal : quint8 {
    None,          ///< the system refused, for its own reason
    FolderNotMade, ///< a folder on the way could not be made, for the system's reason
    ReadOnly,      ///< a file its owner may not write, which is never replaced
    Folder,        ///< a folder where a regular file is wanted
    NamedPipe,     ///< a named pipe where a regular file is wanted
    Socket,        ///< a socket where a regular file is wanted
    Device,        ///< a device where a regular file is wanted
    SpecialFile,   ///< another special file where a regular file is wanted
    TooLarge,      ///< larger than a file read whole may be
};

/// One failure of the file layer.
struct Failure {
    qint32 code = 0; ///< the Win32 error code; 0 for none
    Refusal refusal = Refusal::None;
    QString systemReason; ///< the system's own words (None, FolderNotMade), else empty
    QString folder;       ///< FolderNotMade: the folder that could not be made
    qint64 limitMiB = 0;  ///< TooLarge: the largest file read whole

    bool operator==(const Failure &) const = default;
};

/// A program's words for what the file layer found itself, in the language of its interface.  The
/// defaults are the English of the log.
struct FailureWords {
    /// %1 the folder that could not be made, %2 the system's reason.
    QString folderNotMade = QStringLiteral("could not make the folder %1: %2");
    QString readOnly = QStringLiteral("read-only");
    QString folder = QStringLiteral("a folder, not a regular file");
    QString namedPipe = QStringLiteral("a named pipe, not a regular file");
    QString socket = QStringLiteral("a socket, not a regular file");
    QString device = QStringLiteral("a device, not a regular file");
    QString specialFile = QStringLiteral("a special file, not a regular file");
    /// %1 the largest size read whole, in MiB.
    QString tooLarge = QStringLiteral("larger than %1 MiB");
};

/// The reason of the failure: the system's words, or what the layer found in the words given.
QString reasonIn(const Failure &failure, const FailureWords &words = {});

} // namespace FileLayer

/// A file the program could not read or write, and why.
struct FileFailure {
    QString path;
    FileLayer::Failure failure;

    bool operator==(const FileFailure &) const = default;
};

/// The file with the file layer's last failure of this thread.
FileFailure lastFileFailure(const QString &path);

/// The lines of a box telling which files could not be read or written and why, "<path>: <reason>",
/// the reasons in the program's words.  Files that failed for one and the same reason share a line
/// ("<path>, <path>: <reason>"), so that a folder that could not be made is told once.
QStringList fileFailureLines(const QList<FileFailure> &failures, const FileLayer::FailureWords &words);
