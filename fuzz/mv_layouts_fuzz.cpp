// Fuzzes the layout table: the input is the layouts file, and its first twelve lines also serve as
// the PIP user layouts of the settings.
#include "fuzz/mv_fuzz_support.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_models.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MAIN::ResetGlobals();
    MvFuzz::listTwoLanguages();
    MAIN::Globals &s = MAIN::g();
    s.gModels.append(MAIN::DeviceModel{});
    MAIN::DefaultModel(s.gModels.last(), 2);
    s.gModels.last().Id = 2;
    s.gModels.last().PIPUserModes = MAIN::kPIPUserModes;
    s.gCurModel = 1;
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    for (int i = 1; i <= MAIN::kPIPUserModes && i <= lines.size(); ++i)
        s.gPIPUserMode[i] = lines.at(i - 1);

    MAIN::BuildLayoutsFrom(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    if (s.gLayouts.isEmpty())
        std::abort();
    for (const MAIN::LayoutEntry &entry : s.gLayouts) {
        if (entry.LocalNames.isEmpty() || entry.LocalNames.size() > 3)
            std::abort();
        MAIN::FindLayout(entry.Id);
    }
    MvFuzz::forgetInput();
    return 0;
}
