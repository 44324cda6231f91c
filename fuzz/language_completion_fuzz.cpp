// The texts a language file lacks, added to it: any bytes, completed over the built-in table.  The
// completed file holds every byte of the file in its order, reads as the file does (the file's
// texts where it gives them, the built-in ones elsewhere) and lacks nothing any more.
#include "fuzz/builtin_language.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The file read over the built-in texts, as the writer writes them.
QByteArray readOverBuiltIn(const QByteArray &file) {
    LanguageTable table = builtIn().table; // a copy shares the built-in texts
    std::vector<IniSection> sections = table.sections();
    IniStore::parseIni(file, sections);
    return IniStore::serializeIni(sections);
}

bool holdsInOrder(const QByteArray &whole, const QByteArray &part) {
    qsizetype at = 0;
    for (const char byte : whole) {
        if (at < part.size() && part[at] == byte)
            ++at;
    }
    return at == part.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::vector<IniSection> &sections = builtIn().sections;
    const QByteArray completed = IniStore::withMissingKeys(file, sections);
    if (!holdsInOrder(completed, file))
        std::abort();
    if (readOverBuiltIn(completed) != readOverBuiltIn(file))
        std::abort();
    if (IniStore::withMissingKeys(completed, sections) != completed)
        std::abort();
    return 0;
}
