/*
 * Wraps the file layer's calls so that callers get result codes, with the last error kept in the
 * module's state. Simple operations pass their success flag through CaptureLastError, which
 * returns 0 or the error code. Folder searches share one handle and one record in the state:
 * FindFirst starts a search, FindNext continues it and FindEnd closes it, while TakeFindEntry
 * spreads the record over the gFind fields.
 */
#include "common/file_api.h"

#include "common/qvo_add.h"

#include <cmath>

namespace FileAPI {
namespace {

// Days from 1601-01-01 (file times) to 1899-12-30 (date values).
constexpr double kFileTimeDaysBeforeDateZero = 109205.0;
// File times count steps of 100 nanoseconds.
constexpr qint64 kTicksPerSecond = 10000000LL;
// Date values end with the year 9999.
constexpr double kLastDateValue = 2958466.0;

qint32 setLastError(qint32 code) {
    state().gLastError = code;
    return code;
}

} // namespace

State &state() {
    static State instance;
    return instance;
}

void ResetState() {
    // Must come first: replacing the state would lose the handle of an open search.
    FindEnd();
    state() = State{};
}

qint32 PathKind(const QString &path) {
    quint32 attributes = 0;
    // Gives 0 when the attributes cannot be read, 1 for a file and 2 for a folder.
    if (!FileLayer::getAttributes(Qvo_add::StripTrailingBackslashes(path), attributes))
        return 0;
    return (attributes & kFolderAttribute) ? 2 : 1;
}

qint32 MakeFolder(const QString &path) {
    const QString folder = Qvo_add::StripTrailingBackslashes(path);
    // A file of that name counts as existing too, not only a folder.
    if (PathKind(folder) != 0)
        return setLastError(FileLayer::kErrorAlreadyExists);
    return Qvo_add::CaptureLastError(FileLayer::createDirectory(folder));
}

qint32 RemoveFolder(const QString &path) {
    return Qvo_add::CaptureLastError(FileLayer::removeDirectory(path));
}

qint32 RemoveFile(const QString &path) {
    return Qvo_add::CaptureLastError(FileLayer::deleteFile(path));
}

qint32 OpenForRead(const QString &path) {
    setLastError(0);
    const qint32 handle = FileLayer::openForRead(path);
    if (handle == FileLayer::kInvalidHandle)
        setLastError(FileLayer::lastError());
    return handle;
}

qint32 CreateForWrite(const QString &path) {
    setLastError(0);
    const qint32 handle = FileLayer::createForReplace(path);
    if (handle == FileLayer::kInvalidHandle)
        setLastError(FileLayer::lastError());
    return handle;
}

qint32 FlushAndClose(qint32 &handle) {
    if (handle == 0 || handle == FileLayer::kInvalidHandle)
        return 0;
    const bool closed = FileLayer::flushAndClose(handle);
    // Cleared even when closing failed, so a second call returns 0 at the top and does not close
    // the handle twice.
    handle = 0;
    return Qvo_add::CaptureLastError(closed);
}

qint32 ReadBytes(qint32 handle, QByteArray &bytes, qint32 count) {
    bytes.resize(qMax(count, 0));
    qint64 done = 0;
    const bool ok = FileLayer::readFile(handle, bytes.data(), count, done);
    // Cuts the buffer to what was read: asking for 100 bytes with 40 left in the file gives 40
    // bytes.
    bytes.resize(done);
    state().gBytesDone = qint32(done);
    return Qvo_add::CaptureLastError(ok);
}

qint32 WriteBytes(qint32 handle, QByteArrayView bytes) {
    qint64 done = 0;
    const bool ok = FileLayer::writeFile(handle, bytes.data(), bytes.size(), done);
    state().gBytesDone = qint32(done);
    return Qvo_add::CaptureLastError(ok);
}

double FileTimeToDate(qint64 fileTime) {
    if (fileTime < 0)
        return 0;
    const qint64 seconds = fileTime / kTicksPerSecond;
    const double days = std::floor(double(seconds) / 86400.0);
    const double fraction = double(seconds - qint64(days) * 86400) / 86400.0;
    const double wholeDays = days - kFileTimeDaysBeforeDateZero;
    if (wholeDays >= kLastDateValue)
        return 0;
    // Before day 0 the time of day is counted away from zero, as date values require: 06:00 on day
    // -1 is -1.25, while noon on day 2 is 2.5.
    return wholeDays >= 0 ? wholeDays + fraction : wholeDays - fraction;
}

qint32 TakeFindEntry() {
    State &s = state();
    const FileLayer::FindData &record = s.findRecord;
    s.gFindAttributes = qint32(record.attributes);
    s.gFindCreated = FileTimeToDate(record.creationTime);
    s.gFindAccessed = FileTimeToDate(record.lastAccessTime);
    s.gFindWritten = FileTimeToDate(record.lastWriteTime);
    s.gFindSize = double(record.size);
    s.gFindName = Qvo_add::CutAtNul(record.fileName, 261);
    s.gFindShortName = Qvo_add::CutAtNul(record.alternateName, 15);
    return s.gFindAttributes;
}

// Returns the attributes of the first match, -1 when nothing matches and -2 on another error. With
// attributesOnly the gFind fields keep their earlier values.
qint32 FindFirst(const QString &pattern, bool keepOpen, bool attributesOnly) {
    FindEnd(); // one search at a time: a search left open by a caller is ended, not leaked
    State &s = state();
    const qint32 search = FileLayer::findFirst(pattern, s.findRecord);
    if (search == 0) {
        const qint32 code = setLastError(FileLayer::lastError());
        const bool nothingFound = code == FileLayer::kErrorFileNotFound ||
                                  code == FileLayer::kErrorPathNotFound ||
                                  code == FileLayer::kErrorNoMoreFiles;
        return nothingFound ? -1 : -2;
    }
    if (keepOpen)
        s.gFindHandle = search;
    else
        FileLayer::findClose(search);
    if (attributesOnly)
        return qint32(s.findRecord.attributes);
    return TakeFindEntry();
}

// Needs a search that FindFirst started with keepOpen. The normal end gives -1 and leaves
// gLastError at 0; other failures give -2 and store the code.
qint32 FindNext() {
    setLastError(0);
    if (FileLayer::findNext(state().gFindHandle, state().findRecord))
        return TakeFindEntry();
    if (FileLayer::lastError() == FileLayer::kErrorNoMoreFiles)
        return -1;
    setLastError(FileLayer::lastError());
    return -2;
}

qint32 FindEnd() {
    // Clears the last error even when no search is open, so a caller must read gLastError before
    // ending the search.
    setLastError(0);
    if (state().gFindHandle != 0) {
        FileLayer::findClose(state().gFindHandle);
        state().gFindHandle = 0;
    }
    return 0;
}

} // namespace FileAPI

namespace Qvo_add {

// Has to follow the file layer call directly, before another call can change the layer's last
// error.
qint32 CaptureLastError(bool callResult) {
    FileAPI::State &s = FileAPI::state();
    s.gLastError = 0;
    if (callResult)
        return 0;
    s.gLastError = FileLayer::lastError();
    // A failure without a code gets kSilentError, so that a result of 0 always means success.
    if (s.gLastError == 0) {
        s.gLastError = FileAPI::kSilentError;
        ++s.gSilentErrors;
    }
    return s.gLastError;
}

qint32 CopyFileTo(const QString &source, const QString &destination, bool overwrite) {
    // The layer's flag has the opposite sense, hence the negation.
    return CaptureLastError(FileLayer::copyFile(source, destination, !overwrite));
}

} // namespace Qvo_add
