// config.ini of the video-wall program: any bytes read by its hinted reader as [USER-DATA] over a
// fresh store with a names table of two units and 9 outputs.  Whatever was read is written back,
// and reading that file again must give the same file.
#include "videowall/hinted_ini_reader.h"
#include "videowall/videowall_store.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray readAndWrite(const QByteArray &file) {
    // The store with its language table and names table is built once; each input starts from a
    // copy of it.
    static const VideoWallStore fresh = [] {
        VideoWallStore built(SettingsFolders{});
        built.names.BuildNamesTable(2, 9);
        return built;
    }();
    VideoWallStore store = fresh;
    std::array<IniSection, 1> sections{store.configSection()};
    HintedIni::parse(file, sections);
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
