// Language files of the switcher programs: any bytes read over the built-in table.  A key that
// the table holds twice takes the file's last line for it, so one more write and read settles the
// file; from then on a write and a read must give the same file.
//
// The lines of one key name reach only the first key of that name in their section, so names never
// act on each other.  The property is therefore checked on the whole table once, for the built-in
// texts (an empty file), and for each input on the names whose texts the input changed, each write
// holding the lines of those names alone: the rest of the file is the built-in one, checked already.
#include "fuzz/builtin_language.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// The text keys a check covers: [section][index in the section]; none means every key.
using Kept = std::vector<std::vector<size_t>>;

// One read of the file over the built-in texts of the kept keys, and one write of them.
QByteArray readAndWrite(const QByteArray &file, const std::optional<Kept> &kept) {
    if (!kept) {
        LanguageTable table = builtIn().table; // a copy shares the built-in texts
        std::vector<IniSection> sections = table.sections();
        IniStore::parseIni(file, sections);
        return IniStore::serializeIni(sections);
    }
    const std::vector<IniSection> &all = builtIn().sections;
    size_t count = 0;
    for (const std::vector<size_t> &keys : *kept)
        count += keys.size();
    std::vector<QString> texts;
    texts.reserve(count); // the keys point into it: it never grows past this
    int32_t location = builtIn().table.SystemLocationID;
    std::vector<IniSection> sections;
    for (size_t s = 0; s < all.size(); ++s) {
        IniSection section{all[s].name, {}, {}};
        for (const IniKey &key : all[s].integerKeys)
            section.integerKeys.push_back({key.name, &location, nullptr});
        for (const size_t k : (*kept)[s]) {
            texts.push_back(*all[s].textKeys[k].text);
            section.textKeys.push_back({all[s].textKeys[k].name, nullptr, &texts.back()});
        }
        sections.push_back(std::move(section));
    }
    IniStore::parseIni(file, sections);
    return IniStore::serializeIni(sections);
}

void checkSettles(const QByteArray &file, const std::optional<Kept> &kept) {
    const QByteArray settled = readAndWrite(readAndWrite(file, kept), kept);
    if (readAndWrite(settled, kept) != settled)
        std::abort();
}

bool lessIgnoringCase(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The keys of every name under which the file changed a text.
Kept keysOfChangedNames(const QByteArray &file) {
    LanguageTable table = builtIn().table;
    std::vector<IniSection> sections = table.sections();
    IniStore::parseIni(file, sections);
    const std::vector<IniSection> &all = builtIn().sections;
    Kept kept(sections.size());
    for (size_t s = 0; s < sections.size(); ++s) {
        std::vector<QString> names;
        for (size_t k = 0; k < sections[s].textKeys.size(); ++k) {
            if (*sections[s].textKeys[k].text != *all[s].textKeys[k].text)
                names.push_back(all[s].textKeys[k].name);
        }
        if (names.empty())
            continue;
        std::sort(names.begin(), names.end(), lessIgnoringCase);
        for (size_t k = 0; k < all[s].textKeys.size(); ++k) {
            if (std::binary_search(names.begin(), names.end(), all[s].textKeys[k].name, lessIgnoringCase))
                kept[s].push_back(k);
        }
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool wholeTableSettles = (checkSettles(QByteArray(), std::nullopt), true);
    (void)wholeTableSettles;
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    checkSettles(file, keysOfChangedNames(file));
    return 0;
}
