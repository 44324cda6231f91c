// The key=value files as the programs read them: the bytes kept in memory, the file read a piece at
// a time, and a file the program wrote itself; with the byte-order mark (UTF-8) and without it (the
// ANSI code page), with every line end.
#include "common/key_value_file.h"

#include "common/common_state.h"
#include "platform/ansi_codepage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The keyed lines of every fixture in tests/data/ini, keys lower-cased and trimmed as the reader
// hands them over; the stamp and the ";" comment are left out.
const QStringList kFixtureLines = {
    "language=Русский",
    "model=MV-0404",
    "caption=Выход 1\t(главный)",
    "empty=",
    "novalue=",
    "url=http://10.0.0.1/?a=b",
    "ёлка=«ёж» №5 — €",
};

QString fixture(const char *name) {
    return QStringLiteral(VELTARO_TEST_DATA "/ini/") + QLatin1String(name);
}

QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// How a program reads a file: the lines handed over as "key=value".
struct Reader {
    const char *name;
    std::function<bool(const QString &path, const KeyValueFile::KeyValueHandler &)> read;
};

const Reader kReaders[] = {
    {"the bytes in memory",
     [](const QString &path, const KeyValueFile::KeyValueHandler &handle) {
         KeyValueFile::ForEachKeyValueIn(bytesOf(path), handle);
         return true;
     }},
    {"the file", KeyValueFile::ForEachKeyValueInFile},
};

QStringList linesOf(const Reader &reader, const QString &path) {
    QStringList lines;
    EXPECT_TRUE(reader.read(path, [&lines](const QString &key, const QString &value) {
        lines << key + u'=' + value;
    })) << reader.name;
    return lines;
}

class KeyValueFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetCommonState(); }
    void TearDown() override { ResetCommonState(); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(KeyValueFileTest, EveryReaderReadsTheMarkAsUtf8AndNoMarkAsTheAnsiCodePage) {
    const char *sameText[] = {
        "utf8_bom_crlf.ini", "utf8_bom_cr.ini", "utf8_bom_lf.ini", "cp1251_crlf.ini", "cp1251_lf.ini"};
    for (const Reader &reader : kReaders) {
        SCOPED_TRACE(reader.name);
        for (const char *name : sameText)
            EXPECT_EQ(linesOf(reader, fixture(name)), kFixtureLines) << name;

        // UTF-8 without the mark is taken for ANSI text: two characters for each Cyrillic letter.
        const QStringList unmarked = linesOf(reader, fixture("utf8_crlf.ini"));
        ASSERT_EQ(unmarked.size(), kFixtureLines.size());
        EXPECT_EQ(unmarked[0], "language=" + Ansi::decode(QStringLiteral("Русский").toUtf8()));
        EXPECT_EQ(unmarked[1], "model=MV-0404");
    }
}

TEST_F(KeyValueFileTest, AFileTheProgramWroteReadsBackAsWritten) {
    const QString path = m_dir.filePath("Veltaro_Multi.ini");
    QStringList written;
    for (const QString &line : kFixtureLines)
        written << line.section(u'=', 0, 0).toUpper() + u'=' + line.section(u'=', 1);
    ASSERT_TRUE(KeyValueFile::WriteKeyValueFile(path, QStringLiteral("user data"), written));
    EXPECT_TRUE(bytesOf(path).startsWith("\xEF\xBB\xBF;")) << "the mark, then the stamp line";
    for (const Reader &reader : kReaders)
        EXPECT_EQ(linesOf(reader, path), kFixtureLines) << reader.name;

    // The same lines in the ANSI code page, without a mark, read the same.
    QByteArray ansi;
    for (const QString &line : written)
        ansi += Ansi::encode(line) + "\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ansi);
    file.close();
    for (const Reader &reader : kReaders)
        EXPECT_EQ(linesOf(reader, path), kFixtureLines) << reader.name;
}
