// The key=value reader on arbitrary file contents, in every encoding mode: it must end, never
// crash, and never leave a line end inside a key or a value.  A key is never empty, unless
// unquoting emptied it (a line that is a lone quote).
#include "common/ini_files_api.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

bool hasLineEnd(const QString &text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (qint32 mode = 0; mode <= 3; ++mode) {
        const auto pairs =
            IniFilesAPI::ParseKeyValues(bytes, mode, mode == 2 ? u"\"'" : u"", mode == 2 ? u"\"" : u"");
        if (pairs.size() > size + 1)
            std::abort();
        const bool unquoted = mode == 2;
        for (const IniFilesAPI::KeyValue &pair : pairs) {
            if ((pair.key.isEmpty() && !unquoted) || hasLineEnd(pair.key) || hasLineEnd(pair.value))
                std::abort();
        }
    }
    return 0;
}
