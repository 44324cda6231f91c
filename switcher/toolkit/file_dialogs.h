#pragma once
// The program's file choosers: EDID files, firmware ("Hex") files, OSD configuration files and
// OSD digit-font ("flash data") files.  Each returns the chosen path, or an empty text when the
// user cancelled.
//
// Every chooser goes through runFileDialog, the one place where a file dialog is shown; tests,
// and the dialog wrappers of the platform layer, answer it through setFileDialogRunner.
#include <QString>

#include <functional>

class LanguageTable;

struct FileDialogRequest {
    bool open = true; ///< open dialog (the file must exist) or save dialog
    QString title;
    QString filterText; ///< e.g. "bin Files(*.bin)"
    QString pattern;    ///< e.g. "*.bin"
};

using FileDialogRunner = std::function<QString(const FileDialogRequest &)>;

/// Shows the dialog (starting in the current directory, with no file name) and returns the chosen
/// path, empty on cancel.
QString runFileDialog(const FileDialogRequest &request);

/// Answers every later runFileDialog with `runner`; an empty runner restores the real dialog.
void setFileDialogRunner(FileDialogRunner runner);

QString ChooseEdidFile(const LanguageTable &language, bool open);
/// After opening, a path that does not end in ".bin" is refused (empty).
QString ChooseHexFile(bool open);
/// After saving, ".osd" is appended when the path does not end in it.
QString ChooseOsdConfigFile(const LanguageTable &language, bool open);
/// After saving, ".txt" is appended when the path does not end in it.
QString ChooseFlashDataFile(const LanguageTable &language, bool open);

/// Whether a path ends in an extension such as ".osd": at least five characters, the last four
/// equal to it (case-sensitive).
bool pathEndsIn(const QString &path, const QString &extension);
