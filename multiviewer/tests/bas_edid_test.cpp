/*
 * Checks how basEDID loads, decodes, dumps and saves an EDID image. Small builders put 18-byte
 * blocks together into 128-byte base blocks; tests either write these to a temporary folder for
 * ReadFile or copy them straight into the image in state(). Parse and its helpers read that image
 * and leave their results in the same state, so the fixture resets it around each test and several
 * loops reset it for each case. As a second opinion, edid-decode runs on the same file and its
 * text report is compared with the decoded fields; for that the image must already hold that
 * file's bytes.
 */
#include "multiviewer/bas_edid.h"

#include "common/common_state.h"
#include "common/file_api.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <sys/resource.h>
#include <unistd.h>

using namespace basEDID;

// Failure messages show texts as text.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// --- EDID images built byte by byte -----------------------------------------------------------

struct Timing {
    // Must fit 16 bits, and the four sizes below 12 bits each, because timingBlock does not check
    // them: a larger size would spill into the neighbouring nibble.
    qint32 clock; // 10 kHz
    qint32 hActive;
    qint32 hBlank;
    qint32 vActive;
    qint32 vBlank;
};

// An 18-byte detailed timing descriptor: progressive, digital separate sync, H front porch 8 and
// sync 32, V front porch 3 and sync 5, image 1600 x 900 mm, no borders.
QByteArray timingBlock(const Timing &t) {
    // The sizes are split into a low byte each and a shared byte for the two high nibbles. For
    // 1080p60 the clock 14850 is 0x3A02, stored as 02 3A; 1920 is 0x780 and 280 is 0x118, giving
    // 80, 18 and the shared byte 0x71.
    QByteArray b(18, '\0');
    b[0] = char(t.clock & 0xFF);
    b[1] = char(t.clock >> 8);
    b[2] = char(t.hActive & 0xFF);
    b[3] = char(t.hBlank & 0xFF);
    b[4] = char(((t.hActive >> 8) << 4) | (t.hBlank >> 8));
    b[5] = char(t.vActive & 0xFF);
    b[6] = char(t.vBlank & 0xFF);
    b[7] = char(((t.vActive >> 8) << 4) | (t.vBlank >> 8));
    b[8] = 8;
    b[9] = 32;
    b[10] = char((3 << 4) | 5);
    // The image size is split the same way: 1600 is 0x640 and 900 is 0x384, so the low bytes are
    // 40 and 84 and the shared byte is 0x63.
    b[12] = char(0x40);
    b[13] = char(0x84);
    b[14] = char(0x63);
    b[17] = char(0x1E);
    return b;
}

// A display descriptor: bytes 0..2 zero, the tag, a zero, 13 bytes of payload.
QByteArray descriptorBlock(quint8 tag, const QByteArray &payload) {
    // Five leading bytes and a payload padded or cut to 13 make exactly 18, whatever length the
    // caller passes.
    QByteArray b(5, '\0');
    b[3] = char(tag);
    return b + payload.leftJustified(13, '\0', true);
}

// A monitor-name descriptor as displays write it: the text, LF, then blanks.
QByteArray nameBlock(const QByteArray &text) {
    // A 13-character name fills the payload, so the cut drops its LF; shorter names keep it.
    return descriptorBlock(0xFC, (text + '\n').leftJustified(13, ' ', true));
}

// Fills an unused block. Its first two bytes are zero, so placed at byte 54 it also reads as a
// timing with pixel clock 0, which the clockZero image relies on.
QByteArray dummyBlock() {
    return descriptorBlock(0x10, {});
}

// Sets the last byte so that all bytes of the block add up to 0 modulo 256. The old last byte is
// left out of the sum; a sum of 0xF0 gives 0x10, and a sum of 0 gives 0x100, which the cast turns
// into 0. The block must not be empty.
void setChecksum(QByteArray &block) {
    quint8 sum = 0;
    for (qsizetype i = 0; i + 1 < block.size(); ++i)
        sum = quint8(sum + quint8(block[i]));
    block[block.size() - 1] = char(quint8(0x100 - sum));
}

// A base block of a digital display "VLT" 60 x 34 cm with the four 18-byte blocks from byte 54.
QByteArray
baseBlock(quint8 revision, quint8 features, const QList<QByteArray> &blocks, quint8 extensions = 0) {
    // These 18 bytes put the structure version at byte 18 and the revision at 19. The feature byte
    // then lands at 24 and the first block at 54, offsets that the tests use directly, so no piece
    // may change its length.
    QByteArray b = QByteArray::fromHex("00FFFFFFFFFFFF00 5994 0100 01000000 01 1E");
    b += char(1);
    b += char(revision);
    b += QByteArray::fromHex("80 3C 22 78");
    b += char(features);
    b += QByteArray(10, '\0');                                     // chromaticity
    b += QByteArray(3, '\0');                                      // established timings
    b += QByteArray::fromHex("0101010101010101 0101010101010101"); // no standard timings
    // Exactly four blocks of 18 bytes are needed: they fill bytes 54 to 125 and leave 126 for the
    // extension count and 127 for the checksum.
    for (const QByteArray &block : blocks)
        b += block;
    b += char(extensions);
    // Holds the place of the checksum; setChecksum overwrites it and must therefore run last.
    b += char(0);
    setChecksum(b);
    return b;
}

// An empty CTA-861 extension block (revision 3, no data blocks).
QByteArray ctaExtension() {
    QByteArray b = QByteArray::fromHex("02030400").leftJustified(128, '\0');
    setChecksum(b);
    return b;
}

// 148.5 MHz over 2200 x 1125 pixels, blanking included, is exactly 60 Hz.
const Timing k1080p60{14850, 1920, 280, 1080, 45};

// --- What edid-decode reports ---------------------------------------------------------------

struct DecodeReport {
    // The value -1 means that the report did not give the field; a version left at -1 makes the
    // comparison expect Parse to refuse the image.
    qint32 version = -1;
    qint32 revision = -1;
    bool preferred = false;     // bit 1 of the feature byte, as edid-decode words it
    bool firstIsTiming = false; // the block at byte 54 is "DTD 1"
    qint32 hActive = -1;
    qint32 vActive = -1;
    double refresh = -1; // Hz
    double clockMHz = -1;
    qint32 hBlank = -1; // front porch + sync + back porch
    qint32 vBlank = -1;
    QStringList names; // "Display Product Name" of the base block, in order
};

// The base block's section of edid-decode's report, up to its checksum line.
QString baseBlockReport(const QString &file) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
    if (program.isEmpty()) {
        // A missing program fails the test instead of skipping it, so the comparison cannot
        // silently drop out.
        ADD_FAILURE() << "edid-decode is missing (scripts/setup installs it)";
        return {};
    }
    QProcess process;
    process.start(program, {file});
    // Also false when the program could not be started, not only after the ten seconds.
    if (!process.waitForFinished(10000)) {
        ADD_FAILURE() << "edid-decode did not finish";
        return {};
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const qsizetype start = out.indexOf(QLatin1String("Block 0, Base EDID:"));
    if (start < 0)
        return {};
    // The cut keeps timings and names of extension blocks out of the searches that follow. Without
    // a checksum line the length -1 takes the rest of the report.
    const qsizetype end = out.indexOf(QLatin1String("\nChecksum:"), start);
    return out.mid(start, end < 0 ? -1 : end - start);
}

// No pattern options are set, so a dot does not cross a line end; the lazy gap in the DTD pattern
// therefore stays on the line of DTD 1.
QRegularExpressionMatch firstMatch(const QString &text, const char *pattern) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(text);
}

// Fills the timing fields of r, or reports a failure and leaves them at -1 when one of the three
// patterns is not found. Called only when DTD 1 stands first in the list of descriptors.
void readFirstTiming(const QString &section, DecodeReport &r) {
    const auto dtd = firstMatch(section, R"(DTD 1:\s+(\d+)x(\d+)\s+([\d.]+) Hz.*?([\d.]+) MHz)");
    const auto h = firstMatch(section, R"(Hfront\s+(\d+)\s+Hsync\s+(\d+)\s+Hback\s+(-?\d+))");
    const auto v = firstMatch(section, R"(Vfront\s+(\d+)\s+Vsync\s+(\d+)\s+Vback\s+(-?\d+))");
    if (!dtd.hasMatch() || !h.hasMatch() || !v.hasMatch()) {
        ADD_FAILURE() << "no DTD 1 in the report:\n" << section.toStdString();
        return;
    }
    r.hActive = dtd.captured(1).toInt();
    r.vActive = dtd.captured(2).toInt();
    r.refresh = dtd.captured(3).toDouble();
    r.clockMHz = dtd.captured(4).toDouble();
    // The report splits the blanking into three parts, while the parser keeps one number. For
    // 1080p60 they are 8 + 32 + 240 = 280. The back porch may be negative, which the pattern
    // allows, and the sum still gives the blanking.
    r.hBlank = h.captured(1).toInt() + h.captured(2).toInt() + h.captured(3).toInt();
    r.vBlank = v.captured(1).toInt() + v.captured(2).toInt() + v.captured(3).toInt();
}

DecodeReport runEdidDecode(const QString &file) {
    DecodeReport r;
    const QString section = baseBlockReport(file);
    const auto version = firstMatch(section, R"(EDID Structure Version & Revision: (\d+)\.(\d+))");
    if (!version.hasMatch())
        return r;
    r.version = version.captured(1).toInt();
    r.revision = version.captured(2).toInt();
    // The wording differs between EDID revisions, so either sentence counts as the preferred bit.
    r.preferred = section.contains(QLatin1String("First detailed timing is the preferred timing")) ||
                  section.contains(QLatin1String("First detailed timing includes the native"));
    // Takes the first line under the heading. Looking for "DTD 1:" anywhere would also accept a
    // timing that stands in a later block.
    const auto first = firstMatch(section, R"(Detailed Timing Descriptors:\n\s+(\S.*)\n)");
    r.firstIsTiming = first.hasMatch() && first.captured(1).startsWith(QLatin1String("DTD 1:"));
    if (r.firstIsTiming)
        readFirstTiming(section, r);
    auto names = QRegularExpression(QStringLiteral(R"(Display Product Name: '(.*)')")).globalMatch(section);
    while (names.hasNext())
        r.names.append(names.next().captured(1));
    return r;
}

// Decodes the file's bytes (already in the image) and compares every field the parser decodes
// with edid-decode's report on the same file.
void expectAgreesWithEdidDecode(const QString &file) {
    const DecodeReport r = runEdidDecode(file);
    const State &s = state();
    // The rule expected of Parse: structure version 1, and if the first timing is marked as
    // preferred, byte 54 must really hold a timing.
    const bool recognisedThere = r.version == 1 && (!r.preferred || r.firstIsTiming);
    ASSERT_EQ(Parse() == kParseRecognised, recognisedThere) << "edid-decode version " << r.version;
    if (!recognisedThere)
        return;
    EXPECT_EQ(s.gEDIDRevision, r.revision);
    EXPECT_EQ(!s.gEDIDNativeMode.isEmpty(), r.preferred);
    // Parse leaves the name empty when there is no preferred timing, even if the image has a name
    // descriptor, so names are compared only here. Of several names the last one counts.
    if (r.preferred) {
        EXPECT_EQ(s.gEDIDMonitorName, r.names.isEmpty() ? QString() : r.names.last());
    }
    if (!r.firstIsTiming)
        return;
    // Decodes the first timing explicitly, so that its fields can be compared for images without a
    // preferred timing too.
    ParseDetailedTiming(54);
    EXPECT_EQ(s.gEDIDHActive, r.hActive);
    EXPECT_EQ(s.gEDIDVActive, r.vActive);
    EXPECT_EQ(s.gEDIDHBlank, r.hBlank);
    EXPECT_EQ(s.gEDIDVBlank, r.vBlank);
    // Converts MHz to the 10 kHz units of the descriptor: 148.5 becomes 14850. Rounding absorbs
    // the inexact floating-point product.
    EXPECT_EQ(s.gEDIDPixelClock, qRound(r.clockMHz * 100));
    EXPECT_EQ(s.gEDIDRefresh, qint32(std::nearbyint(r.refresh))) << r.refresh << " Hz";
}

// --- Limits that make file operations fail part-way -------------------------------------------

// Allows no more open files than are open now, so that the next open fails with EMFILE.
class OpenFileLimit {
  public:
    OpenFileLimit() {
        getrlimit(RLIMIT_NOFILE, &m_old);
        // open() returns the lowest free descriptor, so every number below it is taken. The limit
        // is one above the highest number allowed: with 5 free, a limit of 5 permits only 0 to 4.
        // Files already open keep working.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        rlimit lowered = m_old;
        lowered.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    // Only the soft limit was lowered, so the process may raise it again without privileges.
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &m_old); }

  private:
    rlimit m_old{};
};

// Lowers the file size limit of this process so that writes fail part-way with EFBIG.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write passes the limit; ignored, the
        // write returns EFBIG instead.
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

// --- Fixture ----------------------------------------------------------------------------------

class BasEdidTest : public ::testing::Test {
  protected:
    // The module's state is global and outlives a test, so it is cleared before and after each
    // one. The fatal check keeps a test body from running without its temporary folder.
    void SetUp() override {
        ResetState();
        ResetCommonState();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        ResetState();
        ResetCommonState();
    }

    QString path(const QString &name) const { return m_dir.path() + '/' + name; }

    // Uses EXPECT because the ASSERT macros need a function that returns void. The file is flushed
    // and closed when the object goes out of scope, before the caller uses the path.
    QString makeFile(const QString &name, const QByteArray &bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path(name);
    }

    QByteArray readAll(const QString &file) const {
        QFile f(file);
        // The marker text keeps a file that cannot be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Returns a deep copy, so an image taken before a call can be compared with the state after
    // it.
    static QByteArray image() {
        const auto &data = state().gEDIDData;
        return QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    }

    // Zeroes the image first, so a 128-byte block leaves the second half empty and an empty array
    // gives an all-zero image. Bytes beyond kImageSize are dropped.
    static void setImage(const QByteArray &bytes) {
        auto &data = state().gEDIDData;
        data.fill(0);
        std::copy_n(bytes.cbegin(), std::min<qsizetype>(bytes.size(), kImageSize), data.begin());
    }

    // Replaces only the bytes of the block. Nothing is clamped: offset plus block size must stay
    // within the image.
    static void putBlock(qint32 offset, const QByteArray &block) {
        std::copy(block.cbegin(), block.cend(), state().gEDIDData.begin() + offset);
    }

    QTemporaryDir m_dir;
};

struct ImageCase {
    const char *label;
    QByteArray bytes;
    qint32 parse;
    QString nativeMode;
    QString monitorName;
};

// Changes a copy and leaves the checksum as it was. The case with byte 24 changed is still
// expected to be recognised, so these tests rely on Parse not refusing a wrong checksum.
QByteArray withByte(QByteArray bytes, qsizetype index, char value) {
    bytes[index] = value;
    return bytes;
}

// Features 0x0A: RGB colour, first detailed timing preferred.  Blocks 2 to 4 follow the timing.
QByteArray edid13(const Timing &timing, const QByteArray &block4, quint8 extensions = 0) {
    return baseBlock(3, 0x0A, {timingBlock(timing), dummyBlock(), dummyBlock(), block4}, extensions);
}

// Bit 1 of the feature byte decides whether a native mode is expected: 0x0A and 0xA6 have it, 0x08
// and 0x04 do not. The mode's refresh is the clock over the totals, rounded: 25.17 MHz / (800 x
// 525) is 59.93, shown as 60, and the largest fields give 9.77, shown as 10.
QList<ImageCase> generatedImages() {
    const QByteArray plain = edid13(k1080p60, nameBlock("VELTARO MV"));
    const Timing uhd60{59400, 3840, 560, 2160, 90};
    const QByteArray uhd =
        baseBlock(4, 0xA6, {timingBlock(uhd60), nameBlock("FIRST"), dummyBlock(), nameBlock("SECOND")});
    const QByteArray noPreferred14 =
        baseBlock(4, 0x04, {timingBlock(k1080p60), dummyBlock(), dummyBlock(), nameBlock("NAME")});
    // The feature byte promises a preferred timing, but byte 54 holds a dummy descriptor, so Parse
    // must refuse the image.
    const QByteArray clockZero =
        baseBlock(3, 0x0A, {dummyBlock(), dummyBlock(), dummyBlock(), nameBlock("NAME")});
    return {
        {"1080p60, EDID 1.3, name in block 4", plain, kParseRecognised, "1920x1080/60", "VELTARO MV"},
        {"2160p60, EDID 1.4, names in blocks 2 and 4", uhd, kParseRecognised, "3840x2160/60", "SECOND"},
        {"720p50 with a CTA extension, 13-character name",
         edid13({7425, 1280, 700, 720, 30}, nameBlock("ABCDEFGHIJKLM"), 1) + ctaExtension(),
         kParseRecognised,
         "1280x720/50",
         "ABCDEFGHIJKLM"},
        {"640x480 at 59.93 Hz",
         edid13({2517, 640, 160, 480, 45}, dummyBlock()),
         kParseRecognised,
         "640x480/60",
         ""},
        {"every timing field at its largest",
         edid13({65535, 4095, 4095, 4095, 4095}, dummyBlock()),
         kParseRecognised,
         "4095x4095/10",
         ""},
        {"EDID 1.3 without a preferred timing", withByte(plain, 24, 0x08), kParseRecognised, "", ""},
        {"EDID 1.4 without a preferred timing", noPreferred14, kParseRecognised, "", ""},
        {"preferred timing with pixel clock 0", clockZero, kParseNotRecognised, "", ""},
        {"structure version 2", withByte(plain, 18, 2), kParseNotRecognised, "", ""},
        {"broken header", withByte(plain, 7, char(0xFF)), kParseNotRecognised, "", ""},
    };
}

} // namespace

// --- Decode -----------------------------------------------------------------------------------

TEST_F(BasEdidTest, GeneratedImagesDecodeAsEdidDecodeReportsThem) {
    for (const ImageCase &c : generatedImages()) {
        SCOPED_TRACE(c.label);
        ResetState();
        const QString file = makeFile(QStringLiteral("image.bin"), c.bytes);
        // Only the case with an extension has 256 bytes; the 128-byte ones are accepted as short
        // reads.
        ASSERT_EQ(ReadFile(file), c.bytes.size() == kImageSize ? kReadFull : kReadShort);
        EXPECT_EQ(Parse(), c.parse);
        if (c.parse == kParseRecognised) {
            EXPECT_EQ(state().gEDIDNativeMode, c.nativeMode);
            EXPECT_EQ(state().gEDIDMonitorName, c.monitorName);
        }
        // Runs for refused images as well, so that both decoders must agree on the refusal.
        expectAgreesWithEdidDecode(file);
    }
}

TEST_F(BasEdidTest, RealDisplaysDecodeAsEdidDecodeReportsThem) {
    struct RealCase {
        const char *file;
        qint32 read;
        qint32 revision;
        const char *nativeMode;
        const char *monitorName;
    };
    // The expected texts are written out here as well as compared with edid-decode, which pins the
    // exact format of the native mode.
    const RealCase cases[] = {
        {"DELL-U2713H.bin", kReadFull, 4, "2560x1440/60", "DELL U2713H"},
        {"LG-L225W-External.bin", kReadShort, 3, "1680x1050/60", "L225W"},
        {"Lenovo-T61-Internal.bin", kReadShort, 3, "1680x1050/60", ""},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QStringLiteral(VELTARO_TEST_DATA "/edid/") + QString::fromLatin1(c.file);
        ASSERT_EQ(ReadFile(file), c.read);
        ASSERT_EQ(Parse(), kParseRecognised);
        EXPECT_EQ(state().gEDIDRevision, c.revision);
        EXPECT_EQ(state().gEDIDNativeMode, QString::fromLatin1(c.nativeMode));
        EXPECT_EQ(state().gEDIDMonitorName, QString::fromLatin1(c.monitorName));
        expectAgreesWithEdidDecode(file);
    }
}

TEST_F(BasEdidTest, RefreshIsRoundedHalfToEvenAndZeroWithoutAFrame) {
    struct RefreshCase {
        Timing timing;
        qint32 refresh;
    };
    // The two exact halves tell the rounding rules apart: 60.5 goes down to 60 and 61.5 up to 62,
    // where rounding halves up would give 61 and 62. The last two cases have a total of zero, for
    // which the refresh must be 0 and not the 60 left by the decode before.
    const RefreshCase cases[] = {
        {k1080p60, 60},
        {{6050, 900, 100, 900, 100}, 60}, // exactly 60.5 Hz
        {{6150, 900, 100, 900, 100}, 62}, // exactly 61.5 Hz
        {{5994, 900, 100, 900, 100}, 60}, // 59.94 Hz
        {{14850, 0, 0, 1080, 45}, 0},     // no pixels per line
        {{14850, 1920, 280, 0, 0}, 0},    // no lines
    };
    for (const RefreshCase &c : cases) {
        ResetState();
        putBlock(54, timingBlock(k1080p60));
        ParseDetailedTiming(54); // an earlier image's refresh, never to be shown for the next one
        putBlock(54, timingBlock(c.timing));
        ParseDetailedTiming(54);
        EXPECT_EQ(state().gEDIDRefresh, c.refresh) << c.timing.clock << " " << c.timing.hActive;
        EXPECT_EQ(state().gEDIDHTotal, c.timing.hActive + c.timing.hBlank);
    }
}

TEST_F(BasEdidTest, PixelClockZeroStopsTheTimingDecode) {
    putBlock(54, timingBlock(k1080p60));
    ParseDetailedTiming(54);
    putBlock(72, timingBlock({0, 640, 160, 480, 45}));
    ParseDetailedTiming(72);
    // The offset and the zero clock are stored before the decode stops; the sizes and the refresh
    // still belong to the timing at 54. Whoever reads them must check the clock first.
    EXPECT_EQ(state().gEDIDBlockOffset, 72);
    EXPECT_EQ(state().gEDIDPixelClock, 0);
    EXPECT_EQ(state().gEDIDHActive, 1920);
    EXPECT_EQ(state().gEDIDRefresh, 60);
}

TEST_F(BasEdidTest, MonitorNameDescriptorsAreReadAsDisplaysWriteThem) {
    struct NameCase {
        const char *label;
        QByteArray block;
        QString name;
    };
    // Each block goes to byte 90, the third of the four. An LF is removed wherever it stands and
    // does not end the text, so "AB", LF, "CD" gives "ABCD", whereas a NUL ends it. The explicit
    // length 13 keeps the bytes after the NUL in the array. A wrong tag or a nonzero byte 0 or 2
    // leaves the name empty.
    const NameCase cases[] = {
        {"text, LF and blanks", nameBlock("MV-4K"), "MV-4K"},
        {"13 characters without LF", nameBlock("ABCDEFGHIJKLM"), "ABCDEFGHIJKLM"},
        {"blanks before the text", nameBlock("   PADDED"), "PADDED"},
        {"LF inside the text", descriptorBlock(0xFC, "AB\nCD\n       "), "ABCD"},
        {"NUL ends the text", descriptorBlock(0xFC, QByteArray("L225W\0\n      ", 13)), "L225W"},
        {"Windows-1251 text", nameBlock("\xCC\xEE\xED\xE8\xF2\xEE\xF0"), QStringLiteral(u"Монитор")},
        {"other tag", descriptorBlock(0xFE, "TEXT\n"), ""},
        {"byte 2 not zero", withByte(nameBlock("TIMING"), 2, 1), ""},
        {"byte 0 not zero", withByte(nameBlock("TIMING"), 0, 1), ""},
    };
    for (const NameCase &c : cases) {
        ResetState();
        putBlock(90, c.block);
        ParseDescriptor(90);
        EXPECT_EQ(state().gEDIDMonitorName, c.name) << c.label;
    }
}

TEST_F(BasEdidTest, ParseForgetsTheNameOfAnEarlierImage) {
    setImage(edid13(k1080p60, nameBlock("OLD")));
    ASSERT_EQ(Parse(), kParseRecognised);
    ASSERT_EQ(state().gEDIDMonitorName, "OLD");
    setImage(edid13(k1080p60, dummyBlock()));
    EXPECT_EQ(Parse(), kParseRecognised);
    EXPECT_EQ(state().gEDIDMonitorName, "");
    // An all-zero image fails the header check, yet the old name must be gone even then.
    setImage({});
    EXPECT_EQ(Parse(), kParseNotRecognised);
    EXPECT_EQ(state().gEDIDMonitorName, "");
}

TEST_F(BasEdidTest, BytesOutsideTheImageReadAsNothing) {
    state().gEDIDData.fill(0x41);
    // Only positions inside the 256 bytes count: 250 to 255 give six letters, and -3 to 1 give the
    // two at 0 and 1.
    EXPECT_EQ(BytesToText(250, 13), "AAAAAA");
    EXPECT_EQ(BytesToText(-3, 5), "AA");
    EXPECT_EQ(BytesToText(10, -1), "");
    state().gEDIDBlockOffset = 250;
    // Offset 250 plus 5 is the last byte, 255; plus 6 and minus 251 fall just outside on either
    // side and read as 0.
    EXPECT_EQ(DescriptorByte(5), 0x41);
    EXPECT_EQ(DescriptorByte(6), 0);
    EXPECT_EQ(DescriptorByte(-251), 0);
}

// --- Dump -------------------------------------------------------------------------------------

TEST_F(BasEdidTest, HexDumpIsSixteenLinesOfSixteenValues) {
    const QString zeroLine = QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\r\n");
    EXPECT_EQ(HexDump(), zeroLine.repeated(16));

    for (qint32 i = 0; i < kImageSize; ++i)
        state().gEDIDData[size_t(i)] = quint8(i);
    const QStringList lines = HexDump().split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too, so the split yields an empty seventeenth piece.
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    EXPECT_EQ(lines[15], "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF");
    EXPECT_EQ(lines[16], "");
    // 16 lines of 32 digits, 15 blanks and CR LF: 16 x 49 = 784.
    EXPECT_EQ(HexDump().size(), 784);
}

// --- Files ------------------------------------------------------------------------------------

TEST_F(BasEdidTest, ReadFileRefusesEveryOtherLengthAndLeavesTheImage) {
    state().gEDIDData.fill(0xA5);
    const QByteArray before = image();
    // The lengths surround the two accepted ones, 128 and 256. A folder, a missing file and an
    // empty name give the same result as a wrong length, not kReadFailed.
    for (const qsizetype length : {0, 1, 127, 129, 255, 257, 512}) {
        const QString file = makeFile(QStringLiteral("len%1.bin").arg(length), QByteArray(length, '\x11'));
        EXPECT_EQ(ReadFile(file), kReadBadLength) << length;
    }
    ASSERT_TRUE(QDir().mkdir(path("folder.bin")));
    EXPECT_EQ(ReadFile(path("folder.bin")), kReadBadLength);
    EXPECT_EQ(ReadFile(path("missing.bin")), kReadBadLength);
    EXPECT_EQ(ReadFile(QString()), kReadBadLength);
    EXPECT_EQ(image(), before);
}

TEST_F(BasEdidTest, ReadFileOf128BytesClearsTheExtensionHalf) {
    // The nonzero fill makes leftovers visible: without clearing, bytes 128 to 255 would still
    // show A5 from the image before.
    state().gEDIDData.fill(0xA5);
    const QByteArray base = edid13(k1080p60, dummyBlock());
    ASSERT_EQ(ReadFile(makeFile(QStringLiteral("short.edid"), base)), kReadShort);
    EXPECT_EQ(image(), base + QByteArray(128, '\0'));
    const QString zeroLine = QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\r\n");
    EXPECT_TRUE(HexDump().endsWith(zeroLine.repeated(8)));

    const QByteArray full = base + ctaExtension();
    ASSERT_EQ(ReadFile(makeFile(QStringLiteral("full.bin"), full)), kReadFull);
    EXPECT_EQ(image(), full);
}

TEST_F(BasEdidTest, FailedReadLeavesThePreviousImage) {
    state().gEDIDData.fill(0xA5);
    const QByteArray before = image();
    const QString file = makeFile(QStringLiteral("good.bin"), QByteArray(256, '\x11'));
    {
        // The limit holds only inside this block. The file is made before it, and the second read
        // after it shows that the same file loads once descriptors are free, which also sets
        // gLastError back to 0.
        const OpenFileLimit noMoreFiles;
        EXPECT_EQ(ReadFile(file), kReadFailed);
    }
    EXPECT_EQ(FileAPI::state().gLastError, FileLayer::kErrorTooManyOpenFiles);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(ReadFile(file), kReadFull);
    EXPECT_EQ(FileAPI::state().gLastError, 0);
}

TEST_F(BasEdidTest, WriteFileReplacesAnyFileWithExactly256Bytes) {
    const QByteArray base = edid13(k1080p60, dummyBlock());
    ASSERT_EQ(ReadFile(makeFile(QStringLiteral("short.bin"), base)), kReadShort);
    // Longer than an image on purpose: writing over it without shortening it would leave 512
    // bytes.
    const QString target = makeFile(QStringLiteral("target.edid"), QByteArray(512, '\x77'));

    EXPECT_EQ(WriteFile(target), 0);
    EXPECT_EQ(readAll(target), base + QByteArray(128, '\0'));
    EXPECT_EQ(WriteFile(path("new.bin")), 0);
    EXPECT_EQ(readAll(path("new.bin")).size(), 256);
    // The image came from a 128-byte file but is saved with its zeroed half, so it reads back as a
    // full one.
    EXPECT_EQ(ReadFile(target), kReadFull);
    EXPECT_EQ(image(), base + QByteArray(128, '\0'));
}

TEST_F(BasEdidTest, FailedWriteKeepsTheOlderFileWhole) {
    const QByteArray older(512, '\x77');
    const QString target = makeFile(QStringLiteral("target.bin"), older);
    state().gEDIDData.fill(0x11);
    {
        // The 256 bytes of the image cannot fit into 100, so the write breaks off part-way, and
        // the error is both returned and kept in gLastError.
        const FileSizeLimit limit(100);
        EXPECT_EQ(WriteFile(target), FileLayer::kErrorFileTooLarge);
    }
    EXPECT_EQ(FileAPI::state().gLastError, FileLayer::kErrorFileTooLarge);
    EXPECT_EQ(readAll(target), older);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"target.bin"});

    // WriteFile does not make missing folders, and a folder standing at the target's name gives a
    // different error from a missing path.
    EXPECT_EQ(WriteFile(path("missing/target.bin")), FileLayer::kErrorPathNotFound);
    ASSERT_TRUE(QDir().mkdir(path("folder.bin")));
    EXPECT_EQ(WriteFile(path("folder.bin")), FileLayer::kErrorAccessDenied);
}
