/*
 * Loads and saves the program's settings, names and password digests through one table of keys
 * that point at the store's own variables. Reading and writing build that table in the same place,
 * so a key added there is handled both ways. Loading runs twice because the size of the names
 * table is itself a setting in the file. Saving first takes the names from the page's labels, then
 * writes up to two copies, leaving alone any copy that was refused when read.
 */
#include "videowall/videowall_store.h"

#include "videowall/hinted_ini_reader.h"
#include "videowall/videowall_language_keys.h"

#include "switcher/files/language_files.h"

#include "platform/app_folders.h"

#include <array>

namespace {

const QString kUserDataHeader = QStringLiteral("[USER-DATA]");

// Both limits are inclusive, and a value outside them is replaced rather than clamped.
int32_t inRange(int32_t value, int32_t low, int32_t high, int32_t fallback) {
    return value >= low && value <= high ? value : fallback;
}

} // namespace

void VideoWallSettings::bringIntoRange() {
    // A freshly built object supplies the defaults, so they are stated once, in the member
    // initialisers. A saved unit count of 101 becomes 0, not 100, and a baud rate index of 9
    // becomes 7.
    const VideoWallSettings defaults;
    ctrl_mode = inRange(ctrl_mode, 0, 1, defaults.ctrl_mode);
    gi_SavedDevNUM = inRange(gi_SavedDevNUM, 0, kMaxSavedUnits, defaults.gi_SavedDevNUM);
    g_iIndex_BaudRate = inRange(g_iIndex_BaudRate, 0, 8, defaults.g_iIndex_BaudRate);
    g_iIndex_DataBit = inRange(g_iIndex_DataBit, 0, 4, defaults.g_iIndex_DataBit);
    g_iIndex_Parity = inRange(g_iIndex_Parity, 0, 4, defaults.g_iIndex_Parity);
    g_iIndex_StopBit = inRange(g_iIndex_StopBit, 0, 2, defaults.g_iIndex_StopBit);
    XInt_route_switch_mode = inRange(XInt_route_switch_mode, 0, 4, defaults.XInt_route_switch_mode);
}

VideoWallStore::VideoWallStore(const SettingsFolders &folders)
    : ConfigStore(folders, videoWallLanguageDefinition()) {}

// The entries hold the addresses of the store's variables, so reading through the section changes
// the store directly, and the section must not outlive it. It is built anew for each read and
// write because the name keys depend on the current names table.
IniSection VideoWallStore::configSection() {
    VideoWallSettings &s = settings;
    IniSection section;
    section.name = kUserDataHeader;
    const auto integer = [&section](const char *key, int32_t &value) {
        section.integerKeys.push_back({QString::fromLatin1(key), &value, nullptr});
    };
    integer("matrix_info.ctrl_mode", s.ctrl_mode);
    integer("gi_SavedDevNUM", s.gi_SavedDevNUM);
    integer("g_iIndex_BaudRate", s.g_iIndex_BaudRate);
    integer("g_iIndex_DataBit", s.g_iIndex_DataBit);
    integer("g_iIndex_Parity", s.g_iIndex_Parity);
    integer("g_iIndex_StopBit", s.g_iIndex_StopBit);
    // Written twice; both lines are read into the same setting.
    integer("g_iIndex_DataBit", s.g_iIndex_DataBit);
    appendOsdConfigKeys(section.integerKeys, osd);
    integer("XInt_route_switch_mode", s.XInt_route_switch_mode);
    const auto text = [&section](const char *key, QString &value) {
        section.textKeys.push_back({QString::fromLatin1(key), nullptr, &value});
    };
    for (const IniKey &key : passwordKeys(passwords))
        section.textKeys.push_back(key);
    text("CurrentLanguage", s.CurrentLanguage);
    text("g_wcsCOMPort_Last", s.g_wcsCOMPort_Last);
    for (IniKey &key : names.keys())
        section.textKeys.push_back(key);
    return section;
}

QString VideoWallStore::appName() const {
    return language.text(u"String_AppName");
}

void VideoWallStore::show(StoreMessage::Icon icon, const QString &text, const QString &caption) const {
    if (hooks.showMessage)
        hooks.showMessage({icon, text, caption});
}

// ---- reading ------------------------------------------------------------------------------------

bool VideoWallStore::LoadLanguageAndConfig(int outputs) {
    // The digests get their defaults before any read, so a file without password keys leaves
    // usable values in place.
    InitDefaultPasswordDigests(passwords, loadDefaultPasswords(m_folders));
    BuildNamesTable(outputs);
    // The result is ignored because this pass serves to learn the saved unit count. If the file
    // says 3 units, the table built above was still sized for the default count of 0.
    LoadConfig();
    // The first read told how many units the names table holds; the second fills it.
    BuildNamesTable(outputs);
    // Rebuilding the table put default names in it, so the names have to be read again. This
    // second result is the one that counts.
    const bool configOk = LoadConfig();
    const QString languageFile = LanguageFiles::findFile(m_folders, settings.CurrentLanguage);
    // An empty path means that no language file was found; the && then skips the read and the load
    // reports failure.
    const bool languageOk = !languageFile.isEmpty() && LanguageFiles::read(languageFile, language);
    // config.ini holds a default as the language its session ended in worded it.
    names.KeepDefaultsAsKeys(*this);
    tellFilesAtStart(); // in the language just read
    return configOk && languageOk;
}

bool VideoWallStore::readConfig(const QString &path) {
    std::array<IniSection, 1> sections{configSection()};
    const HintedIni::ReadResult result = HintedIni::read(path, sections);
    // Done before the result is examined, so the settings are within range even after a read that
    // failed.
    settings.bringIntoRange();
    // Noting the path is what makes SaveConfigFiles skip this copy later. Only a failed read shows
    // a box here; a refused one is recorded without it.
    if (result == HintedIni::ReadResult::Refused)
        unreadFiles.noteFailedRead(path);
    if (result == HintedIni::ReadResult::Failed)
        show(StoreMessage::Icon::Error, language.text(u"Info_ConfigFile_ReadFail"), appName());
    return result == HintedIni::ReadResult::Read;
}

void VideoWallStore::chooseLanguage() {
    // The English file (the built-in texts, the template of translations) is offered beside the
    // languages shipped with the program, whichever of them is chosen.
    ensureEnglishAtStart();
    // The system language serves as the fallback choice, Russian or else English. If no language
    // at all comes back, English is stored, so CurrentLanguage is not left empty.
    const QString chosen = LanguageFiles::languageToUse(m_folders,
                                                        settings.CurrentLanguage,
                                                        systemLanguageIsRussian ? LanguageFiles::russian()
                                                                                : LanguageFiles::english());
    settings.CurrentLanguage = chosen.isEmpty() ? LanguageFiles::english() : chosen;
}

// Starts from default names, so names held before are lost; RebuildNamesTable is the one to use
// when they must survive a new detection.
void VideoWallStore::BuildNamesTable(int outputs) {
    names.BuildNamesTable(settings.gi_SavedDevNUM, outputs);
}

void VideoWallStore::RebuildNamesTable(int outputs) {
    names.RebuildKeepingNames(settings.gi_SavedDevNUM, outputs);
}

// ---- writing ------------------------------------------------------------------------------------

QString VideoWallStore::programConfigPath() const {
    // Without a per-user folder the program folder is the one place left, so its path is returned
    // even if it is not writable.
    if (!m_folders.user.isEmpty() && !AppFolders::isWritable(m_folders.program))
        return QString();
    return m_folders.programFile(kConfigFileName);
}

bool VideoWallStore::writeConfig(const QString &path) {
    const std::array<IniSection, 1> sections{configSection()};
    return IniStore::WriteIniFile(path, sections);
}

bool VideoWallStore::SaveConfigFiles() {
    const QString userCopy = m_folders.userFile(kConfigFileName);
    QStringList copies;
    if (!userCopy.isEmpty())
        copies << userCopy;
    if (const QString programCopy = programConfigPath(); !programCopy.isEmpty())
        copies << programCopy;
    bool written = false;
    QList<FileFailure> failures;
    for (const QString &path : copies) {
        // A skipped copy counts as neither written nor failed. If both copies are skipped, the
        // result is false and no box appears.
        if (unreadFiles.contains(path))
            continue; // left as it was found, as the user was told
        // The per-user copy's folder is made first where it is missing.
        if ((path != userCopy || m_folders.makeUserFolder()) && writeConfig(path))
            written = true;
        else
            failures << lastFileFailure(path);
    }
    // One successful copy is enough for a true result, so a caller can get true although the box
    // below names the other copy as unsaved.
    if (written)
        gb_ConfigLoaded = true;
    if (!failures.isEmpty())
        show(StoreMessage::Icon::Error, UnsavedConfigText(language, failures), appName());
    return written;
}

void VideoWallStore::CollectPortNames() {
    if (!hooks.portLabel)
        return;
    // A label that the page does not have returns no value, which differs from an empty text: the
    // first keeps the stored name, the second replaces it.
    for (int k = 0; k < names.portCount(); ++k) {
        if (const std::optional<QString> label = hooks.portLabel(k))
            names.setPortName(k, *label);
    }
    names.KeepDefaultsAsKeys(*this); // the labels word the defaults in the language in force
}

bool VideoWallStore::SaveConfig() {
    // The labels must be collected before writing, or the files would hold the names from before
    // the user's edits.
    CollectPortNames();
    return SaveConfigFiles();
}

// An index that setSceneName refuses ends the call before anything is saved. The defaults are
// turned into keys here as well because CollectPortNames returns early, without doing so, when no
// label hook is set.
bool VideoWallStore::RenameScene(const QString &name, int n) {
    if (!names.setSceneName(n, name))
        return false;
    names.KeepDefaultsAsKeys(*this); // saved under the name offered, "Layout 3"
    return SaveConfig();
}
