/*
 * Builds a request for each kind of file and passes it to runFileDialog, which asks the installed
 * runner or, without one, Qt's own dialog. The choosers then check or complete the returned path
 * where their kind of file needs it, so those rules apply to a runner's answers too.
 */
#include "switcher/toolkit/file_dialogs.h"

#include "switcher/files/language_table.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {

FileDialogRunner &runnerOverride() {
    // One runner for the whole process, created empty on first use.
    static FileDialogRunner runner;
    return runner;
}

QString showQtDialog(const FileDialogRequest &request) {
    // Qt reads the pattern from parentheses at the end of the filter. "bin Files(*.bin)" already
    // has it and stays as it is, while a plain "Data" would become "Data (*.bin)".
    const QString pattern = QStringLiteral("(%1)").arg(request.pattern);
    const QString filter =
        request.filterText.endsWith(pattern) ? request.filterText : request.filterText + u' ' + pattern;
    QWidget *owner = QApplication::activeWindow();
    if (request.open)
        return QFileDialog::getOpenFileName(owner, request.title, QDir::currentPath(), filter);
    return QFileDialog::getSaveFileName(owner, request.title, QDir::currentPath(), filter);
}

QString withExtension(const QString &path, const QString &extension) {
    // An empty path means cancelled and must stay empty, or a cancelled save would turn into a
    // file named just ".osd".
    if (path.isEmpty() || pathEndsIn(path, extension))
        return path;
    return path + extension;
}

} // namespace

QString runFileDialog(const FileDialogRequest &request) {
    if (runnerOverride())
        return runnerOverride()(request);
    return showQtDialog(request);
}

void setFileDialogRunner(FileDialogRunner runner) {
    runnerOverride() = std::move(runner);
}

bool pathEndsIn(const QString &path, const QString &extension) {
    // The length check demands a name before a four-character extension: "a.osd" passes, ".osd"
    // does not. Since case counts, saving as "a.OSD" gives "a.OSD.osd".
    return path.size() >= 5 && path.endsWith(extension, Qt::CaseSensitive);
}

QString ChooseEdidFile(const LanguageTable &language, bool open) {
    // The path is returned as chosen, with no extension check or completion.
    return runFileDialog({open,
                          language.text(open ? u"wcsEDIDBinFileOpen" : u"wcsEDIDBinFileSave"),
                          language.text(u"wcsEDIDBinFileFilter"),
                          QStringLiteral("*.bin")});
}

QString ChooseHexFile(bool open) {
    const QString path = runFileDialog(
        {open,
         open ? QStringLiteral("Select Hex file to open") : QStringLiteral("Select Hex save location"),
         QStringLiteral("bin Files(*.bin)"),
         QStringLiteral("*.bin")});
    // Only opening is checked; a save path comes back unchanged, without an added extension. A
    // refused file looks like a cancel to the caller.
    return open && !pathEndsIn(path, QStringLiteral(".bin")) ? QString() : path;
}

QString ChooseOsdConfigFile(const LanguageTable &language, bool open) {
    const QString path =
        runFileDialog({open,
                       language.text(open ? u"wcsOSD_CONFIG_FileOpen" : u"wcsOSD_CONFIG_FileSave"),
                       QStringLiteral("OSD Config Files(*.osd)"),
                       QStringLiteral("*.osd")});
    return open ? path : withExtension(path, QStringLiteral(".osd"));
}

QString ChooseFlashDataFile(const LanguageTable &language, bool open) {
    const QString path =
        runFileDialog({open,
                       language.text(open ? u"wcsOSD_FlashData_FileOpen" : u"wcsOSD_FlashData_FileSave"),
                       QStringLiteral("Flash Data Files(*.txt)"),
                       QStringLiteral("*.txt")});
    return open ? path : withExtension(path, QStringLiteral(".txt"));
}
