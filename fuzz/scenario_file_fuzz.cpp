// The scenario file "Config_TVWall.ini": every slot of any bytes, with the matrix program's slot
// size and with a larger one.  A slot that reads holds exactly its header's panel count, and its
// records decode to the same values after another encode.
#include "switcher/files/scenario_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const SceneFile::Layout layouts[] = {SceneFile::kMatrixLayout, {1024 * SceneFile::kRecordSize, 1024}};
    for (const SceneFile::Layout &layout : layouts) {
        for (int slot = -1; slot <= SceneFile::kSlotCount; ++slot) {
            const std::optional<SceneFile::SlotBytes> read = SceneFile::readSlot(file, slot, layout);
            if (!read)
                continue;
            const WallLayoutHeader header = decodeWallLayoutHeader(read->header);
            if (header.panelCount <= 0 || header.panelCount > layout.maxRecords ||
                read->records.size() != qsizetype(header.panelCount) * SceneFile::kRecordSize)
                std::abort();
            for (qsizetype offset = 0; offset < read->records.size(); offset += SceneFile::kRecordSize) {
                const PanelRecord record =
                    decodePanelRecord(read->records.mid(offset, SceneFile::kRecordSize));
                if (decodePanelRecord(encodePanelRecord(record)) != record)
                    std::abort();
            }
        }
    }
    return 0;
}
