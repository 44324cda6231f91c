/*
 * Holds a program's current texts, which start as views of the built-in literals, and finds them
 * by key through a sorted index of positions. The constructor fills both. sections() hands out
 * pointers to the same texts, so a file read through them changes what text() returns while the
 * index stays valid. The definition is kept by address and must outlive the table.
 */
#include "switcher/files/language_table.h"

#include <QLoggingCategory>

#include <algorithm>
#include <string_view>

Q_LOGGING_CATEGORY(lcLanguage, "veltaro.switcher.language")

namespace {

/// A literal of the table as a text that points at it: no copy is made.
QString InPlace(const char16_t *literal) {
    // The QString does not own these characters, so the literal must outlive it. Changing the
    // string makes it take its own copy first and leaves the literal untouched.
    return QString::fromRawData(reinterpret_cast<const QChar *>(literal),
                                qsizetype(std::char_traits<char16_t>::length(literal)));
}

QStringView KeyView(const LanguageText &text) {
    return QStringView(text.key);
}

} // namespace

LanguageTable::LanguageTable(const LanguageDefinition &definition) : m_definition(&definition) {
    for (size_t s = 0; s < definition.sections.size(); ++s) {
        std::vector<QString> &texts = m_texts.emplace_back();
        texts.reserve(definition.sections[s].texts.size());
        for (size_t e = 0; e < definition.sections[s].texts.size(); ++e) {
            texts.push_back(InPlace(definition.sections[s].texts[e].english));
            // Positions are stored in 16 bits, so section and entry numbers must not exceed 65535.
            m_byKey.emplace_back(std::uint16_t(s), std::uint16_t(e));
        }
    }
    const auto keyOf = [&definition](const std::pair<std::uint16_t, std::uint16_t> &at) {
        return KeyView(definition.sections[at.first].texts[at.second]);
    };
    // Entries in file order among the same key: the first one stays, the others go.
    std::stable_sort(m_byKey.begin(), m_byKey.end(), [&keyOf](const auto &a, const auto &b) {
        return keyOf(a).compare(keyOf(b)) < 0;
    });
    // unique drops only adjacent repeats, so it relies on the sort above. If (0, 3) and (1, 7)
    // hold the same key, they stand in that order and (0, 3) remains.
    m_byKey.erase(std::unique(m_byKey.begin(),
                              m_byKey.end(),
                              [&keyOf](const auto &a, const auto &b) { return keyOf(a) == keyOf(b); }),
                  m_byKey.end());
    m_byKey.shrink_to_fit();
}

const QString *LanguageTable::find(QStringView key) const {
    // The search must compare exactly as the constructor's sort does, or it would miss keys that
    // are present.
    const auto found =
        std::lower_bound(m_byKey.begin(),
                         m_byKey.end(),
                         key,
                         [this](const std::pair<std::uint16_t, std::uint16_t> &at, QStringView k) {
                             return KeyView(m_definition->sections[at.first].texts[at.second]).compare(k) < 0;
                         });
    // lower_bound gives the first key not less than the one sought, which may be a different key
    // or the end.
    if (found == m_byKey.end() || KeyView(m_definition->sections[found->first].texts[found->second]) != key)
        return nullptr;
    return &m_texts[found->first][found->second];
}

QString LanguageTable::text(QStringView key) const {
    if (const QString *text = find(key))
        return *text;
    qCWarning(lcLanguage) << "no language text with the key" << key;
    return key.toString();
}

bool LanguageTable::contains(QStringView key) const {
    return find(key) != nullptr;
}

// The result points into this table, so it may be used only while the table lives and is not
// assigned a new value.
std::vector<IniSection> LanguageTable::sections() {
    std::vector<IniSection> sections;
    sections.reserve(m_texts.size());
    for (size_t s = 0; s < m_texts.size(); ++s) {
        const LanguageSectionDefinition &definition = m_definition->sections[s];
        IniSection section{QString::fromLatin1(definition.header), {}, {}};
        if (s == 0)
            section.integerKeys.push_back({QStringLiteral("SystemLocationID"), &SystemLocationID, nullptr});
        // The names point at the table's literals: handing out the sections copies no text.
        section.textKeys.reserve(definition.texts.size());
        // A repeated key gets an entry for each occurrence, so a written file has both lines, each
        // with its own text.
        for (size_t e = 0; e < definition.texts.size(); ++e)
            section.textKeys.push_back({InPlace(definition.texts[e].key), nullptr, &m_texts[s][e]});
        sections.push_back(std::move(section));
    }
    return sections;
}
