// Qt's own texts in the language a program names by its language files' names.
#include "platform/system_texts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QString QtsYes() {
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

TEST(SystemTexts, ALanguageNamedInItsOwnWordsOrInEnglishGivesQtsTextsInIt) {
    const struct {
        const char *name;
        bool known;
        const char *yes;
    } cases[] = {
        {"Русский", true, "&Да"},
        {"English", true, "&Yes"},
        {"  deutsch ", true, "&Ja"},
        {"Russian", true, "&Да"},
        {"Klingon-Dialect", false, "&Yes"}, // no such language: Qt's English
        {"", false, "&Yes"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SystemTexts::UseNamed(QString::fromUtf8(c.name)), c.known) << c.name;
        EXPECT_EQ(QtsYes(), QString::fromUtf8(c.yes)) << c.name;
    }
    SystemTexts::UseNamed(QStringLiteral("English"));
}

} // namespace
