// Fuzzes the user settings file: any bytes are read, and what is written back must settle: after
// one more write and read, a second write gives the same file.
#include "fuzz/mv_fuzz_support.h"

#include "common/qvo_add.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"
#include "multiviewer/main_settings.h"

#include <cstdlib>

namespace {

// The file SaveUserSettings writes for the lines, stamp line left out.
QByteArray asFile(const QStringList &lines) {
    return QByteArray("\xEF\xBB\xBF") +
           Qvo_add::EncodeUTF8(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList loadAndSave(const QByteArray &file) {
    MAIN::LoadUserSettingsFrom(file);
    return MAIN::UserSettingsLines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MAIN::ResetGlobals();
    MvFuzz::listTwoLanguages();
    MAIN::Globals &s = MAIN::g();
    for (const char *name : {"VMV-41", "VMV-44W"}) {
        s.gModels.append(MAIN::DeviceModel{});
        MAIN::DefaultModel(s.gModels.last(), 2);
        s.gModels.last().Name = QLatin1String(name);
    }
    const QStringList once =
        loadAndSave(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList settled = loadAndSave(asFile(once));
    if (loadAndSave(asFile(settled)) != settled)
        std::abort();
    MvFuzz::forgetInput();
    return 0;
}
