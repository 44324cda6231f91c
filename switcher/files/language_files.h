#pragma once
// Language files: "Language-" + language name + ".ini", written from the built-in table (the
// English file doubles as the template for translations) and read over the table's texts.
// They live beside the program and, when the program folder is not writable, in the per-user
// folder; both folders are listed, the per-user copy of a name is the one read.
#include "switcher/files/language_table.h"
#include "switcher/files/settings_folders.h"

#include "platform/file_failure.h"

#include <QString>
#include <QStringList>

namespace LanguageFiles {

/// "Language-" + name + ".ini".
QString fileName(const QString &language);

/// The file of a language to read, or an empty text when the name is refused (it would lead
/// outside the folders) or neither folder holds the file.
QString findFile(const SettingsFolders &folders, const QString &language);

/// The language names of the files in both folders: each name is the file name after
/// "Language-", cut at its last "." (a name without a dot is kept whole); the program folder's
/// files first, each folder in name order, every name once.
QStringList listLanguages(const SettingsFolders &folders);

/// Reads a language file over the table's texts (texts the file does not hold keep theirs).
bool read(const QString &path, LanguageTable &table);

/// Writes the built-in English texts of the definition as a language file.
bool writeEnglish(const QString &path, const LanguageDefinition &definition);

/// "English".
QString english();
/// "Русский", the language tried first on a system in Russian.
QString russian();

/// The language to use at start-up: `current` when its file exists, else `fallback` when its file
/// exists, else an empty text (the caller then makes sure of the English file and uses it).
QString languageToUse(const SettingsFolders &folders, const QString &current, const QString &fallback);

/// Writes the English file where the program's files go when neither folder holds one (an edited
/// file, the template of translations, is never replaced), making the per-user folder first where
/// it goes there; false when it could not be written, and then failure (when given) names the file
/// and why.
bool ensureEnglish(const SettingsFolders &folders,
                   const LanguageDefinition &definition,
                   FileFailure *failure = nullptr);

/// The English file read (the per-user copy, else the program folder's) gains a line for every text
/// of the definition it gives none, with its English text: a file an earlier version wrote lacks the
/// texts added since, which would otherwise keep the previous language's words after a switch to
/// English.  Everything the file holds stays as it is; the completed file goes where the program's
/// files are written.  True when there was nothing to add, no file or one that cannot be read (it is
/// left alone), or the completed file was written; false, the file left as it is, when the
/// completed file would be too large to read or could not be written.
bool completeEnglish(const SettingsFolders &folders, const LanguageDefinition &definition);

/// The language switch: 0 when the language's file is missing or unreadable, 2 when it is
/// `current` already (nothing is read), 1 when its texts were read over the table (texts the file
/// lacks keep theirs); `current` becomes the language whenever its file exists.  English without
/// a file is the built-in texts.
int loadBySelection(const SettingsFolders &folders,
                    const QString &language,
                    QString &current,
                    LanguageTable &table);

} // namespace LanguageFiles
