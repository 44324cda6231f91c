// OSD configuration files (".osd"): any bytes imported over fresh settings.  The import is
// exported again, and importing that export must give the same file.
#include "switcher/files/osd_config_file.h"

#include <cstdint>
#include <cstdlib>

namespace {
QByteArray importAndExport(const QByteArray &file) {
    OsdSettings osd;
    QString language = QStringLiteral("English");
    const QStringList lines = OsdConfigFile::parse(file, osd, language);
    OsdConfigFile::normalModeText(lines);
    return OsdConfigFile::serialize(osd, language, lines);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray exported =
        importAndExport(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (importAndExport(exported) != exported)
        std::abort();
    return 0;
}
