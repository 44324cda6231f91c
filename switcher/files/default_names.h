#pragma once
// The names the switcher programs make themselves: a place's words from the language table and its
// number ("Output 3", "Preset 2", "Audio Output 1", "Layout 4").  Such a name follows the language
// in force, at a change of language while the program runs and after a restart; a name the user
// typed is kept as typed.
//
// config.ini keeps every name as text, in whichever language it was made, and older versions wrote
// a name they made as text too.  So a stored name that is exactly its place's default in a language
// the program offers is taken for that default, whoever typed it: the built-in English, the
// language in force and every language file of the program's folders (those it ships among them).
// User-interface thread only.
#include "switcher/files/language_table.h"
#include "switcher/files/settings_folders.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

/// Where a name the program makes stands: the language keys of its words and its number.
struct NamePlace {
    const char16_t *word = nullptr;       ///< language key of its first word
    const char16_t *secondWord = nullptr; ///< language key of a second word; none for one word
    int number = 0;
};

/// The place's name worded with the table's texts: its words and its number, a blank before each
/// but the first.
QString WordName(const LanguageTable &language, const NamePlace &place);

/// The languages a name the program made may be stored in, but the one in force: the built-in
/// English and the language files of the program's folders, which are read once, when a name
/// first needs them.
class NameLanguages {
  public:
    NameLanguages(const LanguageDefinition &definition, const SettingsFolders &folders);

    /// Whether `name` is exactly the place's name in the language in force, the built-in English
    /// or one of the language files.
    bool isDefaultName(const LanguageTable &inForce, const NamePlace &place, QStringView name) const;

  private:
    const std::vector<LanguageTable> &files() const;

    LanguageTable m_english;
    SettingsFolders m_folders;
    mutable std::optional<std::vector<LanguageTable>> m_files;
};
