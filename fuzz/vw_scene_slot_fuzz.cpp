// The video-wall program's layout file: any bytes as "Config_TVWall.ini", every slot read.  A slot
// that reads describes a wall the program can show, with exactly its header's records.
#include "videowall/wall_scene_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int slot = -1; slot <= SceneFile::kSlotCount; ++slot) {
        WallLayoutHeader header;
        std::vector<PanelRecord> records;
        if (!VideoWallProgram::WallSceneSlotOf(file, slot, header, records))
            continue;
        if (!VideoWallProgram::IsTrustedLayout(header, records) ||
            records.size() != std::size_t(header.panelCount))
            std::abort();
    }
    return 0;
}
