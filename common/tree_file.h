#pragma once
// Walks a folder, optionally with its subfolders, and lists the files that match a mask and
// every subfolder, with sizes, times, counts and byte totals per folder.  The same walk can
// instead delete a tree, copy it, copy only the files an earlier walk listed, or find the size
// of the first non-empty matching file.  Symbolic links to folders are listed but never walked
// into (a delete removes the link alone), and a copy into a folder inside its source is refused.
//
// Modes of Walk: 0 list (files matching gTreeMask), 1 delete (all files, then the folders),
// 2 copy (matching files, overwriting; destination folders created), 3 copy listed (all files
// whose full path is in gTreeFiles, case ignored), 4 first size (the walk ends at the first
// matching file above 0 bytes).  Any other mode takes all files like 1 and 3 and acts on none.
#include <QList>
#include <QString>

namespace TreeFile {

struct TreeFileEntry {
    QString FullPath; // folder, "/", file name
    QString RelPath;  // the path below the root
    double Size = 0;
    double Written = 0; // last write time, a UTC date value
    qint32 Folder = 0;  // index of the holding folder in gTreeFolders
};

struct TreeFolderEntry {
    QString FullPath;  // without a trailing "/"
    QString RelPath;   // empty for the root
    qint32 Parent = 0; // 0 for the root and its direct subfolders
    qint32 DirectFiles = 0;
    qint32 TotalFiles = 0;
    qint32 FirstFile = 0; // index in gTreeFiles of its first file, 0 when none
    qint32 DirectFolders = 0;
    qint32 TotalFolders = 0;
    qint32 FirstFolder = 0; // index in gTreeFolders of its first subfolder, when walked into
    double DirectSize = 0;
    double TotalSize = 0;
    double Written = 0; // from the folder's entry in its parent; 0 for the root
};

struct State {
    QString gTreeMask;                   // file-name mask (wildcards * and ?), set by the caller
    bool gTreeCancel = false;            // stop request, cleared when a scan begins
    bool gTreeRecurse = false;           // descend into subfolders
    bool gTreeYield = false;             // let pending events run at intervals during the walk
    qint32 relativeStart = 0;            // 1-based position where a path below the root begins
    qint32 yieldCounter = 0;             // entries since the last yield; kept between walks
    QList<TreeFileEntry> gTreeFiles;     // index 0 is a placeholder
    QList<TreeFolderEntry> gTreeFolders; // index 0 is the root
    qint32 gTreeCopied = 0;              // files copied (attempts)
    double gTreeCopiedBytes = 0;         // bytes of the copied files
    qint32 gTreeFolderOps = 0;           // destination folders created and folders removed (attempts)
    qint32 gTreeDeleted = 0;             // files handled by the delete mode (attempts)
    qint32 gTreeErrors = 0;              // failed file deletions and folder removals
};
State &state();
void ResetState();

/// Lists the files of root that match gTreeMask (with subfolders unless flat; letting events
/// run at intervals with yield) into gTreeFiles from index 1, and the folders into gTreeFolders.
void Scan(const QString &root, bool flat, bool yield);

/// Clears the cancel request and the copy counters; drops one trailing "/" from root and sets
/// the relative-path start from it.
void BeginScan(QString &root);

/// Leaves only the placeholder in gTreeFiles and only the root in gTreeFolders.
void ResetLists(const QString &root);

/// Walks the source folder (index in gTreeFolders, parent's index) in the mode; returns the
/// bytes of the files it took, below it too when descending.  A copy whose destination is the
/// source or lies inside it, or a folder index outside gTreeFolders, does nothing and leaves 87
/// in gLastError.
double Walk(const QString &source, const QString &destination, qint32 mode, qint32 index, qint32 parent);

} // namespace TreeFile
