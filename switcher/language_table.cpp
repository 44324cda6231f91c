/*
 * Keeps a changeable copy of a language definition's texts and finds them by key. The constructor
 * copies the built-in English into m_texts, laid out by section and entry as the definition is,
 * and m_firstOf maps a key to such a pair of indexes. sections() gives out pointers to the same
 * strings, so what is written through them is what text() returns next.
 */
#include "switcher/language_table.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLanguage, "veltaro.switcher.language")

LanguageTable::LanguageTable(const LanguageDefinition& definition)
    : m_definition(&definition)
{
    for (size_t s = 0; s < definition.sections.size(); ++s) {
        std::vector<QString> texts;
        texts.reserve(definition.sections[s].texts.size());
        for (size_t e = 0; e < definition.sections[s].texts.size(); ++e) {
            const LanguageText& entry = definition.sections[s].texts[e];
            texts.push_back(QString::fromUtf8(entry.english));
            const QString key = QString::fromLatin1(entry.key);
            // A key that occurs twice keeps its first place: text() reads that entry alone, while
            // sections() still lists both.
            if (!m_firstOf.contains(key))
                m_firstOf.insert(key, {s, e});
        }
        m_texts.push_back(std::move(texts));
    }
}

QString LanguageTable::text(QStringView key) const
{
    const auto found = m_firstOf.constFind(key.toString());
    if (found == m_firstOf.cend()) {
        qCWarning(lcLanguage) << "no language text with the key" << key;
        return key.toString();
    }
    return m_texts[found->first][found->second];
}

bool LanguageTable::contains(QStringView key) const
{
    return m_firstOf.contains(key.toString());
}

std::vector<IniSection> LanguageTable::sections()
{
    std::vector<IniSection> sections;
    for (size_t s = 0; s < m_texts.size(); ++s) {
        // Read again on each call, so the definition must outlive the table.
        const LanguageSectionDefinition& definition = m_definition->sections[s];
        IniSection section{QString::fromLatin1(definition.header), {}, {}};
        if (s == 0)
            section.integerKeys.push_back({QStringLiteral("SystemLocationID"), &SystemLocationID, nullptr});
        // The pointers lead into m_texts, so the result must not be used once the table is gone.
        for (size_t e = 0; e < definition.texts.size(); ++e)
            section.textKeys.push_back({QString::fromLatin1(definition.texts[e].key), nullptr, &m_texts[s][e]});
        sections.push_back(std::move(section));
    }
    return sections;
}
