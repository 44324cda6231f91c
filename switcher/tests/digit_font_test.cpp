// The OSD digit font: the font text file (written byte for byte, compiled by g++ to the same array,
// read back with every line end), the glyph editors' cells and mouse, and the page's font buttons
// with their 0xBB frames.
#include "osd_page_fixture.h"
#include "switcher/files/digit_font_file.h"
#include "switcher/osd/glyph_editor.h"
#include "switcher/osd/osd_page_model.h"

#include "platform/file_layer.h"
#include "testkit/started_processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using M = OsdPageModel;

// The fixed seed gives the same 640 bytes on each run, since the standard defines the output of
// std::mt19937, so a failure can be repeated.
DigitFont RandomFont() {
    std::mt19937 random(31);
    DigitFont font{};
    for (DigitGlyph &glyph : font)
        for (std::uint8_t &byte : glyph)
            byte = std::uint8_t(random());
    return font;
}

TEST(DigitFontFile, TheBuiltInFontIsWrittenByteForByte) {
    const QByteArray file = DigitFontFile::Write(BuiltInDigitFont());
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size(), 1 + 20 + 1 + 1); // the last line break ends the file
    // Splitting at '\n' leaves the two carriage returns of the "\r\r\n" line end on each piece;
    // the loop stops before the last piece, which is empty.
    for (int i = 0; i < lines.size() - 1; ++i)
        EXPECT_TRUE(lines[i].endsWith("\r\r")) << i;
    EXPECT_EQ(lines[0], "BYTE init_font_data[20][32]={\r\r");
    QByteArray glyph0 = "\t{";
    // Twenty strings for 32 places: the other twelve are null pointers, for which the loop below
    // writes "00".
    const char *bytes[32] = {"00", "00", "00", "00", "00", "00", "00", "00", "00", "00",
                             "00", "00", "00", "00", "00", "01", "80", "03", "00", "01"};
    // An even byte is followed by "," and an odd one by ", ", with nothing after byte 31, so the
    // line starts "0x00,0x00, 0x00".
    for (int k = 0; k < 32; ++k)
        glyph0 += QByteArray("0x") + (bytes[k] ? bytes[k] : "00") + (k == 31 ? "" : k % 2 ? ", " : ",");
    EXPECT_EQ(lines[1], glyph0 + "}, //0-Normal\r\r");
    EXPECT_TRUE(lines[1].startsWith("\t{0x00,0x00, 0x00"));
    EXPECT_TRUE(lines[11].endsWith("0x00}, //0-Start\r\r"));
    EXPECT_TRUE(lines[20].endsWith("}, //9-Start\r\r"));
    EXPECT_EQ(lines[21], "};\r\r");
    EXPECT_TRUE(lines[22].isEmpty());
}

TEST(DigitFontFile, TheFileCompilesToTheSameArray) {
    SKIP_WHERE_NO_PROCESS_CAN_START();
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (compiler.isEmpty())
        GTEST_SKIP() << "no g++";
    QTemporaryDir folder;
    const DigitFont font = RandomFont();
    ASSERT_TRUE(FileLayer::writeWholeFile(folder.filePath("font.txt"), DigitFontFile::Write(font)));
    // font.txt uses BYTE without declaring it, so the typedef must come before the include. The
    // program prints the array in order, two lower-case hex digits a byte, which is the form
    // toHex() gives below.
    ASSERT_TRUE(FileLayer::writeWholeFile(folder.filePath("dump.cpp"),
                                          "#include <cstdio>\n"
                                          "typedef unsigned char BYTE;\n"
                                          "#include \"font.txt\"\n"
                                          "int main() {\n"
                                          "    for (auto &glyph : init_font_data)\n"
                                          "        for (BYTE b : glyph) std::printf(\"%02x\", b);\n"
                                          "}\n"));
    QProcess build;
    build.setWorkingDirectory(folder.path());
    build.start(compiler, {"-Wall", "-Werror", "-o", "dump", "dump.cpp"});
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
    QProcess run;
    run.start(folder.filePath("dump"), {});
    ASSERT_TRUE(run.waitForFinished(10000));
    QByteArray expected;
    for (const DigitGlyph &glyph : font)
        expected += QByteArray(reinterpret_cast<const char *>(glyph.data()), int(glyph.size())).toHex();
    EXPECT_EQ(run.readAllStandardOutput(), expected);
}

TEST(DigitFontFile, ReadingTakesWhatTheFileHolds) {
    const DigitFont font = RandomFont();
    const QByteArray file = DigitFontFile::Write(font);
    const QByteArray header = "BYTE init_font_data[20][32]={";
    QByteArray crLf = file, lf = file;
    crLf.replace("\r\r\n", "\r\n");
    lf.replace("\r\r\n", "\n");
    // The result must not depend on the line end: two carriage returns, one, none or three before
    // the line feed give the same font, and a UTF-8 byte order mark before the first line does no
    // harm.
    for (const QByteArray &variant :
         {file, crLf, lf, "\xEF\xBB\xBF" + crLf, QByteArray(file).replace("\r\r\n", "\r\r\r\n")}) {
        const std::optional<DigitFont> read = DigitFontFile::Read(variant);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, font);
    }

    // Glyph 5 holds three bytes (upper-case hex too); characters that are no hex digits count 0.
    DigitGlyph three{};
    three[0] = 0xAB, three[1] = 0x01, three[2] = 0xFF;
    // The first "\n" ends the header line and the next five leave empty lines for glyphs 0 to 4,
    // so the three bytes land in glyph 5. Glyph 6 has no full hex pair and becomes zeros; glyph 7
    // gets 0x12 although no comma follows it.
    const QByteArray partial = header + "\r\n\n\n\n\n\n\t{0xab,0x01, 0xFF}\n\t{0x0g, 0x, 0x}\n\t{ 0x120x}\n";
    std::optional<DigitFont> read = DigitFontFile::Read(partial);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(4), DigitGlyph{});
    EXPECT_EQ(read->at(5), three);
    EXPECT_EQ(read->at(6), DigitGlyph{});
    EXPECT_EQ(read->at(7)[0], 0x12);
    EXPECT_EQ(read->at(19), DigitGlyph{});

    read = DigitFontFile::Read(header + "\r\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, DigitFont{});
    EXPECT_FALSE(DigitFontFile::Read(QByteArray()));
    // The header must be the first line: a right one further down, after another declaration or an
    // empty line, is not looked for.
    EXPECT_FALSE(DigitFontFile::Read("BYTE font[20][32]={\r\n" + file));
    EXPECT_FALSE(DigitFontFile::Read("\n" + file));
}

TEST(GlyphEditor, CellsPackAndUnpackThroughTheGlyphBytes) {
    DigitGlyph bytes{};
    // The editor fills the zeroed array with built-in glyph 10 and keeps working on this same
    // array, which must therefore outlive it.
    GlyphEditor editor(10, bytes);
    EXPECT_EQ(editor.text(), "0-Start");
    EXPECT_EQ(editor.geometry(), QRect(5, 536, 129, 129));
    EXPECT_EQ(bytes, BuiltInDigitFont()[10]);
    // A row takes two bytes, and column c is bit c % 8 of byte 2 * row + c / 8: cell (8, 8) is bit
    // 0 of byte 17, cell (9, 9) bit 1 of byte 19.
    EXPECT_TRUE(editor.cell(8, 8));
    EXPECT_TRUE(editor.cell(9, 9));
    EXPECT_FALSE(editor.cell(9, 7));

    // A press on a set cell clears it; a drag clears every cell it passes.
    editor.Press(GlyphEditor::CellRect(8, 7).center());
    EXPECT_FALSE(editor.cell(8, 7));
    // The drag jumps from column 7 to column 9 with no event on column 8, so (8, 8) is cleared
    // only because the editor also covers the cells between the two points.
    editor.Drag(GlyphEditor::CellRect(8, 9).center());
    EXPECT_FALSE(editor.cell(8, 8));
    EXPECT_FALSE(editor.cell(8, 9));
    editor.Drag(QPoint(500, 500)); // outside: ignored
    editor.Release();
    editor.Drag(GlyphEditor::CellRect(0, 0).center()); // no button held
    EXPECT_FALSE(editor.cell(0, 0));
    EXPECT_EQ(bytes, BuiltInDigitFont()[10]); // the bytes follow only on request
    // GetGlyph packs the cells into the array: clearing (8, 7) takes 0x80 from byte 16, and
    // clearing (8, 8) and (8, 9) leaves byte 17 at 0x00. Row 9 was not touched, so byte 19 is
    // still 0x03.
    editor.GetGlyph();
    EXPECT_EQ(bytes[16], 0x00);
    EXPECT_EQ(bytes[17], 0x00);
    EXPECT_EQ(bytes[19], 0x03);

    // A press on a clear cell sets it and the drag sets.
    editor.Press(GlyphEditor::CellRect(15, 0).center());
    editor.Drag(GlyphEditor::CellRect(15, 15).center());
    editor.Release();
    editor.GetGlyph();
    EXPECT_EQ(bytes[30], 0xFF);
    EXPECT_EQ(bytes[31], 0xFF);
    // The array changes without the editor knowing; its cells follow when SetGlyph unpacks the
    // bytes.
    bytes.fill(0);
    editor.SetGlyph();
    EXPECT_FALSE(editor.cell(15, 15));
}

TEST(OsdFontButtons, ImportAndExportThroughTheFile) {
    OsdFileFixture f;
    M &page = f.make();
    // The press changes the editor's cell but not yet the glyph's bytes, so the export has to
    // collect the cells itself for the file to hold the edit.
    page.glyphEditor(3).Press(GlyphEditor::CellRect(0, 0).center());
    page.glyphEditor(3).Release();
    f.fileAnswers << f.path("font.txt");
    page.Command(M::FirstFontButton + 1); // export
    EXPECT_EQ(f.boxes, QStringList{"OSD operation success!|OSD operation success!"});
    DigitFont edited = BuiltInDigitFont();
    edited[3][0] = 0x01;
    QByteArray written;
    ASSERT_TRUE(FileLayer::readWholeFile(f.path("font.txt"), written));
    EXPECT_EQ(written, DigitFontFile::Write(edited));

    // Restoring drops the edit, so that the import below has something to bring back. It shows no
    // box: the two counted below belong to the export and the import.
    page.Command(M::FirstFontButton + 2); // restore
    EXPECT_EQ(page.digitFont, BuiltInDigitFont());
    f.fileAnswers << f.path("font.txt");
    page.Command(M::FirstFontButton); // import
    EXPECT_EQ(page.digitFont, edited);
    EXPECT_TRUE(page.glyphEditor(3).cell(0, 0));
    EXPECT_EQ(f.boxes.size(), 2);

    // A wrong first line: "file format error!", and no glyph changes.
    ASSERT_TRUE(FileLayer::writeWholeFile(f.path("bad.txt"), "BYTE font[20][32]={\r\n\t{0xff}\r\n"));
    f.fileAnswers << f.path("bad.txt");
    page.Command(M::FirstFontButton);
    EXPECT_EQ(f.warnings, QStringList{"error|file format error!"});
    EXPECT_EQ(page.digitFont, edited);
    // Only the first line: every glyph empty.
    ASSERT_TRUE(FileLayer::writeWholeFile(f.path("empty.txt"), "BYTE init_font_data[20][32]={\r\r\n"));
    f.fileAnswers << f.path("empty.txt");
    page.Command(M::FirstFontButton);
    EXPECT_EQ(page.digitFont, DigitFont{});
    EXPECT_FALSE(page.glyphEditor(3).cell(0, 0));
    EXPECT_EQ(f.boxes.size(), 3);
    // Cancelled and unreadable: nothing.
    page.Command(M::FirstFontButton);
    f.fileAnswers << f.path("missing.txt");
    page.Command(M::FirstFontButton);
    EXPECT_EQ(f.boxes.size(), 3);
    EXPECT_EQ(f.warnings.size(), 1);
    // Import, export and restore work on the page and the file; none of them has sent the device a
    // frame.
    EXPECT_TRUE(f.recorder.takeFrames().isEmpty());
}

TEST(OsdFontButtons, RestoreWithCtrlEmptiesThenFillsEveryGlyph) {
    OsdPageFixture f;
    M &page = f.make();
    f.controlHeld = true;
    page.Command(M::FirstFontButton + 2);
    EXPECT_EQ(page.digitFont, DigitFont{});
    EXPECT_FALSE(page.glyphEditor(0).cell(8, 8));
    page.Command(M::FirstFontButton + 2);
    DigitGlyph full;
    full.fill(0xFF);
    for (int g = 0; g < kDigitGlyphs; ++g)
        EXPECT_EQ(page.digitFont[g], full) << g;
    EXPECT_TRUE(page.glyphEditor(19).cell(0, 15));
    // After a read the next Ctrl click fills.
    page.Command(M::LastFontButton);
    page.Command(M::FirstFontButton + 2);
    EXPECT_EQ(page.digitFont[4], full);
    f.controlHeld = false;
    page.Command(M::FirstFontButton + 2);
    EXPECT_EQ(page.digitFont, BuiltInDigitFont());
}

TEST(OsdFontButtons, GlyphsGoToAndComeFromTheDevice) {
    OsdPageFixture f;
    M &page = f.make();
    page.Command(M::PortList, 1);
    // Drops whatever choosing the port has sent, so that the count below covers the glyph frames
    // alone.
    f.recorder.takeFrames();
    f.controlHeld = true;
    page.Command(M::FirstFontButton + 2); // empty glyphs first: "Write IC-All Ports" sends the built-in font

    page.Command(M::FirstFontButton + 4);
    QStringList frames = f.recorder.takeFrames();
    ASSERT_EQ(frames.size(), 20);
    for (int g = 0; g < 20; ++g) {
        const DigitGlyph glyph = BuiltInDigitFont()[g];
        const QByteArray bytes(reinterpret_cast<const char *>(glyph.data()), 32);
        // Glyph 10, for example, goes out as "BB FE 00 0A" and its 32 bytes; FE stands where a
        // frame to one port has the port's number.
        EXPECT_EQ(frames[g],
                  QStringLiteral("BB FE 00 %1 ").arg(g, 2, 16, QLatin1Char('0')).toUpper() +
                      QString::fromLatin1(bytes.toHex(' ').toUpper()));
    }

    // Sets bit 1 of byte 0 in a glyph emptied above, so frame 2 carries 02 and then zeros. This
    // shows that the port gets the page's own font and not the built-in one.
    page.glyphEditor(2).Press(GlyphEditor::CellRect(0, 1).center());
    page.Command(M::FirstFontButton + 3); // "Write Font Data" to the port
    frames = f.recorder.takeFrames();
    ASSERT_EQ(frames.size(), 20);
    EXPECT_TRUE(frames[2].startsWith("BB 01 00 02 02 00 00")) << frames[2].toStdString();

    page.Command(M::LastFontButton); // "Read Font Data"
    frames = f.recorder.takeFrames();
    ASSERT_EQ(frames.size(), 20);
    // A read request has 80 where a write has 00, then the glyph (0x13 is 19) and 32 zero bytes in
    // place of the data.
    EXPECT_EQ(frames[19], "BB 01 80 13" + QString(" 00").repeated(32));
    EXPECT_EQ(page.digitFont, DigitFont{});
    // The leading BB is passed separately, so the reply holds port 01, 80, glyph 7 and the 32
    // bytes from index 3 on. Index 3 + 2 * 4 = 11 is thus byte 8 of the glyph, and 0x10 is its bit
    // 4.
    QByteArray reply = QByteArray::fromHex("0180") + char(7) + QByteArray(32, '\0');
    reply[3 + 2 * 4] = char(0x10); // row 4, column 4
    EXPECT_TRUE(page.HandleOsdReply(0xBB, reply));
    EXPECT_TRUE(page.glyphEditor(7).cell(4, 4));
    EXPECT_EQ(page.glyphEditor(7).bytes()[8], 0x10);
}

TEST(GlyphEditor, TheEditorsDrawTheirCellsOnTheGrid) {
    OsdPageFixture f;
    M &page = f.make();
    page.glyphEditor(0).Press(GlyphEditor::CellRect(0, 0).center());
    page.glyphEditor(0).Drag(GlyphEditor::CellRect(15, 15).center());
    // Room for two rows of ten editors; the shift by -400 below moves glyph 10 from y 536 to y
    // 136.
    QImage picture(10 * GlyphEditor::kPitch, 2 * GlyphEditor::kPitch, QImage::Format_RGB32);
    picture.fill(Qt::lightGray);
    QPainter painter(&picture);
    for (int g = 0; g < kDigitGlyphs; ++g) {
        const QRect place = page.glyphEditor(g).geometry().translated(0, -400);
        painter.save();
        // PaintGlyphEditor draws from the painter's origin, so each editor needs its own shift,
        // and restore() keeps the shifts from adding up.
        painter.translate(place.topLeft());
        PaintGlyphEditor(painter, page.glyphEditor(g));
        painter.restore();
    }
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/osd_glyph_editors.png")));

    const auto at = [&](int g, int row, int column) {
        const QPoint origin = page.glyphEditor(g).geometry().translated(0, -400).topLeft();
        return picture.pixelColor(origin + GlyphEditor::CellRect(row, column).center());
    };
    EXPECT_EQ(at(1, 8, 8), kGlyphSetColour);
    EXPECT_EQ(at(1, 0, 0), QColor(Qt::white));
    EXPECT_EQ(at(0, 7, 7), kGlyphSetColour); // on the dragged diagonal
    EXPECT_EQ(at(0, 0, 15), QColor(Qt::white));
    // x 64 is the middle of the 129-pixel-wide editor, where the grid line is red; the line at x 8
    // is black.
    const QPoint editor1 = page.glyphEditor(1).geometry().translated(0, -400).topLeft();
    EXPECT_EQ(picture.pixelColor(editor1 + QPoint(64, 3)), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(editor1 + QPoint(8, 3)), QColor(Qt::black));
}

} // namespace
