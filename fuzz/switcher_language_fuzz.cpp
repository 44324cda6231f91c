// Language files of the switcher programs: any bytes read over the built-in table.  A key that
// the table holds twice takes the file's last line for it, so one more write and read settles the
// file; from then on a write and a read must give the same file.
#include "switcher/ini_store.h"
#include "switcher/language_files.h"
#include "switcher/language_keys.h"

#include <cstdint>
#include <cstdlib>

namespace {
QByteArray readAndWrite(const QByteArray& file)
{
    LanguageTable table(matrixLanguageDefinition());
    std::vector<IniSection> sections = table.sections();
    IniStore::parseIni(file, sections);
    return IniStore::serializeIni(sections);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray settled = readAndWrite(readAndWrite(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    if (readAndWrite(settled) != settled)
        std::abort();
    return 0;
}
