#include "switcher/files/config_store.h"

#include "switcher/files/language_files.h"
#include "switcher/files/user_data.h"

#include "platform/system_texts.h"

#include <QLocale>

QString UnreadConfigText(const LanguageTable &language, const QStringList &lines) {
    return language.text(u"Info_ConfigFile_ReadFail") + u'\n' + lines.join(u'\n') + u'\n' +
           language.text(u"Info_ConfigFile_LeftAsFound");
}

QString UnsavedConfigText(const LanguageTable &language, const QStringList &lines) {
    return language.text(u"Info_ConfigFile_SaveFail") + u'\n' + lines.join(u'\n');
}

ConfigStore::ConfigStore(const SettingsFolders &folders, const LanguageDefinition &definition)
    : language(definition), systemLanguageIsRussian(QLocale::system().language() == QLocale::Russian),
      m_folders(folders), m_nameLanguages(definition, folders) {}

bool ConfigStore::LoadConfig() {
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
    chooseLanguage();
    SystemTexts::UseNamed(currentLanguage()); // Qt's own buttons and dialogs speak it too
    return result;
}

void ConfigStore::tellUnreadFiles() {
    const QStringList lines = unreadFiles.takeUntold();
    if (!lines.isEmpty())
        show(StoreMessage::Icon::Warning, UnreadConfigText(language, lines), appName());
}

ConfigStore::LanguageList ConfigStore::FillLanguageList() const {
    LanguageList list;
    list.names = LanguageFiles::listLanguages(m_folders);
    list.selected = static_cast<int>(list.names.indexOf(currentLanguage()));
    return list;
}

int ConfigStore::LoadLanguageBySelection(const QString &languageName) {
    const int result = LanguageFiles::loadBySelection(m_folders, languageName, currentLanguage(), language);
    if (result == 1) {
        SystemTexts::UseNamed(currentLanguage());
        wordDefaultNames();
    }
    return result;
}
