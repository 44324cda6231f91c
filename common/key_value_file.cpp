#include "common/key_value_file.h"

#include "common/file_api.h"
#include "common/ini_files_api.h"
#include "common/mod_ini_stamp.h"
#include "platform/file_layer.h"
#include "platform/unread_files.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeyValueFile, "veltaro.files")

namespace KeyValueFile {

namespace {
constexpr qint32 kDetectEncoding = 0; // UTF-8 behind a byte-order mark, else the ANSI code page
constexpr qint32 kUtf8WithMark = 1;

// The parser of the key=value files, its keys lower-cased; take gets each line.
IniFilesAPI::KeyValueParser parserFor(const KeyValueHandler &take) {
    return IniFilesAPI::KeyValueParser(
        kDetectEncoding,
        [&take](const QString &key, const QString &value) { take(key, value); },
        {},
        {},
        IniFilesAPI::KeyValueParser::KeyCase::Lower);
}

} // namespace

void ForEachKeyValueIn(const QByteArray &bytes, const KeyValueHandler &handle) {
    IniFilesAPI::KeyValueParser parser = parserFor(handle);
    parser.feed(bytes);
    parser.finish();
}

bool ForEachKeyValueInFile(const QString &path, const KeyValueHandler &handle) {
    // The lines are kept until the file has been read to its end: a file that fails halfway
    // hands over nothing, as one that cannot be opened.
    std::vector<IniFilesAPI::KeyValue> lines;
    const KeyValueHandler keep = [&lines](const QString &key, const QString &value) {
        lines.push_back({key, value});
    };
    IniFilesAPI::KeyValueParser parser = parserFor(keep);
    const bool read = FileLayer::readWholeFileInPieces(
        path, [&parser](QByteArrayView piece, qsizetype still) { parser.feed(piece, still); });
    if (!read) {
        if (FileLayer::lastError() != FileLayer::kErrorFileNotFound)
            qCWarning(lcKeyValueFile).noquote()
                << "cannot read" << path << ":" << FileLayer::lastErrorReason();
        return false;
    }
    parser.finish();
    for (const IniFilesAPI::KeyValue &line : lines)
        handle(line.key, line.value);
    return true;
}

bool WriteKeyValueFile(const QString &path, const QString &stampText, const QStringList &lines) {
    qint32 file = 0;
    qint32 error = 0;
    if (IniFilesAPI::OpenWrite(path, file, kUtf8WithMark) < 0) {
        error = FileAPI::state().gLastError;
    } else {
        // A failed line is not skipped: the first error keeps the previous file (CloseFile reports it).
        error = IniFilesAPI::WriteLine(file, modIniStamp::StampLine(stampText));
        if (error == 0)
            error = IniFilesAPI::WriteLine(file, QString());
        for (qsizetype i = 0; error == 0 && i < lines.size(); ++i)
            error = IniFilesAPI::WriteLine(file, lines.at(i));
        if (error == 0)
            error = IniFilesAPI::WriteLine(file, QString());
        const qint32 closed = IniFilesAPI::CloseFile(file);
        if (error == 0)
            error = closed;
    }
    if (error == 0)
        return true;
    qCWarning(lcKeyValueFile).noquote()
        << "cannot write" << path << ":" << FileLayer::lastErrorReason() << "; the previous file is kept";
    return false;
}

bool ReadSettingsFile(const QString &path, UnreadFiles &unread, const KeyValueHandler &handle) {
    if (ForEachKeyValueInFile(path, handle))
        return true;
    unread.noteFailedRead(path);
    return false;
}

bool WriteSettingsFile(const QString &path,
                       const UnreadFiles &unread,
                       const QString &stampText,
                       const QStringList &lines) {
    return unread.contains(path) || WriteKeyValueFile(path, stampText, lines);
}

} // namespace KeyValueFile
