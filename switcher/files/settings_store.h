#pragma once
// The settings store of the matrix program: config.ini with its password data and names table,
// and the language table with its language files.  It runs on the user-interface thread.
//
// Start-up calls LoadLanguageAndConfig once; pages read the values and texts from here; the
// shut-down and every rename of a scenario, route preset or OSD mode write config.ini.
// Everything the store shows in a message box, and what other parts of the program supply
// (the port buttons' names, the power-on report), goes through the hooks.
#include "switcher/files/language_table.h"
#include "switcher/files/names_table.h"
#include "switcher/files/password_data.h"
#include "switcher/files/settings_folders.h"
#include "switcher/files/user_data.h"
#include "switcher/osd/osd_settings.h"

#include "platform/unread_files.h"

#include <QString>
#include <QStringList>

#include <functional>

/// The box text for config.ini copies that could not be read ("<path>: <reason>" lines): the
/// program tells what it could not read and that it leaves those files as they are.
QString UnreadConfigText(const LanguageTable &language, const QStringList &lines);

/// The box text for a config.ini that could not be written: which file and why.
QString UnsavedConfigText(const LanguageTable &language, const QStringList &lines);

/// The matrix program's per-user folder, under the per-user settings folder.
inline const QString kMatrixUserFolder = QStringLiteral("Kestro/Matrix");

struct StoreMessage {
    enum class Icon { Warning, Error };
    Icon icon;
    QString text;
    QString caption;
};

class SettingsStore {
  public:
    struct Hooks {
        /// Shows a message box (none is shown while this is empty).
        std::function<void(const StoreMessage &)> showMessage;
        /// The current name of a port button, empty for a port without one; while this is empty
        /// the names table keeps its port names when config.ini is saved.
        std::function<QString(bool isOutput, int index)> GetPortName;
        /// Runs the power-on auto-read report after a rename, before config.ini is saved.
        std::function<void()> recordPowerOnReport;
    };

    struct LanguageList {
        QStringList names;
        int selected = -1; ///< index of the current language, -1 when it is not listed
    };

    explicit SettingsStore(const SettingsFolders &folders);

    /// Start-up: default password digests, names table for the matrix size, config.ini (per-user
    /// folder first, program folder as fallback), then the language file.  True when both the
    /// configuration and the language file were read.  A config.ini that is there but cannot be
    /// read is told once, and never written over for the rest of the run.
    bool LoadLanguageAndConfig(int outputs, int inputs);

    /// Reads config.ini, checks the password data and makes sure a language file exists (the
    /// English one is written when there is none).  False when the password data stays damaged.
    bool LoadConfig();

    /// Writes config.ini into the per-user folder; false (after the box naming the file) when that
    /// fails, false without a per-user folder, and false without writing when that copy could not
    /// be read at start-up.
    bool WriteConfigFile();

    /// Takes the port buttons' names into the names table, then writes config.ini.
    bool SaveConfig();

    /// The languages of both folders with the current one selected.
    LanguageList FillLanguageList() const;

    /// Switches to a listed language: 0 when its file cannot be read, 2 when it is the current
    /// language already (nothing is read), 1 when its texts were read.
    int LoadLanguageBySelection(const QString &language);

    /// Rename the scenario, route preset or OSD mode with that 0-based index, run the power-on
    /// report and save config.ini; false, with nothing changed, for an index outside the table.
    bool RenameScenario(const QString &name, int index);
    bool RenameRoutePreset(const QString &name, int index);
    bool RenameOsdMode(const QString &name, int index);

    /// Rebuilds the names table for a new matrix size keeping every name held in memory; ports
    /// that are new take their names from config.ini, or their default names.
    void ResizeNamesTable(int outputs, int inputs);

    const SettingsFolders &folders() const { return m_folders; }

    /// The [USER-DATA] section over this store's variables.
    IniSection configSection();

    UserData userData;
    OsdSettings osd;
    PasswordData passwords;
    LanguageTable language;
    NamesTable names;
    /// Result of the config.ini read made last; pages show the names table's names only while set.
    bool gb_ConfigLoaded = false;
    /// Chooses the language tried when config.ini names none that exists ("Русский" or "English").
    bool systemLanguageIsRussian = false;
    Hooks hooks;
    /// The copies of config.ini that were there but could not be read.
    UnreadFiles unreadFiles;

  private:
    bool readConfig(const QString &path);
    void tellUnreadFiles();
    void chooseLanguage();
    bool saveAfterRename(bool renamed);
    void show(StoreMessage::Icon icon, const QString &text, const QString &caption) const;

    SettingsFolders m_folders;
};
