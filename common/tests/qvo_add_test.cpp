// Expected values of the number, rounding and UTF-8 tables come from python3: round() for half
// to even, and str.encode('utf-8', 'surrogatepass') for the bytes of lone surrogate halves.
#include "common/qvo_add.h"

#include "common/common_state.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace Qvo_add;

namespace {

// The ends of the qint32 range: the number conversions below are expected to stop there when a
// value does not fit, instead of wrapping round.
constexpr qint32 kMax = std::numeric_limits<qint32>::max();
constexpr qint32 kMin = std::numeric_limits<qint32>::min();

// Turns the char tables into QString. It reads only up to the terminating NUL, so a text with a
// NUL inside has to be put together from QChar parts, as the CutAtNul check does.
QString u(const char *utf8) {
    return QString::fromUtf8(utf8);
}

class QvoAdd : public ::testing::Test {
  protected:
    // Unquote leaves the quote it found in state().quoteChar, so the common state is reset before
    // each test to keep one test's result out of the next.
    void SetUp() override { ResetCommonState(); }
};

} // namespace

// Spaces, tabs and line feeds are skipped even between digits ("1 2 3" is 123), while a carriage
// return ends the reading, so "\r5" is 0. An exponent without digits is ignored. After &H, eight
// digits are the bits of a signed 32-bit number, so &HFFFFFFFF is -1; leading zeros do not count
// as digits, and a ninth real digit gives kMax. A decimal overflow gives the largest finite
// double, not infinity.
TEST_F(QvoAdd, ValReadsTheLeadingNumber) {
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"12abc", 12},
        {"  -3.5e2x", -350},
        {"1 2 3", 123},
        {"\t\n7", 7},
        {"- 5", -5},
        {"+7", 7},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1e", 1},
        {"1e+", 1},
        {"2D3", 2000},
        {"2.5E-1", 0.25},
        {"1,5", 1},
        {"", 0},
        {"abc", 0},
        {"0x10", 0},
        {"\r5", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"& H1", 1},
        {"&H", 0},
        {"&HG", 0},
        {"&H 1F", 31},
        {"&HFFFFFFFF", -1},
        {"&H80000000", kMin},
        {"&H7FFFFFFF", kMax},
        {"&H1FFFFFFFF", kMax},
        {"&H00000000000A", 10},
        {"&HFFFF", 65535},
        {"1e-400", 0},
        {"1e400", std::numeric_limits<double>::max()},
        {"-1e400", -std::numeric_limits<double>::max()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Val(u(c.text)), c.value) << c.text;
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The limits need care:
// 2147483647.5 rounds to 2147483648, one more than qint32 holds, so it must be clamped before it
// is narrowed. NaN has no nearest number and is expected as 0.
TEST_F(QvoAdd, ToLongRoundsHalfToEvenAndClamps) {
    const std::pair<double, qint32> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {2.5001, 3},
        {-7, -7},
        {2147483647.4, kMax},
        {2147483647.5, kMax},
        {1e10, kMax},
        {-2147483648.5, kMin},
        {-1e10, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::nan(""), 0},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(ToLong(value), expected) << value;
    // ValLong joins the two steps, reading the leading number and then rounding and clamping it:
    // "4.5 volts" is read as 4.5, and the half goes to the even 4.
    EXPECT_EQ(ValLong(u"99999999999"), kMax);
    EXPECT_EQ(ValLong(u"-99999999999"), kMin);
    EXPECT_EQ(ValLong(u"4.5 volts"), 4);
}

// The order of the two tests shows only when min is above max. With min 10 and max 5, the value 7
// is over the maximum and gives 5 at once; testing the minimum first would give 10. The value 3
// passes the maximum and is then raised to 10.
TEST_F(QvoAdd, ClampTestsMaxFirst) {
    const struct {
        qint32 min, max, value, expected;
    } cases[] = {
        {1, 255, 0, 1},
        {0, 255, 256, 255},
        {0, 255, 7, 7},
        {10, 5, 7, 5},
        {10, 5, 3, 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Clamp(c.min, c.max, c.value), c.expected) << c.min << ' ' << c.max << ' ' << c.value;

    // KeepMax and KeepMin change their first argument in place, so v carries over from call to
    // call: 5 stays 5 against 3, rises to 9, stays 9 against 12 and drops to -1.
    qint32 v = 5;
    KeepMax(v, 3);
    EXPECT_EQ(v, 5);
    KeepMax(v, 9);
    EXPECT_EQ(v, 9);
    KeepMin(v, 12);
    EXPECT_EQ(v, 9);
    KeepMin(v, -1);
    EXPECT_EQ(v, -1);
    // True is -1, all bits set, whatever nonzero number came in; code that compares the result
    // with 1 would fail.
    EXPECT_EQ(ToBool(7), -1);
    EXPECT_EQ(ToBool(-1), -1);
    EXPECT_EQ(ToBool(0), 0);
}

TEST_F(QvoAdd, HexTextsBothWays) {
    // A character that is no hex digit still takes up a place as zero: "1G" is 0x10, or 16. Digits
    // that would carry the value past kMax are left out, so "80000000" keeps seven digits and
    // gives 0x08000000, while "7FFFFFFF" just fits with all eight.
    const std::pair<const char *, qint32> toLong[] = {
        {"A5", 165},
        {"a5", 165},
        {"1G", 16},
        {"", 0},
        {"FFFFFFFF", 0x0FFFFFFF},
        {"FFFFFFFFF", 0x0FFFFFFF},
        {"7FFFFFFF", kMax},
        {"80000000", 0x08000000},
    };
    for (const auto &[text, value] : toLong)
        EXPECT_EQ(HexToLong(u(text)), value) << text;

    // The width is a minimum: 255 at width 4 is padded to "00FF", but 0x1234 at width 2 keeps its
    // four digits. A zero or negative width adds no padding, and a negative value is written as
    // its 32-bit two's complement.
    const struct {
        qint32 value, width;
        const char *text;
    } toHex[] = {
        {255, 4, "00FF"},
        {-1, 2, "FFFFFFFF"},
        {0, 0, "0"},
        {0x1234, 2, "1234"},
        {kMin, 0, "80000000"},
        {171, -3, "AB"},
    };
    for (const auto &c : toHex)
        EXPECT_EQ(LongToHex(c.value, c.width), u(c.text)) << c.value;
}

// Each part is read as a number and held within 0 to 255, the first within 1 to 255. The fourth
// part is all the text that remains, so in "10.0.0.5.7" it is "5.7", which rounds to 6. Leading
// zeros do not mean octal, and leading dots are skipped.
TEST_F(QvoAdd, NormalizeIPClampsEachPart) {
    const std::pair<const char *, const char *> cases[] = {
        {"192.168.0.1", "192.168.0.1"},
        {"10.1.300.x", "10.1.255.0"},
        {"", "1.0.0.0"},
        {"10.0.0.5.7", "10.0.0.6"},
        {"  10.0.0.4  ", "10.0.0.4"},
        {"0.0.0.0", "1.0.0.0"},
        {"..10.2.3.4", "10.2.3.4"},
        {"-5.1.1.1", "1.1.1.1"},
        {"99999999999.1.1.1", "255.1.1.1"},
        {"010.001.2.3", "10.1.2.3"},
        {"&HC0.168.0.1", "192.168.0.1"},
    };
    for (const auto &[text, normal] : cases)
        EXPECT_EQ(NormalizeIP(u(text)), u(normal)) << text;
}

// Only spaces after the separator are dropped from the rest: "a,   \tb" leaves the tab in front of
// "b". The token itself is not trimmed, so " key = v" split at "=" gives " key " with both blanks.
// With skipLeading a whole run of separators at the start is passed over first.
TEST_F(QvoAdd, NextTokenSplitsAtTheFirstSeparator) {
    const struct {
        const char *text;
        char separator;
        bool skipLeading;
        const char *token;
        const char *rest;
    } cases[] = {
        {",,a, b", ',', true, "a", "b"},
        {",,a, b", ',', false, "", ",a, b"},
        {"whole text", ',', false, "whole text", ""},
        {"", ',', true, "", ""},
        {"SET IN 3", ' ', false, "SET", "IN 3"},
        {" key = v", '=', false, " key ", "v"},
        {"a,   \tb", ',', false, "a", "\tb"},
        {",,,", ',', true, "", ""},
    };
    for (const auto &c : cases) {
        // NextToken shortens its argument to what follows the token, so each case works on its own
        // copy and checks both the result and what is left.
        QString text = u(c.text);
        EXPECT_EQ(NextToken(text, QChar(c.separator), c.skipLeading), u(c.token)) << c.text;
        EXPECT_EQ(text, u(c.rest)) << c.text;
    }
}

// fromStart chooses the closing quote: for "abc"def" the first one after the opening quote gives
// abc, the last one gives abc"def. Text after the closing quote is dropped, and without a closing
// quote the text runs to its end. The quotes argument is a set of characters, any of which may
// open the text.
TEST_F(QvoAdd, UnquoteTakesTheTextBetweenQuotes) {
    const struct {
        const char *text;
        bool fromStart;
        const char *quotes;
        const char *result;
        const char *quoteChar;
    } cases[] = {
        {"plain", true, "\"", "plain", ""},
        {"\"", true, "\"", "", "\""},
        {"\"", false, "\"", "", "\""},
        {"\"abc\"def\"", true, "\"", "abc", "\""},
        {"\"abc\"def\"", false, "\"", "abc\"def", "\""},
        {"\"open", false, "\"", "open", "\""},
        {"'a'b", false, "\"'", "a", "'"},
        {"\"a\" tail", false, "\"", "a", "\""},
        {"", false, "'\"", "", "'"},
        {"\"a\"", false, "", "\"a\"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Unquote(u(c.text), c.fromStart, u(c.quotes)), u(c.result)) << c.text;
        // The quote found is a side result in the common state, so it has to be read before the
        // next call of Unquote overwrites it.
        EXPECT_EQ(state().quoteChar, u(c.quoteChar)) << c.text;
    }
    // Only spaces are trimmed. The last space goes, but the tab before it stops the cut, so the
    // space in front of that tab stays as well.
    EXPECT_EQ(Trim(u"  a\tb \t "), u"a\tb \t");
    EXPECT_EQ(LTrim(u"  a "), u"a ");
    EXPECT_EQ(RTrim(u"  a "), u"  a");
}

// The append functions return the index of the new element, which is the size of the list before
// the call.
TEST_F(QvoAdd, ArraysGrowAndSearchFromStart) {
    QStringList names{""};
    EXPECT_EQ(AppendString(names, "alpha"), 1);
    EXPECT_EQ(AppendString(names, "[beta]"), 2);
    QStringList empty;
    EXPECT_EQ(AppendString(empty, "first"), 0);
    QList<qint32> numbers;
    EXPECT_EQ(AppendLong(numbers, 7), 0);
    EXPECT_EQ(AppendLong(numbers, 8), 1);
    EXPECT_EQ(numbers, (QList<qint32>{7, 8}));

    // The numbers are the characters to skip at the head of each element, those to skip at its
    // tail, and the index to start from. Skipping one at each end lets "beta" match "[beta]".
    EXPECT_EQ(FindString(names, u"alpha", 0, 0, 1), 1);
    EXPECT_EQ(FindString(names, u"beta", 1, 1, 1), 2);
    // A failed search returns the start index less one, not a fixed -1: from 1 it gives 0, from 2
    // it gives 1. A caller must compare the result with its start index, since either number can
    // also be a valid index.
    EXPECT_EQ(FindString(names, u"gamma", 0, 0, 1), 0);
    EXPECT_EQ(FindString(names, u"alpha", 0, 0, 2), 1);
    EXPECT_EQ(FindString(names, u"", 0, 0, 0), 0);
    EXPECT_EQ(FindString(names, u"", 0, 9, 0), -1); // every element shorter than the tail to skip

    FillLongs(numbers, -1);
    EXPECT_EQ(numbers, (QList<qint32>{-1, -1}));
    FillStrings(names, "x");
    EXPECT_EQ(names, (QStringList{"x", "x", "x"}));
}

// Day 0 is 1899-12-30 and the fraction is the time of day. For a negative value the fraction still
// counts forward from midnight: -1.25 is one day back, 12-29, and then a quarter of a day on,
// 06:00. The time is rounded to the second, so 45569.9999999, less than 0.01 s before midnight,
// moves to the next date.
TEST_F(QvoAdd, DateValuesFormatToTheSecond) {
    const std::pair<double, const char *> cases[] = {
        {0, ""},
        {1, "1899-12-31 00:00:00"},
        {-1.25, "1899-12-29 06:00:00"},
        {45569 + 50264 / 86400.0, "2024-10-04 13:57:44"},
        {45569.9999999, "2024-10-05 00:00:00"},
        {std::nan(""), ""},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FormatDateTime(value), u(text)) << value;

    const QDateTime when(QDate(2024, 10, 4), QTime(13, 57, 44));
    // 50264 seconds out of 86400 is no exact binary fraction, hence the tolerance, about 0.09 ms;
    // a quarter of a day is exact, so the next check can ask for equality.
    EXPECT_NEAR(ToDateValue(when), 45569.5817592593, 1e-9);
    EXPECT_EQ(ToDateValue(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(FromDateValue(ToDateValue(when)).toString("yyyy-MM-dd HH:mm:ss"), u"2024-10-04 13:57:44");
}

// Two halves in the right order are one character of four bytes. A half that stands alone or in
// the wrong order keeps its own three bytes instead of being replaced, which is what lets any
// QString be restored by decoding.
TEST_F(QvoAdd, EncodesUtf8LikePythonWithSurrogatepass) {
    const struct {
        QString text;
        const char *hex;
    } cases[] = {
        {u(""), ""},
        {u("A"), "41"},
        {QString(QChar(0x0080)), "c280"},
        {QString(QChar(0x0416)), "d096"},
        {QString(QChar(0x07FF)), "dfbf"},
        {QString(QChar(0x20AC)), "e282ac"},
        {QString(QChar(0xFFFF)), "efbfbf"},
        {u("\xF0\x9F\x98\x80"), "f09f9880"}, // U+1F600, one character of two code units
        {QString(QChar(0xD83D)), "eda0bd"},  // lone halves, 3 bytes each
        {QString(QChar(0xDE00)), "edb880"},
        {QString(QChar(0xDE00)) + QChar(0xD83D), "edb880eda0bd"}, // halves in the wrong order
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodeUTF8(c.text).toHex(), QByteArray(c.hex)) << c.hex;
}

// A lead byte is taken together with all the continuation bytes after it, and if they do not fit,
// the whole group becomes one U+FFFD; the ordinary byte that follows is kept. Overlong forms are
// refused at the exact limit: e09fbf would be U+07FF, which fits in two bytes, while e0a080 is
// U+0800, the first to need three. Refusing c08a keeps a hidden line feed from appearing in the
// text.
TEST_F(QvoAdd, DecodesUtf8LenientlyWithOneReplacementPerBrokenSequence) {
    const QString fffd(QChar(0xFFFD));
    const struct {
        const char *hex;
        QString text;
    } cases[] = {
        {"d096", QString(QChar(0x0416))},
        {"e282ac", QString(QChar(0x20AC))},
        {"f09f9880", u("\xF0\x9F\x98\x80")},
        {"eda0bdedb880", u("\xF0\x9F\x98\x80")}, // pair written as two 3-byte halves
        {"eda0bd", QString(QChar(0xD83D))},
        {"c361", fffd + "a"},   // lead byte without continuation
        {"e28261", fffd + "a"}, // 3-byte lead with one continuation
        {"80", fffd},
        {"41bf42", "A" + fffd + "B"},
        {"c3a9a9", fffd}, // lead with too many continuations: one U+FFFD
        {"e282ac80", fffd},
        {"f4908080", fffd},   // beyond U+10FFFF
        {"f0808080", fffd},   // 4-byte overlong
        {"f888808080", fffd}, // 5-byte form
        {"c080", fffd},       // overlong forms, a line end among them
        {"c08a", fffd},
        {"41c18d42", "A" + fffd + "B"},
        {"e0808a", fffd},
        {"e09fbf", fffd},
        {"c280", QString(QChar(0x80))}, // the shortest forms next to them
        {"e0a080", QString(QChar(0x800))},
        {"ff", fffd},
        {"f09f98", fffd}, // truncated at the end
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeUTF8(QByteArray::fromHex(c.hex)), c.text) << c.hex;
}

// The global generator is seeded afresh for each run, so a failure cannot be repeated by running
// the test again; the hex bytes in the message are what is needed to rebuild the text.
TEST_F(QvoAdd, AnyTextSurvivesEncodeThenDecode) {
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < 500; ++round) {
        QString text;
        // Up to 48 units, so that ASCII runs of more than one 16-byte step meet other characters.
        const int length = random->bounded(48);
        for (int i = 0; i < length; ++i) {
            // Bias towards the interesting ranges: ASCII, Cyrillic, surrogates, the BMP's top.
            const quint32 pick = random->bounded(4);
            // The surrogate band gives high and low halves alike, so lone halves, true pairs and
            // reversed pairs all come up by chance.
            const char16_t unit = pick == 0   ? char16_t(random->bounded(0x80))
                                  : pick == 1 ? char16_t(0x400 + random->bounded(0x100))
                                  : pick == 2 ? char16_t(0xD800 + random->bounded(0x800))
                                              : char16_t(random->bounded(0x10000));
            text.append(QChar(unit));
        }
        ASSERT_EQ(DecodeUTF8(EncodeUTF8(text)), text) << EncodeUTF8(text).toHex().constData();
    }
}

TEST_F(QvoAdd, DecodingALineStopsAtItsFirstLineEnd) {
    // Random bytes with runs of ASCII long and short, broken and whole sequences and line ends at
    // any place: the line decoded in one pass is the bytes before the first CR or LF decoded.
    auto *random = QRandomGenerator::global();
    // Neighbouring pieces may join into something new: E2 82 followed by 80 is the whole character
    // U+2080, and 80 after C3 A9 makes that sequence too long, which spoils it.
    const QByteArray pieces[] = {"x",
                                 QByteArray(37, 'a'),
                                 QByteArray(300, 'b'),
                                 QByteArray(5000, 'c'),
                                 "\xC3\xA9",
                                 "\xF0\x9F\x98\x80",
                                 "\xE2\x82",
                                 "\x80",
                                 "\xC3\xA9\xA9",
                                 "\r",
                                 "\n"};
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int count = random->bounded(12);
        for (int i = 0; i < count; ++i) {
            const int pick = random->bounded(int(std::size(pieces)));
            // Line ends are rarer than the rest, so that long lines come up.
            const bool isLineEnd = pieces[pick] == "\r" || pieces[pick] == "\n";
            if (!isLineEnd || random->bounded(4) == 0)
                bytes += pieces[pick];
        }
        // With no line end the line is all the bytes, so the size is the starting value; otherwise
        // the nearer of the first CR and the first LF wins, and a CR LF pair ends the line at its
        // CR.
        qsizetype firstEnd = bytes.size();
        for (const char end : {'\r', '\n'}) {
            if (const qsizetype at = bytes.indexOf(end); at >= 0)
                firstEnd = std::min(firstEnd, at);
        }
        // No position can be -1, so the check below also proves that the call sets lineEnd when
        // there is no line end to find.
        qsizetype lineEnd = -1;
        // Decoding just the bytes before the line end is the reference: a sequence cut short by
        // the line end must give the same U+FFFD as one cut short by the end of the data.
        ASSERT_EQ(DecodeUTF8Line(bytes, lineEnd), DecodeUTF8(bytes.first(firstEnd)))
            << bytes.toHex().constData();
        ASSERT_EQ(lineEnd, firstEnd) << bytes.toHex().constData();
    }
}

TEST_F(QvoAdd, TextDecodedInPiecesIsTheTextDecodedWhole) {
    // Random bytes as above (with a run long enough to be streamed past the cache, starting at any
    // alignment), cut at random places: a sequence, a broken run of continuation bytes or an
    // ASCII run cut in two decodes as if whole, and a line still stops at its first end.
    auto *random = QRandomGenerator::global();
    // C0 8A is an overlong line feed: it must become U+FFFD and must not end the line, even when a
    // cut falls between its two bytes.
    const QByteArray pieces[] = {"x",
                                 QByteArray(37, 'a'),
                                 QByteArray(70000, 'b'),
                                 "\xC3\xA9",
                                 "\xF0\x9F\x98\x80",
                                 "\xE2\x82",
                                 "\x80",
                                 "\xC3\xA9\xA9\xA9\xA9",
                                 "\xC0\x8A",
                                 "\xED\xA0\x80",
                                 "\r",
                                 "\n"};
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int count = random->bounded(10);
        for (int i = 0; i < count; ++i)
            bytes += pieces[random->bounded(int(std::size(pieces)))];
        // With 0 and the size among the cuts, the sorted neighbours cover every byte once. Equal
        // cuts are left in on purpose of the check: they make empty pieces, which must change
        // nothing.
        std::vector<qsizetype> cuts = {0, bytes.size()};
        for (int i = random->bounded(6); i > 0; --i)
            cuts.push_back(random->bounded(bytes.size() + 1));
        std::sort(cuts.begin(), cuts.end());
        for (const bool line : {false, true}) {
            // The decoder writes through a bare pointer, so the room must be there beforehand.
            // UTF-8 never needs more UTF-16 units than it has bytes (one byte gives one unit, four
            // bytes give two); two more are spare.
            QString text(bytes.size() + 2, Qt::Uninitialized);
            char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
            char16_t *to = begin;
            // One decoder serves all the pieces of a pass, because it carries a sequence left open
            // at the end of one piece into the next; the second pass needs a fresh one.
            Utf8Decoder decoder;
            qsizetype end = bytes.size();
            for (std::size_t i = 1; i < cuts.size(); ++i) {
                const QByteArrayView piece = QByteArrayView(bytes).sliced(cuts[i - 1], cuts[i] - cuts[i - 1]);
                const qsizetype taken = line ? decoder.decodeLine(piece, to) : decoder.decode(piece, to);
                // Fewer bytes taken than given means a line end was met. The count is relative to
                // the piece, so its start is added: 3 taken from a piece that starts at 10 puts
                // the line end at 13. Without the break, text of the next line would be appended.
                if (taken < piece.size()) {
                    end = cuts[i - 1] + taken;
                    break;
                }
            }
            // A sequence still open after the last piece is written out only here, so finish has
            // to come before the length is taken from the pointer.
            decoder.finish(to);
            text.truncate(to - begin);
            qsizetype wholeEnd = bytes.size();
            const QString whole = line ? DecodeUTF8Line(bytes, wholeEnd) : DecodeUTF8(bytes);
            ASSERT_EQ(text, whole) << line << " " << bytes.left(64).toHex().constData();
            // When whole text is decoded, both ends are still the size, so this also checks that
            // decode took every byte of every piece.
            ASSERT_EQ(end, wholeEnd) << bytes.left(64).toHex().constData();
        }
    }
}

// The folder loses its closing slash unless it is the root, where the slash is the name itself:
// "/f.txt" is in "/", not in an empty folder.
TEST_F(QvoAdd, PathsSplitAtTheLastSlash) {
    const struct {
        const char *path;
        const char *folder;
        const char *name;
    } cases[] = {
        {"/dir/f.txt", "/dir", "f.txt"},
        {"/f.txt", "/", "f.txt"},
        {"f.txt", "", "f.txt"},
        {"/", "/", ""},
        {"dir/", "dir", ""},
        {"//f", "/", "f"},
        {"C:f.txt", "", "C:f.txt"}, // ":" is an ordinary character
        {"a/b:c/d", "a/b:c", "d"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FolderOf(u(c.path)), u(c.folder)) << c.path;
        EXPECT_EQ(FileNameOf(u(c.path)), u(c.name)) << c.path;
        QString path = u(c.path);
        // SplitPath returns the folder and leaves the file name in its argument, so it needs a
        // copy it may change, and it must agree with FolderOf and FileNameOf.
        EXPECT_EQ(SplitPath(path), u(c.folder)) << c.path;
        EXPECT_EQ(path, u(c.name)) << c.path;
    }
    const std::pair<const char *, const char *> extensions[] = {
        {"a.lng", "lng"},
        {"a.b.ini", "ini"},
        {"name.", ""},
        {"name", ""},
        {".hidden", "hidden"},
    };
    // The extension is what follows the last dot, even a dot at the very start: ".hidden" gives
    // "hidden".
    for (const auto &[name, extension] : extensions)
        EXPECT_EQ(ExtensionOf(u(name)), u(extension)) << name;
    const std::pair<const char *, const char *> stripped[] = {
        {"/dir///", "/dir"},
        {"/dir", "/dir"},
        {"/", "/"},
        {"///", "/"},
        {"", ""},
    };
    // The characters removed are forward slashes. A whole run goes, but a path made of slashes
    // alone keeps one, so the root stays the root.
    for (const auto &[path, result] : stripped)
        EXPECT_EQ(StripTrailingBackslashes(u(path)), u(result)) << path;
}

TEST_F(QvoAdd, TextConversionHelpers) {
    // The limit counts the place of a closing NUL, so 4 leaves room for three characters of
    // "abcdef"; a NUL inside the text ends it sooner.
    EXPECT_EQ(CutAtNul(QString("ab") + QChar(0) + "cd", 10), u"ab");
    EXPECT_EQ(CutAtNul(u"abcdef", 4), u"abc");
    EXPECT_EQ(CutAtNul(u"abc", 0), u"");
    // A negative code is read as the same 16 bits without a sign, that is, 65536 is added: -32768
    // becomes 32768. Codes from 0 up stay as they are.
    EXPECT_EQ(UnsignedCode(-1), 65535);
    EXPECT_EQ(UnsignedCode(-32768), 32768);
    EXPECT_EQ(UnsignedCode(1046), 1046);
}
