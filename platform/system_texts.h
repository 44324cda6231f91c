#pragma once
// Qt's own texts (the standard buttons of message boxes, the file chooser, the colour dialog) in
// the program's language, from the translations the system ships with Qt.  The programs' built-in
// language is Russian: an empty code means Russian.  English needs no translation; a language Qt
// has no translation for keeps Qt's English texts.
//
// User-interface thread only.
#include <QString>

namespace SystemTexts {

/// Switches Qt's own texts to the language of the code ("RU", "EN", ...; any case).  Returns
/// whether they are now in that language (English always is).
bool Use(const QString &languageCode);

} // namespace SystemTexts
