/*
 * Resolves the per-user and program folders, then builds paths in them and picks which copy of a
 * file is read or written. An empty user path means there is no per-user folder, and both choices
 * then fall back to the program folder. Once a per-user copy exists, reading and writing both
 * prefer it.
 */
#include "switcher/files/settings_folders.h"

#include "platform/app_folders.h"
#include "platform/file_layer.h"

#include <QFileInfo>

SettingsFolders SettingsFolders::forProgram(const QString &userSubFolder) {
    SettingsFolders folders;
    folders.program = AppFolders::programFolder();
    const QString base = AppFolders::userFolder();
    if (!base.isEmpty()) {
        folders.user = base + u'/' + userSubFolder;
        // A folder that cannot be made is not an error here: reading from it fails and the
        // program folder's copy is used, the save of the settings tries again and reports it.
        folders.makeUserFolder();
    }
    return folders;
}

bool SettingsFolders::makeUserFolder() const {
    return !user.isEmpty() && FileLayer::createDirectories(user);
}

QString SettingsFolders::userFile(const QString &fileName) const {
    return user.isEmpty() ? QString() : user + u'/' + fileName;
}

QString SettingsFolders::programFile(const QString &fileName) const {
    return program + u'/' + fileName;
}

void SettingsFolders::removeStaleTemporaries(const QStringList &programFileNames) const {
    if (!user.isEmpty())
        FileLayer::removeStaleTemporaries(user);
    // When both paths are equal, the unrestricted sweep above has already covered the folder.
    if (!program.isEmpty() && program != user)
        FileLayer::removeStaleTemporaries(program, programFileNames);
}

QString SettingsFolders::fileToRead(const QString &fileName) const {
    const QString userCopy = userFile(fileName);
    if (!userCopy.isEmpty() && QFileInfo(userCopy).isFile())
        return userCopy;
    return programFile(fileName);
}

QString SettingsFolders::fileToWrite(const QString &fileName) const {
    const QString userCopy = userFile(fileName);
    if (userCopy.isEmpty())
        return programFile(fileName);
    // An existing per-user copy takes the write even if the program folder is writable, because
    // fileToRead would otherwise go on returning the older text.
    if (QFileInfo(userCopy).isFile() || !AppFolders::isWritable(program))
        return userCopy;
    return programFile(fileName);
}

// Two dots in a row are refused anywhere, so "a..b" fails while "a.b" passes.
bool isSafeFileNamePart(const QString &name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u"..") &&
           !name.contains(QChar(u'\0'));
}
