/*
 * Checks how EDID text and EDID files are turned into each other, and how the file choosers mend
 * the path they are given. A view text becomes 256 bytes, goes to disk and comes back as the same
 * text, with short, empty and malformed input tried along the way. No user is needed: a
 * DialogAnswer takes over the file dialog runner, hands back a fixed path and keeps the requests
 * for the test to look at. It must exist before the call that asks for a path.
 */
#include "switcher/files/edid_file.h"

#include "switcher/files/language_keys.h"
#include "switcher/tests/test_support.h"
#include "switcher/toolkit/file_dialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Byte i is 255 - i, so each value occurs once and a lost or swapped byte shows.
QByteArray sampleEdid() {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(255 - i);
    return bytes;
}

// Answers the file dialogs of one test with a fixed path and records what was asked.
class DialogAnswer {
  public:
    // The runner holds this object's address, so the object must not be copied or moved while it
    // answers; the destructor takes the runner away before the address goes bad. An empty path
    // plays a cancelled dialog.
    explicit DialogAnswer(QString path) {
        setFileDialogRunner([this, path](const FileDialogRequest &request) {
            requests.push_back(request);
            return path;
        });
    }
    ~DialogAnswer() { setFileDialogRunner({}); }
    std::vector<FileDialogRequest> requests;
};

} // namespace

TEST(EdidFile, ViewTextIsSixteenLinesOfSixteenPairs) {
    const QString view = EdidFile::bytesToViewText(sampleEdid());
    const QStringList lines = view.split("\r\n");
    ASSERT_EQ(lines.size(), 16);
    // Sixteen pairs and the fifteen blanks between them: 32 + 15 = 47.
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), 47);
    EXPECT_TRUE(lines[0].startsWith("FF FE FD"));
    EXPECT_TRUE(lines[15].endsWith("02 01 00"));
    EXPECT_EQ(EdidFile::ParseEdidText(view), sampleEdid());
}

TEST(EdidFile, ParsingTakesEveryNonBlankAsADigit) {
    struct Case {
        QString text;
        QByteArray firstBytes;
    };
    // In the first text the blank and the line end drop out, leaving 0A, FF and a lone 1. In the
    // second, G counts as 0, so "G1" gives 0x01 and "zz" 0x00.
    const Case cases[] = {
        {"0a FF\r\n1", QByteArray("\x0a\xff", 2)},                    // a lone last digit makes no byte
        {"G1 zz", QByteArray("\x01\x00", 2)},                         // not hexadecimal: digit 0
        {QString::fromUtf16(u"\u0141\u0131"), QByteArray("\xa1", 1)}, // low bytes 0x41 'A', 0x31 '1'
        {"   ", QByteArray("\x00", 1)},                               // blanks only: all zeros
    };
    for (const Case &c : cases) {
        const QByteArray bytes = EdidFile::ParseEdidText(c.text);
        ASSERT_EQ(bytes.size(), 256);
        EXPECT_EQ(bytes.left(c.firstBytes.size()), c.firstBytes) << c.text.toStdString();
        EXPECT_EQ(bytes.mid(c.firstBytes.size()), QByteArray(256 - c.firstBytes.size(), '\0'));
    }
    // An empty text gives no bytes at all, unlike a text of blanks, which gives 256 zeros.
    EXPECT_TRUE(EdidFile::ParseEdidText(QString()).isEmpty());
    // Only the first 784 characters of the view count.
    const QString longView = QString(784, u'0') + "FF";
    EXPECT_EQ(EdidFile::ParseEdidText(longView), QByteArray(256, '\0'));
}

TEST(EdidFile, SaveWritesExactly256BytesThatLoadBack) {
    QTemporaryDir dir;
    const LanguageTable english(matrixLanguageDefinition());
    DialogAnswer answer(dir.filePath("monitor"));
    const QString view = EdidFile::bytesToViewText(sampleEdid());
    ASSERT_EQ(EdidFile::SaveEdidFile(english, view), EdidFile::Result::Ok);
    ASSERT_EQ(answer.requests.size(), 1u);
    EXPECT_FALSE(answer.requests[0].open);
    EXPECT_EQ(answer.requests[0].title, "Select EDID save location");
    EXPECT_EQ(answer.requests[0].filterText, "bin Files(*.bin)");

    // The temporary folder's path holds no dot, so ".bin" is appended.
    const QString saved = dir.filePath("monitor.bin");
    ASSERT_FALSE(QString(dir.path()).contains('.'));
    EXPECT_EQ(fileBytes(saved), sampleEdid());
    const EdidFile::LoadResult loaded = EdidFile::LoadEdidFile(saved);
    EXPECT_EQ(loaded.result, EdidFile::Result::Ok);
    EXPECT_EQ(loaded.viewText, view);
}

TEST(EdidFile, AnEmptyViewOpensNoDialogAndACancelWritesNothing) {
    const LanguageTable english(matrixLanguageDefinition());
    {
        DialogAnswer answer("/never/used");
        EXPECT_EQ(EdidFile::SaveEdidFile(english, QString()), EdidFile::Result::ContentEmpty);
        EXPECT_TRUE(answer.requests.empty());
        EXPECT_EQ(english.text(EdidFile::messageKey(EdidFile::Result::ContentEmpty)), "EDID contents empty");
    }
    // The braces matter: with round brackets this line would declare a function, and no runner
    // would be installed.
    DialogAnswer cancel{QString()};
    EXPECT_EQ(EdidFile::SaveEdidFile(english, "00"), EdidFile::Result::Cancelled);
    // Takes over from the runner of cancel, which is still alive at this point.
    DialogAnswer unwritable("/no/such/folder/edid.bin");
    EXPECT_EQ(EdidFile::SaveEdidFile(english, "00"), EdidFile::Result::SaveFailed);
    EXPECT_EQ(english.text(EdidFile::messageKey(EdidFile::Result::SaveFailed)), "EDID file save failed");
}

TEST(EdidFile, SavePathGetsBinOnlyWithoutAnyDot) {
    EXPECT_EQ(EdidFile::savePath("/edid/monitor"), "/edid/monitor.bin");
    // The dot is looked for in the whole path, so one in a folder's name is enough to keep ".bin"
    // off.
    EXPECT_EQ(EdidFile::savePath("/my.files/monitor"), "/my.files/monitor");
    EXPECT_EQ(EdidFile::savePath("/edid/monitor.dat"), "/edid/monitor.dat");
}

TEST(EdidFile, LoadingReadsWholeSixteenByteLinesOnly) {
    QTemporaryDir dir;
    struct Case {
        int size;
        EdidFile::Result result;
        int linesWithData;
    };
    // 300 bytes would fill 18 lines, but the view stops at 16; 10 bytes do not fill a single line,
    // which is TooShort.
    const Case cases[] = {
        {128, EdidFile::Result::Ok, 8},
        {10, EdidFile::Result::TooShort, 0},
        {300, EdidFile::Result::Ok, 16},
        {40, EdidFile::Result::Ok, 2}, // the last 8 bytes are not a whole line
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::number(c.size));
        writeFile(path, QByteArray(c.size, '\x5a'));
        const EdidFile::LoadResult loaded = EdidFile::LoadEdidFile(path);
        EXPECT_EQ(loaded.result, c.result) << c.size;
        // The view has 16 lines even for a file that is too short; lines without data do not start
        // with "5A".
        const QStringList lines = loaded.viewText.split("\r\n");
        ASSERT_EQ(lines.size(), 16) << c.size;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(lines[i].startsWith("5A"), i < c.linesWithData) << c.size << " line " << i;
    }
    EXPECT_EQ(EdidFile::LoadEdidFile(dir.filePath("missing")).result, EdidFile::Result::OpenFailed);
    // An empty path is what a cancelled dialog gives, so it is told apart from a file that cannot
    // be opened.
    EXPECT_EQ(EdidFile::LoadEdidFile(QString()).result, EdidFile::Result::Cancelled);
}

TEST(FileDialogs, ChoosersAskWithTheirTextsAndMendTheirPaths) {
    const LanguageTable english(matrixLanguageDefinition());
    struct Case {
        const char *answer;
        std::function<QString()> choose;
        const char *expectedPath;
        const char *expectedTitle;
    };
    // The check for the extension minds case, so "setup.OSD" still gets ".osd" when saving, while
    // opening leaves "/x/in.txt" as it is. The hex chooser appends nothing and turns
    // "/x/firmware.hex" into an empty path. A cancelled dialog stays empty and gets no extension.
    // A null title is not compared.
    const Case cases[] = {
        {"/x/setup",
         [&] { return ChooseOsdConfigFile(english, false); },
         "/x/setup.osd",
         "Select OSD Config save location"},
        {"/x/setup.OSD", [&] { return ChooseOsdConfigFile(english, false); }, "/x/setup.OSD.osd", nullptr},
        {"/x/setup.osd", [&] { return ChooseOsdConfigFile(english, false); }, "/x/setup.osd", nullptr},
        {"/x/in.txt",
         [&] { return ChooseOsdConfigFile(english, true); },
         "/x/in.txt",
         "Select OSD Config file to open"},
        {"/x/font",
         [&] { return ChooseFlashDataFile(english, false); },
         "/x/font.txt",
         "Select flash data save location"},
        {"/x/firmware.hex", [] { return ChooseHexFile(true); }, "", "Select Hex file to open"},
        {"/x/firmware.bin", [] { return ChooseHexFile(true); }, "/x/firmware.bin", nullptr},
        {"/x/edid", [&] { return ChooseEdidFile(english, true); }, "/x/edid", "Select EDID bin file to open"},
        {"", [&] { return ChooseOsdConfigFile(english, false); }, "", nullptr},
    };
    for (const Case &c : cases) {
        DialogAnswer answer(QString::fromUtf8(c.answer));
        EXPECT_EQ(c.choose(), c.expectedPath) << c.answer;
        ASSERT_EQ(answer.requests.size(), 1u);
        if (c.expectedTitle != nullptr) {
            EXPECT_EQ(answer.requests[0].title, c.expectedTitle);
        }
    }
    EXPECT_FALSE(pathEndsIn(".osd", ".osd")); // needs a name before the extension
}
