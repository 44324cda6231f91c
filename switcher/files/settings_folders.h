#pragma once
// Where a switcher program keeps its files: the program folder (beside the executable, where the
// shipped language files are) and the program's per-user folder ("Kestro/<program>" under the
// per-user settings folder).  config.ini is read from the per-user folder first; files the
// program writes beside itself go to the per-user folder when the program folder is not
// writable (an installed program), and the per-user copy is then the one read.
#include <QString>
#include <QStringList>

struct SettingsFolders {
    QString user;    ///< per-user folder of the program; empty when it cannot be resolved
    QString program; ///< folder of the executable

    /// The folders of a program whose per-user folder is `userSubFolder` ("Kestro/<program>") under
    /// the per-user settings folder; the per-user folder is made when missing (makeUserFolder).
    static SettingsFolders forProgram(const QString &userSubFolder);

    /// Makes the per-user folder and every missing folder above it (a new account may not have
    /// even the per-user settings folder yet), each new one the user's alone; false, with the
    /// file layer's error naming the folder that could not be made, when it cannot be made or
    /// there is no per-user folder.
    bool makeUserFolder() const;

    /// `fileName` in the per-user folder, empty when there is none.
    QString userFile(const QString &fileName) const;
    /// `fileName` beside the program.
    QString programFile(const QString &fileName) const;
    /// The copy of a program-folder file to read: the per-user one when it exists, else the
    /// program folder's (which may not exist either).
    QString fileToRead(const QString &fileName) const;
    /// Where to write a program-folder file: the per-user folder when it already holds a copy or
    /// the program folder is not writable, else the program folder.
    QString fileToWrite(const QString &fileName) const;

    /// Start-up: removes what saves killed during their write left behind, in the per-user folder
    /// (the program's own) and, for the files named (wildcards allowed), in the program folder,
    /// which other programs may share.
    void removeStaleTemporaries(const QStringList &programFileNames) const;
};

/// A name that becomes part of a file name (a language name) must not lead elsewhere: refused
/// when empty or when it holds "/", a backslash, ".." or a NUL.
bool isSafeFileNamePart(const QString &name);
