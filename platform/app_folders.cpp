/*
 * Returns the program and per-user folders, preferring an override held in file-level variables,
 * and tests whether a folder accepts new files.
 */
#include "platform/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString gProgramFolderOverride;
QString gUserFolderOverride;

QString withoutTrailingSlash(QString folder) {
    // A lone "/" is kept, because stripping it would turn the root folder into an empty path.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}
} // namespace

namespace AppFolders {

QString programFolder() {
    if (!gProgramFolderOverride.isEmpty())
        return gProgramFolderOverride;
    return withoutTrailingSlash(QCoreApplication::applicationDirPath());
}

QString userFolder() {
    if (!gUserFolderOverride.isEmpty())
        return gUserFolderOverride;
    return withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

bool isWritable(const QString &folder) {
    // Creating a file tests the real outcome; QTemporaryFile deletes the probe when it goes out of
    // scope.
    QTemporaryFile probe(folder + "/.write-probe-XXXXXX");
    return probe.open();
}

void setProgramFolder(const QString &folder) {
    gProgramFolderOverride = withoutTrailingSlash(folder);
}

void setUserFolder(const QString &folder) {
    gUserFolderOverride = withoutTrailingSlash(folder);
}

} // namespace AppFolders
