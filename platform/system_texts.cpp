/*
 * Keeps at most one Qt translator installed and swaps it when the language changes. Use removes
 * the old one before it looks for the new, so a failed load leaves Qt's built-in English. UseNamed
 * finds the language by name and hands its code to Use.
 */
#include "platform/system_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace SystemTexts {

namespace {

// Owns the translator, as installTranslator only keeps a pointer to it.
std::unique_ptr<QTranslator> &installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool Use(const QString &languageCode) {
    const QString code = languageCode.isEmpty() ? QStringLiteral("ru") : languageCode.toLower();
    std::unique_ptr<QTranslator> &current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (code == u"en")
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(code),
                          QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

bool UseNamed(const QString &languageName) {
    const QString name = languageName.trimmed();
    // A blank name skips the search and gives English, unlike an empty code in Use, which gives
    // Russian.
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage && !name.isEmpty(); ++l) {
        const auto language = QLocale::Language(l);
        const QLocale locale(language);
        if (locale.language() != language)
            continue; // a language Qt has no data for
        // "Deutsch" matches the native name and "German" the English one; both lead to Use with
        // "de".
        if (name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0 ||
            name.compare(QLocale::languageToString(language), Qt::CaseInsensitive) == 0)
            return Use(QLocale::languageToCode(language));
    }
    Use(QStringLiteral("en"));
    return false;
}

} // namespace SystemTexts
