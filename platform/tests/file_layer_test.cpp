/*
 * Exercises a file layer that reports Win32-style error codes over POSIX file calls. The fixture
 * tests build files, links and folders in a temporary folder, call the layer on them, then check
 * both the outcome on disk and the code in lastError(). That code belongs to the latest call, so
 * it is checked before the layer is used again. Replacement runs in a fixed order:
 * createForReplace() gives a handle, writeFile() fills it, and flushAndClose() puts the new
 * content under the target name or reports why it could not. Tests with many variants loop over a
 * table of cases and print the case in the failure message.
 */
#include "platform/file_layer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace FileLayer;

namespace {

// googletest builds a new fixture for each test, so each starts with an empty folder of its own.
// That is what lets a test compare entries() with a complete expected listing.
class FileLayerTest : public ::testing::Test {
  protected:
    // Joins as plain text and normalises nothing, so a name may hold subfolders or dots:
    // "folder/../folder" reaches the layer exactly as spelled.
    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

    // Truncates an existing file but makes no parent folder; that has to exist first. The ASSERT
    // macros need a void function and leave only this helper, so the calling test carries on after
    // a failure here.
    void makeFile(const QString &name, const QByteArray &bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker text keeps a file that cannot be opened apart from one that is empty. Links are
    // followed, so reading through a link yields its target's bytes.
    QByteArray readAll(const QString &name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden is needed because the layer's temporary files begin with a dot; without it a leftover
    // would go unnoticed. System adds pipes and dangling links, which QDir otherwise leaves out.
    QStringList entries() const {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Runs one whole replacement and returns what the name reads as afterwards. It uses EXPECT
    // rather than ASSERT because a function that returns a value cannot use the fatal macros.
    QByteArray writeThroughReplace(const QString &name, const QByteArray &bytes) {
        const Handle handle = createForReplace(path(name));
        EXPECT_GT(handle, 0);
        qint64 done = 0;
        EXPECT_TRUE(writeFile(handle, bytes.constData(), bytes.size(), done));
        EXPECT_TRUE(flushAndClose(handle));
        return readAll(name);
    }

    // Deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Lowers the file size limit of this process so that writes fail part-way with EFBIG.
class FileSizeLimit {
  public:
    // The default action of SIGXFSZ ends the process, so the signal is ignored first; write() then
    // returns EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        // Only the soft limit goes down. The hard limit stays as it was, because an unprivileged
        // process could not raise it again in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit covers the whole process, so an instance should live just as long as the write
    // that is meant to fail.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

  private:
    rlimit m_old{};
};

} // namespace

TEST(FileLayerErrors, ErrnoValuesMapToWin32Codes) {
    // Several errno values may share a code: EACCES, EPERM and EISDIR all give 5, ENOSPC and
    // EDQUOT both give 112. The mapping therefore cannot be reversed.
    const std::pair<int, qint32> cases[] = {
        {0, 0},           {ENOENT, 2}, {ENOTDIR, 3},  {EACCES, 5},   {EPERM, 5},
        {EISDIR, 5},      {EBADF, 6},  {EEXIST, 183}, {ENOSPC, 112}, {EDQUOT, 112},
        {ENOTEMPTY, 145}, {EROFS, 19}, {EFBIG, 223},  {EINVAL, 87},  {ENAMETOOLONG, 206},
        {EMFILE, 4},      {EXDEV, 17}, {EIO, 1117},   {ELOOP, 1921}, {EPROTO, 31},
    };
    for (const auto &[error, code] : cases)
        EXPECT_EQ(errorFromErrno(error), code) << "errno " << error;
}

TEST_F(FileLayerTest, AttributesAreSynthesisedFromTheFileType) {
    makeFile("plain", "x");
    makeFile("locked", "x");
    // No write bit is left, and that is what the read-only attribute is derived from.
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ReadGroup);
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    QFile::link(path("plain"), path("to-file"));
    QFile::link(path("folder"), path("to-folder"));
    QFile::link(path("gone"), path("dangling"));

    // The values are compared whole, so "locked" must not carry kAttrNormal as well. Links are
    // described themselves, not followed: "dangling" succeeds though its target does not exist. A
    // link to a folder carries the directory bit too, which takes a look at the target.
    const std::pair<const char *, quint32> cases[] = {
        {"plain", kAttrNormal},
        {"locked", kAttrReadOnly},
        {"folder", kAttrDirectory},
        {"to-file", kAttrReparsePoint},
        {"to-folder", kAttrReparsePoint | kAttrDirectory},
        {"dangling", kAttrReparsePoint},
    };
    for (const auto &[name, expected] : cases) {
        quint32 attributes = 0;
        EXPECT_TRUE(getAttributes(path(name), attributes)) << name;
        EXPECT_EQ(attributes, expected) << name;
    }
    // POSIX gives ENOENT both for a missing file and for a missing parent folder. The layer has to
    // tell the two apart, so errorFromErrno() alone is not enough here.
    quint32 attributes = 0;
    EXPECT_FALSE(getAttributes(path("missing"), attributes));
    EXPECT_EQ(lastError(), kErrorFileNotFound);
    EXPECT_FALSE(getAttributes(path("missing/inner"), attributes));
    EXPECT_EQ(lastError(), kErrorPathNotFound);
}

TEST_F(FileLayerTest, OpeningAFolderOrAMissingFileForReadingFails) {
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    // open() with read-only access succeeds on a folder in POSIX, so this refusal has to come from
    // the layer's own check of the file type.
    const std::pair<const char *, qint32> cases[] = {
        {"folder", kErrorAccessDenied},
        {"missing", kErrorFileNotFound},
        {"missing/inner", kErrorPathNotFound},
    };
    for (const auto &[name, code] : cases) {
        EXPECT_EQ(openForRead(path(name)), kInvalidHandle) << name;
        EXPECT_EQ(lastError(), code) << name;
    }
}

TEST_F(FileLayerTest, ReadsInPiecesUpToTheEnd) {
    makeFile("data", "abcdef");
    const Handle handle = openForRead(path("data"));
    ASSERT_GT(handle, 0);
    // Smaller than the six bytes of the file, so the reads give 4, then 2, then 0 bytes.
    char buffer[4] = {};
    qint64 done = 0;
    ASSERT_TRUE(readFile(handle, buffer, 4, done));
    EXPECT_EQ(QByteArray(buffer, done), "abcd");
    ASSERT_TRUE(readFile(handle, buffer, 4, done));
    // The count in done sets the length compared; after the short read the rest of the buffer may
    // still hold bytes of the first one.
    EXPECT_EQ(QByteArray(buffer, done), "ef");
    // Reaching the end is a success with zero bytes, not an error; callers detect it by done.
    ASSERT_TRUE(readFile(handle, buffer, 4, done));
    EXPECT_EQ(done, 0);
    // write() on a descriptor opened for reading gives EBADF, which the table above maps to 6.
    // Access denied is expected instead, so the layer must tell a wrong mode from a bad handle.
    EXPECT_FALSE(writeFile(handle, "x", 1, done));
    EXPECT_EQ(lastError(), kErrorAccessDenied);
    EXPECT_TRUE(flushAndClose(handle));
    // A handle is finished after its first close; the second must fail rather than close something
    // else.
    EXPECT_FALSE(flushAndClose(handle));
    EXPECT_EQ(lastError(), kErrorInvalidHandle);
}

TEST_F(FileLayerTest, ReplacedFileAppearsOnlyWhenClosed) {
    makeFile("settings.ini", "old");
    // Owner read and write only, a mode the new file must take over from the old one.
    QFile::setPermissions(path("settings.ini"), QFile::ReadOwner | QFile::WriteOwner);
    const Handle handle = createForReplace(path("settings.ini"));
    ASSERT_GT(handle, 0);
    qint64 done = 0;
    ASSERT_TRUE(writeFile(handle, "new text", 8, done));
    // Between write and close a reader still sees the complete old content.
    EXPECT_EQ(readAll("settings.ini"), "old");
    ASSERT_TRUE(flushAndClose(handle));
    EXPECT_EQ(readAll("settings.ini"), "new text");
    // QFile::permissions() also reports what the current user may do, in the 0x0700 bits. The mask
    // drops these and keeps owner, group and other.
    EXPECT_EQ(QFile::permissions(path("settings.ini")) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    // The exact listing proves that no temporary file is left beside the target.
    EXPECT_EQ(entries(), QStringList{"settings.ini"});
}

// A rename onto the link's own path would put a regular file in place of the link. The layer has
// to resolve the link first and replace the file it points to.
TEST_F(FileLayerTest, ReplacingThroughASymbolicLinkKeepsTheLink) {
    ASSERT_TRUE(QDir().mkdir(path("real")));
    makeFile("real/settings.ini", "old");
    QFile::link(path("real/settings.ini"), path("settings.ini"));
    EXPECT_EQ(writeThroughReplace("settings.ini", "new"), "new");
    EXPECT_TRUE(QFileInfo(path("settings.ini")).isSymLink());
    EXPECT_EQ(readAll("real/settings.ini"), "new");
}

// Opens the handle under the normal limit, then lets one write of 4000 bytes run into a limit of
// 2000. The first 2000 bytes land, the rest fails with EFBIG, and done must report the 2000.
TEST_F(FileLayerTest, WriteFailingPartWayLeavesTheOldFileByteIdentical) {
    const QByteArray old(5000, 'o');
    makeFile("settings.ini", old);
    const Handle handle = createForReplace(path("settings.ini"));
    ASSERT_GT(handle, 0);
    qint64 done = 0;
    {
        // The block ends the limit before the "tail" write below, which would start at offset 2000
        // and fail again if the limit still held.
        FileSizeLimit limit(2000);
        EXPECT_FALSE(writeFile(handle, QByteArray(4000, 'n').constData(), 4000, done));
    }
    EXPECT_EQ(lastError(), kErrorFileTooLarge);
    EXPECT_EQ(done, 2000);
    EXPECT_TRUE(writeFile(handle, "tail", 4, done)); // later writes may succeed ...
    // The handle has to remember its first failure: had the close looked only at the latest write,
    // a file with a gap in its content would have replaced the old one.
    EXPECT_FALSE(flushAndClose(handle));             // ... the close still reports the failure
    EXPECT_EQ(lastError(), kErrorFileTooLarge);
    EXPECT_EQ(readAll("settings.ini"), old);
    // A failed close also removes the temporary file.
    EXPECT_EQ(entries(), QStringList{"settings.ini"});
}

// A rename needs write permission on the folder, not on the file it replaces. The file's own type
// and mode must therefore be checked up front, or a read-only file or a device node could be
// replaced without an error.
TEST_F(FileLayerTest, RefusesToReplaceFoldersReadOnlyFilesAndDevices) {
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    makeFile("locked", "keep");
    QFile::setPermissions(path("locked"), QFile::ReadOwner);
    const std::pair<QString, qint32> cases[] = {
        {path("folder"), kErrorAccessDenied},
        {path("locked"), kErrorAccessDenied},
        {QStringLiteral("/dev/null"), kErrorAccessDenied},
        {path("missing/new.ini"), kErrorPathNotFound},
    };
    for (const auto &[target, code] : cases) {
        EXPECT_EQ(createForReplace(target), kInvalidHandle) << target.toStdString();
        EXPECT_EQ(lastError(), code) << target.toStdString();
    }
    // The refused target must keep its content as well.
    EXPECT_EQ(readAll("locked"), "keep");
}

TEST_F(FileLayerTest, CopyKeepsTimesAndRefusesAnExistingTargetWhenAsked) {
    makeFile("source", "payload");
    // A whole second, so the time compares equal even where a file system keeps no fractions.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(1700000000);
    QFile source(path("source"));
    // setFileTime() needs an open file, and ReadWrite does not truncate; WriteOnly by itself would
    // empty the payload.
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    ASSERT_TRUE(source.setFileTime(written, QFileDevice::FileModificationTime));
    source.close();
    makeFile("target", "other");

    // The last argument asks for failure when the target exists. With false, as further down, the
    // target is overwritten.
    EXPECT_FALSE(copyFile(path("source"), path("target"), true));
    EXPECT_EQ(lastError(), kErrorFileExists);
    EXPECT_EQ(readAll("target"), "other");

    EXPECT_TRUE(copyFile(path("source"), path("target"), false));
    EXPECT_EQ(readAll("target"), "payload");
    EXPECT_EQ(QFileInfo(path("target")).lastModified(), written);

    EXPECT_FALSE(copyFile(path("missing"), path("target2"), false));
    EXPECT_EQ(lastError(), kErrorFileNotFound);
    // A copy whose source is missing must not leave an empty target behind.
    EXPECT_FALSE(QFileInfo::exists(path("target2")));
}

// rmdir() on a symbolic link fails with ENOTDIR, so a link to a folder has to be removed as a
// link. The folder behind it and what it holds stay.
TEST_F(FileLayerTest, RemovingAFolderLinkRemovesOnlyTheLink) {
    ASSERT_TRUE(QDir().mkpath(path("folder/inner")));
    QFile::link(path("folder"), path("link"));
    EXPECT_TRUE(removeDirectory(path("link")));
    EXPECT_FALSE(QFileInfo(path("link")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("folder/inner")).isDir());
    // Still holds "inner", so it is refused rather than emptied.
    EXPECT_FALSE(removeDirectory(path("folder")));
    EXPECT_EQ(lastError(), kErrorDirNotEmpty);
    makeFile("file", "x");
    // Each removal call takes its own kind: removeDirectory() refuses a file, deleteFile() refuses
    // a folder, and the two refusals have different codes.
    EXPECT_FALSE(removeDirectory(path("file")));
    EXPECT_EQ(lastError(), kErrorDirectory);
    EXPECT_FALSE(deleteFile(path("folder")));
    EXPECT_EQ(lastError(), kErrorAccessDenied);
}

// Every missing folder of the path is made, each its owner's alone, as a new account's per-user
// folder is made; folders already there keep their mode.  A level that cannot be made (a file in
// its place, a folder above it the system does not let this process write) stops it: nothing is
// made below, and the code and the reason name that level.  Whether a folder its owner may not
// write takes a new one is the system's answer: not for its owner, yes for the administrator, whom
// mode bits do not stop (the tests may run as either).
TEST_F(FileLayerTest, CreatingDirectoriesMakesEveryMissingLevelOrNamesTheOneThatCannotBe) {
    // The umask shapes the modes mkpath() gives, so chmod sets the wanted one exactly, on the last
    // level only. An ASSERT leaves just the lambda, hence ASSERT_NO_FATAL_FAILURE around the
    // calls.
    const auto folder = [this](const char *name, mode_t mode) {
        ASSERT_TRUE(QDir().mkpath(path(name)));
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), mode), 0);
    };
    // Keeps the set-id and sticky bits in the comparison. A missing folder gives 0, which matches
    // no mode in the table.
    const auto modeOf = [this](const char *name) {
        struct stat st {};
        return ::stat(QFile::encodeName(path(name)).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    ASSERT_NO_FATAL_FAILURE(folder("home", 0755));
    ASSERT_NO_FATAL_FAILURE(folder("srv", 0750));
    ASSERT_NO_FATAL_FAILURE(folder("there/below", 0711));
    ASSERT_NO_FATAL_FAILURE(folder("real", 0755));
    ASSERT_TRUE(QFile::link(path("real"), path("link")));
    makeFile("file", "x");
    ASSERT_NO_FATAL_FAILURE(folder("locked", 0555));
    // Asks the system instead of testing for a user id: for the administrator access() grants
    // writing despite 0555, and the case below then expects success.
    const bool lockedTakesFolders = ::access(QFile::encodeName(path("locked")).constData(), W_OK) == 0;
    const struct {
        const char *what;
        const char *target;
        // Lists folders that were there before as well as new ones, to show that existing modes
        // are not touched: "srv" stays 0750 while the levels made below it get 0700.
        std::vector<std::pair<const char *, mode_t>> modes; // afterwards
        qint32 code;                                        // 0: made
        const char *failedAt;                               // the level the reason names
        const char *reason;
    } cases[] = {
        {"the base folder missing", "home/.config", {{"home", 0755}, {"home/.config", 0700}}, 0, "", ""},
        {"several levels missing, a trailing slash",
         "srv/new-home/.config/Kestro/",
         {{"srv", 0750},
          {"srv/new-home", 0700},
          {"srv/new-home/.config", 0700},
          {"srv/new-home/.config/Kestro", 0700}},
         0,
         "",
         ""},
        {"a link to a folder on the way",
         "link/.config/Kestro",
         {{"real/.config", 0700}, {"real/.config/Kestro", 0700}},
         0,
         "",
         ""},
        {"a file on the way", "file/.config/Kestro", {}, kErrorPathNotFound, "file", "Not a directory"},
        {"a file at the end", "file", {}, kErrorPathNotFound, "file", "Not a directory"},
        {"a folder above its owner may not write",
         "locked/.config/Kestro",
         {{"locked", 0555}},
         lockedTakesFolders ? 0 : kErrorAccessDenied,
         "locked/.config",
         "Permission denied"},
        {"every level there, after a failure",
         "there/below",
         {{"there", 0755}, {"there/below", 0711}},
         0,
         "",
         ""},
    };
    // The cases share one folder and run in table order. The last one succeeds right after
    // failures, so it also shows that a success resets the code to 0 and empties the reason.
    for (const auto &c : cases) {
        const bool made = createDirectories(path(c.target));
        EXPECT_EQ(made, c.code == 0) << c.what;
        EXPECT_EQ(lastError(), c.code) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(lastErrorReason().toStdString(), "") << c.what;
            EXPECT_TRUE(QFileInfo(path(c.target)).isDir()) << c.what;
        } else {
            EXPECT_EQ(lastErrorReason().toStdString(),
                      ("could not make the folder " + path(c.failedAt) + ": " + c.reason).toStdString())
                << c.what;
            // The named level is either a file or absent, never a folder; otherwise the reason
            // would blame a level that was fine.
            EXPECT_FALSE(QFileInfo(path(c.failedAt)).isDir()) << c.what;
        }
        for (const auto &[name, mode] : c.modes)
            EXPECT_EQ(modeOf(name), mode) << c.what << ": " << name;
    }
}

// The pattern must cover the whole name, so "*.lng" rejects "a.lng.bak". A "?" takes exactly one
// character, so "a?c" rejects "ac". "*.*" is a special case that also accepts names without a dot.
// Case is ignored beyond ASCII, as the Cyrillic pair shows.
TEST(FileLayerWildcards, MatchIgnoresCaseAndStarDotStarMatchesAll) {
    struct Case {
        const char *pattern;
        const char *name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "noextension", true},
        {"*.*", ".", true},
        {"*", "anything", true},
        {"*.lng", "Veltaro_Multi_RU.LNG", true},
        {"*.lng", "a.lng.bak", false},
        {"Veltaro_Multi_*.lng", "veltaro_multi_en.lng", true},
        {"Veltaro_Multi_*.lng", "Veltaro_Multi.lng", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXcYYb", false},
        {"Файл*.ini", "файлы.INI", true},
        {"exact.ini", "EXACT.ini", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.matches)
            << c.pattern << " / " << c.name;
}

TEST_F(FileLayerTest, SearchListsMatchesSortedWithDotEntriesFirst) {
    // Made out of order, so the sorted result cannot come from the order of creation.
    for (const char *name : {"b.ini", "A.ini", "c.txt", "a2.INI"})
        makeFile(name, "x");
    ASSERT_TRUE(QDir().mkdir(path("sub.ini")));

    QStringList names;
    FindData data;
    // findFirst() already fills in the first match, so the loop below records data before it asks
    // for the next. With findNext() first, "." would be lost.
    const qint32 search = findFirst(path("*.*"), data);
    ASSERT_NE(search, 0);
    do
        names << data.fileName;
    while (findNext(search, data));
    // Running out of matches is told by a code of its own, which sets the normal end apart from a
    // real error.
    EXPECT_EQ(lastError(), kErrorNoMoreFiles);
    EXPECT_TRUE(findClose(search));
    EXPECT_EQ(names, (QStringList{".", "..", "A.ini", "a2.INI", "b.ini", "c.txt", "sub.ini"}));

    // The pattern applies to the dot entries too: "." and ".." do not match "*.ini", so the first
    // result is a file.
    const qint32 iniSearch = findFirst(path("*.ini"), data);
    ASSERT_NE(iniSearch, 0);
    EXPECT_EQ(data.fileName, "A.ini");
    findClose(iniSearch);

    // Zero means no search was opened, so there is nothing to close. The code tells a folder
    // without matches from a folder that does not exist.
    EXPECT_EQ(findFirst(path("*.lng"), data), 0);
    EXPECT_EQ(lastError(), kErrorFileNotFound);
    EXPECT_EQ(findFirst(path("missing/*.*"), data), 0);
    EXPECT_EQ(lastError(), kErrorPathNotFound);
}

TEST_F(FileLayerTest, SameOrInsideResolvesLinksAndDots) {
    ASSERT_TRUE(QDir().mkpath(path("src/sub")));
    ASSERT_TRUE(QDir().mkdir(path("srcx")));
    QFile::link(path("src/sub"), path("alias"));
    // Paths are compared by whole components: "srcx" begins with the text "src" but is not inside
    // it. Parts that do not exist yet must work too: "alias/new" resolves to "src/sub/new" and so
    // lies inside "src".
    const struct {
        QString inner;
        QString outer;
        bool inside;
    } cases[] = {
        {path("src"), path("src"), true},
        {path("src/sub/new"), path("src"), true},
        {path("src/../src/sub"), path("src/"), true},
        {path("alias/new"), path("src"), true},
        {path("srcx"), path("src"), false},
        {path("src"), path("src/sub"), false},
        {path("other/new"), path("src"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSameOrInside(c.inner, c.outer), c.inside)
            << c.inner.toStdString() << " in " << c.outer.toStdString();
}

namespace {

// A path of each kind the programs must never read as a file, made in the folder; the code and a
// word of the reason the refusal gives.
struct BadFile {
    const char *name;
    // Gets the full path, and runs only when a test reaches the case; building the table creates
    // nothing.
    std::function<void(const QString &path)> make;
    qint32 code;
    // A fragment looked for in the reason, not its full text.
    const char *reason;
};

// Opening a pipe for reading normally waits for a writer. Should the layer lose its check of the
// file type, the test could hang here instead of failing.
void makeFifo(const QString &path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
}

void makeOversized(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxReadBytes + 1)); // sparse: costs no disk
}

// The link to /dev/zero shows that the type of the target counts, not that of the link: reading it
// would never reach an end.
std::vector<BadFile> badFiles() {
    return {
        {"fifo", makeFifo, kErrorAccessDenied, "named pipe"},
        {"zero link", [](const QString &p) { QFile::link("/dev/zero", p); }, kErrorAccessDenied, "device"},
        {"folder", [](const QString &p) { QDir().mkdir(p); }, kErrorAccessDenied, "folder"},
        {"unreadable",
         [](const QString &p) {
             // The content is written before the read permission goes, and the file is closed in
             // between so that the buffered bytes are on disk.
             QFile file(p);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("secret=1\r\n");
             file.close();
             QFile::setPermissions(p, QFile::WriteOwner);
         },
         kErrorAccessDenied,
         "Permission denied"},
        {"oversized", makeOversized, kErrorFileTooLarge, "larger than 16 MiB"},
        {"symlink loop",
         [](const QString &p) {
             // Two links that point at each other, so resolving either one never ends and the
             // system gives up with ELOOP.
             QFile::link(p + ".other", p);
             QFile::link(p, p + ".other");
         },
         kErrorCantResolveFilename,
         "symbolic links"},
    };
}

} // namespace

TEST_F(FileLayerTest, ReadingWholeRefusesEveryPathThatIsNoReadableRegularFileOfBoundedSize) {
    for (const BadFile &bad : badFiles()) {
        const QString target = path(bad.name);
        bad.make(target);
        // Filled beforehand, because a refusal has to clear the caller's buffer; old bytes must
        // not pass for the file's content.
        QByteArray bytes("stale");
        EXPECT_FALSE(readWholeFile(target, bytes)) << bad.name;
        EXPECT_EQ(lastError(), bad.code) << bad.name;
        EXPECT_TRUE(lastErrorReason().contains(QLatin1String(bad.reason)))
            << bad.name << ": " << lastErrorReason().toStdString();
        EXPECT_TRUE(bytes.isEmpty()) << bad.name;
    }
}

TEST_F(FileLayerTest, ReadingWholeTakesEveryByteUpToTheBound) {
    // 10 * 1024 * 1024 bytes plus the four of "Key=" make 10485764 bytes on a single line, below
    // the default bound.
    const QByteArray line = QByteArray(10 * 1024 * 1024, 'v').prepend("Key=");
    makeFile("long.ini", line);
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(path("long.ini"), bytes));
    EXPECT_EQ(bytes, line);
    EXPECT_TRUE(lastErrorReason().isEmpty());
    // The same file under a bound one byte smaller is refused outright, not cut to the bound.
    EXPECT_FALSE(readWholeFile(path("long.ini"), bytes, line.size() - 1));
    EXPECT_EQ(lastError(), kErrorFileTooLarge);
}

// What the layer refused itself is the program's to word, in the language of its interface; the
// system's own reason stays as the system gives it.  Files that failed for one reason share a line.
TEST_F(FileLayerTest, AFailureIsToldInTheProgramsWordsButForTheSystemsReason) {
    FailureWords words;
    // %1 takes the level that could not be made and %2 the system's reason. In tooLarge, %1 takes
    // the bound in MiB, hence "over 16" below.
    words.folderNotMade = "no folder %1 (%2)";
    words.readOnly = "locked";
    words.folder = "a folder";
    words.namedPipe = "a pipe";
    words.device = "a device";
    words.tooLarge = "over %1";
    makeFile("place", "a file where a folder should be");
    makeFile("locked", "keep");
    QFile::setPermissions(path("locked"), QFile::ReadOwner);
    makeFifo(path("fifo"));
    QDir().mkdir(path("folder"));
    makeOversized(path("oversized"));
    QByteArray bytes;
    const struct {
        const char *name;
        // Run later, in the loop, so that each failure is produced just before it is recorded.
        std::function<bool()> fail;
        QString told;
    } cases[] = {
        {"place/below",
         [&] { return createDirectories(path("place/below")); },
         "no folder " + path("place") + " (Not a directory)"},
        {"locked", [&] { return writeWholeFile(path("locked"), "new"); }, "locked"},
        {"fifo", [&] { return readWholeFile(path("fifo"), bytes); }, "a pipe"},
        {"folder", [&] { return writeWholeFile(path("folder"), "new"); }, "a folder"},
        {"oversized", [&] { return readWholeFile(path("oversized"), bytes); }, "over 16"},
        {"missing", [&] { return readWholeFile(path("missing"), bytes); }, "No such file or directory"},
    };
    QList<FileFailure> failures;
    for (const auto &c : cases) {
        EXPECT_FALSE(c.fail()) << c.name;
        // Recorded straight after the failing call, since it describes the latest failure and the
        // next case would replace it.
        failures << lastFileFailure(path(c.name));
        EXPECT_EQ(fileFailureLines({failures.constLast()}, words), QStringList{path(c.name) + ": " + c.told})
            << c.name;
    }
    // A folder and a file that cannot be replaced for the same reason: one line for both.
    EXPECT_FALSE(writeWholeFile(path("folder/../folder"), "new"));
    // Put at index 1, away from "folder", which is then at index 4. Seven failures give six lines,
    // and the shared line stands where the first of its two failures stood, so grouping does not
    // depend on neighbours.
    failures.insert(1, lastFileFailure(path("folder/../folder")));
    const QStringList lines = fileFailureLines(failures, words);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], path("place/below") + ": no folder " + path("place") + " (Not a directory)");
    EXPECT_EQ(lines[1], path("folder/../folder") + ", " + path("folder") + ": a folder");
}

TEST_F(FileLayerTest, ReplacingRefusesFilesItsOwnerMayNotWriteAndPipesWithTheirReason) {
    makeFile("group-writable", "keep");
    // Mode 0460: the group may write but the owner may not. The owner's bit decides, so a write
    // bit elsewhere does not make the file replaceable.
    QFile::setPermissions(path("group-writable"), QFile::ReadOwner | QFile::ReadGroup | QFile::WriteGroup);
    makeFifo(path("fifo"));
    const std::pair<const char *, const char *> cases[] = {{"group-writable", "read-only"},
                                                           {"fifo", "named pipe"}};
    for (const auto &[name, reason] : cases) {
        EXPECT_FALSE(writeWholeFile(path(name), "new")) << name;
        EXPECT_EQ(lastError(), kErrorAccessDenied) << name;
        EXPECT_TRUE(lastErrorReason().contains(QLatin1String(reason))) << name;
    }
    EXPECT_EQ(readAll("group-writable"), "keep");
}

TEST_F(FileLayerTest, OwnerOnlyFilesAreWrittenReadableByTheOwnerAloneKeepingAStricterMode) {
    const auto modeOf = [this](const char *name) {
        struct stat st {};
        ::stat(QFile::encodeName(path(name)).constData(), &st);
        return st.st_mode & 0777;
    };
    ASSERT_TRUE(writeWholeFile(path("new.ini"), "a", Privacy::OwnerOnly));
    // The mode is exactly 0600 whatever the umask would have left for group and others.
    EXPECT_EQ(modeOf("new.ini"), 0600u);
    makeFile("shared.ini", "old");
    ::chmod(QFile::encodeName(path("shared.ini")).constData(), 0644);
    ASSERT_TRUE(writeWholeFile(path("shared.ini"), "b", Privacy::OwnerOnly));
    EXPECT_EQ(modeOf("shared.ini"), 0600u);
    makeFile("strict.ini", "old");
    ::chmod(QFile::encodeName(path("strict.ini")).constData(), 0200);
    ASSERT_TRUE(writeWholeFile(path("strict.ini"), "c", Privacy::OwnerOnly));
    // The old mode is narrowed, not overwritten: 0644 & 0600 gives 0600, while 0200 & 0600 stays
    // 0200. A flat 0600 would add a read permission the file did not have.
    EXPECT_EQ(modeOf("strict.ini"), 0200u);
    // The umask can be read only by setting it, so it is set to 0 and put back at once, before any
    // file is made.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    ASSERT_TRUE(writeWholeFile(path("plain.ini"), "d"));
    // Without OwnerOnly a new file gets the usual mode; with a umask of 022 that is 0666 & ~022 =
    // 0644.
    EXPECT_EQ(modeOf("plain.ini"), 0666u & ~umask);
}

TEST_F(FileLayerTest, StaleTemporariesAreRemovedAndEverythingElseStays) {
    // What saves killed during their writes leave: temporary files, their locks gone with their
    // process.  Only those of the files named are taken.
    // The random suffix has from one to seven base-36 digits ("1z141z3" is the largest).
    makeFile(".config.ini.k3j9a.tmp", "ModulePassword=secret");
    makeFile(".config.ini.1z141z3.tmp", "ModulePassword=secret");
    makeFile(".Language-English.ini.1z.tmp", "[Matrix-Ctrl]");
    // A save still running holds its temporary file.
    const Handle live = createForReplace(path("live.ini"));
    ASSERT_GT(live, 0);
    // Taken while the live save is open, so it holds that save's temporary file besides the three
    // stale ones.
    const QStringList before = entries();
    // Names of other makers, and entries that are no regular files.
    const char *const others[] = {".config.tmp",
                                  "config.ini.abc.tmp",
                                  ".config.ini.ABC.tmp",
                                  ".config.ini.abcdefgh.tmp",
                                  "..abc.tmp",
                                  ".config.ini.a-b.tmp"};
    for (const char *name : others)
        makeFile(name, "other");
    // Both names fit the pattern of a temporary, so only the check for a regular file saves the
    // folder and the link.
    ASSERT_TRUE(QDir().mkdir(path(".folder.abc.tmp")));
    makeFile("target", "kept");
    ASSERT_TRUE(QFile::link(path("target"), path(".link.abc.tmp")));

    // Two, not three: "live.ini" is named as well, but its temporary file is still held by the
    // open handle.
    EXPECT_EQ(removeStaleTemporaries(m_dir.path(), {"config.ini", "live.ini"}), 2);
    EXPECT_TRUE(entries().contains(".Language-English.ini.1z.tmp"));
    // Without a list of names the temporaries of any file qualify. One stale file is left by now,
    // and the live one is still spared.
    EXPECT_EQ(removeStaleTemporaries(m_dir.path()), 1);
    QStringList expected = before;
    expected.removeOne(".config.ini.k3j9a.tmp");
    expected.removeOne(".config.ini.1z141z3.tmp");
    expected.removeOne(".Language-English.ini.1z.tmp");
    for (const char *name : others)
        expected << name;
    expected << ".folder.abc.tmp"
             << "target"
             << ".link.abc.tmp";
    // QDir sorts by its own rules, so both lists are put into the same plain order before they are
    // compared.
    QStringList left = entries();
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);

    // The running save ends as it would have.
    qint64 done = 0;
    // Shows that the cleanup did not disturb the open handle: its temporary file can still be
    // written and moved into place.
    ASSERT_TRUE(writeFile(live, "new", 3, done));
    ASSERT_TRUE(flushAndClose(live));
    EXPECT_EQ(readAll("live.ini"), "new");
    EXPECT_EQ(readAll("target"), "kept");
}
