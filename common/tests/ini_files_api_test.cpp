/*
 * Checks reading and writing of key=value text files in several encodings. Reading runs from
 * OpenRead through ReadKeyValue, repeated until gIniEOF is set, to CloseFile; the current line is
 * in shared state and is replaced by the next read. A second route parses bytes in memory or in
 * pieces and must agree with the first. Writing runs through OpenWrite, WriteLine and CloseFile,
 * and the target changes only when the close succeeds. The mode number chooses the encoding, and
 * in mode 0 a byte-order mark at the start decides it when reading.
 */
#include "common/ini_files_api.h"

#include "common/common_state.h"
#include "common/file_api.h"
#include "common/key_value_file.h"
#include "common/mod_ini_stamp.h"
#include "platform/ansi_codepage.h"
#include "platform/file_layer.h"
#include "platform/version_info.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

using namespace IniFilesAPI;

namespace {

// One line as ReadKeyValue left it: hasKey is its return value, the strings are copies of gIniKey
// and gIniValue. A line without a usable key can still carry text in key, as comments do.
struct Entry {
    bool hasKey;
    QString key;
    QString value;
    bool operator==(const Entry &) const = default;
};

// The test library finds this function by the argument's type and uses it to print entries when a
// comparison fails.
void PrintTo(const Entry &e, std::ostream *os) {
    *os << (e.hasKey ? "key " : "no key ") << '"' << e.key.toStdString() << "\" = \"" << e.value.toStdString()
        << '"';
}

// What every fixture of tests/data/ini holds.
const QList<Entry> kFixtureEntries = {
    {false, ";Veltaro Multiviewer v1.0 user data  - created automatically at 2024-10-04 13:57:44", ""},
    {true, "Language", "Русский"},
    {true, "Model", "MV-0404"},
    {true, "Caption", "Выход 1\t(главный)"},
    {false, ";comment", "ignored"},
    {true, "Empty", ""},
    {true, "NoValue", ""},
    {true, "URL", "http://10.0.0.1/?a=b"},
    {true, "Ёлка", "«ёж» №5 — €"},
};

QString fixture(const char *name) {
    return QStringLiteral(VELTARO_TEST_DATA "/ini/") + name;
}

QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lowers the file size limit of this process so that writes fail part-way with EFBIG.
class FileSizeLimit {
  public:
    // By default SIGXFSZ would end the process at the limit; ignored, it lets the write return an
    // error instead. Just the soft limit is lowered, so the destructor can raise it again without
    // special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

  private:
    rlimit m_old{};
};

// Gives a test an empty folder and fresh common state. The reset matters because the end flag, the
// current line and the last error are shared by the calls.
class IniFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCommonState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { ResetCommonState(); }

    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

    void makeFile(const QString &name, const QByteArray &bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Every line of the file as ReadKeyValue gives it, in the calling order of the programs.
    static QList<Entry> readAll(const QString &file, qint32 mode) {
        QList<Entry> entries;
        qint32 handle = 0;
        // A file that cannot be opened gives an empty list, while an empty file gives one empty
        // entry.
        if (OpenRead(file, handle, mode) == -1)
            return entries;
        // The flag is set by the read that reaches the end, so that read's line still has to be
        // appended. Testing the flag after the read would lose a last line without a line end.
        while (!state().gIniEOF) {
            const bool hasKey = ReadKeyValue(handle);
            entries.append({hasKey, state().gIniKey, state().gIniValue});
        }
        CloseFile(handle);
        return entries;
    }

    // Results of single lines are not looked at because CloseFile reports a failure from an
    // earlier WriteLine. The return value is 0 just when the file was opened, written and put in
    // place.
    static qint32 writeAll(const QString &file, qint32 mode, const QStringList &lines) {
        qint32 handle = 0;
        if (OpenWrite(file, handle, mode) == -1)
            return FileAPI::state().gLastError;
        for (const QString &line : lines)
            WriteLine(handle, line);
        return CloseFile(handle);
    }

    QTemporaryDir m_dir;
};

// The parsers hand over keyed lines alone, so the line reader's list must lose comments and empty
// lines before the two can be compared.
QList<Entry> withKeysOnly(const QList<Entry> &entries) {
    QList<Entry> keyed;
    for (const Entry &e : entries) {
        if (e.hasKey)
            keyed.append(e);
    }
    return keyed;
}

// The lines a key=value reader hands over, as "key=value".
QStringList linesOf(const std::function<void(const KeyValueFile::KeyValueHandler &)> &read) {
    QStringList lines;
    read([&lines](const QString &key, const QString &value) { lines << key + u'=' + value; });
    return lines;
}

} // namespace

TEST_F(IniFiles, EveryEncodingAndLineEndReadsTheSameEntries) {
    // Mode 0 takes UTF-8 from the mark and reads as ANSI without one. Modes 1 and 2 read UTF-8
    // even when the mark is missing, and mode 3 reads ANSI.
    const std::pair<const char *, qint32> cases[] = {
        {"utf8_bom_crlf.ini", 0},
        {"utf8_bom_cr.ini", 0},
        {"utf8_bom_lf.ini", 0},
        {"cp1251_crlf.ini", 0},
        {"cp1251_lf.ini", 0},
        {"utf8_bom_crlf.ini", 1},
        {"utf8_crlf.ini", 1},
        {"utf8_crlf.ini", 2},
        {"cp1251_crlf.ini", 3},
    };
    for (const auto &[name, mode] : cases) {
        QList<Entry> entries = readAll(fixture(name), mode);
        // A file whose last line has its end yields one more, empty, line with the end flag.
        if (entries.size() == kFixtureEntries.size() + 1 && entries.last() == Entry{false, "", ""})
            entries.removeLast();
        EXPECT_EQ(entries, kFixtureEntries) << name << " in mode " << mode;
    }
}

TEST_F(IniFiles, TheInMemoryParserGivesWhatTheFileReaderGives) {
    const std::pair<const char *, qint32> cases[] = {
        {"utf8_bom_crlf.ini", 0},
        {"utf8_bom_lf.ini", 0},
        {"cp1251_crlf.ini", 0},
        {"utf8_crlf.ini", 2},
        {"cp1251_crlf.ini", 3},
    };
    for (const auto &[name, mode] : cases) {
        QList<Entry> parsed;
        // The parser takes the bytes without an open file or the shared line state, and must apply
        // the same mode rules as the line reader.
        for (const KeyValue &pair : ParseKeyValues(bytesOf(fixture(name)), mode))
            parsed.append({true, pair.key, pair.value});
        EXPECT_EQ(parsed, withKeysOnly(readAll(fixture(name), mode))) << name << " in mode " << mode;
    }
}

TEST_F(IniFiles, BytesFedInPiecesGiveWhatTheWholeBytesGive) {
    // A file read a piece at a time: wherever the pieces are cut (inside the byte-order mark, an
    // ASCII run, a UTF-8 sequence or a broken run, between the CR and the LF of a line end, or
    // right after a line end), the lines are those of the whole bytes.
    const QByteArray longValue = QByteArray(70000, 'v') + "\xD0\x96" + QByteArray(40, 'w');
    // The mark counts just at the very start: at the end of the ANSI case the same three bytes are
    // ordinary text, and in mode 3 they belong to the first key.
    const struct {
        const char *name;
        QByteArray bytes;
        qint32 mode;
    } cases[] = {
        {"ASCII runs and every line end",
         "\xEF\xBB\xBF;stamp\r\n\r\nTitle=" + QByteArray(100, 'x') + "\r\nb=1\rc=2\n\r\nd=3",
         0},
        {"sequences whole and broken",
         "\xEF\xBB\xBF"
         "k=\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80|\xC3\xA9\xA9|\xE2\x82|\x80|\xC0\x8A|\xED\xA0\x80|"
         "\xF0\x9F\r\nz= \xD0\x96 ",
         0},
        {"a sequence at the end", "\xEF\xBB\xBFk=\xC3", 0},
        {"ANSI without a mark", "\xC0\xC1=\xE0\xFF\r\n a = b \n;c=d\re=\xEF\xBB\xBF", 0},
        {"ANSI in mode 3, mark kept", "\xEF\xBB\xBFk=1\r\n\xC0=\xE0", 3},
        {"UTF-8 in mode 1", "\xEF\xBB\xBF\xD0\x96=\xC3\xA9\r\nx=y", 1},
        {"UTF-8 in mode 2 without mark", "\xD0\x96=\xC3\xA9\r\nx=y\r", 2},
        {"a long line", "\xEF\xBB\xBF;s\r\nlong=" + longValue + "\r\nb=2\r\n", 0},
        {"a long ANSI line", "long=" + longValue + "\r\nb=2", 0},
    };
    // cuts are ascending offsets into bytes. The second argument of feed is the number of bytes
    // still to come: 10 bytes cut at 3 and 6 are fed as 3 with 7 to come, 3 with 4 to come, then
    // the last 4.
    const auto fedInPieces = [](const QByteArray &bytes, qint32 mode, const std::vector<qsizetype> &cuts) {
        std::vector<KeyValue> pairs;
        KeyValueParser parser(mode, [&pairs](const QString &key, const QString &value) {
            pairs.push_back({key, value});
        });
        qsizetype from = 0;
        for (const qsizetype cut : cuts) {
            parser.feed(QByteArrayView(bytes).sliced(from, cut - from), bytes.size() - cut);
            from = cut;
        }
        parser.feed(QByteArrayView(bytes).sliced(from));
        // Hands over a last line that has no line end; until then the parser cannot know that the
        // line is complete.
        parser.finish();
        return pairs;
    };
    // Joins key and value into one string, so that two results can be compared and printed as
    // plain lists.
    const auto texts = [](const std::vector<KeyValue> &pairs) {
        QStringList list;
        for (const KeyValue &pair : pairs)
            list << pair.key + u'=' + pair.value;
        return list;
    };
    for (const auto &c : cases) {
        const QStringList whole = texts(ParseKeyValues(c.bytes, c.mode));
        // Without this, two empty results would agree and the case would test nothing.
        ASSERT_FALSE(whole.isEmpty()) << c.name;
        // Cut once at every place of a short file, near the non-ASCII letter of a long one; then
        // pieces of a few sizes all along.
        std::vector<std::vector<qsizetype>> cutSets;
        const qsizetype letter = c.bytes.indexOf("\xD0\x96");
        // The end offset is included, which makes the last piece empty; offset 0 does the same for
        // the first.
        for (qsizetype at = 0; at <= c.bytes.size(); ++at) {
            // Short inputs are cut at each offset. Long ones get seven cuts around the letter and
            // seven around 65536, as trying some 70000 places would take too long.
            if (c.bytes.size() < 1000 || std::abs(at - letter) < 4 || std::abs(at - 65536) < 4)
                cutSets.push_back({at});
        }
        // Size 1 splits each multi-byte sequence and each CR LF; the odd sizes make the cuts drift
        // across them.
        for (const qsizetype size : {1, 2, 3, 7, 4093}) {
            std::vector<qsizetype> cuts;
            for (qsizetype at = size; at < c.bytes.size(); at += size)
                cuts.push_back(at);
            cutSets.push_back(cuts);
        }
        for (const std::vector<qsizetype> &cuts : cutSets)
            ASSERT_EQ(texts(fedInPieces(c.bytes, c.mode, cuts)), whole)
                << c.name << ", first cut " << cuts.front();
    }
}

TEST_F(IniFiles, AFileReadInPiecesGivesTheLinesOfItsBytes) {
    // The file layer reads kReadPieceBytes at a time: a two-byte letter across the first cut, a
    // CR LF across the second, a long line over the third.
    constexpr qsizetype kPiece = FileLayer::kReadPieceBytes;
    QByteArray bytes = "\xEF\xBB\xBF;stamp\r\n\r\nFirst=";
    // The filling stops one byte short of the piece, so 0xD0 is the last byte of the first piece
    // and 0x96 the first of the second. The "b" stands in its own literal because it is a hex
    // digit and would be taken into the escape before it.
    bytes += QByteArray(kPiece - 1 - bytes.size(), 'a') + "\xD0\x96" + "b\r\nSecond=";
    // CR falls on offset 2 * kPiece - 1 and LF on 2 * kPiece. The long value then starts at 2 *
    // kPiece + 6 and runs for more than a piece, so it crosses the third cut.
    bytes += QByteArray(2 * kPiece - 1 - bytes.size(), 'c') + "\r\nLONG=" + QByteArray(kPiece + 10, 'd') +
             "\xC3\xA9";
    makeFile("Veltaro_Multi.ini", bytes);
    const QString file = path("Veltaro_Multi.ini");
    const QStringList inMemory = linesOf([&bytes](const KeyValueFile::KeyValueHandler &handle) {
        KeyValueFile::ForEachKeyValueIn(bytes, handle);
    });
    // The comment and the empty line are not handed over, which leaves First, Second and LONG.
    ASSERT_EQ(inMemory.size(), 3);
    EXPECT_TRUE(inMemory[0].endsWith(u"a\u0416b"));
    EXPECT_TRUE(inMemory[2].startsWith(u"long=ddd")) << "keys come lower-cased";
    // Starts as false, so the check below also fails if the call inside the lambda does not take
    // place.
    bool read = false;
    const QStringList fromFile = linesOf([&](const KeyValueFile::KeyValueHandler &handle) {
        read = KeyValueFile::ForEachKeyValueInFile(file, handle);
    });
    EXPECT_TRUE(read);
    EXPECT_EQ(fromFile, inMemory);
}

TEST_F(IniFiles, AFileThatCannotBeReadHandsOverNothing) {
    const QString tooLarge = path("large.ini");
    {
        QFile out(tooLarge);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // One byte above the limit is the smallest size that must be refused. Growing the file by
        // resize avoids writing that many bytes.
        ASSERT_TRUE(out.resize(FileLayer::kMaxReadBytes + 1));
    }
    for (const QString &file : {path("missing.ini"), m_dir.path(), tooLarge}) {
        // Returning false is not enough: a caller that has already taken some lines would be left
        // with half a file, so the handler must not run at all.
        int handed = 0;
        EXPECT_FALSE(KeyValueFile::ForEachKeyValueInFile(file, [&handed](const QString &, const QString &) {
            ++handed;
        })) << file.toStdString();
        EXPECT_EQ(handed, 0) << file.toStdString();
    }
}

TEST_F(IniFiles, ATenMegabyteLineCostsNoMoreThanItsBytes) {
    // The short lines on both sides show that the reader picks up correctly after the long one.
    QByteArray bytes = "Tongue=EN\r\nCaption=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\nComPort=3\r\n";
    makeFile("long.ini", bytes);
    // CPU time of this thread is measured instead of clock time, so other load on the machine does
    // not count.
    timespec start{}, end{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    const QList<Entry> entries = withKeysOnly(readAll(path("long.ini"), 0));
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].value.size(), 10 * 1024 * 1024);
    EXPECT_EQ(entries[2], (Entry{true, "ComPort", "3"}));
    // Byte by byte this took tens of seconds under the sanitizers; whole buffers take about one.
    EXPECT_LT(end.tv_sec - start.tv_sec, 5) << "seconds of CPU time";
}

TEST_F(IniFiles, LinesOfEveryLengthEndWhereTheirEndStands) {
    // A line end just inside or beyond the parser's search steps, each ending style, and a value
    // whose non-ASCII letter sits on either side of a 16-byte step.
    // Lines of 65531 and 65537 bytes sit on either side of where a line counts as long; the long
    // line comes first (with the byte-order mark) or after a comment line.
    for (const qsizetype length : {0, 15, 16, 17, 255, 256, 257, 32762, 32764, 70000}) {
        for (const char *end : {"\r\n", "\r", "\n"}) {
            for (const QByteArray &comment : {QByteArray(), ";c" + QByteArray(end)}) {
                // length % 17 varies the distance from the letter to the line end, so that the end
                // does not keep to one place within a 16-byte step.
                const QByteArray value = QByteArray(length, 'v') + "\xD0\x96" + QByteArray(length % 17, 'w');
                // The key has length + 1 letters, so it is not empty even for length 0. For 32762
                // and CR LF the line is 32763 + 1 + 32762 + 2 + 3 + 2 bytes less the line end,
                // which is 65531.
                const QByteArray bytes =
                    "\xEF\xBB\xBF" + comment + QByteArray(length + 1, 'k') + "=" + value + end + "b=2" + end;
                const std::vector<KeyValue> pairs = ParseKeyValues(bytes, 0);
                ASSERT_EQ(pairs.size(), 2u) << length << " " << QByteArray(end).toHex().constData();
                EXPECT_EQ(pairs[0].key, QString(length + 1, u'k'));
                EXPECT_EQ(pairs[0].value, QString::fromUtf8(value));
                // The short second line proves that the first one ended exactly at its line end.
                EXPECT_EQ(pairs[1].value, "2");
            }
        }
    }
}

TEST_F(IniFiles, ManyShortLinesCostNoMoreThanTheirBytes) {
    // Lines ended by LF alone or CR alone: the search for the other end byte must not run to the
    // end of the file once a line.
    for (const char *end : {"\n", "\r"}) {
        // The 50000 lines take about 389000 bytes. Scanning the rest of them once a line would
        // touch nearly ten thousand million bytes, which the time bound below would reveal.
        QByteArray bytes;
        for (int i = 0; i < 50000; ++i)
            bytes += "k=" + QByteArray::number(i) + end;
        timespec start{}, stop{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        const std::vector<KeyValue> pairs = ParseKeyValues(bytes, 0);
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stop);
        ASSERT_EQ(pairs.size(), 50000u);
        EXPECT_EQ(pairs.back().value, "49999");
        EXPECT_LT(stop.tv_sec - start.tv_sec, 5) << "seconds of CPU time";
    }
}

// This fixture ends without a line end, so the ninth read returns the last entry and sets the flag
// together. A loop that stops at the flag still has to use that line.
TEST_F(IniFiles, LastLineWithoutEndComesWithTheEndFlag) {
    qint32 handle = 0;
    ASSERT_GT(OpenRead(fixture("utf8_bom_cr.ini"), handle, 0), 0);
    QString lastKey;
    int calls = 0;
    while (!state().gIniEOF) {
        ReadKeyValue(handle);
        lastKey = state().gIniKey;
        ++calls;
    }
    EXPECT_EQ(calls, kFixtureEntries.size());
    EXPECT_EQ(lastKey, "Ёлка");
    EXPECT_EQ(CloseFile(handle), 0);
    EXPECT_TRUE(state().gIniEOF); // closing keeps the flag
    // The encoding flag, unlike the end flag, is cleared by the close.
    EXPECT_FALSE(state().gIniUTF8);
}

TEST_F(IniFiles, Utf8WithoutMarkReadsAsAnsiInModeZero) {
    const QList<Entry> entries = withKeysOnly(readAll(fixture("utf8_crlf.ini"), 0));
    ASSERT_FALSE(entries.isEmpty());
    // The expected text is the UTF-8 bytes decoded as ANSI. Seven Cyrillic letters of two bytes
    // each give 14 characters.
    EXPECT_EQ(entries[0].value, Ansi::decode(QString("Русский").toUtf8()));
    EXPECT_EQ(entries[0].value.size(), 14); // two ANSI characters per letter
}

TEST_F(IniFiles, ModeThreeKeepsTheMarkInTheFirstLine) {
    const QList<Entry> entries = readAll(fixture("utf8_bom_crlf.ini"), 3);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries[0].hasKey); // the comment is no comment behind the mark
    EXPECT_TRUE(entries[0].key.startsWith(QString::fromUtf8("п»ї;Veltaro")));
}

TEST_F(IniFiles, LinesSplitAtTheFirstEqualsSign) {
    // Leading equals signs are dropped first, so "==a=b" gives "a" and "b". In " =b" a space comes
    // first, so the sign splits the line and the key trims to nothing. Trimming takes spaces but
    // leaves tabs, and without quote sets the quotes stay.
    makeFile("edge.ini",
             "==a=b\r =b\ra\r;x=y\r\tkey\t= v\t\r  spaced  =  value  \r=\r\r"
             "k=\"quoted\"\rno=end");
    const QList<Entry> expected = {
        {true, "a", "b"},
        {false, "", "b"},
        {true, "a", ""},
        {false, ";x", "y"},
        {true, "\tkey\t", "v\t"},
        {true, "spaced", "value"},
        {false, "", ""},
        {false, "", ""},
        {true, "k", "\"quoted\""},
        {true, "no", "end"},
    };
    EXPECT_EQ(readAll(path("edge.ini"), 0), expected);
}

TEST_F(IniFiles, QuoteSetsUnquoteKeyAndValue) {
    makeFile("quoted.ini", "'key'=\"a \"b\" c\"\r");
    qint32 handle = 0;
    ASSERT_GT(OpenRead(path("quoted.ini"), handle, 0), 0);
    // The third argument lists the quotes to strip from the key, the fourth those for the value.
    // Just the outer pair goes, so the quotes around b remain.
    EXPECT_TRUE(ReadKeyValue(handle, u"'", u"\""));
    EXPECT_EQ(state().gIniKey, "key");
    EXPECT_EQ(state().gIniValue, "a \"b\" c");
    CloseFile(handle);
}

TEST_F(IniFiles, InvalidUtf8BecomesReplacementCharacters) {
    makeFile("broken.ini",
             "\xEF\xBB\xBF"
             "emoji=\xF0\x9F\x98\x80\r"
             "stray=a\x80z\r"
             "cut=\xD0\r");
    const QString fffd(QChar(0xFFFD));
    // The stray byte and the cut sequence become one replacement character each, and the text
    // around them survives. The empty last entry comes from the CR that ends the file.
    const QList<Entry> expected = {
        {true, "emoji", QString::fromUtf8("😀")},
        {true, "stray", "a" + fffd + "z"},
        {true, "cut", fffd},
        {false, "", ""},
    };
    EXPECT_EQ(readAll(path("broken.ini"), 0), expected);
}

TEST_F(IniFiles, EmptyFileGivesOneEmptyLineAndTheEndFlag) {
    makeFile("empty.ini", "");
    qint32 handle = 0;
    ASSERT_GT(OpenRead(path("empty.ini"), handle, 0), 0);
    // Opening does not look for the end; the first read finds it. A loop over the flag therefore
    // runs once even for an empty file.
    EXPECT_FALSE(state().gIniEOF);
    EXPECT_FALSE(ReadKeyValue(handle));
    EXPECT_EQ(state().gIniKey, "");
    EXPECT_EQ(state().gIniValue, "");
    EXPECT_TRUE(state().gIniEOF);
    CloseFile(handle);
}

TEST_F(IniFiles, OpenReadFailsForMissingFilesAndFolders) {
    // 77 marks the variable: a missing file leaves it alone, while a folder sets it to -1. Both
    // set the end flag, so a reading loop would not start.
    qint32 handle = 77;
    EXPECT_EQ(OpenRead(path("missing.ini"), handle, 0), -1);
    EXPECT_EQ(handle, 77);
    EXPECT_EQ(FileAPI::state().gLastError, 2);
    EXPECT_TRUE(state().gIniEOF);

    ASSERT_TRUE(QDir().mkdir(path("folder.ini")));
    EXPECT_EQ(OpenRead(path("folder.ini"), handle, 0), -1);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(FileAPI::state().gLastError, 5);
    EXPECT_TRUE(state().gIniEOF);
}

TEST_F(IniFiles, ReadLineWithOtherTerminators) {
    makeFile("lines.txt", "a\r\nb;c\rd");
    qint32 handle = 0;
    ASSERT_GT(OpenRead(path("lines.txt"), handle, 3), 0);
    ReadLine(handle, '\n');
    EXPECT_EQ(state().gIniValue, "a"); // CR dropped before an LF terminator
    ReadLine(handle, ';');
    EXPECT_EQ(state().gIniValue, "b");
    // No further ';' follows, so this read takes the rest of the file and sets the end flag.
    ReadLine(handle, ';');
    EXPECT_EQ(state().gIniValue, "c\rd"); // CR and LF stay in a line ended by another byte
    EXPECT_TRUE(state().gIniEOF);
    CloseFile(handle);
}

TEST_F(IniFiles, WritingGivesTheFixtureBytes) {
    QStringList lines;
    for (const Entry &e : kFixtureEntries)
        lines << (e.key.startsWith(';') && e.value.isEmpty() ? e.key : e.key + "=" + e.value);
    // Reading trims the spaces and gives a key without a sign an empty value, so the entries do
    // not tell how these two lines are spelled; they are set by hand.
    lines[2] = "Model = MV-0404 ";
    lines[6] = "NoValue";

    // Modes 0, 1 and 7 all write UTF-8 with a mark, mode 2 writes it without one, and mode 3
    // writes ANSI.
    const std::tuple<qint32, const char *> cases[] = {
        {1, "utf8_bom_crlf.ini"},
        {0, "utf8_bom_crlf.ini"},
        {7, "utf8_bom_crlf.ini"},
        {2, "utf8_crlf.ini"},
        {3, "cp1251_crlf.ini"},
    };
    for (const auto &[mode, name] : cases) {
        ASSERT_EQ(writeAll(path("out.ini"), mode, lines), 0);
        EXPECT_EQ(bytesOf(path("out.ini")), bytesOf(fixture(name))) << "mode " << mode;
    }
}

TEST_F(IniFiles, TextWrittenInUtf8ReadsBackUnchanged) {
    const QString pair = QString::fromUtf8("😀");
    // Half of a surrogate pair is not valid text by itself, but it must come back unchanged and
    // not as a replacement character.
    const QString loneHalf(QChar(0xD83D));
    const QStringList lines = {"emoji=" + pair, "half=a" + loneHalf + "b", "ansi=Ђ€‰"};
    for (qint32 mode : {0, 1}) {
        ASSERT_EQ(writeAll(path("round.ini"), mode, lines), 0);
        const QList<Entry> expected = {
            {true, "emoji", pair},
            {true, "half", "a" + loneHalf + "b"},
            {true, "ansi", "Ђ€‰"},
            {false, "", ""},
        };
        // Reading in mode 0 works here because both writing modes put the mark at the start.
        EXPECT_EQ(readAll(path("round.ini"), 0), expected) << "mode " << mode;
    }
    EXPECT_TRUE(bytesOf(path("round.ini")).contains("\xF0\x9F\x98\x80")); // one 4-byte sequence
}

TEST_F(IniFiles, AnsiWritingReplacesWhatTheCodePageLacks) {
    ASSERT_EQ(writeAll(path("ansi.ini"), 3, {QString::fromUtf8("a=Жé😀")}), 0);
    // The first letter has the ANSI byte 0xC6. The accented letter and the emoji become one
    // question mark each, although the emoji takes two UTF-16 units.
    EXPECT_EQ(bytesOf(path("ansi.ini")), QByteArray("a=\xC6??\r\n"));
}

TEST_F(IniFiles, FailedOpenWriteWritesNothing) {
    qint32 handle = 0;
    EXPECT_EQ(OpenWrite(path("missing/x.ini"), handle, 1), -1);
    EXPECT_EQ(FileAPI::state().gLastError, 3);
    // Writing to the failed handle reports an error and closing it gives 0, so a caller may run
    // through its usual steps after a failed open.
    EXPECT_NE(WriteLine(handle, u"key=value"), 0);
    EXPECT_EQ(CloseFile(handle), 0);
    EXPECT_FALSE(QFile::exists(path("missing/x.ini")));
}

TEST_F(IniFiles, WriteFailingPartWayLeavesTheOldFileByteIdentical) {
    const QByteArray old = bytesOf(fixture("utf8_bom_crlf.ini")).repeated(40); // ~10 KB
    makeFile("settings.ini", old);
    qint32 handle = 0;
    ASSERT_GT(OpenWrite(path("settings.ini"), handle, 1), 0);
    qint32 firstFailure = 0;
    {
        // The limit ends with this block, before the close. The error that CloseFile returns is
        // therefore the remembered one from WriteLine, not a new failure.
        FileSizeLimit limit(3000);
        // The 200 lines would take about 7800 bytes in UTF-8, well past the limit of 3000, so the
        // loop must meet the failure.
        for (int i = 0; i < 200 && firstFailure == 0; ++i)
            firstFailure = WriteLine(handle, QStringLiteral("Key%1=Значение номер %1").arg(i));
    }
    EXPECT_EQ(firstFailure, FileLayer::kErrorFileTooLarge);
    EXPECT_EQ(bytesOf(path("settings.ini")), old); // untouched while writing ...
    EXPECT_EQ(CloseFile(handle), FileLayer::kErrorFileTooLarge);
    EXPECT_EQ(FileAPI::state().gLastError, FileLayer::kErrorFileTooLarge);
    EXPECT_EQ(bytesOf(path("settings.ini")), old); // ... and after the failed close
    // Hidden files are listed too, so a leftover work file with a dot name would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

// New lines gather apart from the target, and a successful close puts them in its place. A reader
// that opens the file in between still gets the old content.
TEST_F(IniFiles, SuccessfulWriteReplacesTheOldFile) {
    makeFile("settings.ini", "old=1\r\n");
    qint32 handle = 0;
    ASSERT_GT(OpenWrite(path("settings.ini"), handle, 2), 0);
    EXPECT_EQ(WriteLine(handle, u"new=2"), 0);
    EXPECT_EQ(bytesOf(path("settings.ini")), "old=1\r\n"); // the old file until the close
    EXPECT_EQ(CloseFile(handle), 0);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(bytesOf(path("settings.ini")), "new=2\r\n");
}

TEST(IniStamp, StampLineNamesProgramVersionAndTime) {
    static constexpr VersionInfo::Program kProgram{"Veltaro Multiviewer", "Veltaro_Multi", "", 3, 0, 0, 5};
    const VersionInfo::Program &before = VersionInfo::current();
    VersionInfo::setCurrent(kProgram);
    // The times taken before and after enclose the one in the line, even when a second passes in
    // between. In this format text order is time order, so strings can be compared.
    const QString from = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    const QString line = modIniStamp::StampLine("user data");
    const QString to = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    // Restored before the checks, because a fatal one would return early and leave the test
    // program's data in place for later tests.
    VersionInfo::setCurrent(before);

    // The version shows the first and last numbers of the program data: 3 and 5 give "v3.5", and
    // the zeros between them do not appear.
    const QRegularExpression shape("^;Veltaro Multiviewer v3\\.5 user data  - created automatically at "
                                   "(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})$");
    const QRegularExpressionMatch match = shape.match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    EXPECT_GE(match.captured(1).toStdString(), from.toStdString());
    EXPECT_LE(match.captured(1).toStdString(), to.toStdString());
    EXPECT_EQ(modIniStamp::VersionText(),
              QString::fromUtf8(before.productName) + " v" + QString::number(before.major) + "." +
                  QString::number(before.build) + " ");
}

namespace {

// A file written while other files are opened, read and closed keeps its own encoding: a
// language template stays open while the forms it lists read their settings.
TEST_F(IniFiles, EachOpenFileKeepsItsEncodingWhileOthersOpenAndClose) {
    // gIniUTF8 is shared and changes with other opens and closes, so the encoding has to be kept
    // with the handle. Three files are open at once here to show that it is.
    qint32 written = 0;
    ASSERT_GT(OpenWrite(path("template.lng"), written, 0), 0);
    ASSERT_EQ(WriteLine(written, u"Caption=Окна"), 0);

    qint32 ansi = 0;
    ASSERT_GT(OpenRead(fixture("cp1251_crlf.ini"), ansi, 0), 0);
    qint32 utf8 = 0;
    ASSERT_GT(OpenRead(fixture("utf8_bom_cr.ini"), utf8, 0), 0);
    // The first read takes the stamp comment, the second the Language line.
    ReadKeyValue(utf8);
    ReadKeyValue(utf8); // the mark made this one UTF-8
    EXPECT_EQ(state().gIniValue, "Русский");
    ReadKeyValue(ansi);
    ReadKeyValue(ansi);
    EXPECT_EQ(state().gIniValue, "Русский"); // still read as ANSI
    EXPECT_EQ(CloseFile(ansi), 0);

    // An ANSI file has been opened, read and closed since the first line was written, yet this
    // line must still go out as UTF-8.
    ASSERT_EQ(WriteLine(written, u"Caption=Отмена"), 0);
    // The position belongs to the handle as well: the third line follows although another file was
    // read in between.
    ReadKeyValue(utf8);
    EXPECT_EQ(state().gIniKey, "Model");
    EXPECT_EQ(CloseFile(utf8), 0);
    ASSERT_EQ(CloseFile(written), 0);
    EXPECT_EQ(bytesOf(path("template.lng")),
              QByteArray("\xEF\xBB\xBF") + "Caption=Окна\r\nCaption=Отмена\r\n");
}

} // namespace
