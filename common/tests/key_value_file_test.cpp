#include "common/key_value_file.h"

#include "common/common_state.h"
#include "platform/file_layer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList linesOf(const std::function<void(const KeyValueFile::KeyValueHandler&)>& read)
{
    QStringList lines;
    read([&lines](const QString& key, const QString& value) { lines << key + u'=' + value; });
    return lines;
}

class KeyValueFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCommonState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { ResetCommonState(); }

    QString path(const QString& name) const { return m_dir.path() + '/' + name; }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(KeyValueFiles, AFileReadInPiecesGivesTheLinesOfItsBytes)
{
    // The file layer reads kReadPieceBytes at a time: a two-byte letter across the first cut, a
    // CR LF across the second, a long line over the third.
    constexpr qsizetype kPiece = FileLayer::kReadPieceBytes;
    QByteArray bytes = "\xEF\xBB\xBF;stamp\r\n\r\nFirst=";
    bytes += QByteArray(kPiece - 1 - bytes.size(), 'a') + "\xD0\x96" + "b\r\nSecond=";
    bytes += QByteArray(2 * kPiece - 1 - bytes.size(), 'c') + "\r\nLONG=" + QByteArray(kPiece + 10, 'd') + "\xC3\xA9";
    const QString file = path("Veltaro_Multi.ini");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    const QStringList inMemory =
        linesOf([&bytes](const KeyValueFile::KeyValueHandler& handle) { KeyValueFile::ForEachKeyValueIn(bytes, handle); });
    ASSERT_EQ(inMemory.size(), 3);
    EXPECT_TRUE(inMemory[0].endsWith(u"a\u0416b"));
    EXPECT_TRUE(inMemory[2].startsWith(u"long=ddd")) << "keys come lower-cased";
    bool read = false;
    const QStringList fromFile = linesOf(
        [&](const KeyValueFile::KeyValueHandler& handle) { read = KeyValueFile::ForEachKeyValueInFile(file, handle); });
    EXPECT_TRUE(read);
    EXPECT_EQ(fromFile, inMemory);
}

TEST_F(KeyValueFiles, AFileThatCannotBeReadHandsOverNothing)
{
    const QString tooLarge = path("large.ini");
    {
        QFile out(tooLarge);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.resize(FileLayer::kMaxReadBytes + 1));
    }
    for (const QString& file : {path("missing.ini"), m_dir.path(), tooLarge}) {
        int handed = 0;
        EXPECT_FALSE(KeyValueFile::ForEachKeyValueInFile(file, [&handed](const QString&, const QString&) { ++handed; }))
            << file.toStdString();
        EXPECT_EQ(handed, 0) << file.toStdString();
    }
}
