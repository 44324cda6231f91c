/*
 * These tests check that a stored text decodes back to its plain text under the key it was encoded
 * with. EncodeText takes the key as an argument, while DecodeText reads it from the module state,
 * so the helper sets that state, decodes and resets it. The later tests cover a wrong key, damaged
 * input and the built-in about texts.
 */
#include "common/bas_dunce2.h"

#include "common/about_texts.h"

#include <gtest/gtest.h>

namespace {

QString decode(const char *stored, const char *key) {
    basDunce2::state().gDecodeKey = QString::fromLatin1(key);
    const QString plain = basDunce2::DecodeText(QString::fromLatin1(stored));
    basDunce2::ResetState();
    return plain;
}

TEST(basDunce2, StoredTextsRoundTripForAnyKeyAndCyrillicText) {
    const QString texts[] = {"", "A", "Veltaro Multiviewer", "Сведения о программе\r\nстрока 2", "|;=\x01"};
    for (const char *key : {"", "VMV", "k", "LongerKey"}) {
        for (const QString &text : texts) {
            // Four stored characters stand for one UTF-16 unit, so a Cyrillic letter takes no more
            // room than a Latin one and the empty text stays empty.
            const QString stored = basDunce2::EncodeText(text, QString::fromLatin1(key));
            EXPECT_EQ(stored.size(), text.size() * 4);
            EXPECT_EQ(decode(stored.toLatin1().constData(), key), text) << key;
        }
    }
}

TEST(basDunce2, TheKeyMatters) {
    const QString stored = basDunce2::EncodeText(u"Veltaro", u"VMV");
    EXPECT_NE(stored, basDunce2::EncodeText(u"Veltaro", u"QLX"));
    EXPECT_NE(decode(stored.toLatin1().constData(), "QLX"), "Veltaro");
    EXPECT_FALSE(stored.contains("Veltaro"));
}

TEST(basDunce2, BrokenGroupsGiveQuestionMarksAndAPartialGroupIsDropped) {
    const QString stored = basDunce2::EncodeText(u"abc", u"VMV");
    QString broken = stored;
    // Position 5 lies in the second group (4 to 7), so "b" alone is lost and its neighbours still
    // decode.
    broken[5] = 'x';
    EXPECT_EQ(decode(broken.toLatin1().constData(), "VMV"), "a?c");
    EXPECT_EQ(decode((stored + "12").toLatin1().constData(), "VMV"), "abc");
}

TEST(basDunce2, AboutTextsDecodeToTheProgramsOwnTexts) {
    EXPECT_EQ(decode(AboutTexts::kMultiviewerTitle, ""), "Veltaro Multiviewer");
    const struct {
        const AboutTexts::StoredSet &set;
        const char *key;
        const char *middleHas;
    } sets[] = {
        {AboutTexts::kMultiviewerEnglish, AboutTexts::kMultiviewerKey, "multiviewers"},
        {AboutTexts::kMultiviewerRussian, AboutTexts::kMultiviewerKey, "мультивьюерами"},
        {AboutTexts::kExtenderEnglish, AboutTexts::kExtenderKey, "QLXx-300HB"},
        {AboutTexts::kExtenderRussian, AboutTexts::kExtenderKey, "QLXx-300HB"},
    };
    for (const auto &s : sets) {
        EXPECT_TRUE(decode(s.set[0], s.key).contains(QString::fromUtf8(s.middleHas))) << s.middleHas;
        EXPECT_TRUE(decode(s.set[5], s.key).startsWith("(c) Veltaro."));
        // A broken group decodes to a question mark, so finding none shows that the stored text is
        // whole under its key.
        for (const char *stored : s.set)
            EXPECT_FALSE(decode(stored, s.key).contains('?')) << stored;
    }
}

} // namespace
