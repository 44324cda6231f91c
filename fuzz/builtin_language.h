#pragma once
// The switcher programs' built-in language table and its sections, for the fuzz targets that read
// language files over it: built once and only read.
#include "switcher/files/ini_store.h"
#include "switcher/files/language_keys.h"

#include <vector>

struct BuiltInLanguage {
    LanguageTable table{matrixLanguageDefinition()};
    std::vector<IniSection> sections = table.sections();
};

inline const BuiltInLanguage &builtIn() {
    static const BuiltInLanguage instance;
    return instance;
}
