/*
 * Checks the folder walk on real files: a test builds a small tree in its own temporary folder,
 * sets the mask and other fields of the walk's global state, runs Scan or the fixture's walk, and
 * then looks at the lists, the counters and the disk. Listings are compared as text lines, so one
 * expected string covers an entry's path, counts and byte totals. The state is shared by the whole
 * process and is therefore reset around each test. Modes other than listing go through BeginScan,
 * ResetLists and Walk, in that order.
 */
#include "common/tree_file.h"

#include "common/common_state.h"
#include "common/file_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TreeFile;

namespace {

class TreeFileTest : public ::testing::Test {
  protected:
    // The yield counter is kept between walks, so the tests that post an event for the very first
    // entry depend on starting from a fresh state here.
    void SetUp() override {
        ResetCommonState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { ResetCommonState(); }

    QString path(const QString &relative) const { return m_dir.path() + '/' + relative; }

    // Creates each file (with as many bytes as given) and the folders it needs.
    void makeTree(const QList<std::pair<QString, int>> &files) const {
        // A failing ASSERT returns from makeTree only; the test itself runs on with a partial tree
        // and is still reported as failed. A file that already exists is cut to the new size,
        // because WriteOnly truncates.
        for (const auto &[relative, size] : files) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
            QFile file(path(relative));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, 'x'));
        }
    }

    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

    // Both paths are taken below m_dir, so the link holds an absolute target; an empty target
    // means the temporary folder itself.
    void link(const QString &target, const QString &relative) const {
        ASSERT_TRUE(QFile::link(path(target), path(relative)));
    }

    // gTreeFiles from index 1 as "RelPath size folder".
    static QStringList files() {
        // Size is a double, which arg prints with six significant digits: 31 gives "31", but
        // 1000000 would give "1e+06", so expected sizes have to stay small.
        QStringList out;
        const auto &list = state().gTreeFiles;
        for (qsizetype i = 1; i < list.size(); ++i)
            out << QStringLiteral("%1 %2 %3").arg(list[i].RelPath).arg(list[i].Size).arg(list[i].Folder);
        return out;
    }

    // gTreeFolders as "RelPath parent | files direct total first | folders direct total first |
    // bytes direct total".
    static QStringList folders() {
        QStringList out;
        for (const TreeFolderEntry &f : state().gTreeFolders)
            out << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8 | %9 %10")
                       .arg(f.RelPath.isEmpty() ? QStringLiteral("<root>") : f.RelPath)
                       .arg(f.Parent)
                       .arg(f.DirectFiles)
                       .arg(f.TotalFiles)
                       .arg(f.FirstFile)
                       .arg(f.DirectFolders)
                       .arg(f.TotalFolders)
                       .arg(f.FirstFolder)
                       .arg(f.DirectSize)
                       .arg(f.TotalSize);
        return out;
    }

    // Walks the source recursively in the mode, as the programs reach the other modes.
    double walk(const QString &source, const QString &destination, qint32 mode) {
        // BeginScan may cut a trailing slash, hence the copy. It has to run before ResetLists,
        // which stores the result as the root entry's FullPath. gTreeYield, gTreeDeleted and
        // gTreeErrors keep whatever the test or an earlier walk left in them.
        QString root = source;
        state().gTreeRecurse = true;
        BeginScan(root);
        ResetLists(root);
        return Walk(root, destination, mode, 0, 0);
    }

    QTemporaryDir m_dir;
};

} // namespace

// Both spellings of the root must give the same paths. RU is created first but EN is expected
// first, so the order is that of the search, not of creation. The root's bytes are 2 + 3 = 5; its
// FirstFolder stays 0 and sub keeps zero counts because a flat scan does not call descend.
TEST_F(TreeFileTest, FlatScanListsTheLanguageFilesOfTheRoot) {
    makeTree({{"Veltaro_Multi_RU.lng", 3},
              {"Veltaro_Multi_EN.lng", 2},
              {"Veltaro_Multi.ini", 9},
              {"sub/Veltaro_Multi_DE.lng", 4},
              {".hidden/Veltaro_Multi_FR.lng", 5}});
    state().gTreeMask = "Veltaro_Multi_*.lng";
    for (const QString &root : {m_dir.path(), m_dir.path() + '/'}) {
        Scan(root, true, false);
        EXPECT_EQ(files(), (QStringList{"Veltaro_Multi_EN.lng 2 0", "Veltaro_Multi_RU.lng 3 0"}));
        EXPECT_EQ(folders(), (QStringList{"<root> 0 | 2 2 1 | 1 1 0 | 5 5", "sub 0 | 0 0 0 | 0 0 0 | 0 0"}));
        EXPECT_EQ(state().gTreeFiles[1].FullPath, m_dir.path() + "/Veltaro_Multi_EN.lng");
        EXPECT_EQ(state().gTreeFolders[0].FullPath, m_dir.path());
    }
}

// The mask applies to the file pass alone, while folderPass searches with "*.*", so both folders
// appear. A file list of size 1 holds just its placeholder.
TEST_F(TreeFileTest, MaskMatchingNothingStillListsTheSubfolders) {
    makeTree({{"a.txt", 1}, {"one/b.txt", 1}, {"two/c.txt", 1}});
    state().gTreeMask = "*.lng";
    Scan(m_dir.path(), true, false);
    EXPECT_EQ(state().gTreeFiles.size(), 1);
    EXPECT_EQ(folders(),
              (QStringList{"<root> 0 | 0 0 0 | 2 2 0 | 0 0",
                           "one 0 | 0 0 0 | 0 0 0 | 0 0",
                           "two 0 | 0 0 0 | 0 0 0 | 0 0"}));
}

// folderPass appends all subfolders of a folder before descend enters the first one, so x and z
// get indexes 1 and 2 and x/y gets 3. Bytes: x has 4 + 8 = 12, the root 1 + 2 + 12 + 16 = 31. The
// root's files are 2 + 2 + 1 = 5 and its folders 2 + 1 + 0 = 3. The 32 bytes of skip.bin fail the
// mask and count nowhere.
TEST_F(TreeFileTest, RecursiveScanAddsUpEachSubtree) {
    makeTree(
        {{"a.txt", 1}, {"b.txt", 2}, {"x/c.txt", 4}, {"x/y/d.txt", 8}, {"z/e.txt", 16}, {"z/skip.bin", 32}});
    state().gTreeMask = "*.txt";
    Scan(m_dir.path(), false, false);
    EXPECT_EQ(files(),
              (QStringList{"a.txt 1 0", "b.txt 2 0", "x/c.txt 4 1", "x/y/d.txt 8 3", "z/e.txt 16 2"}));
    EXPECT_EQ(folders(),
              (QStringList{
                  "<root> 0 | 2 5 1 | 2 3 1 | 3 31",
                  "x 0 | 1 2 3 | 1 1 3 | 4 12",
                  "z 0 | 1 1 5 | 0 0 0 | 16 16",
                  "x/y 1 | 1 1 4 | 0 0 0 | 8 8",
              }));
}

// The root's FirstFolder is 1 although loop is a link, because descend stores the index before it
// tests for links. Both links count as direct folders, but their own counts stay 0 since Walk is
// not called for them.
TEST_F(TreeFileTest, FolderLinksAreListedButNeverWalked) {
    makeTree({{"sub/a.txt", 1}, {"outside/o.txt", 2}});
    link("", "sub/loop"); // a link back to the root: walking it would never end
    link("outside", "sub/out");
    state().gTreeMask = "*.*";
    Scan(path("sub"), false, false);
    EXPECT_EQ(files(), QStringList{"a.txt 1 0"});
    EXPECT_EQ(folders(),
              (QStringList{"<root> 0 | 1 1 1 | 2 2 1 | 1 1",
                           "loop 0 | 0 0 0 | 0 0 0 | 0 0",
                           "out 0 | 0 0 0 | 0 0 0 | 0 0"}));
}

// The walk sees two empty files in the root, then an empty one in sub1, and ends at the 7 bytes in
// sub1/deeper before sub2 is reached. The result is the size of one file, not a sum; 0 means that
// no matching file has content.
TEST_F(TreeFileTest, FirstSizeModeFindsTheFirstNonEmptyFile) {
    makeTree({{"a.dat", 0},
              {"z.dat", 0},
              {"sub1/b.dat", 0},
              {"sub1/deeper/c.dat", 7},
              {"sub2/d.dat", 9},
              {"sub1/big.bin", 100}});
    state().gTreeMask = "*.dat";
    EXPECT_EQ(walk(m_dir.path(), QString(), 4), 7);
    makeTree({{"m.dat", 3}});
    EXPECT_EQ(walk(m_dir.path(), QString(), 4), 3); // files of a folder come before its subfolders
    state().gTreeMask = "*.none";
    EXPECT_EQ(walk(m_dir.path(), QString(), 4), 0);
}

TEST_F(TreeFileTest, CancelDuringAYieldStopsWithPartialLists) {
    QList<std::pair<QString, int>> many;
    // Padding to three digits makes name order equal number order, so f000.txt is the first entry.
    for (int i = 0; i < 200; ++i)
        many.append({QStringLiteral("f%1.txt").arg(i, 3, 10, QChar('0')), 1});
    many.append({"sub/g.txt", 1});
    makeTree(many);
    state().gTreeMask = "*.txt";
    state().gTreeCancel = true; // cleared by the scan itself
    // Runs at the first yield, which comes with the first entry of the first search.
    QMetaObject::invokeMethod(
        qApp, [] { state().gTreeCancel = true; }, Qt::QueuedConnection);
    Scan(m_dir.path(), false, true);
    // f000.txt went into the file list before the yield, so recordAndAct still records it and then
    // stops. folderPass meets the request before its first entry, which leaves only the root. The
    // request stays set afterwards, so a caller can tell a scan that was cut short.
    EXPECT_TRUE(state().gTreeCancel);
    EXPECT_EQ(files(), QStringList{"f000.txt 1 0"}); // 201 files without the cancel
    EXPECT_EQ(state().gTreeFolders.size(), 1);
}

TEST_F(TreeFileTest, DeleteRemovesTheTreeButNotWhatLinksPointAt) {
    makeTree({{"tree/a.txt", 1}, {"tree/sub/b.txt", 2}, {"outside/keep.txt", 3}});
    link("outside", "tree/sub/link");
    link("outside/keep.txt", "tree/file-link");
    walk(path("tree"), QString(), 1);
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
    // file-link goes through RemoveFile and the folder link through RemoveFolder in descend; each
    // call removes the link alone, so the target keeps its 3 bytes.
    EXPECT_EQ(QFileInfo(path("outside/keep.txt")).size(), 3);
    EXPECT_EQ(state().gTreeErrors, 0);
    EXPECT_EQ(state().gTreeDeleted, 3);   // a.txt, file-link, b.txt
    EXPECT_EQ(state().gTreeFolderOps, 3); // the link, sub, tree
}

TEST_F(TreeFileTest, DeleteStopsAFolderAtItsFirstFailure) {
    makeTree({{"tree/a.txt", 1}, {"tree/b.txt", 1}, {"tree/sub/c.txt", 1}});
    state().gTreeYield = true;
    // Runs at the first yield, after the folder was listed: the delete of a.txt then fails.
    QMetaObject::invokeMethod(
        qApp, [this] { QFile::remove(path("tree/a.txt")); }, Qt::QueuedConnection);
    walk(path("tree"), QString(), 1);
    // a.txt is already in the list, so recordAndAct still tries it. That attempt raises both
    // gTreeErrors and gTreeDeleted, the loop breaks on gLastError, and Walk returns before descend
    // and before removing the folder.
    EXPECT_EQ(FileAPI::state().gLastError, FileLayer::kErrorFileNotFound);
    EXPECT_EQ(state().gTreeErrors, 1);
    EXPECT_EQ(state().gTreeDeleted, 1);
    EXPECT_TRUE(QFileInfo::exists(path("tree/b.txt")));     // the rest of the folder is left ...
    EXPECT_TRUE(QFileInfo::exists(path("tree/sub/c.txt"))); // ... with its subfolders
    EXPECT_EQ(state().gTreeFolderOps, 0);
}

TEST_F(TreeFileTest, CopyTakesMatchingFilesIntoAnExistingTree) {
    makeTree({{"src/a.lng", 1},
              {"src/b.txt", 2},
              {"src/sub/c.lng", 4},
              {"src/empty/deep/d.lng", 8},
              {"outside/o.lng", 16},
              {"dst/a.lng", 99}});
    link("outside", "src/link");
    makeFolder("dst/empty"); // already there: its subfolders are still copied
    state().gTreeMask = "*.lng";
    // 1 + 4 + 8 = 13 bytes from the source files; following the link would add 16. src/empty has
    // no matching file of its own, yet the copy still goes on below it.
    EXPECT_EQ(walk(path("src"), path("dst"), 2), 13);
    EXPECT_EQ(QFileInfo(path("dst/a.lng")).size(), 1);
    EXPECT_EQ(QFileInfo(path("dst/sub/c.lng")).size(), 4);
    EXPECT_EQ(QFileInfo(path("dst/empty/deep/d.lng")).size(), 8);
    EXPECT_FALSE(QFileInfo::exists(path("dst/b.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/link")));
    EXPECT_EQ(state().gTreeCopied, 3);
    EXPECT_EQ(state().gTreeCopiedBytes, 13);
    EXPECT_EQ(FileAPI::state().gLastError, 0);
}

// The destinations are the source itself, a folder inside it, and such a folder reached through a
// link, which a plain comparison of path text would miss. Walk refuses before it makes any folder,
// so src still holds a.lng alone.
TEST_F(TreeFileTest, CopyIntoItsOwnSourceIsRefused) {
    makeTree({{"src/a.lng", 1}});
    link("src", "alias");
    state().gTreeMask = "*.*";
    for (const QString &destination : {path("src"), path("src/backup"), path("alias/backup")}) {
        EXPECT_EQ(walk(path("src"), destination, 2), 0);
        EXPECT_EQ(FileAPI::state().gLastError, FileLayer::kErrorInvalidParameter);
        EXPECT_EQ(QDir(path("src")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"a.lng"});
    }
}

TEST_F(TreeFileTest, CopyListedTakesOnlyTheFilesAnEarlierWalkListed) {
    makeTree({{"src/A.txt", 1}, {"src/b.txt", 2}, {"src/sub/c.txt", 4}, {"src/other/d.txt", 8}});
    QString root = path("src");
    state().gTreeRecurse = true;
    BeginScan(root);
    ResetLists(root);
    // The entries have to go in between ResetLists, which empties the list, and Walk, which reads
    // it, so the walk helper cannot be used here.
    state().gTreeFiles.append({path("src/a.txt"), "a.txt", 1, 0, 0}); // case differs from the file
    state().gTreeFiles.append({path("SRC/SUB/c.txt"), "sub/c.txt", 4, 0, 0});
    // This walk also records b.txt in gTreeFiles, but only after the files of its folder were
    // selected, so being seen does not select it.
    Walk(root, path("dst"), 3, 0, 0);
    EXPECT_TRUE(QFileInfo::exists(path("dst/A.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("dst/sub/c.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/b.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/other"))); // no listed file: no folder
    EXPECT_EQ(state().gTreeCopied, 2);
}
