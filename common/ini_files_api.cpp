#include "common/ini_files_api.h"

#include "common/file_api.h"
#include "common/qvo_add.h"
#include "platform/ansi_codepage.h"

#include <QByteArray>

namespace IniFilesAPI {
namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The encoding of a file opened for reading in the mode.
FileEncoding readingEncoding(qint32 mode)
{
    return {mode == 1 || mode == 2, mode != 3, false};
}

// The encoding of a file opened for writing in the mode.
FileEncoding writingEncoding(qint32 mode)
{
    return {mode != 3, mode != 2 && mode != 3, false};
}

// The open file's encoding; the file-wide flags show it as the one used last.
FileEncoding& encodingOf(State& s, qint32 handle)
{
    FileEncoding& e = s.files[handle];
    s.gIniUTF8 = e.utf8;
    s.gIniMarkPending = e.markPending;
    return e;
}

// Reads the bytes of one line, without its end; sets gIniEOF when the file ends or fails.
QByteArray readLineBytes(State& s, FileEncoding& e, qint32 handle, char terminator)
{
    const bool dropLineFeed = e.skipLineFeed;
    e.skipLineFeed = false;
    QByteArray line;
    QByteArray byte;
    for (bool first = true;; first = false) {
        if (FileAPI::ReadBytes(handle, byte, 1) != 0 || FileAPI::state().gBytesDone < 1) {
            s.gIniEOF = true;
            break;
        }
        const char b = byte.at(0);
        if (b == '\n' && first && dropLineFeed)
            continue; // the LF of a CR LF
        if (b == terminator) {
            e.skipLineFeed = terminator == '\r';
            break;
        }
        if (b == '\n' && terminator == '\r')
            break; // a line ended by LF alone, as editors on Linux write it
        if (b == '\r' && terminator == '\n')
            continue;
        line.append(b);
    }
    return line;
}

} // namespace

State& state()
{
    static State instance;
    return instance;
}

void ResetState()
{
    state() = State{};
}

qint32 OpenRead(const QString& path, qint32& handle, qint32 mode)
{
    State& s = state();
    s.gIniEOF = true;
    if (FileAPI::FindFirst(path, false, true) <= 0) {
        FileAPI::state().gLastError = FileLayer::kErrorFileNotFound;
        return -1;
    }
    handle = FileAPI::OpenForRead(path);
    if (handle == -1)
        return -1;
    s.files[handle] = readingEncoding(mode);
    encodingOf(s, handle);
    s.gIniEOF = false;
    return handle;
}

qint32 OpenWrite(const QString& path, qint32& handle, qint32 mode)
{
    handle = FileAPI::CreateForWrite(path);
    if (handle == -1)
        return -1;
    State& s = state();
    s.files[handle] = writingEncoding(mode);
    encodingOf(s, handle);
    return handle;
}

qint32 CloseFile(qint32& handle)
{
    State& s = state();
    s.files.erase(handle);
    const qint32 code = FileAPI::FlushAndClose(handle);
    s.gIniUTF8 = false;
    s.gIniMarkPending = false;
    return code;
}

void ReadLine(qint32 handle, char terminator)
{
    State& s = state();
    FileEncoding& e = encodingOf(s, handle);
    s.gIniValue.clear();
    QByteArray line = readLineBytes(s, e, handle, terminator);
    if (e.markPending) {
        e.markPending = false;
        if (line.startsWith(kByteOrderMark)) {
            line.remove(0, kByteOrderMark.size());
            e.utf8 = true;
        }
    }
    s.gIniUTF8 = e.utf8;
    s.gIniMarkPending = false;
    s.gIniValue = e.utf8 ? Qvo_add::DecodeUTF8(line) : Ansi::decode(line);
}

bool ReadKeyValue(qint32 handle, QStringView keyQuotes, QStringView valueQuotes)
{
    State& s = state();
    ReadLine(handle, '\r');
    Qvo_add::SplitToken(s.gIniValue, s.gIniKey, u'=', true);
    s.gIniKey = Qvo_add::Trim(s.gIniKey);
    s.gIniValue = Qvo_add::Trim(s.gIniValue);
    if (s.gIniKey.isEmpty() || s.gIniKey.startsWith(u';'))
        return false;
    if (!keyQuotes.isEmpty())
        s.gIniKey = Qvo_add::Unquote(s.gIniKey, false, keyQuotes);
    if (!valueQuotes.isEmpty())
        s.gIniValue = Qvo_add::Unquote(s.gIniValue, false, valueQuotes);
    return true;
}

qint32 WriteLine(qint32 handle, QStringView text)
{
    State& s = state();
    FileEncoding& e = encodingOf(s, handle);
    const QString line = text.toString() + QStringLiteral("\r\n");
    QByteArray bytes;
    if (e.utf8) {
        if (e.markPending) {
            e.markPending = false;
            s.gIniMarkPending = false;
            if (const qint32 code = FileAPI::WriteBytes(handle, kByteOrderMark))
                return code;
        }
        bytes = Qvo_add::EncodeUTF8(line);
    } else {
        bytes = Ansi::encode(line);
    }
    FileAPI::WriteBytes(handle, bytes);
    return FileAPI::state().gLastError;
}

} // namespace IniFilesAPI
