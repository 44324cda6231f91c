#pragma once
// File and folder wrappers of both programs: existence tests, folder creation and removal, raw
// handles for reading and writing bytes, and a one-at-a-time folder search whose current entry
// stays in module state.
//
// Error codes: an operation returns 0 on success, else the Win32 error code of the failure
// (2 file not found, 3 path not found, 5 access denied, 80 file exists, 112 disk full, 183
// already exists ...), or 2^29 when the system reported a failure without a code; the same
// value is left in gLastError.  Paths use "/".  Only the user-interface thread calls these.
#include "platform/file_layer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace FileAPI {

/// Substitute error code for a failure that came without one.
inline constexpr qint32 kSilentError = 1 << 29;
/// The folder attribute bit.
inline constexpr qint32 kFolderAttribute = 0x10;

struct State {
    qint32 gLastError = 0;          // error code of the last operation (0 = none)
    qint32 gSilentErrors = 0;       // failures that came without an error code
    qint32 gBytesDone = 0;          // bytes moved by the last ReadBytes or WriteBytes (0 at end of file)
    qint32 gFindHandle = 0;         // the open search, 0 when none
    FileLayer::FindData findRecord; // filled by FindFirst and FindNext

    // The current find entry, taken from the find record by TakeFindEntry.
    qint32 gFindAttributes = 0;
    double gFindCreated = 0; // date values (days since 1899-12-30), UTC
    double gFindAccessed = 0;
    double gFindWritten = 0;
    double gFindSize = 0; // bytes
    QString gFindName;
    QString gFindShortName;
};
State &state();
/// Ends an open search and clears the state.
void ResetState();

/// 0 nothing there (or an error), 1 a file, 2 a folder; trailing "/" are ignored.
qint32 PathKind(const QString &path);

/// Creates one folder (the parent must exist); 183 without trying when something is there.
qint32 MakeFolder(const QString &path);

/// Removes an empty folder (a symbolic link to a folder: the link).
qint32 RemoveFolder(const QString &path);

/// Removes a file.
qint32 RemoveFile(const QString &path);

/// Opens an existing file for reading; the handle, or -1 with the code in gLastError.
qint32 OpenForRead(const QString &path);

/// Opens a file for writing that replaces the path when FlushAndClose succeeds (until then, and
/// for good when a write fails, the old file stays as it was); the handle, or -1 with the code.
qint32 CreateForWrite(const QString &path);

/// Flushes and closes the handle and sets it to 0; returns the error code (a failed write on
/// the handle is reported again here and the old file is kept).  A handle of 0 or -1 (nothing
/// open) changes nothing, gLastError included.
qint32 FlushAndClose(qint32 &handle);

/// Reads up to count bytes into bytes (resized to what was read); gBytesDone = that count, 0 at
/// the end of the file (which is success).
qint32 ReadBytes(qint32 handle, QByteArray &bytes, qint32 count);

/// Writes all the bytes; gBytesDone = the bytes written.
qint32 WriteBytes(qint32 handle, QByteArrayView bytes);

/// The date value of a file time (100-ns ticks since 1601-01-01 UTC), to the second; 0 when it
/// is no valid time.
double FileTimeToDate(qint64 fileTime);

/// Fills the find entry from the find record; returns the attributes.
qint32 TakeFindEntry();

/// Starts a search for the pattern (wildcards * and ? in its last part, case ignored, entries
/// sorted by name, "." and ".." included): the first entry's attributes, -1 when nothing is
/// found (codes 2, 3, 18), -2 on another error.  Without keepOpen the search ends at once; with
/// attributesOnly the find entry is left as it was.
qint32 FindFirst(const QString &pattern, bool keepOpen, bool attributesOnly);

/// The next entry's attributes, -1 when there are no more, -2 on an error.
qint32 FindNext();

/// Ends the search; returns 0.
qint32 FindEnd();

} // namespace FileAPI

namespace Qvo_add {

/// Turns a system call's result (true = success) into an error code: 0, or the system's
/// last error (2^29 and one more gSilentErrors when it has none); left in gLastError too.
qint32 CaptureLastError(bool callResult);

/// Copies a file with its permissions and last write time; without overwrite an existing
/// destination gives 80 and stays unchanged.  Returns the error code.
qint32 CopyFileTo(const QString &source, const QString &destination, bool overwrite);

} // namespace Qvo_add
