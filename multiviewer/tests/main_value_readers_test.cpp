/*
 * Checks MAIN::ToWholeNumber in two ways: which texts it accepts, by comparison with a regular
 * expression over a list of borderline texts, and which number it stores, for a hexadecimal and a
 * fractional text.
 */
#include "multiviewer/main_value_readers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(ValueReaders, AWholeNumberIsTheTextTheNumberPatternMatches) {
    // The pattern a whole-number value was first tested with: the reader must take the same texts.
    const QRegularExpression pattern(
        QStringLiteral(R"(^ *([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][+-]?[0-9]+)?|&[hH][0-9a-fA-F]+) *$)"));
    // In the pattern $ also matches before one final line feed, so "12\n" is accepted and "12\n\n"
    // is not; [0-9] leaves out digits of other scripts.
    const char *const texts[] = {
        "",       " ",      "0",   "12",   " 12 ", "+7",   "-7",   "1.",   "1.5",  ".5",  "-.5",
        ".",      "+",      "-",   "+.",   "1e3",  "1E+3", "2d-2", "2D2",  "1e",   "1e+", "1.5e3x",
        "1.2.3",  "12 3",   "1 2", "&H1F", "&hff", "&H",   "&h 1", "+&H1", "& H1", "&HG", "12\n",
        " 12 \n", "12\n\n", "\n",  "yes",  "1,5",  "\t1",  "1\t",  "0x10", "١٢",
    };
    for (const char *text : texts) {
        int number = -99;
        EXPECT_EQ(MAIN::ToWholeNumber(QString::fromUtf8(text), number),
                  pattern.match(QString::fromUtf8(text)).hasMatch())
            << '"' << text << '"';
    }
    int number = 0;
    ASSERT_TRUE(MAIN::ToWholeNumber(QStringLiteral(" &H1F "), number));
    // 1 * 16 + 15, with the blanks on both sides ignored.
    EXPECT_EQ(number, 31);
    ASSERT_TRUE(MAIN::ToWholeNumber(QStringLiteral("2.5"), number));
    EXPECT_EQ(number, 2); // half to even
}
