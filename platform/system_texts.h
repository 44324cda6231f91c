#pragma once
// Qt's own texts (the standard buttons of message boxes, the file chooser, the colour dialog) in
// the program's language, from the translations the system ships with Qt.  The multiviewer and the
// extender name their language by its code, their built-in language is Russian: an empty code
// means Russian.  The switcher programs name it as their language files do.  English needs no translation; a
// language Qt has no translation for keeps Qt's English texts.
//
// User-interface thread only.
#include <QString>

namespace SystemTexts {

/// Switches Qt's own texts to the language of the code ("RU", "EN", ...; any case).  Returns
/// whether they are now in that language (English always is).
bool Use(const QString &languageCode);

/// The same for a language given by its name, in its own words or in English ("Русский",
/// "English", "Deutsch", "Russian"; any case).  A name that names no language Qt knows leaves
/// Qt's texts in English and returns false.
bool UseNamed(const QString &languageName);

} // namespace SystemTexts
