#include "multiviewer/main_key_value_file.h"

#include "common/ini_files_api.h"
#include "common/mod_ini_stamp.h"

namespace MAIN {

namespace {
constexpr qint32 kDetectEncoding = 0; // UTF-8 behind a byte-order mark, else the ANSI code page
constexpr qint32 kUtf8WithMark = 1;
} // namespace

bool ForEachKeyValue(const QString& path, const KeyValueHandler& handle)
{
    IniFilesAPI::State& ini = IniFilesAPI::state();
    qint32 file = 0;
    if (IniFilesAPI::OpenRead(path, file, kDetectEncoding) < 0)
        return false;
    while (!ini.gIniEOF) {
        if (IniFilesAPI::ReadKeyValue(file))
            handle(ini.gIniKey.toLower(), ini.gIniValue);
    }
    IniFilesAPI::CloseFile(file);
    return true;
}

bool WriteKeyValueFile(const QString& path, const QString& stampText, const QStringList& lines)
{
    qint32 file = 0;
    if (IniFilesAPI::OpenWrite(path, file, kUtf8WithMark) < 0)
        return false;
    // A failed line is not skipped: the first error keeps the previous file (CloseFile reports it).
    qint32 error = IniFilesAPI::WriteLine(file, modIniStamp::StampLine(stampText));
    if (error == 0)
        error = IniFilesAPI::WriteLine(file, QString());
    for (qsizetype i = 0; error == 0 && i < lines.size(); ++i)
        error = IniFilesAPI::WriteLine(file, lines.at(i));
    if (error == 0)
        error = IniFilesAPI::WriteLine(file, QString());
    const qint32 closed = IniFilesAPI::CloseFile(file);
    return error == 0 && closed == 0;
}

} // namespace MAIN
