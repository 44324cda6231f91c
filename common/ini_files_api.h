#pragma once
// Line-oriented key=value text files (settings, device models, layouts, language files).
//
// Reading: OpenRead, then ReadKeyValue while gIniEOF is false (the call that sets gIniEOF still
// leaves a valid key and value), then CloseFile.  Writing: OpenWrite, WriteLine per line (the
// stamp line of mod_ini_stamp.h first), then CloseFile, which puts the new file in place of the
// old one only when every write succeeded.  Several files may be open at once (a language
// template stays open while the forms it lists read their own files): each keeps its encoding.
//
// Encoding modes (both opens): 0 reads UTF-8 when the first line begins with the byte-order mark
// EF BB BF and ANSI (Windows-1251) otherwise, and writes the mark and UTF-8; 1 reads UTF-8
// (dropping a mark) and writes the mark and UTF-8; 2 reads as 1 and writes UTF-8 without mark;
// 3 reads and writes ANSI (a mark stays in the first line); any other mode acts as 0.
//
// Lines end at CR, CR LF or a lone LF (a missing end on the last line is fine) and are written
// with CR LF.  A line splits at its first "=" after any leading "="; key and value are trimmed of
// blanks (tabs stay); a line whose key is empty or begins with ";" carries no key.
#include "common/qvo_add.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <vector>

namespace IniFilesAPI {

/// The encoding state of one open file.
struct FileEncoding {
    bool utf8 = false;         // lines are UTF-8 (else ANSI)
    bool markPending = false;  // reading: first line still to be tested for the mark;
                               // writing: the mark still to be written
    bool skipLineFeed = false; // the last line ended at CR: an LF right after it belongs to it
    QByteArray content;        // reading: the whole file, read at the open
    qsizetype position = 0;    // reading: where the next line begins in content
};

/// One line of a key=value file that carries a key.
struct KeyValue {
    QString key;
    QString value;
};

struct State {
    QString gIniKey;                      // key of the last ReadKeyValue (also when it returned false)
    QString gIniValue;                    // ReadLine: the decoded line; ReadKeyValue: the value
    bool gIniEOF = true;                  // end reached, a read failed, or the last open failed
    bool gIniUTF8 = false;                // the file used last is UTF-8 (else ANSI); false after a close
    bool gIniMarkPending = false;         // the file used last still has its mark to test or to write
    std::map<qint32, FileEncoding> files; // by handle, while open
};
State &state();
void ResetState();

/// Opens an existing file for reading and reads it whole; the handle (also stored in handle), or
/// -1 with gLastError 2 for a missing file (handle untouched) or the system's code (5 for anything
/// but a regular file, 223 for a file over FileLayer::kMaxReadBytes), and gIniEOF true.
qint32 OpenRead(const QString &path, qint32 &handle, qint32 mode);

/// Opens the file for writing (the old file stays until CloseFile succeeds); the handle (also
/// stored in handle) or -1 with the code in gLastError and the encoding state unchanged.
qint32 OpenWrite(const QString &path, qint32 &handle, qint32 mode);

/// Closes the file (a written one replaces the old file now), sets handle to 0 and clears the
/// encoding state; returns the error code, which stays in gLastError (a write that failed
/// earlier is reported here and the old file kept).  gIniEOF keeps its value.
qint32 CloseFile(qint32 &handle);

/// Reads one line into gIniValue, decoded; sets gIniEOF at the end of the file or on a read
/// error.  The terminator byte ends a line; with CR (the only one the programs use) a lone LF
/// ends a line too and the LF of CR LF is dropped.
void ReadLine(qint32 handle, char terminator = '\r');

/// Reads the next line into gIniKey and gIniValue; false for a line without a key (empty or
/// a ";" comment).  Non-empty quote sets unquote the key or value (closing quote searched from
/// the end).
bool ReadKeyValue(qint32 handle, QStringView keyQuotes = {}, QStringView valueQuotes = {});

/// The lines of a file's bytes that carry a key, as OpenRead in the mode and ReadKeyValue with
/// the quote sets read them; no file and no state are touched.
std::vector<KeyValue> ParseKeyValues(const QByteArray &bytes,
                                     qint32 mode,
                                     QStringView keyQuotes = {},
                                     QStringView valueQuotes = {});

/// The same lines handed to handle one by one as they are cut, none of them kept.
void ForEachKeyValue(const QByteArray &bytes,
                     qint32 mode,
                     const std::function<void(const QString &key, const QString &value)> &handle,
                     QStringView keyQuotes = {},
                     QStringView valueQuotes = {});

/// The lines of ForEachKeyValue from bytes that come in pieces (a file read a piece at a time):
/// cut, decoded and handed over as if the bytes were whole, whatever the cuts.
class KeyValueParser {
  public:
    using Handler = std::function<void(const QString &key, const QString &value)>;
    enum class KeyCase { AsWritten, Lower };

    KeyValueParser(qint32 mode,
                   Handler handle,
                   QStringView keyQuotes = {},
                   QStringView valueQuotes = {},
                   KeyCase keys = KeyCase::AsWritten);

    /// Hands over the lines the piece ends; still is how many bytes are expected after it (a
    /// line found long is given room for them at once).
    void feed(QByteArrayView piece, qsizetype still = 0);

    /// The bytes have ended: hands over the last line.
    void finish();

  private:
    void takeWholeLine(QByteArrayView line);
    qsizetype continueLine(QByteArrayView rest, qsizetype still);
    void makeRoom(qsizetype more, qsizetype still);
    void endLine();
    void handOver();

    Handler m_handle;
    QString m_keyQuotes;
    QString m_valueQuotes;
    KeyCase m_keys;
    State m_state; // the line's key and value as they are cut
    FileEncoding m_encoding;
    bool m_lineOpen = false; // a line runs on past the bytes fed so far
    QString m_text;          // its text so far (its first m_used units)
    qsizetype m_used = 0;
    QByteArray m_firstLine; // the bytes so far of a first line still to be tested for the mark
    Qvo_add::Utf8Decoder m_utf8;
};

/// Writes the text and CR LF in the file's encoding (the byte-order mark first when it is still
/// due); returns the error code of the write.
qint32 WriteLine(qint32 handle, QStringView text);

} // namespace IniFilesAPI
