/*
 * Walks a folder tree depth first and lists, deletes, copies or measures what it finds, with one
 * recursive function for all modes. For a folder, Walk gathers the files and then the subfolders
 * into local lists, selects what to copy, records and acts on the files, and only then lets
 * descend call Walk again for subfolders that are not links. Settings and results live in one
 * State object for the process, and errors travel through gLastError of FileAPI. A caller runs
 * BeginScan and then ResetLists before Walk, as Scan does.
 */
#include "common/tree_file.h"

#include "common/file_api.h"
#include "platform/file_layer.h"

#include <QCoreApplication>

namespace TreeFile {
namespace {

enum Mode : qint32 { kList = 0, kDelete = 1, kCopy = 2, kCopyListed = 3, kFirstSize = 4 };

struct LocalFile {
    QString name;
    double size = 0;
    double written = 0;
};

struct LocalFolder {
    QString name;
    // Place in gTreeFolders. An index stays valid while deeper folders are appended, which a
    // reference might not.
    qint32 index = 0;
    bool isLink = false;
};

bool usesMask(qint32 mode) {
    return mode == kList || mode == kCopy || mode == kFirstSize;
}

bool isCopy(qint32 mode) {
    return mode == kCopy || mode == kCopyListed;
}

// relativeStart is 1-based: for the root "/a/b" it is 6, so mid(5) turns "/a/b/c/d.txt" into
// "c/d.txt". This works only for paths below the root last given to BeginScan.
QString relativeOf(const QString &fullPath) {
    return fullPath.mid(state().relativeStart - 1);
}

// Lets pending events run at the 1st, (period + 1)th ... entry while yielding is on.
void yieldStep(qint32 period) {
    State &s = state();
    if (!s.gTreeYield)
        return;
    // The counter runs from 1 to period: with 64, entry 1 yields, entry 64 gives 64, and entry 65
    // gives 64 % 64 + 1 = 1 and yields again. An event run here can change State, for instance set
    // gTreeCancel, so the loops test that after each step.
    s.yieldCounter = (s.yieldCounter % period) + 1;
    if (s.yieldCounter == 1)
        QCoreApplication::processEvents();
}

// The files of the folder the mode takes.  In the first-size mode the search ends at the first
// file above 0 bytes, whose size goes to firstSize.
QList<LocalFile> filePass(const QString &source, qint32 mode, double &firstSize) {
    State &s = state();
    const FileAPI::State &found = FileAPI::state();
    QList<LocalFile> files;
    // Delete has to take every file whatever the mask says, since a file left behind would keep
    // its folder from being removed. Copy listed selects by path later.
    const QString pattern = source + u'/' + (usesMask(mode) ? s.gTreeMask : QStringLiteral("*.*"));
    for (qint32 r = FileAPI::FindFirst(pattern, true, true); !s.gTreeCancel && r >= 0;
         r = FileAPI::FindNext()) {
        if (!(r & FileAPI::kFolderAttribute)) {
            // found refers to FileAPI's shared state, so the entry's fields are copied out before
            // the search moves on.
            FileAPI::TakeFindEntry();
            if (mode == kFirstSize && found.gFindSize > 0) {
                firstSize = found.gFindSize;
                break;
            }
            files.append({found.gFindName, found.gFindSize, found.gFindWritten});
        }
        yieldStep(64);
    }
    // Reached after a break or a cancel too. The search calls take no handle, so this search is
    // closed before the next one starts.
    FileAPI::FindEnd();
    return files;
}

// Appends the subfolders of the folder (except those whose name begins with ".") to
// gTreeFolders.
QList<LocalFolder> folderPass(const QString &source, qint32 index) {
    State &s = state();
    const FileAPI::State &found = FileAPI::state();
    QList<LocalFolder> folders;
    for (qint32 r = FileAPI::FindFirst(source + QStringLiteral("/*.*"), true, true); !s.gTreeCancel && r >= 0;
         r = FileAPI::FindNext()) {
        if (r & FileAPI::kFolderAttribute) {
            FileAPI::TakeFindEntry();
            if (!found.gFindName.startsWith(u'.')) {
                TreeFolderEntry folder;
                folder.FullPath = source + u'/' + found.gFindName;
                folder.RelPath = relativeOf(folder.FullPath);
                folder.Parent = index;
                folder.Written = found.gFindWritten;
                s.gTreeFolders.append(folder);
                const bool isLink = (r & FileLayer::kAttrReparsePoint) != 0;
                folders.append({found.gFindName, qint32(s.gTreeFolders.size() - 1), isLink});
            }
        }
        yieldStep(64);
    }
    FileAPI::FindEnd();
    return folders;
}

// Which files the copy-listed mode copies: those whose path an earlier walk listed.
QList<bool> selectFiles(const QString &source, const QList<LocalFile> &files, qint32 mode, bool &any) {
    QList<bool> selected(files.size(), mode != kCopyListed);
    // A plain copy reports true even for a folder without matching files, so its destination
    // folder is made and deeper files have a place to go. Copy listed makes a folder only where a
    // file was selected.
    any = mode != kCopyListed;
    if (mode != kCopyListed)
        return selected;
    const QList<TreeFileEntry> &listed = state().gTreeFiles;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = source + u'/' + files[i].name;
        for (qsizetype j = 1; j < listed.size() && !selected[i]; ++j)
            selected[i] = path.compare(listed[j].FullPath, Qt::CaseInsensitive) == 0;
        any = any || selected[i];
    }
    return selected;
}

// Records each file and applies the mode's action to it; returns the bytes of the files.
double recordAndAct(const QString &source,
                    const QString &destination,
                    qint32 mode,
                    qint32 index,
                    const QList<LocalFile> &files,
                    const QList<bool> &selected) {
    State &s = state();
    double total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const LocalFile &file = files[i];
        TreeFileEntry entry{source + u'/' + file.name, {}, file.size, file.written, index};
        entry.RelPath = relativeOf(entry.FullPath);
        s.gTreeFiles.append(entry);
        if (i == 0)
            s.gTreeFolders[index].FirstFile = qint32(s.gTreeFiles.size() - 1);
        total += file.size;
        if (mode == kDelete) {
            if (FileAPI::RemoveFile(entry.FullPath) != 0)
                ++s.gTreeErrors;
            ++s.gTreeDeleted;
        } else if (isCopy(mode) && selected[i]) {
            Qvo_add::CopyFileTo(entry.FullPath, destination + u'/' + file.name, true);
            ++s.gTreeCopied;
            s.gTreeCopiedBytes += file.size;
        }
        yieldStep(128);
        // When an error ends the loop, the file that failed is already in gTreeFiles, in the total
        // and in the mode's counters.
        if (s.gTreeCancel || FileAPI::state().gLastError != 0)
            break;
    }
    return total;
}

// Walks the subfolders in order; a symbolic link to a folder is not walked into (a delete
// removes the link itself).  Returns the bytes found below.
double descend(const QString &source,
               const QString &destination,
               qint32 mode,
               qint32 index,
               const QList<LocalFolder> &folders) {
    State &s = state();
    double total = 0;
    // A cancel ends this loop, but an error left by one subfolder does not.
    for (qsizetype i = 0; i < folders.size() && !s.gTreeCancel; ++i) {
        const LocalFolder &folder = folders[i];
        if (i == 0)
            s.gTreeFolders[index].FirstFolder = folder.index;
        if (folder.isLink) {
            if (mode == kDelete) {
                if (FileAPI::RemoveFolder(source + u'/' + folder.name) != 0)
                    ++s.gTreeErrors;
                ++s.gTreeFolderOps;
            }
            continue;
        }
        total +=
            Walk(source + u'/' + folder.name, destination + u'/' + folder.name, mode, folder.index, index);
        // Files seen earlier in this mode were all empty, so a total above 0 is exactly the size
        // of the one file found.
        if (mode == kFirstSize && total > 0)
            return total;
        // The child's totals are complete once its Walk has returned. The child itself is already
        // in TotalFolders, which starts at the direct count: 2 direct subfolders, one of them with
        // 1 below it, give 2 + 1 = 3.
        s.gTreeFolders[index].TotalFiles += s.gTreeFolders[folder.index].TotalFiles;
        s.gTreeFolders[index].TotalFolders += s.gTreeFolders[folder.index].TotalFolders;
    }
    return total;
}

} // namespace

State &state() {
    static State instance;
    return instance;
}

void ResetState() {
    state() = State{};
}

void Scan(const QString &root, bool flat, bool yield) {
    State &s = state();
    s.gTreeRecurse = !flat;
    s.gTreeYield = yield;
    QString folder = root;
    // Has to come before ResetLists, so that the root entry's FullPath has no trailing slash.
    BeginScan(folder);
    ResetLists(folder);
    Walk(folder, QString(), kList, 0, 0);
}

void BeginScan(QString &root) {
    State &s = state();
    s.gTreeCancel = false;
    if (root.endsWith(u'/'))
        root.chop(1);
    // The root's length, plus 1 for the slash after it, plus 1 for counting from 1. The root "/"
    // becomes empty and gives 2, so "/etc" still yields "etc".
    s.relativeStart = qint32(root.size() + 2);
    // gTreeDeleted, gTreeErrors and yieldCounter are not cleared here and carry on from one scan
    // to the next until ResetState.
    s.gTreeCopied = 0;
    s.gTreeCopiedBytes = 0;
    s.gTreeFolderOps = 0;
}

void ResetLists(const QString &root) {
    State &s = state();
    // The empty entry takes index 0, so that a FirstFile of 0 can mean "no file".
    s.gTreeFiles = {TreeFileEntry{}};
    TreeFolderEntry rootEntry;
    rootEntry.FullPath = root;
    s.gTreeFolders = {rootEntry};
}

double Walk(const QString &source, const QString &destination, qint32 mode, qint32 index, qint32 parent) {
    State &s = state();
    if (s.gTreeCancel)
        return 0;
    if (index < 0 || index >= s.gTreeFolders.size()) {
        FileAPI::state().gLastError = FileLayer::kErrorInvalidParameter;
        return 0;
    }
    // Tested before any folder is made, so a refused copy leaves the disk as it was. Otherwise,
    // with src/backup already present, the walk would go on into it and copy again the files it
    // had just written there.
    if (isCopy(mode) && FileLayer::isSameOrInside(destination, source)) {
        FileAPI::state().gLastError = FileLayer::kErrorInvalidParameter;
        return 0;
    }
    double firstSize = 0;
    const QList<LocalFile> files = filePass(source, mode, firstSize);
    if (firstSize > 0)
        return firstSize;
    // The entry is looked up by index each time: folderPass and descend append to gTreeFolders,
    // which can move its elements and leave a held reference dangling.
    s.gTreeFolders[index].DirectFiles = s.gTreeFolders[index].TotalFiles = qint32(files.size());

    const QList<LocalFolder> folders = folderPass(source, index);
    s.gTreeFolders[index].DirectFolders = s.gTreeFolders[index].TotalFolders = qint32(folders.size());
    s.gTreeFolders[index].Parent = parent;

    bool any = false;
    // Has to run before recordAndAct, which appends this folder's files to the same gTreeFiles;
    // the other way round, every file would look listed.
    const QList<bool> selected = selectFiles(source, files, mode, any);
    if (isCopy(mode) && any) {
        FileAPI::MakeFolder(destination);
        FileAPI::state().gLastError = 0; // a destination folder that is already there is fine
        ++s.gTreeFolderOps;
    }
    double total = recordAndAct(source, destination, mode, index, files, selected);
    // TotalSize starts at the direct bytes, so it has a value when an error ends the walk of this
    // folder just below.
    s.gTreeFolders[index].DirectSize = s.gTreeFolders[index].TotalSize = total;
    if (FileAPI::state().gLastError != 0)
        return total;

    if (s.gTreeRecurse) {
        total += descend(source, destination, mode, index, folders);
        if (mode == kFirstSize && total > 0)
            return total;
    }
    if (mode == kDelete) {
        // Comes after descend, because the subfolders have to be gone first. A failed deletion
        // among this folder's own files returns earlier and leaves the folder in place.
        if (FileAPI::RemoveFolder(source) != 0)
            ++s.gTreeErrors;
        ++s.gTreeFolderOps;
    }
    s.gTreeFolders[index].TotalSize = total;
    return total;
}

} // namespace TreeFile
