#pragma once
// The settings store of the video-wall program: config.ini ([USER-DATA]: link, serial and OSD
// settings, password digests, language, last serial port, names table), its language files and
// the language switch.  User-interface thread only.
//
// config.ini is read from the per-user folder first and always written there; its second copy
// lives beside the program, or in the per-user folder when the program folder is not writable
// (the per-user file is then that copy too).  Language files are written where the program
// folder's files go and read from the per-user folder first.
#include "videowall/videowall_names.h"

#include "switcher/files/config_store.h"
#include "switcher/files/user_data.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

/// The video-wall program's per-user folder, under the per-user settings folder.
inline const QString kVideoWallUserFolder = QStringLiteral("Kestro/Videowall");

/// The integer and text settings of [USER-DATA] (OSD settings, names and digests aside), with
/// their defaults.
struct VideoWallSettings {
    int32_t ctrl_mode = 1;              ///< matrix_info.ctrl_mode: 0 serial link, 1 network
    int32_t gi_SavedDevNUM = 0;         ///< units found by the last detection
    int32_t g_iIndex_BaudRate = 7;      ///< 2400 … 115200, 7 = 57600
    int32_t g_iIndex_DataBit = 4;       ///< 4 … 8 data bits, 4 = 8 bits
    int32_t g_iIndex_Parity = 0;        ///< None, Odd, Even, Mark, Space
    int32_t g_iIndex_StopBit = 0;       ///< 1, 1.5, 2
    int32_t XInt_route_switch_mode = 0; ///< port panel layout mode 0 … 4
    QString CurrentLanguage;
    QString g_wcsCOMPort_Last;

    static constexpr int kMaxSavedUnits = 100;
    /// Values outside their range take their default (the unit count, the list indexes).
    void bringIntoRange();
};

class VideoWallStore : public ConfigStore {
  public:
    struct Hooks {
        /// Shows a message box (none is shown while this is empty).
        std::function<void(const StoreMessage &)> showMessage;
        /// CollectPortNames: the text of the Switch page's label k + 1, none while the page has
        /// no such label (the table then keeps its name).
        std::function<std::optional<QString>(int k)> portLabel;
    };

    explicit VideoWallStore(const SettingsFolders &folders);

    /// Start-up: default digests, names table for one unit, config.ini, names table for the units
    /// it names, config.ini again, then the language file.  True when the second read and the
    /// language file both succeeded.  A copy of config.ini that is there but cannot be read is
    /// told once, and never written over for the rest of the run.
    bool LoadLanguageAndConfig(int outputs);

    /// Writes both copies of config.ini (but a copy that could not be read), the per-user folder
    /// made first where it is missing; true when either was written.  One box names the copies
    /// that could not be written.
    bool SaveConfigFiles();
    /// SaveConfig: the save hook (CollectPortNames), then both copies.
    bool SaveConfig();
    /// Takes the Switch page's label texts into the port entries.
    void CollectPortNames();

    /// Makes the names table for the saved unit count and `outputs` with default names.
    void BuildNamesTable(int outputs);
    /// The same for a rebuild after a detection: names of entries that still exist are kept.
    void RebuildNamesTable(int outputs);

    QString GetSceneName(int n) const { return names.GetSceneName(n); }
    /// Renames layout n (n < 30) and saves config.ini; nothing happens for other n.
    bool RenameScene(const QString &name, int n);

    /// [USER-DATA] over this store's variables.
    IniSection configSection();
    /// Where the program-folder copy of config.ini goes; empty when the per-user copy is that copy.
    QString programConfigPath() const;

    VideoWallSettings settings;
    VideoWallNames names;
    Hooks hooks;

  private:
    bool readConfig(const QString &path) override;
    void chooseLanguage() override;
    void show(StoreMessage::Icon icon, const QString &text, const QString &caption) const override;
    QString &currentLanguage() override { return settings.CurrentLanguage; }
    const QString &currentLanguage() const override { return settings.CurrentLanguage; }
    bool writeConfig(const QString &path);
    QString appName() const override;
    /// The names table holds its defaults as keys, which the pages word: nothing to change.
    void wordDefaultNames() override {}
};
