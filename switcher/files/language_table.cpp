#include "switcher/files/language_table.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanguage, "veltaro.switcher.language")

LanguageTable::LanguageTable(const LanguageDefinition &definition) : m_definition(&definition) {
    for (size_t s = 0; s < definition.sections.size(); ++s) {
        std::vector<QString> texts;
        std::vector<QString> keys;
        texts.reserve(definition.sections[s].texts.size());
        keys.reserve(definition.sections[s].texts.size());
        for (size_t e = 0; e < definition.sections[s].texts.size(); ++e) {
            const LanguageText &entry = definition.sections[s].texts[e];
            texts.push_back(QString::fromUtf8(entry.english));
            keys.push_back(QString::fromLatin1(entry.key));
            if (!m_firstOf.contains(keys.back()))
                m_firstOf.insert(keys.back(), {s, e});
        }
        m_texts.push_back(std::move(texts));
        m_keys.push_back(std::move(keys));
    }
}

QString LanguageTable::text(QStringView key) const {
    const auto found = m_firstOf.constFind(key.toString());
    if (found == m_firstOf.cend()) {
        qCWarning(lcLanguage) << "no language text with the key" << key;
        return key.toString();
    }
    return m_texts[found->first][found->second];
}

bool LanguageTable::contains(QStringView key) const {
    return m_firstOf.contains(key.toString());
}

std::vector<IniSection> LanguageTable::sections() {
    std::vector<IniSection> sections;
    sections.reserve(m_texts.size());
    for (size_t s = 0; s < m_texts.size(); ++s) {
        const LanguageSectionDefinition &definition = m_definition->sections[s];
        IniSection section{QString::fromLatin1(definition.header), {}, {}};
        if (s == 0)
            section.integerKeys.push_back({QStringLiteral("SystemLocationID"), &SystemLocationID, nullptr});
        // The names are the table's own, shared: handing out the sections copies no text.
        section.textKeys.reserve(definition.texts.size());
        for (size_t e = 0; e < definition.texts.size(); ++e)
            section.textKeys.push_back({m_keys[s][e], nullptr, &m_texts[s][e]});
        sections.push_back(std::move(section));
    }
    return sections;
}
