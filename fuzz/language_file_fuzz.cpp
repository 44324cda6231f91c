// Language files come from translators and users: any bytes must load without harm.  Each input
// is read as a language file, and its messages and escapes used.
#include "common/bas_tongue.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool configured = [] {
        basTONGUE::Settings settings = basTONGUE::multiviewerSettings();
        settings.endProgram = [] {};
        basTONGUE::Configure(settings);
        return true;
    }();
    Q_UNUSED(configured)
    basTONGUE::ReadLanguageFrom(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (qint32 n : {-1, 0, 1, 7, 100, 101})
        basTONGUE::SetMessage(n, "default");
    for (const basTONGUE::TongueItem &item : basTONGUE::state().gTongueItems)
        basTONGUE::EscapeBreaks(basTONGUE::UnescapeText(item.Caption));
    return 0;
}
