// The video-wall program's layout file: any bytes as "Config_TVWall.ini", every slot read.  A slot
// that reads describes a wall the program can show, with exactly its header's records.
#include "videowall/wall_scene_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(SceneFile::kFileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();
    for (int slot = -1; slot <= SceneFile::kSlotCount; ++slot) {
        WallLayoutHeader header;
        std::vector<PanelRecord> records;
        if (!VideoWall::ReadWallSceneSlot(path, slot, header, records))
            continue;
        if (!VideoWall::IsTrustedLayout(header, records) || records.size() != std::size_t(header.panelCount))
            std::abort();
    }
    return 0;
}
