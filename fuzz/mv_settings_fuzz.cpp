// Fuzzes the user settings file: any bytes are read, and what is written back must settle: after
// one more write and read, a second write gives the same file.
#include "fuzz/mv_fuzz_support.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"
#include "multiviewer/main_settings.h"

#include <cstdlib>

namespace {

QByteArray withoutStampLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    return bytes.mid(bytes.indexOf('\n') + 1);
}

void loadAndSave()
{
    MAIN::LoadUserSettings();
    if (!MAIN::SaveUserSettings())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MAIN::ResetGlobals();
    MvFuzz::listTwoLanguages();
    MAIN::Globals& s = MAIN::g();
    for (const char* name : {"VMV-41", "VMV-44W"}) {
        s.gModels.append(MAIN::DeviceModel{});
        MAIN::DefaultModel(s.gModels.last(), 2);
        s.gModels.last().Name = QLatin1String(name);
    }
    s.gCmdIniPath = MvFuzz::writeProgramFile("Veltaro_Multi.ini", data, size);

    loadAndSave();
    loadAndSave();
    const QByteArray settled = withoutStampLine(s.gCmdIniPath);
    loadAndSave();
    if (withoutStampLine(s.gCmdIniPath) != settled)
        std::abort();
    return 0;
}
