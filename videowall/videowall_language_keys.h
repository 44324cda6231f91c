#pragma once
// The video-wall program's language table: the keys of its language files, [Matrix-Ctrl] (365
// lines, 363 keys) and [SettingPage] (155 keys), with their built-in English texts.
#include "switcher/language_table.h"

const LanguageDefinition& videoWallLanguageDefinition();
