// OSD digit-font files ("flash data" text): any bytes read as a font.  A font that was read is
// written again, and reading that file must give the same font.
#include "switcher/files/digit_font_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::optional<DigitFont> font =
        DigitFontFile::Read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!font)
        return 0;
    const std::optional<DigitFont> again = DigitFontFile::Read(DigitFontFile::Write(*font));
    if (!again || *again != *font)
        std::abort();
    return 0;
}
