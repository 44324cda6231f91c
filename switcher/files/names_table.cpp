/*
 * Keeps all names in one flat list, one block per kind in a fixed order, and reaches a name by the
 * start of its block plus a zero-based index. BuildNamesTable lays out the blocks with default
 * names, and keys() then lets an INI reader or writer work on the values in place. Names set by
 * index pass through toIniText, so the table holds them as a file would.
 */
#include "switcher/files/names_table.h"

#include "switcher/files/config_store.h"
#include "switcher/files/language_table.h"

#include <QHash>

namespace {
// The word must contain no place marker such as "%1", because the second arg would fill it with
// the number.
QString numbered(const QString &word, int number) {
    return QStringLiteral("%1 %2").arg(word).arg(number);
}
} // namespace

NamePlace PortNamePlace(bool isInput, int index) {
    // Indexes count from 0 and the numbers in names from 1, so index 0 becomes number 1, as in
    // addEntries.
    return {isInput ? u"String_Input" : u"String_Output", nullptr, index + 1};
}

void NamesTable::BuildNamesTable(int outputs, int inputs, const LanguageTable &language) {
    // A negative count becomes 0; otherwise it could turn into a huge size in the reserve below.
    m_outputs = std::max(outputs, 0);
    m_inputs = std::max(inputs, 0);
    m_entries.clear();
    m_entries.reserve(
        static_cast<size_t>(m_outputs + m_inputs + kScenarioCount + kRoutePresetCount + kOsdModeCount));
    // The order of these five calls fixes where each block starts, so the offsets in the getters
    // and setters must change with it. Rebuilding discards earlier names and makes pointers from
    // keys() invalid.
    addEntries(QStringLiteral("Output"), u"String_Output", m_outputs, language);
    addEntries(QStringLiteral("Input"), u"String_Input", m_inputs, language);
    addEntries(QStringLiteral("Scenario"), u"String_Scene", kScenarioCount, language);
    addEntries(QStringLiteral("RouteMode"), u"String_Mode", kRoutePresetCount, language);
    // Route presets and OSD modes share a word, so number 2 of each asks for the same default
    // text; the keys "RouteMode 2" and "OSDMode 2" keep them apart.
    addEntries(QStringLiteral("OSDMode"), u"String_Mode", kOsdModeCount, language);
}

void NamesTable::addEntries(const QString &keyWord,
                            const char16_t *word,
                            int count,
                            const LanguageTable &language) {
    for (int n = 1; n <= count; ++n) {
        const NamePlace place{word, nullptr, n};
        m_entries.push_back({numbered(keyWord, n), IniStore::toIniText(WordName(language, place)), place});
    }
}

std::vector<IniKey> NamesTable::keys() {
    std::vector<IniKey> keys;
    keys.reserve(m_entries.size());
    for (Entry &entry : m_entries)
        keys.push_back({entry.key, nullptr, &entry.value});
    return keys;
}

QString NamesTable::valueAt(int base, int count, int index) const {
    // The index is checked against its own block: with 8 outputs, output index 8 would otherwise
    // return the first input's name.
    if (index < 0 || index >= count)
        return QString();
    // With 8 outputs and 4 inputs, input index 2 is entry 8 + 2 = 10.
    return m_entries[static_cast<size_t>(base + index)].value;
}

bool NamesTable::setValueAt(int base, int count, int index, const QString &name) {
    if (index < 0 || index >= count)
        return false;
    m_entries[static_cast<size_t>(base + index)].value = IniStore::toIniText(name);
    return true;
}

QString NamesTable::outputName(int index) const {
    return valueAt(0, m_outputs, index);
}

QString NamesTable::inputName(int index) const {
    return valueAt(m_outputs, m_inputs, index);
}

QString NamesTable::GetScenarioName(int index) const {
    return valueAt(scenarioBase(), kScenarioCount, index);
}

QString NamesTable::GetRoutePresetName(int index) const {
    return valueAt(scenarioBase() + kScenarioCount, kRoutePresetCount, index);
}

QString NamesTable::GetOsdModeName(int index) const {
    return valueAt(scenarioBase() + kScenarioCount + kRoutePresetCount, kOsdModeCount, index);
}

bool NamesTable::setScenarioName(int index, const QString &name) {
    return setValueAt(scenarioBase(), kScenarioCount, index, name);
}

bool NamesTable::setRoutePresetName(int index, const QString &name) {
    return setValueAt(scenarioBase() + kScenarioCount, kRoutePresetCount, index, name);
}

bool NamesTable::setOsdModeName(int index, const QString &name) {
    return setValueAt(scenarioBase() + kScenarioCount + kRoutePresetCount, kOsdModeCount, index, name);
}

void NamesTable::CopyPortNamesToTable(const std::function<QString(bool isOutput, int index)> &GetPortName) {
    // Note that the callback's flag is true for outputs, the reverse of isInput in PortNamePlace.
    for (int i = 0; i < m_outputs; ++i)
        setValueAt(0, m_outputs, i, GetPortName(true, i));
    for (int i = 0; i < m_inputs; ++i)
        setValueAt(m_outputs, m_inputs, i, GetPortName(false, i));
}

void NamesTable::copyNamesFrom(const NamesTable &other) {
    QHash<QString, QString> names;
    for (const Entry &entry : other.m_entries)
        names.insert(entry.key, entry.value);
    // Matching by key instead of position lets the tables differ in size: going from 8 to 16
    // outputs, "Output 1" to "Output 8" take the old names, the rest keep theirs, and the inputs
    // still match although they moved.
    for (Entry &entry : m_entries) {
        const auto found = names.constFind(entry.key);
        if (found != names.cend())
            entry.value = *found;
    }
}

void NamesTable::WordDefaults(const ConfigStore &store) {
    for (Entry &entry : m_entries) {
        // Only a name the store recognises as a default is reworded; others stay. The place saved
        // with the entry makes both calls ask about the same word and number.
        if (store.isDefaultName(entry.place, entry.value))
            entry.value = IniStore::toIniText(store.defaultName(entry.place));
    }
}

QString NamesTable::FormatPortLetterName(int n) {
    // For letters n must be 0 to 25: 0 gives "HD A" and 25 gives "HD Z".
    return QStringLiteral("HD %1").arg(QChar(u'A' + n));
}

QString NamesTable::FormatPortNumberName(int n) {
    return numbered(QStringLiteral("HDMI"), n + 1);
}
