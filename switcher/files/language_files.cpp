/*
 * Finds, lists, writes and completes language files: SettingsFolders says which path to read or
 * write, a LanguageTable supplies the texts, and the INI store moves them between the two. Finding
 * one language's file goes through findFile in each case, so its name check and file test hold for
 * start-up, for switching and for the English file. Nothing is remembered between calls; the
 * current language and the table belong to the caller.
 */
#include "switcher/files/language_files.h"

#include "platform/file_layer.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanguageFiles, "veltaro.switcher.language", QtInfoMsg)

namespace {
const QString kPrefix = QStringLiteral("Language-");

void appendLanguagesOf(const QString &folder, QStringList &names) {
    // QDir takes an empty path as the working directory, so without this test unrelated files
    // there would be listed.
    if (folder.isEmpty())
        return;
    // Names beginning "Language-" and ending in "ini" (no dot needed before it), in any case.  Tested
    // here rather than by a name filter, which the folder listing matches by regular expression.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!file.startsWith(kPrefix, Qt::CaseInsensitive) ||
            !file.endsWith(QLatin1String("ini"), Qt::CaseInsensitive) || file.size() < kPrefix.size() + 3)
            continue;
        QString name = file.mid(kPrefix.size());
        // Only the last dot cuts: "Language-pt.BR.ini" gives "pt.BR", while "Language-ini" has no
        // dot and gives "ini".
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            name.truncate(dot);
        // The comparison is case-sensitive, so "english" and "English" are two names.
        if (!names.contains(name))
            names.append(name);
    }
}
} // namespace

namespace LanguageFiles {

QString fileName(const QString &language) {
    return kPrefix + language + QLatin1String(".ini");
}

QString findFile(const SettingsFolders &folders, const QString &language) {
    if (!isSafeFileNamePart(language))
        return QString();
    const QString path = folders.fileToRead(fileName(language));
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList listLanguages(const SettingsFolders &folders) {
    QStringList names;
    appendLanguagesOf(folders.program, names);
    appendLanguagesOf(folders.user, names);
    return names;
}

bool read(const QString &path, LanguageTable &table) {
    // The sections are a temporary list of pointers into the table, so the texts read stay in the
    // table after the list is gone.
    std::vector<IniSection> sections = table.sections();
    return IniStore::ReadIniFile(path, sections);
}

bool writeEnglish(const QString &path, const LanguageDefinition &definition) {
    // A fresh table is used so that texts of a language loaded elsewhere cannot end up in the
    // English file.
    LanguageTable english(definition);
    return IniStore::WriteIniFile(path, english.sections());
}

QString english() {
    return QStringLiteral("English");
}

QString russian() {
    return QStringLiteral("Русский");
}

QString languageToUse(const SettingsFolders &folders, const QString &current, const QString &fallback) {
    if (!findFile(folders, current).isEmpty())
        return current;
    if (!findFile(folders, fallback).isEmpty())
        return fallback;
    return QString();
}

bool ensureEnglish(const SettingsFolders &folders,
                   const LanguageDefinition &definition,
                   FileFailure *failure) {
    if (!findFile(folders, english()).isEmpty())
        return true;
    const QString target = folders.fileToWrite(fileName(english()));
    const bool userCopy = target == folders.userFile(fileName(english()));
    // The order matters: the folder is made only when the target lies in it, and nothing is
    // written if making it fails.
    if ((!userCopy || folders.makeUserFolder()) && writeEnglish(target, definition))
        return true;
    if (failure)
        *failure = lastFileFailure(target);
    return false;
}

bool completeEnglish(const SettingsFolders &folders, const LanguageDefinition &definition) {
    const QString path = findFile(folders, english());
    QByteArray bytes;
    if (path.isEmpty() || !FileLayer::readWholeFile(path, bytes))
        return true;
    LanguageTable builtIn(definition);
    const QByteArray completed = IniStore::withMissingKeys(bytes, builtIn.sections());
    // withMissingKeys returns the same bytes when no key lacks a value, so equality means there is
    // nothing to write.
    if (completed == bytes)
        return true;
    // ReadIniFile refuses files above this limit, so writing the result would turn a readable file
    // into an unreadable one.
    if (completed.size() > FileLayer::kMaxReadBytes) {
        qCWarning(lcLanguageFiles) << "leaves" << path << "as it is: with the texts it lacks it would be"
                                   << "too large to read";
        return false;
    }
    const QString target = folders.fileToWrite(fileName(english()));
    if (FileLayer::writeWholeFile(target, completed))
        return true;
    qCWarning(lcLanguageFiles) << "cannot add the texts it lacks to" << target << ":"
                               << FileLayer::lastErrorReason();
    return false;
}

int loadBySelection(const SettingsFolders &folders,
                    const QString &language,
                    QString &current,
                    LanguageTable &table) {
    const QString path = findFile(folders, language);
    // This comes before the comparison with current, so a current language whose file has vanished
    // gives 0, not 2.
    if (path.isEmpty() && language != english())
        return 0;
    if (language == current)
        return 2;
    // Set before reading, so current changes even when the read then fails and the result is 0.
    current = language;
    if (path.isEmpty()) {
        // Replacing the whole table drops every text of the previous language, whereas read() only
        // overlays. Sections obtained from the table earlier point at the old texts and must not
        // be used afterwards.
        table = LanguageTable(table.definition()); // the built-in English texts
        return 1;
    }
    return read(path, table) ? 1 : 0;
}

} // namespace LanguageFiles
