#pragma once
// The language table: every visible text of a switcher program under its key, with its built-in
// English text.  Pages show the table's current texts; a language file overwrites them.
//
// The keys and English texts are data (a LanguageDefinition), so each program brings its own
// table, made from the shared table of language_keys.h.  They are UTF-16 literals: the table shows
// them in place and holds a text of its own only where a language file words it otherwise.
#include "switcher/files/ini_store.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

/// One text of the built-in table.
struct LanguageText {
    const char16_t *key;
    const char16_t *english;
};

/// One section of the language files: its header and its texts in file order.  A key may occur
/// twice; a file's value then reaches only the first of the two.
struct LanguageSectionDefinition {
    const char *header;
    std::span<const LanguageText> texts;
};

/// The language files' sections.  The first one also holds the integer key "SystemLocationID",
/// which is read and written with the files and not used otherwise.
struct LanguageDefinition {
    std::vector<LanguageSectionDefinition> sections;
};

class LanguageTable {
  public:
    explicit LanguageTable(const LanguageDefinition &definition);

    /// The current text of `key` (its first entry).  An unknown key is a programming error: it is
    /// logged and the key itself is returned, so that it shows where it is used.
    QString text(QStringView key) const;
    /// Whether the table has a text under `key`.
    bool contains(QStringView key) const;

    /// The sections of a language file, pointing at this table's texts, for the INI store.
    std::vector<IniSection> sections();

    const LanguageDefinition &definition() const { return *m_definition; }

    int32_t SystemLocationID = 0;

  private:
    /// The entry of `key` that its text is read from (its first), or none.
    const QString *find(QStringView key) const;

    const LanguageDefinition *m_definition;
    std::vector<std::vector<QString>> m_texts; // [section][entry]
    /// The first entry of each key, as (section, entry), in the order of the keys.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> m_byKey;
};
