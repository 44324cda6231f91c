#include "common/ini_files_api.h"

#include "common/file_api.h"
#include "common/qvo_add.h"
#include "platform/ansi_codepage.h"

#include "platform/file_layer.h"

#include <QByteArray>

#include <algorithm>

namespace IniFilesAPI {
namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The encoding of a file opened for reading in the mode.
FileEncoding readingEncoding(qint32 mode) {
    FileEncoding e;
    e.utf8 = mode == 1 || mode == 2;
    e.markPending = mode != 3;
    return e;
}

// The encoding of a file opened for writing in the mode.
FileEncoding writingEncoding(qint32 mode) {
    FileEncoding e;
    e.utf8 = mode != 3;
    e.markPending = mode != 2 && mode != 3;
    return e;
}

// The open file's encoding; the file-wide flags show it as the one used last.
FileEncoding &encodingOf(State &s, qint32 handle) {
    FileEncoding &e = s.files[handle];
    s.gIniUTF8 = e.utf8;
    s.gIniMarkPending = e.markPending;
    return e;
}

// A line that does not end within its first kLongLine bytes is decoded while its end is searched.
constexpr qsizetype kLongLine = 64 * 1024;

// Where the line from position from ends (at its first CR or LF), or the size when it does not.
// The line is searched with memchr in windows that double in size: the second search of a window
// finds it still in the cache, and a short line costs no more than a few hundred bytes of search.
qsizetype endOfLine(QByteArrayView bytes, qsizetype from) {
    constexpr qsizetype kFirstWindow = 256;
    constexpr qsizetype kLargestWindow = 64 * 1024;
    for (qsizetype window = kFirstWindow; from < bytes.size();
         window = std::min(window * 2, kLargestWindow)) {
        const QByteArrayView part = bytes.sliced(from, std::min(window, bytes.size() - from));
        const qsizetype carriageReturn = part.indexOf('\r');
        const qsizetype lineFeed =
            part.first(carriageReturn < 0 ? part.size() : carriageReturn).indexOf('\n');
        if (lineFeed >= 0)
            return from + lineFeed;
        if (carriageReturn >= 0)
            return from + carriageReturn;
        from += part.size();
    }
    return bytes.size();
}

// Where the next line starts: after the line end passed last (a CR LF counts as one).
qsizetype startOfNextLine(FileEncoding &e) {
    qsizetype start = e.position;
    if (e.skipLineFeed && start < e.content.size() && e.content.at(start) == '\n')
        ++start; // the LF of a CR LF
    e.skipLineFeed = false;
    return start;
}

// Moves past the line that ends at stop (the line end's position, or the size when the bytes end
// first); sets gIniEOF when they do.
void passLineEnd(State &s, FileEncoding &e, qsizetype stop, char terminator) {
    if (stop == e.content.size()) {
        s.gIniEOF = true;
        e.position = stop;
    } else {
        e.skipLineFeed = terminator == '\r' && e.content.at(stop) == '\r';
        e.position = stop + 1;
    }
}

// The bytes of one line, without its end, as a view into the file's bytes (nothing is copied);
// sets gIniEOF when the bytes end before a line end.  Reading a whole file costs in proportion to
// its size, whatever its lines.
QByteArrayView readLineBytes(State &s, FileEncoding &e, char terminator) {
    const QByteArray &bytes = e.content;
    const qsizetype start = startOfNextLine(e);
    // With CR as terminator a lone LF ends a line too, as editors on Linux write it.
    qsizetype stop = bytes.size();
    if (terminator == '\r') {
        stop = endOfLine(bytes, start);
    } else if (const qsizetype at = QByteArrayView(bytes).sliced(start).indexOf(terminator); at >= 0) {
        stop = start + at;
    }
    passLineEnd(s, e, stop, terminator);
    return QByteArrayView(bytes).sliced(start, stop - start);
}

// Decodes the next line of a UTF-8 file ended by CR or LF into gIniValue.  A line that does not
// end within its first kLongLine bytes is decoded while its end is searched, so a long line is
// gone through once; its text is made as long as the rest of the file at first, which a long
// line makes worth it.
void decodeNextUtf8Line(State &s, FileEncoding &e) {
    const qsizetype start = startOfNextLine(e);
    const QByteArrayView rest = QByteArrayView(e.content).sliced(start);
    const QByteArrayView first = rest.first(std::min(rest.size(), kLongLine));
    qsizetype length = endOfLine(first, 0);
    if (length < first.size() || first.size() == rest.size()) {
        s.gIniValue = Qvo_add::DecodeUTF8(first.first(length));
    } else {
        s.gIniValue = Qvo_add::DecodeUTF8Line(rest, length);
        s.gIniValue.squeeze();
    }
    passLineEnd(s, e, start + length, '\r');
}

// Splits a decoded line into gIniKey and gIniValue; false for a line without a key.
bool splitKeyValue(State &s, QStringView keyQuotes, QStringView valueQuotes) {
    // Split and trimmed in place: a value of megabytes is never copied.
    Qvo_add::SplitToken(s.gIniValue, s.gIniKey, u'=', true);
    Qvo_add::TrimInPlace(s.gIniKey);
    Qvo_add::TrimInPlace(s.gIniValue);
    if (s.gIniKey.isEmpty() || s.gIniKey.startsWith(u';'))
        return false;
    if (!keyQuotes.isEmpty())
        s.gIniKey = Qvo_add::Unquote(s.gIniKey, false, keyQuotes);
    if (!valueQuotes.isEmpty())
        s.gIniValue = Qvo_add::Unquote(s.gIniValue, false, valueQuotes);
    return true;
}

// The text of one line's bytes (its end left out) in the file's encoding; a first line is tested
// for the byte-order mark, which makes the file UTF-8.
QString decodeLine(FileEncoding &e, QByteArrayView line) {
    if (e.markPending) {
        e.markPending = false;
        if (line.startsWith(kByteOrderMark)) {
            line = line.sliced(kByteOrderMark.size());
            e.utf8 = true;
        }
    }
    return e.utf8 ? Qvo_add::DecodeUTF8(line) : Ansi::decode(line);
}

// Decodes the next line of the file into gIniValue.
void decodeNextLine(State &s, FileEncoding &e, char terminator) {
    s.gIniValue.clear();
    if (terminator == '\r' && e.utf8 && !e.markPending) {
        s.gIniUTF8 = true;
        s.gIniMarkPending = false;
        decodeNextUtf8Line(s, e);
        return;
    }
    QByteArrayView line = readLineBytes(s, e, terminator);
    QByteArray withoutCarriageReturns; // CR is dropped from a line ended by LF
    if (terminator == '\n' && line.contains('\r')) {
        withoutCarriageReturns = line.toByteArray().replace("\r", "");
        line = withoutCarriageReturns;
    }
    s.gIniValue = decodeLine(e, line);
    s.gIniUTF8 = e.utf8;
    s.gIniMarkPending = false;
}

} // namespace

State &state() {
    static State instance;
    return instance;
}

void ResetState() {
    state() = State{};
}

qint32 OpenRead(const QString &path, qint32 &handle, qint32 mode) {
    State &s = state();
    s.gIniEOF = true;
    if (FileAPI::FindFirst(path, false, true) <= 0) {
        FileAPI::state().gLastError = FileLayer::kErrorFileNotFound;
        return -1;
    }
    handle = FileAPI::OpenForRead(path);
    if (handle == -1)
        return -1;
    // The whole file is read at once (its size bounded by the file layer); lines are cut from it.
    FileEncoding e = readingEncoding(mode);
    if (const qint32 code = Qvo_add::CaptureLastError(FileLayer::readRest(handle, e.content))) {
        FileAPI::FlushAndClose(handle);
        FileAPI::state().gLastError = code;
        handle = -1;
        return -1;
    }
    s.files[handle] = std::move(e);
    encodingOf(s, handle);
    s.gIniEOF = false;
    return handle;
}

qint32 OpenWrite(const QString &path, qint32 &handle, qint32 mode) {
    handle = FileAPI::CreateForWrite(path);
    if (handle == -1)
        return -1;
    State &s = state();
    s.files[handle] = writingEncoding(mode);
    encodingOf(s, handle);
    return handle;
}

qint32 CloseFile(qint32 &handle) {
    State &s = state();
    s.files.erase(handle);
    const qint32 code = FileAPI::FlushAndClose(handle);
    s.gIniUTF8 = false;
    s.gIniMarkPending = false;
    return code;
}

void ReadLine(qint32 handle, char terminator) {
    State &s = state();
    decodeNextLine(s, encodingOf(s, handle), terminator);
}

bool ReadKeyValue(qint32 handle, QStringView keyQuotes, QStringView valueQuotes) {
    State &s = state();
    ReadLine(handle, '\r');
    return splitKeyValue(s, keyQuotes, valueQuotes);
}

std::vector<KeyValue>
ParseKeyValues(const QByteArray &bytes, qint32 mode, QStringView keyQuotes, QStringView valueQuotes) {
    std::vector<KeyValue> pairs;
    ForEachKeyValue(
        bytes,
        mode,
        [&pairs](const QString &key, const QString &value) {
            pairs.push_back({key, value});
        },
        keyQuotes,
        valueQuotes);
    return pairs;
}

void ForEachKeyValue(const QByteArray &bytes,
                     qint32 mode,
                     const std::function<void(const QString &key, const QString &value)> &handle,
                     QStringView keyQuotes,
                     QStringView valueQuotes) {
    KeyValueParser parser(mode, handle, keyQuotes, valueQuotes);
    parser.feed(bytes);
    parser.finish();
}

KeyValueParser::KeyValueParser(
    qint32 mode, Handler handle, QStringView keyQuotes, QStringView valueQuotes, KeyCase keys)
    : m_handle(std::move(handle)), m_keyQuotes(keyQuotes.toString()), m_valueQuotes(valueQuotes.toString()),
      m_keys(keys), m_encoding(readingEncoding(mode)) {}

void KeyValueParser::feed(QByteArrayView piece, qsizetype still) {
    qsizetype at = 0;
    while (at < piece.size()) {
        if (m_encoding.skipLineFeed) {
            m_encoding.skipLineFeed = false;
            if (piece.at(at) == '\n') { // the LF of a CR LF
                ++at;
                continue;
            }
        }
        qsizetype end = -1;
        if (!m_lineOpen) {
            // A line that ends within its first kLongLine bytes is decoded at its length.
            const QByteArrayView window = piece.sliced(at, std::min(piece.size() - at, kLongLine));
            if (const qsizetype length = endOfLine(window, 0); length < window.size()) {
                takeWholeLine(window.first(length));
                end = at + length;
            }
        }
        if (end < 0) {
            m_lineOpen = true;
            end = at + continueLine(piece.sliced(at), still);
            if (end == piece.size())
                return; // the line runs on into the next piece
            endLine();
        }
        m_encoding.skipLineFeed = piece.at(end) == '\r';
        at = end + 1;
    }
}

void KeyValueParser::finish() {
    if (m_lineOpen)
        endLine();
}

void KeyValueParser::takeWholeLine(QByteArrayView line) {
    m_state.gIniValue = decodeLine(m_encoding, line);
    handOver();
}

// Takes the bytes of the open line up to its end (its position in rest, or rest's size when the
// line runs on).  A UTF-8 line is decoded while its end is searched, so a long line is gone
// through once.
qsizetype KeyValueParser::continueLine(QByteArrayView rest, qsizetype still) {
    if (m_encoding.markPending) {
        const qsizetype end = endOfLine(rest, 0);
        m_firstLine.append(rest.first(end));
        return end;
    }
    if (!m_encoding.utf8) {
        const qsizetype end = endOfLine(rest, 0);
        const QString part = Ansi::decode(rest.first(end));
        makeRoom(part.size(), still);
        std::copy(part.cbegin(), part.cend(), m_text.begin() + m_used);
        m_used += part.size();
        return end;
    }
    makeRoom(rest.size(), still);
    char16_t *const begin = reinterpret_cast<char16_t *>(m_text.data());
    char16_t *to = begin + m_used;
    const qsizetype end = m_utf8.decodeLine(rest, to);
    m_used = to - begin;
    return end;
}

// Makes room in the open line's text for more units (and the two a UTF-8 sequence held back
// may give).  A line that has grown long gets room for the bytes still expected at once, so its
// text is not copied as it grows.
void KeyValueParser::makeRoom(qsizetype more, qsizetype still) {
    const qsizetype needed = m_used + more + 2;
    if (needed <= m_text.size())
        return;
    qsizetype room = std::max(needed, 2 * m_text.size());
    if (needed >= kLongLine)
        room = std::max(room, needed + still);
    QString larger(room, Qt::Uninitialized);
    std::copy(m_text.cbegin(), m_text.cbegin() + m_used, larger.begin());
    m_text = std::move(larger);
}

void KeyValueParser::endLine() {
    m_lineOpen = false;
    if (m_encoding.markPending) {
        m_state.gIniValue = decodeLine(m_encoding, m_firstLine);
        m_firstLine.clear();
    } else {
        if (m_encoding.utf8) {
            char16_t *const begin = reinterpret_cast<char16_t *>(m_text.data());
            char16_t *to = begin + m_used;
            m_utf8.finish(to);
            m_used = to - begin;
        }
        m_text.truncate(m_used);
        m_text.squeeze();
        m_state.gIniValue = std::move(m_text);
        m_text = QString();
        m_used = 0;
    }
    handOver();
}

void KeyValueParser::handOver() {
    if (!splitKeyValue(m_state, m_keyQuotes, m_valueQuotes))
        return;
    if (m_keys == KeyCase::Lower)
        m_state.gIniKey = std::move(m_state.gIniKey).toLower(); // in its own buffer
    m_handle(m_state.gIniKey, m_state.gIniValue);
}

qint32 WriteLine(qint32 handle, QStringView text) {
    State &s = state();
    FileEncoding &e = encodingOf(s, handle);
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
