#pragma once
// The names table of SettingsStore: the user's names of a matrix device's outputs, inputs,
// scenarios, route presets and OSD modes.  Its entries are text keys of config.ini's [USER-DATA] section, so
// the INI store reads and writes the names like any other setting.  Keys in table order: "Output 1" … "Output
// n", "Input 1" … "Input m", "Scenario 1" … "Scenario 30", "RouteMode 1" … "RouteMode 35", "OSDMode 1" …
// "OSDMode 10".
#include "switcher/files/default_names.h"
#include "switcher/files/ini_store.h"

#include <QString>

#include <functional>
#include <vector>

class ConfigStore;
class LanguageTable;

/// Where the default name of output or input `index` (0-based) stands: "Output 3", "Вход 2".
NamePlace PortNamePlace(bool isInput, int index);

class NamesTable {
  public:
    static constexpr int kScenarioCount = 30;
    static constexpr int kRoutePresetCount = 35;
    static constexpr int kOsdModeCount = 10;

    /// Makes the table for a matrix of `outputs` × `inputs` ports with the default names, worded
    /// with the language's current texts ("Output 3", "Preset 2" …).  Names held before are gone.
    /// A default name is kept as worded text, as every version wrote it into config.ini.
    void BuildNamesTable(int outputs, int inputs, const LanguageTable &language);

    int outputCount() const { return m_outputs; }
    int inputCount() const { return m_inputs; }

    /// The generated entries as text keys of [USER-DATA], in table order.
    std::vector<IniKey> keys();

    /// Names by 0-based index; an empty text for an index outside the table.
    QString outputName(int index) const;
    QString inputName(int index) const;
    QString GetScenarioName(int index) const;
    QString GetRoutePresetName(int index) const;
    QString GetOsdModeName(int index) const;

    /// Stores a name (control characters become blanks, cut to 259 units); false, and nothing
    /// changed, for an index outside the table.
    bool setScenarioName(int index, const QString &name);
    bool setRoutePresetName(int index, const QString &name);
    bool setOsdModeName(int index, const QString &name);

    /// The save hook run before every write of config.ini: the current name of every port
    /// button, outputs first; `GetPortName(isOutput, index)` answers empty for a port without one.
    void CopyPortNamesToTable(const std::function<QString(bool isOutput, int index)> &GetPortName);

    /// Takes the names of `other` for every key both tables hold.
    void copyNamesFrom(const NamesTable &other);

    /// Words the default names in the store's language in force: every name that is its place's
    /// default in a language the program offers (ConfigStore::isDefaultName), read from config.ini or
    /// worded before the language changed, becomes the place's default in the language in force.
    void WordDefaults(const ConfigStore &store);

    /// Port-button labels: "HD A", "HD B" … and "HDMI 1", "HDMI 2" … for 0-based n.
    static QString FormatPortLetterName(int n);
    static QString FormatPortNumberName(int n);

  private:
    struct Entry {
        QString key;
        QString value;
        NamePlace place; ///< where the program's default name stands
    };
    void addEntries(const QString &keyWord, const char16_t *word, int count, const LanguageTable &language);
    QString valueAt(int base, int count, int index) const;
    bool setValueAt(int base, int count, int index, const QString &name);
    int scenarioBase() const { return m_outputs + m_inputs; }

    int m_outputs = 0;
    int m_inputs = 0;
    std::vector<Entry> m_entries;
};
