#include "videowall/hinted_ini_reader.h"

#include "platform/file_layer.h"

#include <QLoggingCategory>

#include <vector>

Q_LOGGING_CATEGORY(lcHintedIni, "veltaro.videowall.ini")

namespace {

// Where the next key search of a section starts.
struct Hints {
    std::size_t integer = 0;
    std::size_t text = 0;
};

bool lineHasKey(QStringView line, const IniKey &key) {
    const qsizetype length = key.name.size();
    if (length == 0 || line.size() <= length)
        return false;
    if (line.left(length).compare(key.name, Qt::CaseInsensitive) != 0)
        return false;
    const QChar next = line.at(length);
    return next == u' ' || next == u'\t' || next == u'=';
}

void storeValue(QStringView line, IniKey &key) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    const QStringView value = line.mid(equals + 1);
    if (key.integer != nullptr)
        *key.integer = IniStore::parseIniInteger(value);
    else if (key.text != nullptr)
        *key.text = IniStore::toIniText(value);
}

// The line's key: the integer key after the last one matched, the text key after the last one
// matched, then every integer key, then every text key.  A line
// without "=" matches but changes nothing, and moves no hint.
void applyLine(QStringView line, IniSection &section, Hints &hints) {
    if (line.indexOf(u'=') < 0)
        return;
    const auto take = [&](std::vector<IniKey> &keys, std::size_t index, std::size_t &hint) {
        storeValue(line, keys[index]);
        hint = index + 1;
    };
    if (hints.integer < section.integerKeys.size() && lineHasKey(line, section.integerKeys[hints.integer]))
        return take(section.integerKeys, hints.integer, hints.integer);
    if (hints.text < section.textKeys.size() && lineHasKey(line, section.textKeys[hints.text]))
        return take(section.textKeys, hints.text, hints.text);
    for (std::size_t i = 0; i < section.integerKeys.size(); ++i) {
        if (lineHasKey(line, section.integerKeys[i]))
            return take(section.integerKeys, i, hints.integer);
    }
    for (std::size_t i = 0; i < section.textKeys.size(); ++i) {
        if (lineHasKey(line, section.textKeys[i]))
            return take(section.textKeys, i, hints.text);
    }
}

} // namespace

namespace HintedIni {

void parse(const QByteArray &fileBytes, std::span<IniSection> sections) {
    std::vector<Hints> hints(sections.size());
    std::ptrdiff_t current = -1;
    IniStore::forEachIniLine(fileBytes, [&](QStringView line) {
        if (line.startsWith(u'[')) {
            bool header = false;
            for (std::size_t i = 0; i < sections.size() && !header; ++i) {
                if (!sections[i].name.isEmpty() && line.startsWith(sections[i].name, Qt::CaseInsensitive)) {
                    current = std::ptrdiff_t(i);
                    header = true;
                }
            }
            if (header)
                return;
        }
        if (current >= 0)
            applyLine(line, sections[std::size_t(current)], hints[std::size_t(current)]);
    });
}

ReadResult read(const QString &path, std::span<IniSection> sections) {
    if (path.isEmpty())
        return ReadResult::Missing;
    // Through the file layer: a pipe, a device or a folder in the file's place is refused at once
    // instead of blocking or growing without end, and so is a file beyond the size bound.
    QByteArray bytes;
    if (!FileLayer::readWholeFile(path, bytes)) {
        const qint32 error = FileLayer::lastError();
        if (error == FileLayer::kErrorFileNotFound || error == FileLayer::kErrorPathNotFound)
            return ReadResult::Missing;
        qCWarning(lcHintedIni).noquote() << "cannot read" << path << ":" << FileLayer::lastErrorReason();
        return ReadResult::Refused;
    }
    parse(bytes, sections);
    return ReadResult::Read;
}

} // namespace HintedIni
