#include "switcher/files/ini_store.h"

#include "switcher/tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace {

// A small table in the shape of config.ini: two integer keys, one listed twice, and text keys.
struct Values {
    int32_t autoConnect = 1;
    int32_t port = 1901;
    int32_t dataBit = 4;
    QString language;
    QString name = QStringLiteral("Output 1");
};

std::array<IniSection, 2> tableOf(Values &v) {
    return {IniSection{QStringLiteral("[USER-DATA]"),
                       {{QStringLiteral("g_AppAutoConnectFlag"), &v.autoConnect, nullptr},
                        {QStringLiteral("LocalNetworkPort"), &v.port, nullptr},
                        {QStringLiteral("g_iIndex_DataBit"), &v.dataBit, nullptr},
                        {QStringLiteral("g_iIndex_DataBit"), &v.dataBit, nullptr}},
                       {{QStringLiteral("CurrentLanguage"), nullptr, &v.language},
                        {QStringLiteral("Output 1"), nullptr, &v.name}}},
            IniSection{QStringLiteral("[OTHER]"), {}, {}}};
}

Values parsed(const QByteArray &file) {
    Values v;
    auto table = tableOf(v);
    IniStore::parseIni(file, table);
    return v;
}

} // namespace

TEST(IniStore, HeadersAndKeysIgnoreCaseAndBlanksAroundEquals) {
    const Values v = parsed("[user-data]\r\n  G_APPAUTOCONNECTFLAG  =  0  \r\n\tOutput 1\t=\tDesk\r\n");
    EXPECT_EQ(v.autoConnect, 0);
    EXPECT_EQ(v.name, "Desk");
}

TEST(IniStore, KeysBeyondAsciiIgnoreCaseOneCharacterAtATime) {
    // Each character folds on its own: "Ä" matches "ä" and a letter outside the basic plane its
    // small form, but "ß" is not "ss".
    QString umlaut, deseret, plain;
    std::array<IniSection, 1> table{IniSection{QStringLiteral("[NAMES]"),
                                               {},
                                               {{QStringLiteral("Straße Ä"), nullptr, &umlaut},
                                                {QString::fromUtf8("\xF0\x90\x90\x80x"), nullptr, &deseret},
                                                {QStringLiteral("STRASSE"), nullptr, &plain}}}};
    IniStore::parseIni("[names]\nstraße ä=1\n\xF0\x90\x90\xA8X=2\nstrasse=3\n", table);
    EXPECT_EQ(umlaut, "1");
    EXPECT_EQ(deseret, "2");
    EXPECT_EQ(plain, "3");
}

TEST(IniStore, TablesWithTheSameNamesFillEachItsOwnVariables) {
    // Two tables of the same names read after one another, twice: each read fills its own table's
    // variables alone, whichever of the keys are integers, and the first key of a name wins.
    int32_t number = 0;
    QString name, other, key, firstName, secondName;
    std::array<IniSection, 1> integers{
        IniSection{QStringLiteral("[T]"),
                   {{QStringLiteral("Key"), &number, nullptr}},
                   {{QStringLiteral("Name"), nullptr, &name}, {QStringLiteral("NAME"), nullptr, &other}}}};
    std::array<IniSection, 1> texts{IniSection{QStringLiteral("[T]"),
                                               {},
                                               {{QStringLiteral("Key"), nullptr, &key},
                                                {QStringLiteral("Name"), nullptr, &firstName},
                                                {QStringLiteral("NAME"), nullptr, &secondName}}}};
    for (int round = 1; round <= 2; ++round) {
        const QByteArray file =
            "[t]\nKEY=" + QByteArray::number(round) + "\nname=N" + QByteArray::number(round);
        IniStore::parseIni(file, integers);
        EXPECT_EQ(number, round);
        EXPECT_EQ(name, QStringLiteral("N%1").arg(round));
        EXPECT_EQ(key, round == 1 ? "" : "1");
        IniStore::parseIni(file, texts);
        EXPECT_EQ(key, QString::number(round));
        EXPECT_EQ(firstName, QStringLiteral("N%1").arg(round));
        EXPECT_EQ(secondName, "");
        EXPECT_EQ(other, "");
    }
}

TEST(IniStore, LinesOutsideTheTableAreIgnoredAndUnknownHeadersKeepTheSection) {
    // Before any header a key line is ignored; after an unknown header the keys still belong to
    // [USER-DATA]; a line without "=", an unknown key and text after a header change nothing.
    const Values v = parsed("LocalNetworkPort=1\n"
                            "[USER-DATA] trailing text\n"
                            "[SOMETHING-ELSE]\n"
                            "LocalNetworkPort=2\n"
                            "CurrentLanguage\n"
                            "NoSuchKey=5\n");
    EXPECT_EQ(v.port, 2);
    EXPECT_EQ(v.language, "");
}

TEST(IniStore, IntegerValuesFollowTheNumberRule) {
    struct Case {
        const char *value;
        int32_t expected;
    };
    const Case cases[] = {
        {"", 1901}, // an empty value never clears a setting
        {"12abc", 12},
        {"abc", 0},
        {"-7", -7},
        {"+8", 8},
        {"4294967297", 1},            // 2^32 + 1 keeps its low 32 bits
        {"2147483648", INT32_MIN},    // low 32 bits of 2^31
        {"99999999999999999999", -1}, // saturates at the largest 64-bit value
        {"-99999999999999999999", 0}, // and at the smallest
    };
    for (const Case &c : cases) {
        const Values v = parsed(QByteArray("[USER-DATA]\nLocalNetworkPort=") + c.value + "\n");
        EXPECT_EQ(v.port, c.expected) << c.value;
    }
}

TEST(IniStore, LineEndsOfEveryKindAndAByteOrderMarkAreRead) {
    for (const char *end : {"\r\n", "\n", "\r"}) {
        const Values v = parsed(QByteArray("\xEF\xBB\xBF[USER-DATA]") + end + "LocalNetworkPort=7" + end +
                                "CurrentLanguage=Deutsch" + end);
        EXPECT_EQ(v.port, 7);
        EXPECT_EQ(v.language, "Deutsch");
    }
}

TEST(IniStore, ALongLineIsCutAsAValueAndCannotSetAnotherKey) {
    // The piece after 259 characters would have been a line of its own, setting the port.
    const QByteArray padding(300 - 9, 'x');
    const Values v = parsed("[USER-DATA]\nOutput 1=" + padding + "LocalNetworkPort=5\n");
    EXPECT_EQ(v.port, 1901);
    EXPECT_EQ(v.name.size(), IniStore::kMaxValueLength);
    EXPECT_TRUE(v.name.startsWith("xxx"));
}

TEST(IniStore, TextsAreCleanedOfControlCharactersAndCutWithoutSplittingAPair) {
    EXPECT_EQ(IniStore::toIniText(u"a\nb\rc\x01"
                                  "d\x7f"),
              "a b c d ");
    QString longText(IniStore::kMaxValueLength - 1, u'x');
    longText += QString::fromUtf16(u"\U0001F600tail");
    const QString cut = IniStore::toIniText(longText);
    EXPECT_EQ(cut.size(), IniStore::kMaxValueLength - 1);
    EXPECT_FALSE(cut.back().isHighSurrogate());
}

TEST(IniStore, ControlCharactersOfAFileLineReadAsBlanks) {
    // C0 and C1 controls and DEL inside a value; the line ends still end lines.
    EXPECT_EQ(parsed("[USER-DATA]\nOutput 1=a\x01"
                     "b\x7f"
                     "c\xC2\x85"
                     "d\x0B"
                     "e\x1F"
                     "f\xC2\x9F"
                     "g\n")
                  .name,
              "a b c d e f g");
    EXPECT_EQ(parsed("[USER-DATA]\r\nOutput 1=\xC2\xA0"
                     "Desk 2\r\n")
                  .name,
              "\u00A0"
              "Desk 2");
    EXPECT_EQ(parsed("[USER-DATA]\rOutput 1=x\x1By\rLocalNetworkPort=7\r").port, 7);
}

TEST(IniStore, WrittenFileHoldsEveryKeyInTableOrder) {
    Values v;
    v.name = QStringLiteral("Stage\r\nLocalNetworkPort=1"); // a line break must not add a key line
    auto table = tableOf(v);
    const QByteArray expected = "\xEF\xBB\xBF"
                                "[USER-DATA]\r\n"
                                "g_AppAutoConnectFlag=1\r\n"
                                "LocalNetworkPort=1901\r\n"
                                "g_iIndex_DataBit=4\r\n"
                                "g_iIndex_DataBit=4\r\n"
                                "CurrentLanguage=\r\n"
                                "Output 1=Stage  LocalNetworkPort=1\r\n"
                                "\r\n"
                                "[OTHER]\r\n";
    EXPECT_EQ(IniStore::serializeIni(table), expected);
}

TEST(IniStore, WriteThenReadRestoresEveryValueAndMergesOverOldValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    Values written;
    written.autoConnect = 0;
    written.port = -5;
    written.language = QStringLiteral("Русский");
    auto table = tableOf(written);
    ASSERT_TRUE(IniStore::WriteIniFile(path, table));

    Values read;
    read.name = QStringLiteral("kept");
    auto readTable = tableOf(read);
    ASSERT_TRUE(IniStore::ReadIniFile(path, readTable));
    EXPECT_EQ(read.autoConnect, 0);
    EXPECT_EQ(read.port, -5);
    EXPECT_EQ(read.language, "Русский");
    EXPECT_EQ(read.name, "Output 1");

    EXPECT_FALSE(IniStore::ReadIniFile(dir.filePath("missing.ini"), readTable));
}

TEST(IniStore, AFailedWriteLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    Values v;
    auto table = tableOf(v);
    ASSERT_TRUE(IniStore::WriteIniFile(path, table));
    const QByteArray oldBytes = fileBytes(path);

    v.name = QString(200, u'x');
    {
        const FileSizeLimit diskFull(oldBytes.size() + 10);
        EXPECT_FALSE(IniStore::WriteIniFile(path, table));
    }
    EXPECT_EQ(fileBytes(path), oldBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"}); // no temporary left
    EXPECT_FALSE(IniStore::WriteIniFile(dir.filePath("no/such/folder/config.ini"), table));
}

namespace {

// A table in the shape of a language file: [A] with an integer key and texts, one of them listed
// twice and one without a text, [B] with one text.
struct Texts {
    int32_t number = 7;
    QString first = QStringLiteral("one");
    QString second = QStringLiteral("two");
    QString none;
    QString third = QStringLiteral("three");
};

std::array<IniSection, 2> textTableOf(Texts &t) {
    return {IniSection{QStringLiteral("[A]"),
                       {{QStringLiteral("Number"), &t.number, nullptr}},
                       {{QStringLiteral("First"), nullptr, &t.first},
                        {QStringLiteral("Second"), nullptr, &t.second},
                        {QStringLiteral("None"), nullptr, &t.none},
                        {QStringLiteral("First"), nullptr, &t.first}}},
            IniSection{QStringLiteral("[B]"), {}, {{QStringLiteral("Third"), nullptr, &t.third}}}};
}

// What a read of the file over the table's own values gives.
std::tuple<int32_t, QString, QString, QString> readOverDefaults(const QByteArray &file) {
    Texts t;
    auto table = textTableOf(t);
    IniStore::parseIni(file, table);
    return {t.number, t.first, t.second, t.third};
}

} // namespace

// A file written before keys were added to its table gains a line for each key it gives no value,
// in its own line ends, and keeps every byte it held: read again, it gives the values it gave and
// the table's for the rest, and it lacks nothing any more.
TEST(IniStore, KeysAFileGivesNoValueAreAddedAndEverythingElseStays) {
    struct Case {
        const char *what;
        QByteArray file;
        QByteArray completed;
    };
    const Case cases[] = {
        {"nothing lacking (names in any case, blanks around them)",
         "[a]\n  NUMBER = 1\nfirst=x\n second =y\n[b]\nthird=z\n",
         "[a]\n  NUMBER = 1\nfirst=x\n second =y\n[b]\nthird=z\n"},
        {"after the section's last line, byte-order mark and CR LF kept",
         "\xEF\xBB\xBF[A]\r\nNumber=1\r\nFirst=x\r\n\r\n[B]\r\nThird=z\r\n",
         "\xEF\xBB\xBF[A]\r\nNumber=1\r\nFirst=x\r\nSecond=two\r\n\r\n[B]\r\nThird=z\r\n"},
        {"in table order, LF line ends",
         "[A]\nFirst=x\n[B]\nThird=z\n",
         "[A]\nFirst=x\nNumber=7\nSecond=two\n[B]\nThird=z\n"},
        {"CR line ends",
         "[B]\rThird=z\r[A]\rFirst=x\r",
         "[B]\rThird=z\r[A]\rFirst=x\rNumber=7\rSecond=two\r"},
        {"after a last line without a line end",
         "[B]\nThird=z\n[A]\nFirst=x",
         "[B]\nThird=z\n[A]\nFirst=x\nNumber=7\nSecond=two\n"},
        {"a section the file lacks, at the end after an empty line",
         "[A]\r\nNumber=1\r\nFirst=x\r\nSecond=y",
         "[A]\r\nNumber=1\r\nFirst=x\r\nSecond=y\r\n\r\n[B]\r\nThird=three\r\n"},
        {"an empty file", "", "[A]\r\nNumber=7\r\nFirst=one\r\nSecond=two\r\n\r\n[B]\r\nThird=three\r\n"},
        {"a line without a value and a key of the other section give none",
         "[A]\nNumber=\nFirst=x\nSecond=y\nThird=z\n[B]\n",
         "[A]\nNumber=\nFirst=x\nSecond=y\nThird=z\nNumber=7\n[B]\nThird=three\n"},
        {"lines after an unknown header are the section's",
         "[A]\nFirst=x\n[Notes]\nSecond=y\n",
         "[A]\nFirst=x\n[Notes]\nSecond=y\nNumber=7\n\n[B]\nThird=three\n"},
        {"bytes that are no text stay as they were",
         "[A]\nFirst=\xFF\xFE\nNumber=1\n\x01\xC0\n[B]",
         "[A]\nFirst=\xFF\xFE\nNumber=1\nSecond=two\n\x01\xC0\n[B]\nThird=three\n"},
    };
    for (const Case &c : cases) {
        Texts t;
        const auto table = textTableOf(t);
        const QByteArray completed = IniStore::withMissingKeys(c.file, table);
        EXPECT_EQ(completed, c.completed) << c.what;
        EXPECT_EQ(readOverDefaults(completed), readOverDefaults(c.file)) << c.what;
        EXPECT_EQ(IniStore::withMissingKeys(completed, table), completed) << c.what;
    }
}
