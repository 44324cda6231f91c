#pragma once
// The settings store over UserData and the names table: config.ini's [USER-DATA] for a matrix
// device of known size (its link, serial and OSD settings, password data and the names of its
// ports, scenarios, route presets and OSD modes), with the language table and its language files
// (ConfigStore).  The Save/Load dialog of the wall reads and renames its scenarios and presets.  It
// runs on the user-interface thread.
//
// Start-up calls LoadLanguageAndConfig once; pages read the values and texts from here; the
// shut-down and every rename of a scenario, route preset or OSD mode write config.ini.
// Everything the store shows in a message box, and what other parts of the program supply
// (the port buttons' names, the power-on report), goes through the hooks.
#include "switcher/files/config_store.h"
#include "switcher/files/names_table.h"
#include "switcher/files/user_data.h"

#include <QString>

#include <functional>

class SettingsStore : public ConfigStore {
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

    explicit SettingsStore(const SettingsFolders &folders);

    /// Start-up: default password digests, names table for the matrix size, config.ini (per-user
    /// folder first, program folder as fallback), then the language file.  True when both the
    /// configuration and the language file were read.  A config.ini that is there but cannot be
    /// read is told once, and never written over for the rest of the run.
    bool LoadLanguageAndConfig(int outputs, int inputs);

    /// Writes config.ini into the per-user folder, made first where it is missing; false (after the
    /// box naming the file, and a folder that could not be made) when that fails, false without a
    /// per-user folder, and false without writing when that copy could not be read at start-up.
    bool WriteConfigFile();

    /// Takes the port buttons' names into the names table, then writes config.ini.
    bool SaveConfig();

    /// Rename the scenario, route preset or OSD mode with that 0-based index, run the power-on
    /// report and save config.ini; false, with nothing changed, for an index outside the table.
    bool RenameScenario(const QString &name, int index);
    bool RenameRoutePreset(const QString &name, int index);
    bool RenameOsdMode(const QString &name, int index);

    /// Rebuilds the names table for a new matrix size keeping every name held in memory, the port
    /// buttons' names among them; ports that are new take their names from config.ini, or their
    /// default names.
    void ResizeNamesTable(int outputs, int inputs);

    /// The [USER-DATA] section over this store's variables.
    IniSection configSection();

    UserData userData;
    NamesTable names;
    Hooks hooks;

  private:
    /// WriteConfigFile without the box: false with why, when given, where config.ini could not be
    /// written (failure is left as it is where nothing was tried).
    bool writeConfigFile(FileFailure *failure);
    bool readConfig(const QString &path) override;
    void chooseLanguage() override;
    void show(StoreMessage::Icon icon, const QString &text, const QString &caption) const override;
    QString &currentLanguage() override { return userData.CurrentLanguage; }
    const QString &currentLanguage() const override { return userData.CurrentLanguage; }
    QString appName() const override;
    void wordDefaultNames() override;
    bool saveAfterRename(bool renamed);
};
