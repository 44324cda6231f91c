#pragma once
// The names table of the video-wall program: the user's names of its port labels and of its 30
// layouts, kept as text keys of config.ini's [USER-DATA].  With D units (1 when none were found
// yet) and O outputs the table holds N = 2 × D + O + 6 port entries, then 30 layout entries:
//
//   O   "HDMI 1" … "HDMI O"                 D   "B/MAIN 1" … "B/MAIN D"
//   2   "HD A", "HD B"                      2   "HD A", "HD B"
//   D   "Audio Output 1" … "Audio Output D" 2   "HD A", "HD B"
//   30  "Scenario 1" … "Scenario 30"
//
// Port entry k is the name of the Switch page's label k + 1.  A new entry's name is its key.  The
// key words are always the English ones: a key is how start-up finds a name again, whatever the
// language in use when the file was written.
//
// A name nobody gave is held as its key, as every version writes it for an untouched entry; the
// pages word it in the language in force ("Звук Выход 2", "Layout 3").  A name read or given that
// is its place's default in a language the program offers goes back to being its key
// (KeepDefaultsAsKeys).
#include "switcher/files/default_names.h"
#include "switcher/files/ini_store.h"

#include <QString>

#include <optional>
#include <vector>

class ConfigStore;

/// Where the default names of unit n's audio output and of layout n (both 0-based) stand, as the
/// pages word them: "Audio Output 1", "Layout 1".
NamePlace AudioOutputPlace(int n);
NamePlace LayoutPlace(int n);

class VideoWallNames {
  public:
    static constexpr int kSceneCount = 30;

    /// Makes the table for `units` (0 counts as 1) and `outputs` with default names; names held
    /// before are gone.
    void BuildNamesTable(int units, int outputs);
    /// The same, keeping the name of every entry that still exists: the same block and the same
    /// place in it (HDMI 3 stays HDMI 3, layouts stay).
    void RebuildKeepingNames(int units, int outputs);

    int portCount() const { return m_portCount; }
    int entryCount() const { return int(m_entries.size()); }

    /// The entries as text keys, in table order.
    std::vector<IniKey> keys();

    QString portName(int k) const;
    /// Whether port entry k holds a name of its own: neither empty nor its key.
    bool hasOwnName(int k) const;
    /// Stores a port name (cut as config.ini keeps texts); false outside the port block.
    bool setPortName(int k, const QString &name);

    /// GetSceneName: the name of layout n (0-based); empty for n outside 0 … 29.
    QString GetSceneName(int n) const;
    /// Whether layout n holds a name of its own: neither empty nor its key.
    bool hasOwnSceneName(int n) const;
    bool setSceneName(int n, const QString &name);

    /// Every audio-output and layout name that is its place's default in a language the program
    /// offers (ConfigStore::isDefaultName) becomes its key again.
    void KeepDefaultsAsKeys(const ConfigStore &store);

  private:
    enum class Block { Hdmi, LettersA, Main, LettersB, Audio, LettersC, Scene };
    struct Entry {
        Block block;
        int index;
        QString key;
        QString value;
    };
    void add(Block block, int count, bool letters, const QString &word);
    /// Where the pages word the default of an entry, for the blocks they word from the language.
    static std::optional<NamePlace> placeOf(const Entry &entry);
    /// Entry `at` holds a name other than its key.
    bool ownName(int at) const;

    int m_portCount = 0;
    std::vector<Entry> m_entries;
};
