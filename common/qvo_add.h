#pragma once
// General helpers of both programs: token splitting of command and reply texts, the one number
// reader every module uses, clamps, array appends and searches, date and hexadecimal texts, IPv4
// address normalisation, the UTF-8 conversion of the key=value files, and path splitting.
//
// Conventions: positions count UTF-16 units; Longs are qint32; a Boolean result is -1 or 0;
// arrays filled by the modules keep element 0 as a placeholder and use indices from 1; paths use
// "/" (":" is an ordinary character).  The file-system helpers of this module, CaptureLastError
// and CopyFileTo, are declared with the file wrappers in file_api.h.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Qvo_add {

/// Module state: the quote character found by the last StartsWithQuote (empty when none).
struct State {
    QString quoteChar;
};
State &state();
void ResetState();

// --- Numbers ---------------------------------------------------------------------------------

/// Reads the leading number of a text: blanks, tabs and line feeds are skipped wherever they
/// stand, then an optional sign, digits, an optional "." and fraction and an optional exponent
/// ("E" or "D"), or "&H" and hexadecimal digits (up to 8 digits read as a 32-bit two's
/// complement, so "&HFFFFFFFF" is -1; more saturate to 2147483647).  Reading stops at the first
/// other character; a text without a number reads 0; a value beyond the double range saturates.
double Val(QStringView text);

/// Rounds to the nearest Long, half to even (2.5 gives 2, 3.5 gives 4), and clamps to the Long
/// range; NaN gives 0.
qint32 ToLong(double value);

/// ToLong(Val(text)): the number of a text as a Long.
qint32 ValLong(QStringView text);

/// max when value > max, else min when value < min, else value (so min > max gives max first).
qint32 Clamp(qint32 min, qint32 max, qint32 value);

/// Raises the variable to the candidate when the candidate is larger.
void KeepMax(qint32 &variable, qint32 candidate);

/// Lowers the variable to the candidate when the candidate is smaller.
void KeepMin(qint32 &variable, qint32 candidate);

/// -1 for any non-zero value, else 0.
qint32 ToBool(qint32 value);

/// Hexadecimal digits to a Long, left to right; a non-digit counts as 0 and a digit that would
/// take the value out of the Long range is skipped ("FFFFFFFF" gives 0x0FFFFFFF).
qint32 HexToLong(QStringView text);

/// Upper-case hexadecimal digits of the 32-bit value (two's complement for a negative one),
/// padded with "0" on the left to the minimum width, never cut.
QString LongToHex(qint32 value, qint32 minimumWidth);

/// Four decimal numbers joined by "."; the first clamped to 1..255, the others to 0..255
/// ("10.1.300.x" gives "10.1.255.0", "" gives "1.0.0.0", "10.0.0.5.7" gives "10.0.0.6").
QString NormalizeIP(const QString &text);

// --- Tokens and quotes -----------------------------------------------------------------------

/// Cuts text at the first separator: the token is what stands before it (untrimmed) and text
/// keeps what follows it without leading blanks; without a separator the token is the whole
/// text and text becomes empty.  With skipLeading, leading separators are dropped first.
void SplitToken(QString &text, QString &token, QChar separator, bool skipLeading);

/// The token of SplitToken; the rest stays in text.
QString NextToken(QString &text, QChar separator, bool skipLeading);

/// Whether the text begins with one of the quote characters (an empty text counts as beginning
/// with the first); keeps that character as the module's quote character, or clears it.
bool StartsWithQuote(QStringView text, QStringView quoteSet);

/// The text between an opening quote of the set and its closing quote, searched from position 2
/// (fromStart) or from the end; without a closing quote everything after the opening one; a text
/// without an opening quote unchanged.
QString Unquote(const QString &text, bool fromStart, QStringView quoteSet);

/// Blanks (U+0020) removed from both ends; tabs and other white space stay.
QString Trim(QStringView text);
/// Trim on the text itself: nothing is copied, so a long value costs no more than a short one.
void TrimInPlace(QString &text);
/// Blanks removed from the start.
QString LTrim(QStringView text);
/// Blanks removed from the end.
QString RTrim(QStringView text);

// --- Arrays ----------------------------------------------------------------------------------

/// Appends the value and returns its index (an empty array gets it as element 0).
qint32 AppendString(QStringList &array, const QString &value);

/// Appends the value and returns its index (an empty array gets it as element 0).
qint32 AppendLong(QList<qint32> &array, qint32 value);

/// First index from start on whose element, without its first skipHead and last skipTail
/// characters, equals the text; start - 1 when there is none.  An element shorter than skipTail
/// never matches.
qint32 FindString(const QStringList &array, QStringView text, qint32 skipHead, qint32 skipTail, qint32 start);

/// Sets every element, element 0 included.
void FillLongs(QList<qint32> &array, qint32 value);
void FillStrings(QStringList &array, const QString &value);

// --- Dates -----------------------------------------------------------------------------------
// A date value counts days since 1899-12-30 00:00 with the time of day as the fraction; before
// that day the fraction still counts forward (-1.25 is 1899-12-29 06:00).

/// The date value of the date and time as the QDateTime shows them (its own time zone).
double ToDateValue(const QDateTime &dateTime);

/// The date and time of a date value, to the nearest second, as a QDateTime in UTC that stands
/// for the plain date and time (date values carry no zone).  Invalid for NaN or infinity.
QDateTime FromDateValue(double value);

/// "YYYY-MM-DD HH:MM:SS" on a 24-hour clock; "" for 0 or a value that is no date.
QString FormatDateTime(double value);

/// The date value of the local date and time now, in whole seconds.
double Now();

// --- Text conversion -------------------------------------------------------------------------

/// The text before its first NUL; without a NUL its first maximum - 1 characters.
QString CutAtNul(QStringView text, qint32 maximum);

/// A 16-bit character code taken as 0..65535 (a negative code + 65536).
qint32 UnsignedCode(qint32 code);

/// UTF-8 bytes: a surrogate pair as one 4-byte sequence, a lone surrogate half as 3 bytes (so
/// that it reads back unchanged).
QByteArray EncodeUTF8(QStringView text);

/// Decodes UTF-8 leniently: 1-, 2- and 3-byte sequences by their formulas (3-byte surrogate
/// halves written by older files come back as the halves), a 4-byte sequence of U+10000 ..
/// U+10FFFF as a surrogate pair; a stray continuation byte, or a lead byte with a run of
/// continuation bytes of the wrong length, or an overlong form, becomes one U+FFFD.  Never fails.
QString DecodeUTF8(QByteArrayView bytes);

/// UTF-8 decoded as DecodeUTF8 decodes it, from bytes that come in pieces: a sequence cut
/// between two pieces is held back until its end is seen.  The units go to to, which needs room
/// for one a byte and two more.
class Utf8Decoder {
  public:
    /// Decodes all the bytes; returns their size.
    qsizetype decode(QByteArrayView bytes, char16_t *&to);
    /// Decodes the bytes up to the first CR or LF and returns its position (the size without one).
    qsizetype decodeLine(QByteArrayView bytes, char16_t *&to);
    /// The text ends: writes the sequence still open, if any.
    void finish(char16_t *&to);

  private:
    template <bool stopAtLineEnd> qsizetype decodeRun(QByteArrayView bytes, char16_t *&to);

    uchar m_lead = 0; // the open sequence's lead byte; 0 when none is open
    uchar m_continuation[3] = {};
    qsizetype m_count = 0; // its continuation bytes so far (the first three are kept)
};

/// DecodeUTF8 of the bytes up to the first CR or LF (or all of them), found while decoding;
/// lineEnd is set to that CR's or LF's position (the size when there is none).  The text is
/// first made as long as all the bytes: meant for a line known to be long.
QString DecodeUTF8Line(QByteArrayView bytes, qsizetype &lineEnd);

// --- Paths -----------------------------------------------------------------------------------

/// The folder part: up to the last "/" without it; "/" when nothing is left; "" without a "/".
QString FolderOf(QStringView path);

/// Everything after the last "/" (the whole path without one).
QString FileNameOf(QStringView path);

/// Returns FolderOf(path) and leaves the file-name part in path; without a "/" returns "" and
/// leaves path as it is.
QString SplitPath(QString &path);

/// The text after the last ".", or "" without a dot (callers pass a bare file name).
QString ExtensionOf(QStringView name);

/// The path without its trailing "/" characters; a path made only of "/" gives "/" (the root).
QString StripTrailingBackslashes(QStringView path);

} // namespace Qvo_add
