// The matrix program started as main() starts it (MatrixProgram) with each of the table's bad files
// in place of config.ini or the language file it names.  The window shows on the fallback for a
// missing file within ordinary time, the entry is never changed (an English language file the
// program reads only gains the texts it lacks): a config.ini that cannot be read is told once at
// start and left as it is at the end, and the save at the end that cannot replace a config.ini it
// read is told in a message box naming the file.
#include "matrix/tests/matrix_test_support.h"

#include "platform/file_layer.h"
#include "testkit/bad_files.h"

namespace {

// CPU time of the start; byte by byte, a ten-megabyte line took about 50 s.
constexpr qint64 kOrdinaryMs = 10000;

class MatrixBadFiles : public MatrixProgramTest, public ::testing::WithParamInterface<BadFiles::Case> {
  protected:
    // Puts the bad file of this case at path in place of the good one there.
    QByteArray spoil(const QString &path) {
        return BadFiles::replace(GetParam().kind, path, fileBytes(path));
    }

    // Makes and starts the program as main() does, within ordinary CPU time.
    void startTimed() {
        make();
        const qint64 start = BadFiles::threadCpuMs();
        EXPECT_TRUE(program->start());
        EXPECT_LT(BadFiles::threadCpuMs() - start, kOrdinaryMs);
        EXPECT_TRUE(window().isVisible());
    }
};

} // namespace

TEST_P(MatrixBadFiles, ConfigIni) {
    // A first start leaves the English language file beside the program, as it ships.
    make();
    ASSERT_TRUE(program->start());
    endProgram();
    writeConfig("g_AppAutoConnectFlag=0\r\nLocalNetworkPort=4321\r\n");
    const QString path = userFile(QStringLiteral("config.ini"));
    const QByteArray before = spoil(path);
    startTimed();
    EXPECT_EQ(app->store.userData.LocalNetworkPort, GetParam().readable ? 4321 : 1901);
    EXPECT_EQ(BadFiles::fingerprint(path), before);
    // The file, its reason and that it stays as it is, in one box.
    const QString unread = "Read config file fail!\n" + path + ": ";
    const QString leftAsFound =
        "The program leaves this file as it is and will not save its settings over it.";
    const auto told = [&] { return boxesTellingOneFile(dialogs, unread, leftAsFound); };
    EXPECT_EQ(told(), GetParam().readable ? 0 : 1) << dialogTexts().join(" | ").toStdString();

    window().close(); // the end of the program writes config.ini
    const bool saved = GetParam().readable && GetParam().writable;
    const QString unsaved = "Save config file fail!\n" + path + ": ";
    EXPECT_EQ(boxesStartingWith(unsaved), GetParam().readable && !GetParam().writable ? 1 : 0)
        << dialogTexts().join(" | ").toStdString();
    if (saved) {
        EXPECT_TRUE(fileBytes(path).contains("LocalNetworkPort="));
    } else {
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
    EXPECT_EQ(told(), GetParam().readable ? 0 : 1);
}

TEST_P(MatrixBadFiles, LanguageFile) {
    const QString path = programFile(QStringLiteral("Language-English.ini"));
    QFile language(path);
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("[Matrix-Ctrl]\r\nString_AppNameMatrix=Custom Matrix\r\n");
    language.close();
    writeConfig("g_AppAutoConnectFlag=0\r\nCurrentLanguage=English\r\n");
    const QByteArray before = spoil(path);
    const QByteArray held = GetParam().readable ? fileBytes(path) : QByteArray();
    startTimed();
    // The file's title, else the built-in English.
    EXPECT_EQ(window().captionTitle(), GetParam().readable ? "Custom Matrix" : "Matrix Switcher");
    window().close();
    if (GetParam().readable && GetParam().writable) {
        // It gains the texts it lacks after all it held, and stays within what can be read.
        const QByteArray now = fileBytes(path);
        EXPECT_TRUE(now.startsWith(held));
        EXPECT_LE(now.size(), FileLayer::kMaxReadBytes);
    } else {
        EXPECT_EQ(BadFiles::fingerprint(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MatrixBadFiles, ::testing::ValuesIn(BadFiles::cases()), [](const auto &info) {
    return BadFiles::identifier(info.param);
});
