#include "switcher/files/osd_config_file.h"

#include "platform/file_layer.h"
#include "switcher/files/ini_store.h"
#include "switcher/files/settings_folders.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

Q_LOGGING_CATEGORY(lcOsdFile, "veltaro.switcher.osdfile")

namespace {

// Each line after the first adds at least its CR LF to the Normal text, so no more lines than
// this can ever be shown; a larger OSD_CONTENT_LINES from a file is cut to it.
constexpr int kMaxNormalLines = OsdConfigFile::kNormalTextLimit / 2 + 1;

IniSection osdSection(OsdSettings &osd, QString &language) {
    IniSection section;
    section.name = QStringLiteral("[OSD-CONFIG]");
    const std::array<std::pair<const char *, int32_t *>, 27> integers{{
        {"OSD_ON_OFF", &osd.OSD_ON_OFF},
        {"OSD_BK_TRANSPARENT", &osd.OSD_BK_TRANSPARENT},
        {"OSD_ALPHA", &osd.OSD_ALPHA},
        {"OSD_TEXT_COLOR", &osd.OSD_TEXT_COLOR},
        {"OSD_BK_COLOR", &osd.OSD_BK_COLOR},
        {"OSD_SIZE_WIDTH", &osd.OSD_SIZE_WIDTH},
        {"OSD_SIZE_HEIGHT", &osd.OSD_SIZE_HEIGHT},
        {"OSD_POS_ABS", &osd.OSD_POS_ABS},
        {"OSD_POS_X", &osd.OSD_POS_X},
        {"OSD_POS_Y", &osd.OSD_POS_Y},
        {"OSD_FONT_TYPE", &osd.OSD_FONT_TYPE},
        {"OSD_FONT_SIZE", &osd.OSD_FONT_SIZE},
        {"OSD_CONTENT_LINES", &osd.OSD_CONTENT_LINES},
        {"OSD_OH_SETTING", &osd.OSD_OH_SETTING},
        {"OSD_REPEAT_NUM", &osd.OSD_REPEAT_NUM},
        {"OSD_SHOW_YEAR", &osd.OSD_SHOW_YEAR},
        {"OSD_SHOW_SECOND", &osd.OSD_SHOW_SECOND},
        {"OSD_SHOW_ID", &osd.OSD_SHOW_ID},
        {"OSD_ID", &osd.OSD_ID},
        {"OSD_Mode", &osd.OSD_Mode},
        {"OSD_Date_Foramt", &osd.OSD_Date_Foramt},
        {"OSD_Date_Line", &osd.OSD_Date_Line},
        {"OSD_Time_Foramt", &osd.OSD_Time_Foramt},
        {"OSD_Time_Line", &osd.OSD_Time_Line},
        {"OSD_Update_Frequnce", &osd.OSD_Update_Frequnce},
        {"OSD_Save_Frequnce", &osd.OSD_Save_Frequnce},
        {"gbSyncTime", &osd.gbSyncTime},
    }};
    for (const auto &[name, value] : integers)
        section.integerKeys.push_back({QString::fromLatin1(name), value, nullptr});
    section.textKeys.push_back({QStringLiteral("CurrentLanguage"), nullptr, &language});
    return section;
}

// The number k of a text line's key, "Line_" and k with at least three digits ("Line_001",
// "Line_1000", any case), when 1 <= k <= limit; 0 for any other name.
int lineNumberOfKey(QStringView name, int limit) {
    constexpr qsizetype kPrefix = 5;
    if (name.size() < kPrefix + 3 || !name.startsWith(u"line_", Qt::CaseInsensitive))
        return 0;
    const QStringView digits = name.sliced(kPrefix);
    if (digits.size() > 3 && digits.front() == u'0')
        return 0; // zeros only pad to three digits
    qint64 k = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        k = k * 10 + (c.unicode() - u'0');
        if (k > limit)
            return 0;
    }
    return int(k);
}

// Appends the key of text line k (see OsdConfigFile::lineKey) without a string of its own.
void appendLineKey(QString &out, int k) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), k).ptr;
    const qsizetype count = end - digits;
    out += QLatin1String("Line_");
    for (qsizetype pad = count; pad < 3; ++pad)
        out += u'0';
    out += QLatin1StringView(digits, count);
}

// How many lines the file has, whichever line ends it uses.
qsizetype lineCount(const QByteArray &fileBytes) {
    return std::max(fileBytes.count('\r'), fileBytes.count('\n')) + 1;
}

} // namespace

namespace OsdConfigFile {

QString lineKey(int k) {
    if (k < 0)
        return QStringLiteral("Line_%1").arg(k, 3, 10, QChar(u'0'));
    QString key;
    appendLineKey(key, k);
    return key;
}

QByteArray serialize(OsdSettings &osd, const QString &currentLanguage, const QStringList &lines) {
    const qsizetype count = osd.OSD_Mode != 0 ? kModeLineCount : lines.size();
    osd.OSD_CONTENT_LINES = static_cast<int32_t>(count);
    QString language = currentLanguage;
    const std::array<IniSection, 1> sections{osdSection(osd, language)};
    // The text lines follow the section's own keys, written straight into one text: an export
    // costs no key string or table entry per line.
    qsizetype textSize = 0;
    for (qsizetype k = 0; k < std::min(count, lines.size()); ++k)
        textSize += std::min<qsizetype>(lines[k].size(), IniStore::kMaxValueLength);
    const qsizetype keySize =
        qsizetype(sizeof "Line_=\r\n") - 1 + std::max<qsizetype>(3, QByteArray::number(count).size());
    QString text;
    text.reserve(textSize + count * keySize);
    for (qsizetype k = 0; k < count; ++k) {
        appendLineKey(text, int(k + 1));
        text += u'=';
        if (k < lines.size())
            IniStore::appendIniText(text, lines[k]);
        text += QLatin1String("\r\n");
    }
    return IniStore::serializeIni(sections) + text.toUtf8();
}

QStringList parse(const QByteArray &fileBytes, OsdSettings &osd, QString &currentLanguage) {
    QString language = currentLanguage;
    std::array<IniSection, 1> sections{osdSection(osd, language)};
    // The text lines' keys are numbered, and how many count is known only once the whole file is
    // read: each line key is kept with its number as it comes (later lines win), and only the
    // ones within the count are used.  No key table of the count's size is built, so a huge count
    // in a small file costs nothing.
    std::vector<std::pair<int, QString>> held;
    IniStore::parseIni(fileBytes, sections, [&held](const IniSection &, QStringView name, QStringView text) {
        if (const int k = lineNumberOfKey(name, kMaxNormalLines); k != 0)
            held.emplace_back(k, text.toString());
    });
    if (language != currentLanguage && isSafeFileNamePart(language))
        currentLanguage = language;
    else if (language != currentLanguage)
        qCWarning(lcOsdFile) << "language name refused:" << language;

    const int claimed =
        osd.OSD_Mode != 0 ? kModeLineCount : std::clamp(osd.OSD_CONTENT_LINES, 0, kMaxNormalLines);
    // The claimed count gives empty lines for the ones the file lacks, but no more of them than
    // the file has lines: a few lines claiming thousands get the lines they hold, up to the last
    // one, and the work stays in proportion to the file.
    int last = 0;
    for (const auto &[k, text] : held) {
        if (k <= claimed)
            last = std::max(last, k);
    }
    if (osd.OSD_Mode == 0)
        osd.OSD_CONTENT_LINES = std::min<qsizetype>(claimed, std::max<qsizetype>(last, lineCount(fileBytes)));
    else
        osd.OSD_CONTENT_LINES = claimed;
    QStringList lines(osd.OSD_CONTENT_LINES);
    for (auto &[k, text] : held) {
        if (k <= osd.OSD_CONTENT_LINES)
            lines[k - 1] = std::move(text);
    }
    return lines;
}

bool ExportOsdConfigFile(const QString &path,
                         OsdSettings &osd,
                         const QString &currentLanguage,
                         const QStringList &lines) {
    if (FileLayer::writeWholeFile(path, serialize(osd, currentLanguage, lines)))
        return true;
    qCWarning(lcOsdFile) << "cannot write" << path << ":" << FileLayer::lastErrorReason();
    return false;
}

std::optional<QStringList>
ImportOsdConfigFile(const QString &path, OsdSettings &osd, QString &currentLanguage) {
    QByteArray bytes;
    if (!FileLayer::readWholeFile(path, bytes)) {
        qCWarning(lcOsdFile) << "cannot read" << path << ":" << FileLayer::lastErrorReason();
        return std::nullopt;
    }
    return parse(bytes, osd, currentLanguage);
}

QString normalModeText(const QStringList &lines) {
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype added = (i == 0 ? 0 : 2) + lines[i].size();
        if (text.size() + added > kNormalTextLimit)
            break;
        if (i != 0)
            text += QLatin1String("\r\n");
        text += lines[i];
    }
    return text;
}

} // namespace OsdConfigFile
