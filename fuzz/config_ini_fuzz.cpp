// config.ini of the switcher programs: any bytes read as [USER-DATA] over a fresh 8 × 8 store.
// Whatever was read is written back, and reading that file again must give the same file.
#include "switcher/ini_store.h"
#include "switcher/language_keys.h"
#include "switcher/user_data.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray readAndWrite(const QByteArray& file)
{
    static const LanguageTable english(matrixLanguageDefinition());
    UserData user;
    OsdSettings osd;
    PasswordData passwords;
    NamesTable names;
    names.BuildNamesTable(8, 8, english);
    std::array<IniSection, 1> sections{userDataSection(user, osd, passwords, names)};
    IniStore::parseIni(file, sections);
    return IniStore::serializeIni(sections);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray written = readAndWrite(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (readAndWrite(written) != written)
        std::abort();
    return 0;
}
