// The switcher's EDID files and views: any file bytes become a view of 16 lines of 16 bytes that
// reads back as the file's whole lines, and any typed view text parses to 256 bytes or none.
#include "switcher/files/edid_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const EdidFile::LoadResult loaded = EdidFile::EdidViewOfBytes(bytes);
    const qsizetype whole = std::min<qsizetype>(bytes.size(), EdidFile::kEdidSize) / 16 * 16;
    if ((loaded.result == EdidFile::Result::Ok) != (whole > 0))
        std::abort();
    QByteArray expected = bytes.left(whole);
    expected.append(QByteArray(EdidFile::kEdidSize - expected.size(), '\0'));
    if (EdidFile::ParseEdidText(loaded.viewText) != expected)
        std::abort();

    const QByteArray typed = EdidFile::ParseEdidText(QString::fromUtf8(bytes));
    if (!typed.isEmpty() && typed.size() != EdidFile::kEdidSize)
        std::abort();
    return 0;
}
