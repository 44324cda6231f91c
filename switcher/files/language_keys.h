#pragma once
// The language table of the two switcher programs: the keys of their language files,
// [Matrix-Ctrl] and [SettingPage], with their built-in English texts, held once for both.  Each
// text says which program shows it (LanguageUse); a program that words some texts otherwise than
// the table brings its own list of them (videowall/videowall_language_keys.cpp).
#include "switcher/files/language_table.h"

#include <cstdint>
#include <span>
#include <vector>

/// Which of the switcher programs shows a text.
enum LanguageUse : std::uint8_t { kMatrixOnly = 1, kVideoWallOnly = 2, kBothPrograms = 3 };

/// One text of the shared table.
struct SharedLanguageText {
    const char16_t *key;
    const char16_t *english;
    LanguageUse use = kBothPrograms;
};

/// One program's language table: the shared texts it shows, in file order, each in the program's
/// own wording where its list words it (every entry of the list must be a text it shows).
class ProgramLanguage {
  public:
    ProgramLanguage(LanguageUse program, std::span<const LanguageText> wording);
    ProgramLanguage(const ProgramLanguage &) = delete;
    ProgramLanguage &operator=(const ProgramLanguage &) = delete;

    const LanguageDefinition &definition() const { return m_definition; }

  private:
    std::vector<std::vector<LanguageText>> m_texts; // [section][entry], the definition's storage
    LanguageDefinition m_definition;
};

/// The table of the texts marked kMatrixOnly or kBothPrograms, in the table's own wording:
/// [Matrix-Ctrl] (395 texts) and [SettingPage] (161 texts).
const LanguageDefinition &matrixLanguageDefinition();
