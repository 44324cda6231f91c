#pragma once
// Files and folders with the behaviour and the error codes of the Windows file functions the
// programs were designed on: every failure leaves a Win32 error code (2 file not found, 3 path
// not found, 5 access denied, 80 file exists, 112 disk full, 183 already exists ...) that
// lastError() returns, as GetLastError does.  Attributes are synthesised from the file type.
// Paths use "/".  Every function may be called from any thread.
#include "platform/file_failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <functional>

namespace FileLayer {

// Win32 error codes this layer produces.
inline constexpr qint32 kErrorFileNotFound = 2;
inline constexpr qint32 kErrorPathNotFound = 3;
inline constexpr qint32 kErrorTooManyOpenFiles = 4;
inline constexpr qint32 kErrorAccessDenied = 5;
inline constexpr qint32 kErrorInvalidHandle = 6;
inline constexpr qint32 kErrorNotEnoughMemory = 8;
inline constexpr qint32 kErrorNotSameDevice = 17;
inline constexpr qint32 kErrorNoMoreFiles = 18;
inline constexpr qint32 kErrorWriteProtect = 19;
inline constexpr qint32 kErrorGenFailure = 31;
inline constexpr qint32 kErrorSharingViolation = 32;
inline constexpr qint32 kErrorFileExists = 80;
inline constexpr qint32 kErrorInvalidParameter = 87;
inline constexpr qint32 kErrorDiskFull = 112;
inline constexpr qint32 kErrorDirNotEmpty = 145;
inline constexpr qint32 kErrorAlreadyExists = 183;
inline constexpr qint32 kErrorFilenameTooLong = 206;
inline constexpr qint32 kErrorFileTooLarge = 223;
inline constexpr qint32 kErrorDirectory = 267;
inline constexpr qint32 kErrorIoDevice = 1117;
inline constexpr qint32 kErrorCantResolveFilename = 1921;

// Attribute bits; an existing entry never has attributes 0.
inline constexpr quint32 kAttrReadOnly = 0x01;      // a file without any write permission bit
inline constexpr quint32 kAttrDirectory = 0x10;     // a folder, or a symbolic link to one
inline constexpr quint32 kAttrNormal = 0x80;        // a file with no other attribute
inline constexpr quint32 kAttrReparsePoint = 0x400; // a symbolic link

/// The largest file read whole: settings, language, layout, scenario and OSD files are far
/// smaller; a bigger one is refused (223) rather than read into memory.
inline constexpr qint64 kMaxReadBytes = 16 * 1024 * 1024;

/// Who may read a file written by createForReplace.
enum class Privacy {
    Shared,    // a new file gets the umask's permissions, a replaced one keeps its own
    OwnerOnly, // for files that hold a secret: 0600, or the old file's mode where that is stricter
};

/// A file handle: positive when open, 0 for none, -1 for a failed open.
using Handle = qint32;
inline constexpr Handle kInvalidHandle = -1;

/// One entry of a folder search.  Times are file times: 100-ns ticks since 1601-01-01 UTC.
struct FindData {
    quint32 attributes = 0;
    qint64 creationTime = 0;
    qint64 lastAccessTime = 0;
    qint64 lastWriteTime = 0;
    quint64 size = 0; // of a symbolic link: of its target; of a folder: 0
    QString fileName;
    QString alternateName; // the short (8.3) name, which this file system does not have
};

/// Error code left by the last failing call of this thread (0 after a success).
qint32 lastError();

/// Why the last failing call of this thread failed, in English words for the log: the system's
/// own reason ("Permission denied", "Too many levels of symbolic links") or what was refused ("a
/// named pipe, not a regular file", "larger than 16 MiB").  Empty after a success.
QString lastErrorReason();

/// The last failure of this thread in parts, for a program to word what the layer refused in the
/// language of its interface (reasonIn).  No code and no reason after a success.
Failure lastFailure();

/// The Win32 error code for an errno value (0 for 0).
qint32 errorFromErrno(int error);

/// The attributes of the entry at the path; false when there is none.
bool getAttributes(const QString &path, quint32 &attributes);

/// Creates one folder (its parent must exist).
bool createDirectory(const QString &path);

/// Creates the folder and every missing folder above it, each new one its owner's alone (0700),
/// as a per-user folder is made; folders already there (or symbolic links to them) stay as they
/// are.  Whether a folder takes a new one is the system's answer to making it.  On failure the code
/// is that of the folder that could not be made, and the failure (Refusal::FolderNotMade) names it
/// with the system's reason.
bool createDirectories(const QString &path);

/// Removes an empty folder; a symbolic link to a folder is removed as a link.
bool removeDirectory(const QString &path);

/// Removes a file or a symbolic link; a folder gives 5.
bool deleteFile(const QString &path);

/// Opens an existing regular file for reading (shared) without ever blocking: a folder, a named
/// pipe, a device or a socket gives 5, and so does a file its owner may not read (whoever runs
/// the program).  -1 on failure.
Handle openForRead(const QString &path);

/// Reads the rest of an open file into bytes; fails with 223 (bytes empty) when more than limit
/// bytes are left.
bool readRest(Handle handle, QByteArray &bytes, qint64 limit = kMaxReadBytes);

/// Reads a whole regular file (openForRead, readRest, close); false with the code and the reason.
bool readWholeFile(const QString &path, QByteArray &bytes, qint64 limit = kMaxReadBytes);

/// How many bytes readWholeFileInPieces reads at a time: few enough to stay in the processor's
/// cache while they are parsed, enough to keep the number of system calls small.
inline constexpr qsizetype kReadPieceBytes = 1024 * 1024;

/// Takes one piece of a file and how many bytes the file's size promises after it.
using PieceHandler = std::function<void(QByteArrayView piece, qsizetype still)>;

/// Reads a whole regular file as readWholeFile does, handing it to take a piece at a time (so a
/// large file is never held whole); false with the code and the reason, after which the pieces
/// taken so far are to be dropped.
bool readWholeFileInPieces(const QString &path, const PieceHandler &take, qint64 limit = kMaxReadBytes);

/// Replaces the file with the bytes (createForReplace, write, flushAndClose): the old file stays
/// whole when anything fails.
bool writeWholeFile(const QString &path, QByteArrayView bytes, Privacy privacy = Privacy::Shared);

/// Opens a file for writing that replaces the path when it is closed: the bytes go to a new
/// temporary file in the same folder, renamed over the path by flushAndClose, so the old file
/// stays whole until then (and for good when a write or the close fails).  A symbolic link
/// stays and its target is replaced.  -1 on failure: 5 for a folder, a file its owner may not
/// write (whoever runs the program) or anything but a plain file at the path (a device is never
/// replaced), 3 when the folder is missing.
Handle createForReplace(const QString &path, Privacy privacy = Privacy::Shared);

/// Removes from the folder what replacing writes of the named files left behind when their program
/// was killed during a save: regular files of this user named as createForReplace names its
/// temporary files (".", the file's name, ".", a base-36 number, ".tmp") for a file name matching
/// one of the wildcard patterns, that no replacing handle holds open, in this process or any
/// other.  Everything else in the folder stays.  How many were removed.
int removeStaleTemporaries(const QString &folder, const QStringList &fileNames = {QStringLiteral("*")});

/// Reads up to count bytes; done = 0 at the end of the file.
bool readFile(Handle handle, char *buffer, qint64 count, qint64 &done);

/// Writes count bytes; done tells how many reached the file.
bool writeFile(Handle handle, const char *data, qint64 count, qint64 &done);

/// Flushes and closes the handle; a replacing handle is renamed over its path now, unless one
/// of its writes failed (that error is reported again and the temporary file removed).
bool flushAndClose(Handle handle);

/// Copies a file with its permissions and last write time; with failIfExists an existing
/// destination gives 80 and stays as it is.  The destination is replaced as a whole.
bool copyFile(const QString &from, const QString &to, bool failIfExists);

/// Starts a search for the entries matching the last part of the pattern (wildcards * and ?,
/// case ignored, "*.*" matching every name) in the folder the pattern names, "." and ".."
/// included, sorted by name.  Returns the search (0 on failure: 2 when nothing matches, 3 when
/// the folder is missing) and fills data with the first entry.
qint32 findFirst(const QString &pattern, FindData &data);

/// The next entry of the search; false with 18 when there are no more.
bool findNext(qint32 search, FindData &data);

/// Ends a search.
bool findClose(qint32 search);

/// Whether the name matches the wildcard pattern, as findFirst matches.
bool wildcardMatch(QStringView pattern, QStringView name);

/// Whether the path is the folder itself or lies below it, symbolic links resolved.
bool isSameOrInside(const QString &path, const QString &folder);

} // namespace FileLayer
