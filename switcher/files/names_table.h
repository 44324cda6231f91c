#pragma once
// The names table of SettingsStore: the user's names of a matrix device's outputs, inputs,
// scenarios, route presets and OSD modes.  Its entries are text keys of config.ini's [USER-DATA] section, so
// the INI store reads and writes the names like any other setting.  Keys in table order: "Output 1" … "Output
// n", "Input 1" … "Input m", "Scenario 1" … "Scenario 30", "RouteMode 1" … "RouteMode 35", "OSDMode 1" …
// "OSDMode 10".
#include "switcher/files/ini_store.h"

#include <QString>

#include <functional>
#include <vector>

class LanguageTable;

class NamesTable {
  public:
    static constexpr int kScenarioCount = 30;
    static constexpr int kRoutePresetCount = 35;
    static constexpr int kOsdModeCount = 10;

    /// Makes the table for a matrix of `outputs` × `inputs` ports with the default names, worded
    /// with the language's current texts ("Output 3", "Preset 2" …).  Names held before are gone.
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

    /// Words the default names anew with the language's current texts: every name that is still
    /// what it was in `made`, this table as it was made.  For a language read after the table was
    /// made.
    void WordDefaults(const NamesTable &made, const LanguageTable &language);

    /// Port-button labels: "HD A", "HD B" … and "HDMI 1", "HDMI 2" … for 0-based n.
    static QString FormatPortLetterName(int n);
    static QString FormatPortNumberName(int n);

  private:
    struct Entry {
        QString key;
        QString value;
    };
    void addEntries(const QString &keyWord, const QString &defaultWord, int count);
    QString valueAt(int base, int count, int index) const;
    bool setValueAt(int base, int count, int index, const QString &name);
    int scenarioBase() const { return m_outputs + m_inputs; }

    int m_outputs = 0;
    int m_inputs = 0;
    std::vector<Entry> m_entries;
};
