#include "platform/file_layer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace FileLayer {
namespace {

thread_local Failure tFailure;

// Seconds from 1601-01-01 (file times) to 1970-01-01 (Unix times).
constexpr qint64 kUnixEpochInFileTimeSeconds = 11644473600LL;
constexpr qint64 kReadBufferSize = 64 * 1024;

struct OpenFile {
    int fd = -1;
    bool replacing = false; // written to tempPath, renamed over targetPath on close
    QString tempPath;
    QString targetPath;
    qint32 firstWriteError = 0;
    QByteArray readBuffer; // bytes read ahead, so that one-byte reads cost no system call
    qsizetype readPos = 0;
};

struct Search {
    std::vector<FindData> entries;
    size_t next = 1;
};

struct Tables {
    std::mutex mutex;
    std::map<Handle, OpenFile> files;
    std::map<qint32, Search> searches;
    Handle nextHandle = 1;
    qint32 nextSearch = 1;
};

Tables &tables() {
    static Tables instance;
    return instance;
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

bool succeed() {
    tFailure = {};
    return true;
}

// The system's words for an error code of this layer.
QString reasonOf(qint32 code) {
    static const std::pair<qint32, int> kErrnoOf[] = {
        {kErrorFileNotFound, ENOENT}, {kErrorPathNotFound, ENOENT},   {kErrorTooManyOpenFiles, EMFILE},
        {kErrorAccessDenied, EACCES}, {kErrorInvalidHandle, EBADF},   {kErrorNotEnoughMemory, ENOMEM},
        {kErrorNotSameDevice, EXDEV}, {kErrorWriteProtect, EROFS},    {kErrorSharingViolation, EBUSY},
        {kErrorFileExists, EEXIST},   {kErrorAlreadyExists, EEXIST},  {kErrorInvalidParameter, EINVAL},
        {kErrorDiskFull, ENOSPC},     {kErrorDirNotEmpty, ENOTEMPTY}, {kErrorFilenameTooLong, ENAMETOOLONG},
        {kErrorFileTooLarge, EFBIG},  {kErrorIoDevice, EIO},          {kErrorCantResolveFilename, ELOOP},
        {kErrorDirectory, ENOTDIR},
    };
    for (const auto &[known, error] : kErrnoOf) {
        if (known == code)
            return QString::fromLocal8Bit(std::strerror(error));
    }
    return QStringLiteral("error %1").arg(code);
}

bool fail(Failure failure) {
    tFailure = std::move(failure);
    return false;
}

// A failure with what the layer found and, where the system refused, the system's words.
Failure failureOf(qint32 code, Refusal refusal, const QString &systemReason = QString()) {
    Failure failure;
    failure.code = code;
    failure.refusal = refusal;
    failure.systemReason = systemReason;
    return failure;
}

// The code with the system's words for it, or with the words given.
bool failWith(qint32 code, const QString &systemReason = QString()) {
    return fail(failureOf(code, Refusal::None, systemReason.isEmpty() ? reasonOf(code) : systemReason));
}

QString systemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A failed system call: the Win32 code with the system's own words.
bool failWithErrno(int error) {
    return failWith(errorFromErrno(error), systemWords(error));
}

// What the layer itself refuses.
bool refuse(qint32 code, Refusal refusal) {
    return fail(failureOf(code, refusal));
}

// What a path that is not a regular file is, for the refusal of a read or a replace.
Refusal notRegular(mode_t mode) {
    return S_ISDIR(mode)                    ? Refusal::Folder
           : S_ISFIFO(mode)                 ? Refusal::NamedPipe
           : S_ISSOCK(mode)                 ? Refusal::Socket
           : S_ISCHR(mode) || S_ISBLK(mode) ? Refusal::Device
                                            : Refusal::SpecialFile;
}

bool refuseTooLarge(qint64 limit) {
    Failure failure = failureOf(kErrorFileTooLarge, Refusal::TooLarge);
    failure.limitMiB = limit / (1024 * 1024);
    return fail(std::move(failure));
}

QString parentOf(const QString &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool isFolder(const QString &path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// errno of a call on the path: a missing entry is 2 when its folder exists, else 3.
bool failOnPath(int error, const QString &path) {
    if (error == ENOENT && !isFolder(parentOf(path)))
        return failWith(kErrorPathNotFound, systemWords(error));
    return failWithErrno(error);
}

qint64 fileTime(const struct timespec &ts) {
    return (qint64(ts.tv_sec) + kUnixEpochInFileTimeSeconds) * 10000000LL + ts.tv_nsec / 100;
}

quint32 attributesOf(const struct stat &own, const struct stat *target) {
    if (S_ISLNK(own.st_mode)) {
        quint32 attributes = kAttrReparsePoint;
        if (target && S_ISDIR(target->st_mode))
            attributes |= kAttrDirectory;
        else if (target && (target->st_mode & 0222) == 0)
            attributes |= kAttrReadOnly;
        return attributes;
    }
    if (S_ISDIR(own.st_mode))
        return kAttrDirectory;
    return (own.st_mode & 0222) == 0 ? kAttrReadOnly : kAttrNormal;
}

// Reads the entry itself and, for a symbolic link, its target (nullptr when it dangles).
bool statEntry(const QString &path, struct stat &own, struct stat &target, const struct stat *&info) {
    const QByteArray name = native(path);
    if (::lstat(name.constData(), &own) != 0)
        return false;
    info = &own;
    if (S_ISLNK(own.st_mode))
        info = ::stat(name.constData(), &target) == 0 ? &target : nullptr;
    return true;
}

bool findDataOf(const QString &folder, const QString &name, FindData &data) {
    struct stat own {
    }, target{};
    const struct stat *info = nullptr;
    if (!statEntry(folder + '/' + name, own, target, info))
        return false;
    const struct stat &times = info ? *info : own;
    data.attributes = attributesOf(own, info);
    data.lastWriteTime = fileTime(times.st_mtim);
    data.lastAccessTime = fileTime(times.st_atim);
    // stat keeps no creation time; the earlier of the last write and the last change stands in.
    data.creationTime = std::min(fileTime(times.st_mtim), fileTime(times.st_ctim));
    data.size = (info && !S_ISDIR(info->st_mode)) ? quint64(info->st_size) : 0;
    data.fileName = name;
    data.alternateName.clear();
    return true;
}

bool namesInOrder(const QString &a, const QString &b) {
    const auto rank = [](const QString &n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// Names in the folder that match the pattern; false with the code when it cannot be listed.
bool listMatches(const QString &folder, QStringView pattern, QStringList &names) {
    DIR *dir = ::opendir(native(folder).constData());
    if (!dir)
        return failWith(errno == ENOENT ? kErrorPathNotFound : errorFromErrno(errno));
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (wildcardMatch(pattern, name))
            names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), namesInOrder);
    return true;
}

OpenFile *fileOf(Handle handle) {
    auto &files = tables().files;
    const auto it = files.find(handle);
    return it == files.end() ? nullptr : &it->second;
}

Handle registerFile(OpenFile file) {
    std::lock_guard lock(tables().mutex);
    const Handle handle = tables().nextHandle++;
    tables().files.emplace(handle, std::move(file));
    return handle;
}

bool takeFile(Handle handle, OpenFile &file) {
    std::lock_guard lock(tables().mutex);
    OpenFile *found = fileOf(handle);
    if (!found)
        return false;
    file = std::move(*found);
    tables().files.erase(handle);
    return true;
}

void syncFolderOf(const QString &path) {
    const int fd = ::open(native(parentOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The path a replacing write goes to: the target of a symbolic link, so that the link stays.
QString replacedPath(const QString &path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return path;
}

QString temporaryNameFor(const QString &target) {
    const QString name = target.mid(target.lastIndexOf('/') + 1);
    const QString suffix = QString::number(QRandomGenerator::global()->generate(), 36);
    return parentOf(target) + "/." + name + '.' + suffix + ".tmp";
}

// The name of the file a temporary file of temporaryNameFor was to replace (".", the name, ".", a
// base-36 number, ".tmp"); empty for any other name.
QStringView replacedNameOf(QStringView temporary) {
    static constexpr qsizetype kMaxSuffix = 7; // base 36 of a 32-bit number
    if (!temporary.startsWith(u'.') || !temporary.endsWith(QLatin1String(".tmp")))
        return {};
    const QStringView stem = temporary.mid(1, temporary.size() - 5);
    const qsizetype dot = stem.lastIndexOf(u'.');
    const QStringView suffix = stem.mid(dot + 1);
    if (dot < 1 || suffix.isEmpty() || suffix.size() > kMaxSuffix)
        return {};
    const bool base36 = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
    });
    return base36 ? stem.left(dot) : QStringView();
}

// Opens a new temporary file beside target with the mode (the umask applies) and locks it for as
// long as it is open, so removeStaleTemporaries can tell it from one a killed save left behind.
int openTemporary(const QString &target, QString &tempPath, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = temporaryNameFor(target);
        const QByteArray name = native(tempPath);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fd;
        // A sweep may have taken the new file for a stale one between the open and the lock:
        // the lock counts only while the name still leads to this file.
        struct stat opened {
        }, named{};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL) {
            ::close(fd);
            continue;
        }
        if (::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The file is renamed into place while it is still open (and locked), so that no sweep of stale
// temporaries finds it unlocked before it has its name.
bool closeReplacing(OpenFile &file) {
    qint32 error = file.firstWriteError;
    if (error == 0 && ::fsync(file.fd) != 0)
        error = errorFromErrno(errno);
    if (error == 0 && ::rename(native(file.tempPath).constData(), native(file.targetPath).constData()) != 0)
        error = errorFromErrno(errno);
    if (error != 0)
        ::unlink(native(file.tempPath).constData());
    // The bytes are on the disk already: a failing close changes nothing for the file in place.
    ::close(file.fd);
    if (error != 0)
        return failWith(error);
    syncFolderOf(file.targetPath);
    return succeed();
}

// Refills the read buffer; returns 0 or the errno of the failed read.
int readAhead(OpenFile &file) {
    file.readBuffer.resize(kReadBufferSize);
    file.readPos = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd, file.readBuffer.data(), kReadBufferSize);
        const int error = got < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        file.readBuffer.resize(got < 0 ? 0 : got);
        return error;
    }
}

bool copyBytes(Handle from, Handle to) {
    std::vector<char> chunk(kReadBufferSize);
    for (;;) {
        qint64 got = 0, put = 0;
        if (!readFile(from, chunk.data(), qint64(chunk.size()), got))
            return false;
        if (got == 0)
            return true;
        if (!writeFile(to, chunk.data(), got, put))
            return false;
    }
}

// Gives the new copy the source's permission bits and times before it is renamed into place.
void copyMetadata(Handle from, Handle to) {
    std::lock_guard lock(tables().mutex);
    OpenFile *source = fileOf(from);
    OpenFile *target = fileOf(to);
    struct stat st {};
    if (!source || !target || ::fstat(source->fd, &st) != 0)
        return;
    ::fchmod(target->fd, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(target->fd, times);
}

void abandon(Handle handle) {
    OpenFile file;
    if (!takeFile(handle, file))
        return;
    ::close(file.fd);
    if (file.replacing)
        ::unlink(native(file.tempPath).constData());
}

bool matchFrom(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

qint32 lastError() {
    return tFailure.code;
}

QString lastErrorReason() {
    return reasonIn(tFailure);
}

Failure lastFailure() {
    return tFailure;
}

qint32 errorFromErrno(int error) {
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
        return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return kErrorAccessDenied;
    case EBADF:
        return kErrorInvalidHandle;
    case EMFILE:
    case ENFILE:
        return kErrorTooManyOpenFiles;
    case ENOMEM:
        return kErrorNotEnoughMemory;
    case EXDEV:
        return kErrorNotSameDevice;
    case EROFS:
        return kErrorWriteProtect;
    case EBUSY:
    case ETXTBSY:
        return kErrorSharingViolation;
    case EEXIST:
        return kErrorAlreadyExists;
    case EINVAL:
        return kErrorInvalidParameter;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case ENOTEMPTY:
        return kErrorDirNotEmpty;
    case ENAMETOOLONG:
        return kErrorFilenameTooLong;
    case EFBIG:
        return kErrorFileTooLarge;
    case EIO:
        return kErrorIoDevice;
    case ELOOP:
        return kErrorCantResolveFilename;
    default:
        return kErrorGenFailure;
    }
}

bool getAttributes(const QString &path, quint32 &attributes) {
    struct stat own {
    }, target{};
    const struct stat *info = nullptr;
    if (!statEntry(path, own, target, info))
        return failOnPath(errno, path);
    attributes = attributesOf(own, info);
    return succeed();
}

bool createDirectory(const QString &path) {
    if (::mkdir(native(path).constData(), 0777) != 0)
        return failWith(errno == ENOENT ? kErrorPathNotFound : errorFromErrno(errno));
    return succeed();
}

bool createDirectories(const QString &path) {
    if (path.isEmpty())
        return failWith(kErrorPathNotFound);
    QString level = path.startsWith(u'/') ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString &name : path.split(u'/', Qt::SkipEmptyParts)) {
        level = level == u"." ? name : level.endsWith(u'/') ? level + name : level + u'/' + name;
        const QByteArray folder = native(level);
        struct stat st {};
        if (::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        // Whether the folder above takes a new one is the system's to say (its owner's bits, its
        // group's, an access list, or none for the administrator).
        if (::mkdir(folder.constData(), 0700) == 0)
            continue;
        int error = errno;
        // Something else in the folder's place (a file, a dangling link) is no folder.
        if (error == EEXIST && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (error == EEXIST)
            error = ENOTDIR;
        Failure failure = failureOf(error == ENOENT ? kErrorPathNotFound : errorFromErrno(error),
                                    Refusal::FolderNotMade,
                                    systemWords(error));
        failure.folder = level;
        return fail(std::move(failure));
    }
    return succeed();
}

bool removeDirectory(const QString &path) {
    const QByteArray name = native(path);
    struct stat own {};
    if (::lstat(name.constData(), &own) == 0 && S_ISLNK(own.st_mode) && isFolder(path)) {
        if (::unlink(name.constData()) != 0)
            return failOnPath(errno, path);
        return succeed();
    }
    if (::rmdir(name.constData()) != 0)
        return failWith(errno == ENOTDIR ? kErrorDirectory : errorFromErrno(errno));
    return succeed();
}

bool deleteFile(const QString &path) {
    if (::unlink(native(path).constData()) != 0)
        return failOnPath(errno, path);
    return succeed();
}

Handle openForRead(const QString &path) {
    // O_NONBLOCK keeps the open of a named pipe without writer from hanging.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        failOnPath(errno, path);
        return kInvalidHandle;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        failWithErrno(errno);
        ::close(fd);
        return kInvalidHandle;
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IRUSR) == 0) {
        ::close(fd);
        if (S_ISREG(st.st_mode))
            failWith(kErrorAccessDenied);
        else
            refuse(kErrorAccessDenied, notRegular(st.st_mode));
        return kInvalidHandle;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    OpenFile file;
    file.fd = fd;
    const Handle handle = registerFile(std::move(file));
    succeed();
    return handle;
}

namespace {

// The size of the open file (0 when unknown): a hint, as the file may grow or shrink while it is read.
qint64 sizeOf(Handle handle) {
    std::lock_guard lock(tables().mutex);
    const OpenFile *file = fileOf(handle);
    struct stat st {};
    if (file && !file->replacing && ::fstat(file->fd, &st) == 0)
        return st.st_size;
    return 0;
}

} // namespace

bool readRest(Handle handle, QByteArray &bytes, qint64 limit) {
    bytes.clear();
    const qint64 size = sizeOf(handle);
    if (size > limit)
        return refuseTooLarge(limit);
    // The size is a hint: the file may grow or shrink while it is read.
    bytes.resize(qsizetype(std::min(size, limit) + 1));
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size())
            bytes.resize(qsizetype(std::min(limit + 1, qint64(bytes.size()) * 2)));
        qint64 done = 0;
        if (!readFile(handle, bytes.data() + total, bytes.size() - total, done)) {
            bytes.clear();
            return false;
        }
        total += done;
        if (total > limit) {
            bytes.clear();
            return refuseTooLarge(limit);
        }
        if (done == 0)
            break;
    }
    bytes.truncate(qsizetype(total));
    return succeed();
}

bool readWholeFile(const QString &path, QByteArray &bytes, qint64 limit) {
    bytes.clear();
    const Handle handle = openForRead(path);
    if (handle == kInvalidHandle)
        return false;
    const bool read = readRest(handle, bytes, limit);
    Failure failure = tFailure;
    flushAndClose(handle);
    return read ? succeed() : fail(std::move(failure));
}

bool readWholeFileInPieces(const QString &path, const PieceHandler &take, qint64 limit) {
    const Handle handle = openForRead(path);
    if (handle == kInvalidHandle)
        return false;
    const qint64 size = sizeOf(handle);
    bool read = size <= limit || refuseTooLarge(limit);
    QByteArray piece(kReadPieceBytes, Qt::Uninitialized);
    for (qint64 total = 0; read;) {
        qint64 done = 0;
        read = readFile(handle, piece.data(), piece.size(), done);
        total += done;
        if (read && total > limit)
            read = refuseTooLarge(limit);
        if (!read || done == 0)
            break;
        take(QByteArrayView(piece.constData(), qsizetype(done)),
             qsizetype(std::max<qint64>(size - total, 0)));
    }
    Failure failure = tFailure;
    flushAndClose(handle);
    return read ? succeed() : fail(std::move(failure));
}

bool writeWholeFile(const QString &path, QByteArrayView bytes, Privacy privacy) {
    const Handle handle = createForReplace(path, privacy);
    if (handle == kInvalidHandle)
        return false;
    qint64 done = 0;
    writeFile(handle, bytes.data(), bytes.size(), done); // a failure is reported again by the close
    return flushAndClose(handle);
}

Handle createForReplace(const QString &path, Privacy privacy) {
    const QString target = replacedPath(path);
    struct stat st {};
    const bool exists = ::stat(native(target).constData(), &st) == 0;
    if (!exists && errno == ELOOP) {
        failWithErrno(ELOOP);
        return kInvalidHandle;
    }
    // A folder, a file its owner may not write and anything but a plain file (a device, a
    // pipe) is never replaced, whoever runs the program.
    if (exists && !S_ISREG(st.st_mode)) {
        refuse(kErrorAccessDenied, notRegular(st.st_mode));
        return kInvalidHandle;
    }
    if (exists && (st.st_mode & S_IWUSR) == 0) {
        refuse(kErrorAccessDenied, Refusal::ReadOnly);
        return kInvalidHandle;
    }
    OpenFile file;
    file.replacing = true;
    file.targetPath = target;
    // A secret's temporary file is its owner's alone from the start: rights widened later would
    // come too late for whoever opened it meanwhile.  A new shared file gets the umask's rights.
    const bool ownerOnly = privacy == Privacy::OwnerOnly;
    file.fd = openTemporary(target, file.tempPath, ownerOnly ? 0600 : 0666);
    if (file.fd < 0) {
        const int error = errno;
        failWith(error == ENOENT ? kErrorPathNotFound : errorFromErrno(error), systemWords(error));
        return kInvalidHandle;
    }
    if (exists)
        ::fchmod(file.fd, ownerOnly ? st.st_mode & 0600 : st.st_mode & 07777);
    else if (ownerOnly)
        ::fchmod(file.fd, 0600); // whatever the umask takes away
    const Handle handle = registerFile(std::move(file));
    succeed();
    return handle;
}

int removeStaleTemporaries(const QString &folder, const QStringList &fileNames) {
    QStringList candidates;
    if (DIR *dir = ::opendir(native(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QString name = QFile::decodeName(entry->d_name);
            const QStringView replaced = replacedNameOf(name);
            const auto matches = [replaced](const QString &pattern) {
                return wildcardMatch(pattern, replaced);
            };
            if (!replaced.isEmpty() && std::any_of(fileNames.begin(), fileNames.end(), matches))
                candidates.append(name);
        }
        ::closedir(dir);
    }
    int removed = 0;
    for (const QString &name : candidates) {
        const QByteArray path = native(folder + '/' + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The lock is free once the save that held it has ended, however it ended.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool readFile(Handle handle, char *buffer, qint64 count, qint64 &done) {
    done = 0;
    std::lock_guard lock(tables().mutex);
    OpenFile *file = fileOf(handle);
    if (!file)
        return failWith(kErrorInvalidHandle);
    if (file->replacing)
        return failWith(kErrorAccessDenied);
    if (count < 0)
        return failWith(kErrorInvalidParameter);
    while (done < count) {
        if (file->readPos >= file->readBuffer.size() && count - done >= kReadBufferSize) {
            // A large read goes straight into the caller's buffer.
            const ssize_t got = ::read(file->fd, buffer + done, size_t(count - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return failWithErrno(errno);
            if (got == 0)
                break;
            done += got;
            continue;
        }
        if (file->readPos >= file->readBuffer.size()) {
            if (const int error = readAhead(*file))
                return failWithErrno(error);
        }
        const qint64 available = file->readBuffer.size() - file->readPos;
        if (available == 0)
            break;
        const qint64 take = std::min(available, count - done);
        std::copy_n(file->readBuffer.constData() + file->readPos, take, buffer + done);
        file->readPos += take;
        done += take;
    }
    return succeed();
}

bool writeFile(Handle handle, const char *data, qint64 count, qint64 &done) {
    done = 0;
    std::lock_guard lock(tables().mutex);
    OpenFile *file = fileOf(handle);
    if (!file)
        return failWith(kErrorInvalidHandle);
    if (!file->replacing)
        return failWith(kErrorAccessDenied);
    if (count < 0)
        return failWith(kErrorInvalidParameter);
    while (done < count) {
        const ssize_t put = ::write(file->fd, data + done, size_t(count - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const qint32 error = put < 0 ? errorFromErrno(errno) : kErrorDiskFull;
            if (file->firstWriteError == 0)
                file->firstWriteError = error;
            return failWith(error);
        }
        done += put;
    }
    return succeed();
}

bool flushAndClose(Handle handle) {
    OpenFile file;
    if (!takeFile(handle, file))
        return failWith(kErrorInvalidHandle);
    if (file.replacing)
        return closeReplacing(file);
    if (::close(file.fd) != 0)
        return failWithErrno(errno);
    return succeed();
}

bool copyFile(const QString &from, const QString &to, bool failIfExists) {
    const Handle source = openForRead(from);
    if (source == kInvalidHandle)
        return false;
    struct stat st {};
    if (failIfExists && ::lstat(native(to).constData(), &st) == 0) {
        abandon(source);
        return failWith(kErrorFileExists);
    }
    const Handle target = createForReplace(to);
    if (target == kInvalidHandle) {
        const qint32 error = tFailure.code;
        abandon(source);
        return failWith(error);
    }
    if (!copyBytes(source, target)) {
        const qint32 error = tFailure.code;
        abandon(source);
        abandon(target);
        return failWith(error);
    }
    copyMetadata(source, target);
    abandon(source);
    return flushAndClose(target);
}

qint32 findFirst(const QString &pattern, FindData &data) {
    const qsizetype slash = pattern.lastIndexOf('/');
    const QString folder = slash < 0    ? QStringLiteral(".")
                           : slash == 0 ? QStringLiteral("/")
                                        : pattern.left(slash);
    const QStringView mask = QStringView(pattern).mid(slash + 1);
    QStringList names;
    if (!listMatches(folder, mask, names))
        return 0;
    Search search;
    for (const QString &name : names) {
        FindData entry;
        if (findDataOf(folder, name, entry)) // an entry removed meanwhile is left out
            search.entries.push_back(std::move(entry));
    }
    if (search.entries.empty()) {
        failWith(kErrorFileNotFound);
        return 0;
    }
    data = search.entries.front();
    std::lock_guard lock(tables().mutex);
    const qint32 handle = tables().nextSearch++;
    tables().searches.emplace(handle, std::move(search));
    succeed();
    return handle;
}

bool findNext(qint32 search, FindData &data) {
    std::lock_guard lock(tables().mutex);
    const auto it = tables().searches.find(search);
    if (it == tables().searches.end())
        return failWith(kErrorInvalidHandle);
    Search &open = it->second;
    if (open.next >= open.entries.size())
        return failWith(kErrorNoMoreFiles);
    data = open.entries[open.next++];
    return succeed();
}

bool findClose(qint32 search) {
    std::lock_guard lock(tables().mutex);
    if (tables().searches.erase(search) == 0)
        return failWith(kErrorInvalidHandle);
    return succeed();
}

bool wildcardMatch(QStringView pattern, QStringView name) {
    if (pattern == u"*.*")
        return true;
    return matchFrom(pattern, name);
}

bool isSameOrInside(const QString &path, const QString &folder) {
    const auto resolved = [](const QString &p) {
        std::error_code ignored;
        const auto absolute = std::filesystem::absolute(native(p).toStdString(), ignored);
        std::string text = std::filesystem::weakly_canonical(absolute, ignored).string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    };
    const std::string inner = resolved(path);
    const std::string outer = resolved(folder);
    if (inner == outer || outer == "/")
        return true;
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '/';
}

} // namespace FileLayer
