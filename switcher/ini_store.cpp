#include "switcher/ini_store.h"

#include "platform/file_layer.h"

#include <QHash>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcIniStore, "veltaro.switcher.ini", QtInfoMsg)

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Keys are matched ignoring case over their whole length; the first key of the table with a name
// wins, integer keys before text keys.
class KeyIndex {
public:
    explicit KeyIndex(IniSection& section)
    {
        for (IniKey& key : section.integerKeys)
            add(key);
        for (IniKey& key : section.textKeys)
            add(key);
    }
    IniKey* find(QStringView name) const { return m_keys.value(name.toString().toCaseFolded(), nullptr); }

private:
    void add(IniKey& key)
    {
        const QString folded = key.name.toCaseFolded();
        if (!m_keys.contains(folded))
            m_keys.insert(folded, &key);
    }
    QHash<QString, IniKey*> m_keys;
};

IniSection* sectionOfHeader(QStringView line, std::span<IniSection> sections)
{
    for (IniSection& section : sections) {
        if (line.startsWith(section.name, Qt::CaseInsensitive))
            return &section;
    }
    return nullptr;
}

void applyKeyLine(QStringView line, const KeyIndex& keys)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    const QStringView name = trimBlanks(line.left(equals));
    const QStringView value = trimBlanks(line.mid(equals + 1));
    if (name.isEmpty() || value.isEmpty())
        return;  // an empty value never clears a setting
    IniKey* key = keys.find(name);
    if (key == nullptr)
        return;
    if (key->integer != nullptr) {
        *key->integer = IniStore::parseIniInteger(value);
    } else if (key->text != nullptr) {
        // Cut to the buffer's length; a blank left at the end would not survive the next read.
        QString text = IniStore::toIniText(value);
        while (text.endsWith(u' '))
            text.chop(1);
        *key->text = text;
    }
}

// The control characters (category Cc): U+0000 to U+001F and U+007F to U+009F.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

QString toIniControlFree(QStringView value)
{
    QString text = value.toString();
    for (QChar& c : text) {
        if (isControl(c.unicode()))
            c = u' ';
    }
    return text;
}

void appendLine(QString& out, const QString& line)
{
    out += line;
    out += QLatin1String("\r\n");
}

} // namespace

namespace IniStore {

QString toIniText(QStringView value)
{
    // Only what is kept is cleaned: a long value costs no more than a short one.
    QString text = toIniControlFree(value.left(kMaxValueLength + 1));
    if (text.size() > kMaxValueLength) {
        qsizetype length = kMaxValueLength;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        text.truncate(length);
    }
    return text;
}

int32_t parseIniInteger(QStringView value)
{
    qsizetype i = 0;
    while (i < value.size() && value.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < value.size() && (value.at(i) == u'-' || value.at(i) == u'+')) {
        negative = value.at(i) == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the most negative value fits too.
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    int64_t number = 0;
    bool saturated = false;
    for (; i < value.size() && value.at(i) >= u'0' && value.at(i) <= u'9'; ++i) {
        const int digit = value.at(i).unicode() - u'0';
        if (number < (kMin + digit) / 10) {
            saturated = true;
            break;
        }
        number = number * 10 - digit;
    }
    int64_t result = 0;
    if (saturated)
        result = negative ? kMin : std::numeric_limits<int64_t>::max();
    else if (negative)
        result = number;
    else
        result = number == kMin ? std::numeric_limits<int64_t>::max() : -number;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result)));
}

QStringList readIniLines(const QByteArray& fileBytes)
{
    QByteArrayView bytes(fileBytes);
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    const QString text = QString::fromUtf8(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void parseIni(const QByteArray& fileBytes, std::span<IniSection> sections)
{
    std::vector<KeyIndex> indexes;
    indexes.reserve(sections.size());
    for (IniSection& section : sections)
        indexes.emplace_back(section);

    const KeyIndex* current = nullptr;
    for (const QString& rawLine : readIniLines(fileBytes)) {
        // TAB and every other control character count as a blank.
        const QString line = toIniControlFree(rawLine);
        const QStringView trimmed = trimBlanks(line);
        if (trimmed.isEmpty())
            continue;
        if (trimmed.front() == u'[') {
            // A header that names no section of the table leaves the current section as it was.
            if (IniSection* section = sectionOfHeader(trimmed, sections))
                current = &indexes[static_cast<size_t>(section - sections.data())];
            continue;
        }
        if (current != nullptr)
            applyKeyLine(trimmed, *current);
    }
}

QByteArray serializeIni(std::span<const IniSection> sections)
{
    QString text;
    bool first = true;
    for (const IniSection& section : sections) {
        if (!first)
            appendLine(text, QString());
        first = false;
        appendLine(text, section.name);
        for (const IniKey& key : section.integerKeys)
            appendLine(text, key.name + u'=' + QString::number(*key.integer));
        for (const IniKey& key : section.textKeys)
            appendLine(text, key.name + u'=' + toIniText(*key.text));
    }
    return kUtf8Bom + text.toUtf8();
}

bool ReadIniFile(const QString& path, std::span<IniSection> sections)
{
    if (path.isEmpty() || sections.empty())
        return false;
    QByteArray bytes;
    if (!FileLayer::readWholeFile(path, bytes)) {
        // A missing file is an ordinary first start; any other refusal is worth a word.
        if (FileLayer::lastError() == FileLayer::kErrorFileNotFound)
            qCDebug(lcIniStore) << "no file" << path;
        else
            qCWarning(lcIniStore) << "cannot read" << path << ":" << FileLayer::lastErrorReason();
        return false;
    }
    parseIni(bytes, sections);
    return true;
}

bool WriteIniFile(const QString& path, std::span<const IniSection> sections, FileLayer::Privacy privacy)
{
    if (path.isEmpty() || sections.empty())
        return false;
    if (FileLayer::writeWholeFile(path, serializeIni(sections), privacy))
        return true;
    qCWarning(lcIniStore) << "cannot write" << path << ":" << FileLayer::lastErrorReason() << "; the previous file is kept";
    return false;
}

} // namespace IniStore
