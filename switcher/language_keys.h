#pragma once
// The matrix program's language table: the keys of its language files, [Matrix-Ctrl] (373 texts)
// and [SettingPage] (148 texts), with their built-in English texts.
#include "switcher/language_table.h"

const LanguageDefinition& matrixLanguageDefinition();
