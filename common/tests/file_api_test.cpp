/*
 * Exercises the file calls against a real temporary folder and checks both their return values and
 * the codes they leave in shared state. Calls that return a code give 0 for success; the opening
 * calls give a positive handle or -1, with the reason in gLastError. A search runs from FindFirst
 * through FindNext to FindEnd and leaves the current entry in the gFind fields, which the next
 * entry overwrites. The last test needs no files and checks the conversion of file times to day
 * numbers.
 */
#include "common/file_api.h"

#include "common/common_state.h"
#include "common/qvo_add.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FileAPI;

namespace {

// Gives a test its own temporary folder, removed with the fixture. Common state is reset before
// and after, because error codes and search results would otherwise leak from one test into the
// next.
class FileApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCommonState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { ResetCommonState(); }

    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

    // The QFile goes out of scope on return, which closes it, so the bytes are on disk before the
    // caller goes on. A failed ASSERT leaves just this helper; the test body continues.
    void makeFile(const QString &name, const QByteArray &bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker text keeps a file that cannot be opened apart from an empty one.
    QByteArray readAll(const QString &name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Names and attributes of every entry a kept-open search over the pattern passes on.
    QList<std::pair<QString, qint32>> searchAll(const QString &pattern) {
        QList<std::pair<QString, qint32>> found;
        // FindFirst and FindNext return the attributes, or a negative number at the end. The name
        // has to be copied in each round, before the next call replaces it.
        for (qint32 r = FindFirst(pattern, true, false); r >= 0; r = FindNext())
            found.append({state().gFindName, r});
        FindEnd();
        return found;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileApiTest, PathKindTellsFilesFromFolders) {
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    makeFile("file.ini", "x");
    // Links are judged by what they point to: the link to a folder must give 2 and the one to a
    // file 1.
    QFile::link(path("folder"), path("folder-link"));
    QFile::link(path("file.ini"), path("file-link"));
    const std::pair<QString, qint32> cases[] = {
        {path("folder"), 2},
        {path("folder/"), 2},
        {path("folder///"), 2},
        {path("folder-link"), 2},
        {path("file.ini"), 1},
        {path("file-link"), 1},
        {path("missing"), 0},
        {path("missing/x"), 0},
        {QStringLiteral("/"), 2},
    };
    for (const auto &[p, kind] : cases)
        EXPECT_EQ(PathKind(p), kind) << p.toStdString();
}

TEST_F(FileApiTest, MakeFolderCreatesOneLevelOnly) {
    makeFile("file", "x");
    // A taken name gives 183 whether a file or a folder holds it; a missing parent gives 3 and no
    // part of the path is created.
    EXPECT_EQ(MakeFolder(path("file")), 183);
    EXPECT_EQ(state().gLastError, 183);
    EXPECT_TRUE(QFileInfo(path("file")).isFile());

    EXPECT_EQ(MakeFolder(path("a/b")), 3);
    EXPECT_EQ(state().gLastError, 3);
    EXPECT_FALSE(QFileInfo::exists(path("a")));

    // A trailing slash is accepted and names the same folder, as the repeat without it shows.
    EXPECT_EQ(MakeFolder(path("a/")), 0);
    EXPECT_EQ(state().gLastError, 0);
    EXPECT_TRUE(QFileInfo(path("a")).isDir());
    EXPECT_EQ(MakeFolder(path("a")), 183);
}

TEST_F(FileApiTest, RemovalsReportTheSystemsCodes) {
    ASSERT_TRUE(QDir().mkpath(path("full/inner")));
    makeFile("file", "x");
    // The folder still holds "inner", so it is refused with 145 and stays. Below, a missing last
    // part gives 2, a missing parent 3, and RemoveFile on a folder 5.
    EXPECT_EQ(RemoveFolder(path("full")), 145);
    EXPECT_EQ(RemoveFolder(path("missing")), 2);
    EXPECT_EQ(RemoveFile(path("missing")), 2);
    EXPECT_EQ(RemoveFile(path("missing/x")), 3);
    EXPECT_EQ(RemoveFile(path("full")), 5);
    EXPECT_EQ(RemoveFolder(path("full/inner")), 0);
    EXPECT_EQ(RemoveFile(path("file")), 0);
    // The last removal succeeded, and success clears the code left by the failures before it.
    EXPECT_EQ(state().gLastError, 0);
    EXPECT_FALSE(QFileInfo::exists(path("file")));
}

TEST_F(FileApiTest, HandlesReadAndWriteBytes) {
    qint32 handle = CreateForWrite(path("data.bin"));
    ASSERT_GT(handle, 0);
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string at once.
    EXPECT_EQ(WriteBytes(handle, QByteArray("\x00\xFFxyz", 5)), 0);
    EXPECT_EQ(state().gBytesDone, 5);
    // Closing also sets the caller's variable to 0, so the old number cannot be used again by
    // mistake.
    EXPECT_EQ(FlushAndClose(handle), 0);
    EXPECT_EQ(handle, 0);

    handle = OpenForRead(path("data.bin"));
    ASSERT_GT(handle, 0);
    QByteArray bytes;
    EXPECT_EQ(ReadBytes(handle, bytes, 3), 0);
    EXPECT_EQ(bytes, QByteArray("\x00\xFFx", 3));
    // Ten bytes are asked for and two are left: a short read is a success, and the buffer is
    // replaced, not appended to.
    EXPECT_EQ(ReadBytes(handle, bytes, 10), 0);
    EXPECT_EQ(bytes, "yz");
    EXPECT_EQ(ReadBytes(handle, bytes, 1), 0); // the end of the file is success with 0 bytes
    EXPECT_EQ(state().gBytesDone, 0);
    EXPECT_EQ(FlushAndClose(handle), 0);
}

TEST_F(FileApiTest, OpeningFailsWithTheSystemsCode) {
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    EXPECT_EQ(OpenForRead(path("folder")), -1);
    EXPECT_EQ(state().gLastError, 5);
    EXPECT_EQ(OpenForRead(path("missing")), -1);
    EXPECT_EQ(state().gLastError, 2);
    EXPECT_EQ(CreateForWrite(path("folder")), -1);
    EXPECT_EQ(state().gLastError, 5);
    EXPECT_EQ(CreateForWrite(path("missing/new.ini")), -1);
    EXPECT_EQ(state().gLastError, 3);
}

TEST_F(FileApiTest, FlushAndCloseOfNoHandleChangesNothing) {
    // A code set beforehand shows that closing 0 or -1 leaves the last error alone, so cleanup
    // after a failed open keeps the reason for the failure.
    state().gLastError = 112;
    qint32 none = 0;
    EXPECT_EQ(FlushAndClose(none), 0);
    qint32 failed = -1;
    EXPECT_EQ(FlushAndClose(failed), 0);
    EXPECT_EQ(state().gLastError, 112);
    // A positive number that no open call returned is an error, yet the variable is still set to
    // 0.
    qint32 stale = 4711;
    EXPECT_EQ(FlushAndClose(stale), FileLayer::kErrorInvalidHandle);
    EXPECT_EQ(stale, 0);
}

TEST_F(FileApiTest, CaptureLastErrorSubstitutesForAMissingCode) {
    PathKind(m_dir.path()); // a success: the system's last error is 0 now
    // With false, a missing code is replaced by kSilentError and counted in gSilentErrors; with
    // true, 0 is accepted as it is.
    EXPECT_EQ(Qvo_add::CaptureLastError(false), kSilentError);
    EXPECT_EQ(state().gSilentErrors, 1);
    EXPECT_EQ(Qvo_add::CaptureLastError(true), 0);
    EXPECT_EQ(state().gLastError, 0);
}

TEST_F(FileApiTest, CopyWithoutOverwriteLeavesAnExistingFile) {
    makeFile("source", "new");
    makeFile("target", "old");
    // An existing target gives 80 and keeps its bytes. Allowing overwrite does not help when the
    // target's folder is missing, which gives 3.
    EXPECT_EQ(Qvo_add::CopyFileTo(path("source"), path("target"), false), 80);
    EXPECT_EQ(readAll("target"), "old");
    EXPECT_EQ(Qvo_add::CopyFileTo(path("source"), path("target"), true), 0);
    EXPECT_EQ(readAll("target"), "new");
    EXPECT_EQ(Qvo_add::CopyFileTo(path("source"), path("missing/target"), true), 3);
}

TEST_F(FileApiTest, SearchPassesEveryEntryInNameOrder) {
    makeFile("b.lng", "x");
    makeFile("A.LNG", "x");
    makeFile("c.ini", "x");
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    // "*.*" also takes names without a dot, such as "sub", as Windows patterns do. Folders carry
    // 0x10 and plain files 0x80.
    const QList<std::pair<QString, qint32>> all = searchAll(path("*.*"));
    const QList<std::pair<QString, qint32>> expected = {
        {".", 0x10},
        {"..", 0x10},
        {"A.LNG", 0x80},
        {"b.lng", 0x80},
        {"c.ini", 0x80},
        {"sub", 0x10},
    };
    EXPECT_EQ(all, expected);
    EXPECT_EQ(state().gLastError, 0);
    EXPECT_EQ(state().gFindHandle, 0);

    // The pattern ignores case, so "*.lng" finds "A.LNG" as well as "b.lng".
    const auto lng = searchAll(path("*.lng"));
    ASSERT_EQ(lng.size(), 2);
    EXPECT_EQ(lng[0].first, "A.LNG");
}

TEST_F(FileApiTest, SearchWithoutMatchesGivesMinusOneAndKeepsTheCode) {
    // A missing folder gives code 3, an existing folder without a match code 2. Both return -1 and
    // leave no search open.
    EXPECT_EQ(FindFirst(path("missing/*.*"), true, false), -1);
    EXPECT_EQ(state().gLastError, 3);
    EXPECT_EQ(state().gFindHandle, 0);
    EXPECT_EQ(FindFirst(path("*.lng"), true, false), -1);
    EXPECT_EQ(state().gLastError, 2);
    EXPECT_EQ(FindNext(), -2); // no search open
    EXPECT_EQ(state().gLastError, FileLayer::kErrorInvalidHandle);
    // Ending a search that is not open succeeds and clears the code.
    EXPECT_EQ(FindEnd(), 0);
    EXPECT_EQ(state().gLastError, 0);
}

TEST_F(FileApiTest, AttributesOnlyLeavesTheFindEntryAlone) {
    makeFile("one.ini", "1");
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    // With the second argument false the search is closed at once, so the handle is 0 although the
    // entry's fields are filled.
    EXPECT_EQ(FindFirst(path("one.ini"), false, false), 0x80);
    EXPECT_EQ(state().gFindName, "one.ini");
    EXPECT_EQ(state().gFindHandle, 0);
    // With the third argument true just the attributes come back: name and size still describe
    // "one.ini", whose single byte gives size 1.
    EXPECT_EQ(FindFirst(path("folder"), false, true), 0x10);
    EXPECT_EQ(state().gFindName, "one.ini");
    EXPECT_EQ(state().gFindSize, 1);
}

TEST_F(FileApiTest, SizesBeyond32BitsAreExact) {
    // Sparse files: no disk space is used for the holes.
    const std::pair<const char *, qint64> cases[] = {
        {"3g.bin", 3000000000LL}, // above 2^31, below 2^32: the low word's top bit is set
        {"4g.bin", 4294967296LL}, // exactly 2^32: high word 1, low word 0
        {"5g.bin", 5LL * 1024 * 1024 * 1024 + 1},
    };
    for (const auto &[name, size] : cases) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)) << name;
    }
    for (const auto &[name, size] : cases) {
        EXPECT_EQ(FindFirst(path(name), false, false), 0x80);
        // The size is held as a double, which is exact for whole numbers up to 2^53. For "5g.bin"
        // the high word is 1 and the low word 2^30 + 1, so 4294967296 + 1073741825 = 5368709121.
        EXPECT_EQ(state().gFindSize, double(size)) << name;
    }
}

TEST_F(FileApiTest, TimesAreUtcDateValues) {
    makeFile("stamped", "x");
    QFile file(path("stamped"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // This stamp lies before the moment the file is made. The creation value must still not come
    // out later than the written one, as the last check demands.
    const QDateTime written(QDate(2024, 10, 4), QTime(13, 57, 44), Qt::UTC);
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_GE(FindFirst(path("stamped"), false, false), 0);
    EXPECT_EQ(Qvo_add::FormatDateTime(state().gFindWritten), u"2024-10-04 13:57:44");
    EXPECT_GT(state().gFindCreated, 0);
    EXPECT_LE(state().gFindCreated, state().gFindWritten);
}

TEST(FileApiTimes, FileTimesConvertToDateValues) {
    // File times count steps of 100 nanoseconds: 86400 seconds times 10000000.
    constexpr qint64 kTicksPerDay = 864000000000LL;
    // Date values are days from 1899-12-30, and 109205 days lie between 1601-01-01 and that day.
    // Below zero the fraction still counts forward within the day: the whole part -1 is 1899-12-29
    // and .25 adds six hours, written -1.25. Times outside the valid range give 0.
    const std::pair<qint64, double> cases[] = {
        {0, -109205},                                      // 1601-01-01
        {109205 * kTicksPerDay, 0},                        // 1899-12-30
        {109205 * kTicksPerDay + kTicksPerDay / 4, 0.25},  // 06:00 the same day
        {109205 * kTicksPerDay + 9999999, 0},              // fractions of a second are dropped
        {109204 * kTicksPerDay + kTicksPerDay / 4, -1.25}, // 1899-12-29 06:00
        {-1, 0},                                           // no valid file time
        {(109205LL + 2958466) * kTicksPerDay, 0},          // the year 10000
    };
    for (const auto &[ticks, value] : cases)
        EXPECT_EQ(FileTimeToDate(ticks), value) << ticks;
}
