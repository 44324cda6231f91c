#pragma once
// The video-wall program's language table: the shared switcher texts it shows
// (switcher/files/language_keys.h), [Matrix-Ctrl] (368 lines, 366 keys: Hint_LineValueError and
// Hint_ColumnValueError come twice) and [SettingPage] (161 keys), with its own wording of the texts
// it words otherwise than the matrix program.
#include "switcher/files/language_table.h"

const LanguageDefinition &videoWallLanguageDefinition();
