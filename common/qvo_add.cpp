#include "common/qvo_add.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Qvo_add {
namespace {

constexpr qint32 kLongMax = std::numeric_limits<qint32>::max();
constexpr qint32 kLongMin = std::numeric_limits<qint32>::min();
constexpr char16_t kReplacement = 0xFFFD;
const QDate kDateZero(1899, 12, 30);

bool isSkippedInNumber(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

double readHex(QStringView s, qsizetype pos) {
    quint64 value = 0;
    for (; pos < s.size() && hexDigit(s[pos]) >= 0; ++pos) {
        value = value * 16 + quint64(hexDigit(s[pos]));
        if (value > 0xFFFFFFFFULL)
            return kLongMax;
    }
    return double(qint32(quint32(value)));
}

// Copies the digits from pos on into out; returns how many.
int appendDigits(QStringView s, qsizetype &pos, std::string &out) {
    int count = 0;
    for (; pos < s.size() && isDigit(s[pos]); ++pos, ++count)
        out.push_back(char(s[pos].unicode()));
    return count;
}

// The exponent part ("E" or "D", optional sign, digits); nothing when it has no digits.
void appendExponent(QStringView s, qsizetype pos, std::string &out) {
    if (pos >= s.size() || !QStringView(u"EeDd").contains(s[pos]))
        return;
    std::string exponent = "e";
    ++pos;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-'))
        exponent.push_back(char(s[pos++].unicode()));
    if (appendDigits(s, pos, exponent) > 0)
        out += exponent;
}

double readDecimal(QStringView s, qsizetype pos) {
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-'))
        negative = s[pos++] == u'-';
    std::string number;
    int digits = appendDigits(s, pos, number);
    if (pos < s.size() && s[pos] == u'.') {
        number.push_back('.');
        ++pos;
        digits += appendDigits(s, pos, number);
    }
    if (digits == 0)
        return 0;
    appendExponent(s, pos, number);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: tell overflow (a large mantissa or exponent) from
        // underflow by the sign of the decimal exponent.
        const std::size_t e = number.find('e');
        const bool tiny = e != std::string::npos && number.compare(e + 1, 1, "-") == 0;
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    }
    return negative ? -value : value;
}

} // namespace

State &state() {
    static State instance;
    return instance;
}

void ResetState() {
    state() = State{};
}

// --- Numbers ---------------------------------------------------------------------------------

double Val(QStringView text) {
    // The blanks are left out; a text without any is read where it stands.
    QString withoutBlanks;
    if (std::any_of(text.begin(), text.end(), isSkippedInNumber)) {
        withoutBlanks.reserve(text.size());
        for (QChar c : text) {
            if (!isSkippedInNumber(c))
                withoutBlanks.append(c);
        }
        text = withoutBlanks;
    }
    if (text.startsWith(u"&H", Qt::CaseInsensitive))
        return readHex(text, 2);
    return readDecimal(text, 0);
}

qint32 ToLong(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode: half to even
    if (rounded >= double(kLongMax))
        return kLongMax;
    if (rounded <= double(kLongMin))
        return kLongMin;
    return qint32(rounded);
}

qint32 ValLong(QStringView text) {
    return ToLong(Val(text));
}

qint32 Clamp(qint32 min, qint32 max, qint32 value) {
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

void KeepMax(qint32 &variable, qint32 candidate) {
    if (candidate > variable)
        variable = candidate;
}

void KeepMin(qint32 &variable, qint32 candidate) {
    if (candidate < variable)
        variable = candidate;
}

qint32 ToBool(qint32 value) {
    return value != 0 ? -1 : 0;
}

qint32 HexToLong(QStringView text) {
    qint32 value = 0;
    for (QChar c : text) {
        if (value > kLongMax / 16)
            continue; // value x 16 would leave the Long range: this digit is dropped
        value = value * 16 + std::max(hexDigit(c), 0);
    }
    return value;
}

QString LongToHex(qint32 value, qint32 minimumWidth) {
    const QString digits = QString::number(quint32(value), 16).toUpper();
    return digits.rightJustified(std::max<qint32>(minimumWidth, 0), u'0');
}

QString NormalizeIP(const QString &text) {
    QString rest = Trim(text);
    qint32 parts[4];
    for (int i = 0; i < 3; ++i)
        parts[i] = ValLong(NextToken(rest, u'.', true));
    parts[3] = ValLong(rest);
    parts[0] = Clamp(1, 255, parts[0]);
    for (int i = 1; i < 4; ++i)
        parts[i] = Clamp(0, 255, parts[i]);
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

// --- Tokens and quotes -----------------------------------------------------------------------

void SplitToken(QString &text, QString &token, QChar separator, bool skipLeading) {
    if (skipLeading) {
        qsizetype start = 0;
        while (start < text.size() && text[start] == separator)
            ++start;
        text.remove(0, start);
    }
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        token = text;
        text.clear();
        return;
    }
    // A token of its own with room keeps its buffer, so that a parser splitting line after line
    // into the same token allocates none.
    if (token.isDetached() && token.capacity() >= at) {
        token.resize(at);
        std::copy(text.cbegin(), text.cbegin() + at, token.begin());
    } else {
        token = text.left(at);
    }
    // Cut in place: dropping the front of a QString costs nothing, however long the rest.
    text.remove(0, at + 1);
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    text.remove(0, blanks);
}

QString NextToken(QString &text, QChar separator, bool skipLeading) {
    QString token;
    SplitToken(text, token, separator, skipLeading);
    return token;
}

bool StartsWithQuote(QStringView text, QStringView quoteSet) {
    QString &quote = state().quoteChar;
    quote.clear();
    if (quoteSet.isEmpty())
        return false;
    if (text.isEmpty()) {
        quote = quoteSet.first();
        return true;
    }
    if (!quoteSet.contains(text.first()))
        return false;
    quote = text.first();
    return true;
}

QString Unquote(const QString &text, bool fromStart, QStringView quoteSet) {
    if (!StartsWithQuote(text, quoteSet))
        return text;
    const QChar quote = state().quoteChar.at(0);
    // 0-based positions: the opening quote is at 0, a closing one must be at 1 or later.
    const qsizetype closing = fromStart ? text.indexOf(quote, 1) : text.lastIndexOf(quote);
    if (closing >= 1)
        return text.mid(1, closing - 1);
    return text.mid(1);
}

QString Trim(QStringView text) {
    return RTrim(LTrim(text));
}

void TrimInPlace(QString &text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    text.remove(0, start);
}

QString LTrim(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start).toString();
}

QString RTrim(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end).toString();
}

// --- Arrays ----------------------------------------------------------------------------------

qint32 AppendString(QStringList &array, const QString &value) {
    array.append(value);
    return qint32(array.size() - 1);
}

qint32 AppendLong(QList<qint32> &array, qint32 value) {
    array.append(value);
    return qint32(array.size() - 1);
}

qint32
FindString(const QStringList &array, QStringView text, qint32 skipHead, qint32 skipTail, qint32 start) {
    for (qsizetype i = std::max<qint32>(start, 0); i < array.size(); ++i) {
        QStringView element = array[i];
        if (skipTail > 0) {
            if (skipTail > element.size())
                continue;
            element.chop(skipTail);
        }
        if (skipHead > 0)
            element = element.mid(std::min<qsizetype>(skipHead, element.size()));
        if (element == text)
            return qint32(i);
    }
    return start - 1;
}

void FillLongs(QList<qint32> &array, qint32 value) {
    std::fill(array.begin(), array.end(), value);
}

void FillStrings(QStringList &array, const QString &value) {
    std::fill(array.begin(), array.end(), value);
}

// --- Dates -----------------------------------------------------------------------------------

double ToDateValue(const QDateTime &dateTime) {
    const qint64 days = kDateZero.daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime FromDateValue(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 3e6) // beyond any year a QDate can show usefully
        return {};
    qint64 days = qint64(std::trunc(value));
    qint64 seconds = std::llround(std::fabs(value - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    return QDateTime(kDateZero.addDays(days), QTime(0, 0).addSecs(int(seconds)), Qt::UTC);
}

QString FormatDateTime(double value) {
    const QDateTime dateTime = FromDateValue(value);
    if (value == 0 || !dateTime.isValid())
        return {};
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double Now() {
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return ToDateValue(now);
}

// --- Text conversion -------------------------------------------------------------------------

QString CutAtNul(QStringView text, qint32 maximum) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        return text.left(nul).toString();
    return text.left(std::max<qint32>(maximum - 1, 0)).toString();
}

qint32 UnsignedCode(qint32 code) {
    return code < 0 ? code + 65536 : code;
}

QByteArray EncodeUTF8(QStringView text) {
    QByteArray bytes(text.size() * 3, Qt::Uninitialized); // a unit gives at most 3 bytes, a pair 4
    char *to = bytes.data();
    const char16_t *from = text.utf16();
    const char16_t *const end = from + text.size();
    while (from < end) {
        const char32_t unit = *from++;
        if (unit < 0x80) {
            *to++ = char(unit);
        } else if (unit < 0x800) {
            *to++ = char(0xC0 | (unit >> 6));
            *to++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && from < end && QChar::isLowSurrogate(*from)) {
            const char32_t code = QChar::surrogateToUcs4(char16_t(unit), *from++);
            *to++ = char(0xF0 | (code >> 18));
            *to++ = char(0x80 | ((code >> 12) & 0x3F));
            *to++ = char(0x80 | ((code >> 6) & 0x3F));
            *to++ = char(0x80 | (code & 0x3F));
        } else {
            *to++ = char(0xE0 | (unit >> 12));
            *to++ = char(0x80 | ((unit >> 6) & 0x3F));
            *to++ = char(0x80 | (unit & 0x3F));
        }
    }
    bytes.truncate(to - bytes.constData());
    return bytes;
}

namespace {

// Whether widening stops at a line end (CR or LF) too, or only at a byte that is not ASCII.
enum class LineEnds { Pass, Stop };

// Copies the run of ASCII bytes from position i to to, one UTF-16 unit each, and returns where
// the run ends (with LineEnds::Stop, at a CR or LF too).
template <LineEnds ends> qsizetype widenAscii(const uchar *data, qsizetype i, qsizetype size, char16_t *&to) {
    while (i < size && data[i] < 0x80 && (ends == LineEnds::Pass || (data[i] != '\r' && data[i] != '\n')))
        *to++ = data[i++];
    return i;
}

// Writes the character of a lead byte b and its n continuation bytes c, or U+FFFD, to to.
void putSequence(char16_t *&to, uchar b, const uchar *c, qsizetype n) {
    // An overlong form (a character written with more bytes than it needs) is refused like a
    // broken sequence: no writer makes one, and C0 8A would otherwise smuggle a line end into a
    // value, which the next save would turn into a line of its own.
    if (n == 1 && b <= 0xDF) {
        const char16_t code = char16_t(((b & 0x1F) << 6) | (c[0] & 0x3F));
        *to++ = code >= 0x80 ? code : kReplacement;
    } else if (n == 2 && b >= 0xE0 && b <= 0xEF) {
        const char16_t code = char16_t(((b & 0x0F) << 12) | ((c[0] & 0x3F) << 6) | (c[1] & 0x3F));
        *to++ = code >= 0x800 ? code : kReplacement;
    } else if (n == 3 && b >= 0xF0 && b <= 0xF7) {
        const char32_t code = char32_t((b & 0x07) << 18) | char32_t((c[0] & 0x3F) << 12) |
                              char32_t((c[1] & 0x3F) << 6) | char32_t(c[2] & 0x3F);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            *to++ = QChar::highSurrogate(code);
            *to++ = QChar::lowSurrogate(code);
        } else {
            *to++ = kReplacement;
        }
    } else {
        *to++ = kReplacement;
    }
}

} // namespace

template <bool stopAtLineEnd> qsizetype Utf8Decoder::decodeRun(QByteArrayView bytes, char16_t *&to) {
    constexpr LineEnds ends = stopAtLineEnd ? LineEnds::Stop : LineEnds::Pass;
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (;;) {
        if (m_lead != 0) { // a sequence is open: its continuation bytes, then the character
            for (; i < size && (data[i] & 0xC0) == 0x80; ++i, ++m_count) {
                if (m_count < qsizetype(sizeof m_continuation))
                    m_continuation[m_count] = data[i];
            }
            if (i == size)
                return i; // the next bytes may still continue it
            finish(to);
        }
        i = widenAscii<ends>(data, i, size, to);
        if (i == size || data[i] < 0x80)
            return i;         // the end, or a line end
        if (data[i] < 0xC0) { // a continuation byte without its lead
            *to++ = kReplacement;
            ++i;
        } else {
            m_lead = data[i++];
        }
    }
}

qsizetype Utf8Decoder::decode(QByteArrayView bytes, char16_t *&to) {
    return decodeRun<false>(bytes, to);
}

qsizetype Utf8Decoder::decodeLine(QByteArrayView bytes, char16_t *&to) {
    return decodeRun<true>(bytes, to);
}

void Utf8Decoder::finish(char16_t *&to) {
    if (m_lead == 0)
        return;
    putSequence(to, m_lead, m_continuation, m_count);
    m_lead = 0;
    m_count = 0;
}

QString DecodeUTF8(QByteArrayView bytes) {
    // Never more units than bytes: a sequence of 2 to 4 bytes gives one or two, a broken byte one.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *to = begin;
    Utf8Decoder decoder;
    decoder.decode(bytes, to);
    decoder.finish(to);
    out.truncate(to - begin);
    return out;
}

QString DecodeUTF8Line(QByteArrayView bytes, qsizetype &lineEnd) {
    QString out(bytes.size(), Qt::Uninitialized); // never more units than bytes, as in DecodeUTF8
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *to = begin;
    Utf8Decoder decoder;
    lineEnd = decoder.decodeLine(bytes, to);
    decoder.finish(to);
    out.truncate(to - begin);
    return out;
}

// --- Paths -----------------------------------------------------------------------------------

QString FolderOf(QStringView path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash).toString();
}

QString FileNameOf(QStringView path) {
    return path.mid(path.lastIndexOf(u'/') + 1).toString();
}

QString SplitPath(QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const QString folder = FolderOf(path);
    path = path.mid(slash + 1);
    return folder;
}

QString ExtensionOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toString();
}

QString StripTrailingBackslashes(QStringView path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    return path.left(end).toString();
}

} // namespace Qvo_add
