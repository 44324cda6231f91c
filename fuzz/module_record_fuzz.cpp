// The module's settings, from both roads they arrive on: the 130-, 193- or 256-byte reply of the
// module link, and the device's text report (answer 0x9A) of the device link.  What the Network
// Settings page shows and reads back leaves the bytes no field names as they were, and a second
// show-and-read changes nothing more; the "AT+WANN=" command built from a record is one line.
#include "switcher/network/module_record.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_settings_fields.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Offsets no field of the page names: opaque bytes, and the login the page leaves to the module.
constexpr int kRecordOpaque[] = {0,  1,  2,  8,  37, 38, 39, 40, 41, 42, 43, 44, 45,
                                 46, 47, 48, 49, 59, 60, 61, 62, 63, 64, 65, 66};
constexpr int kProfileOpaque[] = {8, 9, 10, 11, 46, 47, 48, 49, 57, 59, 60, 61, 62};

template <typename Record, std::size_t N>
void CheckUnnamedBytesKept(const Record &before, const Record &after, const int (&offsets)[N]) {
    for (const int offset : offsets)
        if (before.bytes[std::size_t(offset)] != after.bytes[std::size_t(offset)])
            std::abort();
}

void CheckSettings(const ModuleSettings &settings) {
    ModuleRecord once = settings.module;
    ReadBasicConfig(ShowBasicConfig(once), once);
    CheckUnnamedBytesKept(settings.module, once, kRecordOpaque);
    ModuleRecord twice = once;
    ReadBasicConfig(ShowBasicConfig(twice), twice);
    if (twice != once)
        std::abort();
    for (int k = 0; k < settings.profileCount; ++k) {
        const SocketProfile &profile = settings.profiles[std::size_t(k)];
        SocketProfile back = profile;
        ReadSocketProfile(ShowSocketProfile(profile), back);
        CheckUnnamedBytesKept(profile, back, kProfileOpaque);
        SocketProfile again = back;
        ReadSocketProfile(ShowSocketProfile(again), again);
        if (again != back)
            std::abort();
        EndpointForProfile(0x0A000001, profile);
    }
    const QByteArray command = BuildWannAtCommand(settings.module);
    if (!command.startsWith("AT+WANN=") || command.indexOf('\r') != command.size() - 1 ||
        command.contains('\0'))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<ModuleSettings> settings = ParseSettingsReply(bytes)) {
        if (settings->profileCount < 1 || settings->profileCount > 3)
            std::abort();
        CheckSettings(*settings);
    }
    ModuleSettings reported = SettingsFromReport(ParseModuleSettingsReport(bytes));
    CompleteReportedSettings(reported);
    CheckSettings(reported);
    return 0;
}
