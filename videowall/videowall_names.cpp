/*
 * Keeps port and layout names in one flat vector: the port blocks first, then the layouts, so
 * layout n stands at m_portCount + n. Building fills the vector with keys as names, the
 * configuration code reads and writes the values through the pointers from keys(), and the
 * accessors check their index before touching an entry.
 */
#include "videowall/videowall_names.h"

#include "switcher/files/config_store.h"

#include <algorithm>

namespace {

// Index 0 gives "HD A", index 1 "HD B".
QString letterName(const QString &word, int index) {
    return QStringLiteral("%1 %2").arg(word, QChar(u'A' + index));
}

QString numberName(const QString &word, int index) {
    return QStringLiteral("%1 %2").arg(word).arg(index + 1);
}

} // namespace

NamePlace AudioOutputPlace(int n) {
    return {u"String_Audio", u"String_Output", n + 1};
}

NamePlace LayoutPlace(int n) {
    return {u"String_Scene", nullptr, n + 1};
}

void VideoWallNames::add(Block block, int count, bool letters, const QString &word) {
    for (int i = 0; i < count; ++i) {
        const QString key = letters ? letterName(word, i) : numberName(word, i);
        m_entries.push_back({block, i, key, key});
    }
}

void VideoWallNames::BuildNamesTable(int units, int outputs) {
    const int d = std::max(units, 1);
    const int o = std::max(outputs, 0);
    m_entries.clear();
    // This sum must match the port blocks added below, since it is also the offset of the first
    // layout. With 2 units and 4 outputs it is 14: HDMI 0 to 3, letters 4 and 5, main 6 and 7,
    // letters 8 and 9, audio 10 and 11, letters 12 and 13, and "Scenario 1" at 14.
    m_portCount = 2 * d + o + 6;
    m_entries.reserve(std::size_t(m_portCount + kSceneCount));
    const QString hd = QStringLiteral("HD");
    add(Block::Hdmi, o, false, QStringLiteral("HDMI"));
    add(Block::LettersA, 2, true, hd);
    add(Block::Main, d, false, QStringLiteral("B/MAIN"));
    add(Block::LettersB, 2, true, hd);
    add(Block::Audio, d, false, QStringLiteral("Audio Output"));
    add(Block::LettersC, 2, true, hd);
    add(Block::Scene, kSceneCount, false, QStringLiteral("Scenario"));
}

void VideoWallNames::RebuildKeepingNames(int units, int outputs) {
    // A copy is needed because BuildNamesTable clears the vector. Entries are matched by block and
    // index, not by key, since "HD A" occurs in three blocks. Names of entries that no longer
    // exist are dropped.
    const std::vector<Entry> kept = m_entries;
    BuildNamesTable(units, outputs);
    for (Entry &entry : m_entries) {
        const auto old = std::find_if(kept.begin(), kept.end(), [&](const Entry &e) {
            return e.block == entry.block && e.index == entry.index;
        });
        if (old != kept.end())
            entry.value = old->value;
    }
}

// The returned items point into m_entries, so use them before the table is built again.
std::vector<IniKey> VideoWallNames::keys() {
    std::vector<IniKey> keys;
    keys.reserve(m_entries.size());
    for (Entry &entry : m_entries)
        keys.push_back({entry.key, nullptr, &entry.value});
    return keys;
}

QString VideoWallNames::portName(int k) const {
    return k >= 0 && k < m_portCount ? m_entries[std::size_t(k)].value : QString();
}

bool VideoWallNames::ownName(int at) const {
    if (at < 0 || std::size_t(at) >= m_entries.size())
        return false;
    const Entry &entry = m_entries[std::size_t(at)];
    return !entry.value.isEmpty() && entry.value != entry.key;
}

bool VideoWallNames::hasOwnName(int k) const {
    return k >= 0 && k < m_portCount && ownName(k);
}

bool VideoWallNames::setPortName(int k, const QString &name) {
    if (k < 0 || k >= m_portCount || std::size_t(k) >= m_entries.size())
        return false;
    m_entries[std::size_t(k)].value = IniStore::toIniText(name);
    return true;
}

QString VideoWallNames::GetSceneName(int n) const {
    // The range check on n matters: -1 would otherwise reach the last port entry.
    const std::size_t at = std::size_t(m_portCount + n);
    return n >= 0 && n < kSceneCount && at < m_entries.size() ? m_entries[at].value : QString();
}

bool VideoWallNames::hasOwnSceneName(int n) const {
    return n >= 0 && n < kSceneCount && ownName(m_portCount + n);
}

bool VideoWallNames::setSceneName(int n, const QString &name) {
    const std::size_t at = std::size_t(m_portCount + n);
    if (n < 0 || n >= kSceneCount || at >= m_entries.size())
        return false;
    m_entries[at].value = IniStore::toIniText(name);
    return true;
}

std::optional<NamePlace> VideoWallNames::placeOf(const Entry &entry) {
    switch (entry.block) {
    case Block::Audio:
        return AudioOutputPlace(entry.index);
    case Block::Scene:
        return LayoutPlace(entry.index);
    case Block::Hdmi:
    case Block::LettersA:
    case Block::Main:
    case Block::LettersB:
    case Block::LettersC:
        break;
    }
    return std::nullopt; // "HDMI 3", "B/MAIN 1", "HD A": the same in every language
}

// Layout 3 holding "Layout 3" goes back to "Scenario 3", so it follows the language again. Blocks
// without a place are left alone.
void VideoWallNames::KeepDefaultsAsKeys(const ConfigStore &store) {
    for (Entry &entry : m_entries) {
        const std::optional<NamePlace> place = placeOf(entry);
        if (place && store.isDefaultName(*place, entry.value))
            entry.value = entry.key;
    }
}
