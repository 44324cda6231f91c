// The Windows-1251 table against glibc iconv: cp1251_all.bin holds every byte but 0x98 (which
// the code page leaves undefined) and cp1251_all.utf8 is what
// `iconv -f CP1251 -t UTF-8 cp1251_all.bin` made of it.
#include "platform/ansi_codepage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char *name) {
    QFile file(QStringLiteral(VELTARO_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

TEST(AnsiCodepage, DecodesEveryDefinedByteAsIconvDoes) {
    const QByteArray bytes = fixture("cp1251_all.bin");
    const QString expected = QString::fromUtf8(fixture("cp1251_all.utf8"));
    ASSERT_EQ(bytes.size(), 255);
    ASSERT_EQ(expected.size(), 255);
    const QString decoded = Ansi::decode(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(decoded[i].unicode(), expected[i].unicode()) << "byte " << int(uchar(bytes[i]));
}

TEST(AnsiCodepage, EncodesBackToTheSameBytes) {
    EXPECT_EQ(Ansi::encode(QString::fromUtf8(fixture("cp1251_all.utf8"))), fixture("cp1251_all.bin"));
}

TEST(AnsiCodepage, UndefinedByteRoundTripsThroughItsControlCharacter) {
    EXPECT_EQ(Ansi::decode("\x98"), QString(QChar(0x0098)));
    EXPECT_EQ(Ansi::encode(QString(QChar(0x0098))), QByteArray("\x98"));
}

TEST(AnsiCodepage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        const char *utf8;
        QByteArray ansi;
    };
    const Case cases[] = {
        {"Привет", QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")},
        {"ЁёЇї€№", QByteArray("\xA8\xB8\xAF\xBF\x88\xB9")},
        {"a中b", QByteArray("a?b")},
        {"x😀y", QByteArray("x?y")}, // one character, two code units: one "?"
        {"é", QByteArray("?")},     // Latin-1 letters are not in 1251
        {"", QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ansi::encode(QString::fromUtf8(c.utf8)), c.ansi) << c.utf8;
    EXPECT_EQ(Ansi::encode(QString(QChar(0xD800))), QByteArray("?")); // a lone surrogate half
}
