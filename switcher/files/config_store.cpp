/*
 * Carries the start-up and language steps that the programs' stores share. A load reads the copies
 * of config.ini through the derived class, then settles the language, which later boxes and Qt's
 * own texts use. Failures met at start are collected and told afterwards, so that they appear in
 * the chosen language.
 */
#include "switcher/files/config_store.h"

#include "switcher/files/language_files.h"
#include "switcher/files/user_data.h"

#include "platform/system_texts.h"

#include <QLocale>

FileLayer::FailureWords FileFailureWords(const LanguageTable &language) {
    FileLayer::FailureWords words;
    words.folderNotMade = language.text(u"Info_File_FolderNotMade");
    words.readOnly = language.text(u"Info_File_ReadOnly");
    words.folder = language.text(u"Info_File_IsFolder");
    words.namedPipe = language.text(u"Info_File_IsNamedPipe");
    words.socket = language.text(u"Info_File_IsSocket");
    words.device = language.text(u"Info_File_IsDevice");
    words.specialFile = language.text(u"Info_File_IsSpecialFile");
    words.tooLarge = language.text(u"Info_File_TooLarge");
    return words;
}

// One line per failed file stands between the opening and closing sentences.
QString UnreadConfigText(const LanguageTable &language, const QList<FileFailure> &files) {
    return language.text(u"Info_ConfigFile_ReadFail") + u'\n' +
           fileFailureLines(files, FileFailureWords(language)).join(u'\n') + u'\n' +
           language.text(u"Info_ConfigFile_LeftAsFound");
}

QString UnsavedConfigText(const LanguageTable &language, const QList<FileFailure> &files) {
    return language.text(u"Info_ConfigFile_SaveFail") + u'\n' +
           fileFailureLines(files, FileFailureWords(language)).join(u'\n');
}

ConfigStore::ConfigStore(const SettingsFolders &folders, const LanguageDefinition &definition)
    : language(definition), systemLanguageIsRussian(QLocale::system().language() == QLocale::Russian),
      m_folders(folders), m_nameLanguages(definition, folders) {}

bool ConfigStore::LoadConfig() {
    // The password warning is worded from the language table as it stands at that moment, since
    // the language is chosen only after this call.
    const bool result = ReadConfigCopies(
        m_folders,
        kConfigFileName,
        [this](const QString &path) { return readConfig(path); },
        passwords,
        gb_ConfigLoaded,
        [this] {
            const QString text = language.text(u"Hint_Passwd_config_file_error");
            show(StoreMessage::Icon::Warning, text, text);
        });
    // Runs whatever the read returned, so a language is settled after a failed load too.
    chooseLanguage();
    SystemTexts::UseNamed(currentLanguage()); // Qt's own buttons and dialogs speak it too
    return result;
}

void ConfigStore::tellFilesAtStart() {
    const QList<FileFailure> unread = unreadFiles.takeUntold();
    if (!unread.isEmpty())
        show(StoreMessage::Icon::Warning, UnreadConfigText(language, unread), appName());
    // Shows just the failures added since the last call: with three noted and two told, the third.
    const QList<FileFailure> unsaved = m_unsavedAtStart.mid(m_unsavedTold);
    // Counted before the box opens, so a call made while it is open does not show the same files
    // again.
    m_unsavedTold = m_unsavedAtStart.size();
    if (!unsaved.isEmpty())
        show(StoreMessage::Icon::Error, UnsavedConfigText(language, unsaved), appName());
}

// Told failures stay in the list; that is how a repeat is recognised, and m_unsavedTold counts
// from its beginning.
void ConfigStore::noteUnsavedAtStart(const FileFailure &file) {
    if (!m_unsavedAtStart.contains(file))
        m_unsavedAtStart.append(file);
}

void ConfigStore::ensureEnglishAtStart() {
    FileFailure failure;
    if (!LanguageFiles::ensureEnglish(m_folders, language.definition(), &failure))
        noteUnsavedAtStart(failure);
}

ConfigStore::LanguageList ConfigStore::FillLanguageList() const {
    LanguageList list;
    list.names = LanguageFiles::listLanguages(m_folders);
    // English is the built-in texts: offered whether or not its file could be written.
    if (!list.names.contains(LanguageFiles::english()))
        list.names.prepend(LanguageFiles::english());
    // Looked up after English may have been put in front, which moves the other names up by one.
    list.selected = static_cast<int>(list.names.indexOf(currentLanguage()));
    return list;
}

int ConfigStore::LoadLanguageBySelection(const QString &languageName) {
    const int result = LanguageFiles::loadBySelection(m_folders, languageName, currentLanguage(), language);
    // With 0 or 2 the language in force has not changed, so Qt's texts and the default names are
    // left as they are.
    if (result == 1) {
        SystemTexts::UseNamed(currentLanguage());
        wordDefaultNames();
    }
    return result;
}
