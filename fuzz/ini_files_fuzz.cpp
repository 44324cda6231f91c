// The key=value reader on arbitrary file contents, in every encoding mode: it must end, never
// crash, and never leave a line end inside a key or a value.
#include "common/common_state.h"
#include "common/ini_files_api.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One scratch file per process, removed when the process ends.
struct ScratchFile {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("ini_files_fuzz_" + std::to_string(::getpid()) + ".ini"))
                           .string();
    ~ScratchFile() { std::remove(path.c_str()); }
};

bool write(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

bool hasLineEnd(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

void readEveryLine(const QString& path, qint32 mode, size_t size)
{
    qint32 handle = 0;
    if (IniFilesAPI::OpenRead(path, handle, mode) == -1)
        std::abort();
    size_t calls = 0;
    const IniFilesAPI::State& s = IniFilesAPI::state();
    while (!s.gIniEOF) {
        IniFilesAPI::ReadKeyValue(handle, mode == 2 ? u"\"'" : u"", mode == 2 ? u"\"" : u"");
        if (++calls > size + 1 || hasLineEnd(s.gIniKey) || hasLineEnd(s.gIniValue))
            std::abort();
    }
    IniFilesAPI::CloseFile(handle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch;
    if (!write(scratch.path, data, size))
        return 0;
    const QString path = QString::fromStdString(scratch.path);
    for (qint32 mode = 0; mode <= 3; ++mode) {
        ResetCommonState();
        readEveryLine(path, mode, size);
    }
    return 0;
}
