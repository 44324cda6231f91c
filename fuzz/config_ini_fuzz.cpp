// config.ini of the switcher programs: any bytes read as [USER-DATA] over a fresh 8 × 8 store.
// Whatever was read is written back, and reading that file again must give the same file.
#include "switcher/files/ini_store.h"
#include "switcher/files/language_keys.h"
#include "switcher/files/user_data.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray readAndWrite(const QByteArray &file) {
    // The default names table is built once; each input starts from a copy of it.
    static const NamesTable defaultNames = [] {
        const LanguageTable english(matrixLanguageDefinition());
        NamesTable table;
        table.BuildNamesTable(8, 8, english);
        return table;
    }();
    UserData user;
    OsdSettings osd;
    PasswordData passwords;
    NamesTable names = defaultNames;
    std::array<IniSection, 1> sections{userDataSection(user, osd, passwords, names)};
    IniStore::parseIni(file, sections);
    return IniStore::serializeIni(sections);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray written =
        readAndWrite(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (readAndWrite(written) != written)
        std::abort();
    return 0;
}
