#include "switcher/osd_config_file.h"

#include "platform/file_layer.h"
#include "switcher/ini_store.h"
#include "switcher/settings_folders.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <map>
#include <set>

Q_LOGGING_CATEGORY(lcOsdFile, "veltaro.switcher.osdfile")

namespace {

// Each line after the first adds at least its CR LF to the Normal text, so no more lines than
// this can ever be shown; a larger OSD_CONTENT_LINES from a file is cut to it.
constexpr int kMaxNormalLines = OsdConfigFile::kNormalTextLimit / 2 + 1;

IniSection osdSection(OsdSettings& osd, QString& language)
{
    IniSection section;
    section.name = QStringLiteral("[OSD-CONFIG]");
    const std::array<std::pair<const char*, int32_t*>, 27> integers{{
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
    for (const auto& [name, value] : integers)
        section.integerKeys.push_back({QString::fromLatin1(name), value, nullptr});
    section.textKeys.push_back({QStringLiteral("CurrentLanguage"), nullptr, &language});
    return section;
}

void addLineKeys(IniSection& section, std::vector<QString>& lines)
{
    section.textKeys.reserve(section.textKeys.size() + lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
        section.textKeys.push_back({OsdConfigFile::lineKey(static_cast<int>(k) + 1), nullptr, &lines[k]});
}

// The line numbers the file may name, up to limit: every number after a "Line_" it holds.  A
// number named here that the file does not really hold as a key is simply not found later.
std::set<int> namedLineNumbers(const QByteArray& fileBytes, int limit)
{
    std::set<int> named;
    IniStore::forEachIniLine(fileBytes, [&named, limit](QStringView line) {
        for (qsizetype at = line.indexOf(u"line_", 0, Qt::CaseInsensitive); at >= 0;
             at = line.indexOf(u"line_", at + 1, Qt::CaseInsensitive)) {
            qsizetype end = at + 5;
            while (end < line.size() && line.at(end) == u'0')
                ++end;
            qint64 k = 0;
            for (; end < line.size() && line.at(end).isDigit() && line.at(end).unicode() < 0x80 && k <= limit; ++end)
                k = k * 10 + (line.at(end).unicode() - u'0');
            if (k >= 1 && k <= limit)
                named.insert(int(k));
        }
    });
    return named;
}

// How many lines the file has, whichever line ends it uses.
qsizetype lineCount(const QByteArray& fileBytes)
{
    return std::max(fileBytes.count('\r'), fileBytes.count('\n')) + 1;
}

} // namespace

namespace OsdConfigFile {

QString lineKey(int k)
{
    if (k < 0)
        return QStringLiteral("Line_%1").arg(k, 3, 10, QChar(u'0'));
    // "Line_" and the number with at least three digits, without the formatting machinery: an
    // export writes one key per line.
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), k).ptr;
    const qsizetype count = end - digits;
    QString key;
    key.reserve(5 + std::max<qsizetype>(count, 3));
    key += QLatin1String("Line_");
    for (qsizetype pad = count; pad < 3; ++pad)
        key += u'0';
    key += QLatin1StringView(digits, count);
    return key;
}

QByteArray serialize(OsdSettings& osd, const QString& currentLanguage, const QStringList& lines)
{
    std::vector<QString> texts(lines.cbegin(), lines.cend());
    if (osd.OSD_Mode != 0)
        texts.resize(kModeLineCount);
    osd.OSD_CONTENT_LINES = static_cast<int32_t>(texts.size());
    QString language = currentLanguage;
    std::array<IniSection, 1> sections{osdSection(osd, language)};
    addLineKeys(sections[0], texts);
    return IniStore::serializeIni(sections);
}

QStringList parse(const QByteArray& fileBytes, OsdSettings& osd, QString& currentLanguage)
{
    QString language = currentLanguage;
    std::array<IniSection, 1> sections{osdSection(osd, language)};
    IniStore::parseIni(fileBytes, sections);
    if (language != currentLanguage && isSafeFileNamePart(language))
        currentLanguage = language;
    else if (language != currentLanguage)
        qCWarning(lcOsdFile) << "language name refused:" << language;

    const int claimed =
        osd.OSD_Mode != 0 ? kModeLineCount : std::clamp(osd.OSD_CONTENT_LINES, 0, kMaxNormalLines);
    // Second pass: the line keys are known only now.  Only the lines the file names get a key,
    // so a huge count in a small file costs no key table of its size.
    std::map<int, QString> held;
    std::array<IniSection, 1> lineSection{IniSection{sections[0].name, {}, {}}};
    for (const int k : namedLineNumbers(fileBytes, claimed))
        lineSection[0].textKeys.push_back({lineKey(k), nullptr, &held[k]});
    IniStore::parseIni(fileBytes, lineSection);
    // The claimed count gives empty lines for the ones the file lacks, but no more of them than
    // the file has lines: a few lines claiming thousands get the lines they hold, up to the last
    // one, and the work stays in proportion to the file.
    int last = 0;
    for (const auto& [k, text] : held) {
        if (!text.isEmpty())
            last = k;
    }
    if (osd.OSD_Mode == 0)
        osd.OSD_CONTENT_LINES = std::min<qsizetype>(claimed, std::max<qsizetype>(last, lineCount(fileBytes)));
    else
        osd.OSD_CONTENT_LINES = claimed;
    QStringList lines(osd.OSD_CONTENT_LINES);
    for (auto& [k, text] : held) {
        if (k <= osd.OSD_CONTENT_LINES)
            lines[k - 1] = std::move(text);
    }
    return lines;
}

bool ExportOsdConfigFile(const QString& path, OsdSettings& osd, const QString& currentLanguage,
                         const QStringList& lines)
{
    if (FileLayer::writeWholeFile(path, serialize(osd, currentLanguage, lines)))
        return true;
    qCWarning(lcOsdFile) << "cannot write" << path << ":" << FileLayer::lastErrorReason();
    return false;
}

std::optional<QStringList> ImportOsdConfigFile(const QString& path, OsdSettings& osd, QString& currentLanguage)
{
    QByteArray bytes;
    if (!FileLayer::readWholeFile(path, bytes)) {
        qCWarning(lcOsdFile) << "cannot read" << path << ":" << FileLayer::lastErrorReason();
        return std::nullopt;
    }
    return parse(bytes, osd, currentLanguage);
}

QString normalModeText(const QStringList& lines)
{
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
