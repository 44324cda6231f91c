#include "switcher/files/ini_store.h"

#include "platform/file_layer.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcIniStore, "veltaro.switcher.ini", QtInfoMsg)

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QStringView trimBlanks(QStringView text) {
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Appends a name with each code point folded on its own, the way a comparison ignoring case folds
// them: two names are equal ignoring case exactly when their folded forms are equal.
void appendFolded(QString &out, QStringView name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
        const char32_t folded = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(folded)) {
            out += QChar(QChar::highSurrogate(folded));
            out += QChar(QChar::lowSurrogate(folded));
        } else {
            out += QChar(char16_t(folded));
        }
    }
}

// The folded names of a section's keys: integer keys first, then text keys, each name at the
// position of the first key that bears it.  The folded names lie one after the other in one text,
// found through a table of positions hashed on them: a few hundred names make four allocations.
struct FoldedNames {
    std::vector<QString> names;  // every key's name as the table gives it, in that order
    QString folded;              // every name folded, in the same order
    std::vector<uint32_t> ends;  // where each name's folded form ends in `folded`
    std::vector<uint32_t> table; // 0 free, else the position + 1 of the first key with a folded name

    explicit FoldedNames(const IniSection &section) {
        const size_t count = section.integerKeys.size() + section.textKeys.size();
        names.reserve(count);
        ends.reserve(count);
        size_t tableSize = 1;
        while (tableSize < 2 * count)
            tableSize *= 2;
        table.assign(tableSize, 0);
        qsizetype length = 0;
        for (const std::vector<IniKey> *keys : {&section.integerKeys, &section.textKeys}) {
            for (const IniKey &key : *keys)
                length += key.name.size();
        }
        folded.reserve(length);
        for (const std::vector<IniKey> *keys : {&section.integerKeys, &section.textKeys}) {
            for (const IniKey &key : *keys) {
                appendFolded(folded, key.name);
                ends.push_back(uint32_t(folded.size()));
                const uint32_t position = uint32_t(names.size());
                uint32_t &slot = table[slotOf(foldedAt(position))];
                if (slot == 0)
                    slot = position + 1;
                names.push_back(key.name);
            }
        }
        folded.squeeze();
    }
    /// The position of the first key whose folded name is `name`, or none.
    std::optional<size_t> find(QStringView name) const {
        const uint32_t slot = table[slotOf(name)];
        return slot == 0 ? std::nullopt : std::optional<size_t>(slot - 1);
    }
    bool sameNames(const IniSection &section) const {
        if (names.size() != section.integerKeys.size() + section.textKeys.size())
            return false;
        auto name = names.begin();
        for (const std::vector<IniKey> *keys : {&section.integerKeys, &section.textKeys}) {
            for (const IniKey &key : *keys) {
                if (key.name != *name++)
                    return false;
            }
        }
        return true;
    }

  private:
    QStringView foldedAt(uint32_t position) const {
        const uint32_t start = position == 0 ? 0 : ends[position - 1];
        return QStringView(folded).mid(start, ends[position] - start);
    }
    /// The slot of a folded name: the one that holds it, else the free one where it would go.
    size_t slotOf(QStringView name) const {
        const size_t mask = table.size() - 1;
        for (size_t i = qHash(name) & mask;; i = (i + 1) & mask) {
            if (table[i] == 0 || foldedAt(table[i] - 1) == name)
                return i;
        }
    }
};

// The folded names of the sections read last, most recent first.  A program reads the same tables
// again and again (the settings from two folders, a language file over the built-in texts), and
// folding several hundred names costs more than reading a file: a table whose names are the same
// as before (the same strings, mostly, which compare at once) takes them from here.
std::shared_ptr<const FoldedNames> foldedNamesOf(const IniSection &section) {
    constexpr size_t kKept = 8;
    thread_local std::vector<std::shared_ptr<const FoldedNames>> recent;
    const auto found = std::find_if(
        recent.begin(), recent.end(), [&section](const auto &folded) { return folded->sameNames(section); });
    std::shared_ptr<const FoldedNames> folded;
    if (found != recent.end()) {
        folded = *found;
        recent.erase(found);
    } else {
        folded = std::make_shared<const FoldedNames>(section);
        if (recent.size() == kKept)
            recent.pop_back();
    }
    recent.insert(recent.begin(), folded);
    return folded;
}

// Keys are matched ignoring case over their whole length; the first key of the table with a name
// wins, integer keys before text keys.  The folded names are hashed, so a line costs one fold and
// one look-up however many keys the table has.
class KeyIndex {
  public:
    explicit KeyIndex(IniSection &section) : m_section(&section), m_folded(foldedNamesOf(section)) {}
    IniKey *find(QStringView name) const {
        m_name.truncate(0);
        appendFolded(m_name, name);
        const std::optional<size_t> found = m_folded->find(m_name);
        if (!found)
            return nullptr;
        const size_t integers = m_section->integerKeys.size();
        return *found < integers ? &m_section->integerKeys[*found] : &m_section->textKeys[*found - integers];
    }

  private:
    IniSection *m_section;
    std::shared_ptr<const FoldedNames> m_folded;
    mutable QString m_name; // the name looked up, folded (kept to spare an allocation per line)
};

// The first section whose header the line begins with, or none.
std::optional<size_t> sectionOfHeader(QStringView line, std::span<const IniSection> sections) {
    for (size_t s = 0; s < sections.size(); ++s) {
        if (line.startsWith(sections[s].name, Qt::CaseInsensitive))
            return s;
    }
    return std::nullopt;
}

// How much of a text value the store keeps: kMaxValueLength units, without splitting a surrogate pair.
qsizetype keptLength(QStringView value) {
    if (value.size() <= IniStore::kMaxValueLength)
        return value.size();
    return value.at(IniStore::kMaxValueLength - 1).isHighSurrogate() ? IniStore::kMaxValueLength - 1
                                                                     : IniStore::kMaxValueLength;
}

// Applies one trimmed line, free of control characters, to the section's keys; a key the table
// lacks goes to otherKey when it is set.
void applyKeyLine(QStringView line,
                  const IniSection &section,
                  const KeyIndex &keys,
                  const IniStore::OtherKeyHandler &otherKey) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    const QStringView name = trimBlanks(line.left(equals));
    const QStringView value = trimBlanks(line.mid(equals + 1));
    if (name.isEmpty() || value.isEmpty())
        return; // an empty value never clears a setting
    IniKey *key = keys.find(name);
    if (key != nullptr && key->integer != nullptr) {
        *key->integer = IniStore::parseIniInteger(value);
        return;
    }
    if (key == nullptr && !otherKey)
        return;
    // Cut to the buffer's length; a blank left at the end would not survive the next read.
    QStringView text = value.left(keptLength(value));
    while (text.endsWith(u' '))
        text.chop(1);
    if (key == nullptr)
        otherKey(section, name, text);
    else if (key->text != nullptr && *key->text != text)
        *key->text = text.toString();
}

// The control characters (category Cc): U+0000 to U+001F and U+007F to U+009F.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Turns every control character of a file's text but the line ends into a blank.  A file without
// control characters, as files are, is looked through once and not written to.
void blankControlsInLines(QString &text) {
    const auto toBlank = [](QChar c) { return isControl(c.unicode()) && c != u'\r' && c != u'\n'; };
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), toBlank) - text.cbegin();
    if (first == text.size())
        return;
    for (auto c = text.begin() + first; c != text.end(); ++c) {
        if (toBlank(*c))
            *c = u' ';
    }
}

// Calls handle with every line of the file's text (see readIniLines), control characters other
// than the line ends turned into blanks when blanked is set.
template <typename Handle> void forEachLine(const QByteArray &fileBytes, bool blanked, Handle &&handle) {
    QByteArrayView bytes(fileBytes);
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    QString text = QString::fromUtf8(bytes);
    if (blanked)
        blankControlsInLines(text);
    // The line ends are found by the string search, CR and LF each looked for again only once passed.
    const QStringView all(text);
    qsizetype nextCr = -2;
    qsizetype nextLf = -2;
    qsizetype start = 0;
    while (start < all.size()) {
        if (nextCr != -1 && nextCr < start)
            nextCr = all.indexOf(u'\r', start);
        if (nextLf != -1 && nextLf < start)
            nextLf = all.indexOf(u'\n', start);
        const qsizetype end = nextCr < 0 ? nextLf : nextLf < 0 ? nextCr : std::min(nextCr, nextLf);
        if (end < 0)
            break;
        handle(all.sliced(start, end - start));
        start = end + (all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n' ? 2 : 1);
    }
    if (start < all.size())
        handle(all.sliced(start));
}

// One line of a file's bytes as the readers cut it: its text from start to end, the next line from
// next (end itself when the line is the last and has no line end).
struct ByteLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// Calls handle with every line of the bytes from `from` on, cut where the readers cut them.
template <typename Handle> void forEachByteLine(QByteArrayView bytes, qsizetype from, Handle &&handle) {
    for (qsizetype start = from; start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        handle(ByteLine{start, end, next});
        start = next;
    }
}

// The line end a file uses: that of its first line, CR LF (the writer's) when it has none.
QByteArray lineEndOf(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            return QByteArrayLiteral("\n");
        if (bytes[i] == '\r')
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QByteArrayLiteral("\r\n")
                                                                : QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\r\n");
}

// What a file holds of one section: which of its keys the file gives a value (by the position of
// the first key of each name, integer keys first) and the last line read in it.
struct SectionInFile {
    std::shared_ptr<const FoldedNames> names;
    std::vector<bool> given;
    std::optional<ByteLine> last;
};

// The key lines, each ended by lineEnd, of the section's keys whose name the file gives no value,
// every name once, in table order.  A text key without a text is left out: its line would give
// none either.
QByteArray missingKeyLines(const IniSection &section, SectionInFile &inFile, const QByteArray &lineEnd) {
    QString lines;
    QString folded;
    size_t position = 0;
    for (const std::vector<IniKey> *keys : {&section.integerKeys, &section.textKeys}) {
        for (const IniKey &key : *keys) {
            ++position;
            folded.truncate(0);
            appendFolded(folded, key.name);
            const std::optional<size_t> first = inFile.names->find(folded);
            if (!first || inFile.given[*first] || (key.text != nullptr && key.text->isEmpty()))
                continue;
            inFile.given[*first] = true;
            lines += key.name;
            lines += u'=';
            if (key.integer != nullptr)
                lines += QString::number(*key.integer);
            else
                IniStore::appendIniText(lines, *key.text);
            lines += QString::fromLatin1(lineEnd);
        }
    }
    return lines.toUtf8();
}

} // namespace

namespace IniStore {

void appendIniText(QString &out, QStringView value) {
    const QStringView kept = value.left(keptLength(value));
    const auto firstControl =
        std::find_if(kept.begin(), kept.end(), [](QChar c) { return isControl(c.unicode()); });
    out += kept;
    if (firstControl == kept.end())
        return;
    for (auto c = out.end() - (kept.end() - firstControl); c != out.end(); ++c) {
        if (isControl(c->unicode()))
            *c = u' ';
    }
}

QString toIniText(QStringView value) {
    // Only what is kept is cleaned: a long value costs no more than a short one.
    QString text;
    appendIniText(text, value);
    return text;
}

int32_t parseIniInteger(QStringView value) {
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

QStringList readIniLines(const QByteArray &fileBytes) {
    QStringList lines;
    forEachLine(fileBytes, false, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

void forEachIniLine(const QByteArray &fileBytes, const std::function<void(QStringView line)> &handle) {
    forEachLine(fileBytes, false, handle);
}

void parseIni(const QByteArray &fileBytes, std::span<IniSection> sections, const OtherKeyHandler &otherKey) {
    std::vector<KeyIndex> indexes;
    indexes.reserve(sections.size());
    for (IniSection &section : sections)
        indexes.emplace_back(section);

    size_t current = indexes.size();
    // TAB and every other control character count as a blank.
    forEachLine(fileBytes, true, [&](QStringView line) {
        const QStringView trimmed = trimBlanks(line);
        if (trimmed.isEmpty())
            return;
        if (trimmed.front() == u'[') {
            // A header that names no section of the table leaves the current section as it was.
            if (const std::optional<size_t> section = sectionOfHeader(trimmed, sections))
                current = *section;
            return;
        }
        if (current < indexes.size())
            applyKeyLine(trimmed, sections[current], indexes[current], otherKey);
    });
}

QByteArray serializeIni(std::span<const IniSection> sections) {
    // Appended in place: writing a table allocates a few times, however many keys it has.
    QString text;
    bool first = true;
    for (const IniSection &section : sections) {
        if (!first)
            text += QLatin1String("\r\n");
        first = false;
        text += section.name;
        text += QLatin1String("\r\n");
        for (const IniKey &key : section.integerKeys) {
            char digits[16];
            const auto end = std::to_chars(std::begin(digits), std::end(digits), *key.integer).ptr;
            text += key.name;
            text += u'=';
            text += QLatin1StringView(digits, end - digits);
            text += QLatin1String("\r\n");
        }
        for (const IniKey &key : section.textKeys) {
            text += key.name;
            text += u'=';
            appendIniText(text, *key.text);
            text += QLatin1String("\r\n");
        }
    }
    return kUtf8Bom + text.toUtf8();
}

QByteArray withMissingKeys(const QByteArray &fileBytes, std::span<const IniSection> sections) {
    const QByteArrayView bytes(fileBytes);
    const qsizetype from = bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
    const QByteArray lineEnd = lineEndOf(bytes.sliced(from));

    // Which keys the file gives a value and where each section's lines end, read as parseIni reads.
    std::vector<SectionInFile> inFile;
    for (const IniSection &section : sections) {
        SectionInFile &found = inFile.emplace_back();
        found.names = foldedNamesOf(section);
        found.given.assign(section.integerKeys.size() + section.textKeys.size(), false);
    }
    size_t current = sections.size();
    QString folded;
    forEachByteLine(bytes, from, [&](const ByteLine &line) {
        QString text = QString::fromUtf8(bytes.sliced(line.start, line.end - line.start));
        blankControlsInLines(text);
        const QStringView trimmed = trimBlanks(text);
        if (trimmed.isEmpty())
            return;
        if (trimmed.front() == u'[') {
            if (const std::optional<size_t> section = sectionOfHeader(trimmed, sections)) {
                current = *section;
                inFile[current].last = line;
            }
            return;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        if (current == sections.size() || equals < 0)
            return;
        SectionInFile &found = inFile[current];
        found.last = line;
        const QStringView name = trimBlanks(trimmed.left(equals));
        if (name.isEmpty() || trimBlanks(trimmed.mid(equals + 1)).isEmpty())
            return; // gives no value
        folded.truncate(0);
        appendFolded(folded, name);
        if (const std::optional<size_t> key = found.names->find(folded))
            found.given[*key] = true;
    });

    // The missing lines of a section go after its last line; a section the file lacks goes at its
    // end with its header.
    std::vector<std::pair<qsizetype, QByteArray>> insertions;
    QByteArray appended;
    for (size_t s = 0; s < sections.size(); ++s) {
        const QByteArray lines = missingKeyLines(sections[s], inFile[s], lineEnd);
        if (lines.isEmpty())
            continue;
        if (const std::optional<ByteLine> &last = inFile[s].last) {
            const bool ended = last->next > last->end;
            insertions.emplace_back(ended ? last->next : last->end, ended ? lines : lineEnd + lines);
        } else {
            appended +=
                (appended.isEmpty() ? QByteArray() : lineEnd) + sections[s].name.toUtf8() + lineEnd + lines;
        }
    }
    if (insertions.empty() && appended.isEmpty())
        return fileBytes;
    std::sort(
        insertions.begin(), insertions.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray out;
    qsizetype copied = 0;
    for (const auto &[at, lines] : insertions) {
        out += bytes.sliced(copied, at - copied);
        out += lines;
        copied = at;
    }
    out += bytes.sliced(copied);
    if (!appended.isEmpty()) {
        if (out.size() > from) {
            if (!out.endsWith('\n') && !out.endsWith('\r'))
                out += lineEnd;
            out += lineEnd; // an empty line before the header, as the writer puts it
        }
        out += appended;
    }
    return out;
}

bool ReadIniFile(const QString &path, std::span<IniSection> sections) {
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

bool holdsSecret(std::span<const IniSection> sections) {
    const auto secret = [](const IniKey &key) { return key.secret; };
    return std::any_of(sections.begin(), sections.end(), [&secret](const IniSection &section) {
        return std::any_of(section.integerKeys.begin(), section.integerKeys.end(), secret) ||
               std::any_of(section.textKeys.begin(), section.textKeys.end(), secret);
    });
}

bool WriteIniFile(const QString &path, std::span<const IniSection> sections) {
    if (path.isEmpty() || sections.empty())
        return false;
    const FileLayer::Privacy privacy =
        holdsSecret(sections) ? FileLayer::Privacy::OwnerOnly : FileLayer::Privacy::Shared;
    if (FileLayer::writeWholeFile(path, serializeIni(sections), privacy))
        return true;
    qCWarning(lcIniStore) << "cannot write" << path << ":" << FileLayer::lastErrorReason()
                          << "; the previous file is kept";
    return false;
}

} // namespace IniStore
