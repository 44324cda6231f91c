#include "switcher/files/settings_store.h"

#include "switcher/files/language_files.h"
#include "switcher/files/language_keys.h"

#include <array>

SettingsStore::SettingsStore(const SettingsFolders &folders)
    : ConfigStore(folders, matrixLanguageDefinition()) {}

IniSection SettingsStore::configSection() {
    return userDataSection(userData, osd, passwords, names);
}

bool SettingsStore::LoadLanguageAndConfig(int outputs, int inputs) {
    InitDefaultPasswordDigests(passwords, loadDefaultPasswords(m_folders));
    names.BuildNamesTable(outputs, inputs, language);
    const bool configOk = LoadConfig();
    const QString languageFile = LanguageFiles::findFile(m_folders, userData.CurrentLanguage);
    const bool languageOk = LanguageFiles::read(languageFile, language);
    // The table was made before the language was known, and config.ini holds the defaults in the
    // language its session ended in.
    wordDefaultNames();
    tellFilesAtStart(); // in the language just read
    return configOk && languageOk;
}

bool SettingsStore::readConfig(const QString &path) {
    std::array<IniSection, 1> sections{configSection()};
    if (IniStore::ReadIniFile(path, sections))
        return true;
    unreadFiles.noteFailedRead(path);
    return false;
}

QString SettingsStore::appName() const {
    return language.text(u"String_AppNameMatrix");
}

void SettingsStore::chooseLanguage() {
    const QString chosen = LanguageFiles::languageToUse(m_folders,
                                                        userData.CurrentLanguage,
                                                        systemLanguageIsRussian ? LanguageFiles::russian()
                                                                                : LanguageFiles::english());
    if (chosen.isEmpty()) {
        // A first start writes config.ini at once.
        FileFailure failure;
        if (!writeConfigFile(&failure) && !failure.path.isEmpty())
            noteUnsavedAtStart(failure);
    }
    userData.CurrentLanguage = chosen.isEmpty() ? LanguageFiles::english() : chosen;
    // The English file (the built-in texts, the template of translations) is offered beside the
    // languages shipped with the program, whichever of them is chosen.
    ensureEnglishAtStart();
}

bool SettingsStore::WriteConfigFile() {
    FileFailure failure;
    if (writeConfigFile(&failure))
        return true;
    if (!failure.path.isEmpty())
        show(StoreMessage::Icon::Error, UnsavedConfigText(language, {failure}), appName());
    return false;
}

bool SettingsStore::writeConfigFile(FileFailure *failure) {
    if (m_folders.user.isEmpty())
        return false;
    const QString path = m_folders.userFile(kConfigFileName);
    if (unreadFiles.contains(path))
        return false; // left as it was found, as the user was told
    const std::array<IniSection, 1> sections{configSection()};
    if (m_folders.makeUserFolder() && IniStore::WriteIniFile(path, sections)) {
        gb_ConfigLoaded = true;
        return true;
    }
    *failure = lastFileFailure(path);
    return false;
}

bool SettingsStore::SaveConfig() {
    if (hooks.GetPortName)
        names.CopyPortNamesToTable(hooks.GetPortName);
    return WriteConfigFile();
}

void SettingsStore::wordDefaultNames() {
    names.WordDefaults(*this);
}

bool SettingsStore::saveAfterRename(bool renamed) {
    if (!renamed)
        return false;
    if (hooks.recordPowerOnReport)
        hooks.recordPowerOnReport();
    return SaveConfig();
}

bool SettingsStore::RenameScenario(const QString &name, int index) {
    return saveAfterRename(names.setScenarioName(index, name));
}

bool SettingsStore::RenameRoutePreset(const QString &name, int index) {
    return saveAfterRename(names.setRoutePresetName(index, name));
}

bool SettingsStore::RenameOsdMode(const QString &name, int index) {
    return saveAfterRename(names.setOsdModeName(index, name));
}

void SettingsStore::ResizeNamesTable(int outputs, int inputs) {
    // A port renamed since the last save holds its name only on its button until then.
    if (hooks.GetPortName)
        names.CopyPortNamesToTable(hooks.GetPortName);
    const NamesTable kept = names;
    names.BuildNamesTable(outputs, inputs, language);
    std::array<IniSection, 1> sections{IniSection{QStringLiteral("[USER-DATA]"), {}, names.keys()}};
    if (!IniStore::ReadIniFile(m_folders.userFile(kConfigFileName), sections))
        IniStore::ReadIniFile(m_folders.programFile(kConfigFileName), sections);
    names.copyNamesFrom(kept);
    wordDefaultNames(); // the new ports' names as config.ini holds them, in any language
}

void SettingsStore::show(StoreMessage::Icon icon, const QString &text, const QString &caption) const {
    if (hooks.showMessage)
        hooks.showMessage({icon, text, caption});
}
